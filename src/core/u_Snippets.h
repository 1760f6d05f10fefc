// The text snippets of the file shortcuts.txt: one per letter, reached with Ctrl+Alt+letter
// (small letters) or Ctrl+Alt+Shift+letter (capital letters), with their run counters.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// The snippets of one modifier set, 26 entries each, index 0 for the letter A.
struct SnippetSlots {
    QStringList Texts;
    QStringList Captions;
    // The ordinal of the entry's header line in the file (1 for the first header line);
    // 0 for a letter without snippet.
    QList<int32_t> Ordinals;
};

struct SnippetFile {
    SnippetSlots CtrlAlt; // headers starting with a small letter
    SnippetSlots CtrlAltShift; // headers starting with a capital letter
};

// The lines written when the file is missing.
QStringList DefaultSnippetLines();

// The snippets of the file's lines. A header line has its first colon at index 1 or later: its
// first character picks the slot (only the letters A to Z and a to z define one), the text up to
// the colon is the caption, the rest the first line of the snippet; every header takes the next
// ordinal, a later header of a letter replaces the earlier one. Any other line is appended to the
// snippet of the last letter header with a carriage return and line feed; such lines before the
// first letter header are dropped.
SnippetFile ReadSnippets(const QStringList& lines);

// The snippets of the file, which is first written with DefaultSnippetLines when it is missing.
// A file that cannot be read gives no snippets.
SnippetFile LoadSnippetFile(const QString& fileName);

// The custom panel shows the headers of this many ordinals; later snippets have keys only.
constexpr int32_t kSnippetButtonSlots = 22;

struct SnippetButton {
    int32_t Slot = 0; // the header's ordinal, 1 to kSnippetButtonSlots
    QString Caption; // the caption, or the letter when the caption is empty
};

// The custom panel's buttons in order: by ordinal, the small letters before the capital ones.
std::vector<SnippetButton> SnippetButtons(const SnippetFile& file);

// The snippet a button's caption names: every entry's caption and letter are compared, the
// Ctrl+Alt entries (a to z) first, then the Ctrl+Alt+Shift entries (A to Z); the last match
// wins. Empty when nothing matches.
QString SnippetOfCaption(const SnippetFile& file, const QString& caption);

// The run counters 1, 2, 3, A, B and C, in this order.
using SnippetCounters = std::array<int32_t, 6>;

// The text with its counter placeholders "_#COUNTER1#_" .. "_#COUNTERC#_" replaced: each counter
// whose placeholder occurs is raised by one first, then written at every occurrence, the numbered
// ones as decimals, the lettered ones as the character of value + 64 (1 is "A").
QString ReplaceSnippetCounters(const QString& text, SnippetCounters& counters);
