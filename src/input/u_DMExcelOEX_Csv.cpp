// CSV files for the sheet reader: the five encodings and the quoted-field grammar.
#include "input/u_DMExcelOEX_p.h"

#include "core/u_TextFile.h"

#include <QFile>
#include <QStringDecoder>

namespace sheetread {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// Value of a modified-base64 character of UTF-7, or -1.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

QString DecodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

void RemoveByteOrderMark(QString& text)
{
    if (text.startsWith(QChar(kByteOrderMark)))
        text.remove(0, 1);
}

bool IsRowEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Moves past one CR LF, LF or CR.
qsizetype SkipRowEnd(QStringView text, qsizetype pos)
{
    if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
        return pos + 2;
    return pos + 1;
}

// Line number (from 1) of a position, for messages.
qsizetype LineOf(QStringView text, qsizetype pos)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < pos; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

// A quoted field from its opening quote at pos; characters after the closing quote up to the
// separator or the row end are kept too, as spreadsheet programs do. False when it never closes.
bool ReadQuotedField(QStringView text, qsizetype& pos, QChar separator, QString& field)
{
    ++pos;
    for (;;) {
        const qsizetype quote = text.indexOf(u'"', pos);
        if (quote < 0)
            return false;
        field += text.sliced(pos, quote - pos);
        pos = quote + 1;
        if (pos < text.size() && text[pos] == u'"') {
            field += u'"';
            ++pos;
            continue;
        }
        break;
    }
    while (pos < text.size() && text[pos] != separator && !IsRowEnd(text[pos]))
        field += text[pos++];
    return true;
}

QStringView ReadPlainField(QStringView text, qsizetype& pos, QChar separator)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != separator && !IsRowEnd(text[pos]))
        ++pos;
    return text.sliced(start, pos - start);
}

} // namespace

QString DecodeUtf7(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i++];
        if (c != '+') {
            text += static_cast<unsigned char>(c) < 0x80 ? QChar(char16_t(c)) : QChar(QChar::ReplacementCharacter);
            continue;
        }
        if (i < bytes.size() && bytes[i] == '-') {
            text += u'+';
            ++i;
            continue;
        }
        // A shifted run: 16-bit units in modified base64; bits left over at its end are padding.
        uint32_t bits = 0;
        int bitCount = 0;
        for (int value; i < bytes.size() && (value = Base64Value(bytes[i])) >= 0; ++i) {
            bits = (bits << 6) | uint32_t(value);
            bitCount += 6;
            if (bitCount >= 16) {
                bitCount -= 16;
                text += QChar(char16_t((bits >> bitCount) & 0xFFFF));
            }
            bits &= (1u << bitCount) - 1;
        }
        if (i < bytes.size() && bytes[i] == '-')
            ++i;
    }
    RemoveByteOrderMark(text);
    return text;
}

bool DecodeCsvBytes(const QByteArray& bytes, int32_t encoding, QString& text)
{
    switch (encoding) {
    case 0:
        text = DecodeText(bytes).text;
        break;
    case 1:
        text = DecodeUtf7(bytes);
        break;
    case 2:
        text = DecodeWith(QStringConverter::Utf8, bytes);
        break;
    case 3:
        text = DecodeWith(QStringConverter::Utf16LE, bytes);
        break;
    case 4:
        text = DecodeWith(QStringConverter::Utf16BE, bytes);
        break;
    default:
        return false;
    }
    RemoveByteOrderMark(text);
    return true;
}

QString ParseCsvText(QStringView text, QChar separator, SheetCellSink& out)
{
    qsizetype pos = 0;
    SheetCell cell;
    cell.Kind = CellKind::Text;
    while (pos < text.size()) {
        // One field per turn; the row ends at a line break or at the end of the text.
        cell.Text.clear();
        if (text[pos] == u'"') {
            const qsizetype opened = pos;
            if (!ReadQuotedField(text, pos, separator, cell.Text))
                return QStringLiteral("quote opened in line %1 is never closed").arg(LineOf(text, opened));
        } else {
            cell.Text = ReadPlainField(text, pos, separator).toString();
        }
        if (!out.AddCell(cell))
            return out.Error();
        if (pos < text.size() && text[pos] == separator) {
            ++pos;
            if (pos < text.size())
                continue;
            // A separator at the very end still opens one more, empty field.
            cell.Text.clear();
            if (!out.AddCell(cell))
                return out.Error();
        } else if (pos < text.size()) {
            pos = SkipRowEnd(text, pos);
        }
        if (!out.EndRow())
            return out.Error();
    }
    return {};
}

QString ReadCsvSheet(const QString& fileName, QChar separator, int32_t encoding, SheetCellSink& out)
{
    if (separator == u'"' || IsRowEnd(separator))
        return QStringLiteral("no CSV separator of code <%1>").arg(separator.unicode());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() > MaxSheetPartBytes)
        return QStringLiteral("larger than %1 bytes").arg(MaxSheetPartBytes);
    const QByteArray bytes = file.readAll();
    QString text;
    if (!DecodeCsvBytes(bytes, encoding, text))
        return QStringLiteral("no CSV encoding <%1>").arg(encoding);
    return ParseCsvText(text, separator, out);
}

} // namespace sheetread
