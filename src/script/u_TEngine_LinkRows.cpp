// Linked rows to label lines: header, fields, filters, sorting, multiplying and splitting rows.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Links.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "frames/u_FrameDefinitions.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Output rows of one source beyond this are dropped: each is a card.
constexpr int32_t kLinkOutputRowLimit = RangeExpansionLimit;
// Rows of odd shape reported one by one per source; the rest are counted.
constexpr int32_t kRowShapeReports = 5;

// How many output copies each linked row gives: none (one copy each), a fixed count, a count per
// row taken from a sequence, or a count read from one field's cell.
struct LinkMultiplier {
    enum class Kind { None, Fixed, Sequence, Column };
    Kind Type = Kind::None;
    int32_t Fixed = 1;
    QStringList Sequence;
    // Stays -1 unless a LINKMULTI entry names a field.
    int32_t Column = -1;
};

// The fields a LINK line's items name, or the header's cells without items. firstData becomes
// 1 when the first row is a header, padWidth the cell count every row is padded to.
LinkFieldList LinkFieldsOf(
    const QStringList& header, const QStringList& fieldItems, int32_t& firstData, int32_t& padWidth)
{
    // Without field items, the header cells are the field names, each field maps to its own
    // position, and the first row counts as a header.
    LinkFieldList fields;
    if (fieldItems.isEmpty()) {
        for (const QString& cell : header)
            fields.Names.append(TrimBlanks(cell));
    } else {
        for (const QString& item : fieldItems)
            for (const QString& name : SplitSequence(item))
                fields.Names.append(TrimBlanks(name));
    }
    QStringList headerNames;
    for (const QString& cell : header)
        headerNames.append(TrimBlanks(cell));
    // With field items, the first row is a header only if some name matches a header cell,
    // ignoring case. For example, header "Name;Cost" with items "cost,Extra" gives FirstData 1,
    // PadWidth 2 and Columns {1,-1}.
    const bool headerRow = fieldItems.isEmpty()
        || std::any_of(fields.Names.begin(), fields.Names.end(),
            [&](const QString& name) { return headerNames.contains(name, Qt::CaseInsensitive); });
    firstData = headerRow ? 1 : 0;
    padWidth = int32_t(headerRow && !fieldItems.isEmpty() ? headerNames.size() : fields.Names.size());
    for (qsizetype i = 0; i < fields.Names.size(); ++i) {
        if (!headerRow || fieldItems.isEmpty()) {
            fields.Columns.push_back(int32_t(i));
            continue;
        }
        int32_t column = -1;
        // The scan does not stop at a match, so with repeated header names the last matching
        // column wins; a name with no match keeps -1.
        for (qsizetype c = 0; c < headerNames.size(); ++c)
            if (headerNames[c].compare(fields.Names[i], Qt::CaseInsensitive) == 0)
                column = int32_t(c);
        fields.Columns.push_back(column);
    }
    return fields;
}

// The LINKMULTI entries up to the first that names a field: a sequence before it wins over a
// whole number, and either over the field's column.
LinkMultiplier FindLinkMultiplier(const QStringList& entries, const LinkFieldList& fields)
{
    // Scans entries until one names a field, so later entries are ignored. The last number and the
    // last "|" sequence seen before that point are kept; for example, {"3","Qty"} gives Fixed 3,
    // while {"Qty","3"} gives Column.
    LinkMultiplier multiplier;
    bool fixedFound = false;
    bool sequenceFound = false;
    for (const QString& entry : entries) {
        // The assignment in the condition sets Column to -1 on every entry that names no field, so
        // Column keeps a value only when the loop breaks on a field.
        if ((multiplier.Column = fields.ColumnOf(entry)) != -1)
            break;
        if (const std::optional<int32_t> n = TryStrToInt(entry)) {
            multiplier.Fixed = *n;
            fixedFound = true;
        } else if (entry.contains(u'|')) {
            multiplier.Sequence = SplitSequence(entry);
            sequenceFound = true;
        }
    }
    using Kind = LinkMultiplier::Kind;
    multiplier.Type = sequenceFound ? Kind::Sequence
        : fixedFound                ? Kind::Fixed
        : multiplier.Column != -1   ? Kind::Column
                                    : Kind::None;
    return multiplier;
}

// A value as a label carries it: the standard three characters as codes, RTF left alone.
QString LabelValueOf(const QString& value)
{
    // Text containing "{\rtf1", in any case, is passed through untouched; any other value goes
    // through EscapeCharCodes.
    if (value.contains(u"{\\RTF1", Qt::CaseInsensitive))
        return value;
    return EscapeCharCodes(value, u"", true, false);
}

// Each name that occurs more than once gets 1, 2, 3 ... at its occurrences in order.
void NumberRepeatedNames(QStringList& names)
{
    // Counts first and numbers second, so {"A","B","A"} becomes {"A1","B","A2"}; names are
    // compared with case, so "a" and "A" count as different names.
    QHash<QString, int32_t> seen;
    for (const QString& name : names)
        ++seen[name];
    QHash<QString, int32_t> next;
    for (QString& name : names)
        if (seen.value(name) > 1)
            name += QString::number(++next[name]);
}

// LINKSORT: the rows, and the format rows with them so that colours stay on the cards they
// belong to. A field that is not there is logged and nothing moves.
void SortLinkRowsWithFormats(QStringList& rows, std::array<QStringList, 4>& formats, QChar separator,
    const LinkFieldList& fields, const LinkCallState& call, TLog& log)
{
    const int32_t column = fields.ColumnOf(call.SortField);
    if (column == -1) {
        log.AddProblem(QStringLiteral("LINKSORT field not found: ") + call.SortField);
        return;
    }
    // One order is computed from the rows and then applied to the rows and to every non-empty
    // format list, keeping each format row with its data row.
    const LinkRowOrder order = SortLinkRows(rows, separator, column, call.SortDescending, call.SortNumeric);
    ApplyLinkRowOrder(rows, order);
    for (QStringList& list : formats)
        if (!list.isEmpty())
            ApplyLinkRowOrder(list, order);
}

// LINKSPLIT: every element of the listed fields' values doubled, or paired with an empty one
// before or after it; the factor the row count grows by.
int32_t SplitLinkValues(const QStringList& names, std::vector<QString>& values, const LinkCallState& call)
{
    // The lists are tried in order 0, 1, 2, so a field named in several lists gets the first
    // list's treatment.
    for (qsizetype f = 0; f < names.size(); ++f) {
        const QString upper = UpperAscii(names[f]);
        const auto listed
            = [&](int list) { return call.SplitFields[size_t(list)].contains(upper, Qt::CaseInsensitive); };
        QString& value = values[size_t(f)];
        // Element 0 (before the first "|") stays single.
        if (listed(0))
            value = u'|' + DuplicateSequenceItems(value.mid(1), true, true);
        else if (listed(1))
            value = u'|' + DuplicateSequenceItems(value.mid(1), true, false);
        else if (listed(2))
            value = u'|' + DuplicateSequenceItems(value.mid(1), false, true);
    }
    // Always 2, so the caller doubles its row count whenever LINKSPLIT is on, even if no field is
    // listed.
    return 2;
}

} // namespace

// What one source's rows turn into while they are handled.
struct ValidationRun::LinkRowsRun {
    // A reference: the LinkSource must outlive this object.
    const LinkSource& Source;
    // A copy of the source's rows, which may be sorted without changing the source.
    QStringList Rows;
    std::array<QStringList, 4> Formats;
    LinkFieldList Fields;
    int32_t FirstData = 1;
    int32_t PadWidth = 0;
    qsizetype HeaderCells = 0; // the first row's cells: the shape every row should have
    LinkMultiplier Multiplier;
    // Per field: true when rows are multiplied and the field is listed in LINKMULDIS.
    std::vector<bool> Distributed;
    // Per field "|" and a value for each output row; the empty text before the first "|" is
    // element 0.
    std::vector<QString> Values;
    // Per kind the format row of each output row, after a first (header) row.
    std::array<QStringList, 4> OutFormats;
    int32_t OutputRows = 0;
    // Counts every row of odd shape, including those past the ones reported one by one.
    int32_t OddRows = 0;
};

// Header and fields come first; then sorting, so copies follow the sorted order; then the
// multiplier; then the rows walk with filters, copies and the row limit; then splitting and name
// numbering; and finally the label and exec lines. An empty source gives 0 and appends nothing.
int32_t ValidationRun::LinkRowsToLabels(const LinkSource& source, const QStringList& fieldItems,
    const LinkCallState& call, int32_t line, NewWorkLines& out)
{
    if (source.Rows.isEmpty())
        return 0;
    // Aggregate order follows the members: Source, Rows, Formats, Fields, FirstData, PadWidth,
    // HeaderCells, Multiplier, Distributed, Values, OutFormats, OutputRows, OddRows.
    LinkRowsRun run { source, source.Rows, source.Formats, {}, 1, 0, 0, {}, {}, {}, {}, 0, 0 };
    const QChar separator = source.Separator;
    const QStringList header = SplitLinkRow(run.Rows.first(), separator);
    run.HeaderCells = header.size();
    run.Fields = LinkFieldsOf(header, fieldItems, run.FirstData, run.PadWidth);
    for (const QString& name : run.Fields.Names)
        if (name.contains(u':'))
            ReportError(QStringLiteral("Character invalid <:> in field name: <") + name + u'>', line);

    if (!call.SortField.isEmpty())
        SortLinkRowsWithFormats(run.Rows, run.Formats, separator, run.Fields, call, Log);
    const bool firstOnly = MainWindow().LinkFirstOnly || MainWindow().LinkFieldNamesOnly;
    // With either option set, only the row at FirstData is linked: row 1 after a header, row 0
    // without one.
    const int32_t lastData = firstOnly ? run.FirstData : int32_t(run.Rows.size() - 1);

    if (!Deck.LinkMultiFields.isEmpty()) {
        run.Multiplier = FindLinkMultiplier(Deck.LinkMultiFields, run.Fields);
        if (run.Multiplier.Type == LinkMultiplier::Kind::None)
            Log.AddProblem(QStringLiteral("LINKMULTI field(s) not used: \n") + Deck.LinkMultiFieldsText());
        else
            Deck.LinkMultiOff = true;
    }
    const bool multiplied = run.Multiplier.Type != LinkMultiplier::Kind::None;
    for (const QString& name : run.Fields.Names)
        run.Distributed.push_back(multiplied && Deck.LinkMulDisFields.contains(name, Qt::CaseInsensitive));
    run.Values.assign(size_t(run.Fields.Names.size()), QString());
    // Slot 0 of each used format list gets the header's format row, or an empty one when there is
    // no header, so output row i sits at index i + 1.
    for (qsizetype kind = 0; kind < 4; ++kind)
        if (!run.Formats[size_t(kind)].isEmpty())
            run.OutFormats[size_t(kind)].append(
                run.FirstData == 1 ? run.Formats[size_t(kind)].first() : QString());

    const bool copyList = Deck.LinkMulCopy && !Deck.HasSaveOrMerge;
    // The upper bound is checked against both lastData and the row count.
    for (int32_t r = run.FirstData; r <= lastData && r < run.Rows.size(); ++r) {
        const QString& text = run.Rows[r];
        if (IsCommentedRow(text))
            continue;
        QString rowText = text;
        // Blanks would otherwise be lost where cells are split.
        if (rowText.contains(u"| ") || rowText.startsWith(u' '))
            rowText.replace(u' ', QStringLiteral("\\32\\"));
        QStringList cells = SplitLinkRow(rowText, separator);
        LogOddLinkRow(run, r, rowText, cells.size(), line);
        // Short rows get empty cells up to PadWidth; longer rows keep their extra cells.
        if (cells.size() < run.PadWidth)
            cells.resize(run.PadWidth);
        // all_of is true for an empty filter list, so without filters every row passes.
        const bool passes = std::all_of(Deck.LinkFilters.begin(), Deck.LinkFilters.end(),
            [&](const QString& condition) { return LinkRowMatchesFilter(cells, condition, run.Fields); });
        if (!passes)
            continue;
        int32_t copies = LinkCopiesOfRow(run, r, cells);
        // Clips the copies to the rows still allowed and sets r so the loop ends after this row.
        // For example, with 2 rows left and 5 copies, 2 are added; with none left, copies becomes
        // 0 and nothing is added.
        if (copies > kLinkOutputRowLimit - run.OutputRows) {
            Log.AddProblem(QStringLiteral("Linked rows beyond %1 are not linked").arg(kLinkOutputRowLimit),
                Deck.GetLineOrigin(line));
            copies = kLinkOutputRowLimit - run.OutputRows;
            r = lastData;
        }
        AppendLinkCopies(run, r, cells, copies, copyList);
    }
    // Only the rows beyond those already reported one by one are summed here.
    if (run.OddRows > kRowShapeReports)
        Log.AddProblem(QStringLiteral("Linked file <%1>: %2 more rows of another shape")
                           .arg(LinkSourceName(source))
                           .arg(run.OddRows - kRowShapeReports),
            Deck.GetLineOrigin(line));

    if (call.Split)
        run.OutputRows *= SplitLinkValues(run.Fields.Names, run.Values, call);
    // Runs after the values are built; Values is indexed by position, so renaming does not move
    // them.
    NumberRepeatedNames(run.Fields.Names);
    AppendLinkLabelLines(run, line, out);
    AppendLinkExecLines(run, line, out);
    return run.OutputRows;
}

QString ValidationRun::LinkSourceName(const LinkSource& source)
{
    // "LINK" for an inline source; otherwise the file name without its directory.
    return source.Inline ? QStringLiteral("LINK") : QFileInfo(source.FileName).fileName();
}

void ValidationRun::LogOddLinkRow(
    LinkRowsRun& run, int32_t row, const QString& text, qsizetype cells, int32_t line)
{
    // Only sources read directly are checked. An unclosed quote is reported ahead of a wrong cell
    // count, and a blank row with at most one cell is not counted as odd.
    if (!run.Source.ReadDirectly)
        return;
    QString fault;
    if (HasUnclosedQuote(text, run.Source.Separator))
        fault = QStringLiteral("a double quote is never closed");
    else if (cells != run.HeaderCells && !(cells <= 1 && TrimBlanks(text).isEmpty()))
        fault = QStringLiteral("%1 cells where the first row has %2").arg(cells).arg(run.HeaderCells);
    // Every odd row raises OddRows, but only the first kRowShapeReports are logged, each with a
    // 1-based row number.
    if (fault.isEmpty() || ++run.OddRows > kRowShapeReports)
        return;
    Log.AddProblem(
        QStringLiteral("Linked file <%1>, row %2: ").arg(LinkSourceName(run.Source)).arg(row + 1) + fault,
        Deck.GetLineOrigin(line));
}

int32_t ValidationRun::LinkCopiesOfRow(LinkRowsRun& run, int32_t row, QStringList& cells)
{
    const LinkMultiplier& multiplier = run.Multiplier;
    switch (multiplier.Type) {
    case LinkMultiplier::Kind::None:
        return 1;
    case LinkMultiplier::Kind::Fixed:
        return multiplier.Fixed;
    case LinkMultiplier::Kind::Sequence: {
        // The row before the first data row wraps round to the last element.
        const qsizetype n = multiplier.Sequence.size();
        // Maps row to element (row-1) mod n, kept non-negative: with n = 3, row 1 gives element 0
        // and row 0 gives ((-1)%3+3)%3 = 2; a non-numeric element counts as 1.
        const qsizetype element = ((row - 1) % n + n) % n;
        return TryStrToInt(multiplier.Sequence[element]).value_or(1);
    }
    case LinkMultiplier::Kind::Column:
        break;
    }
    // cells is changed in place: the expanded cell, and any segmented field, are what
    // AppendLinkCopies then sees. A copy of the counters is used so the deck's own counters do not
    // move.
    QString& cell = cells[multiplier.Column];
    if (IsBraced(cell)) {
        TarCounters counters = Deck.Counters;
        cell = ExpandTextExpressions(cell, counters, &Deck.Labels, true);
    }
    // An empty count cell gives 0 copies, so the row is left out.
    if (cell.isEmpty())
        return 0;
    if (const std::optional<int32_t> n = TryStrToInt(cell))
        return *n;
    // A split request: field/num, field\num or field\num\separator.
    QString field = cell;
    QString number;
    QString wordSeparator;
    bool words = false;
    // A slash is looked for first, so "Text/10" cuts Text into pieces of length 10; the backslash
    // form also sets word mode and an optional word separator.
    if (const qsizetype slash = cell.indexOf(u'/'); slash >= 0) {
        field = cell.left(slash);
        number = cell.mid(slash + 1);
    } else if (cell.contains(u'\\')) {
        const QStringList parts = cell.split(u'\\');
        field = parts[0];
        number = parts[1];
        wordSeparator = parts.value(2);
        words = true;
    }
    const int32_t column = run.Fields.ColumnOf(TrimBlanks(field));
    // A count that names no field gives one copy.
    if (column == -1)
        return 1;
    // A negative length cuts nothing, as 0 does.
    if (const int32_t length = TryStrToInt(TrimBlanks(number)).value_or(0); length > 0)
        cells[column] = SplitIntoSegments(cells[column], wordSeparator, Deck.LinkEncode, words, length);
    // The copy count is the number of elements: "a|b|c" gives 3.
    return CountChar(cells[column], u'|') + 1;
}

// A field with no column gets empty text. A distributed field's text, repeated for all copies by
// RepeatSequenceNumbered, is added once at the first copy; every other field adds its value once
// per copy.
void ValidationRun::AppendLinkCopies(
    LinkRowsRun& run, int32_t row, const QStringList& cells, int32_t copies, bool copyList)
{
    if (copies <= 0)
        return;
    const qsizetype fieldCount = run.Fields.Names.size();
    QStringList values;
    for (qsizetype f = 0; f < fieldCount; ++f) {
        const int32_t column = run.Fields.Columns[size_t(f)];
        const QString cell = column < 0 ? QString() : cells.value(column);
        values.append(run.Distributed[size_t(f)] ? LabelValueOf(RepeatSequenceNumbered(cell, copies))
                                                 : LabelValueOf(cell));
    }
    const int32_t firstCopy = run.OutputRows;
    for (int32_t k = 1; k <= copies; ++k) {
        for (qsizetype f = 0; f < fieldCount; ++f) {
            if (run.Distributed[size_t(f)] && k > 1)
                continue;
            run.Values[size_t(f)] += u'|';
            run.Values[size_t(f)] += values[f];
        }
        for (qsizetype kind = 0; kind < 4; ++kind)
            if (!run.Formats[size_t(kind)].isEmpty())
                run.OutFormats[size_t(kind)].append(run.Formats[size_t(kind)].value(row));
        if (copyList)
            Deck.LinkCopies.append(k == 1 ? QStringLiteral("-1") : QString::number(firstCopy));
        ++run.OutputRows;
    }
}

void ValidationRun::AppendLinkLabelLines(LinkRowsRun& run, int32_t line, NewWorkLines& out)
{
    const QString origin = Deck.GetLineOrigin(line);
    // When a stored link version is checked, its text replaces the generated lines, and the row
    // count becomes the longest sequence in them.
    if (const int32_t version = MainWindow().CheckedLinkVersion; version != -1) {
        const QStringList lines = SplitTextLines(Deck.GetLinkVersion(version));
        for (const QString& text : lines)
            out.Append(text, origin);
        run.OutputRows = MaxSequenceLength(lines);
        return;
    }
    QStringList lines;
    // With no output rows the loop does not run, so no label lines are written, although an empty
    // version is still stored.
    for (qsizetype f = 0; f < run.Fields.Names.size() && run.OutputRows > 0; ++f) {
        const QString& name = run.Fields.Names[f];
        const QString value
            = MainWindow().LinkFieldNamesOnly ? name : EncodeTrailingBlanks(run.Values[size_t(f)].mid(1));
        lines.append(u'[' + name + QStringLiteral("]=") + QuoteForParameter(value));
        for (int32_t kind = 0; kind < 4; ++kind) {
            // Adds one colour label line for each kind that has a LINKCOLOR entry for the
            // upper-cased field name, built from that kind's format rows at the field's column.
            const int32_t entry = Deck.FindLinkColor(UpperAscii(name), kind);
            if (entry == -1)
                continue;
            lines.append(u'[' + Deck.GetLinkColorLabel(entry, kind) + QStringLiteral("]=")
                + FormatColumnSequence(run.OutFormats[size_t(kind)], run.Fields.Columns[size_t(f)], -1));
        }
    }
    // The generated text is stored as a link version before the lines are appended.
    Deck.AddLinkVersion(lines.join(u'\n'), false);
    for (const QString& text : lines)
        out.Append(text, origin);
    if (std::any_of(run.Fields.Names.begin(), run.Fields.Names.end(),
            [](const QString& name) { return name.contains(QStringLiteral("&#")); }))
        ShowHintOnce(HintLinkColumnNames);
}

// An entry naming a field makes one line from each non-empty element after element 0, expanded and
// given its 1-based output row index k.
void ValidationRun::AppendLinkExecLines(const LinkRowsRun& run, int32_t line, NewWorkLines& out)
{
    const QString origin = Deck.GetLineOrigin(line);
    const auto elementsOf = [&](int32_t field) { return run.Values[size_t(field)].split(u'|'); };
    for (const QString& entry : Deck.LinkExecFields) {
        if (const int32_t field = run.Fields.IndexOf(entry); field != -1) {
            const QStringList elements = elementsOf(field);
            for (qsizetype k = 1; k < elements.size(); ++k) {
                if (elements[k].isEmpty())
                    continue;
                // Expands on a copy of the counters, so the deck's counters stay unchanged from
                // element to element.
                TarCounters counters = Deck.Counters;
                const QString text = ExpandTextExpressions(elements[k], counters, &Deck.Labels, true);
                out.Append(ReplaceRangeParam(text, int32_t(k)), origin);
            }
            continue;
        }
        // A directive template: items naming fields take their elements line by line.
        const QStringList items = entry.split(u',');
        std::vector<QStringList> itemElements;
        qsizetype lineCount = 0;
        for (const QString& item : items) {
            const int32_t itemField = run.Fields.IndexOf(TrimBlanks(item));
            itemElements.push_back(itemField == -1 ? QStringList() : elementsOf(itemField));
            lineCount = std::max(lineCount, itemElements.back().size());
        }
        for (qsizetype j = 1; j < lineCount; ++j) {
            QString text;
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (i > 0)
                    text += i == 1 ? u'=' : u',';
                const QStringList& elements = itemElements[size_t(i)];
                text += elements.isEmpty() ? QString(items[i]).replace(u'§', QString::number(j))
                                           : elements[j % elements.size()];
            }
            out.Append(text, origin);
        }
    }
}
