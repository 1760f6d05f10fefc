// The opening steps every directive handler shares: its parameter list, the range test, the
// sequence mode, and the reading of one parameter for the card. Private to the handlers.
#pragma once

#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_TStringListD.h"

#include <QRect>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>

class TDeck;
class TLog;

class HandlerCall {
public:
    HandlerCall(TDeck& deck, TLog& log, const QString& params, int32_t card, int32_t line);

    // Item i as written; empty when missing.
    QString Item(qsizetype i) const { return Params.value(i); }
    bool Has(qsizetype i) const { return i < Params.size(); }
    qsizetype Count() const { return Params.size(); }

    // The card's element of item i's "|" sequence, or of a text's.
    QString Element(qsizetype i) const { return ElementOf(Item(i)); }
    QString ElementOf(const QString& sequence) const;
    // Colours and texts: the card's element, then its braces expanded.
    QString TextParam(qsizetype i);
    // Positions, sizes and numbers: the item's braces expanded and written back, then the card's
    // element.
    QString NumberParam(qsizetype i);
    // The braces of item i expanded and written back, when it holds both.
    void ExpandItemBraces(qsizetype i);
    // The text with its brace expressions expanded for the card when it holds both braces.
    QString ExpandBraces(const QString& text);
    // Flag letters: upper-cased, the card's element, then the FLAGS changes for the directive.
    QString FlagsParam(qsizetype i, const QString& directive) const;
    // Items first to first + 3 (x, y, width, height; braces expanded and written back, the
    // card's elements) as pixel edges: the far edges converted from x + width and y + height in
    // units, so that the ORIGIN offset counts once.
    EdgeRect PixelRect(qsizetype first);
    // Logs the message as a problem, with the line's origin.
    void Report(const QString& message) const;

    TDeck& Deck;
    TLog& Log;
    TStringListD Params;
    QString Range; // item 0 expanded
    int32_t Card;
    int32_t Line;
    bool Canvas; // card 0: conversions use the canvas's size
    bool LabelRange = false; // sequence elements pair with card numbers
};

// Steps 1 to 5: the list read, the range expanded and tested (skipped with force), the drawn
// flag set for drawing handlers, the sequence mode read. No value when the range does not hold
// the card; then nothing in the deck has changed beyond what the range's expressions did. With
// rangeBraces the expanded range has its brace expressions expanded once more for the test only;
// sequences still pair with the range as first expanded.
std::optional<HandlerCall> OpenHandler(TDeck& deck, TLog& log, const QString& params, int32_t card, bool force,
    int32_t line, bool drawing, bool rangeBraces = false);

// The box of items first .. first + 3 (x, y, width, height; braces expanded and written back,
// then the card's element) in pixels: the far edges converted from the sums in units, so that
// the ORIGIN offset counts once.
EdgeRect SizedBoxParam(HandlerCall& call, qsizetype first);
// The pixels a box covers: left and top to right and bottom (excluded; included with the
// correction), its edges held within a few hundred million pixels of the origin so that no size
// overflows.
QRect BoxArea(const EdgeRect& box, bool correction);

// A length item in pixels (horizontal): expanded and written back when the whole text is
// braced, then the card's element.
int32_t BracedLengthParam(HandlerCall& call, qsizetype i);

// A value written into CSS or a size: infinities and NaN, which an expression can give, count
// as 0.
inline double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// The tag when the deck's HTMLFONT table has a row for it; otherwise "Font tag <tag> not found"
// is reported and the text is empty. The empty tag is returned unreported.
QString KnownHtmlFontTag(const HandlerCall& call, const QString& tag);
