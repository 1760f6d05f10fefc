// The link editor's record commands and the builds it starts.
#include "u_frmEditLink.h"

#include "u_LinkGridModel.h"

#include "core/u_Function_Search.h"
#include "core/u_Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QTableView>

#include <numeric>

// Without a current index, row 0 stands in whenever records exist. The proxy index is mapped back
// to the table row because sorting reorders the view.
int TfrmEditLink::CurrentRow() const
{
    const QModelIndex current = grClient->currentIndex();
    if (!current.isValid())
        return m_model->rowCount() > 0 ? 0 : -1;
    return m_proxy->mapToSource(current).row();
}

// Unlike CurrentRow, this is the view's row, that is, the position in the order shown. Example: if
// table row 4 is shown first after a sort, its position is 1.
int32_t TfrmEditLink::CurrentPosition() const
{
    const QModelIndex current = grClient->currentIndex();
    if (current.isValid())
        return current.row() + 1;
    return m_model->rowCount() > 0 ? 1 : 0;
}

void TfrmEditLink::SelectRow(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Without a column, the current column is kept; the result is then clamped into the model's
    // columns.
    if (column < 0)
        column = std::max(grClient->currentIndex().column(), 0);
    column = std::clamp(column, 0, std::max(m_model->columnCount() - 1, 0));
    grClient->setCurrentIndex(m_proxy->mapFromSource(m_model->index(row, column)));
}

std::vector<int> TfrmEditLink::AllRows() const
{
    std::vector<int> rows(size_t(m_model->rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

bool TfrmEditLink::InsertRecordAt(int row)
{
    m_model->InsertRecord(row);
    return true;
}

bool TfrmEditLink::RemoveRecordAt(int row)
{
    m_model->RemoveRecord(row);
    return true;
}

void TfrmEditLink::InsertRecord()
{
    PostPending();
    if (m_table.ColumnCount() == 0 || EditsRefused())
        return;
    // The new record goes before the current one, or at row 0 when there are no records.
    const int row = std::max(CurrentRow(), 0);
    if (!InsertRecordAt(row))
        return;
    SelectRow(row);
    grClient->setFocus();
}

void TfrmEditLink::DeleteRecord()
{
    PostPending();
    const int row = CurrentRow();
    if (row < 0 || EditsRefused())
        return;
    if (AskQuestion(QStringLiteral("Delete record?"), QuestionButtons::YesNo, MessageAnswer::No) != MessageAnswer::Yes)
        return;
    if (RemoveRecordAt(row))
        SelectRow(std::min(row, m_model->rowCount() - 1));
}

void TfrmEditLink::SetRowsDisabled(const std::vector<int>& rows, bool disabled)
{
    PostPending();
    if (m_table.ColumnCount() == 0 || EditsRefused())
        return;
    const int current = CurrentRow();
    const int column = grClient->currentIndex().column();
    // Any sort is dropped first, so the rows are shown, and written by the save, in table order.
    if (Sortable() && m_sortColumn >= 0) {
        m_sortColumn = -1;
        m_proxy->sort(-1);
    }
    std::vector<int> changed;
    for (const int row : rows) {
        const QString cell = m_table.Cell(row, 0);
        // Rows already in the wanted state are skipped, so only real changes are posted.
        if (IsCommentedRow(cell) == disabled)
            continue;
        // A quoted cell carries its mark behind the quote.
        const qsizetype mark = cell.startsWith(u';') ? 0 : 1;
        m_model->SetCellText(row, 0, disabled ? u';' + cell : QString(cell).remove(mark, 1));
        changed.push_back(row);
    }
    RecordsPosted(changed);
    // The changed rows are written at once through the save command.
    actSaveExecute();
    SelectRow(current, column);
}

void TfrmEditLink::EnableRow()
{
    if (const int row = CurrentRow(); row >= 0)
        SetRowsDisabled({ row }, false);
}

void TfrmEditLink::DisableRow()
{
    if (const int row = CurrentRow(); row >= 0)
        SetRowsDisabled({ row }, true);
}

void TfrmEditLink::EnableAllRows()
{
    SetRowsDisabled(AllRows(), false);
}

void TfrmEditLink::DisableAllRows()
{
    SetRowsDisabled(AllRows(), true);
}

void TfrmEditLink::EnableOnlyCurrent()
{
    const int current = CurrentRow();
    if (current < 0)
        return;
    // This runs two passes, each with its own save: all rows are disabled, then the current row is
    // enabled again.
    DisableAllRows();
    SetRowsDisabled({ current }, false);
}

void TfrmEditLink::SetRangeCurrent()
{
    const int32_t card = CurrentPosition();
    if (card <= 0)
        return;
    if (m_hooks.SetRangeCard)
        m_hooks.SetRangeCard(card);
}

void TfrmEditLink::BuildCurrent()
{
    PostPending();
    if (m_hooks.SelectDeck)
        m_hooks.SelectDeck();
    if (m_hooks.Validate)
        m_hooks.Validate->trigger();
    // Validation runs before the range is set to the current card, and the build runs only after,
    // so it covers just that card.
    SetRangeCurrent();
    if (m_hooks.Build)
        m_hooks.Build->trigger();
}

void TfrmEditLink::AutoBuild()
{
    if (!chkAutoBuild->isChecked())
        return;
    // Whether a cell editor was open is noted before the build, so the same cell can be opened
    // again for the user to go on typing.
    const bool editing = m_delegate->OpenEditor() != nullptr;
    const QModelIndex cell = grClient->currentIndex();
    BuildCurrent();
    if (editing && cell.isValid())
        grClient->edit(cell);
}
