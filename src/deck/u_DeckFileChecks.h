// Validation's check that the files a line names exist, for the directives whose files are used
// as they are (no placeholder can stand in for them).
#pragma once

#include <QStringView>

#include <cstdint>

class TDeck;
class TLog;

// Every element of the sequence text (trimmed; skipped when empty or holding a brace) must name
// a file of the deck (FindDeckFile): each missing one logs "Missing image file <element>" with
// the origin of the working line. True when none is missing.
bool CheckFilesExist(const TDeck& deck, QStringView text, int32_t line, TLog& log);
