// FRAMEIMAGE through the label-value evaluation: frames kept over a colour of a picture by
// level and share, checked against the coverage of each frame counted pixel by pixel.
#include "frames/u_FrameFunctions.h"

#include "core/u_Function_Colors.h" // ColorCoverage
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Text.h" // ScaleRectText
#include "deck/u_TDeck.h"
#include "deck/u_TFrame.h"
#include "deck/u_TListFrame.h"
#include "deck/u_TLog.h"
#include "RecordingScriptLine.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FrameImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 40 x 20 pixels over a 4 x 2 grid of cells: the left half black, the right half white
        // but for a dark grey cell, and cell 4 (top right) half black. Transparent black pixels
        // in the PNG stay black.
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(qRgba(255, 255, 255, 255));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                picture.setPixel(x, y, qRgba(0, 0, 0, x < 5 ? 0 : 255));
        for (int y = 0; y < 10; ++y)
            for (int x = 30; x < 35; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        for (int y = 10; y < 20; ++y)
            for (int x = 30; x < 40; ++x)
                picture.setPixel(x, y, qRgb(20, 20, 20));
        ASSERT_TRUE(picture.save(dir.filePath("map.png")));
        EvalFrameFunction(engine, deck, "[cell]", "FRAMEBOX(0, 0, 4, 2, 1, 1)");
    }

    QStringList Kept(const QString& call)
    {
        EvalFrameFunction(engine, deck, "[land]", call.arg(dir.filePath("map.png")));
        QStringList texts;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            if (deck.Frames->GetFrame(i)->Name() == "LAND")
                texts.append(deck.Frames->GetFrame(i)->CoordText());
        deck.DeleteFrames("LAND");
        return texts;
    }

    QTemporaryDir dir;
    TLog log;
    RecordingScriptLine engine { log };
    TDeck deck;
};

TEST_F(FrameImage, FramesOverTheColourAreKeptByLevelAndShare)
{
    EXPECT_EQ(Kept("FRAMEIMAGE(cell, \"%1\", #000000)"), QStringList({ "0,0,1,1", "1,0,1,1", "3,0,1,1", "0,1,1,1", "1,1,1,1" }));
    EXPECT_EQ(Kept("FRAMEIMAGE(cell, \"%1\", #000000, 0, 100)"), QStringList({ "0,0,1,1", "1,0,1,1", "0,1,1,1", "1,1,1,1" }));
    // The dark grey lies within a level of 10 of black.
    EXPECT_EQ(Kept("FRAMEIMAGE(cell, \"%1\", #000000, 10, 100)"),
        QStringList({ "0,0,1,1", "1,0,1,1", "0,1,1,1", "1,1,1,1", "3,1,1,1" }));
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty());
}

TEST_F(FrameImage, MissingAndUnreadablePicturesAreReported)
{
    EXPECT_TRUE(Kept("FRAMEIMAGE(cell, none.png, #000000)").isEmpty());
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(Kept(QStringLiteral("FRAMEIMAGE(cell, \"%1\", #000000)").arg(dir.filePath("broken.png"))).isEmpty());
    EXPECT_EQ(log.History(), QStringList({ "Missing image file <none.png>", "Image corrupted <broken.png>" }));
    EXPECT_FALSE(engine.Valid());
}

TEST_F(FrameImage, SharesAgreeWithCountingEveryPixel)
{
    // Random frames over a noisy picture: kept exactly when the pixel count says so.
    QImage noise(64, 48, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.bounded(2) ? qRgb(0, 0, 0) : qRgb(random.bounded(256), 30, 30));
    ASSERT_TRUE(noise.save(dir.filePath("noise.png")));
    deck.ClearFrames();
    QStringList texts;
    for (int i = 0; i < 60; ++i) {
        const QString text = QStringLiteral("%1,%2,%3,%4")
                                 .arg(random.bounded(60) / 10.0)
                                 .arg(random.bounded(40) / 10.0)
                                 .arg(random.bounded(1, 30) / 10.0)
                                 .arg(random.bounded(1, 30) / 10.0);
        if (texts.contains(text))
            continue;
        const QStringList p = text.split(u',');
        deck.AddFrame("R", p[0], p[1], p[2], p[3], true, "R");
        texts.append(text);
    }
    const ExtentD extent = RectListExtent(texts);
    QStringList expected;
    for (const QString& text : texts) {
        const EdgeRect e = ScaleRectText(64, 48, extent.Width, extent.Height, text);
        const QRect area(e.Left, e.Top, e.Right - e.Left, e.Bottom - e.Top);
        if (ColorCoverage(noise, area, 0, 30) >= 0.6)
            expected.append(text);
    }
    EvalFrameFunction(engine, deck, "[land]", QStringLiteral("FRAMEIMAGE(r, \"%1\", #000000, 30, 60)").arg(dir.filePath("noise.png")));
    QStringList kept;
    for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
        if (deck.Frames->GetFrame(i)->Name() == "LAND")
            kept.append(deck.Frames->GetFrame(i)->CoordText());
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(kept, expected);
}

class FrameMosaic : public FrameImage {
protected:
    // A square picture of the side in pixels at 254 DPI, so that 100 pixels are 1 cm.
    void WriteSquare(const QString& name, int side)
    {
        QImage square(side, side, QImage::Format_RGB32);
        square.fill(Qt::red);
        square.setDotsPerMeterX(10000);
        square.setDotsPerMeterY(10000);
        ASSERT_TRUE(square.save(folder.filePath(name)));
    }

    QStringList Frames(const QString& call)
    {
        deck.Dpi = 254;
        EvalFrameFunction(engine, deck, "[m]", call.arg(folder.path()));
        QStringList texts;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            if (deck.Frames->GetFrame(i)->Name().startsWith(u"M"))
                texts.append(deck.Frames->GetFrame(i)->Name() + u'=' + deck.Frames->GetFrame(i)->CoordText());
        deck.ClearFrames();
        return texts;
    }

    QString Pages() const
    {
        const QString* pages = deck.Labels.Find(u"[MPAGES]");
        return pages ? *pages : QString();
    }

    QTemporaryDir folder;
};

TEST_F(FrameMosaic, ImagesArePackedOntoPagesAndNumberedThroughTheWholePacking)
{
    WriteSquare("a.png", 60);
    WriteSquare("b.png", 50);
    WriteSquare("c.png", 40);
    // On 1 x 1 cm pages the tallest goes first; 50 no longer fits beside or below 60, 40 does.
    EXPECT_EQ(Frames("FRAMEMOSAIC(\"%1\", 1, 2, 1, 1)"), QStringList({ "M1=1,2,0.6,0.6", "M3=1.6,2,0.4,0.4" }));
    EXPECT_EQ(Pages(), "2");
    EXPECT_EQ(Frames("FRAMEMOSAIC(\"%1\", 1, 2, 1, 1, 2)"), QStringList({ "M2=1,2,0.5,0.5" }));
    // Mirrored across the page; half the size all fit on one page.
    EXPECT_EQ(Frames("FRAMEMOSAIC(\"%1\", 0, 0, 1, 1, 2, H)"), QStringList({ "M2=0.5,0,0.5,0.5" }));
    EXPECT_EQ(Frames("FRAMEMOSAIC(\"%1\", 0, 0, 1, 1, 1, , 50)").size(), 3);
    EXPECT_EQ(Pages(), "1");
    // A file mask after the folder.
    EXPECT_EQ(Frames("FRAMEMOSAIC(\"%1/b*.png\", 0, 0, 1, 1)"), QStringList({ "M1=0,0,0.5,0.5" }));
    EXPECT_TRUE(engine.Valid());
}

TEST_F(FrameMosaic, FolderWithoutImagesDefinesNothingAndHasNoPages)
{
    EXPECT_TRUE(Frames("FRAMEMOSAIC(\"%1\", 0, 0, 1, 1)").isEmpty());
    EXPECT_EQ(Pages(), "0");
    // The four rectangle parameters come back as written.
    EXPECT_EQ(EvalFrameFunction(engine, deck, "[m]", QStringLiteral("FRAMEMOSAIC(\"%1/none\", 0, 0, 1, 1)").arg(folder.path())),
        "\"0,0,1,1\"");
}

} // namespace
