// Engine I: Qt's rich-text document, laid out at a fixed zoom on paper of the background colour.
#include "raster/u_HtmlRender.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

namespace {

// The document's zoom in percent: an RTF file prints at the deck's resolution, HTML at the
// fixed zoom the layout of the other engines matches.
int32_t RichTextZoom(const HtmlRenderRequest& request)
{
    const bool rtf = QFileInfo(request.Document).suffix().compare(u"rtf", Qt::CaseInsensitive) == 0;
    const double zoom = rtf ? request.Dpi * 100.0 / ScreenPixelsPerInch : 30000.0 / ScreenPixelsPerInch;
    return RoundToInt32(RoundToInt32(zoom) * RenderMultiplier(request) * request.Zoom);
}

// The file's text in the document: RTF (known by its start) through the request's reader, else
// HTML. Why an RTF text was not read to its end, else empty.
QString FillDocument(QTextDocument& document, const QByteArray& bytes, const HtmlRenderRequest& request)
{
    if (IsRtfText(bytes) && request.ReadRtf)
        return request.ReadRtf(bytes, document);
    document.setHtml(QString::fromUtf8(bytes));
    return {};
}

// The page as the rich-text control shows it: size in pixels, paper, content scaled by zoom.
QImage PaintRichText(const QByteArray& bytes, QSize size, int32_t zoom, const HtmlRenderRequest& request,
    QString& problem)
{
    QImage page(size, QImage::Format_RGB32);
    if (page.isNull())
        return {};
    page.fill(ColorToQRgb(request.Back));
    const double scale = zoom / 100.0;
    QTextDocument document;
    document.setDocumentMargin(0);
    if (!request.BaseFolder.isEmpty())
        document.setBaseUrl(QUrl::fromLocalFile(QDir(request.BaseFolder).absolutePath() + u'/'));
    problem = FillDocument(document, bytes, request);
    document.setTextWidth(size.width() / scale);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    document.drawContents(&painter, QRectF(0, 0, size.width() / scale, size.height() / scale));
    return page;
}

} // namespace

bool IsRtfText(const QByteArray& bytes)
{
    return bytes.startsWith("{\\rtf");
}

HtmlRenderResult RenderRichTextWP(QImage& target, const HtmlRenderRequest& request)
{
    HtmlRenderResult result;
    const EdgeRect& r = request.Rect;
    const bool turned = IsNearVerticalAngle(request.Angle);
    const int32_t rectW = r.Right - r.Left + 1;
    const int32_t rectH = r.Bottom - r.Top + 1;
    const int32_t f = RenderMultiplier(request);
    const QSize size(int32_t((turned ? rectH : rectW) * int64_t(f)), int32_t((turned ? rectW : rectH) * int64_t(f)));
    if (size.width() <= 0 || size.height() <= 0)
        return result;
    result.Problem = HtmlRenderSizeProblem(size);
    if (!result.Problem.isEmpty())
        return result;
    QFile file(request.Document);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Problem = QStringLiteral("HTML document not found <") + request.Document + u'>';
        return result;
    }
    QImage picture = PaintRichText(file.readAll(), size, RichTextZoom(request), request, result.Problem);
    result.Picture = picture.size();
    if (request.Angle != 0)
        picture = TurnHtmlPicture(picture, QSize(rectW, rectH), true, request);
    if (picture.isNull()) {
        result.Problem = QStringLiteral("HTML render gave no picture <") + request.Document + u'>';
        return result;
    }
    result.Problem = DrawHtmlPicture(target, picture, QRect(0, 0, picture.width() - 1, picture.height() - 1), request);
    result.Drawn = true;
    return result;
}
