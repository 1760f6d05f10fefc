// The link editor's column commands, pick lists, sorting, cell editor and RTF editing.
#include "u_frmEditLink.h"

#include "u_LinkGridModel.h"
#include "u_frmEditLinkAdd.h"
#include "u_frmEditLinkDel.h"

#include "core/u_Function_Process.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "core/u_TextFile.h"
#include "widgets/u_FileDialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// A person edits as long as they like: a day before the program stops waiting.
constexpr int32_t kRtfEditingMs = 24 * 60 * 60 * 1000;

// True for text that starts with "{\rtf" in any case and ends with a closing brace; other cell
// text is wrapped in a minimal RTF group before it goes to the editor.
bool IsRtfCellText(const QString& text)
{
    return text.toUpper().startsWith(QStringLiteral("{\\RTF")) && text.endsWith(u'}');
}

} // namespace

// On a sheet the refusal still marks the editor modified, which through SetModified also marks the
// deck changed. Callers return at once when this is true.
bool TfrmEditLink::ColumnsRefused()
{
    if (ColumnsEditable())
        return false;
    ShowMessage(QStringLiteral("The columns of a sheet are not changed here: change them in the workbook"));
    SetModified(true);
    return true;
}

void TfrmEditLink::ColumnsChanged()
{
    // When the header is in the file, the names come from the table itself. When names were given
    // through AddFieldName, they are kept in step with the table's columns here.
    if (!HeaderInFile())
        m_fieldNames = m_table.ColumnNames();
    TableLoaded();
    TableEdited();
}

void TfrmEditLink::AddColumn()
{
    PostPending();
    TfrmEditLinkAdd dialog(this);
    RunDialog(dialog);
    // The dialog runs first, so on a sheet the user fills it in before being told that columns
    // cannot change there.
    if (!dialog.Confirmed || ColumnsRefused())
        return;
    m_table.AddColumn(dialog.ColumnName());
    ColumnsChanged();
}

QString TfrmEditLink::ChooseColumn(const QString& caption)
{
    PostPending();
    TfrmEditLinkDel chooser(caption, this);
    // Names that differ only in case appear once in the chooser.
    for (const QString& name : m_table.ColumnNames())
        chooser.AddColumn(name);
    RunDialog(chooser);
    return chooser.Column();
}

void TfrmEditLink::DeleteColumn()
{
    const QString column = ChooseColumn(QStringLiteral("Delete column"));
    if (column.isEmpty() || ColumnsRefused())
        return;
    m_table.RemoveColumn(column);
    ColumnsChanged();
}

void TfrmEditLink::RenameColumn()
{
    const QString oldName = ChooseColumn(QStringLiteral("Rename column"));
    if (oldName.isEmpty() || ColumnsRefused())
        return;
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("inputRenameColumn"));
    input.setWindowTitle(QStringLiteral("Rename column"));
    input.setLabelText(QStringLiteral("Column name"));
    input.setTextValue(oldName);
    // A cancelled input or an empty new name leaves the column's name as it was.
    if (RunDialog(input) && !input.textValue().isEmpty())
        m_table.RenameColumn(oldName, input.textValue());
    ColumnsChanged();
}

void TfrmEditLink::UpdateLists()
{
    m_delegate->SetLists(m_table.DistinctTexts());
}

void TfrmEditLink::ToggleEditor()
{
    m_editorVisible = !m_editorVisible;
    dbmEdit->setVisible(m_editorVisible);
    btnHideEditor->setText(m_editorVisible ? QStringLiteral("Hide editor") : QStringLiteral("Show editor"));
}

void TfrmEditLink::SortByColumn(int column)
{
    if (!Sortable() || column < 0 || column >= m_model->columnCount())
        return;
    PostPending();
    const int current = CurrentRow();
    // Clicking the column already sorted ascending switches to descending; a click on any other
    // column, or a third click, sorts ascending. Example: column 2 clicked three times gives
    // ascending, then descending, then ascending.
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder;
    m_sortColumn = column;
    m_proxy->sort(column, m_sortOrder);
    // The current record was remembered as a table row before sorting, so it stays current at its
    // new position in the view.
    SelectRow(current);
    // The file is written in the order shown.
    TableEdited();
}

void TfrmEditLink::EditInRtfEditor()
{
    PostPending();
    const int row = CurrentRow();
    const int column = m_clickedColumn;
    // A row of -1 means there are no records; the clicked column is also checked against the
    // model's current column count.
    if (row < 0 || column >= m_model->columnCount() || EditsRefused())
        return;
    const QString configured = m_hooks.RtfEditor ? m_hooks.RtfEditor() : QString();
    // An empty setting means the program associated with .rtf files; otherwise the configured name
    // is resolved to a program path.
    const QString program
        = configured.isEmpty() ? FindAssociatedProgram(QStringLiteral(".rtf")) : ResolveProgram(configured, QString());
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        ShowMessage(QStringLiteral("Editor RTF not found <") + (configured.isEmpty() ? program : configured) + u'>');
        if (m_hooks.LogLine)
            m_hooks.LogLine(QStringLiteral("Choose the RTF editor in Config, tab Paths, \"Editor RTF\""));
        return;
    }
    QString text = m_table.Cell(row, column);
    // Example: the plain text abc is sent to the editor as {\rtf1{abc}}.
    if (!IsRtfCellText(text))
        text = QStringLiteral("{\\rtf1{") + text + QStringLiteral("}}");
    const QString file = TempFileName(FileNameInstanceId() + QStringLiteral("temp.rtf"));
    TextEncoding encoding = TextEncoding::Windows1252;
    if (!WriteTextFile(file, text, encoding)) {
        ShowMessage(QStringLiteral("File <") + file + QStringLiteral("> could not be written"));
        return;
    }
    // The program steps aside, this window too (it stays on top), while the editor runs.
    const Qt::WindowStates kept = windowState();
    if (m_hooks.MinimiseProgram)
        m_hooks.MinimiseProgram(true);
    // The saved window state bits are restored exactly afterwards, so a maximised window comes
    // back maximised.
    setWindowState(kept | Qt::WindowMinimized);
    // Pending window events, user input excluded, are handled so that the minimising takes effect
    // before the editor is started.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ExecOptions options;
    options.TimeoutMs = kRtfEditingMs;
    ExecAndWait(program, { file }, options);
    setWindowState(kept);
    if (m_hooks.MinimiseProgram)
        m_hooks.MinimiseProgram(false);
    DecodedText edited;
    if (!ReadTextFile(file, edited)) {
        ShowMessage(QStringLiteral("File <") + file + QStringLiteral("> could not be read"));
        return;
    }
    // Line breaks from the RTF file are removed so the cell text stays on one line.
    const QString result = RemoveRtfLineBreaks(edited.text);
    // A string column holds no longer text: the column becomes a memo column.
    if (!m_table.IsMemoColumn(column) && result.size() > LinkFileTable::StringColumnSize)
        m_table.SetMemoField(m_table.ColumnNames()[column]);
    // The result goes through the model's setData like a grid edit, and then the cell editor is
    // refreshed with the new text.
    m_model->setData(m_model->index(row, column), result, Qt::EditRole);
    ShowCellInEditor();
}
