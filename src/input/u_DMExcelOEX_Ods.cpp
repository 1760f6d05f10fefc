// OpenDocument spreadsheets (ods) for the sheet reader: cell and text styles with their parents,
// repeated rows and columns, and paragraphs with spans.
#include "input/u_DMExcelOEX_p.h"
#include "input/u_DMExcelOEX_Zip_p.h"

#include "core/u_Function_Convert.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>

namespace sheetread {

namespace {

// Style parents and element groups deeper than this are taken as damage.
constexpr int kMaxNesting = 32;
// Spaces one text:s element may stand for.
constexpr int64_t kMaxSpaces = 65536;

// Resolves the six ODF namespaces the reader needs against the document root, each from its
// namespace URI and a prefix; every element and attribute lookup below goes through their Name
// calls, so the code does not rely on one fixed spelling of the prefixes.
struct OdsNames {
    explicit OdsNames(pugi::xml_node root)
        : office(root, { "urn:oasis:names:tc:opendocument:xmlns:office:1.0" }, "office:")
        , table(root, { "urn:oasis:names:tc:opendocument:xmlns:table:1.0" }, "table:")
        , text(root, { "urn:oasis:names:tc:opendocument:xmlns:text:1.0" }, "text:")
        , style(root, { "urn:oasis:names:tc:opendocument:xmlns:style:1.0" }, "style:")
        , fo(root, { "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" }, "fo:")
        , svg(root, { "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" }, "svg:")
    {
    }
    // fo and svg carry the font, color and background attributes that ODF borrows from XSL-FO and
    // SVG; the rest cover the document body, tables, cell text and styles.
    XmlNamespace office, table, text, style, fo, svg;
};

// What one style sets; unset properties come from its parent, then the default style.
struct OdsProperties {
    // Each property is unset (nullopt) until a style names it, so a value that is set can be told
    // apart from one still to be inherited.
    std::optional<QString> FontName;
    std::optional<int32_t> Size;
    std::optional<TColor> Color;
    std::optional<bool> Bold;
    std::optional<bool> Italic;
    std::optional<bool> Underline;
    std::optional<bool> StrikeOut;
    std::optional<VerticalPosition> Position;
    std::optional<TColor> Background;
    // Name of the parent style, empty when there is none; Resolved and SpanFont follow it, and
    // Inherit never copies it.
    QString Parent;

    // Fills what this one leaves unset from other.
    void Inherit(const OdsProperties& other)
    {
        // Only a gap takes the other's value, so when Inherit runs from the nearest style outwards
        // the nearest setting wins.
        auto take = [](auto& mine, const auto& theirs) {
            if (!mine)
                mine = theirs;
        };
        take(FontName, other.FontName);
        take(Size, other.Size);
        take(Color, other.Color);
        take(Bold, other.Bold);
        take(Italic, other.Italic);
        take(Underline, other.Underline);
        take(StrikeOut, other.StrikeOut);
        take(Position, other.Position);
        take(Background, other.Background);
    }
    // Gaps that remain after inheritance get fixed defaults: no font name, 10 points, black, not
    // bold, italic, underlined or struck out, normal position.
    CellFont Font() const
    {
        return CellFont { FontName.value_or(QString()), Size.value_or(10), Color.value_or(Black),
            Bold.value_or(false), Italic.value_or(false), Underline.value_or(false), StrikeOut.value_or(false),
            Position.value_or(VerticalPosition::Normal) };
    }
};

// Trims, then strips one pair of matching quotes: "'Liberation Sans'" gives Liberation Sans, while
// a lone quote character or mismatched quotes are kept as they are.
QString Unquoted(QString family)
{
    family = family.trimmed();
    if (family.size() >= 2 && (family.front() == u'\'' || family.front() == u'"') && family.back() == family.front())
        return family.mid(1, family.size() - 2);
    return family;
}

// A length in points: "10pt", "0.5cm", "4mm", "0.2in", "12px"; none for anything else.
std::optional<int32_t> FontSizePoints(QStringView text)
{
    // Every unit is two characters, which is why chopped(2) leaves just the number; "pc" (12
    // points) is accepted too. For example "0.5cm" gives 0.5 * 72 / 2.54 ≈ 14.17, rounded to 14,
    // and "12px" gives 9.
    static const std::pair<const char16_t*, double> kUnits[] = { { u"pt", 1.0 }, { u"cm", 72 / 2.54 },
        { u"mm", 72 / 25.4 }, { u"in", 72.0 }, { u"px", 0.75 }, { u"pc", 12.0 } };
    for (const auto& [unit, factor] : kUnits) {
        if (!text.endsWith(unit))
            continue;
        // Once the suffix matches, a number that does not parse gives none and no other unit is
        // tried; sizes such as "120%" match no unit and stay unset, so they are inherited.
        if (const std::optional<double> value = TryStrToFloat(text.chopped(2)))
            return RoundToInt32(*value * factor);
        return std::nullopt;
    }
    return std::nullopt;
}

// "transparent" counts as white, the same as a cell without fill; only the seven-character
// "#RRGGBB" form is converted, and anything else stays unset so it is inherited.
std::optional<TColor> ColorValue(QStringView text)
{
    if (text == u"transparent")
        return White;
    if (text.size() == 7 && text.front() == u'#')
        return HtmlToColor(text);
    return std::nullopt;
}

// Holds the named cell and text styles from styles.xml and content.xml. Load runs before any
// lookup, and a later Load replaces styles of the same name. Resolved cell styles are cached by
// name.
class OdsStyles {
public:
    void Load(pugi::xml_node root, const OdsNames& ns, bool defaults);
    // The style of a cell whose style name is name (empty: the default cell style).
    CellStyle CellStyleOf(const QString& name);
    // The font of a span: its text style over the cell's font.
    CellFont SpanFont(const QString& name, const CellFont& outer) const;

private:
    OdsProperties ReadProperties(pugi::xml_node style, const OdsNames& ns) const;
    OdsProperties Resolved(const QString& name) const;

    // Maps a font-face name to its unquoted family, so a style's style:font-name is reported as
    // the family it stands for.
    QHash<QString, QString> m_fontFamilies;
    QHash<QString, OdsProperties> m_cellStyles;
    QHash<QString, OdsProperties> m_textStyles;
    // The default style of the table-cell family; it fills every cell style chain last.
    OdsProperties m_default;
    // Resolved cell styles; the deque keeps the fonts where the cells point.
    QHash<QString, CellStyle> m_resolved;
    // A deque's push_back never moves the fonts it already holds, so the Font pointers inside
    // cached CellStyles stay valid; a vector could move them when it grows.
    std::deque<CellFont> m_fonts;
};

// When a style has no text-properties or table-cell-properties child, pugixml gives a null node
// whose attribute lookups find nothing, so those properties stay unset.
OdsProperties OdsStyles::ReadProperties(pugi::xml_node style, const OdsNames& ns) const
{
    OdsProperties p;
    p.Parent = AttributeText(style, ns.style.Name("parent-style-name"));
    const pugi::xml_node text = style.child(ns.style.Name("text-properties").c_str());
    // style:font-name takes precedence over fo:font-family; a name missing from the font-face
    // table is kept as written.
    if (const pugi::xml_attribute name = text.attribute(ns.style.Name("font-name").c_str()))
        p.FontName = m_fontFamilies.value(QString::fromUtf8(name.value()), QString::fromUtf8(name.value()));
    else if (const pugi::xml_attribute family = text.attribute(ns.fo.Name("font-family").c_str()))
        p.FontName = Unquoted(QString::fromUtf8(family.value()));
    p.Size = FontSizePoints(AttributeText(text, ns.fo.Name("font-size")));
    p.Color = ColorValue(AttributeText(text, ns.fo.Name("color")));
    // "bold" or a numeric weight of at least 600 counts as bold: "700" is bold, while "500" and
    // "normal" (toInt gives 0) are not.
    if (const QString weight = AttributeText(text, ns.fo.Name("font-weight")); !weight.isEmpty())
        p.Bold = weight == u"bold" || weight.toInt() >= 600;
    if (const QString slant = AttributeText(text, ns.fo.Name("font-style")); !slant.isEmpty())
        p.Italic = slant == u"italic" || slant == u"oblique";
    // Any underline style other than none counts, unless the underline type is double.
    if (const QString line = AttributeText(text, ns.style.Name("text-underline-style")); !line.isEmpty())
        p.Underline = line != u"none" && AttributeText(text, ns.style.Name("text-underline-type")) != u"double";
    if (const QString line = AttributeText(text, ns.style.Name("text-line-through-style")); !line.isEmpty())
        p.StrikeOut = line != u"none";
    // The first word decides the position: "super", "sub" or a percentage. "33% 58%" is
    // superscript, "-33%" is subscript, and "0%" or an unparsable number (taken as 0) is normal.
    if (const QString position = AttributeText(text, ns.style.Name("text-position")); !position.isEmpty()) {
        const QString raise = position.section(u' ', 0, 0);
        const double percent = StrToFloatDef(raise.chopped(raise.endsWith(u'%') ? 1 : 0), 0);
        p.Position = raise == u"super" || percent > 0 ? VerticalPosition::Superscript
            : raise == u"sub" || percent < 0          ? VerticalPosition::Subscript
                                                      : VerticalPosition::Normal;
    }
    const pugi::xml_node cell = style.child(ns.style.Name("table-cell-properties").c_str());
    p.Background = ColorValue(AttributeText(cell, ns.fo.Name("background-color")));
    return p;
}

// Reads the font faces, then the text and table-cell styles of office:styles and then
// office:automatic-styles; styles of other families such as paragraph or table-row are skipped.
void OdsStyles::Load(pugi::xml_node root, const OdsNames& ns, bool defaults)
{
    const std::string fontFace = ns.style.Name("font-face");
    for (pugi::xml_node face : root.child(ns.office.Name("font-face-decls").c_str()).children(fontFace.c_str()))
        m_fontFamilies.insert(AttributeText(face, ns.style.Name("name")),
            Unquoted(AttributeText(face, ns.svg.Name("font-family"))));
    const std::string styleName = ns.style.Name("style");
    const std::string family = ns.style.Name("family");
    const std::string name = ns.style.Name("name");
    const std::string defaultStyle = ns.style.Name("default-style");
    for (const char* group : { "styles", "automatic-styles" }) {
        const pugi::xml_node styles = root.child(ns.office.Name(group).c_str());
        for (pugi::xml_node style = styles.child(styleName.c_str()); style;
             style = style.next_sibling(styleName.c_str())) {
            const char* kind = style.attribute(family.c_str()).value();
            // A style's family picks the table it goes into; the check on the next line keeps only
            // the text and table-cell families.
            auto& table = std::strcmp(kind, "text") == 0 ? m_textStyles : m_cellStyles;
            if (std::strcmp(kind, "text") == 0 || std::strcmp(kind, "table-cell") == 0)
                table.insert(AttributeText(style, name), ReadProperties(style, ns));
        }
        // Default styles are read only when defaults is set, which ReadOdsSheet does for
        // styles.xml alone; when there are several table-cell defaults, the last one found wins.
        if (!defaults)
            continue;
        for (pugi::xml_node style : styles.children(defaultStyle.c_str()))
            if (std::strcmp(style.attribute(family.c_str()).value(), "table-cell") == 0)
                m_default = ReadProperties(style, ns);
    }
}

// Walks the parent chain from name, and each step fills what is still unset. It stops at an empty
// or unknown name, or after kMaxNesting steps, so a parent loop ends. The default style comes
// last.
OdsProperties OdsStyles::Resolved(const QString& name) const
{
    OdsProperties result;
    QString next = name;
    for (int depth = 0; !next.isEmpty() && depth < kMaxNesting; ++depth) {
        const auto it = m_cellStyles.constFind(next);
        if (it == m_cellStyles.cend())
            break;
        result.Inherit(*it);
        next = it->Parent;
    }
    result.Inherit(m_default);
    return result;
}

// Caches by name, the empty name included (that one resolves to the default style alone). The
// returned Font pointer points into m_fonts, so it is valid only while this object lives.
CellStyle OdsStyles::CellStyleOf(const QString& name)
{
    const auto it = m_resolved.constFind(name);
    if (it != m_resolved.cend())
        return *it;
    const OdsProperties properties = Resolved(name);
    m_fonts.push_back(properties.Font());
    const CellStyle style { &m_fonts.back(), properties.Background.value_or(White) };
    m_resolved.insert(name, style);
    return style;
}

// QHash::value gives an empty style for an unknown name, and its empty Parent ends the walk. The
// span's own chain is applied first; the cell's font then fills the rest, so a span sets only what
// it changes and nested spans stack.
CellFont OdsStyles::SpanFont(const QString& name, const CellFont& outer) const
{
    OdsProperties span = m_textStyles.value(name);
    for (int depth = 0; !span.Parent.isEmpty() && depth < kMaxNesting; ++depth) {
        const OdsProperties parent = m_textStyles.value(span.Parent);
        span.Parent = parent.Parent;
        span.Inherit(parent);
    }
    span.Inherit(OdsProperties { outer.Name, outer.Size, outer.Color, outer.Bold, outer.Italic, outer.Underline,
        outer.StrikeOut, outer.Position, std::nullopt, QString() });
    return span.Font();
}

// Qualified names of the text markup inside cells.
struct OdsTextNames {
    // Builds the qualified names once per reader, so that Walk compares element names without
    // rebuilding strings for every node.
    explicit OdsTextNames(const OdsNames& ns)
        : p(ns.text.Name("p"))
        , h(ns.text.Name("h"))
        , s(ns.text.Name("s"))
        , tab(ns.text.Name("tab"))
        , lineBreak(ns.text.Name("line-break"))
        , span(ns.text.Name("span"))
        , note(ns.text.Name("note"))
        , annotation(ns.office.Name("annotation"))
        , styleName(ns.text.Name("style-name"))
        , count(ns.text.Name("c"))
    {
    }
    const std::string p, h, s, tab, lineBreak, span, note, annotation, styleName, count;
};

// Collects a cell's paragraphs into its text and font stretches, with ODF's white-space rule:
// runs of blanks, tabs and line breaks in the markup are one blank, none at a paragraph's start.
class OdsTextCollector {
public:
    // Writes a cell's Text and Runs. One collector is made per cell, and Collect expects the
    // cell's Style.Font to be set already.
    OdsTextCollector(const OdsTextNames& names, const OdsStyles& styles, SheetCell& cell)
        : m_names(names)
        , m_styles(styles)
        , m_cell(cell)
    {
    }
    QString Collect(pugi::xml_node cellNode);

private:
    QString Walk(pugi::xml_node node, const CellFont& font, int depth);
    void Append(QStringView text, const CellFont& font, bool collapse);

    const OdsTextNames& m_names;
    const OdsStyles& m_styles;
    SheetCell& m_cell;
    // Starts true so that blanks at the start of a paragraph are dropped; Collect resets it for
    // each paragraph.
    bool m_afterBlank = true;
};

// Blanks from the markup collapse into one space. Literal text from text:s, text:tab and
// text:line-break is kept whole, but a trailing space still marks the following markup blank as
// redundant: "a " then text:s then " b" gives "a  b" (two spaces).
void OdsTextCollector::Append(QStringView text, const CellFont& font, bool collapse)
{
    QString piece;
    piece.reserve(text.size());
    for (QChar c : text) {
        const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
        if (collapse && blank) {
            if (!m_afterBlank)
                piece += u' ';
            m_afterBlank = true;
            continue;
        }
        piece += c;
        m_afterBlank = collapse ? false : blank;
    }
    if (piece.isEmpty())
        return;
    // A new run starts, at the UTF-16 offset where the piece begins, only when the font differs
    // from the last run's; an empty piece adds no run.
    if (m_cell.Runs.empty() || !(m_cell.Runs.back().Font == font))
        m_cell.Runs.push_back({ int32_t(m_cell.Text.size()), font });
    m_cell.Text += piece;
}

// Notes and annotations are skipped, so their text stays out of the cell. Other unknown elements,
// such as links, are walked for their text in the current font.
QString OdsTextCollector::Walk(pugi::xml_node node, const CellFont& font, int depth)
{
    if (depth > kMaxNesting)
        return QStringLiteral("text nested deeper than %1 levels").arg(kMaxNesting);
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            Append(QString::fromUtf8(child.value()), font, true);
            continue;
        }
        const char* name = child.name();
        if (child.type() != pugi::node_element || m_names.note == name || m_names.annotation == name)
            continue;
        if (m_names.s == name) {
            // A missing count means one space, and zero or negative counts also give one; more
            // than kMaxSpaces fails the whole read.
            const int64_t count = child.attribute(m_names.count.c_str()).as_llong(1);
            if (count > kMaxSpaces)
                return QStringLiteral("a run of %1 spaces, more than %2").arg(count).arg(kMaxSpaces);
            Append(QString(qsizetype(std::max<int64_t>(count, 1)), u' '), font, false);
        } else if (m_names.tab == name) {
            Append(u"\t", font, false);
        } else if (m_names.lineBreak == name) {
            Append(u"\n", font, false);
        } else if (m_names.span == name) {
            // A span's text style applies over the current font, and its children are read in that
            // font.
            const CellFont spanFont = m_styles.SpanFont(AttributeText(child, m_names.styleName), font);
            if (QString fault = Walk(child, spanFont, depth + 1); !fault.isEmpty())
                return fault;
        } else if (QString fault = Walk(child, font, depth + 1); !fault.isEmpty()) {
            return fault;
        }
    }
    return {};
}

// Only the direct text:p and text:h children count. Paragraphs are joined by "\n" in the cell's
// font, so paragraphs "A" and "B" give "A\nB".
QString OdsTextCollector::Collect(pugi::xml_node cellNode)
{
    bool first = true;
    for (pugi::xml_node paragraph : cellNode.children()) {
        if (m_names.p != paragraph.name() && m_names.h != paragraph.name())
            continue;
        if (!first)
            Append(u"\n", *m_cell.Style.Font, false);
        first = false;
        m_afterBlank = true;
        if (QString fault = Walk(paragraph, *m_cell.Style.Font, 0); !fault.isEmpty())
            return fault;
    }
    return {};
}

// "PT13H05M09S" (hours may pass 24, seconds may have decimals) as 13:05:09.
QString DurationText(const QString& duration)
{
    // The day part and the fraction of a second are matched but not captured. Each captured number
    // is padded to two digits: "PT1H2M3S" gives "01:02:03" and "PT36H05M09.5S" gives "36:05:09";
    // text that does not match is returned unchanged.
    static const QRegularExpression pattern(QStringLiteral("^-?P(?:\\d+D)?T(\\d+)H(\\d+)M(\\d+)(?:[.,]\\d*)?S$"));
    const QRegularExpressionMatch match = pattern.match(duration);
    if (!match.hasMatch())
        return duration;
    auto two = [&](int group) { return match.captured(group).rightJustified(2, u'0'); };
    return two(1) + u':' + two(2) + u':' + two(3);
}

bool IsOneOf(pugi::xml_node node, const std::array<std::string, 3>& names)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return name == node.name(); });
}

// Reads one table:table. Column definitions are read first to learn each column's default cell
// style, then the rows, passing every cell with its repeat count to the sink.
class OdsSheetReader {
public:
    OdsSheetReader(const OdsNames& ns, OdsStyles& styles, SheetCellSink& out)
        : m_textNames(ns)
        , m_styles(styles)
        , m_out(out)
        , m_row(ns.table.Name("table-row"))
        , m_column(ns.table.Name("table-column"))
        , m_cell(ns.table.Name("table-cell"))
        , m_coveredCell(ns.table.Name("covered-table-cell"))
        , m_columnGroups({ ns.table.Name("table-column-group"), ns.table.Name("table-columns"),
              ns.table.Name("table-header-columns") })
        , m_rowGroups({ ns.table.Name("table-row-group"), ns.table.Name("table-rows"),
              ns.table.Name("table-header-rows") })
        , m_columnsRepeated(ns.table.Name("number-columns-repeated"))
        , m_rowsRepeated(ns.table.Name("number-rows-repeated"))
        , m_styleName(ns.table.Name("style-name"))
        , m_defaultCellStyle(ns.table.Name("default-cell-style-name"))
        , m_valueType(ns.office.Name("value-type"))
        , m_value(ns.office.Name("value"))
        , m_booleanValue(ns.office.Name("boolean-value"))
        , m_dateValue(ns.office.Name("date-value"))
        , m_timeValue(ns.office.Name("time-value"))
    {
    }
    QString Read(pugi::xml_node table);

private:
    // Stretches follow each other in column order, each starting where the previous one ended.
    struct ColumnStyle {
        int64_t End = 0; // first column after the stretch
        QString Style;
    };
    QString ReadColumns(pugi::xml_node group, int depth);
    QString ReadRows(pugi::xml_node group, int depth);
    QString ReadRow(pugi::xml_node row);
    QString ReadCell(pugi::xml_node node, const QString& style, SheetCell& cell);
    QString ColumnStyleAt(int64_t column) const;
    int64_t Repeat(pugi::xml_node node, const std::string& attribute) const;

    const OdsTextNames m_textNames;
    OdsStyles& m_styles;
    SheetCellSink& m_out;
    const std::string m_row, m_column, m_cell, m_coveredCell;
    // Elements that only group columns or rows.
    const std::array<std::string, 3> m_columnGroups, m_rowGroups;
    const std::string m_columnsRepeated, m_rowsRepeated, m_styleName, m_defaultCellStyle;
    const std::string m_valueType, m_value, m_booleanValue, m_dateValue, m_timeValue;
    std::vector<ColumnStyle> m_columns;
};

// A missing attribute means 1, zero or negative counts become 1, and the cap of 2^40 keeps the
// sums of repeats far from int64 overflow.
int64_t OdsSheetReader::Repeat(pugi::xml_node node, const std::string& attribute) const
{
    return std::clamp<int64_t>(node.attribute(attribute.c_str()).as_llong(1), 1, int64_t(1) << 40);
}

// Takes table:table-column elements in document order, including those inside groups. Each stretch
// begins at the previous end: repeats of 3 then 1 give ends 3 and 4. Once a stretch would start at
// MaxSheetColumns, further definitions are dropped, so the list stays bounded.
QString OdsSheetReader::ReadColumns(pugi::xml_node group, int depth)
{
    if (depth > kMaxNesting)
        return QStringLiteral("column groups nested deeper than %1 levels").arg(kMaxNesting);
    for (pugi::xml_node child : group.children()) {
        if (m_column == child.name()) {
            const int64_t start = m_columns.empty() ? 0 : m_columns.back().End;
            if (start < MaxSheetColumns)
                m_columns.push_back({ start + Repeat(child, m_columnsRepeated), AttributeText(child, m_defaultCellStyle) });
        } else if (IsOneOf(child, m_columnGroups)) {
            if (QString fault = ReadColumns(child, depth + 1); !fault.isEmpty())
                return fault;
        }
    }
    return {};
}

// Returns the style of the first stretch that ends after column. With ends 3 and 4, column 2 falls
// in the first and column 3 in the second, while column 5 gets an empty name, which means the
// default cell style.
QString OdsSheetReader::ColumnStyleAt(int64_t column) const
{
    for (const ColumnStyle& stretch : m_columns)
        if (column < stretch.End)
            return stretch.Style;
    return {};
}

// Starts from a fresh SheetCell, sets its style, and collects the displayed text;
// office:value-type then decides the kind. Numbers keep the displayed text and fall back to a
// general format of the value only when there is none.
QString OdsSheetReader::ReadCell(pugi::xml_node node, const QString& style, SheetCell& cell)
{
    cell = SheetCell();
    cell.Style = m_styles.CellStyleOf(style);
    OdsTextCollector collector(m_textNames, m_styles, cell);
    if (QString fault = collector.Collect(node); !fault.isEmpty())
        return fault;
    const char* type = node.attribute(m_valueType.c_str()).value();
    if (std::strcmp(type, "float") == 0 || std::strcmp(type, "percentage") == 0
        || std::strcmp(type, "currency") == 0) {
        cell.Kind = CellKind::Number;
        cell.Number = StrToFloatDef(AttributeText(node, m_value), 0);
        if (cell.Text.isEmpty())
            cell.Text = FloatToGeneral(cell.Number);
    } else if (std::strcmp(type, "boolean") == 0) {
        cell.Kind = CellKind::Boolean;
        cell.Number = AttributeText(node, m_booleanValue) == u"true" ? 1 : 0;
        // For booleans, "True" or "False" replaces whatever text was displayed.
        cell.Text = cell.Number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    } else if (std::strcmp(type, "date") == 0) {
        cell.Kind = CellKind::Date;
        cell.Text = IsoDateTimeText(AttributeText(node, m_dateValue));
    } else if (std::strcmp(type, "time") == 0) {
        cell.Kind = CellKind::Date;
        cell.Text = DurationText(AttributeText(node, m_timeValue));
    } else if (*type != 0 || !cell.Text.isEmpty()) {
        cell.Kind = CellKind::Text;
    }
    // Only text cells keep their font stretches; typed values report their text in the cell's font
    // alone.
    if (cell.Kind == CellKind::Number || cell.Kind == CellKind::Boolean || cell.Kind == CellKind::Date)
        cell.Runs.clear();
    return {};
}

QString OdsSheetReader::ReadRow(pugi::xml_node row)
{
    // A row's cells are read once and written as often as the row repeats.
    std::vector<std::pair<SheetCell, int64_t>> cells;
    // A cell's style is its own table:style-name, else the row's default cell style, else the
    // default style of the column where the cell begins.
    const QString rowStyle = AttributeText(row, m_defaultCellStyle);
    bool hasValue = false;
    int64_t column = 0;
    for (pugi::xml_node node : row.children()) {
        // Covered cells under a merge count as cells, which keeps the later cells in their
        // columns.
        if (m_cell != node.name() && m_coveredCell != node.name())
            continue;
        const int64_t repeat = Repeat(node, m_columnsRepeated);
        QString style = AttributeText(node, m_styleName);
        if (style.isEmpty())
            style = rowStyle.isEmpty() ? ColumnStyleAt(column) : rowStyle;
        SheetCell cell;
        if (QString fault = ReadCell(node, style, cell); !fault.isEmpty())
            return fault;
        hasValue = hasValue || cell.Kind != CellKind::Empty;
        cells.emplace_back(std::move(cell), repeat);
        // The column position is capped just past MaxSheetColumns, so huge repeats cannot overflow
        // it and later lookups find no column style.
        column = std::min(column + repeat, MaxSheetColumns + 1);
    }
    const int64_t rows = Repeat(row, m_rowsRepeated);
    // A row without any value is reported with a single AddEmptyRows call, so a blank row repeated
    // a million times costs no per-row work here.
    if (!hasValue)
        return m_out.AddEmptyRows(rows) ? QString() : m_out.Error();
    for (int64_t r = 0; r < rows; ++r) {
        for (const auto& [cell, repeat] : cells)
            if (!m_out.AddCell(cell, repeat))
                return m_out.Error();
        if (!m_out.EndRow())
            return m_out.Error();
    }
    return {};
}

// Only table rows and row groups are read; any other child is passed over.
QString OdsSheetReader::ReadRows(pugi::xml_node group, int depth)
{
    if (depth > kMaxNesting)
        return QStringLiteral("row groups nested deeper than %1 levels").arg(kMaxNesting);
    for (pugi::xml_node child : group.children()) {
        QString fault;
        if (m_row == child.name())
            fault = ReadRow(child);
        else if (IsOneOf(child, m_rowGroups))
            fault = ReadRows(child, depth + 1);
        if (!fault.isEmpty())
            return fault;
    }
    return {};
}

QString OdsSheetReader::Read(pugi::xml_node table)
{
    // Columns must be read before rows, since ReadRow looks up column styles.
    if (QString fault = ReadColumns(table, 0); !fault.isEmpty())
        return fault;
    return ReadRows(table, 0);
}

} // namespace

namespace {

// The worksheets of a content.xml, in order, with their names.
QString OdsTables(pugi::xml_node root, const OdsNames& ns, std::vector<pugi::xml_node>& tables, QStringList& names)
{
    // Only the direct table:table children of office:spreadsheet count, in document order; the
    // names list stays parallel to tables.
    const pugi::xml_node spreadsheet
        = root.child(ns.office.Name("body").c_str()).child(ns.office.Name("spreadsheet").c_str());
    if (!spreadsheet)
        return QStringLiteral("content.xml holds no spreadsheet");
    const std::string tableName = ns.table.Name("table");
    for (pugi::xml_node table : spreadsheet.children(tableName.c_str())) {
        tables.push_back(table);
        names.append(AttributeText(table, ns.table.Name("name")));
    }
    return {};
}

// Opens the package and reads its content.xml.
QString LoadOdsContent(const QString& fileName, ZipPackage& package, pugi::xml_document& content)
{
    // The package must open, and it must contain content.xml; ZipPackage's messages are passed on
    // unchanged.
    if (QString fault = package.Open(fileName); !fault.isEmpty())
        return fault;
    return package.LoadXml(QStringLiteral("content.xml"), content);
}

} // namespace

QString ReadOdsSheet(const QString& fileName, const QString& sheetName, SheetCellSink& out)
{
    ZipPackage package;
    pugi::xml_document content;
    if (QString fault = LoadOdsContent(fileName, package, content); !fault.isEmpty())
        return fault;
    const pugi::xml_node root = content.document_element();
    const OdsNames ns(root);
    OdsStyles styles;
    // styles.xml is optional. It gets its own OdsNames, since its prefixes are resolved from its
    // own root, and it is the only place default styles are taken from.
    if (package.Has(QStringLiteral("styles.xml"))) {
        pugi::xml_document stylesDocument;
        if (QString fault = package.LoadXml(QStringLiteral("styles.xml"), stylesDocument); !fault.isEmpty())
            return fault;
        const pugi::xml_node stylesRoot = stylesDocument.document_element();
        styles.Load(stylesRoot, OdsNames(stylesRoot), true);
    }
    // content.xml's styles load second, so its automatic styles replace same-named ones from
    // styles.xml.
    styles.Load(root, ns, false);
    std::vector<pugi::xml_node> tables;
    QStringList names;
    if (QString fault = OdsTables(root, ns, tables, names); !fault.isEmpty())
        return fault;
    // FindSheet gives the last case-insensitive match, or the first sheet for an empty name; when
    // nothing matches, no cell reaches the sink and no message is returned.
    const int32_t index = TDMExcelOEX::FindSheet(names, sheetName);
    if (index < 0)
        return {};
    OdsSheetReader reader(ns, styles, out);
    return reader.Read(tables[size_t(index)]);
}

// Needs only content.xml: styles play no part in the names.
QString ReadOdsSheetNames(const QString& fileName, QStringList& names)
{
    ZipPackage package;
    pugi::xml_document content;
    if (QString fault = LoadOdsContent(fileName, package, content); !fault.isEmpty())
        return fault;
    const pugi::xml_node root = content.document_element();
    std::vector<pugi::xml_node> tables;
    return OdsTables(root, OdsNames(root), tables, names);
}

} // namespace sheetread
