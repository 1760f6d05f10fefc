// A1-style references in the formulas and area lists of a worksheet, rewritten when its rows move
// or a shared formula is given to each of its cells.
#include "input/u_SheetDocument_p.h"

namespace sheetdoc {

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters of names, numbers and unquoted references; bytes of UTF-8 sequences count, since
// a sheet name in another script may stand unquoted before "!".
bool IsWordChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' || (unsigned char)c >= 0x80;
}

// One end of a reference: "$A$1", "B7", "C" (whole column) or "$3" (whole row); nothing else.
std::optional<RefPoint> ParsePoint(std::string_view text)
{
    RefPoint point;
    size_t i = 0;
    bool fixed = i < text.size() && text[i] == '$';
    i += fixed;
    const size_t lettersFrom = i;
    int64_t column = 0;
    for (; i < text.size() && IsLetter(text[i]) && i - lettersFrom < 3; ++i)
        column = column * 26 + ((text[i] | 0x20) - 'a' + 1);
    if (i > lettersFrom) {
        if (column > kSheetColumnLimit)
            return std::nullopt;
        point.Column = column - 1;
        point.ColumnFixed = fixed;
        fixed = i < text.size() && text[i] == '$';
        i += fixed;
    }
    const size_t digitsFrom = i;
    int64_t row = 0;
    for (; i < text.size() && IsDigit(text[i]) && i - digitsFrom < 8; ++i)
        row = row * 10 + (text[i] - '0');
    if (i > digitsFrom) {
        if (row < 1 || row > kSheetRowLimit)
            return std::nullopt;
        point.Row = row - 1;
        point.RowFixed = fixed;
    } else if (fixed) {
        return std::nullopt; // a "$" before nothing
    }
    if (i != text.size() || (point.Column < 0 && point.Row < 0))
        return std::nullopt;
    return point;
}

std::string PointText(const RefPoint& point)
{
    std::string text;
    if (point.Column >= 0) {
        if (point.ColumnFixed)
            text += '$';
        std::string name;
        for (int64_t n = point.Column + 1; n > 0; n = (n - 1) / 26)
            name.insert(name.begin(), char('A' + (n - 1) % 26));
        text += name;
    }
    if (point.Row >= 0) {
        if (point.RowFixed)
            text += '$';
        text += std::to_string(point.Row + 1);
    }
    return text;
}

// A single cell, or a range whose two ends are of one kind (cells, whole rows, whole columns).
bool IsValidArea(const RefArea& area)
{
    const bool cell = area.First.Column >= 0 && area.First.Row >= 0;
    if (!area.Range)
        return cell;
    return (area.First.Column >= 0) == (area.Last.Column >= 0) && (area.First.Row >= 0) == (area.Last.Row >= 0);
}

} // namespace

std::optional<RefArea> ParseArea(std::string_view first, std::string_view last)
{
    RefArea area;
    const std::optional<RefPoint> a = ParsePoint(first);
    if (!a)
        return std::nullopt;
    area.First = *a;
    if (!last.empty()) {
        const std::optional<RefPoint> b = ParsePoint(last);
        if (!b)
            return std::nullopt;
        area.Last = *b;
        area.Range = true;
    }
    if (!IsValidArea(area))
        return std::nullopt;
    return area;
}

std::string AreaText(const RefArea& area)
{
    return area.Range ? PointText(area.First) + ':' + PointText(area.Last) : PointText(area.First);
}

namespace {

size_t WordEnd(std::string_view text, size_t from)
{
    while (from < text.size() && IsWordChar(text[from]))
        ++from;
    return from;
}

// The end of a quoted text starting at from (its quote doubled inside), or the text's end.
size_t QuotedEnd(std::string_view text, size_t from, char quote)
{
    for (size_t i = from + 1; i < text.size(); ++i) {
        if (text[i] != quote)
            continue;
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return text.size();
}

QString UnquotedSheetName(std::string_view quoted)
{
    std::string name(quoted.substr(1, quoted.size() >= 2 ? quoted.size() - 2 : 0));
    for (size_t at = name.find("''"); at != std::string::npos; at = name.find("''", at + 1))
        name.erase(at, 1);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Walks a formula. Each qualifier before "!" goes to qualifier, which answers whether the
// reference after it belongs to this sheet; each such reference (unqualified ones too) goes to
// edit, and the text with the edits applied is returned. Texts in quotes, bracketed parts
// (structured and external references) and error values pass unchanged.
std::string WalkFormula(std::string_view formula, const std::function<bool(const QString&)>& qualifier,
    const AreaEdit& edit)
{
    std::string out;
    out.reserve(formula.size());
    bool mine = true; // whether the next reference belongs to this sheet
    size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        size_t end = i + 1;
        if (c == '"') {
            end = QuotedEnd(formula, i, '"');
        } else if (c == '[') {
            for (int depth = 1; end < formula.size() && depth > 0; ++end)
                depth += formula[end] == '[' ? 1 : formula[end] == ']' ? -1 : 0;
        } else if (c == '#') {
            end = WordEnd(formula, end);
            while (end < formula.size() && (formula[end] == '/' || IsLetter(formula[end]) || IsDigit(formula[end])))
                ++end;
            end += end < formula.size() && (formula[end] == '!' || formula[end] == '?');
        } else if (c == '\'' || IsWordChar(c)) {
            end = c == '\'' ? QuotedEnd(formula, i, '\'') : WordEnd(formula, i);
            const std::string_view word = formula.substr(i, end - i);
            if (end < formula.size() && formula[end] == '!') {
                mine = qualifier(c == '\'' ? UnquotedSheetName(word) : QString::fromUtf8(word.data(), qsizetype(word.size())));
                out += word;
                out += '!';
                i = end + 1;
                continue;
            }
            // "Sheet1:Sheet3!A1" names several sheets: never this one alone.
            if (c != '\'' && end < formula.size() && formula[end] == ':') {
                const size_t next = WordEnd(formula, end + 1);
                if (next < formula.size() && formula[next] == '!') {
                    qualifier(QString::fromUtf8(formula.substr(i, next - i).data(), qsizetype(next - i)));
                    mine = false;
                    out += formula.substr(i, next + 1 - i);
                    i = next + 1;
                    continue;
                }
            }
            const bool call = end < formula.size() && formula[end] == '(';
            std::string_view last;
            size_t areaEnd = end;
            if (c != '\'' && end < formula.size() && formula[end] == ':') {
                areaEnd = WordEnd(formula, end + 1);
                last = formula.substr(end + 1, areaEnd - end - 1);
            }
            std::optional<RefArea> area = call || c == '\'' ? std::nullopt : ParseArea(word, last);
            if (!area && !last.empty()) {
                area = ParseArea(word, {}); // "A1:name" is no range; the cell alone is a reference
                areaEnd = end;
            }
            if (area && areaEnd < formula.size() && formula[areaEnd] == '(')
                area.reset();
            if (area) {
                if (mine && edit)
                    out += edit(*area) ? AreaText(*area) : std::string("#REF!");
                else
                    out += formula.substr(i, areaEnd - i);
                mine = true;
                i = areaEnd;
                continue;
            }
        }
        out += formula.substr(i, end - i);
        mine = true;
        i = std::min(end, formula.size());
    }
    return out;
}

bool SameSheet(const QString& qualifier, const QString& sheetName)
{
    return qualifier.compare(sheetName, Qt::CaseInsensitive) == 0;
}

// The index of the first c in text outside quotes ('...' names), from from; npos when none.
size_t UnquotedFind(std::string_view text, char c, size_t from = 0)
{
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\'')
            i = QuotedEnd(text, i, '\'') - 1;
        else if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// One end of a bracketed OpenFormula reference: "$Cards.$A$1", ".B2", "'My table'.B2".
struct OdsEnd {
    std::string_view Table; // as written, "" when none
    std::string_view Point;
};

std::optional<OdsEnd> SplitOdsEnd(std::string_view end)
{
    size_t dot = std::string_view::npos;
    for (size_t at = UnquotedFind(end, '.'); at != std::string_view::npos; at = UnquotedFind(end, '.', at + 1))
        dot = at;
    if (dot == std::string_view::npos)
        return std::nullopt;
    return OdsEnd { end.substr(0, dot), end.substr(dot + 1) };
}

QString OdsTableName(std::string_view written)
{
    if (!written.empty() && written.front() == '$')
        written.remove_prefix(1);
    if (!written.empty() && written.front() == '\'')
        return UnquotedSheetName(written);
    return QString::fromUtf8(written.data(), qsizetype(written.size()));
}

// Walks an OpenFormula text ("of:=[.B2]*2"): each bracketed reference's table names go to
// qualifier, which answers whether the reference belongs to this table; those go to edit.
std::string WalkOdsFormula(std::string_view formula, const std::function<bool(const QString&)>& qualifier,
    const AreaEdit& edit)
{
    std::string out;
    out.reserve(formula.size());
    size_t i = 0;
    while (i < formula.size()) {
        if (formula[i] == '"') {
            const size_t end = QuotedEnd(formula, i, '"');
            out += formula.substr(i, end - i);
            i = end;
            continue;
        }
        if (formula[i] != '[') {
            out += formula[i++];
            continue;
        }
        const size_t close = std::min(UnquotedFind(formula, ']', i + 1), formula.size());
        const std::string_view inside = formula.substr(i + 1, close - i - 1);
        const std::string_view whole = formula.substr(i, std::min(close + 1, formula.size()) - i);
        i = close + 1;
        const size_t colon = UnquotedFind(inside, ':');
        const std::optional<OdsEnd> first = SplitOdsEnd(inside.substr(0, colon));
        const std::optional<OdsEnd> last = colon == std::string_view::npos ? std::nullopt : SplitOdsEnd(inside.substr(colon + 1));
        bool mine = first.has_value() && (colon == std::string_view::npos || last.has_value());
        for (const std::optional<OdsEnd>* end : { &first, &last })
            if (*end && !(*end)->Table.empty())
                mine = qualifier(OdsTableName((*end)->Table)) && mine;
        std::optional<RefArea> area = mine ? ParseArea(first->Point, last ? last->Point : std::string_view()) : std::nullopt;
        if (!area || !edit) {
            out += whole;
            continue;
        }
        if (!edit(*area)) {
            out += "#REF!";
            continue;
        }
        out += '[';
        out += first->Table;
        out += '.';
        out += AreaText(RefArea { area->First, {}, false });
        if (last) {
            out += ':';
            out += last->Table;
            out += '.';
            out += AreaText(RefArea { area->Last, {}, false });
        }
        out += ']';
    }
    return out;
}

} // namespace

bool ShiftArea(const RowShift& shift, RefArea& area)
{
    if (area.First.Row < 0)
        return true; // whole columns
    RefPoint* top = &area.First;
    RefPoint* bottom = area.Range ? &area.Last : &area.First;
    if (top->Row > bottom->Row)
        std::swap(top, bottom);
    int64_t topRow = top->Row;
    int64_t bottomRow = bottom->Row;
    if (shift.Count > 0) {
        // A range reaching over the new rows grows by them.
        topRow += topRow >= shift.At ? shift.Count : 0;
        bottomRow += bottomRow >= shift.At ? shift.Count : 0;
        if (topRow >= kSheetRowLimit)
            return false; // pushed off the sheet
        bottomRow = std::min(bottomRow, kSheetRowLimit - 1);
    } else {
        const int64_t count = -shift.Count;
        const int64_t after = shift.At + count; // the first row below the removed ones
        if (topRow >= shift.At && bottomRow < after)
            return false;
        topRow = topRow < shift.At ? topRow : topRow >= after ? topRow - count : shift.At;
        bottomRow = bottomRow < shift.At ? bottomRow : bottomRow >= after ? bottomRow - count : shift.At - 1;
    }
    top->Row = topRow;
    bottom->Row = bottomRow;
    return true;
}

bool MoveArea(int64_t rows, int64_t columns, RefArea& area)
{
    auto moved = [](int64_t& at, bool fixed, int64_t by, int64_t limit) {
        if (at < 0 || fixed)
            return true; // not given, or absolute
        at += by;
        return at >= 0 && at < limit;
    };
    for (RefPoint* point : { &area.First, &area.Last }) {
        if (!moved(point->Row, point->RowFixed, rows, kSheetRowLimit)
            || !moved(point->Column, point->ColumnFixed, columns, kSheetColumnLimit))
            return false;
        if (!area.Range)
            break;
    }
    return true;
}

std::string RewriteFormula(std::string_view formula, const QString& sheetName, const AreaEdit& edit)
{
    return WalkFormula(formula, [&](const QString& qualifier) { return SameSheet(qualifier, sheetName); }, edit);
}

bool FormulaNamesSheet(std::string_view formula, const QString& sheetName)
{
    bool named = false;
    WalkFormula(formula, [&](const QString& qualifier) {
        // A range of sheets may include this one.
        named = named || SameSheet(qualifier, sheetName) || qualifier.contains(u':');
        return false;
    }, {});
    return named;
}

std::string RewriteOdsFormula(std::string_view formula, const QString& tableName, const AreaEdit& edit)
{
    return WalkOdsFormula(formula, [&](const QString& qualifier) { return SameSheet(qualifier, tableName); }, edit);
}

bool OdsTextNamesTable(std::string_view text, const QString& tableName)
{
    bool named = false;
    const auto qualifier = [&](const QString& name) {
        named = named || SameSheet(name, tableName);
        return false;
    };
    if (text.find('[') != std::string_view::npos) {
        WalkOdsFormula(text, qualifier, {});
        return named;
    }
    // Address lists stand unbracketed: "$Cards.$A$1:.$B$4 $Cards.C2".
    for (size_t from = 0; from < text.size();) {
        const size_t space = std::min(text.find_first_of(" ;", from), text.size());
        WalkOdsFormula('[' + std::string(text.substr(from, space - from)) + ']', qualifier, {});
        from = space + 1;
    }
    return named;
}

std::string RewriteAreaList(std::string_view list, const AreaEdit& edit)
{
    std::string out;
    size_t i = 0;
    while (i < list.size()) {
        const size_t space = std::min(list.find(' ', i), list.size());
        const std::string_view token = list.substr(i, space - i);
        i = space + 1;
        if (token.empty())
            continue;
        const size_t colon = token.find(':');
        std::optional<RefArea> area = colon == std::string_view::npos
            ? ParseArea(token, {})
            : ParseArea(token.substr(0, colon), token.substr(colon + 1));
        std::string kept(token);
        if (area) {
            if (!edit(*area))
                continue;
            kept = AreaText(*area);
        }
        if (!out.empty())
            out += ' ';
        out += kept;
    }
    return out;
}

} // namespace sheetdoc
