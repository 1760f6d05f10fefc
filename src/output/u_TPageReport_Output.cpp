// The page report's output: painting pages on paged devices, PDF and PDF/A files, BMP page
// images, the fit tests of printing and the messages of failed runs.
#include "u_TPageReport.h"

#include "core/u_Function_Convert.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <functional>

namespace {

// A report unit is a thousandth of a millimetre. InchesPerMetre is used only for the
// dots-per-metre of BMP files.
constexpr double ReportUnitsPerInch = 25400.0;
constexpr double ReportUnitsPerMillimetre = 1000.0;
constexpr double InchesPerMetre = 39.370079;

// The file name with its extension cut off, its folder kept.
QString WithoutExtension(const QString& fileName)
{
    // "out/pages.bmp" becomes "out/pages"; only the last suffix goes, so "a.tar.gz" becomes
    // "a.tar".
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
}

} // namespace

// ---- Fit tests ---------------------------------------------------------------------------

bool TPageReport::CardFitsWidth() const
{
    // An exact fit counts as fitting.
    return PaperSize().width() - MarginLeft - MarginRight >= CardWidth;
}

bool TPageReport::CardFitsHeight() const
{
    return PaperSize().height() - MarginTop - MarginBottom >= DetailBandHeight;
}

// ---- Painting ------------------------------------------------------------------------------

QPageLayout TPageReport::PaperLayout() const
{
    // ExactMatch stops Qt from snapping to the nearest standard size. The margins are zero because
    // the report draws its own margins.
    const QPageSize size(
        QSizeF(PaperWidth / ReportUnitsPerMillimetre, PaperHeight / ReportUnitsPerMillimetre),
        QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, Portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(),
        QPageLayout::Millimeter);
}

void TPageReport::DrawStoredCard(QPainter& painter, const PlacedCard& placed, size_t /*index*/)
{
    TDMData& store = *m_deck.Store;
    // Moves the store's current card, and a card that cannot be found is left blank; the callers
    // put the current card back.
    if (!store.LocateCard(placed.Card))
        return;
    const QImage image = store.CurrentCardImage();
    if (!image.isNull())
        painter.drawImage(placed.Rect, image);
}

void TPageReport::PaintPageWith(
    QPainter& painter, const PlannedPage& page, size_t firstIndex, const CardDrawer& draw)
{
    PaintPageStart(painter, page.Number);
    // firstIndex numbers the cards across all pages, so each card has one index in the whole
    // document.
    for (size_t i = 0; i < page.Cards.size(); ++i)
        draw(painter, page.Cards[i], firstIndex + i);
    PaintPageEnd(painter, page.Number);
}

void TPageReport::PaintPage(QPainter& painter, const PlannedPage& page)
{
    // Index 0 is passed because DrawStoredCard ignores it.
    PaintPageWith(painter, page, 0, std::bind_front(&TPageReport::DrawStoredCard, this));
}

bool TPageReport::PaintPagesOn(
    QPagedPaintDevice& device, const std::vector<PlannedPage>& pages, bool lossless, const CardDrawer& draw)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Report units to device units: at 1200 dpi each unit is 1200/25400, about 0.047 device units.
    const double scaleX = device.logicalDpiX() / ReportUnitsPerInch;
    const double scaleY = device.logicalDpiY() / ReportUnitsPerInch;
    TDMData& store = *m_deck.Store;
    const int32_t kept = store.CurrentCard();
    bool ok = true;
    size_t firstIndex = 0;
    // Stops after the first failed newPage. The transform is reset before each page, so scaling
    // never builds up.
    for (size_t i = 0; i < pages.size() && ok; ++i) {
        if (i > 0)
            ok = device.newPage();
        painter.resetTransform();
        painter.scale(scaleX, scaleY);
        PaintPageWith(painter, pages[i], firstIndex, draw);
        firstIndex += pages[i].Cards.size();
    }
    // A kept card of 0 is not relocated.
    if (kept != 0)
        store.LocateCard(kept);
    // end() is called even after a failure; the result is false if either part failed.
    return painter.end() && ok;
}

bool TPageReport::PaintPages(QPagedPaintDevice& device)
{
    return PaintPagesOn(device, LayoutPages(), false, std::bind_front(&TPageReport::DrawStoredCard, this));
}

// ---- Files -----------------------------------------------------------------------------------

QImage TPageReport::RenderPage(const PlannedPage& page, int32_t dpi, const QString& fileName)
{
    const QSizeF paper = PaperSize();
    // A4 (210000 x 297000 units) at 300 dpi gives R(2480.3) = 2480 by R(3507.9) = 3508 pixels.
    const int64_t width = RoundHalfEven(paper.width() / ReportUnitsPerInch * dpi);
    const int64_t height = RoundHalfEven(paper.height() / ReportUnitsPerInch * dpi);
    if (width < 1 || height < 1 || width * height > TDeck::WorkBitmapPixelLimit) {
        ShowMessage(UnableToCreate(fileName) + QStringLiteral("\nPage image too large <")
            + QString::number(width) + QStringLiteral(" x ") + QString::number(height) + u'>');
        return QImage();
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) {
        ShowMessage(UnableToCreate(fileName) + QStringLiteral("\nOut of memory"));
        return image;
    }
    image.fill(Qt::white);
    // 300 dpi gives R(11811.02) = 11811 dots per metre.
    const int dotsPerMetre = int(RoundHalfEven(dpi * InchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.scale(width / paper.width(), height / paper.height());
        PaintPage(painter, page);
    }
    return image;
}

bool TPageReport::WriteBMPPage(const QString& fileName, const PlannedPage& page, int32_t dpi)
{
    const QImage image = RenderPage(page, dpi, fileName);
    if (image.isNull())
        return false;
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failed write
    // leaves any old file unchanged.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowMessage(UnableToCreate(fileName) + u'\n' + file.errorString());
        return false;
    }
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image) || !file.commit()) {
        file.cancelWriting();
        ShowMessage(
            QStringLiteral("Unable to write <") + fileName + QStringLiteral(">\n") + file.errorString());
        return false;
    }
    return true;
}

bool TPageReport::WriteBMPPages(const QString& fileName, int32_t dpi, bool showMessage)
{
    // Pages go to base_1.bmp, base_2.bmp and so on, named after the page numbers. Writing stops at
    // the first failure, and earlier pages stay written.
    const QString base = WithoutExtension(fileName);
    const std::vector<PlannedPage> pages = LayoutPages();
    if (dpi <= 0) {
        ShowMessage(UnableToCreate(fileName) + QStringLiteral("\nInvalid resolution <") + QString::number(dpi)
            + u'>');
        return false;
    }
    if (!MakeFolderOf(fileName))
        return false;
    TDMData& store = *m_deck.Store;
    const int32_t kept = store.CurrentCard();
    bool ok = true;
    for (const PlannedPage& page : pages) {
        ok = WriteBMPPage(base + u'_' + QString::number(page.Number) + QStringLiteral(".bmp"), page, dpi);
        if (!ok)
            break;
    }
    if (kept != 0)
        store.LocateCard(kept);
    if (ok && showMessage)
        ShowMessage(
            QStringLiteral("Export to BMP complete, filename(s): ") + base + QStringLiteral("_(n).bmp"));
    return ok;
}

bool TPageReport::MakeFolderOf(const QString& fileName)
{
    // mkpath also succeeds when the folder already exists.
    if (QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return true;
    ShowMessage(UnableToCreate(fileName) + QStringLiteral("\nIts folder cannot be created"));
    return false;
}

QString TPageReport::UnableToCreate(const QString& fileName)
{
    return QStringLiteral("Unable to create <") + fileName + u'>';
}

// ---- Messages ----------------------------------------------------------------------------------

void TPageReport::SetMessageHandler(std::function<void(const QString&)> handler)
{
    // An empty handler sends messages to stderr.
    m_messageHandler = std::move(handler);
}

void TPageReport::ShowMessage(const QString& text)
{
    // The last message is kept whether or not a handler receives it.
    m_lastMessage = text;
    if (m_messageHandler)
        m_messageHandler(text);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}
