// Binary xls workbooks for the sheet reader, through freexl: values only, since freexl gives
// no fonts or fills.
//
// freexl reads damaged files out of bounds, overflows buffers and leaks on them, so it runs in a
// child process: the child parses the file and sends its cells down a pipe, and the parent adds
// them to the lists. A child that crashes, hangs or stops early fails the read and nothing else.
#include "input/u_DMExcelOEX_p.h"

#include "core/u_Function_Convert.h"

#include <QFile>

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Present in sanitizer builds: the child clears it so that a fault it meets is reported as its
// own death, not as a fault of the whole program.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace sheetread {

namespace {

// A child that sends nothing for this long is taken to hang.
constexpr int kChildSilenceMs = 10000;

enum class Record : uint8_t { Cell = 1, Empty = 2, RowEnd = 3, Done = 4 };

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

// The child's side of the pipe: records of cells, runs of empty cells and row ends, then Done
// with the fault text (empty on success).
class RecordWriter {
public:
    explicit RecordWriter(int fd) : m_fd(fd) { }

    bool Cell(const SheetCell& cell)
    {
        const QByteArray text = cell.Text.toUtf8();
        const auto kind = uint8_t(cell.Kind);
        const auto size = uint32_t(text.size());
        return Tag(Record::Cell) && Write(&kind, 1) && Write(&cell.Number, sizeof cell.Number)
            && Write(&size, sizeof size) && Write(text.constData(), size);
    }
    bool Empty(uint32_t count) { return count == 0 || (Tag(Record::Empty) && Write(&count, sizeof count)); }
    bool RowEnd() { return Tag(Record::RowEnd); }
    bool Done(const QString& fault)
    {
        const QByteArray text = fault.toUtf8();
        const auto size = uint32_t(text.size());
        return Tag(Record::Done) && Write(&size, sizeof size) && Write(text.constData(), size);
    }

private:
    bool Tag(Record record) { return Write(&record, 1); }
    bool Write(const void* data, size_t size)
    {
        const auto* at = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t written = ::write(m_fd, at, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            at += written;
            size -= size_t(written);
        }
        return true;
    }

    int m_fd;
};

// The parent's side: reads exactly the bytes asked for, giving up on a closed pipe or a child
// that stays silent.
class RecordReader {
public:
    explicit RecordReader(int fd) : m_fd(fd) { }

    bool Read(void* data, size_t size)
    {
        auto* at = static_cast<char*>(data);
        while (size > 0) {
            pollfd wait { m_fd, POLLIN, 0 };
            const int ready = ::poll(&wait, 1, kChildSilenceMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            const ssize_t got = ::read(m_fd, at, size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += got;
            size -= size_t(got);
        }
        return true;
    }
    bool Text(QString& text)
    {
        uint32_t size = 0;
        if (!Read(&size, sizeof size) || size > uint32_t(MaxSheetPartBytes))
            return false;
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (!Read(bytes.data(), size))
            return false;
        text = QString::fromUtf8(bytes);
        return true;
    }

private:
    int m_fd;
};

// The whole parse, in the child.
QString ParseXls(const QByteArray& path, const QString& sheetName, RecordWriter& out)
{
    XlsHandle handle;
    if (const int code = freexl_open(path.constData(), handle.Out()); code != FREEXL_OK)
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
    // A closed pipe: the parent has what it wants (or gave up). Empty cells go as runs, and
    // those at the end of a row not at all: the writer drops them.
    for (unsigned int row = 0; row < rows; ++row) {
        uint32_t empty = 0;
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (const int code = freexl_get_cell_value(handle.Get(), row, column, &value); code != FREEXL_OK)
                return FreexlFault(code);
            const SheetCell cell = ReadCell(value);
            if (cell.Kind == CellKind::Empty) {
                ++empty;
                continue;
            }
            if (!out.Empty(empty) || !out.Cell(cell))
                return {};
            empty = 0;
        }
        if (!out.RowEnd())
            return {};
    }
    return {};
}

// The sheet names, in the child: one text cell each.
QString ListXlsSheets(const QByteArray& path, RecordWriter& out)
{
    XlsHandle handle;
    if (const int code = freexl_open_info(path.constData(), handle.Out()); code != FREEXL_OK)
        return FreexlFault(code);
    unsigned int sheetCount = 0;
    if (const int code = freexl_get_info(handle.Get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount); code != FREEXL_OK)
        return FreexlFault(code);
    for (const QString& name : SheetNames(handle.Get(), sheetCount)) {
        SheetCell cell;
        cell.Kind = CellKind::Text;
        cell.Text = name;
        if (!out.Cell(cell))
            return {};
    }
    return {};
}

// What a child does: read one sheet's cells, or list the sheets.
struct XlsJob {
    QString SheetName;
    bool NamesOnly = false;
};

[[noreturn]] void RunChild(int fd, const QByteArray& path, const XlsJob& job)
{
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    for (const int signal : { SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL })
        ::signal(signal, SIG_DFL);
    RecordWriter out(fd);
    out.Done(job.NamesOnly ? ListXlsSheets(path, out) : ParseXls(path, job.SheetName, out));
    // No exit handlers: they belong to the parent.
    ::_exit(0);
}

const QString& BrokenReader()
{
    static const QString text = QStringLiteral("not a readable xls workbook (the reader failed on it)");
    return text;
}

// The Done record's fault text after its tag.
QString DoneFault(RecordReader& in)
{
    QString fault;
    return in.Text(fault) ? fault : BrokenReader();
}

// Adds the child's records to out until Done; the fault text, or a message when the child
// broke off.
QString ReadRecords(int fd, SheetCellSink& out)
{
    RecordReader in(fd);
    const QString& broken = BrokenReader();
    for (;;) {
        Record record {};
        if (!in.Read(&record, 1))
            return broken;
        if (record == Record::Done)
            return DoneFault(in);
        if (record == Record::RowEnd) {
            if (!out.EndRow())
                return out.Error();
            continue;
        }
        if (record == Record::Empty) {
            uint32_t count = 0;
            if (!in.Read(&count, sizeof count))
                return broken;
            if (!out.AddCell(SheetCell(), count))
                return out.Error();
            continue;
        }
        SheetCell cell;
        uint8_t kind = 0;
        if (record != Record::Cell || !in.Read(&kind, 1) || kind > uint8_t(CellKind::Date)
            || !in.Read(&cell.Number, sizeof cell.Number) || !in.Text(cell.Text))
            return broken;
        cell.Kind = CellKind(kind);
        if (!out.AddCell(cell))
            return out.Error();
    }
}

// The names the child sends until Done; its fault, or a message when it broke off.
QString ReadNameRecords(int fd, QStringList& names)
{
    RecordReader in(fd);
    for (;;) {
        Record record {};
        if (!in.Read(&record, 1))
            return BrokenReader();
        if (record == Record::Done)
            return DoneFault(in);
        uint8_t kind = 0;
        double number = 0;
        QString name;
        if (record != Record::Cell || !in.Read(&kind, 1) || !in.Read(&number, sizeof number) || !in.Text(name))
            return BrokenReader();
        names.append(name);
    }
}

// Runs the job in a child and hands the pipe's reading end to readRecords; the child is ended
// once readRecords returns.
template <typename ReadRecordsFn>
QString RunXlsChild(const QString& fileName, const XlsJob& job, ReadRecordsFn readRecords)
{
    const QByteArray path = QFile::encodeName(fileName);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return QStringLiteral("cannot read the xls workbook (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        RunChild(pipeEnds[1], path, job);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return QStringLiteral("cannot read the xls workbook (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    const QString fault = readRecords(pipeEnds[0]);
    ::close(pipeEnds[0]);
    // Done, over a limit, or silent: the child has nothing more to give.
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return fault;
}

} // namespace

QString ReadXlsSheet(const QString& fileName, const QString& sheetName, SheetCellSink& out)
{
    return RunXlsChild(fileName, { sheetName, false }, [&out](int fd) { return ReadRecords(fd, out); });
}

QString ReadXlsSheetNames(const QString& fileName, QStringList& names)
{
    return RunXlsChild(fileName, { QString(), true }, [&names](int fd) { return ReadNameRecords(fd, names); });
}

} // namespace sheetread
