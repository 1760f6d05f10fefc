/*
 * Loads one worksheet of a linked workbook into the link editor's table and keeps the workbook
 * file in step with it. Each posted record, inserted row and removed row goes into the sheet
 * document and is saved at once, and the table is changed only after the workbook accepted the
 * change. Sheet row 0 is the header, so table row r is sheet row r + 1 throughout. Each save asks
 * first when the file was changed elsewhere, and records the new file state after writing.
 */
#include "u_frmEditADO.h"

#include "u_LinkGridModel.h"

#include "core/u_Messages.h"
#include "input/u_DMExcelADO.h"
#include "input/u_SheetDocument.h"

#include <QFileInfo>

TfrmEditADO::TfrmEditADO(EditLinkHooks hooks, QWidget* parent)
    : TfrmEditLink(std::move(hooks), parent)
{
    setObjectName(QStringLiteral("frmEditADO"));
}

TfrmEditADO::~TfrmEditADO() = default;

// Everything is reset first, so a failed load leaves no document and a read-only grid. The file
// state is taken whether or not the load worked, so a later change on disk is still noticed.
void TfrmEditADO::LoadSheet(const QString& fileName, const QString& sheetName)
{
    m_document.reset();
    m_readOnly = false;
    m_loaded = false;
    TAdoTable table;
    // A workbook that cannot be read is no fault here: the editor stays empty.
    if (TDMExcelADO::ReadTable(table, fileName, sheetName).isEmpty() && !table.Worksheet.isEmpty()) {
        auto document = std::make_unique<SheetDocument>();
        if (document->Open(fileName, table.Worksheet).isEmpty() && document->HasSheet()) {
            m_table.SetRecords(table.FieldNames, std::move(table.Records));
            m_readOnly = document->ReadOnly();
            m_document = std::move(document);
            m_loaded = true;
        }
    }
    if (!m_loaded)
        m_table.SetRecords({}, {});
    FileStateKnown();
    m_model->SetReadOnly(m_readOnly || !m_loaded);
    TableLoaded();
    if (m_readOnly)
        ShowReadOnly();
}

void TfrmEditADO::actSaveExecute()
{
    PostPending();
    if (!FileName().isEmpty())
        SetModified(false);
}

void TfrmEditADO::ShowReadOnly() const
{
    ShowMessage(QStringLiteral("The workbook <") + QFileInfo(FileName()).fileName()
        + QStringLiteral("> is an xls file and opens read-only: xls files cannot be written"));
}

// A sheet that did not load refuses edits without a message; an xls workbook refuses them and
// shows its message each time.
bool TfrmEditADO::EditsRefused()
{
    if (!m_loaded)
        return true;
    if (m_readOnly)
        ShowReadOnly();
    return m_readOnly;
}

bool TfrmEditADO::SaveWorkbook()
{
    if (!MayOverwriteFile())
        return false;
    const QString fault = m_document->Save();
    if (!fault.isEmpty()) {
        ShowMessage(fault);
        return false;
    }
    FileWrittenHere();
    return true;
}

void TfrmEditADO::RecordsPosted(const std::vector<int>& rows)
{
    if (!m_document || m_readOnly || rows.empty())
        return;
    bool changed = false;
    for (const int row : rows)
        for (qsizetype column = 0; column < m_table.ColumnCount(); ++column) {
            // The header is row 0 of the sheet.
            const QString text = m_table.Cell(row, column);
            if (text != m_document->CellText(row + 1, column))
                changed = m_document->SetCell(row + 1, column, text) || changed;
        }
    if (changed)
        SaveWorkbook();
}

bool TfrmEditADO::InsertRecordAt(int row)
{
    if (!m_document)
        return false;
    // The new row takes the formats of the record it goes before, or of the one above it.
    const int64_t source = std::min<int64_t>(row + 1, m_document->RowCount() - 1);
    if (!m_document->InsertRowCopy(row, std::max<int64_t>(source, 0))) {
        ShowMessage(m_document->LastError().isEmpty()
                ? QStringLiteral("No record can be inserted here in <") + FileName() + u'>'
                : m_document->LastError());
        return false;
    }
    // The new sheet row's texts are all cleared, and the table's record is added only after the
    // sheet took the row.
    for (int64_t column = 0; column < m_document->ColumnCount(row + 1); ++column)
        m_document->SetCell(row + 1, column, QString());
    SaveWorkbook();
    return TfrmEditLink::InsertRecordAt(row);
}

bool TfrmEditADO::RemoveRecordAt(int row)
{
    if (!m_document)
        return false;
    // The sheet row goes first, so a refusal leaves the table's record in place.
    if (!m_document->RemoveRow(row + 1)) {
        ShowMessage(m_document->LastError().isEmpty()
                ? QStringLiteral("The record cannot be deleted from <") + FileName() + u'>'
                : m_document->LastError());
        return false;
    }
    SaveWorkbook();
    return TfrmEditLink::RemoveRecordAt(row);
}

std::unique_ptr<LinkEditorWindow> MakeEditLinkWindow(LinkEditorKind kind, EditLinkHooks hooks)
{
    // Only a Sheet link gets the workbook-backed editor; every other kind edits its file through
    // the base table.
    if (kind == LinkEditorKind::Sheet)
        return std::make_unique<TfrmEditADO>(std::move(hooks));
    return std::make_unique<TfrmEditLink>(std::move(hooks));
}
