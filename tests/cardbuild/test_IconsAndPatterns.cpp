// ICONS and PATTERN in builds: what they record for COOICON and how bad input is reported.
#include "cardbuild/BuildFixture.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

class IconsAndPatternsTest : public FileBuildTest {
protected:
    void SetUp() override
    {
        FileBuildTest::SetUp();
        QImage icon(20, 20, QImage::Format_RGB32);
        icon.fill(Qt::red);
        ASSERT_TRUE(icon.save(m_dir.filePath("red.png")));
    }
    // One 100 x 100 pixel card.
    QString BuildLog(const QStringList& lines)
    {
        deck.Folder = m_dir.path();
        Validate(QStringList { "UNIT=INCH", "CARDSIZE=1,1", "DPI=100", "BORDER=NONE" } + lines);
        deck.Folder = m_dir.path();
        SetCards(1);
        engine.Build(deck);
        return log.History().join(u'\n');
    }

};

TEST_F(IconsAndPatternsTest, CooIconFindsTheIconsDrawnEarlierOnTheCard)
{
    BuildLog({ "ICON=,A,red.png", "ICONS=1,A,0,0,1,1,0.5,0.5", "RECTANGLE=1,COOICON(A, CC, 50),#0000FF,#0000FF" });
    const QImage card = StoredCard(1);
    ASSERT_FALSE(card.isNull());
    // The icon fills 25..75 both ways; its centre half 37..63 is painted over.
    EXPECT_EQ(card.pixel(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(card.pixel(30, 50), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(10, 50), qRgb(255, 255, 255));
}

TEST_F(IconsAndPatternsTest, BadInputIsReportedOncePerLineAndCard)
{
    const QString messages = BuildLog({ "ICON=,A,red.png", "ICONS=1,AA,0,0,1,1,0.5,0.5,0,,CENTER,CENTER,255,0",
        "PATTERN=1,red.png,3,0,0,1,1,0,0.2", "PATTERN=1,red.png,3,0,0,1,1,2,2",
        "PATTERN=1,red.png,200000,0,0,1,1,0.2,0.2", "PATTERN=1,missing.png,2,0,0,1,1,0.2,0.2" });
    EXPECT_TRUE(messages.contains("Invalid key length <0>")) << messages.toStdString();
    EXPECT_EQ(messages.count("Pattern size equal to zero (3 times)"), 1) << messages.toStdString();
    EXPECT_EQ(messages.count("Pattern size too big for pattern area (3 times)"), 1) << messages.toStdString();
    EXPECT_TRUE(messages.contains("Too many pattern copies <200000>")) << messages.toStdString();
    EXPECT_TRUE(messages.contains("Missing image file <missing.png>")) << messages.toStdString();
    const QImage card = StoredCard(1);
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card.pixel(50, 50), qRgb(255, 255, 255));
}

} // namespace
