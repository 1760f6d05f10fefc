// The script editor's tokens and bracket pairs.
#include "u_ScriptTokens.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <array>

namespace {

// The option words of the directives that the editor shows as keywords besides the directive
// and function names, each once. "MASK=" and "NONE/SUB/UP/AVERAGE/PAETH" hold characters that end an
// identifier, so they never colour a word; they stay for a complete list.
constexpr const char* kOptionWords[] = { "MACRO", "END", "RECTANGLE", "ROUNDED", "MARK", "NONE", "SOLID",
    "DOTTED", "DASHED", "MARKDOT", "MARKDASH", "CROSS", "CROSSDOT", "CROSSDASH", "LINE", "LINEDOT",
    "LINEDASH", "LANDSCAPE", "PORTRAIT", "LEFT", "CENTER", "RIGHT", "TOP", "BOTTOM", "WORDWRAP", "CHARWRAP",
    "WWTOP", "WWCENTER", "WWBOTTOM", "JUSTIFY", "TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CM",
    "MM", "INCH", "INLINE", "EMPTY", "CLEAR", "NEAREST", "DRAFT", "LINEAR", "COSINE", "SPLINE", "LANCZOS",
    "MITCHELL", "ADD", "SUB", "MOD", "DIV", "DARKEN", "LIGHTEN", "SCREEN", "DODGE", "BURN", "DIFFERENCE",
    "EXCLUSION", "AVERAGE", "SCALE", "BLENDADD", "BLENDMOD", "_TRUE_", "_FALSE_", "_NOT_", "_AND_", "_OR_",
    "INSIDE", "DOT", "DASH", "DASHDOT", "DASHDOTDOT", "NULL", "CUSTOM", "ROUND", "SQUARE", "FLAT", "BEVEL",
    "MITER", "DIAGLEFT", "DIAGRIGHT", "HORIZONTAL", "VERTICAL", "ON", "OFF", "MASK=", "COUNT", "UP", "DOWN",
    "DOUBLE", "GROOVE", "RIDGE", "INSET", "OUTSET", "PAETH", "NONE/SUB/UP/AVERAGE/PAETH", "AUTO", "GRAY",
    "RGB", "CMYK", "YCBCR", "YCBCRK", "YCCK", "MULTI", "TRIMVALUE", "SEPARATOR", "TEXT", "CHECKBOX" };

// Longer words are no keywords: they are looked up from a buffer of this size.
constexpr qsizetype kLongestKeyword = 48;

// Built on first use from the directive and function names, upper-cased, and the option words as
// written, which are already upper case; lookups compare upper-case text.
const QSet<QString>& Keywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const TKeyword& row : DirectiveTable)
            set.insert(QString::fromLatin1(row.Name).toUpper());
        for (const TFunction& row : FunctionSyntaxTable)
            set.insert(QString::fromLatin1(row.Name).toUpper());
        for (const char* word : kOptionWords)
            set.insert(QString::fromLatin1(word));
        // IsScriptKeyword rejects words longer than kLongestKeyword before looking them up, so a
        // longer keyword could never match; debug builds check for one.
        Q_ASSERT_X(
            std::all_of(set.begin(), set.end(), [](const QString& w) { return w.size() <= kLongestKeyword; }),
            "Keywords", "a keyword longer than the lookup buffer");
        return set;
    }();
    return words;
}

bool IsIdentifierChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'#'
        || u == u'%' || u == u'.' || u == u'\\' || u == u'_';
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Every code unit up to the space, tabs and control characters included, joins a blank run.
bool IsBlank(QChar c)
{
    return c.unicode() <= u' ';
}

// Style 0 opens comments with an apostrophe and style 1 with a semicolon; any other style has no
// comments.
bool StartsComment(QChar c, int32_t commentStyle)
{
    return (commentStyle == 0 && c == u'\'') || (commentStyle == 1 && c == u';');
}

// The end of the run of characters from start that keep `keep` true.
template <typename Keep> qsizetype RunEnd(QStringView line, qsizetype start, Keep keep)
{
    qsizetype end = start;
    while (end < line.size() && keep(line[end]))
        ++end;
    return end;
}

// One token starting at start.
ScriptTokenSpan TokenAtStart(QStringView line, qsizetype start, int32_t commentStyle)
{
    // Every branch returns a length of at least 1, which keeps the scanning loops advancing.
    const QChar c = line[start];
    if (IsBlank(c))
        return { start, RunEnd(line, start, IsBlank) - start, ScriptToken::Space };
    if (StartsComment(c, commentStyle))
        return { start, line.size() - start, ScriptToken::Comment };
    // An unclosed quote runs the string to the line's end, so brackets after it never count.
    if (c == u'"') {
        const qsizetype close = line.indexOf(u'"', start + 1);
        const qsizetype end = close < 0 ? line.size() : close + 1;
        return { start, end - start, ScriptToken::String };
    }
    // Digits are also identifier characters, so this check must come first: "12abc" is the number
    // "12" and then the identifier "abc", while "a12" stays one identifier.
    if (IsDigit(c)) {
        const qsizetype end = RunEnd(line, start, [](QChar d) { return IsDigit(d) || d == u'.'; });
        return { start, end - start, ScriptToken::Number };
    }
    if (IsIdentifierChar(c)) {
        const qsizetype end = RunEnd(line, start, IsIdentifierChar);
        const bool keyword = IsScriptKeyword(line.mid(start, end - start));
        return { start, end - start, keyword ? ScriptToken::Keyword : ScriptToken::Identifier };
    }
    // Any other character, brackets included, is a one-character symbol.
    return { start, 1, ScriptToken::Symbol };
}

// The paired brackets of one line with their columns, in order: only symbol tokens count.
void SymbolBrackets(QStringView line, int32_t commentStyle, std::vector<qsizetype>& columns)
{
    columns.clear();
    for (qsizetype start = 0; start < line.size();) {
        const ScriptTokenSpan token = TokenAtStart(line, start, commentStyle);
        // Brackets inside strings, comments or identifiers are not symbol tokens and are skipped;
        // angle brackets have no partner and are never collected.
        if (token.Kind == ScriptToken::Symbol && !BracketPartner(line[start]).isNull())
            columns.push_back(start);
        start += token.Length;
    }
}

} // namespace

void ScriptLineTokens(QStringView line, int32_t commentStyle, std::vector<ScriptTokenSpan>& tokens)
{
    tokens.clear();
    for (qsizetype start = 0; start < line.size();) {
        tokens.push_back(TokenAtStart(line, start, commentStyle));
        start += tokens.back().Length;
    }
}

ScriptToken ScriptTokenAt(QStringView line, qsizetype column, int32_t commentStyle)
{
    // Out-of-range columns count as blank; an in-range column always lies inside some token, so
    // the scan from 0 ends.
    if (column < 0 || column >= line.size())
        return ScriptToken::Space;
    for (qsizetype start = 0;;) {
        const ScriptTokenSpan token = TokenAtStart(line, start, commentStyle);
        if (column < start + token.Length)
            return token.Kind;
        start += token.Length;
    }
}

bool IsScriptKeyword(QStringView word)
{
    // Every identifier of every shown line comes here: the word is upper-cased on the stack.
    std::array<QChar, kLongestKeyword> upper;
    // Empty words and words too long for the buffer are never keywords.
    if (word.isEmpty() || word.size() > qsizetype(upper.size()))
        return false;
    // Only ASCII a to z are upper-cased, by subtracting 32, matching the upper-cased names in
    // Keywords; other characters stay as they are.
    std::transform(word.begin(), word.end(), upper.begin(),
        [](QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - 32) : c; });
    // fromRawData wraps the stack buffer without copying it, which is enough for a lookup that
    // finishes within this call.
    return Keywords().contains(QString::fromRawData(upper.data(), word.size()));
}

bool IsBracketChar(QChar c)
{
    // Angle brackets count here, though BracketPartner has none for them, so the caret can sit on
    // "<" while MatchingBracket finds nothing.
    return QStringView(u"()<>[]{}").contains(c);
}

std::optional<qsizetype> CaretBracketColumn(QStringView line, qsizetype caretColumn)
{
    if (caretColumn >= 0 && caretColumn < line.size() && IsBracketChar(line[caretColumn]))
        return caretColumn;
    // The character under the caret wins; otherwise the one just before it: on "(a)" with the
    // caret at 3, column 2 is returned.
    if (caretColumn > 0 && caretColumn <= line.size() && IsBracketChar(line[caretColumn - 1]))
        return caretColumn - 1;
    return std::nullopt;
}

QChar BracketPartner(QChar c)
{
    constexpr char16_t pairs[] = u"(){}[]";
    // Partners sit at adjacent even and odd indexes, so k ^ 1 flips between them: "{" at 2 gives
    // "}" at 3.
    for (int k = 0; k < 6; ++k) {
        if (c == QChar(pairs[k]))
            return QChar(pairs[k ^ 1]);
    }
    return QChar();
}

std::optional<TextPosition> MatchingBracket(
    const std::function<QString(int32_t)>& lineText, int32_t lineCount, TextPosition at, int32_t commentStyle)
{
    if (at.Line < 0 || at.Line >= lineCount)
        return std::nullopt;
    const QString first = lineText(at.Line);
    if (at.Column < 0 || at.Column >= first.size()
        || ScriptTokenAt(first, at.Column, commentStyle) != ScriptToken::Symbol)
        return std::nullopt;
    const QChar bracket = first[at.Column];
    const QChar partner = BracketPartner(bracket);
    if (partner.isNull())
        return std::nullopt;
    // Opening brackets search forward, closing ones backward.
    const bool forward = QStringView(u"({[").contains(bracket);
    const int32_t step = forward ? 1 : -1;
    // The start bracket itself brings depth to 1, and the match is where depth falls back to 0: in
    // "(a(b))" from column 0 the visits give 1, 2, 1, 0, and column 5 is returned.
    int64_t depth = 0;
    std::vector<qsizetype> columns;
    // visit counts only this bracket and its partner, so other kinds never affect depth; running
    // off the document gives no match.
    for (int32_t line = at.Line; line >= 0 && line < lineCount; line += step) {
        // The start line is reused rather than fetched from lineText again.
        const QString text = line == at.Line ? first : lineText(line);
        SymbolBrackets(text, commentStyle, columns);
        const auto visit = [&](qsizetype column) {
            if (text[column] == bracket)
                ++depth;
            else if (text[column] == partner)
                --depth;
            return depth == 0;
        };
        if (forward) {
            for (qsizetype column : columns) {
                // On the start line only brackets at or after the start column count, the start
                // bracket included.
                if ((line > at.Line || column >= at.Column) && visit(column))
                    return TextPosition { line, column };
            }
        } else {
            for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
                // Backward, the columns are walked from the right, skipping brackets right of the
                // start.
                if ((line < at.Line || *it <= at.Column) && visit(*it))
                    return TextPosition { line, *it };
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> AutoClosedText(QChar c, const QString& selected)
{
    // Only round, square and curly opening brackets auto-close, around the selection: "(" with "x"
    // gives "(x)".
    if (c != u'(' && c != u'[' && c != u'{')
        return std::nullopt;
    return QString(c) + selected + BracketPartner(c);
}

namespace {

int Utf8Bytes(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800 || c.isSurrogate())
        return 2; // a surrogate pair is four bytes together
    return 3;
}

} // namespace

qsizetype Utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (QChar c : text)
        bytes += Utf8Bytes(c);
    return bytes;
}

qsizetype ColumnOfUtf8Offset(QStringView text, qsizetype offset)
{
    qsizetype bytes = 0;
    for (qsizetype column = 0; column < text.size(); ++column) {
        bytes += Utf8Bytes(text[column]);
        // The column whose character holds that byte is returned: in "éa" offsets 0 and 1 give
        // column 0, offset 2 gives column 1.
        if (bytes > offset)
            return column;
    }
    // An offset at or beyond the byte length gives the text's length.
    return text.size();
}
