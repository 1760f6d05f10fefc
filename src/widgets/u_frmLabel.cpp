/*
 * Runs a label picker: a sorted list of names and a read-only memo that shows the focused name's
 * value. Insert returns one name, or, with "Convert to SEQUENCE", a SEQUENCE block built from the
 * selected names. The tags menu opens the ICON or HTMLIMAGE dialog and copies its texts into
 * public fields. LoadLabels keeps names and values in load order with an uppercase index, while
 * the view's model holds a separately sorted copy, so values are found by name through ValueOf
 * rather than by row. Mouse clicks on the list and memo reach the dialog through eventFilter on
 * their viewports. ResultText and those fields are what the caller reads after accept().
 */
#include "u_frmLabel.h"

#include "u_FormPlacement.h"
#include "u_frmInsertImg.h"

#include "core/u_Function_Sequences.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>

#include <algorithm>

namespace {

const QString kLabelForm = QStringLiteral("form_lab");
const QString kShowListKey = QStringLiteral("label_show_list");
const QString kCrLf = QStringLiteral("\r\n");

// A longer value would make the memo slow to fill, and nobody reads that far in it.
constexpr qsizetype kShownValueLength = 8192;

// Letter case aside first, so that [a] and [A] stand together, then exact order.
bool ListsBefore(const QString& left, const QString& right)
{
    // "a" against "B" compares unequal ignoring case, so "a" comes first. "b" against "B" ties
    // ignoring case, and the exact comparison then puts "B" first.
    const int caseless = QString::compare(left, right, Qt::CaseInsensitive);
    return caseless != 0 ? caseless < 0 : left < right;
}

// The caption up to its first " (", with the element count in parentheses.
QString CaptionWithCount(const QString& caption, qsizetype count)
{
    // "Insert label (12)" with count 5 becomes "Insert label (5)"; a caption without " (" gets the
    // count appended. Repeated calls therefore never stack counts.
    const qsizetype open = caption.indexOf(u" (");
    return (open < 0 ? caption : caption.left(open)) + u" (" + QString::number(count) + u')';
}

} // namespace

TfrmLabel::TfrmLabel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLabel"));
    setWindowTitle(QStringLiteral("Insert label"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    m_shown = new QStringListModel(this);
    lboLabels = new QListView(this);
    lboLabels->setObjectName(QStringLiteral("lboLabels"));
    lboLabels->setModel(m_shown);
    lboLabels->setUniformItemSizes(true);
    lboLabels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lboLabels->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events land on the viewports, not on the views, so the filters are installed there.
    lboLabels->viewport()->installEventFilter(this);
    memValue = new QPlainTextEdit(this);
    memValue->setObjectName(QStringLiteral("memValue"));
    memValue->setReadOnly(true);
    memValue->viewport()->installEventFilter(this);

    chkList = new QCheckBox(QStringLiteral("Show as list"), this);
    chkList->setObjectName(QStringLiteral("chkList"));
    // The box is checked before its signal is connected, so no chkListClick runs during
    // construction.
    chkList->setChecked(IniReadBool(QStringLiteral("main"), kShowListKey, false));
    chkConvSeq = new QCheckBox(QStringLiteral("Convert to SEQUENCE"), this);
    chkConvSeq->setObjectName(QStringLiteral("chkConvSeq"));
    btnInsert = new QPushButton(QStringLiteral("Insert"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnInsert->setDefault(true);
    // Insert and Insert tags stay disabled until lboLabelsClick sees a selection.
    btnInsert->setEnabled(false);
    btnInsertTags = new QPushButton(QStringLiteral("Insert tags"), this);
    btnInsertTags->setObjectName(QStringLiteral("btnInsertTags"));
    btnInsertTags->setEnabled(false);
    // LoadLabels shows or hides Insert tags through its showTags argument.
    btnInsertTags->hide();
    bntCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bntCancel->setObjectName(QStringLiteral("bntCancel"));

    popInsert = new QMenu(this);
    popInsert->setObjectName(QStringLiteral("popInsert"));
    actICON = popInsert->addAction(QStringLiteral("ICON"));
    actICON->setObjectName(QStringLiteral("actICON"));
    actHTMLIMAGE = popInsert->addAction(QStringLiteral("HTMLIMAGE"));
    actHTMLIMAGE->setObjectName(QStringLiteral("actHTMLIMAGE"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkList);
    buttons->addWidget(chkConvSeq);
    buttons->addStretch();
    buttons->addWidget(btnInsertTags);
    buttons->addWidget(btnInsert);
    buttons->addWidget(bntCancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(lboLabels, 0, 0);
    grid->addWidget(memValue, 0, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->addLayout(buttons, 1, 0, 1, 2);

    // Both selection and current-row changes refresh the memo and the buttons.
    connect(lboLabels->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { lboLabelsClick(); });
    connect(lboLabels->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { lboLabelsClick(); });
    connect(chkList, &QCheckBox::toggled, this, [this] { chkListClick(); });
    connect(chkConvSeq, &QCheckBox::toggled, this, [this] { chkConvSeqClick(); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { btnInsertClick(); });
    connect(bntCancel, &QPushButton::clicked, this, [this] { bntCancelClick(); });
    connect(btnInsertTags, &QPushButton::clicked, this, [this] { btnInsertTagsClick(); });
    connect(actICON, &QAction::triggered, this, [this] { actICONExecute(); });
    connect(actHTMLIMAGE, &QAction::triggered, this, [this] { actHTMLIMAGEExecute(); });

    LoadFormPlacement(*this, kLabelForm, 560, false, 360);
}

TfrmLabel::~TfrmLabel()
{
    // Stores the "Show as list" state for the next dialog, together with the placement.
    IniWriteBool(QStringLiteral("main"), kShowListKey, chkList->isChecked());
    SaveFormPlacement(*this, kLabelForm);
}

void TfrmLabel::LoadLabels(const QStringList& names, const QStringList& values, bool showTags, bool skipDuplicates)
{
    m_names.clear();
    m_values.clear();
    m_positions.clear();
    QStringList shown = m_shown->stringList();
    // m_positions maps each uppercase name to the index of its first occurrence. With "Foo" then
    // "FOO" and skipDuplicates false, both are listed, but ValueOf returns the value at index 0
    // for both.
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QString& name = names[k];
        const QString key = name.toUpper();
        if (m_positions.contains(key)) {
            if (skipDuplicates)
                continue;
        } else {
            m_positions.insert(key, m_names.size());
        }
        m_names.append(name);
        // values.value(k) gives an empty value when values is shorter than names.
        m_values.append(values.value(k));
        shown.append(name);
    }
    // A stable sort keeps names that compare equal in load order.
    std::stable_sort(shown.begin(), shown.end(), ListsBefore);
    m_shown->setStringList(shown);
    btnInsertTags->setVisible(showTags);
}

void TfrmLabel::SelectName(const QString& name)
{
    const QStringList& shown = m_shown->stringList();
    // Finds the first name that matches ignoring case; with no match, the selection is left as it
    // was.
    const auto found = std::find_if(shown.begin(), shown.end(),
        [&name](const QString& item) { return QString::compare(item, name, Qt::CaseInsensitive) == 0; });
    if (found == shown.end())
        return;
    const QModelIndex index = m_shown->index(int(found - shown.begin()));
    lboLabels->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    lboLabels->scrollTo(index);
    // Called directly so the memo is refreshed even when the selection signals do not fire.
    lboLabelsClick();
}

// Builds a SEQUENCE block from the names with StripBrackets applied and each value split by
// SplitSequence. No names gives an empty string, with no ENDSEQUENCE line.
QString TfrmLabel::SequenceBlock(const QStringList& names, const QStringList& values)
{
    if (names.isEmpty())
        return QString();
    std::vector<QString> stripped;
    std::vector<TStringListD> elements;
    qsizetype nameWidth = 0;
    qsizetype longest = 0;
    for (qsizetype k = 0; k < names.size(); ++k) {
        stripped.push_back(StripBrackets(names[k]));
        elements.push_back(SplitSequence(values.value(k)));
        nameWidth = std::max(nameWidth, stripped.back().size());
        longest = std::max(longest, elements.back().size());
    }
    QString block;
    if (names.size() == 1) {
        // A single name gives "SEQUENCE=name", then one element per line.
        block = u"SEQUENCE=" + stripped[0] + kCrLf;
        for (const QString& element : elements[0])
            block += element + kCrLf;
    } else {
        block = u"SEQUENCE" + kCrLf;
        // Gives one group per element index, up to the longest list, each group ending in a blank
        // line. Names are padded to the widest. With A holding x,y,z and BB holding p,q, the third
        // group is "A |z" and "BB|p", because 2 % 2 = 0 wraps the shorter list.
        for (qsizetype n = 0; n < longest; ++n) {
            for (size_t k = 0; k < stripped.size(); ++k) {
                const TStringListD& own = elements[k];
                // An empty list gives an empty element; the guard also keeps the modulo from
                // dividing by zero.
                const QString element = own.isEmpty() ? QString() : own[n % own.size()];
                block += stripped[k].leftJustified(nameWidth) + u'|' + element + kCrLf;
            }
            block += kCrLf;
        }
    }
    return block + u"ENDSEQUENCE" + kCrLf;
}

QString TfrmLabel::ValueOf(const QString& name) const
{
    // The lookup ignores case; an unknown name gives an empty string.
    const auto found = m_positions.constFind(name.toUpper());
    return found == m_positions.cend() ? QString() : m_values.value(*found);
}

QString TfrmLabel::FocusedName() const
{
    const QModelIndex current = lboLabels->currentIndex();
    // The current index is the focused row. With multi-selection it can differ from the rows that
    // are selected.
    return current.isValid() ? m_shown->data(current, Qt::DisplayRole).toString() : QString();
}

bool TfrmLabel::HasSelection() const
{
    return lboLabels->selectionModel()->hasSelection();
}

QStringList TfrmLabel::SelectedNames() const
{
    QModelIndexList rows = lboLabels->selectionModel()->selectedRows();
    // selectedRows comes back in the order the rows were picked; sorting by row makes the block
    // follow the list's order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex& row : rows)
        names.append(m_shown->data(row, Qt::DisplayRole).toString());
    return names;
}

void TfrmLabel::SetMultiSelection(bool on)
{
    lboLabels->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // One selected row at most when single selection returns: the focused one.
    if (!on && HasSelection())
        lboLabels->selectionModel()->select(lboLabels->currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void TfrmLabel::lboLabelsClick()
{
    // With nothing selected, the memo is cleared and both insert buttons are disabled.
    if (!HasSelection()) {
        memValue->clear();
        btnInsert->setEnabled(false);
        btnInsertTags->setEnabled(false);
        return;
    }
    QString value = ValueOf(FocusedName());
    if (chkList->isChecked()) {
        // In list mode the caption shows the SequenceLength count of the value, and each '|'
        // becomes a new line.
        setWindowTitle(CaptionWithCount(windowTitle(), SequenceLength(value)));
        value.replace(u'|', u'\n');
    } else if (value.size() > kShownValueLength) {
        // A 10000-character value shows its first 8192 characters followed by "(...)".
        value.truncate(kShownValueLength);
        value += u"(...)";
    }
    memValue->setPlainText(value);
    btnInsert->setEnabled(true);
    // Insert tags is offered only while no SEQUENCE block is being built.
    btnInsertTags->setEnabled(!chkConvSeq->isChecked());
}

void TfrmLabel::lboLabelsDblClick()
{
    ResultText = FocusedName();
    accept();
}

bool TfrmLabel::lboLabelsMouseDown(Qt::MouseButton button, const QPoint& position)
{
    if (button == Qt::RightButton) {
        // A right click switches to SEQUENCE conversion with every name selected. Returning true
        // keeps the view from handling the press and changing that selection.
        chkConvSeq->setChecked(true);
        btnInsert->setEnabled(true);
        btnInsertTags->setEnabled(false);
        SetMultiSelection(true);
        lboLabels->selectAll();
        return true;
    }
    if (button == Qt::MiddleButton) {
        const QModelIndex index = lboLabels->indexAt(position);
        // A middle click outside the items is consumed and does nothing.
        if (!index.isValid())
            return true;
        lboLabels->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        lboLabelsClick();
        // Focuses the name under the cursor and looks it up in the editor through the main window.
        MainWindow().FindInEditor(FocusedName());
        return true;
    }
    return false;
}

void TfrmLabel::memValueDblClick()
{
    // Copies the memo's text as shown, which can be truncated or split into lines.
    QApplication::clipboard()->setText(memValue->toPlainText());
}

void TfrmLabel::chkListClick()
{
    lboLabelsClick();
}

void TfrmLabel::chkConvSeqClick()
{
    const bool converting = chkConvSeq->isChecked();
    btnInsertTags->setEnabled(!converting);
    // SetMultiSelection(true) keeps the selection as it is, so the focused row is added explicitly
    // below.
    SetMultiSelection(converting);
    const QModelIndex current = lboLabels->currentIndex();
    if (converting && current.isValid())
        lboLabels->selectionModel()->select(current, QItemSelectionModel::Select);
}

void TfrmLabel::btnInsertClick()
{
    // Looks up the value of each selected name to build the block; otherwise only the focused name
    // is returned.
    if (chkConvSeq->isChecked()) {
        const QStringList names = SelectedNames();
        QStringList values;
        for (const QString& name : names)
            values.append(ValueOf(name));
        ResultText = SequenceBlock(names, values);
    } else {
        ResultText = FocusedName();
    }
    accept();
}

void TfrmLabel::bntCancelClick()
{
    ResultText.clear();
    reject();
}

void TfrmLabel::btnInsertTagsClick()
{
    // The menu opens just below the Insert tags button.
    popInsert->popup(btnInsertTags->mapToGlobal(QPoint(0, btnInsertTags->height())));
}

void TfrmLabel::actICONExecute()
{
    TfrmInsertICONimg dialog(this);
    // A rejected ICON dialog leaves the picker open and its fields unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    IconWidth = dialog.edtWidth->text();
    ResultText = FocusedName();
    IconChosen = true;
    accept();
}

void TfrmLabel::actHTMLIMAGEExecute()
{
    TfrmInsertHTMLimg dialog(this);
    // Only an accepted dialog fills the five tag fields and sets HtmlImageChosen.
    if (dialog.exec() != QDialog::Accepted)
        return;
    TagStart = dialog.edtTagStart->text();
    TagEnd = dialog.edtTagEnd->text();
    ImageWidth = dialog.edtWidth->text();
    ImageHeight = dialog.edtHeight->text();
    ImageFlags = dialog.edtFlags->text();
    ResultText = FocusedName();
    HtmlImageChosen = true;
    accept();
}

void TfrmLabel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Brings the window to the front on each show.
    raise();
    activateWindow();
}

bool TfrmLabel::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any object other than the two viewports go on to the base class unchanged.
    const bool onList = watched == lboLabels->viewport();
    const bool onMemo = watched == memValue->viewport();
    if (!onList && !onMemo)
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonPress)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    // A left double-click on the list inserts the focused name. Returning onList consumes it for
    // the list only, so the memo keeps its own double-click handling.
    if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        if (onList)
            lboLabelsDblClick();
        else
            memValueDblClick();
        return onList;
    }
    if (onList && type == QEvent::MouseButtonPress)
        return lboLabelsMouseDown(mouse->button(), mouse->position().toPoint());
    return false;
}
