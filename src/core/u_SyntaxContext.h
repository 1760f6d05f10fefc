// What the editor's syntax context reads from the caret's line: the directive or function it
// names, the parameter under the caret, the styled syntax line, the flag parameter and the value
// under the caret. Plain text in, plain text out; nothing here reports errors.
//
// Columns are 0-based character indexes into the line, as the editor gives them (a caret at
// column c stands before character c).
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// The directive code (1 to DirectiveCount) that an upper-cased line names: the text before its
// first "=" (the whole line without one), trimmed, compared exactly; 0 when none. Comment lines
// are the caller's to rule out.
int DirectiveRowOfLine(QStringView upperLine);

// The function row (1 to FunctionSyntaxCount) whose name stands between the line's first "=" and
// the first "(" after it (or the line's end), trimmed and compared upper-cased: "[x]=concat(a,b)"
// names CONCAT. 0 for a line without "=" or an unknown name; comment lines are the caller's.
int FunctionIndexOfLine(QStringView line);

// The parameters of a directive's syntax line shown in bold: first to last, 0-based after the
// "=". first is -1 when none is (the caret on the directive's name).
struct BoldParams {
    int32_t first = -1;
    int32_t last = -1;
    friend bool operator==(const BoldParams&, const BoldParams&) = default;
};

// The bold parameters for the caret at column: the parameter under it (commas outside quotes
// and brackets before the caret), none when it stands at or before the first "=". From
// parameter 2 on, a frame reference "<name>" among items 2 to 4 of the line stands for the four
// position parameters: the caret on it makes all four bold, a caret elsewhere names the
// parameter three places further in the syntax.
BoldParams HintBoldParams(QStringView line, int32_t column);

// One piece of a syntax line and its style.
struct SyntaxRun {
    QString text;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const SyntaxRun&, const SyntaxRun&) = default;
};

// A syntax line as styled pieces. With bold.first = -1 the part between the first "{" and the
// first "}" is italic (without the braces) and the rest plain. Otherwise a text with "=" is
// written plainly up to the "=", then its comma items joined by ", ": items from the one
// beginning with "{" on are italic (the braces dropped), items bold.first to bold.last bold. A
// text without "=" is one plain piece. An empty text gives no pieces.
std::vector<SyntaxRun> SyntaxLineRuns(QStringView syntax, BoldParams bold);

// The same pieces as rich text for a label: HTML-escaped, <b> and <i> around the styled pieces.
QString SyntaxLineHtml(const std::vector<SyntaxRun>& runs);

// The 0-based item of the line (split at top-level commas, item 0 being "NAME=first") that holds
// the directive's flag parameter: its script position less one, less three more when items 2 to
// 4 hold a frame reference. -1 when the directive has no flag parameter.
int32_t FlagItemIndex(QStringView line, int code);

// The text of the line's flag parameter (after the "=" when it is the first parameter); empty
// when the line does not reach it or the directive has none.
QString FlagParamText(QStringView line, int code);

// The line with letters as its flag parameter. Missing parameters before it are filled with
// the directive's defaults (counted three further with a frame reference), or left empty past
// the last default. The line comes back unchanged when the directive has no flag parameter or
// the line cannot be split safely (an open double quote or an unbalanced parenthesis).
QString WithFlagLetters(QStringView line, int code, QStringView letters);

// The value under the caret, trimmed: from after the nearest double quote, ",", "=" or "|"
// left of the caret (or from a "[" there, kept) to before the nearest such character right of
// it (or to a "]" there, kept); the line's ends bound it.
QString TokenAtColumn(QStringView line, int32_t column);
