// Checks of the directives that write card files, keep settings of the stored card, and fetch
// or run things while the script is validated (FOLDER, DEPTH, DOWNLOAD, BATCH).
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Bitmaps.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "input/u_Download.h"
#include "input/u_ImageReaders.h"

#include <QDir>
#include <QFileInfo>

namespace {

using enum ParamKind;
using enum ParamPresence;

// Per-directive rules, built once, that CheckByTable applies before CheckOutputDirective makes its
// own tests. SAVE joins two count masks, so it accepts exactly 2 items or 6 to 14. Items 7 and 8
// of SAVE and most items of COLORS get no table test here.
const QHash<QString, DirectiveRule>& OutputRules()
{
    static const QHash<QString, DirectiveRule> rules {
        { "SAVE",
            { ParamCounts { CountsOf({ 2 }).Mask | CountsFrom(6, 14).Mask },
                { { 0, Range }, { 2, Position, IfGiven }, { 3, Position, IfGiven }, { 4, Position, IfGiven },
                    { 5, Position, IfGiven }, { 6, PlainColour, IfGivenNotEmpty }, { 9, Expression, IfGivenNotEmpty },
                    { 10, Expression, IfGivenNotEmpty }, { 11, Expression, IfGivenNotEmpty },
                    { .Index = 12,
                        .Kind = Flags,
                        .When = IfGiven,
                        .Head = u"Invalid SAVE flags <",
                        .List = u"A/S/K/F/C/R/T/L/W/E/B/N",
                        .Letters = u"ASKFCRTLWEBN" },
                    { 13, Number, IfGiven } } } },
        { "STORE", { CountsOf({ 2 }), { { 0, Range }, { .Index = 1, .Kind = OnOff, .Head = u"Invalid store value <" } } } },
        { "CMYK",
            { CountsFrom(2, 5),
                { { 0, Range }, { .Index = 1, .Kind = OnOff, .Head = u"Invalid CMYK value <" },
                    { .Index = 3,
                        .Kind = Keyword,
                        .When = IfGivenNotEmpty,
                        .Head = u"Invalid color space <",
                        .List = u"AUTO/GRAY/RGB/CMYK/YCBCR/YCBCRK/YCCK" },
                    { 4, WholeNumber, IfGiven } } } },
        { "PNGCOMP",
            { CountsOf({ 2, 3 }),
                { { 0, Range },
                    { .Index = 2,
                        .Kind = Keyword,
                        .When = IfGiven,
                        .Head = u"Invalid filter <",
                        .List = u"NONE/SUB/UP/AVERAGE/PAETH" } } } },
        { "COLORS", { CountsFrom(2, 6), { { 0, Range } } } },
        { "COLOR", { CountsOf({ 2, 3 }), { { 0, Range }, { 1, Colour, IfGivenNotEmpty } } } },
        { "LOG", { CountsOf({ 2, 3 }), { { 0, Range } } } },
    };
    return rules;
}

// The canvas depth codes of 4, 8, 16 and 24 bits.
std::optional<uint8_t> DepthCode(int32_t bits)
{
    switch (bits) {
    case 4: return uint8_t(0);
    case 8: return uint8_t(1);
    case 16: return uint8_t(2);
    case 24: return uint8_t(3);
    default: return std::nullopt;
    }
}

bool IsImageFileName(const QString& file)
{
    // The lower-cased extension, with its dot, is matched against this list. It decides whether a
    // downloaded file must also read as an image.
    static const QStringList kinds { ".bmp", ".jpg", ".jpeg", ".png", ".gif", ".tif", ".tiff" };
    return kinds.contains(LowerFileExt(file));
}

// The part of an address after its last "/".
QString AddressFileName(const QString& address) { return address.mid(address.lastIndexOf(u'/') + 1); }

// Text is unquoted only when IsQuoted accepts it, so a name with one stray quote stays unchanged.
QString Unquoted(const QString& text) { return IsQuoted(text) ? StripQuotes(text) : text; }

// What a validation that nobody watches, or that only previews, must never start.
bool MayRunBatches()
{
    // Quick builds, one-card builds and automatic re-validation all return false, so none of them
    // can start a batch.
    const MainWindowServices& window = MainWindow();
    return !window.QuickBuild && !window.BuildingOneCard && !window.LinkAutoValidating;
}

} // namespace

void ValidationRun::CheckOutputDirective(DirectiveLine& line)
{
    // When the table rejects the line's shape, CheckByTable returns false and none of the extra
    // tests below run.
    if (!CheckByTable(line, OutputRules()))
        return;
    const QString& name = line.Parts.Name;
    const TStringListD& p = line.Params;
    // Unlike ParamGiven, an item here must also be non-empty to count as given.
    const auto given = [&](qsizetype i) { return i < p.size() && !p[i].isEmpty(); };
    // Only the long form of SAVE has a size; the 2-item form has no items 4 and 5.
    if (name == u"SAVE" && p.size() >= 6)
        Engine.WarnZeroSize(p[4], p[5], Deck.GetLineOrigin(line.Index));
    if (name == u"CMYK" && given(2) && Deck.FindDeckFile(NormalizePath(p[2])).isEmpty())
        ReportWarningSkipLine(QStringLiteral("ICC profile not found: ") + p[2], line.Index);
    // A braced level passes without a test. Otherwise the level must be an integer from 0 to 9, so
    // "10" or "x" disables the line.
    if (name == u"PNGCOMP" && !IsBraced(p[1])) {
        const std::optional<int32_t> level = TryStrToInt(p[1]);
        if (!level || *level < 0 || *level > 9)
            ReportWarningSkipLine(QStringLiteral("Invalid compression level <") + p[1] + u'>', line.Index);
    }
    // Every item after the range is tested, but empty items are skipped.
    if (name == u"COLORS")
        for (qsizetype i = 1; i < p.size(); ++i)
            if (given(i) && !IsColorsValueText(p[i]))
                ReportWarningSkipLine(QStringLiteral("Invalid color <") + p[i] + u'>', line.Index);
    if (name == u"COLOR" && given(2) && !IsBriConSatText(p[2]))
        ReportWarningSkipLine(QStringLiteral("Invalid Brightness/Contrast/Saturation <") + p[2] + u'>', line.Index);
}

void ValidationRun::CheckDepth(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2 })))
        return;
    const QString& range = line.Params[0];
    const QString& depth = line.Params[1];
    // The range result is taken here because CheckRange only reports. Both results decide below
    // whether anything is stored.
    const bool rangeOk = IsValidRangeText(range);
    CheckRange(line, range);
    const bool depthOk = IsNumericExprSeqText(depth);
    if (!depthOk)
        ReportWarningSkipLine(QStringLiteral("Invalid expression <") + depth + u'>', line.Index);
    // The depth is stored only when both items pass and the range takes in 0. A depth that is an
    // expression rather than a literal integer stores nothing.
    if (!rangeOk || !depthOk || !NumberInRangeList(range, 0))
        return;
    // For example, "16" gives code 2. A value such as "12" maps to nothing and leaves the depth
    // unchanged.
    if (const std::optional<int32_t> bits = TryStrToInt(depth))
        if (const std::optional<uint8_t> code = DepthCode(*bits))
            Deck.CanvasDepth = *code;
}

void ValidationRun::CheckFolder(DirectiveLine& line)
{
    if (AcceptParamCount(line, CountsOf({ 1 })) && !Deck.SetFolder(line.Params[0]))
        ReportWarningSkipLine(QStringLiteral("Folder not found: ") + line.Params[0], line.Index);
}

void ValidationRun::DownloadFile(const QString& address, const QString& fileName, int32_t line)
{
    // A relative name is resolved against the deck folder, so "img/a.png" lands inside that
    // folder.
    const QString file = QFileInfo(fileName).isAbsolute() ? fileName : QDir(Deck.Folder).filePath(NormalizePath(fileName));
    // An existing file is never fetched again, and a quick build never downloads at all.
    if (MainWindow().QuickBuild || QFileInfo::exists(file))
        return;
    if (!IsHttpUrl(address)) {
        ReportWarningSkipLine(
            QStringLiteral("The filename must start with <http://> or with <https://> : ") + Deck.WorkLines.value(line), line);
        return;
    }
    // mkpath creates every missing folder above the file; if it fails, nothing is fetched.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        ReportWarningSkipLine(QStringLiteral("Unable to create folder for file <") + file + QStringLiteral("> : ")
                + Deck.WorkLines.value(line),
            line);
        return;
    }
    const bool fetched = DownloadUrlToFile(address, file);
    // A fetched file with a non-image extension is accepted as it is. An image file must also
    // yield a non-empty size from GetImageFileSize.
    if (fetched && (!IsImageFileName(file) || !GetImageFileSize(file).isEmpty()))
        return;
    // A failed or unreadable fetch is deleted, so the next run does not find it and skip it as
    // already present.
    QFile::remove(file);
    ReportWarningSkipLine(QStringLiteral("Error during download of <") + address + u'>', line);
}

void ValidationRun::CheckDownload(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    const TStringListD& p = line.Params;
    // Without "|" there is a single download. The file name defaults to the part of the address
    // after its last "/".
    if (!p[0].contains(u'|')) {
        const QString name = p.size() == 2 ? p[1] : AddressFileName(p[0]);
        DownloadFile(Unquoted(p[0]), Unquoted(name), line.Index);
        return;
    }
    const TStringListD addresses = SplitSequence(p[0]);
    const TStringListD names = p.size() == 2 ? SplitSequence(p[1]) : TStringListD();
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        // Names are reused in turn: with 3 addresses and 2 names, the third address takes the
        // first name.
        QString name = names.isEmpty() ? AddressFileName(addresses[i]) : names[i % names.size()];
        // The card-number marker in braces becomes the 1-based position, so the second address
        // gets "2". Text expressions and function calls are expanded after that.
        name.replace(u'{' + DMBase().CardNumberChar + u'}', QString::number(i + 1));
        name = ExpandTextExpressions(name, Deck.Counters, &Deck.Labels, true);
        if (HasFunctionCall(name, true))
            name = Engine.ExpandFunctions(Deck, name);
        DownloadFile(Unquoted(addresses[i]), Unquoted(name), line.Index);
    }
}

void ValidationRun::CheckBatch(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    const QString name = NormalizePath(line.Params[0]);
    const QString file = Deck.FindDeckFile(name);
    if (file.isEmpty()) {
        ReportWarningSkipLine(QStringLiteral("Batch file not found <") + name + u'>', line.Index);
        return;
    }
    // There is no command interpreter for ".bat" files here: batches are shell scripts.
    if (LowerFileExt(file) != u".sh") {
        ReportWarningSkipLine(QStringLiteral("Only batch files are allowed <") + name + u'>', line.Index);
        return;
    }
    // Lines of branches that are not taken, previews and re-validations never run anything.
    if (!Deck.IsIfActive() || !Deck.IsSelectActive() || !MayRunBatches())
        return;
    // EnableBatch 2 runs batches without asking. 1 asks, with No as the default answer. Any other
    // value never runs them.
    const int32_t permission = DMBase().EnableBatch;
    const bool permitted = permission == 2
        || (permission == 1
            && AskQuestion(QStringLiteral("Do you want to execute this batch? \n") + file, QuestionButtons::YesNo,
                   MessageAnswer::No)
                == MessageAnswer::Yes);
    QString flags = QStringLiteral("V");
    if (line.Params.size() == 2) {
        // The flags are tested before the permission check, so bad flags disable the line even
        // when the batch will not run.
        if (!IsFlagsText(line.Params[1], u"VSCE", false)) {
            ReportWarningSkipLine(QStringLiteral("Invalid BATCH flags <") + line.Params[1]
                    + QStringLiteral(">, only V/S/C/E are accepted"),
                line.Index);
            return;
        }
        flags = line.Params[1].toUpper();
    }
    if (!permitted)
        return;
    // The batch is recorded for the build. The V flag, which is on by default, also runs it now,
    // and a non-empty error text disables the line.
    Deck.AddBatch(file, flags);
    if (flags.contains(u'V'))
        if (const QString error = Deck.RunBatch(file, 0); !error.isEmpty())
            ReportWarningSkipLine(error, line.Index);
}
