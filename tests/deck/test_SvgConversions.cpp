// SVG files converted by the outside vector editor: the arguments it gets, and which requests
// of a build share one conversion. The conversions themselves need Inkscape and skip without it.
#include "deck/u_SvgConversions.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(InkscapeArgumentsTest, EachFileIsOneArgumentInTheVersionsForm)
{
    const QString svg = QStringLiteral("/a b/-star.svg");
    const QString png = QStringLiteral("/t m/star.png");
    EXPECT_EQ(InkscapeArguments(svg, png, false),
        (QStringList { "--export-dpi=300", "--export-area-drawing", "--export-type=png",
            "--export-filename=/t m/star.png", "/a b/-star.svg" }));
    EXPECT_EQ(InkscapeArguments(svg, png, true),
        (QStringList { "/a b/-star.svg", "-z", "--export-dpi=300", "--export-area-drawing",
            "--export-png=/t m/star.png" }));
}

TEST(SvgConversionsTest, MissingEditorConvertsNothing)
{
    TSvgConversions conversions;
    EXPECT_TRUE(conversions.PngOf(QStringLiteral("/nowhere/star.svg"), InkscapeCommand {}).isEmpty());
}

// A square of the colour with a transparent margin of a quarter on every side.
QByteArray SquareSvg(const char* color)
{
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                      "<rect x='0' y='0' width='40' height='40' fill='none'/>"
                      "<rect x='10' y='10' width='20' height='20' fill='")
        + color + "'/></svg>";
}

class SvgConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inkscape = InkscapeFromSettings();
        if (inkscape.Program.isEmpty())
            GTEST_SKIP() << "Inkscape is not installed";
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("a")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("b")));
        red = folder.filePath(QStringLiteral("a/star.svg"));
        blue = folder.filePath(QStringLiteral("b/star.svg"));
        WriteBytes(red, SquareSvg("#ff0000"));
        WriteBytes(blue, SquareSvg("#0000ff"));
    }

    // The colour at the centre of the converted picture, which must exist.
    static QRgb CentreOf(const QString& png)
    {
        const QImage image(png);
        EXPECT_FALSE(image.isNull()) << png.toStdString();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
    }

    QTemporaryDir folder;
    InkscapeCommand inkscape;
    QString red;
    QString blue;
};

TEST_F(SvgConversionTest, FilesOfOneNameInTwoFoldersKeepTheirOwnPictures)
{
    TSvgConversions conversions;
    const QString first = conversions.PngOf(red, inkscape);
    const QString second = conversions.PngOf(blue, inkscape);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(CentreOf(first), qRgb(255, 0, 0));
    EXPECT_EQ(CentreOf(second), qRgb(0, 0, 255));
}

TEST_F(SvgConversionTest, ConvertsOncePerFileAndReplacementUntilCleared)
{
    TSvgConversions conversions;
    const QString plain = conversions.PngOf(red, inkscape);
    ASSERT_FALSE(plain.isEmpty());
    // The edited copy is written per card; only the first of a build is converted.
    const QString copy = folder.filePath(QStringLiteral("copy.svg"));
    WriteBytes(copy, SquareSvg("#00ff00"));
    const QString replaced = conversions.PngOf(red, QStringLiteral("#FF0000"), QStringLiteral("#00ff00"), copy, inkscape);
    ASSERT_FALSE(replaced.isEmpty());
    EXPECT_NE(replaced, plain);
    EXPECT_EQ(CentreOf(replaced), qRgb(0, 255, 0));
    // Later requests of the build open neither the file nor the editor.
    ASSERT_TRUE(QFile::remove(red));
    EXPECT_EQ(conversions.PngOf(red, inkscape), plain);
    EXPECT_EQ(conversions.PngOf(red, QStringLiteral("#FF0000"), QStringLiteral("#00ff00"), copy, inkscape), replaced);
    EXPECT_EQ(conversions.Count(), 2);
    conversions.Clear();
    EXPECT_TRUE(conversions.PngOf(red, inkscape).isEmpty());
}

TEST_F(SvgConversionTest, PictureKeepsTheTransparencyAroundTheDrawing)
{
    // The drawing area is the circle's square: its corners lie outside the circle.
    WriteBytes(red,
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
        "<circle cx='20' cy='20' r='20' fill='#ff0000'/></svg>");
    TSvgConversions conversions;
    const QImage image(conversions.PngOf(red, inkscape));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
}

} // namespace
