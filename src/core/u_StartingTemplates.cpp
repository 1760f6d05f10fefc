/*
 * Builds the script lines that start a new project for four print services from static tables of
 * card sizes, guide rectangles and sheet layouts. TemplateCaptions lists a service's entries in
 * table order and TemplateLines builds the lines of the entry at the same index, so both must read
 * tables of the same order and length (the card-type table for The Game Crafter, checked by a
 * static_assert). Comment lines carry the CommentMarker placeholder instead of a comment sign;
 * ApplyCommentPrefix swaps it for the caller's prefix, one line at a time.
 */
#include "u_StartingTemplates.h"

#include "u_Function_Convert.h"
#include "u_TgcCardTypes.h"

#include <iterator>
#include <span>

using namespace Qt::StringLiterals;

namespace {

// Every comment line these templates write starts with this placeholder, so the lines carry no
// fixed comment sign until ApplyCommentPrefix replaces it.
const QString CommentMarker = u"@COMMENT@"_s;
// Both characters are written into the file-name expressions of the Print & Play IMAGE and SAVE
// lines.
const QChar CardNumberChar(0xA7);
const QChar IntegerDivisionChar(0xA3);

// The three header lines, the card-size block and the place for the user's code that open the
// Artscow, Printer's Studio and The Game Crafter templates.
QStringList HeaderBlock(const QString& title, const QString& cardSize, int extraRule = 0)
{
    // The rule is as long as the title plus extraRule: "Mini cards 2 x 2.5 - 600 x 750" has 30
    // characters, so its rule is the marker followed by 30 '#'. The block is nine lines, ending
    // with the marker line for the user's code.
    const QString rule = CommentMarker + QString(title.size() + extraRule, u'#');
    return { rule, CommentMarker + title, rule, u"UNIT=INCH"_s, u"CARDSIZE="_s + cardSize, u"BORDER=NONE"_s,
        u"DPI=300"_s, QString(), CommentMarker + u"Your code here"_s };
}

// Caption is what the template list shows, Title goes into the header block and CardSize after
// "CARDSIZE="; a null Caption means the list takes its captions from elsewhere.
struct SizedTemplate {
    const char* Caption;
    const char* Title;
    const char* CardSize;
};

const SizedTemplate ArtscowTemplates[] = {
    { "Standard cards 2.5\" x 3.5\"", "Standard cards 2.5 x 3.5 - 750 x 1050", "2.5,3.5" },
    { "Mini cards 2\" x 2.5\"", "Mini cards 2 x 2.5 - 600 x 750", "2,2.5" },
};

// Both guides are copied as they stand into the shape lines.
struct GuidedTemplate {
    SizedTemplate Size;
    const char* FirstGuide; // x, y, width and height
    const char* SecondGuide;
};

// Safe area, then cut area.
const GuidedTemplate PrinterStudioTemplates[] = {
    { { "Mini cards 1.75\" x 2.5\"", "Mini cards 1.75 x 2.5 - 525 x 750", "1.99,2.74" },
        "0.24,0.24,1.51,2.26", "0.12,0.12,1.75,2.5" },
    { { "Bridge cards 2.25\" x 3.5\"", "Bridge cards 2.25 x 3.5 - 675 x 1050", "2.49,3.74" },
        "0.24,0.24,2.01,3.26", "0.12,0.12,2.25,3.5" },
    { { "Poker cards 2.5\" x 3.5\"", "Poker cards 2.5 x 3.5 - 750 x 1050", "2.74,3.74" },
        "0.24,0.24,2.26,3.26", "0.12,0.12,2.5,3.5" },
    { { "Tarot cards 2.75\" x 4.75\"", "Tarot cards 2.75 x 4.75 - 825 x 1425", "2.99,4.99" },
        "0.24,0.24,2.51,4.51", "0.12,0.12,2.75,4.75" },
    { { "Large cards 3.5\" x 5.75\"", "Large cards 3.5 x 5.75 - 1050 x 1725", "3.74,5.99" },
        "0.24,0.24,3.26,5.51", "0.12,0.12,3.5,5.75" },
};

// Red cut guide, then blue safe guide; the captions come from the card-type table, row by row.
const GuidedTemplate TgcTemplates[] = {
    { { nullptr, "Poker cards 2.5 x 3.5 - 825 x 1125", "2.75,3.75" }, "0.125,0.125,2.5,3.5",
        "0.25,0.25,2.25,3.25" },
    { { nullptr, "Hex cards 3.75 x 3.25 - 1200 x 1050", "4,3.5" }, "-0.125,-0.125,4.25,3.75", "0,0,4,3.5" },
    { { nullptr, "Square cards 3.5 x 3.5 - 1125 x 1125", "3.75,3.75" }, "0.125,0.125,3.5,3.5",
        "0.25,0.25,3.25,3.25" },
    { { nullptr, "Jumbo cards 3.5 x 5.5 - 1125 x 1725", "3.75,5.75" }, "0.125,0.125,3.5,5.5",
        "0.25,0.25,3.25,5.25" },
    { { nullptr, "Tarot cards 2.75 x 4.75 - 900 x 1500", "3,5" }, "0.125,0.125,2.75,4.75",
        "0.25,0.25,2.5,4.5" },
    { { nullptr, "Mini cards 1.75 x 2.5 - 600 x 825", "2,2.75" }, "0.125,0.125,1.75,2.5",
        "0.25,0.25,1.5,2.25" },
    { { nullptr, "Micro cards 1.25 x 1.75 - 450 x 600", "1.5,2" }, "0.125,0.125,1.25,1.75",
        "0.25,0.25,1,1.5" },
    { { nullptr, "Business cards 2 x 3.5 - 675 x 1125", "2.25,3.75" }, "0.125,0.125,2,3.5",
        "0.25,0.25,1.75,3.25" },
    { { nullptr, "Bridge cards 2.25 x 3.5 - 750 x 1125", "2.5,3.75" }, "0.125,0.125,2.25,3.5",
        "0.25,0.25,2,3.25" },
    { { nullptr, "Circle cards 3.5 - 1125 x 1125", "3.75,3.75" }, "0.125,0.125,3.5,3.5",
        "0.25,0.25,3.25,3.25" },
    { { nullptr, "Domino cards 1.75 x 3.5 - 600 x 1125", "2,3.75" }, "0.125,0.125,1.75,3.5",
        "0.25,0.25,1.5,3.25" },
    { { nullptr, "Small square cards 2.5 x 2.5 - 825 x 825", "2.75,2.75" }, "0.125,0.125,2.5,2.5",
        "0.25,0.25,2.25,2.25" },
    { { nullptr, "Euro square cards 70mm x 70mm - 900 x 900", "3,3" }, "0.125,0.125,2.75,2.75",
        "0.25,0.25,2.5,2.5" },
    { { nullptr, "US game cards 2.2 x 3.43 - 750 x 1125", "2.5,3.75" }, "0.15,0.16,2.2,3.425",
        "0.27,0.285,1.955,3.175" },
    { { nullptr, "Mint Tin cards 2.05 x 3.43 - 750 x 1125", "2.5,3.75" }, "0.23,0.16,2.04,3.425",
        "0.35,0.285,1.795,3.175" },
    { { nullptr, "Euro-poker cards 2.48 x 3.46 - 825 x 1125", "2.75,3.75" }, "0.13,0.14,2.49,3.465",
        "0.26,0.265,2.225,3.215" },
};
// Stops the build when the two tables differ in length, since TemplateCaptions reads TgcCardTypes
// and TemplateLines reads TgcTemplates with the same index.
static_assert(std::size(TgcTemplates) == std::size(TgcCardTypes));

// The card types whose guides follow the card's shape instead of a rectangle.
constexpr int TgcHexRow = 1;
// Both match the table: row 1 is the hex entry and row 9 the circle entry, so moving a row of
// TgcTemplates means changing these as well.
constexpr int TgcCircleRow = 9;

// Artscow entries have no guides, only the header block.
QStringList ArtscowLines(const SizedTemplate& entry)
{
    return HeaderBlock(QString::fromLatin1(entry.Title), QString::fromLatin1(entry.CardSize));
}

// Each card size is the cut size plus 0.24 inch (1.75 becomes 1.99), and the safe and cut guides
// sit 0.24 and 0.12 inch in. TemplateLines passes isMini as index 0, the mini row.
QStringList PrinterStudioLines(const GuidedTemplate& entry, bool isMini)
{
    const auto roundRect = [](const char* area) -> QString {
        // Both guides get the same outline; the comment line before each tells them apart.
        return u"ROUNDRECT=1,"_s + QString::fromLatin1(area) + u",#FF0000,empty,0.01,4,6"_s;
    };
    // The mini cards' rule is one character longer than their title.
    QStringList lines = HeaderBlock(
        QString::fromLatin1(entry.Size.Title), QString::fromLatin1(entry.Size.CardSize), isMini ? 1 : 0);
    // Seven lines follow the header: a blank, the reminder to comment the guides out, a blank,
    // then a comment and a ROUNDRECT for each guide.
    lines << QString() << CommentMarker + u"Comment the lines below before printing"_s << QString()
          << CommentMarker + u"Safe area line"_s << roundRect(entry.FirstGuide)
          << CommentMarker + u"Cut area line"_s << roundRect(entry.SecondGuide);
    return lines;
}

QStringList TgcLines(const GuidedTemplate& entry, int row)
{
    // Rectangles keep an empty first field, while POLYGON and ELLIPSE start with 1.
    QString shape = u"RECTANGLE=,"_s;
    if (row == TgcHexRow)
        shape = u"POLYGON=1,"_s;
    else if (row == TgcCircleRow)
        shape = u"ELLIPSE=1,"_s;
    const auto guide = [&](const char* place, const QString& colour) -> QString {
        // Only the hex shape gets ",6,90," between the place and the colour.
        if (row == TgcHexRow)
            return shape + QString::fromLatin1(place) + u",6,90,"_s + colour + u",empty,0.01"_s;
        return shape + QString::fromLatin1(place) + u","_s + colour + u",empty,0.01"_s;
    };
    // No extraRule here, so every rule is exactly as long as its title.
    QStringList lines
        = HeaderBlock(QString::fromLatin1(entry.Size.Title), QString::fromLatin1(entry.Size.CardSize));
    // First guide red, second blue, with one reminder line and no per-guide comment, unlike the
    // Printer Studio lines.
    lines << QString() << CommentMarker + u"Comment the lines below before uploading"_s
          << guide(entry.FirstGuide, u"#FF0000"_s) << guide(entry.SecondGuide, u"#0000FF"_s);
    return lines;
}

// ---- Print & Play sheets: N cards laid out on a 12 x 18 inch canvas ----

enum class Placement { Upright, Rotated };

// Width and Height are text written into the [w] and [h] definitions (poker: 2.5 becomes "2.667");
// GuideWidth and GuideHeight are the plain card size, used as numbers in the guide rectangles.
// Columns and Rows hold the left and top of each card slot.
struct SheetTemplate {
    const char* Caption;
    int Cards;
    const char* Width; // with bleed
    const char* Height;
    double GuideWidth;
    double GuideHeight;
    std::span<const char* const> Columns;
    std::span<const char* const> Rows;
    Placement Layout;
    const char* PageName;
};

// Left edges in the order the labels [c1], [c2], ... are defined; several sheets share one array.
constexpr const char* Cols3a[] = { "0.417", "4.167", "7.917" };
constexpr const char* Cols3b[] = { "0.407", "4.157", "7.907" };
constexpr const char* Cols3c[] = { "1.133", "4.407", "7.68" };
constexpr const char* ColsGiantIndex[] = { "1.017", "6.04" };
constexpr const char* ColsSquare[] = { "0.417", "4.163", "7.91" };
constexpr const char* ColsLarge[] = { "0.407", "4.153", "7.9" };
constexpr const char* ColsLargeIndex[] = { "1.133", "4.413", "7.693" };
constexpr const char* ColsLargeSquare[] = { "1.027", "6.043" };
constexpr const char* ColsJumbo[] = { "0.41", "4.157", "7.903" };
constexpr const char* ColsNewSmall[] = { "1.137", "4.41", "7.683" };
constexpr const char* ColsSmallSquare[] = { "1.133", "4.42", "7.7" };
constexpr const char* ColsTarot[] = { "1.027", "6.05" };
// The mini sheet places two cards in each of three column pairs.
constexpr const char* ColsMini[] = { "0.407", "4.157", "7.907", "2.24", "5.99", "9.74" };

// Top edges, [r1] first; the poker rows also serve the mini sheet.
constexpr const char* RowsPoker[] = { "0.783", "3.533", "6.283", "9.033", "11.783", "14.533" };
constexpr const char* RowsBridge[] = { "0.283", "2.783", "5.283", "7.783", "10.283", "12.783", "15.283" };
constexpr const char* RowsBusiness[] = { "0.21", "2.41", "4.61", "6.81", "9.01", "11.21", "13.41", "15.61" };
constexpr const char* RowsDomino[]
    = { "0.783", "2.783", "4.783", "6.783", "8.783", "10.783", "12.783", "14.783" };
constexpr const char* RowsGiantIndex[] = { "3.167", "10.417" };
constexpr const char* RowsIndex[] = { "1.917", "7.163", "12.41" };
constexpr const char* RowsSquare[] = { "0.417", "4.163", "7.91", "11.657" };
constexpr const char* RowsLarge[] = { "0.787", "6.033", "11.28" };
constexpr const char* RowsLargeIndex[] = { "0.407", "6.153", "11.9" };
constexpr const char* RowsLargeSquare[] = { "2.567", "7.61", "12.653" };
constexpr const char* RowsJumbo[] = { "0.41", "6.157", "11.903" };
constexpr const char* RowsNewSmall[] = { "1.813", "4.063", "6.313", "8.563", "10.813", "13.063", "15.313" };
constexpr const char* RowsSmallIndex[] = { "3.407", "8.153", "12.9" };
constexpr const char* RowsSmallSquare[] = { "1.31", "4.56", "7.81", "11.063", "14.318" };
constexpr const char* RowsTarot[] = { "0.16", "3.113", "6.067", "9.02", "11.973", "14.927" };

// In every row the column count times the row count equals Cards (3 × 6 = 18 for poker, 6 × 6 = 36
// for mini), which ImageLines needs since it takes one place per card. The mini row must stay at
// index MiniSheet and the bridge row at BridgeSheet.
const SheetTemplate PrintPlayTemplates[] = {
    { "18 Poker Size Cards (2.5\" x 3.5\")", 18, "2.667", "3.667", 2.5, 3.5, Cols3a, RowsPoker,
        Placement::Rotated, "poker page" },
    { "21 Bridge Cards (2.25\" x 3.5\")", 21, "2.417", "3.667", 2.25, 3.5, Cols3a, RowsBridge,
        Placement::Rotated, "bridge page" },
    { "24 Business Cards (2\" x 3.5\")", 24, "2.167", "3.667", 2, 3.5, Cols3b, RowsBusiness,
        Placement::Rotated, "business page" },
    { "24 Domino Cards (1.75\" x 3.5\")", 24, "1.917", "3.667", 1.75, 3.5, Cols3a, RowsDomino,
        Placement::Rotated, "domino page" },
    { "4 Giant Index Cards (4.75\" x 7\")", 4, "4.917", "7.167", 4.75, 7, ColsGiantIndex, RowsGiantIndex,
        Placement::Upright, "giant index page" },
    { "9 Index Cards (3\" x 5\")", 9, "3.167", "5.167", 3, 5, Cols3c, RowsIndex, Placement::Upright,
        "index page" },
    { "12 Square Cards (3.5\" x 3.5\")", 12, "3.667", "3.667", 3.5, 3.5, ColsSquare, RowsSquare,
        Placement::Upright, "square page" },
    { "9 Large Cards (5\" x 3.5\")", 9, "3.667", "5.167", 3.5, 5, ColsLarge, RowsLarge, Placement::Upright,
        "large page" },
    { "9 Large Index Cards (3\" x 5.5\")", 9, "3.167", "5.667", 3, 5.5, ColsLargeIndex, RowsLargeIndex,
        Placement::Upright, "large index page" },
    { "6 Square Cards (4.75\" x 4.75\")", 6, "4.917", "4.917", 4.75, 4.75, ColsLargeSquare, RowsLargeSquare,
        Placement::Upright, "large square page" },
    { "9 Jumbo Cards (5.5\" x 3.5\")", 9, "3.667", "5.667", 3.5, 5.5, ColsJumbo, RowsJumbo,
        Placement::Upright, "jumbo page" },
    { "36 Mini Size Cards (1.75\" x 2.5\")", 36, "1.833", "2.667", 1.75, 2.5, ColsMini, RowsPoker,
        Placement::Upright, "mini page" },
    { "21 New Small Cards (2\" x 3\")", 21, "2.167", "3.167", 2, 3, ColsNewSmall, RowsNewSmall,
        Placement::Rotated, "new mini page" },
    { "9 Small Index Cards (3\" x 4.5\")", 9, "3.167", "4.667", 3, 4.5, Cols3c, RowsSmallIndex,
        Placement::Upright, "small index page" },
    { "15 Small Squares Cards (3\" x 3\")", 15, "3.167", "3.167", 3, 3, ColsSmallSquare, RowsSmallSquare,
        Placement::Upright, "small square page" },
    { "12 Tarot Cards (2.75\" x 4.75\")", 12, "2.917", "4.917", 2.75, 4.75, ColsTarot, RowsTarot,
        Placement::Rotated, "tarot" },
};

// Every Print & Play template is padded with empty lines up to this count; a longer one is left as
// it is.
constexpr int PrintPlayLineCount = 75;
// Index of the mini row in PrintPlayTemplates, the one sheet with paired columns, two card ranges
// and four guide lines.
constexpr int MiniSheet = 11;
constexpr int BridgeSheet = 1;
// The red guide starts this far in on both axes and is this much narrower and shorter than the
// black one.
constexpr double GuideInset = 0.167;

// The column labels in the order the cards of a row are placed; the mini sheet's pairs are
// "c1a", "c1b", "c2a", ... while every other sheet uses "c1", "c2", ...
QStringList PlacedColumnLabels(const SheetTemplate& sheet, bool isMini)
{
    QStringList labels;
    if (!isMini) {
        for (qsizetype column = 1; column <= qsizetype(sheet.Columns.size()); ++column)
            labels << u"[c%1]"_s.arg(column);
        return labels;
    }
    // Six mini columns make three pairs, labelled c1a, c1b, c2a, c2b, c3a, c3b; that is left to
    // right, as each b column lies 1.833 inch right of its a column.
    const qsizetype pairs = qsizetype(sheet.Columns.size()) / 2;
    for (qsizetype pair = 1; pair <= pairs; ++pair)
        labels << u"[c%1a]"_s.arg(pair) << u"[c%1b]"_s.arg(pair);
    return labels;
}

QStringList ColumnDefinitions(const SheetTemplate& sheet, bool isMini)
{
    QStringList lines;
    const qsizetype count = qsizetype(sheet.Columns.size());
    if (!isMini) {
        for (qsizetype column = 0; column < count; ++column)
            lines << u"[c%1]="_s.arg(column + 1) + QString::fromLatin1(sheet.Columns[column]);
        // The non-mini definitions end with one blank line.
        return lines << QString();
    }
    const qsizetype pairs = count / 2;
    for (const QChar group : { u'a', u'b' }) {
        // The first half of Columns defines the a labels and the second half the b labels, each
        // group followed by a blank line: c1a=0.407 but c1b=2.24.
        const qsizetype first = group == u'a' ? 0 : pairs;
        for (qsizetype pair = 0; pair < pairs; ++pair)
            lines << u"[c%1%2]="_s.arg(pair + 1).arg(group)
                    + QString::fromLatin1(sheet.Columns[first + pair]);
        lines << QString();
    }
    return lines;
}

QStringList RowDefinitions(const SheetTemplate& sheet)
{
    QStringList lines;
    for (qsizetype row = 0; row < qsizetype(sheet.Rows.size()); ++row) {
        const QString value = QString::fromLatin1(sheet.Rows[row]);
        // Values below 10 get a blank so that the row positions line up.
        const QString gap = value.toDouble() < 10 ? u" "_s : QString();
        // Poker rows give "[r1]= 0.783" and "[r5]=11.783".
        lines << u"[r%1]="_s.arg(row + 1) + gap + value;
    }
    return lines << QString();
}

QStringList GuideLines(const SheetTemplate& sheet, bool isMini)
{
    // range names the cards the two rectangles apply to and shift moves both left. The black
    // outline spans the full card size; the red one is GuideInset narrower, so a poker card's red
    // guide is 2.5 − 0.167 = 2.333 wide.
    const auto guides = [&](const QString& range, double shift) {
        const QString tail = u",EMPTY,0.02"_s;
        return QStringList {
            u"ROUNDRECT="_s + range + u","_s + FloatToGeneral(0.0835 - shift) + u",0.0835,"_s
                + FloatToGeneral(sheet.GuideWidth) + u","_s + FloatToGeneral(sheet.GuideHeight)
                + u",#000000"_s + tail,
            u"ROUNDRECT="_s + range + u","_s + FloatToGeneral(GuideInset - shift) + u","_s
                + FloatToGeneral(GuideInset) + u","_s + FloatToGeneral(sheet.GuideWidth - GuideInset) + u","_s
                + FloatToGeneral(sheet.GuideHeight - GuideInset) + u",#FF0000"_s + tail,
        };
    };
    // Every sheet but the mini gets two lines over all cards; the mini gets two per card group,
    // four in all, matching the "four" in PrintPlayLines' comment. With shift 0.0835 the second
    // group's black guide starts at x 0.
    if (!isMini)
        return guides(u"1-[cards]"_s, 0);
    // The mini sheet's second card of each pair has its guides moved to the left.
    return guides(u"[cards1]"_s, 0) + guides(u"[cards2]"_s, 0.0835);
}

QStringList ImageLines(const SheetTemplate& sheet, bool isMini)
{
    const QStringList columns = PlacedColumnLabels(sheet, isMini);
    const qsizetype rowCount = qsizetype(sheet.Rows.size());
    QStringList places;
    // Upright sheets fill row by row, left to right; rotated sheets fill column by column from the
    // rightmost, top to bottom, with [h] and [w] swapped and a trailing 90.
    if (sheet.Layout == Placement::Upright) {
        for (qsizetype row = 1; row <= rowCount; ++row)
            for (const QString& column : columns)
                places << column + u",[r%1],[w],[h]"_s.arg(row);
    } else {
        for (qsizetype column = columns.size() - 1; column >= 0; --column)
            for (qsizetype row = 1; row <= rowCount; ++row)
                places << columns[column] + u",[r%1],[h],[w],90"_s.arg(row);
    }
    QStringList lines;
    // Cards are written from the last down, yet the first line takes places[0]: for poker the line
    // with k = 17 gets the first place. k = 0 writes the card-number character alone, any other k
    // adds "-k".
    for (int k = sheet.Cards - 1; k >= 0; --k) {
        const QString card = k == 0 ? QString(CardNumberChar) : CardNumberChar + u"-%1"_s.arg(k);
        lines << u"IMAGE=0,\"card{("_s + card + u")Z000}.png\","_s + places[sheet.Cards - 1 - k];
    }
    return lines;
}

QStringList PrintPlayLines(const SheetTemplate& sheet, int index)
{
    // Only the mini sheet's index switches the layout; the flag changes columns, card ranges,
    // guides and one blank line.
    const bool isMini = index == MiniSheet;
    const QString cards = QString::number(sheet.Cards);
    QStringList lines { u"UNIT=INCH"_s, u"BORDER=NONE"_s, QString(),
        u"[w]="_s + QString::fromLatin1(sheet.Width), u"[h]="_s + QString::fromLatin1(sheet.Height),
        QString() };
    lines << ColumnDefinitions(sheet, isMini) << RowDefinitions(sheet);
    lines << CommentMarker + u"use multiples of %1 as the number of cards"_s.arg(cards)
          << u"[cards]="_s + cards;
    // These are the two ranges GuideLines uses for the a and b halves of the pairs.
    if (isMini)
        lines << u"[cards1]=1-[cards]$ab>a"_s << u"[cards2]=1-[cards]$ab>b"_s;
    lines << QString() << u"CARDSIZE=[w],[h]"_s << u"CANVASSIZE=12,18"_s;
    // Only the non-mini sheets get a blank line before the code marker.
    if (!isMini)
        lines << QString();
    lines << CommentMarker + u"Your code here"_s << QString();
    QString guideComment
        = CommentMarker + u"Comment the %1 lines below before uploading"_s.arg(isMini ? u"four"_s : u"two"_s);
    if (index == BridgeSheet)
        guideComment += u"',"_s;
    lines << guideComment << GuideLines(sheet, isMini) << QString();
    // One character per card: 18 poker cards give "abcdefghijklmnopqr", ending in "r"; the 36
    // characters cover the largest sheet, the mini's 36 cards.
    const QString letters = u"abcdefghijklmnopqrstuvwxyz0123456789"_s.left(sheet.Cards);
    lines << u"SAVE=1-[cards],\"card{"_s + CardNumberChar + u"Z000}.png\""_s
          << u"CANVASWORK=1-[cards]$"_s + letters + u">"_s + letters.back();
    lines << ImageLines(sheet, isMini);
    lines << u"SAVE=0,\""_s + QString::fromLatin1(sheet.PageName) + u"{("_s + CardNumberChar
            + IntegerDivisionChar + cards + u")Z00}.png\""_s;
    while (lines.size() < PrintPlayLineCount)
        lines << QString();
    return lines;
}

// Guards every table lookup in TemplateLines; a negative or too large index gives an empty list.
template <typename Entry> bool InRange(const Entry& table, int index)
{
    return index >= 0 && index < int(std::size(table));
}

} // namespace

QStringList TemplateCaptions(TemplateService service)
{
    QStringList captions;
    switch (service) {
    case TemplateService::Artscow:
        for (const SizedTemplate& entry : ArtscowTemplates)
            captions << QString::fromLatin1(entry.Caption);
        break;
    case TemplateService::PrintPlay:
        for (const SheetTemplate& sheet : PrintPlayTemplates)
            captions << QString::fromLatin1(sheet.Caption);
        break;
    case TemplateService::PrinterStudio:
        for (const GuidedTemplate& entry : PrinterStudioTemplates)
            captions << QString::fromLatin1(entry.Size.Caption);
        break;
    case TemplateService::Tgc:
        // The Game Crafter captions come from the card-type table, since TgcTemplates leaves its
        // own Caption null.
        for (const TTGC_Card& card : TgcCardTypes)
            captions << QString(card.Caption);
        break;
    }
    return captions;
}

QStringList TemplateLines(TemplateService service, int index)
{
    switch (service) {
    case TemplateService::Artscow:
        return InRange(ArtscowTemplates, index) ? ArtscowLines(ArtscowTemplates[index]) : QStringList();
    case TemplateService::PrintPlay:
        return InRange(PrintPlayTemplates, index) ? PrintPlayLines(PrintPlayTemplates[index], index)
                                                  : QStringList();
    case TemplateService::PrinterStudio:
        // Index 0 is the mini row, the only one whose rule is one character longer.
        return InRange(PrinterStudioTemplates, index)
            ? PrinterStudioLines(PrinterStudioTemplates[index], index == 0)
            : QStringList();
    case TemplateService::Tgc:
        // The row is passed on so TgcLines can pick the hex and circle shapes.
        return InRange(TgcTemplates, index) ? TgcLines(TgcTemplates[index], index) : QStringList();
    }
    // Reached only for a value that is none of the enumerators; it gives no lines.
    return {};
}

QString ApplyCommentPrefix(const QString& line, const QString& prefix)
{
    QString result = line;
    // Only the first marker is replaced; every marker these templates write sits at the start of
    // its line, one per line. Lines without it come back unchanged.
    const qsizetype at = result.indexOf(CommentMarker);
    if (at >= 0)
        result.replace(at, CommentMarker.size(), prefix);
    return result;
}
