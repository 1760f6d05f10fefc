/*
 * Writes the files a deck asked for once its cards are built. WriteBuildOutputs runs each kind of
 * request in a fixed order: page images, then PDF files, the GIF animation, merges and form
 * fields. Page images and PDFs come from the deck's page report. Pages are rendered one by one and
 * written directly as PNG or JPEG, or handed to the engine's SAVE when a transparent colour or
 * mask is asked for; any other extension becomes BMP. Names without a folder are resolved into the
 * deck's folder and the folder is created before writing. PDF and GIF failures are logged and also
 * appended to deck.UnsavedOutputs, while page-image failures are only logged.
 */
#include "u_BuildOutputs.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Files.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Messages.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TLog.h"
#include "output/u_Ghostscript.h"
#include "output/u_ImageWriters.h"
#include "output/u_PdfFiles.h"
#include "output/u_TPageReport.h"
#include "script/u_TEngine.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString PageFileName(const QString& base, int32_t page, const QString& extension)
{
    // The page number is not padded: base "out/deck", page 3 and "png" give "out/deck_3.png".
    return base + u'_' + QString::number(page) + u'.' + extension;
}

// SAVE's parameters for a whole page: card 0, the file, the page from its top left corner, and
// the transparent colour and mask of the request.
QString PngSaveParams(const TDeck& deck, const TDeck::PageImageOutput& request, const QString& fileName)
{
    // A landscape deck swaps the page's sides, so width comes from PageHeight.
    const double width = deck.Portrait ? deck.PageWidth : deck.PageHeight;
    const double height = deck.Portrait ? deck.PageHeight : deck.PageWidth;
    TStringListD params;
    params << QStringLiteral("0") << fileName << QStringLiteral("0") << QStringLiteral("0")
           << SaveLength(deck, width, deck.ZoomX) << SaveLength(deck, height, deck.ZoomY);
    // The colour is also passed when only a mask is given, even if it is empty, so that the mask
    // stays at its position in the list.
    if (!request.TransparentColor.isEmpty() || !request.MaskFile.isEmpty())
        params << request.TransparentColor;
    if (!request.MaskFile.isEmpty())
        params << QString() << request.MaskFile;
    return params.GetCommaText();
}

// Stops at the first page that renders null (without logging) or fails to write, so the later
// pages of that request are not written.
void SavePagePictures(TEngine& engine, TDeck& deck, const TDeck::PageImageOutput& request, const QString& file,
    const QString& extension, TLog& log)
{
    TPageReport& report = PageReportOf(deck);
    const QString base = StripFileExt(file);
    ImageWriteOptions options = DeckImageWriteOptions(deck);
    options.Dpi = deck.Dpi;
    // Only the exact text "ON" turns CMYK on, since the comparison is case-sensitive.
    options.Cmyk = request.Cmyk == u"ON";
    options.IccProfile = request.Profile;
    // SAVE makes the transparent colour and the mask; a plain page keeps its exact size.
    const bool throughSave
        = extension == u"png" && (!request.TransparentColor.isEmpty() || !request.MaskFile.isEmpty());
    for (const PlannedPage& page : report.LayoutPages()) {
        const QString name = PageFileName(base, page.Number, extension);
        QImage image = report.RenderPage(page, deck.Dpi, name);
        if (image.isNull())
            return;
        if (throughSave) {
            // The engine writes the file itself; continue skips the direct writers below.
            engine.DoSave(image, deck, PngSaveParams(deck, request, name), 0, true, -1);
            continue;
        }
        const FileResult written
            = extension == u"png" ? SavePngFile(image, name, options) : SaveJpegFile(image, name, options);
        if (!written) {
            log.AddProblem(
                QStringLiteral("Unable to write <") + name + QStringLiteral("> : ") + written.Error);
            return;
        }
    }
}

} // namespace

namespace {

// A name without folder lies in the deck's folder.
QString InDeckFolder(const TDeck& deck, const QString& name)
{
    QString file = NormalizePath(name.trimmed());
    // A name still free of '/' after normalising counts as folderless; with an empty deck folder
    // it stays relative.
    if (!file.contains(u'/') && !deck.Folder.isEmpty())
        file = QDir(deck.Folder).filePath(file);
    return file;
}

bool MakeFolderOf(const QString& file)
{
    // mkpath also returns true when the folder already exists.
    return QDir().mkpath(QFileInfo(file).absolutePath());
}

// A name that began with "?" is written only when the file is not there or the user agrees.
bool MayOverwrite(const QString& file)
{
    if (!QFileInfo::exists(file))
        return true;
    // The default answer is No, so dismissing the question keeps the existing file.
    return AskQuestion(QStringLiteral("File <") + file + QStringLiteral("> already exists, do you want to overwrite it?"),
               QuestionButtons::YesNo, MessageAnswer::No)
        == MessageAnswer::Yes;
}

void LogSaved(TLog& log, const QString& file)
{
    log.AddLine(QStringLiteral("...<") + file + QStringLiteral("> saved."));
    // Besides logging, the file is registered in the main window's list of output files.
    MainWindow().AddOutputFile(file);
}

void LogNotSaved(TDeck& deck, TLog& log, const QString& file, const QString& reason)
{
    const QString line = QStringLiteral("...<") + file + QStringLiteral("> not saved: ") + reason;
    log.AddProblem(line);
    // The same line is kept in deck.UnsavedOutputs, so the deck records every output that failed.
    deck.UnsavedOutputs.append(line);
}

// The PDF writer's compression codes: none, low and maximum as given, anything else its default.
int32_t PdfCompressionCode(uint8_t compression)
{
    // For example, 0, 1 and 3 pass through unchanged, while 2, 4 and 255 all give 2.
    return compression == 0 || compression == 1 || compression == 3 ? compression : 2;
}

// The copy is written beside the PDF by Ghostscript, with the main window's settings.
void SaveCmykCopy(TDeck& deck, const TDeck::TPDFData& output, const QString& pdf, TLog& log)
{
    const MainWindowServices& window = MainWindow();
    // An empty command setting falls back to DefaultGhostscriptCommand.
    const QString commandTemplate = window.GscriptCmd.isEmpty() ? DefaultGhostscriptCommand() : window.GscriptCmd;
    const QString profile = ExpandTextExpressions(output.IccProfile, deck.Counters, &deck.Labels, false);
    const FileResult copy = RunGhostscriptScript(commandTemplate, window.PdfConvertExe, profile, pdf);
    if (!copy)
        LogNotSaved(deck, log, CmykCopyName(pdf), copy.Error);
}

void SavePdfOutput(TDeck& deck, const TDeck::TPDFData& output, TLog& log)
{
    log.AddLine(QStringLiteral("Saving PDF..."));
    QString name = ExpandTextExpressions(output.File, deck.Counters, &deck.Labels, false);
    // The "?" is checked after expansion, so an expression can also produce it.
    const bool ask = name.startsWith(u'?');
    if (ask)
        name.remove(0, 1);
    // Any extension is replaced with .pdf: "?cards.txt" becomes "cards.pdf" in the deck's folder,
    // and the user is asked before an existing file is overwritten.
    const QString file = InDeckFolder(deck, StripFileExt(SanitizePath(SanitizeFileName(name, true))) + u".pdf");
    if (ask && !MayOverwrite(file)) {
        // A refused overwrite is a plain log line, not a problem, and it is not added to
        // UnsavedOutputs.
        log.AddLine(QStringLiteral("...<") + file + QStringLiteral("> not saved."));
        return;
    }
    if (!MakeFolderOf(file)) {
        LogNotSaved(deck, log, file, QStringLiteral("its folder cannot be created"));
        return;
    }
    // completeBaseName drops only the last suffix: "deck.v2.pdf" gives the title "deck.v2".
    const QString title = QFileInfo(file).completeBaseName();
    TPageReport& report = PageReportOf(deck);
    if (!report.WritePDF(title, file, output.OpenAfter, output.Jpeg, output.ScaleDown,
            PdfCompressionCode(output.Compression), output.PdfA, DMBase().PdfAuthor)) {
        // The report's message names the file on its first line and the reason (a card's
        // number among them) after it.
        const QString reason = report.LastMessage().section(u'\n', 1).simplified();
        LogNotSaved(deck, log, file,
            QStringLiteral("the PDF could not be written") + (reason.isEmpty() ? QString() : u": " + reason));
        return;
    }
    // The CMYK copy is made only after the PDF was written, because Ghostscript reads that file.
    if (output.Cmyk)
        SaveCmykCopy(deck, output, file, log);
    LogSaved(log, file);
}

void SaveGifAnimation(TDeck& deck, TLog& log)
{
    log.AddLine(QStringLiteral("Saving GIFa..."));
    // The resolved path replaces deck.GifFile, so the deck keeps the full name afterwards.
    deck.GifFile = InDeckFolder(deck, deck.GifFile);
    if (!MakeFolderOf(deck.GifFile)) {
        LogNotSaved(deck, log, deck.GifFile, QStringLiteral("its folder cannot be created"));
        return;
    }
    GifAnimationOptions options;
    options.DelayMs = deck.GifDelay;
    options.OnePalette = deck.GifOnePalette;
    options.Packed = deck.GifPacked;
    options.Transparent = deck.GifTransparent;
    // The alpha byte is forced to opaque whatever the parsed colour carries.
    options.TransparentColor = ColorToQRgb(deck.ParseColor(deck.GifTransColor)) | 0xFF000000u;
    if (const FileResult result = SaveCardAnimation(deck, deck.GifFile, options); !result)
        LogNotSaved(deck, log, deck.GifFile, result.Error);
    else
        LogSaved(log, deck.GifFile);
}

} // namespace

QString SaveLength(const TDeck& deck, double cm, double zoom)
{
    // The zoom is a percentage: 3 units at zoom 150 give 3 * 100 / 150 = 2. A zero zoom gives 0
    // instead of dividing by zero.
    const double value = zoom != 0 ? CmToUnit(deck.Units, cm) * 100 / zoom : 0;
    // Up to 15 significant digits, so the value survives SAVE's parsing without visible rounding.
    return QString::number(value, 'g', 15);
}

void SavePageImages(TEngine& engine, TDeck& deck, TLog& log)
{
    for (const TDeck::PageImageOutput& request : deck.PageImageOutputs) {
        const QString file = InDeckFolder(deck, request.File);
        // A folder that cannot be made skips only this request; the next request is still tried.
        if (!MakeFolderOf(file)) {
            log.AddProblem(QStringLiteral("Unable to create the folder of <") + file + u'>');
            continue;
        }
        const QString extension = QFileInfo(file).suffix().toLower();
        // The suffix is lowercased first; any other suffix, including none, writes BMP pages with
        // the extension replaced by .bmp.
        if (extension == u"jpg" || extension == u"jpeg" || extension == u"png")
            SavePagePictures(engine, deck, request, file, extension, log);
        else
            PageReportOf(deck).WriteBMPPages(StripFileExt(file) + QStringLiteral(".bmp"), deck.Dpi, false);
    }
}

void WriteBuildOutputs(TEngine& engine, TDeck& deck, TLog& log)
{
    // The order is fixed: page images first, then PDFs, GIF, merges and form fields.
    if (!deck.PageImageOutputs.empty())
        SavePageImages(engine, deck, log);
    for (const TDeck::TPDFData& output : deck.PdfOutputs)
        SavePdfOutput(deck, output, log);
    if (!deck.GifFile.isEmpty())
        SaveGifAnimation(deck, log);
    if (!deck.PdfMerges.empty())
        MergePdfFiles(deck, log);
    if (!deck.PdfFormFields.empty())
        WritePdfFormFields(deck, log);
}
