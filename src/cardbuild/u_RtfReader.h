// A small reader of rich text (RTF) that builds a Qt rich-text document: fonts, sizes, styles,
// colours and paragraph layout; pictures, fields' instructions and other destinations are left
// out.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Replaces the document's content by the RTF text. Sizes are written in points and twips as the
// RTF gives them (a twip is 1/15 of a document pixel at 96 pixels per inch). Bytes of \'hh are
// read as Windows-1252, \uN as a UTF-16 unit (pairs make one character; a value outside Unicode
// becomes U+FFFD), skipping the \ucN fallback characters after it. Empty when the whole text was
// read; else why reading stopped (groups nested more than 1,000 deep), with what was read so far
// kept.
QString ReadRtfDocument(const QByteArray& rtf, QTextDocument& document);
