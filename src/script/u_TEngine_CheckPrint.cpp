// Checks of the print and page-file directives: PRINT and RENDER choose the cards to print or
// build; SAVEPDF, SAVEPAGES, SAVEGIFA and MERGEPDF record files to write after the build;
// BOOKMARK marks a script line in the editor.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Outputs.h"

namespace {

// The flag letters of SAVEPDF and SAVEGIFA.
constexpr QStringView kPdfFlags = u"AJSNLDMCO";
constexpr QStringView kGifFlags = u"OPT";

// Of several compression letters the last of N, L, D, M wins, whatever their order.
uint8_t PdfCompression(QStringView flags)
{
    // Unless a letter of NLDM is given, the level stays 2, the index D would give. The loop runs
    // through the letters in NLDM order, so flags "MN" give 3: N sets 0, then M sets 3.
    uint8_t compression = 2;
    const QStringView letters = u"NLDM";
    for (uint8_t level = 0; level < letters.size(); ++level)
        if (flags.contains(letters[level]))
            compression = level;
    return compression;
}

// Scripts written on Windows may name the profile in another letter case.
bool ProfileExists(const QString& name)
{
    // The path is normalized first and then looked up in any letter case. An empty result means
    // the profile is not found.
    return !FindFileIgnoringCase(NormalizePath(name)).isEmpty();
}

} // namespace

void ValidationRun::CheckPrint(DirectiveLine& line)
{
    // The keyword is matched in upper case with blanks trimmed. The range test and the stored
    // filter use the quote-stripped text as written, so braced values in it are expanded only
    // after the text passes IsValidRangeText.
    const QString text = StripQuotes(line.Parts.Params);
    const QString keyword = TrimBlanks(UpperAscii(text));
    if (keyword == u"DUPLEX") {
        Deck.PrintDuplex = true;
    } else if (keyword == u"FOLD") {
        Deck.PrintFold = true;
    } else if (keyword == u"COMPARE") {
        Deck.PrintCompare = true;
    } else if (IsValidRangeText(text)) {
        Deck.Store->SetFilterRange(ExpandForCheck(text));
    } else {
        ReportWarningSkipLine(QStringLiteral("Wrong range <") + text + u'>', line.Index);
    }
}

void ValidationRun::CheckRender(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2, 3, 4 })))
        return;
    const TStringListD& p = line.Params;
    // The flag is set first and cleared by whichever card fails to parse, so it stays true only
    // when both the first and the last card are whole numbers.
    m_renderRangeGiven = true;
    // A braced item is expanded before parsing, and a plain item is parsed as it stands. A failed
    // parse gives no value.
    const auto card
        = [this](const QString& item) { return TryStrToInt(IsBraced(item) ? ExpandForCheck(item) : item); };
    // A card that is no whole number leaves the build range to the card count.
    if (const std::optional<int32_t> first = card(p[0])) {
        Deck.SetRangeStart(*first);
        Deck.RenderUsed = true;
    } else {
        m_renderRangeGiven = false;
    }
    if (const std::optional<int32_t> last = card(p[1])) {
        Deck.SetRangeEnd(*last);
        Deck.RenderUsed = true;
    } else {
        m_renderRangeGiven = false;
    }
    // The third item is optional. When it is absent or blank, no rendering entry is added, though
    // the range items above still take effect.
    const QString name = p.size() >= 3 ? UpperAscii(TrimBlanks(p[2])) : QString();
    if (p.size() == 4) {
        // A valid fourth range raises the highest card to the range's largest card before it is
        // stored. An invalid one only warns and leaves RenderRange unchanged; the name is still
        // handled.
        if (IsValidRangeText(p[3])) {
            RaiseHighestCard(Deck.GetRangeMaxCard(p[3]), line.Index);
            Deck.RenderRange = p[3];
        } else {
            ReportWarningSkipLine(QStringLiteral("Wrong range <") + p[3] + u'>', line.Index);
        }
    }
    if (name.isEmpty())
        return;
    // The index that AddRender returns picks the caption. The rendering is added to the window and
    // then selected.
    const int32_t entry = Deck.AddRender(name);
    MainWindowServices& window = MainWindow();
    window.SelectRendering(window.AddRendering(Deck.RenderCaption(entry)));
}

void ValidationRun::CheckSavePdf(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2, 3 })))
        return;
    const TStringListD& p = line.Params;
    TDeck::TPDFData output;
    output.File = p[0];
    if (p.size() >= 2) {
        const QString flags = UpperAscii(p[1]);
        // The flags are compared in upper case, so lower-case letters count. Only when FlagsParam
        // accepts the item are the flags applied; otherwise the output keeps its defaults.
        if (FlagsParam(line, p[1], kPdfFlags, false, u"Invalid SAVEPDF flags <")) {
            output.PdfA = flags.contains(u'A');
            output.Jpeg = flags.contains(u'J');
            output.ScaleDown = flags.contains(u'S');
            output.Cmyk = flags.contains(u'C');
            output.OpenAfter = flags.contains(u'O');
            output.Compression = PdfCompression(flags);
        }
    }
    if (p.size() == 3) {
        if (ProfileExists(p[2]))
            output.IccProfile = p[2];
        else
            ReportWarningSkipLine(QStringLiteral("ICC profile not found: ") + p[2], line.Index);
    }
    // The output is added even when its flags or its profile were rejected.
    Deck.AddPdfOutput(output);
}

void ValidationRun::CheckSavePages(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 5)))
        return;
    const TStringListD& p = line.Params;
    TDeck::PageImageOutput output;
    // Quotes and blanks are removed first, then braced values are expanded.
    output.File = TrimBlanks(StripQuotes(p[0]));
    if (HasBraces(output.File))
        output.File = ExpandForCheck(output.File);
    // The output stays "OFF" unless a non-empty second item passes the on/off check. That item is
    // then stored in upper case.
    output.Cmyk = QStringLiteral("OFF");
    const ParamRule cmykSwitch { .Index = 1,
        .Kind = ParamKind::OnOff,
        .When = ParamPresence::IfGivenNotEmpty,
        .Head = u"Invalid CMYK value <" };
    if (p.size() >= 2 && !p[1].isEmpty() && CheckParam(line, cmykSwitch))
        output.Cmyk = UpperAscii(p[1]);
    if (p.size() >= 3 && !p[2].isEmpty()) {
        if (ProfileExists(p[2]))
            output.Profile = p[2];
        else
            ReportWarningSkipLine(QStringLiteral("ICC profile not found: ") + p[2], line.Index);
    }
    // Items four and five are copied without any test.
    output.TransparentColor = p.value(3);
    output.MaskFile = p.value(4);
    Deck.AddPageImageOutput(output);
}

void ValidationRun::CheckSaveGifA(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsFrom(1, 4)))
        return;
    const TStringListD& p = line.Params;
    // The extension of the given path is replaced by ".gif".
    Deck.GifFile = StripFileExt(NormalizePath(p[0])) + u".gif";
    // The delay is 1000 both when the item is absent and when it is no whole number.
    Deck.GifDelay = p.size() >= 2 ? TryStrToInt(p[1]).value_or(1000) : 1000;
    if (p.size() >= 3) {
        const QString flags = UpperAscii(p[2]);
        if (FlagsParam(line, p[2], kGifFlags, false, u"Invalid SAVEGIFA flags <")) {
            Deck.GifOnePalette = flags.contains(u'O');
            Deck.GifPacked = flags.contains(u'P');
            Deck.GifTransparent = flags.contains(u'T');
        }
    }
    if (p.size() == 4)
        Deck.GifTransColor = UpperAscii(TrimBlanks(p[3]));
}

void ValidationRun::CheckMergePdf(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2, 3, 4 })))
        return;
    const TStringListD& p = line.Params;
    TDeck::PdfMerge merge;
    // The file names, range and rotation are only expanded here, with no other test.
    merge.Result = ExpandForCheck(p[0]);
    merge.Source = ExpandForCheck(p[1]);
    if (p.size() >= 3)
        merge.Range = ExpandForCheck(p[2]);
    if (p.size() == 4)
        merge.Rotation = ExpandForCheck(p[3]);
    Deck.AddPdfMerge(merge);
}

void ValidationRun::CheckBookmark(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    const TStringListD& p = line.Params;
    const std::optional<int32_t> bookmark = TryStrToInt(p[0]);
    // Only bookmarks 0 to 9 are accepted. Any other value, or a non-number, warns and skips the
    // line.
    if (!bookmark || *bookmark < 0 || *bookmark > 9) {
        ReportWarningSkipLine(QStringLiteral("Invalid bookmark <") + p[0] + u'>', line.Index);
        return;
    }
    // An offset that is no whole number counts as 0.
    const int64_t offset = p.size() == 2 ? TryStrToInt(p[1]).value_or(0) : 0;
    const std::optional<int32_t> origin = TryStrToInt(Deck.GetLineOrigin(line.Index));
    if (!origin)
        return;
    // The sum is taken in 64 bits, so it cannot overflow before the check. With origin 10 and
    // offset -15 the target is -5, and no bookmark is set.
    const int64_t target = *origin + offset;
    if (target >= 1 && target <= INT32_MAX)
        MainWindow().SetBookmark(*bookmark, 1, int32_t(target));
}
