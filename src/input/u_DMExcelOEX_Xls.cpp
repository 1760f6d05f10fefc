// Binary xls workbooks for the sheet reader, through freexl: values only, since freexl gives
// no fonts or fills.
#include "input/u_DMExcelOEX_p.h"

#include "core/u_Function_Convert.h"

#include <QFile>

#include <freexl.h>

namespace sheetread {

namespace {

// Owns an open workbook handle.
class XlsHandle {
public:
    XlsHandle() = default;
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    ~XlsHandle()
    {
        // freexl wants its handle closed even after a failed open.
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** Out() { return &m_handle; }
    const void* Get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

QString FreexlFault(int code)
{
    return QStringLiteral("not a readable xls workbook (freexl error %1)").arg(code);
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

SheetCell ReadCell(const FreeXL_CellValue& value)
{
    SheetCell cell;
    switch (value.type) {
    case FREEXL_CELL_INT:
        cell.Kind = CellKind::Number;
        cell.Number = value.value.int_value;
        cell.Text = QString::number(value.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        cell.Kind = CellKind::Number;
        cell.Number = value.value.double_value;
        cell.Text = FloatToGeneral(value.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        cell.Kind = CellKind::Text;
        cell.Text = Utf8(value.value.text_value);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        cell.Kind = CellKind::Date;
        cell.Text = Utf8(value.value.text_value);
        break;
    default:
        break;
    }
    return cell;
}

QStringList SheetNames(const void* handle, unsigned int count)
{
    QStringList names;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name);
        names.append(Utf8(name));
    }
    return names;
}

} // namespace

QString ReadXlsSheet(const QString& fileName, const QString& sheetName, SheetRowWriter& out)
{
    XlsHandle handle;
    if (const int code = freexl_open(QFile::encodeName(fileName).constData(), handle.Out()); code != FREEXL_OK)
        return FreexlFault(code);
    unsigned int info = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return QStringLiteral("the workbook is password-protected");
    unsigned int sheetCount = 0;
    if (const int code = freexl_get_info(handle.Get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount); code != FREEXL_OK)
        return FreexlFault(code);
    const int32_t index = TDMExcelOEX::FindSheet(SheetNames(handle.Get(), sheetCount), sheetName);
    if (index < 0)
        return {};
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int code = freexl_select_active_worksheet(handle.Get(), static_cast<unsigned short>(index));
        code != FREEXL_OK)
        return FreexlFault(code);
    if (const int code = freexl_worksheet_dimensions(handle.Get(), &rows, &columns); code != FREEXL_OK)
        return FreexlFault(code);
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (const int code = freexl_get_cell_value(handle.Get(), row, column, &value); code != FREEXL_OK)
                return FreexlFault(code);
            if (!out.AddCell(ReadCell(value)))
                return out.Error();
        }
        if (!out.EndRow())
            return out.Error();
    }
    return {};
}

} // namespace sheetread
