#include "u_frmDirect.h"

#include "core/u_Function_Files.h"
#include "core/u_Messages.h"
#include "input/u_SheetDocument.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_FormPlacement.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString kDirectForm = QStringLiteral("form_dir");

constexpr int kPanelHeight = 41;
constexpr int kButtonTop = 8;
constexpr int kButtonHeight = 25;
constexpr int kLabelLeft = 10;
constexpr int kLabelWidth = 80;
constexpr int kEditLeft = 100;
constexpr int kFirstRowTop = 10;
constexpr int kRowStep = 30;

// A cell's text as an integer; false for any other text.
bool IntegerText(const QString& text, int64_t& value)
{
    bool isInteger = false;
    const qlonglong number = text.toLongLong(&isInteger);
    if (isInteger)
        value = number;
    return isInteger;
}

} // namespace

TfrmDirect::TfrmDirect(MainWindowHooks hooks, QWidget* parent)
    : CompanionWindow(QStringLiteral("frmDirect"), QStringLiteral("Edit"))
    , btnAdd(nullptr)
    , btnDelete(nullptr)
    , m_hooks(std::move(hooks))
    , m_panel(new QWidget(this))
    , m_scroll(new QScrollArea(this))
    , m_rows(new QWidget)
{
    setParent(parent, Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    btnAdd = new QPushButton(QStringLiteral("Add card"), m_panel);
    btnDelete = new QPushButton(QStringLiteral("Delete card"), m_panel);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    m_scroll->setWidget(m_rows);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_rows->installEventFilter(this);
    for (QWidget* widget :
        { m_panel, static_cast<QWidget*>(btnAdd), static_cast<QWidget*>(btnDelete), m_scroll->viewport() })
        Watch(widget);
    LoadFormPlacement(*this, kDirectForm, 350, false, 250);
}

TfrmDirect::~TfrmDirect()
{
    SaveFormPlacement(*this, kDirectForm);
}

// ---- Settings from the main window ----------------------------------------------------------------

void TfrmDirect::SetCard(int32_t card)
{
    if (card == m_card)
        return;
    m_card = card;
    ShowCard();
}

void TfrmDirect::SetFileName(const QString& fileName)
{
    m_fileName = fileName;
    UpdateCaption();
}

void TfrmDirect::SetMultiColumn(const QString& field)
{
    m_multiColumn = field.toUpper();
    UpdateCaption();
}

void TfrmDirect::UpdateCaption()
{
    QString caption = QStringLiteral("Edit <") + QFileInfo(m_fileName).fileName() + u'>';
    if (!m_multiColumn.isEmpty())
        caption += QStringLiteral(" (LINKMULTI=") + m_multiColumn + u')';
    setWindowTitle(caption);
}

// ---- Loading and showing ----------------------------------------------------------------------

bool TfrmDirect::LoadSheet()
{
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return false;
    ClearRows();
    auto document = std::make_unique<SheetDocument>();
    if (const QString fault = document->Open(m_fileName, m_sheetName); !fault.isEmpty()) {
        ShowMessage(fault);
        return false;
    }
    m_document = std::move(document);
    m_multiColumnIndex = 0;
    bool multiplied = false;
    const int64_t rowCount = m_document->HasSheet() ? m_document->RowCount() : 0;
    const int64_t headerCells = rowCount > 0 ? m_document->ColumnCount(0) : 0;
    for (int64_t column = 0; column < headerCells; ++column) {
        const QString caption = m_document->CellText(0, column);
        if (caption.isEmpty())
            continue;
        if (!m_multiColumn.isEmpty() && caption.toUpper() == m_multiColumn) {
            multiplied = true;
            m_multiColumnIndex = column;
            m_multipliers.clear();
            for (int64_t row = 1; row < rowCount; ++row) {
                int64_t value = 0;
                m_multipliers.push_back(IntegerText(m_document->CellText(row, column), value) ? value : 0);
            }
            continue;
        }
        auto* label = new QLabel(caption, m_rows);
        auto* edit = new QLineEdit(m_rows);
        m_labels.push_back(label);
        m_edits.push_back(edit);
        m_columns.push_back(column);
        Watch(label);
        Watch(edit);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChange(edit); });
        label->show();
        edit->show();
    }
    if (!multiplied)
        m_multiColumn.clear();
    UpdateCaption();
    PlaceRows();
    m_dirty = false;
    return true;
}

void TfrmDirect::ClearRows()
{
    for (QLabel* label : m_labels)
        delete label;
    for (QLineEdit* edit : m_edits)
        delete edit;
    m_labels.clear();
    m_edits.clear();
    m_columns.clear();
    m_multipliers.clear();
    m_rows->setMinimumHeight(0);
}

void TfrmDirect::ShowCard()
{
    const int64_t row = RowOfCard(m_card);
    if (row == 0)
        return;
    m_writeBack = false;
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(m_document->CellText(row, m_columns[i]));
    m_writeBack = true;
}

int64_t TfrmDirect::RowIndexOfCard(const std::vector<int64_t>& multipliers, int64_t card)
{
    if (card < 1)
        return 0;
    int64_t rest = card;
    for (size_t i = 0; i < multipliers.size(); ++i) {
        rest -= multipliers[i];
        if (rest <= 0)
            return int64_t(i) + 1;
    }
    return int64_t(multipliers.size()) + 1;
}

int64_t TfrmDirect::RowOfCard(int32_t card) const
{
    if (!m_document || !m_document->HasSheet())
        return 0;
    const int64_t row = m_multiColumn.isEmpty() ? card : RowIndexOfCard(m_multipliers, card);
    return row >= 1 && row < m_document->RowCount() ? row : 0;
}

int64_t TfrmDirect::ColumnOf(const QLineEdit* edit) const
{
    for (size_t i = 0; i < m_edits.size(); ++i)
        if (m_edits[i] == edit)
            return m_columns[i];
    return -1;
}

// ---- Editing --------------------------------------------------------------------------------

void TfrmDirect::EditChange(QLineEdit* edit)
{
    const int64_t row = RowOfCard(m_card);
    const int64_t column = ColumnOf(edit);
    if (!m_writeBack || row == 0 || column < 0 || edit->text() == m_document->CellText(row, column))
        return;
    const int caret = edit->cursorPosition();
    if (!m_document->SetCell(row, column, edit->text())) {
        ShowRefusal();
        m_writeBack = false;
        edit->setText(m_document->CellText(row, column));
        m_writeBack = true;
        return;
    }
    MarkChanged();
    // The rebuild may have taken the focus: typing goes on where it was.
    edit->setFocus();
    edit->setCursorPosition(caret);
}

void TfrmDirect::ShowRefusal()
{
    const QString reason = m_document->ReadOnly() ? m_document->Save() : m_document->LastError();
    if (!reason.isEmpty())
        ShowMessage(reason);
}

bool TfrmDirect::SaveWorkbook()
{
    // The message box of a failed save deactivates the window, which must not save again.
    m_saving = true;
    const QString fault = m_document->Save();
    if (!fault.isEmpty())
        ShowMessage(fault);
    m_saving = false;
    return fault.isEmpty();
}

void TfrmDirect::MarkChanged()
{
    if (!m_hooks.AutoBuildOn || !m_hooks.AutoBuildOn()) {
        m_dirty = true;
        return;
    }
    if (SaveWorkbook() && m_hooks.AutoBuildAfterEdit)
        m_hooks.AutoBuildAfterEdit();
}

void TfrmDirect::SaveIfDirty()
{
    if (!m_dirty || m_saving || !m_document || !SaveWorkbook())
        return;
    m_dirty = false;
    if (m_hooks.BuildCard)
        m_hooks.BuildCard();
}

void TfrmDirect::EditDblClick(QLineEdit* edit)
{
    const QString folder = m_hooks.DeckFolder ? m_hooks.DeckFolder() : QString();
    const QString chosen = FileDialogs().OpenPictureDialog(
        FileDialogService::OpenPictureFilter(), FilePathInFolder(edit->text(), folder));
    if (chosen.isEmpty())
        return;
    edit->setText(FileNameForFolder(chosen, folder));
}

// ---- Adding and deleting cards ------------------------------------------------------------------

bool TfrmDirect::MultiplierOf(int64_t row, int64_t& value) const
{
    return row >= 1 && row < m_document->RowCount()
        && IntegerText(m_document->CellText(row, m_multiColumnIndex), value);
}

void TfrmDirect::ChangeMultiplier(int64_t row, int64_t value)
{
    if (!m_document->SetCell(row, m_multiColumnIndex, QString::number(value))) {
        ShowRefusal();
        return;
    }
    m_multipliers[size_t(row - 1)] = value;
    MarkChanged();
}

void TfrmDirect::btnAddClick()
{
    if (!m_document || !m_document->HasSheet())
        return;
    if (!m_multiColumn.isEmpty()) {
        const int64_t row = RowIndexOfCard(m_multipliers, m_card);
        if (int64_t value = 0; MultiplierOf(row, value))
            ChangeMultiplier(row, value + 1);
        return;
    }
    const int64_t row = RowOfCard(m_card);
    if (row == 0)
        return;
    if (!m_document->InsertRowCopy(row, row)) {
        ShowRefusal();
        return;
    }
    MarkChanged();
}

void TfrmDirect::btnDeleteClick()
{
    if (!m_document || !m_document->HasSheet())
        return;
    const int64_t row = RowOfCard(m_card);
    if (!m_multiColumn.isEmpty()) {
        int64_t value = 0;
        if (!MultiplierOf(row, value))
            return;
        if (value != 1) {
            ChangeMultiplier(row, value - 1);
            ShowCard();
            return;
        }
    }
    if (row == 0
        || AskQuestion(QStringLiteral("Are you sure?"), QuestionButtons::YesNo, MessageAnswer::No)
            != MessageAnswer::Yes)
        return;
    const bool lastRow = row == m_document->RowCount() - 1;
    if (!m_document->RemoveRow(row)) {
        ShowRefusal();
        return;
    }
    if (!m_multiColumn.isEmpty())
        m_multipliers.erase(m_multipliers.begin() + (row - 1));
    MarkChanged();
    if (lastRow)
        --m_card;
    ShowCard();
}

void TfrmDirect::WheelMessage(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    if (!event.modifiers().testFlag(Qt::ControlModifier)) {
        QScrollBar* bar = m_scroll->verticalScrollBar();
        bar->setValue(bar->value() - delta);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (!edit || ColumnOf(edit) < 0 || delta == 0)
        return;
    QString text = edit->text();
    if (StepIntegerText(text, delta > 0 ? 1 : -1))
        edit->setText(text);
}

// ---- Window events and layout ---------------------------------------------------------------------

void TfrmDirect::Watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool TfrmDirect::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        SaveIfDirty();
    return CompanionWindow::event(event);
}

bool TfrmDirect::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            SaveIfDirty();
        break;
    case QEvent::MouseButtonDblClick:
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && ColumnOf(edit) >= 0) {
            EditDblClick(edit);
            return true;
        }
        break;
    case QEvent::Wheel:
        // Every turn over the window is the window's, so an edit under the pointer never scrolls
        // its own text instead.
        WheelMessage(*static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::Resize:
        if (watched == m_rows)
            PlaceRows();
        break;
    default:
        break;
    }
    return CompanionWindow::eventFilter(watched, event);
}

void TfrmDirect::closeEvent(QCloseEvent* event)
{
    ClearRows();
    if (m_hooks.Closed)
        m_hooks.Closed();
    // Hidden, not freed: the main window keeps the window for the whole run.
    event->accept();
}

void TfrmDirect::showEvent(QShowEvent* event)
{
    PlaceButtons();
    CompanionWindow::showEvent(event);
}

void TfrmDirect::resizeEvent(QResizeEvent* event)
{
    PlaceButtons();
    CompanionWindow::resizeEvent(event);
}

void TfrmDirect::PlaceButtons()
{
    const int clientWidth = width();
    const int buttonWidth = (clientWidth - 30) / 2;
    m_panel->setGeometry(0, 0, clientWidth, kPanelHeight);
    btnAdd->setGeometry(10, kButtonTop, buttonWidth, kButtonHeight);
    btnDelete->setGeometry(10 + buttonWidth + 20, kButtonTop, buttonWidth, kButtonHeight);
    m_scroll->setGeometry(0, kPanelHeight, clientWidth, std::max(0, height() - kPanelHeight));
}

void TfrmDirect::PlaceRows()
{
    const int clientWidth = m_rows->width();
    int top = kFirstRowTop;
    for (size_t i = 0; i < m_edits.size(); ++i, top += kRowStep) {
        QLineEdit* edit = m_edits[i];
        const int editHeight = edit->sizeHint().height();
        edit->setGeometry(kEditLeft, top, std::max(0, clientWidth - 110), editHeight);
        QLabel* label = m_labels[i];
        const int labelHeight = label->sizeHint().height();
        label->setGeometry(kLabelLeft, top + (editHeight - labelHeight) / 2, kLabelWidth, labelHeight);
    }
    m_rows->setMinimumHeight(m_edits.empty() ? 0 : top - kRowStep + m_edits.back()->height() + kFirstRowTop);
}
