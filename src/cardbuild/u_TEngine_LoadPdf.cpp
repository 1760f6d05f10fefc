// LOADPDF: one page of a PDF file drawn into a rectangle of the card, rendered by poppler or by
// Ghostscript.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "cardbuild/u_TEngine_ImageDraw_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Process.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_TDeck.h"
#include "output/u_Ghostscript.h"
#include "raster/u_Function_Rotate.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <memory>

namespace {

enum PdfItem : qsizetype {
    PdfFileItem = 1,
    PdfRectItem = 2,
    PdfPageItem = 6,
    PdfDpiItem = 7,
    PdfAngleItem = 8,
    PdfFlagsItem = 9
};

// A rendered page waits this long for Ghostscript.
constexpr int32_t GhostscriptTimeoutMs = 2 * 60 * 1000;
constexpr double PointsPerInch = 72.0;

// An integer item: braces expanded when the whole text is braced (no sequence element); a text
// that is no number gives fallback.
int32_t IntegerItem(HandlerCall& call, qsizetype i, int32_t fallback)
{
    if (!call.Has(i) || call.Item(i).trimmed().isEmpty())
        return fallback;
    QString text = call.Item(i).trimmed();
    if (text.startsWith(u'{') && text.endsWith(u'}'))
        text = call.ExpandBraces(text);
    const std::optional<double> value = TryStrToFloat(text.trimmed());
    return value && std::isfinite(*value) ? RoundToInt32(*value) : fallback;
}

// Whether a page of widthPoints x heightPoints at dpi stays within a work bitmap; reported when not.
bool RenderFits(HandlerCall& call, QSizeF points, int32_t dpi)
{
    const double width = points.width() * dpi / PointsPerInch;
    const double height = points.height() * dpi / PointsPerInch;
    if (width * height <= double(TDeck::WorkBitmapPixelLimit))
        return true;
    call.Report(u"Image too large <" + QString::number(std::llround(width)) + u" x "
        + QString::number(std::llround(height)) + u'>');
    return false;
}

QImage RenderWithPoppler(HandlerCall& call, const QString& pdf, int32_t page, int32_t dpi)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    if (!document || document->isLocked() || page < 1 || page > document->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> pdfPage = document->page(page - 1);
    if (!pdfPage || !RenderFits(call, pdfPage->pageSizeF(), dpi))
        return {};
    return pdfPage->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

// Ghostscript has no page-size question, so the render is checked after it is read back.
QImage RenderWithGhostscript(HandlerCall& call, const QString& program, const QString& pdf, int32_t page, int32_t dpi)
{
    const QString output = UniqueTempFileName(QStringLiteral("pdf"), QStringLiteral(".bmp"));
    const QString number = QString::number(page);
    const QStringList arguments { QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
        u"-dFirstPage=" + number, u"-dLastPage=" + number, u"-r" + QString::number(dpi),
        QStringLiteral("-sDEVICE=bmp16m"), u"-sOutputFile=" + PdfImageOutputName(output, QChar()),
        QFileInfo(pdf).absoluteFilePath() };
    ExecOptions options;
    options.TimeoutMs = GhostscriptTimeoutMs;
    ExecAndWait(program, arguments, options);
    QImage rendered;
    if (QFileInfo::exists(output) && RenderFits(call, QSizeF(QImageReader(output).size()) * PointsPerInch / dpi, dpi))
        rendered = QImage(output).convertToFormat(QImage::Format_RGB32);
    QFile::remove(output);
    return rendered;
}

// The page turned into a bitmap whose sides swap for angles near a quarter turn.
QImage TurnedPage(HandlerCall& call, const QImage& page, int32_t angle)
{
    const QSize size = IsNearVerticalAngle(angle) ? page.size().transposed() : page.size();
    QImage turned(size, QImage::Format_RGB32);
    turned.fill(Qt::white);
    QString problem;
    if (RotateBitmapAnyAngle(page, turned, false, angle, false, &problem))
        return turned;
    call.Report(problem);
    return {};
}

} // namespace

bool TEngine::DoLoadPdf(
    QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line, bool /*recordFinal*/)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    const QString name = ImageParameterFile(deck, call->TextParam(PdfFileItem), line, m_log);
    const QString pdf = FindImageFile(deck, name);
    EdgeRect rect = call->PixelRect(PdfRectItem);
    rect.Right = std::max(rect.Right, rect.Left + 1);
    rect.Bottom = std::max(rect.Bottom, rect.Top + 1);
    deck.SetLastDrawnRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (pdf.isEmpty()) {
        const QString bare = QFileInfo(name).fileName();
        if (!bare.isEmpty())
            call->Report(u"Missing PDF file <" + bare + u'>');
        return true;
    }
    const int32_t page = IntegerItem(*call, PdfPageItem, 1);
    const int32_t dpi = IntegerItem(*call, PdfDpiItem, 300);
    const int32_t angle = IntegerItem(*call, PdfAngleItem, 0) % 360;
    if (dpi < 1) {
        call->Report(u"DPI value not valid <" + QString::number(dpi) + u'>');
        return true;
    }
    QString program;
    if (call->Has(PdfFlagsItem) && call->FlagsParam(PdfFlagsItem, QStringLiteral("LOADPDF")).contains(u'E')) {
        program = GhostscriptProgram(MainWindow().PdfConvertExe);
        if (program.isEmpty())
            call->Report(QStringLiteral("Ghostscript executable path not set in Config, switching to internal engine"));
    }
    QImage rendered = program.isEmpty() ? RenderWithPoppler(*call, pdf, page, dpi)
                                        : RenderWithGhostscript(*call, program, pdf, page, dpi);
    if (!rendered.isNull() && angle != 0)
        rendered = TurnedPage(*call, rendered, angle);
    if (rendered.isNull())
        return true;
    BlendedDrawSettings settings = DeckImageSettings(deck);
    settings.Project = false;
    const QString problem = DrawGraphicBlended(bitmap, rendered, { 0, 0, rendered.width(), rendered.height() }, rect, settings);
    if (!problem.isEmpty())
        call->Report(problem);
    return true;
}
