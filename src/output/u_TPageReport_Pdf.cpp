// The page report as a PDF or PDF/A file. The card images are read from the store in page order
// and compressed on worker threads into a spool file; Qt's PDF writer paints the pages with a
// tiny marker in each card's place, and qpdf writes the file with every marker replaced by its
// spooled image, copying every other stream as it is. Qt's writer states the paper in whole
// points (A4 becomes 595 x 842), so the same pass sets each page's media box to the exact size.
#include "u_TPageReport.h"

#include "core/u_Function_Settings.h"
#include "core/u_WorkerThreads.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "u_ImageWriters_p.h"
#include "u_PdfDocument.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>

#include <exception>
#include <utility>

namespace {

// The quality Qt's PDF writer gives the JPEG images it compresses itself.
constexpr int32_t PdfJpegQuality = 94;

// A card image as it goes into the PDF; no colour bytes when the store holds no image for it.
struct PdfCardImage {
    int32_t Card = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Jpeg = false;
    QByteArray Colour;
    QByteArray Alpha; // empty when every pixel is opaque
    QString Error; // why the image could not be made
};

// The image as 32-bit RGB, or ARGB when it has transparency; on white paper for PDF/A-1,
// which allows no transparency.
QImage PdfReadyImage(const QImage& image, bool pdfA)
{
    if (pdfA && image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        return flat;
    }
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// zlib's stream of the bytes (qCompress puts their length before it).
QByteArray Deflated(const QByteArray& bytes)
{
    return qCompress(bytes).sliced(4);
}

QByteArray AlphaStream(const QImage& image)
{
    if (image.format() != QImage::Format_ARGB32)
        return {};
    QByteArray alpha(qsizetype(image.width()) * image.height(), Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(alpha.data());
    uint8_t all = 255;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            *out = uint8_t(qAlpha(row[x]));
            all &= *out++;
        }
    }
    return all == 255 ? QByteArray() : Deflated(alpha);
}

QByteArray RgbStream(const QImage& image)
{
    QByteArray rgb(qsizetype(image.width()) * image.height() * 3, Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(rgb.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            *out++ = uint8_t(qRed(row[x]));
            *out++ = uint8_t(qGreen(row[x]));
            *out++ = uint8_t(qBlue(row[x]));
        }
    }
    return Deflated(rgb);
}

QByteArray JpegStream(const QImage& image, QString& error)
{
    ImageWriteOptions options;
    options.Dpi = 0;
    options.JpegQuality = PdfJpegQuality;
    // The colours as they are: the soft mask carries the transparency.
    QImage colours = image;
    if (colours.format() == QImage::Format_ARGB32)
        colours.reinterpretAsFormat(QImage::Format_RGB32);
    return imagefiles::EncodeJpeg(colours, options, error);
}

PdfCardImage MakePdfCardImage(int32_t card, const QByteArray& png, bool jpeg, bool pdfA)
{
    PdfCardImage made;
    made.Card = card;
    made.Jpeg = jpeg;
    if (png.isEmpty())
        return made;
    const QImage stored = CardImageFromPng(png);
    if (stored.isNull()) {
        made.Error = QStringLiteral("its stored image cannot be read");
        return made;
    }
    const QImage image = PdfReadyImage(stored, pdfA);
    made.Width = image.width();
    made.Height = image.height();
    made.Alpha = AlphaStream(image);
    made.Colour = jpeg ? JpegStream(image, made.Error) : RgbStream(image);
    if (made.Colour.isEmpty() && made.Error.isEmpty())
        made.Error = QStringLiteral("its image cannot be compressed");
    return made;
}

// As MakePdfCardImage; what it throws (memory, a library) becomes the image's error.
PdfCardImage MakePdfCardImageCaught(int32_t card, const QByteArray& png, bool jpeg, bool pdfA)
{
    try {
        return MakePdfCardImage(card, png, jpeg, pdfA);
    } catch (const std::exception& error) {
        PdfCardImage failed;
        failed.Card = card;
        failed.Error = QString::fromLocal8Bit(error.what());
        return failed;
    }
}

} // namespace

QString TPageReport::SpoolCardImages(QIODevice& spool, const std::vector<PlannedPage>& pages, bool jpegImages,
    bool pdfA, PdfImageSpool& images)
{
    std::vector<int32_t> cards;
    for (const PlannedPage& page : pages) {
        for (const PlacedCard& placed : page.Cards)
            cards.push_back(placed.Card);
    }
    TDMData& store = *m_deck.Store;
    const int32_t kept = store.CurrentCard();
    // The store is read here, on the calling thread; the workers decode and compress.
    const auto jobAt = [&](int32_t i) -> std::function<PdfCardImage()> {
        const int32_t card = cards[size_t(i)];
        QByteArray png = store.LocateCard(card) ? store.CurrentCardPng() : QByteArray();
        return [card, png = std::move(png), jpegImages, pdfA] {
            return MakePdfCardImageCaught(card, png, jpegImages, pdfA);
        };
    };
    QString error;
    const auto take = [&](int32_t, PdfCardImage made) {
        if (!made.Error.isEmpty()) {
            error = QStringLiteral("Card ") + QString::number(made.Card) + QStringLiteral(": ") + made.Error;
            return false;
        }
        const PdfSpooledImage spooled { made.Width, made.Height, made.Jpeg, spool.pos(), made.Colour.size(),
            made.Alpha.size() };
        if (spool.write(made.Colour) != made.Colour.size() || spool.write(made.Alpha) != made.Alpha.size()) {
            error = spool.errorString();
            return false;
        }
        images.Images.push_back(spooled);
        return true;
    };
    const auto count = int32_t(cards.size());
    try {
        RunInOrder<PdfCardImage>(count, WorkerThreadCount(0, count), jobAt, take);
    } catch (const std::exception& thrown) {
        error = QString::fromLocal8Bit(thrown.what());
    }
    if (kept != 0)
        store.LocateCard(kept);
    return error;
}

bool TPageReport::WriteRawPDF(QIODevice& raw, const std::vector<PlannedPage>& pages, const QString& title,
    bool jpegImages, bool pdfA, const PdfImageSpool& images)
{
    QPdfWriter writer(&raw);
    writer.setPdfVersion(pdfA ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_4);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quarvex"));
    writer.setPageLayout(PaperLayout());
    // A marker must keep its bytes to be found: it is never stored as JPEG.
    const auto drawMarker = [&images](QPainter& painter, const PlacedCard& placed, size_t index) {
        if (images.Images[index].Length == 0)
            return;
        const bool lossless = painter.testRenderHint(QPainter::LosslessImageRendering);
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        painter.drawImage(placed.Rect, PdfImageMarker(images.Tag, index));
        painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    };
    return PaintPagesOn(writer, pages, !jpegImages, drawMarker);
}

bool TPageReport::WritePDF(const QString& title, const QString& fileName, bool openAfter, bool jpegImages,
    bool /*scaledImages*/, int32_t /*compressionLevel*/, bool pdfA, const QString& /*author*/)
{
    const std::vector<PlannedPage> pages = LayoutPages();
    if (pages.empty()) {
        ShowMessage(UnableToCreate(fileName) + QStringLiteral("\nThe deck has no cards to print"));
        return false;
    }
    if (!MakeFolderOf(fileName))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowMessage(UnableToCreate(fileName)
            + QStringLiteral("\nPlease check if the file is already open in your PDF Viewer"));
        return false;
    }
    const auto failed = [&](const QString& reason) {
        file.cancelWriting();
        ShowMessage(QStringLiteral("Unable to write <") + fileName + QStringLiteral(">\n") + reason);
        return false;
    };
    QTemporaryFile spool(TempFolder() + QStringLiteral("cardsXXXXXX.bin"));
    if (!spool.open())
        return failed(spool.errorString());
    PdfImageSpool images;
    images.FileName = spool.fileName();
    images.Tag = NewPdfMarkerTag();
    const QString spoolError = SpoolCardImages(spool, pages, jpegImages, pdfA, images);
    if (!spoolError.isEmpty())
        return failed(spoolError);
    if (!spool.flush())
        return failed(spool.errorString());
    QTemporaryFile raw(TempFolder() + QStringLiteral("pagesXXXXXX.pdf"));
    if (!raw.open() || !WriteRawPDF(raw, pages, title, jpegImages, pdfA, images) || !raw.flush()
        || raw.error() != QFileDevice::NoError)
        return failed(raw.errorString());
    const QSizeF paper = PaperSize();
    const QString error = WritePdfWithPaperSize(raw.fileName(), file,
        QSizeF(paper.width() / ReportUnitsPerPoint, paper.height() / ReportUnitsPerPoint), &images);
    if (!error.isEmpty() || !file.commit())
        return failed(error.isEmpty() ? file.errorString() : error);
    if (openAfter)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    return true;
}
