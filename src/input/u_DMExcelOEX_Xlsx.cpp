// xlsx and xlsm workbooks for the sheet reader: package relationships, shared strings, styles
// with theme and indexed colours, and the cells of one worksheet.
#include "input/u_DMExcelOEX_p.h"
#include "input/u_DMExcelOEX_Zip_p.h"

#include "core/u_Function_Convert.h"

#include <QColor>
#include <QDate>
#include <QTime>
#include <QHash>

#include <array>
#include <cmath>
#include <cstring>
#include <deque>

namespace sheetread {

namespace {

// Both forms of the spreadsheet namespace are passed to XmlNamespace wherever the styles,
// workbook, shared strings or sheet root is resolved, so element names are looked up under
// whichever form the part uses.
const char* const kMainUris[] = { "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "http://purl.oclc.org/ooxml/spreadsheetml/main" };
// Used with the "r:" prefix to find the id attribute that links each sheet element to its part
// through the workbook's relationships.
const char* const kRelationUris[] = { "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships" };

// Decides what SerialDateText writes: Date passes withDate only, Time passes withTime only,
// DateTime passes both; None keeps the cell a plain number.
enum class DateKind : uint8_t { None, Date, Time, DateTime };

// The legacy palette that "indexed" colours refer to, as 0xRRGGBB; 64 and 65 are the system's
// text and window colours.
constexpr std::array<uint32_t, 66> kIndexedColors = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, //
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, //
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, //
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, //
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, //
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, //
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, //
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333, //
    0x000000, 0xFFFFFF,
};

// Swaps the red and blue bytes, so red ends up in the low byte where Tinted reads it; 0xFF0000
// becomes 0x0000FF.
TColor FromRrggbb(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Excel's tint: darker towards black below 0, lighter towards white above, in HSL lightness.
TColor Tinted(TColor color, double tint)
{
    // A zero or non-finite tint returns the colour as it is, skipping the round trip through HSL
    // and its rounding.
    if (tint == 0 || !std::isfinite(tint))
        return color;
    // Red is taken from the low byte, then green, then blue, matching FromRrggbb's layout.
    QColor qc = QColor::fromRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    float h = 0, s = 0, l = 0;
    qc.getHslF(&h, &s, &l);
    tint = std::clamp(tint, -1.0, 1.0);
    // Worked numbers with l = 0.5: tint -0.25 gives 0.5 * 0.75 = 0.375; tint 0.4 gives 0.5 * 0.6 +
    // 0.4 = 0.7, and tint 1 gives pure white lightness 1.
    l = float(tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint);
    // The second clamp keeps float rounding from pushing lightness past 1 or below 0.
    qc = QColor::fromHslF(h, s, std::clamp(l, 0.0f, 1.0f));
    return RgbToColor({ uint8_t(qc.red()), uint8_t(qc.green()), uint8_t(qc.blue()) });
}

// A missing element is off; an element with no val attribute is on; val "0" or "false" is off, and
// any other value is on.
bool IsOn(pugi::xml_node flag)
{
    if (!flag)
        return false;
    const pugi::xml_attribute val = flag.attribute("val");
    return !val || (std::strcmp(val.value(), "0") != 0 && std::strcmp(val.value(), "false") != 0);
}

// Which of date and time a number format shows: only the first section counts, quoted text,
// escaped characters and bracketed parts other than elapsed time are skipped.
DateKind DateKindOfCode(QStringView code)
{
    // Month is kept apart because "m" means minutes next to hours or seconds: it counts as a date
    // only when no time letter appears, so "mm:ss" is Time and "mm" alone is Date.
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // Lower-cased so that "YYYY" and "yyyy" count alike.
        const QChar c = code[i].toLower();
        // Only the first section counts; the text after the first ";" is not scanned.
        if (c == u';')
            break;
        // A quoted literal is skipped up to its closing quote, or to the end when none follows.
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            // Bracketed parts such as "[Red]" are skipped so their letters (here "d") do not
            // count; only [h], [hh], [mm] and [ss] mark time.
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inner = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1).toString().toLower();
            time = time || inner == u"h" || inner == u"hh" || inner == u"mm" || inner == u"ss";
            i = end < 0 ? code.size() : end;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    // "yyyy-mm-dd hh:mm" sets date and time and gives DateTime; "hh:mm" alone gives Time.
    if (date || (month && !time))
        return time ? DateKind::DateTime : DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

// Ranges of built-in format ids; any id outside them, including 0, is None. Load lets a custom
// format with the same id override this.
DateKind DateKindOfBuiltin(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return DateKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return DateKind::Time;
    return id == 22 ? DateKind::DateTime : DateKind::None;
}

// "_xHHHH_" escapes of characters XML cannot hold.
QString DecodeEscapes(QString text)
{
    // Text with no "_x" at all is returned without building a copy.
    if (!text.contains(u"_x"))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        // An escape takes seven characters, "_x", four hex digits and "_"; "_x000D_" yields code
        // 0x000D. When the four characters are not hex, ok stays false and the underscore is
        // copied as plain text.
        const uint code = i + 6 < text.size() && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_'
            ? text.mid(i + 2, 4).toUInt(&ok, 16)
            : 0;
        if (ok) {
            // Each escape yields one UTF-16 unit, and i then skips the rest of the seven
            // characters.
            decoded += QChar(char16_t(code));
            i += 6;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Column (from 0) and row (from 0) of a reference like "AB12"; -1 for a part it does not give.
// Large values stay large without overflowing, so the limits catch them.
void ParseCellReference(const char* ref, int64_t& column, int64_t& row)
{
    // The cap of 2^40 is applied after each step, which keeps column * 26 and row * 10 far below
    // int64 overflow however long the reference is.
    constexpr int64_t kHuge = int64_t(1) << 40;
    column = 0;
    row = 0;
    const char* p = ref;
    // Letters are read in either case as bijective base 26: "AB" gives 1 * 26 + 2 = 28, so column
    // 27 after the final subtraction.
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p)
        column = std::min(column * 26 + ((*p | 0x20) - 'a' + 1), kHuge);
    // Digits are read only after the letters, so "AB12" gives row 12 and then 11.
    for (; *p >= '0' && *p <= '9'; ++p)
        row = std::min(row * 10 + (*p - '0'), kHuge);
    // A reference with no letters, such as "12", leaves column at 0 - 1 = -1, which ReadRow takes
    // as no position.
    column -= 1;
    row -= 1;
}

// A relationship part: id to target part name and type.
struct Relation {
    // The full relationship type URI; PartOfType matches only its ending.
    QString Type;
    // The part name, resolved against the folder of the part that owns the relationships.
    QString Target;
};

// The relationships of a part, or of the whole package for an empty part name.
QString LoadRelations(const ZipPackage& package, const QString& partName, QHash<QString, Relation>& relations)
{
    // For "xl/workbook.xml" the folder is "xl/" and the relationships part is
    // "xl/_rels/workbook.xml.rels"; for an empty name slash is -1, giving "_rels/.rels".
    const qsizetype slash = partName.lastIndexOf(u'/');
    const QString folder = partName.left(slash + 1);
    const QString relsName = folder + u"_rels/" + partName.mid(slash + 1) + u".rels";
    // A part with no relationships part is not a fault: relations are left as they are.
    if (!package.Has(relsName))
        return {};
    pugi::xml_document document;
    if (QString fault = package.LoadXml(relsName, document); !fault.isEmpty())
        return fault;
    const pugi::xml_node root = document.document_element();
    const XmlNamespace ns(root, { "http://schemas.openxmlformats.org/package/2006/relationships" }, "");
    const std::string relationship = ns.Name("Relationship");
    for (pugi::xml_node rel = root.child(relationship.c_str()); rel; rel = rel.next_sibling(relationship.c_str())) {
        // External targets are skipped because they name nothing inside the package.
        if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0)
            continue;
        // QHash::insert replaces, so for a repeated Id the later relationship wins.
        relations.insert(QString::fromUtf8(rel.attribute("Id").value()),
            { QString::fromUtf8(rel.attribute("Type").value()),
                ResolvePartName(folder, QString::fromUtf8(rel.attribute("Target").value())) });
    }
    return {};
}

// Returns the target of the first relation whose type ends with typeEnd, such as "/styles", or an
// empty name when none does. QHash order is unspecified, so with several matches the one chosen is
// not fixed.
QString PartOfType(const QHash<QString, Relation>& relations, QStringView typeEnd)
{
    for (const Relation& relation : relations)
        if (relation.Type.endsWith(typeEnd))
            return relation.Target;
    return {};
}

// Fonts, fills, number formats and cell formats of the styles part, with the theme's colours.
class XlsxStyles {
public:
    // Seeds a default font and the indexed palette, so StyleOf gives a usable font even when the
    // package has no styles part.
    XlsxStyles();
    // Has to run before Load: Load resolves theme colours into fonts and fills at once, reading
    // m_theme.
    void LoadTheme(const pugi::xml_document& theme);
    void Load(const pugi::xml_document& styles);
    // The font pointer points into m_fonts, so it is only taken after Load has replaced that list.
    CellStyle StyleOf(int64_t xf) const;
    DateKind DateKindOf(int64_t xf) const;
    const CellFont& DefaultFont() const { return m_fonts.front(); }
    // A font element (nameTag names its face element): its own properties, the default font's
    // face where it names none.
    CellFont ReadFont(pugi::xml_node font, const XmlNamespace& ns, const char* nameTag) const;

private:
    // A resolved cellXfs entry: the font index (0 when out of range), the background colour and
    // the date kind of its number format.
    struct CellFormat {
        size_t Font = 0;
        TColor Background = White;
        DateKind Dates = DateKind::None;
    };
    TColor ColorOf(pugi::xml_node color, TColor fallback) const;
    TColor FillColor(pugi::xml_node fill, const XmlNamespace& ns) const;

    // Never empty: the constructor seeds one font and Load replaces the list only with a non-empty
    // one.
    std::deque<CellFont> m_fonts;
    // Fill colours in fillId order; cellXfs entries look them up here.
    std::vector<TColor> m_fills;
    std::vector<CellFormat> m_formats;
    // Theme colours in scheme order; empty without a theme, so theme references keep their
    // fallback.
    std::vector<TColor> m_theme;
    // Starts as the fixed palette; a styles part's indexedColors overwrites leading slots.
    std::vector<TColor> m_indexed;
};

XlsxStyles::XlsxStyles()
{
    m_fonts.push_back(CellFont { QStringLiteral("Calibri"), 11 });
    for (uint32_t rgb : kIndexedColors)
        m_indexed.push_back(FromRrggbb(rgb));
}

void XlsxStyles::LoadTheme(const pugi::xml_document& theme)
{
    // Order of the scheme: dk1, lt1, dk2, lt2, accent1..6, hlink, folHlink.
    const pugi::xml_node root = theme.document_element();
    const XmlNamespace a(root, { "http://schemas.openxmlformats.org/drawingml/2006/main" }, "a:");
    const pugi::xml_node scheme
        = root.child(a.Name("themeElements").c_str()).child(a.Name("clrScheme").c_str());
    // Only element children count, so slot positions follow the scheme order and comments or
    // whitespace shift nothing.
    for (pugi::xml_node entry : scheme.children()) {
        if (entry.type() != pugi::node_element)
            continue;
        const pugi::xml_node rgb = entry.child(a.Name("srgbClr").c_str());
        const pugi::xml_node sys = entry.child(a.Name("sysClr").c_str());
        // An entry with neither srgbClr nor sysClr gives an empty string, which parses as 0
        // (black); it is still pushed to keep later slots in place.
        const char* hex = rgb ? rgb.attribute("val").value() : sys.attribute("lastClr").value();
        m_theme.push_back(FromRrggbb(uint32_t(QByteArray(hex).toUInt(nullptr, 16))));
    }
}

TColor XlsxStyles::ColorOf(pugi::xml_node color, TColor fallback) const
{
    if (!color)
        return fallback;
    // The fallback stays when no attribute is given or an index is out of range.
    TColor value = fallback;
    if (pugi::xml_attribute rgb = color.attribute("rgb")) {
        // right(6) drops a leading alpha pair: "FF00B050" gives 0x00B050.
        value = FromRrggbb(uint32_t(QByteArray(rgb.value()).right(6).toUInt(nullptr, 16)));
    } else if (pugi::xml_attribute theme = color.attribute("theme")) {
        // Theme indexes 0 to 3 name the light and dark pairs the other way round.
        size_t index = size_t(theme.as_uint());
        // The XOR swaps 0 with 1 and 2 with 3, so theme="1" reads m_theme[0].
        if (index < 4)
            index ^= 1;
        if (index < m_theme.size())
            value = m_theme[index];
    } else if (pugi::xml_attribute indexed = color.attribute("indexed")) {
        const size_t index = size_t(indexed.as_uint());
        if (index < m_indexed.size())
            value = m_indexed[index];
    }
    // Every source, including the fallback, gets the tint; with no tint attribute it is 0 and the
    // colour is unchanged.
    return Tinted(value, NumberAttribute(color.attribute("tint"), 0));
}

CellFont XlsxStyles::ReadFont(pugi::xml_node font, const XmlNamespace& ns, const char* nameTag) const
{
    // During Load the front is already the styles' first font, so later fonts without a name or
    // size take its face and size.
    const CellFont& base = m_fonts.front();
    CellFont result;
    const pugi::xml_node name = font.child(ns.Name(nameTag).c_str());
    // nameTag is "name" for styles fonts and "rFont" for rich-text run properties.
    result.Name = name ? QString::fromUtf8(name.attribute("val").value()) : base.Name;
    const pugi::xml_node size = font.child(ns.Name("sz").c_str());
    result.Size = size ? RoundToInt32(NumberAttribute(size.attribute("val"), base.Size)) : base.Size;
    result.Color = ColorOf(font.child(ns.Name("color").c_str()), base.Color);
    // Bold, italic and strike-out are not inherited from the base font: each is off unless its own
    // element turns it on.
    result.Bold = IsOn(font.child(ns.Name("b").c_str()));
    result.Italic = IsOn(font.child(ns.Name("i").c_str()));
    result.StrikeOut = IsOn(font.child(ns.Name("strike").c_str()));
    const pugi::xml_node underline = font.child(ns.Name("u").c_str());
    const pugi::xml_attribute underlineKind = underline.attribute("val");
    // Only a bare <u/> or val="single" underlines; other underline kinds read as no underline.
    result.Underline = underline && (!underlineKind || std::strcmp(underlineKind.value(), "single") == 0);
    const char* position = font.child(ns.Name("vertAlign").c_str()).attribute("val").value();
    // A missing vertAlign gives an empty value from pugixml, which falls through to Normal.
    result.Position = std::strcmp(position, "superscript") == 0 ? VerticalPosition::Superscript
        : std::strcmp(position, "subscript") == 0               ? VerticalPosition::Subscript
                                                                : VerticalPosition::Normal;
    return result;
}

TColor XlsxStyles::FillColor(pugi::xml_node fill, const XmlNamespace& ns) const
{
    const pugi::xml_node pattern = fill.child(ns.Name("patternFill").c_str());
    const char* kind = pattern.attribute("patternType").value();
    // A fill with no patternFill, an empty pattern type or "none" is white; otherwise its
    // foreground colour, white when that is absent.
    if (!pattern || *kind == 0 || std::strcmp(kind, "none") == 0)
        return White;
    return ColorOf(pattern.child(ns.Name("fgColor").c_str()), White);
}

void XlsxStyles::Load(const pugi::xml_document& styles)
{
    const pugi::xml_node root = styles.document_element();
    const XmlNamespace ns(root, { kMainUris[0], kMainUris[1] }, "");
    const pugi::xml_node indexed
        = root.child(ns.Name("colors").c_str()).child(ns.Name("indexedColors").c_str());
    // Names outlive the loops: pugixml's named ranges keep only the pointer.
    const std::string rgbColor = ns.Name("rgbColor");
    const std::string font = ns.Name("font");
    const std::string fill = ns.Name("fill");
    const std::string numFmt = ns.Name("numFmt");
    const std::string xf = ns.Name("xf");
    size_t slot = 0;
    // Overwrites palette slots from 0 upward; entries past the palette's end are ignored, and an
    // rgbColor without a usable attribute becomes black.
    for (pugi::xml_node rgb : indexed.children(rgbColor.c_str()))
        if (slot < m_indexed.size())
            m_indexed[slot++] = ColorOf(rgb, Black);
    // Fonts go into a local list first; the first one becomes the default at once, so ReadFont
    // fills gaps in the following fonts from it.
    std::deque<CellFont> fonts;
    for (pugi::xml_node element : root.child(ns.Name("fonts").c_str()).children(font.c_str())) {
        fonts.push_back(ReadFont(element, ns, "name"));
        if (fonts.size() == 1)
            m_fonts.front() = fonts.front(); // the default face of later fonts
    }
    // With no font elements the seeded default stays in place.
    if (!fonts.empty())
        m_fonts = std::move(fonts);
    for (pugi::xml_node element : root.child(ns.Name("fills").c_str()).children(fill.c_str()))
        m_fills.push_back(FillColor(element, ns));
    // Custom number formats by id; a custom id shadows the built-in kind for that id.
    QHash<int, DateKind> customDates;
    for (pugi::xml_node format : root.child(ns.Name("numFmts").c_str()).children(numFmt.c_str()))
        customDates.insert(format.attribute("numFmtId").as_int(),
            DateKindOfCode(QString::fromUtf8(format.attribute("formatCode").value())));
    for (pugi::xml_node element : root.child(ns.Name("cellXfs").c_str()).children(xf.c_str())) {
        CellFormat format;
        const size_t fontIndex = size_t(element.attribute("fontId").as_uint());
        // An out-of-range fontId falls back to the default font rather than failing.
        format.Font = fontIndex < m_fonts.size() ? fontIndex : 0;
        const size_t fillIndex = size_t(element.attribute("fillId").as_uint());
        format.Background = fillIndex < m_fills.size() ? m_fills[fillIndex] : White;
        const int numberFormat = element.attribute("numFmtId").as_int();
        // Worked cases: numFmtId 14 with no custom entry gives Date; a custom id whose code is
        // "0.00" gives None.
        format.Dates = customDates.value(numberFormat, DateKindOfBuiltin(numberFormat));
        m_formats.push_back(format);
    }
}

CellStyle XlsxStyles::StyleOf(int64_t xf) const
{
    // Any out-of-range index, negative ones included, gets the default font on white.
    if (xf < 0 || size_t(xf) >= m_formats.size())
        return { &m_fonts.front(), White };
    const CellFormat& format = m_formats[size_t(xf)];
    return { &m_fonts[format.Font], format.Background };
}

DateKind XlsxStyles::DateKindOf(int64_t xf) const
{
    return xf >= 0 && size_t(xf) < m_formats.size() ? m_formats[size_t(xf)].Dates : DateKind::None;
}

// A text of shared strings or inline strings: plain, or runs each with or without their font.
struct RichText {
    // Start positions are counted in UTF-16 units of Text.
    QString Text;
    // Start of each run and its font in the run fonts; -1 is the cell's own font.
    std::vector<std::pair<int32_t, int32_t>> Stretches;
};

// Read loads in a fixed order: workbook and its relationships, theme, styles, shared strings, then
// the one sheet's cells into the sink.
class XlsxSheetReader {
public:
    XlsxSheetReader(const ZipPackage& package, SheetCellSink& out)
        : m_package(package)
        , m_out(out)
    {
    }
    QString Read(const QString& sheetName);
    QString LoadWorkbook(QStringList& sheetNames, QStringList& sheetParts);

private:
    QString LoadSharedStrings(const QString& partName);
    RichText ReadRichText(pugi::xml_node item);
    QString ReadSheetData(const QString& partName);
    QString ReadRow(pugi::xml_node row);
    QString ReadCell(pugi::xml_node c, SheetCell& cell);
    void SetRichText(const RichText& text, SheetCell& cell) const;

    // The package and sink are held by reference and have to outlive the reader.
    const ZipPackage& m_package;
    SheetCellSink& m_out;
    // Set again by each part loaded, so during sheet data it holds the sheet's names, which inline
    // strings also use.
    XmlNamespace m_ns { pugi::xml_node(), {}, "" };
    QHash<QString, Relation> m_workbookRelations;
    XlsxStyles m_styles;
    bool m_date1904 = false;
    std::vector<RichText> m_sharedStrings;
    // Fonts of rich-text runs from shared and inline strings alike; RichText stretches index into
    // it, and it only grows.
    std::deque<CellFont> m_runFonts;
};

QString XlsxSheetReader::LoadWorkbook(QStringList& sheetNames, QStringList& sheetParts)
{
    QHash<QString, Relation> packageRelations;
    // An empty part name loads the package-level relationships.
    if (QString fault = LoadRelations(m_package, QString(), packageRelations); !fault.isEmpty())
        return fault;
    // Without an officeDocument relationship the usual workbook part name is tried.
    QString workbookPart = PartOfType(packageRelations, u"/officeDocument");
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    pugi::xml_document workbook;
    if (QString fault = m_package.LoadXml(workbookPart, workbook); !fault.isEmpty())
        return fault;
    // The workbook's relationships are kept, since Read looks up theme, styles and shared strings
    // through them.
    if (QString fault = LoadRelations(m_package, workbookPart, m_workbookRelations); !fault.isEmpty())
        return fault;
    const pugi::xml_node root = workbook.document_element();
    const XmlNamespace ns(root, { kMainUris[0], kMainUris[1] }, "");
    const XmlNamespace rel(root, { kRelationUris[0], kRelationUris[1] }, "r:");
    m_date1904 = root.child(ns.Name("workbookPr").c_str()).attribute("date1904").as_bool();
    const std::string idName = rel.Name("id");
    const std::string sheetName = ns.Name("sheet");
    for (pugi::xml_node sheet : root.child(ns.Name("sheets").c_str()).children(sheetName.c_str())) {
        sheetNames.append(QString::fromUtf8(sheet.attribute("name").value()));
        // A sheet whose r:id has no relationship gets an empty part, which Read reports; names and
        // parts stay aligned index for index.
        sheetParts.append(m_workbookRelations.value(AttributeText(sheet, idName)).Target);
    }
    return {};
}

QString XlsxSheetReader::Read(const QString& sheetName)
{
    QStringList sheetNames;
    QStringList sheetParts;
    if (QString fault = LoadWorkbook(sheetNames, sheetParts); !fault.isEmpty())
        return fault;
    const int32_t index = TDMExcelOEX::FindSheet(sheetNames, sheetName);
    // No matching sheet is not a fault: an empty result comes back and the sink gets no cells.
    if (index < 0)
        return {};
    if (sheetParts[index].isEmpty())
        return QStringLiteral("sheet %1 has no part").arg(sheetNames[index]);
    const QString themePart = PartOfType(m_workbookRelations, u"/theme");
    pugi::xml_document document;
    // Theme before styles, because styles resolve theme colours as they load.
    if (!themePart.isEmpty() && m_package.Has(themePart)) {
        if (QString fault = m_package.LoadXml(themePart, document); !fault.isEmpty())
            return fault;
        m_styles.LoadTheme(document);
    }
    const QString stylesPart = PartOfType(m_workbookRelations, u"/styles");
    if (!stylesPart.isEmpty() && m_package.Has(stylesPart)) {
        if (QString fault = m_package.LoadXml(stylesPart, document); !fault.isEmpty())
            return fault;
        m_styles.Load(document);
    }
    // Shared strings before sheet data, because ReadCell indexes m_sharedStrings.
    const QString stringsPart = PartOfType(m_workbookRelations, u"/sharedStrings");
    if (!stringsPart.isEmpty() && m_package.Has(stringsPart))
        if (QString fault = LoadSharedStrings(stringsPart); !fault.isEmpty())
            return fault;
    return ReadSheetData(sheetParts[index]);
}

RichText XlsxSheetReader::ReadRichText(pugi::xml_node item)
{
    // Phonetic runs (rPh) are reading aids, not part of the value.
    const std::string t = m_ns.Name("t");
    const std::string r = m_ns.Name("r");
    const std::string rPr = m_ns.Name("rPr");
    RichText text;
    // A plain t adds text without a stretch; each r adds a stretch starting where its text begins.
    for (pugi::xml_node part : item.children()) {
        if (t == part.name()) {
            text.Text += DecodeEscapes(NodeText(part));
        } else if (r == part.name()) {
            int32_t font = -1;
            if (const pugi::xml_node properties = part.child(rPr.c_str())) {
                // Each rPr adds a new font, even one equal to an earlier one, so every index is
                // unique.
                m_runFonts.push_back(m_styles.ReadFont(properties, m_ns, "rFont"));
                font = int32_t(m_runFonts.size() - 1);
            }
            // Runs "Ab" then "cd" start at 0 and 2.
            text.Stretches.emplace_back(int32_t(text.Text.size()), font);
            text.Text += DecodeEscapes(NodeText(part.child(t.c_str())));
        }
    }
    return text;
}

QString XlsxSheetReader::LoadSharedStrings(const QString& partName)
{
    pugi::xml_document document;
    // Values and texts never hold elements, so their text can live in the element: a smaller tree.
    if (QString fault = m_package.LoadXml(partName, document, pugi::parse_embed_pcdata); !fault.isEmpty())
        return fault;
    const pugi::xml_node root = document.document_element();
    // The shared strings root sets the names; ReadSheetData replaces them for the sheet.
    m_ns = XmlNamespace(root, { kMainUris[0], kMainUris[1] }, "");
    const std::string si = m_ns.Name("si");
    for (pugi::xml_node item : root.children(si.c_str()))
        m_sharedStrings.push_back(ReadRichText(item));
    return {};
}

void XlsxSheetReader::SetRichText(const RichText& text, SheetCell& cell) const
{
    cell.Kind = CellKind::Text;
    cell.Text = text.Text;
    // A stretch with font -1 copies the cell's own font, so Style has to be set first, as ReadCell
    // does.
    for (const auto& [start, font] : text.Stretches)
        cell.Runs.push_back({ start, font < 0 ? *cell.Style.Font : m_runFonts[size_t(font)] });
}

QString XlsxSheetReader::ReadCell(pugi::xml_node c, SheetCell& cell)
{
    // A cell with no "s" attribute reads 0 and takes format 0.
    const int64_t xf = c.attribute("s").as_llong();
    cell.Style = m_styles.StyleOf(xf);
    const char* type = c.attribute("t").value();
    const pugi::xml_node valueNode = c.child(m_ns.Name("v").c_str());
    const QString value = NodeText(valueNode);
    if (std::strcmp(type, "s") == 0) {
        bool ok = false;
        const qulonglong index = value.toULongLong(&ok);
        // A non-numeric or out-of-range shared string index ends the whole read with a fault.
        if (!ok || index >= m_sharedStrings.size())
            return QStringLiteral("shared string <%1> does not exist").arg(value);
        SetRichText(m_sharedStrings[size_t(index)], cell);
    } else if (std::strcmp(type, "inlineStr") == 0) {
        SetRichText(ReadRichText(c.child(m_ns.Name("is").c_str())), cell);
    } else if (std::strcmp(type, "b") == 0) {
        cell.Kind = CellKind::Boolean;
        // Only "1" (after trimming) is true; any other value is false.
        cell.Number = value.trimmed() == u"1" ? 1 : 0;
        cell.Text = cell.Number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0) {
        cell.Kind = CellKind::Text;
        cell.Text = DecodeEscapes(value);
    } else if (std::strcmp(type, "d") == 0) {
        cell.Kind = CellKind::Date;
        cell.Text = IsoDateTimeText(value);
    } else if (valueNode) {
        const std::optional<double> number = TryStrToFloat(value);
        const DateKind dates = m_styles.DateKindOf(xf);
        cell.Kind = number ? CellKind::Number : CellKind::Text;
        cell.Number = number.value_or(0);
        cell.Text = number ? FloatToGeneral(*number) : value;
        // Becomes a date only when SerialDateText accepts the serial: 45000 in a date format
        // becomes a date, while -1 stays a Number.
        if (number && dates != DateKind::None
            && SerialDateText(*number, m_date1904, dates != DateKind::Time, dates != DateKind::Date, cell.Text))
            cell.Kind = CellKind::Date;
    }
    return {};
}

QString XlsxSheetReader::ReadRow(pugi::xml_node row)
{
    const std::string cName = m_ns.Name("c");
    // Gap cells carry format 0's style, so skipped columns look like cells with no style index.
    const SheetCell gap { CellKind::Empty, {}, 0, {}, m_styles.StyleOf(0) };
    SheetCell cell;
    for (pugi::xml_node c = row.child(cName.c_str()); c; c = c.next_sibling(cName.c_str())) {
        int64_t column = -1;
        int64_t unusedRow = 0;
        if (const pugi::xml_attribute ref = c.attribute("r"))
            ParseCellReference(ref.value(), column, unusedRow);
        // With 2 columns in the sink and ref "E5" (column 4), 2 gap cells come first; a reference
        // at or before the sink's column count adds no gap and the cell still goes next.
        if (column > m_out.ColumnCount() && !m_out.AddCell(gap, column - m_out.ColumnCount()))
            return m_out.Error();
        // Reset on each pass so that runs and style from the previous cell do not carry over.
        cell = SheetCell();
        if (QString fault = ReadCell(c, cell); !fault.isEmpty())
            return fault;
        if (!m_out.AddCell(cell))
            return m_out.Error();
    }
    return m_out.EndRow() ? QString() : m_out.Error();
}

QString XlsxSheetReader::ReadSheetData(const QString& partName)
{
    pugi::xml_document document;
    // Values and texts never hold elements, so their text can live in the element: a smaller tree.
    if (QString fault = m_package.LoadXml(partName, document, pugi::parse_embed_pcdata); !fault.isEmpty())
        return fault;
    const pugi::xml_node root = document.document_element();
    m_ns = XmlNamespace(root, { kMainUris[0], kMainUris[1] }, "");
    const std::string rowName = m_ns.Name("row");
    const pugi::xml_node data = root.child(m_ns.Name("sheetData").c_str());
    for (pugi::xml_node row = data.child(rowName.c_str()); row; row = row.next_sibling(rowName.c_str())) {
        // Rows the file leaves out are empty; a number at or before the current row is ignored.
        const int64_t number = std::min<int64_t>(row.attribute("r").as_llong(), int64_t(1) << 40) - 1;
        if (number > m_out.NextRow() && !m_out.AddEmptyRows(number - m_out.NextRow()))
            return m_out.Error();
        if (QString fault = ReadRow(row); !fault.isEmpty())
            return fault;
    }
    return {};
}

} // namespace

bool SerialDateText(double serial, bool date1904, bool withDate, bool withTime, QString& text)
{
    // 1 Jan 9999 and days before 1900: nothing a workbook means as a date.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return false;
    // Whole days from the floor, seconds from the fraction rounded half to even.
    int64_t days = int64_t(std::floor(serial));
    int64_t seconds = RoundHalfEven((serial - double(days)) * 86400.0);
    // A fraction that rounds up to a full day carries: 0.9999999 becomes the next day at 00:00:00.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    // The 1900 system counts a 29 February 1900 that never was: serials before it start a day later.
    const QDate base = date1904 ? QDate(1904, 1, 1) : days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate date = base.addDays(days);
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    QStringList parts;
    if (withDate)
        parts.append(date.toString(u"yyyy-MM-dd"));
    if (withTime)
        parts.append(time.toString(u"hh:mm:ss"));
    // Date and time parts are joined with one space, for example "2023-03-15 12:00:00".
    text = parts.join(u' ');
    return true;
}

QString ReadXlsxSheet(const QString& fileName, const QString& sheetName, SheetCellSink& out)
{
    // The package stays open for the whole read, since the reader holds it by reference.
    ZipPackage package;
    if (QString fault = package.Open(fileName); !fault.isEmpty())
        return fault;
    XlsxSheetReader reader(package, out);
    return reader.Read(sheetName);
}

QString ReadXlsxSheetNames(const QString& fileName, QStringList& names)
{
    // The part names are read and dropped.
    QStringList parts;
    return ReadXlsxSheetParts(fileName, names, parts);
}

QString ReadXlsxSheetParts(const QString& fileName, QStringList& names, QStringList& parts)
{
    ZipPackage package;
    if (QString fault = package.Open(fileName); !fault.isEmpty())
        return fault;
    // The workbook part lists the sheets; no cell is read, so nothing reaches the writer.
    SheetLists unused;
    const SheetReadOptions options;
    // The reader needs a sink to be built, so it gets a writer over lists that are thrown away.
    SheetRowWriter out(unused, options, false);
    XlsxSheetReader reader(package, out);
    return reader.LoadWorkbook(names, parts);
}

} // namespace sheetread
