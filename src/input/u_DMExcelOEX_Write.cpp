// Writing a sheet of text lines as a new .xlsx workbook (libxlsxwriter). The workbook is written
// beside the target under a temporary name and renamed over it, so that a failed write leaves
// the old file whole.
#include "u_DMExcelOEX.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text)
{
    if (const auto number = TryStrToFloat(text))
        worksheet_write_number(sheet, row, column, *number, nullptr);
    else if (!text.isEmpty())
        worksheet_write_string(sheet, row, column, text.toUtf8().constData(), nullptr);
}

// Writes the workbook at path; false when libxlsxwriter fails.
bool WriteWorkbook(const QString& path, const QString& sheetName, const QList<QStringList>& rows)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.toUtf8().constData());
    for (qsizetype r = 0; sheet && r < rows.size() && r < MaxSheetRows; ++r) {
        const QStringList& cells = rows[r];
        for (qsizetype c = 0; c < cells.size() && c < MaxSheetColumns; ++c)
            WriteCell(sheet, lxw_row_t(r), lxw_col_t(c), cells[c]);
    }
    return workbook_close(book) == LXW_NO_ERROR && sheet;
}

} // namespace

QString TDMExcelOEX::WriteSheet(
    const QString& fileName, const QString& sheetName, const QList<QStringList>& rows, bool newFileOnly)
{
    const QString failure = QStringLiteral("Unable to write <") + fileName + u'>';
    if (rows.size() > MaxSheetRows)
        return failure + QStringLiteral(": more than %1 rows").arg(MaxSheetRows);
    QString temporary;
    {
        QTemporaryFile placeholder(QFileInfo(fileName).absoluteDir().filePath(QStringLiteral(".savelabel-XXXXXX.xlsx")));
        placeholder.setAutoRemove(false);
        if (!placeholder.open())
            return failure;
        temporary = placeholder.fileName();
    }
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(fileName);
    // QFile::rename never replaces an existing file.
    const bool written = WriteWorkbook(temporary, sheetName, rows) && TakeTargetFileMode(temporary, fileName)
        && (newFileOnly ? QFile::rename(temporary, fileName)
                        : std::rename(from.constData(), to.constData()) == 0);
    if (!written)
        QFile::remove(temporary);
    return written ? QString() : failure;
}
