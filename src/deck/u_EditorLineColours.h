// The colours the script editor gives whole lines: the highlights of the deck's last build, the
// lines its validation reported, the line chosen with "Highlight current" and the block lines.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QStringView>

#include <optional>
#include <vector>

class TDeck;

// The editor colours of block lines and reported lines (from the main window's settings).
struct LineColourSettings {
    TColor Structure = 0xFF0000; // blue
    TColor ErrorText = 0xFFFFFF;
    TColor ErrorBack = 0x000000;
};

struct SpecialLineColours {
    TColor Text = 0;
    std::optional<TColor> Back; // none: the editor's background
    bool operator==(const SpecialLineColours&) const = default;
};

// The special colours of an editor line (its text without the line break); none when only its
// tokens are coloured. Lines are compared by their key (blanks removed, upper-cased), so every
// line of the same text ignoring blanks and case looks the same. The first rule that applies
// wins: a highlight of the last build (the last one of the key), a line validation reported
// (compared without leading blanks, case ignored), the current highlight, and last a key that
// begins with a block keyword (structure colour on the editor's background). Never fails: an
// empty or very long line is only a longer key.
std::optional<SpecialLineColours> SpecialLineColoursOf(
    const TDeck& deck, QStringView line, const LineColourSettings& settings);

// Every colour pair SpecialLineColoursOf can give for the deck's lines, each once: the
// highlights, the reported lines (when there are any), the current highlight (when set) and the
// block lines.
std::vector<SpecialLineColours> SpecialLineColourChoices(
    const TDeck& deck, const LineColourSettings& settings);
