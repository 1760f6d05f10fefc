// PDF files the build writes after the cards: new files merged from pages of others, and
// copies of PDF files with form fields added; and a PDF's form fields read back as script
// lines. Every result is written under a temporary name and renamed into place, so a failed
// save, or a result that is also a source, loses nothing.
#pragma once

#include <QString>
#include <QStringList>

class TDeck;
class TLog;

// Writes every merge request of the deck. A source is loaded once however many extracts name
// it; one that cannot be read is logged by name and leaves its request unwritten, and the next
// request goes on. A result that cannot be written shows "Unable to create <file>" through the
// message service.
void MergePdfFiles(TDeck& deck, TLog& log);
// Every page of the sources in order as one new file. A source that cannot be read is logged by
// name and nothing is written; a result that cannot be written is told as above. True when the
// result was written.
bool MergeWholePdfFiles(const QStringList& sources, const QString& result, TLog& log);
// Writes every result of the deck's pending form fields: each source loaded once per result,
// its fields named "field1", "field2" ... in order. A missing source skips its result.
void WritePdfFormFields(TDeck& deck, TLog& log);
// The form fields of the file as script lines: per field the comment prefix and its name, a
// FONT line when the font changed, and a MODULEPDF line whose two files are the label
// references ["des"] and ["sou"]. Empty for a missing file.
QString ReadPdfModule(const QString& fileName, const QString& commentPrefix, bool withNames);
