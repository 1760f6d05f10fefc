#include "u_BuildOutputs.h"

#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "output/u_ImageWriters.h"
#include "output/u_PdfFiles.h"
#include "output/u_TPageReport.h"
#include "script/u_TEngine.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString PageFileName(const QString& base, int32_t page, const QString& extension)
{
    return base + u'_' + QString::number(page) + u'.' + extension;
}

// A length of the page in cm as SAVE reads it: in the deck's unit, the zoom taken out.
QString SaveLength(const TDeck& deck, double cm, double zoom)
{
    const double value = zoom != 0 ? CmToUnit(deck.Units, cm) * 100 / zoom : 0;
    return QString::number(value, 'g', 15);
}

// SAVE's parameters for a whole page: card 0, the file, the page from its top left corner, and
// the transparent colour and mask of the request.
QString PngSaveParams(const TDeck& deck, const TDeck::PageImageOutput& request, const QString& fileName)
{
    const double width = deck.Portrait ? deck.PageWidth : deck.PageHeight;
    const double height = deck.Portrait ? deck.PageHeight : deck.PageWidth;
    TStringListD params;
    params << QStringLiteral("0") << fileName << QStringLiteral("0") << QStringLiteral("0")
           << SaveLength(deck, width, deck.ZoomX) << SaveLength(deck, height, deck.ZoomY);
    if (!request.TransparentColor.isEmpty() || !request.MaskFile.isEmpty())
        params << request.TransparentColor;
    if (!request.MaskFile.isEmpty())
        params << QString() << request.MaskFile;
    return params.GetCommaText();
}

void SavePagePictures(TEngine& engine, TDeck& deck, const TDeck::PageImageOutput& request, const QString& file,
    const QString& extension, TLog& log)
{
    TPageReport& report = PageReportOf(deck);
    const QString base = StripFileExt(file);
    ImageWriteOptions options = DeckImageWriteOptions(deck);
    options.Dpi = deck.Dpi;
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
            engine.DoSave(image, deck, PngSaveParams(deck, request, name), 0, true, -1);
            continue;
        }
        const FileResult written
            = extension == u"png" ? SavePngFile(image, name, options) : SaveJpegFile(image, name, options);
        if (!written) {
            log.AddLine(QStringLiteral("Unable to write <") + name + QStringLiteral("> : ") + written.Error);
            return;
        }
    }
}

} // namespace

void SavePageImages(TEngine& engine, TDeck& deck, TLog& log)
{
    for (const TDeck::PageImageOutput& request : deck.PageImageOutputs) {
        QString file = NormalizePath(request.File.trimmed());
        if (!file.contains(u'/') && !deck.Folder.isEmpty())
            file = QDir(deck.Folder).filePath(file);
        if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
            log.AddLine(QStringLiteral("Unable to create the folder of <") + file + u'>');
            continue;
        }
        const QString extension = QFileInfo(file).suffix().toLower();
        if (extension == u"jpg" || extension == u"jpeg" || extension == u"png")
            SavePagePictures(engine, deck, request, file, extension, log);
        else
            PageReportOf(deck).WriteBMPPages(StripFileExt(file) + QStringLiteral(".bmp"), deck.Dpi, false);
    }
}

void WriteBuildOutputs(TEngine& engine, TDeck& deck, TLog& log)
{
    if (!deck.PageImageOutputs.empty())
        SavePageImages(engine, deck, log);
    if (!deck.PdfMerges.empty())
        MergePdfFiles(deck, log);
    if (!deck.PdfFormFields.empty())
        WritePdfFormFields(deck, log);
}
