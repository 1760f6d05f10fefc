// Reading and writing the user's text files in the encoding they came in.
#pragma once

#include <QByteArray>
#include <QString>

enum class TextEncoding {
    Utf8,        // no byte-order mark
    Utf8Bom,
    Utf16LE,     // with its byte-order mark
    Utf16BE,     // with its byte-order mark
    Windows1252, // the 8-bit text of files written on Windows
};

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// The character of one Windows-1252 byte.
QChar Windows1252Char(unsigned char byte);

// A byte-order mark decides; else bytes that are valid UTF-8 are UTF-8; else Windows-1252.
DecodedText DecodeText(const QByteArray& bytes);

// The text in the given encoding, byte-order mark included. When Windows-1252 cannot hold every
// character, the text is written as UTF-8 instead and encoding says so: nothing is dropped.
QByteArray EncodeText(const QString& text, TextEncoding& encoding);

// Reads a whole text file; false (and an empty result) when it cannot be read.
bool ReadTextFile(const QString& fileName, DecodedText& result);

// Replaces the file atomically (a temporary beside it, then a rename); false on failure.
// encoding may change as EncodeText says.
bool WriteTextFile(const QString& fileName, const QString& text, TextEncoding& encoding);
