// Checks of the page decorations and PDF form fields: PAGEFONT sets the font of the HEADER,
// FOOTER and PAGETEXT lines after it; HEADER, FOOTER, PAGETEXT, PAGESHAPE and PAGEIMAGE are
// handed to the deck for the page output; MODULEPDF queues a form field for the build's end.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_PageDecorations.h"
#include "deck/u_TDeck.h"
#include "script/u_PdfFieldItems_p.h"

namespace {

constexpr QStringView kStyleLetters = u"BIUS";
constexpr QStringView kPageTextFlags = u"EO";
constexpr QStringView kPageShapeFlags = u"EOTRBLHVDGAISM12345FQ";
constexpr QStringView kPageImageFlags = u"PEO";

// Upper-cases the letters, then sets the bit of each style letter found anywhere in them. Order
// and repeats don't matter: "bu" and "UBB" both give 1 + 4 = 5, and empty text gives 0.
uint8_t StyleBits(QStringView letters)
{
    const QString upper = UpperAscii(letters);
    uint8_t bits = 0;
    for (qsizetype i = 0; i < kStyleLetters.size(); ++i)
        if (upper.contains(kStyleLetters[i]))
            bits |= uint8_t(1u << i);
    return bits;
}

} // namespace

// Needs exactly four items: font, size, style letters and colour. Each item is tested on its own.
// A bad one is reported while the good ones still change m_pageFont, the font that later label and
// page text checks read.
void ValidationRun::CheckPageFont(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 4 })))
        return;
    const TStringListD& p = line.Params;
    // An unknown font keeps the name set by an earlier PAGEFONT line and is recorded in the deck
    // as missing.
    if (FontExists(p[0])) {
        m_pageFont->Name = p[0];
    } else {
        ReportWarningSkipLine(QStringLiteral("Unknown font <") + p[0] + u'>', line.Index);
        Deck.AddMissingFont(p[0]);
    }
    // The 10 is used only if text that passed the decimal test still fails to convert.
    if (IsDecimalText(p[1]))
        m_pageFont->Size = TryStrToInt(p[1]).value_or(10);
    else
        ReportWarningSkipLine(QStringLiteral("Invalid size <") + p[1] + u'>', line.Index);
    if (IsFlagsText(p[2], kStyleLetters, false))
        m_pageFont->Style = StyleBits(p[2]);
    else
        ReportWarningSkipLine(QStringLiteral("Invalid style (B/I/U/S) <") + p[2] + u'>', line.Index);
    // An empty colour that passes the test is set to colour 0 rather than going through the deck's
    // parser.
    if (!IsColorText(p[3]))
        ReportWarningSkipLine(QStringLiteral("Invalid color <") + p[3] + u'>', line.Index);
    else
        m_pageFont->Color = p[3].isEmpty() ? TColor(0) : Deck.ParseColor(p[3]);
}

// Items are range, text and an optional alignment, which defaults to CENTER. The range and the
// alignment are both tested before returning, so both faults are reported on one line.
void ValidationRun::CheckPageLabel(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2, 3 })))
        return;
    const TStringListD& p = line.Params;
    bool valid = IsValidRangeText(p[0]);
    if (!valid)
        ReportWarningSkipLine(QStringLiteral("Wrong range <") + p[0] + u'>', line.Index);
    const QString alignment = p.size() == 3 ? UpperAscii(p[2]) : QStringLiteral("CENTER");
    if (p.size() == 3 && !IsHorzAlignText(p[2])) {
        ReportWarningSkipLine(QStringLiteral("Invalid alignment <") + p[2]
                + QStringLiteral(">, only LEFT/CENTER/RIGHT are accepted"),
            line.Index);
        valid = false;
    }
    if (!valid)
        return;
    PageDecorations& decor = *Deck.Decorations;
    // Only the name HEADER picks the header lists; any other directive name that reaches this
    // check adds to the footer.
    PageLabelLists& lists = line.Parts.Name == u"HEADER" ? decor.Header : decor.Footer;
    // The label takes text p[1], range p[0] and the page font as it stands at this line.
    PageDecorations::AddLabel(lists, alignment, { p[1], p[0], *m_pageFont });
}

// TestValue comes before the && so that all four positions are tested and reported even after one
// has failed.
bool ValidationRun::CheckPagePositions(const DirectiveLine& line)
{
    const ParamRule position { .Kind = ParamKind::Position };
    bool valid = true;
    for (int i = 0; i < 4; ++i)
        valid = TestValue(line, line.Params[i], position) && valid;
    return valid;
}

// The even indexes (x and width) are evaluated against the across side and the odd ones (y and
// height) against the down side, then converted from deck units to cm. With Portrait false,
// PageWidth 63 and PageHeight 88, x and width use 88 and y and height use 63.
std::array<double, 4> ValidationRun::PagePositionsCm(const DirectiveLine& line)
{
    // Shares of a landscape page run across it: x and width take the page height.
    const double across = Deck.Portrait ? Deck.PageWidth : Deck.PageHeight;
    const double down = Deck.Portrait ? Deck.PageHeight : Deck.PageWidth;
    std::array<double, 4> cm {};
    for (int i = 0; i < 4; ++i) {
        const double side = i % 2 == 0 ? across : down;
        cm[size_t(i)] = UnitToCm(Deck.Units, Deck.EvalCoordinateText(line.Params[i], 100, 100, side));
    }
    return cm;
}

// Items are four positions, flags, text and an optional angle. Positions and flags are all tested
// before the line is dropped.
void ValidationRun::CheckPageText(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 6, 7 })))
        return;
    const TStringListD& p = line.Params;
    bool valid = CheckPagePositions(line);
    valid = FlagsParam(line, p[4], kPageTextFlags, false, u"Invalid PAGETEXT flags <") && valid;
    if (!valid)
        return;
    const std::array<double, 4> cm = PagePositionsCm(line);
    TObjText text;
    text.PosX = cm[0];
    text.PosY = cm[1];
    text.Width = cm[2];
    text.Height = cm[3];
    text.Text = TrimBlanks(p[5]);
    text.FontName = m_pageFont->Name;
    text.FontSize = m_pageFont->Size;
    text.FontStyle = m_pageFont->Style;
    text.Color = m_pageFont->Color;
    // An angle that does not convert to a whole number becomes 0 without a warning.
    text.Angle = p.size() == 7 ? TryStrToInt(p[6].trimmed()).value_or(0) : 0;
    // The flags are stored upper-cased and trimmed next to the text, so "e " and "E" are stored
    // the same.
    Deck.Decorations->PageTexts.emplace_back(TrimBlanks(UpperAscii(p[4])), text);
}

// Items are four positions, flags, colour and an optional range. All of them are tested before the
// line is dropped.
void ValidationRun::CheckPageShape(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 6, 7 })))
        return;
    const TStringListD& p = line.Params;
    bool valid = CheckPagePositions(line);
    valid = FlagsParam(line, p[4], kPageShapeFlags, false, u"Invalid PAGESHAPE flags <") && valid;
    if (!IsColorText(p[5])) {
        ReportWarningSkipLine(QStringLiteral("Invalid color <") + p[5] + u'>', line.Index);
        valid = false;
    }
    if (!valid)
        return;
    const std::array<double, 4> cm = PagePositionsCm(line);
    TObjShape shape;
    shape.PosX = cm[0];
    shape.PosY = cm[1];
    shape.Width = cm[2];
    shape.Height = cm[3];
    shape.Color = Deck.ParseColor(p[5]);
    // Without a seventh item the shape gets an empty range.
    shape.Range = p.size() == 7 ? TrimBlanks(p[6]) : QString();
    Deck.Decorations->PageShapes.emplace_back(TrimBlanks(UpperAscii(p[4])), shape);
}

// The image name is stored before any test. An image reported as invalid therefore stays set, and
// only gets a warning. Its flags change only when a valid second item is given; otherwise the
// values from an earlier PAGEIMAGE line stay.
void ValidationRun::CheckPageImage(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    const TStringListD& p = line.Params;
    PageDecorations& decor = *Deck.Decorations;
    decor.PageImage = p[0];
    // A SAVE line may write the image during the build.
    if (!Deck.HasSaveLine && !Deck.CheckImageFiles(p[0], line.Index, Log))
        ReportWarningOnly(QStringLiteral("Invalid image <") + p[0] + u'>', line.Index);
    if (p.size() < 2)
        return;
    if (!IsFlagsText(p[1], kPageImageFlags, false)) {
        ReportWarningSkipLine(QStringLiteral("Invalid PAGEIMAGE flags (P/E/O) <") + p[1] + u'>', line.Index);
        return;
    }
    const QString flags = UpperAscii(p[1]);
    decor.PageImageProportional = flags.contains(u'P');
    decor.PageImageSkipEven = flags.contains(u'E');
    decor.PageImageSkipOdd = flags.contains(u'O');
}

// Items 0, 1, 2 and 7 have their expressions expanded before the items are turned into a form
// field. The size guard is needed because item 7 exists only on lines of eight or more items. The
// lambda lets the converter report its faults against this line.
void ValidationRun::CheckModulePdf(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(7, 12)))
        return;
    QStringList items = line.Params;
    for (const int i : { 0, 1, 2, 7 })
        if (i < items.size())
            items[i] = ExpandForCheck(items[i]);
    const auto report = [&](const QString& message) { ReportWarningSkipLine(message, line.Index); };
    Deck.AddPdfFormField(PdfFieldFromItems(Deck, items, report));
}
