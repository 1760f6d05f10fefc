// IMAGE of a large JPEG drawn much smaller, as card art is: the picture prepared once and laid
// on every card gives the pixels of decoding and drawing the whole file each time, and damage
// is reported whichever way the picture is read.
#include "cardbuild/BuildFixture.h"

#include "deck/u_ImageCache.h"
#include "input/u_ImageReaders.h"
#include "output/u_ImageWriters.h"
#include "raster/u_Function_BlendedDraw.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// Smooth shading with fine grain, like a photograph.
QImage PhotoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int v = std::clamp(int(128 + 60 * std::sin(x / 300.0) + 50 * std::cos(y / 500.0)) + (x * 7 + y * 13) % 17 - 8, 0, 255);
            row[x] = qRgb(v, 255 - v, (v * 3) % 256);
        }
    }
    return image;
}

// Black and white squares off the 8 x 8 grid of the JPEG blocks.
QImage HardEdges(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = ((x + 13) / 53 + (y + 7) / 47) % 2 != 0 ? 0xFFFFFFFF : 0xFF000000;
    }
    return image;
}

int LargestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest = std::max({ largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                std::abs(qBlue(p[x]) - qBlue(q[x])) });
    }
    return largest;
}

class ImagePreparedTest : public FileBuildTest {
protected:
    void SaveJpeg(const QImage& image, const char* name)
    {
        ImageWriteOptions options;
        options.JpegQuality = 90;
        ASSERT_TRUE(SaveJpegFile(image, m_dir.filePath(name), options));
    }

    // Cards of 6 x 9 cm at 300 DPI with the picture in a 5 x 6 cm box: 591 x 709 pixels.
    QStringList BuildArt(const QString& imageLine, int32_t cards)
    {
        deck.Folder = m_dir.path();
        Validate({ "CARDSIZE=6,9", "DPI=300", "BORDER=NONE", imageLine });
        deck.Folder = m_dir.path();
        SetCards(cards);
        const qsizetype before = log.History().size();
        engine.Build(deck);
        return log.History().mid(before);
    }

    // The card as drawing the whole decoded file into the rectangle IMAGE used gives it.
    QImage DrawnWhole(const char* name, const BlendedDrawSettings& settings)
    {
        const ImageFileData whole = LoadJpegFile(m_dir.filePath(name), false, 0);
        QImage card(deck.CardWidthPx(), deck.CardHeightPx(), QImage::Format_RGB32);
        card.fill(Qt::white);
        const EdgeRect drawn = deck.LastDrawnRect;
        EXPECT_TRUE(DrawGraphicBlended(card, whole.Image, { 0, 0, whole.Image.width(), whole.Image.height() },
            drawn, settings)
                        .isEmpty());
        return card;
    }

};

TEST_F(ImagePreparedTest, EveryCardGetsThePixelsOfTheWholeDecodedPicture)
{
    SaveJpeg(PhotoLike(2400, 3600), "photo.jpg");
    SaveJpeg(HardEdges(2400, 3600), "edges.jpg");
    struct Case {
        const char* File;
        const char* Flags;
        bool FlipH;
    };
    for (const Case& c : { Case { "photo.jpg", "", false }, Case { "edges.jpg", "", false },
             Case { "edges.jpg", "H", true } }) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Flags);
        BuildArt(QStringLiteral("IMAGE=1-3,%1,0.5,0.5,5,6,0,%2").arg(c.File, c.Flags), 3);
        const EdgeRect drawn = deck.LastDrawnRect;
        EXPECT_EQ(drawn.Right - drawn.Left, 591);
        EXPECT_EQ(drawn.Bottom - drawn.Top, 709);
        BlendedDrawSettings settings;
        settings.Filter = deck.ImageFilter;
        settings.FlipH = c.FlipH;
        const QImage expected = DrawnWhole(c.File, settings);
        // The first card prepares the picture, the others lay the kept one.
        for (int32_t card = 1; card <= 3; ++card)
            EXPECT_LE(LargestDifference(StoredCard(card).convertToFormat(QImage::Format_RGB32), expected), 2)
                << "card " << card;
    }
}

TEST_F(ImagePreparedTest, AHeaderClaimingMoreThanItsDataHoldsIsReportedCorrupted)
{
    // A real 64 x 64 JPEG whose frame header is made to claim 30000 x 30000 pixels.
    SaveJpeg(PhotoLike(64, 64), "short.jpg");
    QFile file(m_dir.filePath("short.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    for (const qsizetype at : { frame + 5, frame + 7 }) { // height, then width
        bytes[at] = char(30000 >> 8);
        bytes[at + 1] = char(30000 & 0xFF);
    }
    file.seek(0);
    file.write(bytes);
    file.close();
    EXPECT_FALSE(LoadJpegFile(m_dir.filePath("short.jpg"), false, 0));
    // A header cut short.
    QFile cut(m_dir.filePath("cut.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(frame + 4));
    cut.close();
    // Deferred (a plain drawing) and decoded at once (grey) alike.
    for (const char* name : { "short.jpg", "cut.jpg" })
        for (const char* flags : { "", "G" }) {
            SCOPED_TRACE(std::string(name) + " " + flags);
            const QStringList messages
                = BuildArt(QStringLiteral("IMAGE=1,%1,0.5,0.5,5,6,0,%2").arg(name, flags), 1);
            EXPECT_EQ(messages.filter(QStringLiteral("Image corrupted <%1>").arg(name)).size(), 1)
                << messages.join('\n').toStdString();
        }
    EXPECT_EQ(deck.ImageCache->Count(), 0);
}

TEST_F(ImagePreparedTest, ARewrittenPictureIsDrawnAnew)
{
    QImage red(800, 800, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    SaveJpeg(red, "art.jpg");
    BuildArt("IMAGE=1,art.jpg,0.5,0.5,5,6", 1);
    EXPECT_GT(qRed(StoredCard(1).pixel(300, 300)), 240);
    QImage blue = red;
    blue.fill(qRgb(0, 0, 255));
    const QString path = m_dir.filePath("art.jpg");
    const QDateTime before = QFileInfo(path).lastModified();
    SaveJpeg(blue, "art.jpg");
    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime));
    touched.close();
    BuildArt("IMAGE=1,art.jpg,0.5,0.5,5,6", 1);
    EXPECT_GT(qBlue(StoredCard(1).pixel(300, 300)), 240);
}

} // namespace
