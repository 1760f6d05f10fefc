// COPY, COLOR, CHROMAKEY and COLORCHANGE in builds: pieces copied on a card and to other cards,
// the settings left for later images, and the effects COLORCHANGE works on a card area, with
// what they refuse.
#include "cardbuild/BuildFixture.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class ColorChangeTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    // A 1 x 1 inch card of 100 x 100 pixels, white with a red left half, then the lines; the
    // messages of the build.
    QStringList BuildRedHalf(const QStringList& lines, int32_t cards = 1)
    {
        deck.Folder = m_dir.path();
        Validate(QStringList { "UNIT=INCH", "CARDSIZE=1,1", "DPI=100", "BORDER=NONE",
                     "RECTANGLE=1,0,0,0.5,1,#FF0000,#FF0000" }
            + lines);
        deck.Folder = m_dir.path();
        SetCards(cards);
        const qsizetype before = log.History().size();
        engine.Build(deck);
        return Messages(log.History().mid(before));
    }

    // The lines that name a script line ("6: ..."), without the build's progress and timings.
    static QStringList Messages(const QStringList& lines)
    {
        static const QRegularExpression origin(QStringLiteral("^\\d+: "));
        return lines.filter(origin);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ColorChangeTest, CopyToOtherCardsLeavesTheSourceCard)
{
    EXPECT_TRUE(BuildRedHalf({ "COPY=1|2-5,0,0,0.2,0.2,0.6,0.6,0.2,0.2" }, 5).isEmpty());
    EXPECT_EQ(StoredCard(1).pixel(70, 70), qRgb(255, 255, 255));
    for (int32_t card = 2; card <= 5; ++card) {
        const QImage image = StoredCard(card);
        EXPECT_EQ(image.pixel(60, 60), qRgb(255, 0, 0)) << card;
        EXPECT_EQ(image.pixel(79, 79), qRgb(255, 0, 0)) << card;
        EXPECT_EQ(image.pixel(81, 81), qRgb(255, 255, 255)) << card;
        EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255)) << card;
    }
}

TEST_F(ColorChangeTest, CopyTurnsAndMirrorsOntoTheSameCard)
{
    // The red left half mirrored left to right: columns 49 .. 99.
    BuildRedHalf({ "COPY=1,0,0,1,1,0,0,1,1,0,H" });
    EXPECT_EQ(StoredCard(1).pixel(0, 5), qRgb(255, 255, 255));
    EXPECT_EQ(StoredCard(1).pixel(99, 5), qRgb(255, 0, 0));
    // A quarter turn clockwise brings it to the top; V then takes it to the bottom.
    BuildRedHalf({ "COPY=1,0,0,1,1,0,0,1,1,90" });
    EXPECT_EQ(StoredCard(1).pixel(50, 5), qRgb(255, 0, 0));
    EXPECT_EQ(StoredCard(1).pixel(50, 95), qRgb(255, 255, 255));
    BuildRedHalf({ "COPY=1,0,0,1,1,0,0,1,1,90,V" });
    EXPECT_EQ(StoredCard(1).pixel(50, 5), qRgb(255, 255, 255));
    EXPECT_EQ(StoredCard(1).pixel(50, 95), qRgb(255, 0, 0));
}

TEST_F(ColorChangeTest, CopyOntoAHugeTargetDrawsOnlyTheCard)
{
    EXPECT_TRUE(BuildRedHalf({ "COPY=1|2,0,0,0.5,1,-50,-50,100,100" }, 2).isEmpty());
    EXPECT_EQ(StoredCard(2).pixel(50, 50), qRgb(255, 0, 0));
}

TEST_F(ColorChangeTest, InvertReachesTheAreasRightColumnAndCorrectionAddsOne)
{
    EXPECT_TRUE(BuildRedHalf({ "COLORCHANGE=1,0,0,0.2,0.2,#000000,#000000,0,I" }).isEmpty());
    const QImage card = StoredCard(1);
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card.pixel(0, 0), qRgb(0, 255, 255));
    // Columns 0 .. 20 are the area, and CORRECTION passes one more.
    EXPECT_EQ(card.pixel(21, 10), qRgb(0, 255, 255));
    EXPECT_EQ(card.pixel(22, 10), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(10, 22), qRgb(255, 0, 0));
}

TEST_F(ColorChangeTest, TooManyPassesAreRefusedNamingTheLevel)
{
    const QStringList lines = BuildRedHalf({ "COLORCHANGE=1,0,0,1,1,#000000,#000000,2000,B" });
    EXPECT_TRUE(lines.contains(QStringLiteral("6: Invalid level <2000>, at most 1000 passes are accepted"))) << lines.join('\n').toStdString();
    // The border between red and white (the red reaching column 50 with CORRECTION) is not
    // blurred.
    EXPECT_EQ(StoredCard(1).pixel(51, 50), qRgb(255, 255, 255));
    EXPECT_EQ(StoredCard(1).pixel(50, 50), qRgb(255, 0, 0));
}

TEST_F(ColorChangeTest, AnUnreadableMaskIsReportedAndTheEffectAppliesFully)
{
    QFile broken(m_dir.filePath("mask.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no png");
    broken.close();
    const QStringList lines = BuildRedHalf({ "COLORCHANGE=1,0,0,0.2,0.2,#000000,#000000,0,I,mask.png" });
    EXPECT_EQ(lines, QStringList { "6: Invalid mask file <mask.png>" });
    EXPECT_EQ(StoredCard(1).pixel(5, 5), qRgb(0, 255, 255));
}

TEST_F(ColorChangeTest, PixelateStopsTwoColumnsShortAndSortMovesDarkPixels)
{
    // One block over the red and white border averages both; its region is columns 40 .. 78
    // and rows 0 .. 38 (X2 - 2 and Y2 - 2 without CORRECTION).
    BuildRedHalf({ "CORRECTION=1,OFF", "COLORCHANGE=1,0.4,0,0.4,0.4,#000000,#000000,100,P" });
    QImage card = StoredCard(1);
    const QRgb mean = card.pixel(40, 0);
    EXPECT_EQ(qRed(mean), 255);
    EXPECT_GT(qGreen(mean), 128);
    EXPECT_LT(qGreen(mean), 255);
    EXPECT_EQ(card.pixel(78, 38), mean);
    EXPECT_EQ(card.pixel(79, 5), qRgb(255, 255, 255));
    EXPECT_EQ(card.pixel(45, 39), qRgb(255, 0, 0));

    // A black strip on the right moves to the left of each row, red before white as they were.
    const QString strip = QStringLiteral("RECTANGLE=1,0.8,0,0.2,1,#000000,#000000");
    BuildRedHalf({ strip, "COLORCHANGE=1,0,0,1,1,#000000,#000000,0,O" });
    card = StoredCard(1);
    EXPECT_EQ(card.pixel(0, 5), qRgb(0, 0, 0));
    EXPECT_EQ(card.pixel(99, 5), qRgb(255, 255, 255));
    BuildRedHalf({ strip, "COLORCHANGE=1,0,0,1,1,#000000,#000000,0,OD" });
    card = StoredCard(1);
    EXPECT_EQ(card.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(99, 5), qRgb(0, 0, 0));
}

TEST_F(ColorChangeTest, ReplacingColoursInTheRectangleWithSequencesAndGradients)
{
    EXPECT_TRUE(BuildRedHalf({ "COLORCHANGE=1,0,0,1,1,#FF0000,#00FF00,0,S" }).isEmpty());
    QImage card = StoredCard(1);
    EXPECT_EQ(card.pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_EQ(card.pixel(70, 10), qRgb(255, 255, 255));
    EXPECT_EQ(deck.LastDrawnRect, (EdgeRect { 0, 0, 101, 101 })); // one larger under CORRECTION

    // Only inside the rectangle; with A every source has its destination.
    BuildRedHalf({ "COLORCHANGE=1,0,0,0.25,1,#FF0000,#0000FF" });
    card = StoredCard(1);
    EXPECT_EQ(card.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(card.pixel(40, 10), qRgb(255, 0, 0));
    BuildRedHalf({ "COLORCHANGE=1,0,0,1,1,#FF0000|#FFFFFF,#000000|#00FF00,0,A" });
    card = StoredCard(1);
    EXPECT_EQ(card.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(card.pixel(70, 10), qRgb(0, 255, 0));

    // A gradient destination repaints its placeholder: black to blue, no red left.
    EXPECT_TRUE(BuildRedHalf({ "COLORCHANGE=1,0,0,1,1,#FF0000,#000000#0000FF@90" }).isEmpty());
    card = StoredCard(1);
    for (const int y : { 1, 50, 98 }) {
        EXPECT_EQ(qRed(card.pixel(10, y)), 0) << y;
        EXPECT_EQ(qGreen(card.pixel(10, y)), 0) << y;
    }
    EXPECT_EQ(card.pixel(70, 50), qRgb(255, 255, 255));

    // Nothing that reads as a source colour: nothing changes.
    BuildRedHalf({ "COLORCHANGE=1,0,0,1,1,red,#00FF00" });
    EXPECT_EQ(StoredCard(1).pixel(10, 10), qRgb(255, 0, 0));
}

TEST_F(ColorChangeTest, ColorAndChromaKeyStoreWhatLaterImagesUse)
{
    engine.DoChromaKey(deck, QStringLiteral("#FFFFFF|#000000,10|0"));
    EXPECT_EQ(deck.ChromaKeyMode, 0);
    EXPECT_EQ(deck.ChromaColors, (std::vector<TColor> { 0xFFFFFF, 0x000000 }));
    EXPECT_EQ(deck.ChromaLevels, (std::vector<int32_t> { 10, 0 }));
    engine.DoChromaKey(deck, QStringLiteral("bottomright"));
    EXPECT_EQ(deck.ChromaKeyMode, 4);
    EXPECT_EQ(deck.ChromaColors, (std::vector<TColor> { 0xFFFFFF, 0x000000 })); // kept
    EXPECT_EQ(deck.ChromaLevels, (std::vector<int32_t> { 0 }));
    engine.DoChromaKey(deck, QStringLiteral("NULL,x"));
    EXPECT_EQ(deck.ChromaKeyMode, 6);
    EXPECT_EQ(deck.ChromaLevels, (std::vector<int32_t> { 0 }));

    Validate({ "COLOR=1,#FF8080,&808090" });
    SetCards(1);
    EXPECT_TRUE(engine.DoColor(deck, QStringLiteral("1,#FF8080|#000000,&808090"), 1, false, 0));
    EXPECT_EQ(deck.ImageColor, u"#FF8080");
    EXPECT_EQ(deck.ImageBriConSat, u"&808090");
    EXPECT_FALSE(engine.DoColor(deck, QStringLiteral("2,#000000"), 1, false, 0));
    EXPECT_EQ(deck.ImageColor, u"#FF8080");
}
