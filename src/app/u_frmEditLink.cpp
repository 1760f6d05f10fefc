/*
 * A window that edits the records of a link file in a grid, with a text pane below it showing the
 * current cell and buttons that run the main window's actions on this editor's deck. The grid
 * shows LinkGridModel over the table through a sort proxy, so shown rows have to be mapped to
 * table rows before the table is read or written. Edits reach the table in two ways: the grid's
 * cell editors commit through the delegate, and the text pane posts through PostPending. The
 * model's change signals then mark the table edited and the deck modified. A CRC of the file taken
 * at each load and write shows whether another program changed it, and loading and saving both
 * depend on that check.
 */
#include "u_frmEditLink.h"

#include "u_LinkGridModel.h"

#include "core/u_Function_Crc.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "widgets/u_FormPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The settings section that holds the window's placement, whether the text pane is shown, its
// height and the "Auto build" box.
const QString kEditLinkForm = QStringLiteral("formedit");
constexpr int kColumnWidth = 128;
constexpr int kDefaultEditorHeight = 90;

QPushButton* AddButton(QBoxLayout& layout, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    layout.addWidget(button);
    return button;
}

} // namespace

TfrmEditLink::TfrmEditLink(EditLinkHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmEditLink"));
    setWindowTitle(QStringLiteral("Edit link file"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_model = new LinkGridModel(m_table, this);
    // A posted record reaches RecordsPosted as a one-row list.
    m_model->SetPostedHandler([this](int row) { RecordsPosted({ row }); });
    m_proxy = new LinkSortProxy(this);
    m_proxy->setSourceModel(m_model);
    m_delegate = new LinkPickListDelegate(this);
    // Each cell editor the delegate makes is watched, so its key releases mark the deck modified,
    // as those of the grid do.
    m_delegate->SetEditorMadeHandler([this](QWidget* editor) { editor->installEventFilter(this); });
    CreateLayout();
    // A change of the records is a change of the file; loads reset the model instead. The cell
    // editor shows the current cell as it is after any change.
    auto changed = [this] {
        TableEdited();
        ShowCellInEditor();
    };
    connect(m_model, &QAbstractItemModel::dataChanged, this, changed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, changed);

    const IniFile settings(IniFileName());
    m_editorVisible = settings.ReadBool(kEditLinkForm, QStringLiteral("edit_cell"), true);
    const int editorHeight
        = settings.ReadInteger(kEditLinkForm, QStringLiteral("dbm_height"), kDefaultEditorHeight);
    chkAutoBuild->setChecked(settings.ReadBool(kEditLinkForm, QStringLiteral("edit_auto"), false));
    LoadFormPlacement(*this, kEditLinkForm, 800, false, 600);
    // The grid gets what the saved pane height leaves, and each side gets at least 1 pixel: a
    // 600-pixel window with a height of 90 splits as 510 and 90.
    splitter->setSizes({ std::max(height() - editorHeight, 1), std::max(editorHeight, 1) });
    // The layout is built with the pane shown. A saved hidden state is reached by setting the flag
    // to shown and running ToggleEditor once, as a click on "Hide editor" does.
    if (!m_editorVisible) {
        m_editorVisible = true;
        ToggleEditor();
    }
}

TfrmEditLink::~TfrmEditLink()
{
    SaveFormPlacement(*this, kEditLinkForm);
    IniFile settings(IniFileName());
    settings.WriteBool(kEditLinkForm, QStringLiteral("edit_cell"), m_editorVisible);
    // The pane's height is stored only while it is shown, so a hidden pane keeps the height saved
    // before.
    if (m_editorVisible)
        settings.WriteInteger(kEditLinkForm, QStringLiteral("dbm_height"), dbmEdit->height());
    settings.WriteBool(kEditLinkForm, QStringLiteral("edit_auto"), chkAutoBuild->isChecked());
    settings.Save();
    // The records and the deck may go before the widgets that show them: the grid lets go of
    // them first, and no focus change while the widgets go posts a pending edit.
    dbmEdit->removeEventFilter(this);
    grClient->removeEventFilter(this);
    grClient->setModel(nullptr);
}

// ---- Layout -------------------------------------------------------------------------------------

void TfrmEditLink::CreateLayout()
{
    grClient = new QTableView;
    grClient->setObjectName(QStringLiteral("grClient"));
    grClient->setModel(m_proxy);
    grClient->setItemDelegate(m_delegate);
    grClient->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is left out of the edit triggers because it builds the current card.
    grClient->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::SelectedClicked);
    grClient->installEventFilter(this);
    grClient->horizontalHeader()->setSectionsClickable(true);
    // A header click sorts by that column.
    connect(grClient->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { SortByColumn(column); });
    connect(grClient, &QTableView::doubleClicked, this, [this] { BuildCurrent(); });
    connect(grClient, &QTableView::clicked, this, [this](const QModelIndex& index) {
        m_clickedColumn = index.column();
        ShowCellInEditor();
    });
    connect(grClient->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) { CurrentChanged(current, previous); });

    dbmEdit = new QPlainTextEdit;
    dbmEdit->setObjectName(QStringLiteral("dbmEdit"));
    dbmEdit->installEventFilter(this);
    splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(grClient);
    splitter->addWidget(dbmEdit);
    // Extra height goes to the grid; the pane keeps its size.
    splitter->setStretchFactor(0, 1);

    auto* centre = new QVBoxLayout;
    centre->addWidget(splitter, 1);
    centre->addWidget(CreateNavigator());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(CreateLeftColumn());
    layout->addLayout(centre, 1);
    layout->addWidget(CreateRightColumn());
}

QWidget* TfrmEditLink::CreateLeftColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The main window's actions, run on this editor's deck.
    for (QAction* action : { m_hooks.Validate, m_hooks.Build, m_hooks.ValidateBuild }) {
        if (!action)
            continue;
        auto* button = new QPushButton(action->text());
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        connect(button, &QPushButton::clicked, this, [this, action] {
            // A pending edit is posted and the deck is selected before the action runs, so the
            // action works on this deck with the edit in it.
            PostPending();
            if (m_hooks.SelectDeck)
                m_hooks.SelectDeck();
            action->trigger();
        });
        layout->addWidget(button);
    }
    connect(AddButton(*layout, QStringLiteral("Enable row"), QStringLiteral("btnEnableRow")),
        &QPushButton::clicked, this, [this] { EnableRow(); });
    connect(AddButton(*layout, QStringLiteral("Disable row"), QStringLiteral("btnDisableRow")),
        &QPushButton::clicked, this, [this] { DisableRow(); });
    connect(AddButton(*layout, QStringLiteral("Enable all rows"), QStringLiteral("btnEnableAll")),
        &QPushButton::clicked, this, [this] { EnableAllRows(); });
    connect(AddButton(*layout, QStringLiteral("Disable all rows"), QStringLiteral("btnDisableAll")),
        &QPushButton::clicked, this, [this] { DisableAllRows(); });
    connect(AddButton(*layout, QStringLiteral("Enable only curr."), QStringLiteral("btnEnableOnly")),
        &QPushButton::clicked, this, [this] { EnableOnlyCurrent(); });
    // The button is kept because UpdateRangeCaption rewrites its caption.
    btnSetRange = AddButton(*layout, QStringLiteral("Set range curr."), QStringLiteral("btnSetRange"));
    connect(btnSetRange, &QPushButton::clicked, this, [this] { SetRangeCurrent(); });
    layout->addStretch(1);
    return column;
}

QWidget* TfrmEditLink::CreateRightColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(AddButton(*layout, QStringLiteral("Insert record"), QStringLiteral("btnInsert")),
        &QPushButton::clicked, this, [this] { InsertRecord(); });
    connect(AddButton(*layout, QStringLiteral("Delete record"), QStringLiteral("btnDelete")),
        &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(AddButton(*layout, QStringLiteral("Add column"), QStringLiteral("btnAddColumn")),
        &QPushButton::clicked, this, [this] { AddColumn(); });
    connect(AddButton(*layout, QStringLiteral("Delete column"), QStringLiteral("btnDeleteColumn")),
        &QPushButton::clicked, this, [this] { DeleteColumn(); });
    connect(AddButton(*layout, QStringLiteral("Rename column"), QStringLiteral("btnRenameColumn")),
        &QPushButton::clicked, this, [this] { RenameColumn(); });
    connect(AddButton(*layout, QStringLiteral("Update lists"), QStringLiteral("btnUpdateLists")),
        &QPushButton::clicked, this, [this] { UpdateLists(); });
    btnHideEditor = AddButton(*layout, QStringLiteral("Hide editor"), QStringLiteral("btnHideEditor"));
    connect(btnHideEditor, &QPushButton::clicked, this, [this] { ToggleEditor(); });
    connect(AddButton(*layout, QStringLiteral("RTF Editor"), QStringLiteral("btnRtfEditor")),
        &QPushButton::clicked, this, [this] { EditInRtfEditor(); });
    chkAutoBuild = new QCheckBox(QStringLiteral("Auto build"));
    chkAutoBuild->setObjectName(QStringLiteral("chkAutoBuild"));
    layout->addWidget(chkAutoBuild);
    layout->addStretch(1);
    btnClose = AddButton(*layout, QStringLiteral("Close"), QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    return column;
}

QWidget* TfrmEditLink::CreateNavigator()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("navigator"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto add = [this, layout](const QString& caption, const QString& tip, const QString& name, auto run) {
        auto* button = new QToolButton;
        button->setText(caption);
        button->setToolTip(tip);
        button->setObjectName(name);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, run);
    };
    // A step of -2 goes to the first row and 2 to the last; others move from the current row and
    // are clamped. With 5 rows, ">" from row 4 stays at 4. Without a current cell the move starts
    // at row 0, and the column falls back to 0.
    auto step = [this](int to) {
        PostPending();
        const int rows = m_proxy->rowCount();
        if (rows == 0)
            return;
        const int current = grClient->currentIndex().isValid() ? grClient->currentIndex().row() : 0;
        const int row = to == -2 ? 0 : to == 2 ? rows - 1 : std::clamp(current + to, 0, rows - 1);
        grClient->setCurrentIndex(m_proxy->index(row, std::max(grClient->currentIndex().column(), 0)));
    };
    add(QStringLiteral("|<"), QStringLiteral("First record"), QStringLiteral("navFirst"), [step] { step(-2); });
    add(QStringLiteral("<"), QStringLiteral("Prior record"), QStringLiteral("navPrior"), [step] { step(-1); });
    add(QStringLiteral(">"), QStringLiteral("Next record"), QStringLiteral("navNext"), [step] { step(1); });
    add(QStringLiteral(">|"), QStringLiteral("Last record"), QStringLiteral("navLast"), [step] { step(2); });
    add(QStringLiteral("+"), QStringLiteral("Insert record"), QStringLiteral("navInsert"), [this] { InsertRecord(); });
    add(QStringLiteral("-"), QStringLiteral("Delete record"), QStringLiteral("navDelete"), [this] { DeleteRecord(); });
    add(QStringLiteral("^"), QStringLiteral("Edit record"), QStringLiteral("navEdit"), [this] {
        if (grClient->currentIndex().isValid())
            grClient->edit(grClient->currentIndex());
    });
    add(QStringLiteral("\u2713"), QStringLiteral("Post edit"), QStringLiteral("navPost"), [this] { PostPending(); });
    add(QStringLiteral("x"), QStringLiteral("Cancel edit"), QStringLiteral("navCancel"), [this] {
        // The delegate drops the open cell edit, and the pane shows the cell's text again.
        m_delegate->Cancel();
        ShowCellInEditor();
    });
    layout->addStretch(1);
    return bar;
}

// ---- The file -----------------------------------------------------------------------------------

void TfrmEditLink::SetMemoField(const QString& name)
{
    m_table.SetMemoField(name);
}

void TfrmEditLink::LoadFile()
{
    // The sort is cleared first, so the loaded records show in their file order.
    m_sortColumn = -1;
    m_proxy->sort(-1);
    const QString fault = m_table.LoadFile(m_fileName, m_separator, m_fieldNames, m_table.MemoField());
    m_loaded = fault.isEmpty();
    if (!m_loaded)
        ShowMessage(fault);
    // The file state is taken even after a failed load, so a change made on disk later is still
    // noticed.
    FileStateKnown();
    TableLoaded();
}

void TfrmEditLink::FileStateKnown()
{
    // The digest of the file as it is now is the one later compared by FileChangedElsewhere; it
    // also means the table holds no edits of its own.
    m_fileDigest = FileContentCrc32(m_fileName);
    m_edited = false;
}

void TfrmEditLink::FileWrittenHere()
{
    FileStateKnown();
    m_writtenDigest = m_fileDigest;
}

bool TfrmEditLink::FileChangedElsewhere() const
{
    return FileContentCrc32(m_fileName) != m_fileDigest;
}

bool TfrmEditLink::MayOverwriteFile() const
{
    // An unchanged file may be written without asking; a changed one only when the user answers
    // Yes, and No is the default.
    return !FileChangedElsewhere()
        || AskQuestion(QStringLiteral("The file <") + m_fileName
                   + QStringLiteral(
                       "> was changed by another program: do you want to replace it with the table?"),
               QuestionButtons::YesNo, MessageAnswer::No)
        == MessageAnswer::Yes;
}

void TfrmEditLink::TableEdited()
{
    m_edited = true;
    SetModified(true);
}

void TfrmEditLink::TableLoaded()
{
    // The model is reset instead of signalling changes, so a load does not count as an edit.
    m_model->Reload();
    UpdateLists();
    if (m_proxy->rowCount() > 0)
        SelectRow(m_proxy->mapToSource(m_proxy->index(0, 0)).row(), 0);
    for (int column = 0; column < m_model->columnCount(); ++column)
        grClient->setColumnWidth(column, kColumnWidth);
    ShowCellInEditor();
}

void TfrmEditLink::SaveFile(const QString& fileName)
{
    // The records are written in the order the grid shows. Only a write to the linked file itself
    // updates the file state; a write to another name keeps the linked file's digest.
    if (const QString fault = m_table.SaveFile(fileName, ShownOrder()); !fault.isEmpty())
        ShowMessage(fault);
    else if (fileName == m_fileName)
        FileWrittenHere();
}

void TfrmEditLink::actSaveExecute()
{
    // A cell edit still open is posted first so that the write includes it.
    PostPending();
    if (m_fileName.isEmpty())
        return;
    // The file is written only after a good load with edits made here and the overwrite allowed.
    // The modified flag is cleared even when the user kept the other program's file.
    if (m_loaded && m_edited && MayOverwriteFile())
        SaveFile(m_fileName);
    m_modified = false;
}

void TfrmEditLink::SetModified(bool modified)
{
    m_modified = modified;
    // DeckChanged runs only when the table becomes modified, not when it is cleared.
    if (modified && m_hooks.DeckChanged)
        m_hooks.DeckChanged();
}

void TfrmEditLink::ShowEditor()
{
    // The question is asked only when HoldsUnwrittenEdits says edits here would be lost; otherwise
    // a file changed elsewhere is reloaded without asking.
    const bool reload = FileChangedElsewhere()
        && (!HoldsUnwrittenEdits()
            || AskQuestion(QStringLiteral("The file <") + m_fileName
                       + QStringLiteral(
                           "> was changed by another program: do you want to load it and lose the "
                           "changes made here?"),
                   QuestionButtons::YesNo, MessageAnswer::No)
                == MessageAnswer::Yes);
    if (reload) {
        LoadFile();
        SetModified(false);
    }
    show();
    raise();
    activateWindow();
}

std::vector<qsizetype> TfrmEditLink::ShownOrder() const
{
    if (m_sortColumn < 0)
        return m_table.NaturalOrder();
    std::vector<qsizetype> order;
    order.reserve(size_t(m_proxy->rowCount()));
    // In a sorted grid the table rows come in shown order: proxy rows that map to table rows 2, 0
    // and 1 give {2, 0, 1}.
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        order.push_back(m_proxy->mapToSource(m_proxy->index(row, 0)).row());
    return order;
}

void TfrmEditLink::closeEvent(QCloseEvent* event)
{
    // Closing writes the edits; the editor stays, hidden, with its records.
    actSaveExecute();
    event->accept();
}

// ---- Grid events -------------------------------------------------------------------------------

bool TfrmEditLink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const bool inCellEditor = watched == dbmEdit;
        // In the text pane only the first release of a held key marks the deck modified. The grid
        // and its cell editors mark it on every release.
        if (!inCellEditor || !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            SetModified(true);
        if (!inCellEditor) {
            UpdateRangeCaption();
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return or Enter in the grid or a cell editor runs AutoBuild.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                AutoBuild();
        }
    } else if (event->type() == QEvent::FocusOut && watched == dbmEdit) {
        // Leaving the pane posts its text into the current cell.
        PostPending();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == dbmEdit) {
        EditInRtfEditor();
        // The double click is consumed, so the pane does not also select a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmEditLink::CurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.isValid())
        m_clickedColumn = current.column();
    UpdateRangeCaption();
    ShowCellInEditor();
    // AutoBuild runs only when the current cell moves to another column, not on a row change
    // alone.
    if (current.isValid() && previous.isValid() && current.column() != previous.column())
        AutoBuild();
}

void TfrmEditLink::UpdateRangeCaption()
{
    btnSetRange->setText(QStringLiteral("Set range ") + QString::number(CurrentPosition()));
}

void TfrmEditLink::ShowCellInEditor()
{
    const int row = CurrentRow();
    // Without a current row the pane shows an empty text.
    const QString text = row >= 0 ? m_table.Cell(row, m_clickedColumn) : QString();
    // Text already shown keeps its caret.
    if (dbmEdit->toPlainText() != text)
        dbmEdit->setPlainText(text);
    // The pane is marked unmodified so that showing a cell is not later posted as an edit.
    dbmEdit->document()->setModified(false);
    // The pane is read-only without a current row or when the model is read-only.
    dbmEdit->setReadOnly(row < 0 || m_model->ReadOnly());
}

void TfrmEditLink::PostPending()
{
    // The grid's open cell editor is committed first; the pane is then written only when its text
    // was changed by typing.
    m_delegate->Post();
    if (!dbmEdit->document()->isModified())
        return;
    // The flag is cleared before the write, so a post that runs again during it finds nothing left
    // to write.
    dbmEdit->document()->setModified(false);
    const int row = CurrentRow();
    // A column index left over from before a column was removed is not written.
    if (row >= 0 && m_clickedColumn < m_model->columnCount())
        m_model->setData(m_model->index(row, m_clickedColumn), dbmEdit->toPlainText(), Qt::EditRole);
}
