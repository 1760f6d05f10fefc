/*
 * Turns a file's bytes into text and back again in the encoding they came in. DecodeText tries a
 * byte-order mark first, then strict UTF-8, and falls back to Windows-1252, which accepts every
 * byte. EncodeText writes the recorded encoding back; when a Windows-1252 text holds other
 * characters, it writes UTF-8 instead and reports that through its reference parameter.
 * ReadTextFile and WriteTextFile put these around a whole-file read and a QSaveFile write.
 */
#include "u_TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <iterator>

namespace {

// Windows-1252 at 0x80-0x9F; the five unassigned codes keep their Latin-1 control characters.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeCp1252(QByteArrayView bytes)
{
    // Each byte yields exactly one character, so the text is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes)
        *out++ = Windows1252Char(static_cast<unsigned char>(b));
    return text;
}

// False when a character has no Windows-1252 code.
bool EncodeCp1252(const QString& text, QByteArray& out)
{
    // Each character that succeeds yields one byte, so the size is set once; on false the bytes
    // are left partly written, and EncodeText then discards them.
    out.resize(text.size());
    char* p = out.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII and 0xA0 to 0xFF have the same code in both encodings, so they pass straight
        // through.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *p++ = static_cast<char>(u);
            continue;
        }
        // The byte is 0x80 plus the character's position in the table, the reverse of
        // Windows1252Char.
        const char16_t* hit = std::find(std::begin(kCp1252High), std::end(kCp1252High), u);
        if (hit == std::end(kCp1252High))
            return false;
        *p++ = static_cast<char>(0x80 + (hit - kCp1252High));
    }
    return true;
}

QString DecodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless: each call decodes its bytes as a whole, with no state carried from an earlier
    // call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QChar Windows1252Char(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
}

DecodedText DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return { DecodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8Bom };
    if (bytes.startsWith("\xFF\xFE"))
        return { DecodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2)), TextEncoding::Utf16LE };
    if (bytes.startsWith("\xFE\xFF"))
        return { DecodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2)), TextEncoding::Utf16BE };
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid sequence sets hasError, so one bad byte sends the whole file to Windows-1252.
    if (!utf8.hasError())
        return { text, TextEncoding::Utf8 };
    return { DecodeCp1252(bytes), TextEncoding::Windows1252 };
}

QByteArray EncodeText(const QString& text, TextEncoding& encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(text));
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(encoder.encode(text));
    }
    case TextEncoding::Windows1252: {
        QByteArray bytes;
        if (EncodeCp1252(text, bytes))
            return bytes;
        // encoding is changed here so the caller learns that the bytes are UTF-8.
        encoding = TextEncoding::Utf8;
        return text.toUtf8();
    }
    case TextEncoding::Utf8:
        break;
    }
    return text.toUtf8();
}

bool ReadTextFile(const QString& fileName, DecodedText& result)
{
    // Reset first, so a file that cannot be opened leaves an empty result.
    result = {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    result = DecodeText(file.readAll());
    return true;
}

bool WriteTextFile(const QString& fileName, const QString& text, TextEncoding& encoding)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeText(text, encoding);
    // A short write cancels, leaving the existing file as it was; only commit replaces it.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
