// The main window's one-time hint bars above the editor tabs, and the tag and to-do lists of the
// tag panel.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>

#include <algorithm>
#include <functional>

#include "u_Qsci.h"

namespace {

// Row n - 1 is hint n; the texts follow "<b>Hint:</b> " on the bar.
const char* const kHintTexts[HintCount] = {
    "as a start, you can enter all card data into a spreadsheet (one row for each card, one column for each "
    "data), save it, and drag that file here.",
    "in Windows it is better to add the <b>E</b> flag to <b>HTMLTEXT</b>, so the Explorer engine is used, "
    "which "
    "has more features than the internal one.",
    "in <b>HTMLTEXT</b>, with the Explorer engine, is better to use <b>B</b> flag for the transparency, "
    "instead of "
    "<b>T</b>.",
    "in <b>HTMLTEXT</b>, instead of the flags <b>2</b>/<b>4</b>/<b>8</b> is better to use an "
    "<b>OVERSAMPLE</b> "
    "line.",
    "if key strings longer than one character are used in <b>ICON</b>, the length must be specified as the "
    "14th "
    "parameter of the <b>ICONS</b> command.",
    "if you use a spreadsheet, it is better to link directly the .xlsx/.xls/.ods file.",
    "if you specify <b>1</b> as the range, the <b>ICON</b> line is applied only to the first card.",
    "in Linux it is better to add the <b>A</b> flag to <b>HTMLTEXT</b>, so the alternative internal engine "
    "is "
    "used, which has more features than the old internal one.",
    "the path for the Chrome executable in the Config is not valid.",
    "you have used more than one <b>BORDER</b> line, only the last is considered.",
    "remember that <b>LINKMULTI</b> makes copies of all duplicate cards. If you want to actually create "
    "them, you "
    "need to add a line <b>LINKMULCOPY=OFF</b> before it.",
    "you can get the same results as the \"Save images\" button using the command SAVE in the script.",
    "you can get the same results as the \"PDF\" button using the command SAVEPDF in the script.",
    "you can get the same results as the \"GIFa\" button using the command SAVEGIFA in the script.",
    "remember that vertical alignments in HTMLMARGINS do not work with the internal HTMLTEXT engine, better "
    "to "
    "indicate another engine (E, A, or K).",
    "it is best to remove special characters from column names in your spreadsheet.",
    "THREADS is not used when RENDER or a manual range render is present.",
    "if you use the N flag to read transparency from .png files, you do not need to use the T flag as well.",
    "if you save a script with the name \"newScriptTemplate.txt\" in the same folder as the program, it will "
    "be "
    "displayed every time you press the \"New\" button, instead of an empty script.",
    "in the PAGE directive it is better to specify the HV flags so the result is always centered on the "
    "page.",
};

constexpr int kHintBarHeight = 28;
constexpr int kDismissWidth = 100;
constexpr int kSideListWidth = 140;

// "Dismiss": a click dismisses its hint, the right button released closes every bar.
class DismissButton final : public QPushButton {
public:
    DismissButton(QWidget* parent, std::function<void()> rightReleased)
        : QPushButton(QStringLiteral("Dismiss"), parent)
        , m_rightReleased(std::move(rightReleased))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::RightButton) {
            QPushButton::mouseReleaseEvent(event);
            return;
        }
        m_rightReleased();
    }

private:
    std::function<void()> m_rightReleased;
};

QStringListModel& ListModel(QListView& view)
{
    return *static_cast<QStringListModel*>(view.model());
}

QListView* CreateList(QWidget* parent, const QString& name)
{
    auto* view = new QListView(parent);
    view->setObjectName(name);
    view->setModel(new QStringListModel(view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformItemSizes(true);
    return view;
}

} // namespace

// ---- Hint bars ---------------------------------------------------------------------------------

QWidget* TfrmMain::AddHintBars(QWidget* editorColumn)
{
    pnHintBars = new QWidget(editorColumn);
    pnHintBars->setObjectName(QStringLiteral("pnHintBars"));
    auto* bars = new QVBoxLayout(pnHintBars);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    static_cast<QBoxLayout*>(editorColumn->layout())->insertWidget(0, pnHintBars);
    return editorColumn;
}

void TfrmMain::ShowHintBar(int32_t hint)
{
    const bool shown = std::any_of(
        m_hintBars.begin(), m_hintBars.end(), [&](const HintBar& bar) { return bar.Hint == hint; });
    if (hint < 1 || hint > HintCount || shown)
        return;
    auto* panel = new QWidget(pnHintBars);
    panel->setObjectName(QStringLiteral("pnHintBar"));
    panel->setMinimumHeight(kHintBarHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    auto* text = new QLabel(QStringLiteral("<b>Hint:</b> ") + QString::fromUtf8(kHintTexts[hint - 1]), panel);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    auto* dismiss = new DismissButton(
        panel, [this] { RunHandler(QStringLiteral("Dismiss"), [this] { DismissAllHints(); }); });
    dismiss->setFixedWidth(kDismissWidth);
    connect(dismiss, &QPushButton::clicked, this,
        [this, hint] { RunHandler(QStringLiteral("Dismiss"), [this, hint] { DismissHint(hint); }); });
    row->addWidget(text, 1);
    row->addWidget(dismiss, 0, Qt::AlignTop);
    pnHintBars->layout()->addWidget(panel);
    m_hintBars.push_back({ hint, panel });
}

void TfrmMain::RemoveHintBar(size_t index)
{
    QWidget* panel = m_hintBars[index].Panel;
    m_hintBars.erase(m_hintBars.begin() + std::ptrdiff_t(index));
    // The bar's own button may be the caller, still inside its mouse handler.
    panel->hide();
    panel->deleteLater();
}

void TfrmMain::DismissHint(int32_t hint)
{
    Settings.SetHintSeen(hint, true);
    const auto bar = std::find_if(
        m_hintBars.begin(), m_hintBars.end(), [&](const HintBar& b) { return b.Hint == hint; });
    if (bar != m_hintBars.end())
        RemoveHintBar(size_t(bar - m_hintBars.begin()));
}

void TfrmMain::DismissAllHints()
{
    CloseHintBars();
}

void TfrmMain::CloseHintBars()
{
    while (!m_hintBars.empty())
        RemoveHintBar(m_hintBars.size() - 1);
}

void TfrmMain::ResetHints()
{
    Settings.HintsLog = QString(HintCount, u'0');
}

QList<int32_t> TfrmMain::ShownHints() const
{
    QList<int32_t> hints;
    for (const HintBar& bar : m_hintBars)
        hints.append(bar.Hint);
    return hints;
}

// ---- Tag and to-do lists -----------------------------------------------------------------------

void TfrmMain::CreateSideLists()
{
    lboTagList = CreateList(pnTag, QStringLiteral("lboTagList"));
    lboTodoList = CreateList(pnTag, QStringLiteral("lboTodoList"));
    // The panel's width: the lists never take room from the editors.
    for (QListView* list : { lboTagList, lboTodoList })
        list->setFixedWidth(kSideListWidth);
    pnTag->layout()->addWidget(lboTagList);
    pnTag->layout()->addWidget(lboTodoList);
    static_cast<QBoxLayout*>(pnTag->layout())->setStretchFactor(lboTagList, 1);
    connect(lboTagList, &QListView::clicked, this, [this](const QModelIndex& index) {
        RunHandler(QStringLiteral("Tag list"), [this, index] { lboTagListClick(index.row()); });
    });
    connect(lboTagList, &QListView::doubleClicked, this,
        [this] { RunHandler(QStringLiteral("Tag list"), [this] { lboTagListDblClick(); }); });
    connect(lboTodoList, &QListView::clicked, this, [this](const QModelIndex& index) {
        RunHandler(QStringLiteral("To-do list"), [this, index] { lboTodoListClick(index.row()); });
    });
    actTodoLine = new QAction(QStringLiteral("To-do line"), this);
    actTodoLine->setObjectName(QStringLiteral("actTodoLine"));
    actTodoLine->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
    addAction(actTodoLine);
    ConnectAction(actTodoLine, [this] { actTodoLineExecute(); });
}

void TfrmMain::ColourTagList()
{
    SetEditorColours(*lboTagList);
}

void TfrmMain::RefreshTodoList()
{
    const TDeck* deck = CurrentDeck();
    ListModel(*lboTodoList).setStringList(deck ? deck->TodoLines : QStringList());
}

void TfrmMain::RefreshTagList()
{
    const TDeck* deck = CurrentDeck();
    if (!deck || pnTag->isHidden())
        return;
    const QString text = deck->TagListText();
    QStringList items = text.isEmpty() ? QStringList() : text.split(u'\n');
    if (m_tagListSorted)
        std::sort(items.begin(), items.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    ListModel(*lboTagList).setStringList(items);
}

void TfrmMain::ClearTagList()
{
    ListModel(*lboTagList).setStringList({});
}

void TfrmMain::lboTodoListClick(int32_t row)
{
    QsciScintilla* editor = CurrentEditor();
    const QStringList items = ListModel(*lboTodoList).stringList();
    if (!editor || row < 0 || row >= items.size())
        return;
    // One on, so that a click on the same item again finds the next such line.
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long next
        = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(start));
    editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(next));
    if (FindForward(QStringLiteral("TODO") + items[row].toUpper(), false))
        editor->setFocus();
}

void TfrmMain::lboTagListClick(int32_t row)
{
    TDeck* deck = CurrentDeck();
    const QStringList items = ListModel(*lboTagList).stringList();
    if (!deck || !deck->Store || row < 0 || row >= items.size())
        return;
    const QString& item = items[row];
    bool isNumber = false;
    const int32_t card = item.mid(item.lastIndexOf(u' ') + 1).toInt(&isNumber);
    if (!isNumber)
        return;
    deck->Store->LocateCard(card);
    UpdateCardNavigation();
}

void TfrmMain::lboTagListDblClick()
{
    m_tagListSorted = !m_tagListSorted;
    RefreshTagList();
}

void TfrmMain::actTodoLineExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    InsertEditorText(*editor, { DMBase().CommentPrefix() + QStringLiteral("TODO") });
    editor->setFocus();
}
