// The script editor's tokens: how one script line splits into comments, keywords, numbers,
// strings and symbols, and which brackets pair up across lines.
#pragma once

#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QString;
QT_END_NAMESPACE

enum class ScriptToken : uint8_t { Space, Comment, Identifier, Keyword, Number, String, Symbol };

struct ScriptTokenSpan {
    qsizetype Start;
    qsizetype Length;
    ScriptToken Kind;
};

// The tokens of one line (no line break in it), covering it without gaps, in order. Identifiers
// are runs of letters, digits, "#", "%", ".", "\" and "_" that do not begin with a digit; a
// digit begins a number (digits and "."). A double quote opens a string that ends at the next
// one or at the line's end. commentStyle is the options' comment style: 0 makes the rest of the
// line from an apostrophe a comment, 1 from a semicolon, any other value neither. Every other
// character is a symbol of its own. An empty line gives no tokens.
void ScriptLineTokens(QStringView line, int32_t commentStyle, std::vector<ScriptTokenSpan>& tokens);

// The kind of the token holding column (0-based) of line; Space outside the line.
ScriptToken ScriptTokenAt(QStringView line, qsizetype column, int32_t commentStyle);

// Whether word (letter case ignored) is one of the editor's keywords: the directive names, the
// script and FRAME function names and the option words of the directives.
bool IsScriptKeyword(QStringView word);

// "(", ")", "<", ">", "[", "]", "{" or "}": the characters next to the caret that start a match.
bool IsBracketChar(QChar c);

// The column of the bracket the caret marks: the character after the caret (at caretColumn)
// when it is a bracket character, else the one before it; none when neither is.
std::optional<qsizetype> CaretBracketColumn(QStringView line, qsizetype caretColumn);

// The other half of c's pair among "()", "{}" and "[]"; a null character for anything else
// ("<" and ">" belong to no pair).
QChar BracketPartner(QChar c);

struct TextPosition {
    int32_t Line;
    qsizetype Column;
    bool operator==(const TextPosition&) const = default;
};

// The bracket that pairs with the one at `at` (a symbol token of a pair), searching forward
// from an opening and backward from a closing one through lines 0 to lineCount - 1 (lineText
// gives each), counting nested pairs; brackets in strings and comments do not count. None when
// `at` holds no paired symbol bracket or its partner is missing.
std::optional<TextPosition> MatchingBracket(const std::function<QString(int32_t)>& lineText,
    int32_t lineCount, TextPosition at, int32_t commentStyle);

// What typing c inserts with auto-closing: the opening bracket, the selected text and the
// closing bracket for "(", "[" and "{"; none for any other character.
std::optional<QString> AutoClosedText(QChar c, const QString& selected);

// The editor counts positions in UTF-8 bytes: the byte length of text, and the column of text
// that byte offset falls in (a byte inside a character gives that character's column; past
// the end gives the text's length).
qsizetype Utf8Length(QStringView text);
qsizetype ColumnOfUtf8Offset(QStringView text, qsizetype offset);
