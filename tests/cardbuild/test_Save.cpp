// SAVE in validated and built scripts: the files read back with Qt's readers, unzip and tiffinfo.
#include "core/u_Function_Colors.h"
#include "deck/u_DMData.h"
#include "script/ValidateFixture.h"

#include "OutsideTools.h"
#include "TestFiles.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// A white 6 x 9 cm card at 300 DPI (709 x 1063 pixels) with a blue square of 1 cm at 1, 1 cm
// (pixels 118 to 236) and a light grey one at 3, 3 cm.
const QString kBlueSquare = QStringLiteral("RECTANGLE=1-3,1,1,1,1,#0000FF");
// 3 cm at 300 DPI is about pixel 354, so kGrey at 400 lies in the grey square, kBlue at 150 in the
// blue one, and kWhite at 600, 1000 outside both.
const QString kGreySquare = QStringLiteral("RECTANGLE=1-3,3,3,1,1,#C0C0C0");
constexpr QPoint kBlue(150, 150);
constexpr QPoint kGrey(400, 400);
constexpr QPoint kWhite(600, 1000);

// Each test writes into its own temporary folder, which also becomes the process's current folder;
// the base-range and main-window range settings are put back to the same values before every test.
class SaveTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // QDir::setCurrent is process-wide, so any name that resolves against the current folder
        // lands inside the temporary folder.
        QDir::setCurrent(m_dir.path());
        DMBase().BaseRangeOn = true;
        MainWindow().PartialBuild = false;
        MainWindow().SetRangeStartText(QString());
        MainWindow().SetRangeEndText(QString());
    }

    // Validates the lines, then builds cards cards into the temporary folder (the script's folder).
    QStringList Build(const QStringList& lines, int32_t cards = 1, double oversample = 1.0,
        const QString& outputFolder = QString())
    {
        // Cards sets both the card count and the last card, so a build of 3 makes cards 1 to 3;
        // the returned log history lets tests look for messages by their exact text.
        Validate(lines);
        deck.Cards = cards;
        deck.LastCard = cards;
        deck.Folder = m_dir.path();
        deck.Oversample = oversample;
        deck.OutputFolder = outputFolder;
        engine.Build(deck);
        return log.History();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // EXPECT rather than ASSERT: a file that cannot be read records the reader's error and returns
    // a null image, so the caller's later checks fail as well.
    static QImage Read(const QString& fileName)
    {
        QImageReader reader(fileName);
        const QImage image = reader.read();
        EXPECT_FALSE(image.isNull()) << fileName.toStdString() << ": " << reader.errorString().toStdString();
        return image;
    }

    // A tool that fails records a failure and yields an empty string, so the caller's contains
    // checks fail instead of crashing.
    static QString Run(const QString& program, const QStringList& arguments)
    {
        const std::optional<QByteArray> output = ToolOutput(program, arguments);
        EXPECT_TRUE(output) << program.toStdString();
        return QString::fromUtf8(output.value_or(QByteArray()));
    }

    QTemporaryDir m_dir;
};

// Reads four little-endian bytes at offset and returns 0 when the file cannot be opened, sought or
// holds fewer bytes. In a BMP header, offsets 38 and 42 hold the horizontal and vertical pixels
// per metre, and 11811 per metre is 300 DPI (300 / 0.0254).
uint32_t BmpPixelsPerMetre(const QString& fileName, qint64 offset)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return 0;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return 0;
    // A uint8_t promotes to int, so the top byte is widened to uint32_t first, which keeps a shift
    // by 24 out of the sign bit.
    return uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8 | uint8_t(bytes[2]) << 16 | uint32_t(uint8_t(bytes[3])) << 24;
}

// Masking off alpha lets colour checks pass whatever transparency the file carries.
QRgb Rgb(const QImage& image, QPoint at)
{
    return image.pixel(at) & 0xFFFFFF;
}

// § in the name becomes the card number, so cards 1 to 3 write card1 to card3. The 4 x 7 cm area
// is 473 x 827 pixels and starts at pixel 118, so file pixel 50, 50 is card pixel 168, 168, inside
// the blue square.
TEST_F(SaveTest, CardAreasAreWrittenPerCardWithTheResolution)
{
    Build({ kBlueSquare, QStringLiteral("SAVE=1-3,\"card{\u00a7}.bmp\",1,1,4,7"), "SAVE=2,whole.bmp" }, 3);
    for (const char* name : { "card1.bmp", "card2.bmp", "card3.bmp" }) {
        const QImage image = Read(Path(name));
        EXPECT_EQ(image.size(), QSize(473, 827)) << name;
        // The area begins at the blue square's corner.
        EXPECT_EQ(Rgb(image, QPoint(50, 50)), 0x0000FFu) << name;
        EXPECT_EQ(Rgb(image, QPoint(300, 300)), 0xFFFFFFu) << name;
        EXPECT_EQ(BmpPixelsPerMetre(Path(name), 38), 11811u) << name;
        EXPECT_EQ(BmpPixelsPerMetre(Path(name), 42), 11811u) << name;
    }
    // Only three cards are built, so no fourth file appears, and whole.bmp, saved on card 2 alone,
    // holds the whole card.
    EXPECT_FALSE(QFile::exists(Path("card4.bmp")));
    EXPECT_EQ(Read(Path("whole.bmp")).size(), QSize(709, 1063));
}

TEST_F(SaveTest, AnAreaOfTheCardsSizeAtAnOffsetIsThatArea)
{
    // The area runs past the card's far edges but keeps the card's size; file pixel 150, 150 is
    // card pixel 268, 268, beyond the blue square's end at 236.
    Build({ kBlueSquare, "SAVE=1,offset.png,1,1,6,9" });
    const QImage image = Read(Path("offset.png"));
    EXPECT_EQ(image.size(), QSize(709, 1063));
    EXPECT_EQ(Rgb(image, QPoint(50, 50)), 0x0000FFu);
    EXPECT_EQ(Rgb(image, QPoint(150, 150)), 0xFFFFFFu);
}

TEST_F(SaveTest, TheExtensionChoosesTheFormat)
{
    struct Case {
        const char* name;
        const char* written;
        const char* format;
    };
    // The extension is matched without regard to case; webp and a bare name are both written as
    // BMP under a .bmp name. JPEG is lossy, so the blue is checked with a margin rather than
    // exactly.
    const Case cases[] = {
        { "a.png", "a.png", "png" },
        { "b.JPG", "b.JPG", "jpeg" },
        { "c.jpeg", "c.jpeg", "jpeg" },
        { "d.gif", "d.gif", "gif" },
        { "e.bmp", "e.bmp", "bmp" },
        { "f.webp", "f.bmp", "bmp" },
        { "g", "g.bmp", "bmp" },
    };
    QStringList lines { kBlueSquare };
    for (const Case& c : cases)
        lines.append(QStringLiteral("SAVE=1,") + QString::fromLatin1(c.name));
    Build(lines);
    for (const Case& c : cases) {
        QImageReader reader(Path(QString::fromLatin1(c.written)));
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(709, 1063)) << c.name;
        EXPECT_GT(qBlue(image.pixel(kBlue)), 240) << c.name;
        EXPECT_LT(qRed(image.pixel(kBlue)), 15) << c.name;
    }
    EXPECT_FALSE(QFile::exists(Path("f.webp")));
    // PNG and JPEG carry the resolution too.
    EXPECT_EQ(Read(Path("a.png")).dotsPerMeterX(), 11811);
    EXPECT_EQ(Read(Path("c.jpeg")).dotsPerMeterX(), 11811);
}

TEST_F(SaveTest, TiffIsCmykWithFlagCAndRgbOtherwise)
{
    // C is the thirteenth parameter; it makes the TIFF CMYK with four samples per pixel, while
    // both files use LZW and record 300 DPI.
    Build({ kBlueSquare, "SAVE=1,rgb.tif", "SAVE=1,cmyk.tiff,0,0,6,9,,,,,,,C" });
    const QString rgb = Run("tiffinfo", { Path("rgb.tif") });
    const QString cmyk = Run("tiffinfo", { Path("cmyk.tiff") });
    EXPECT_TRUE(rgb.contains("Photometric Interpretation: RGB color")) << rgb.toStdString();
    EXPECT_TRUE(cmyk.contains("Photometric Interpretation: separated")) << cmyk.toStdString();
    EXPECT_TRUE(cmyk.contains("Samples/Pixel: 4")) << cmyk.toStdString();
    for (const QString& info : { rgb, cmyk }) {
        EXPECT_TRUE(info.contains("Compression Scheme: LZW")) << info.toStdString();
        EXPECT_TRUE(info.contains("Resolution: 300, 300 pixels/inch")) << info.toStdString();
        EXPECT_TRUE(info.contains("Image Width: 709 Image Length: 1063")) << info.toStdString();
    }
}

TEST_F(SaveTest, PixelSizesAreDividedByTheOversampling)
{
    // With oversampling 2 the pixel sizes are halved: 600 wide gives 300, and the height follows
    // the 6:9 area as 450; 100 x 40 gives 50 x 20. A SAVE without sizes keeps the card's own 709 x
    // 1063.
    Build({ "SAVE=1,wide.png,0,0,6,9,,,,600", "SAVE=1,both.png,0,0,6,9,,,,100,40", "SAVE=1,card.png" }, 1, 2.0);
    EXPECT_EQ(Read(Path("wide.png")).size(), QSize(300, 450));
    EXPECT_EQ(Read(Path("both.png")).size(), QSize(50, 20));
    EXPECT_EQ(Read(Path("card.png")).size(), QSize(709, 1063));
}

TEST_F(SaveTest, ScaledCardsFollowTheImageFilterBlendAndMask)
{
    // The mask hides the left quarter of the card; DIFFERENCE over the white picture inverts
    // the rest; the chroma key (top-left white by default) stays off; NEAREST mixes no colours.
    QImage mask(2, 1, QImage::Format_ARGB32);
    mask.setPixel(0, 0, qRgba(0, 0, 0, 0));
    mask.setPixel(1, 0, qRgba(0, 0, 0, 255));
    ASSERT_TRUE(mask.save(Path("mask.png")));
    Build({ kBlueSquare, kGreySquare, "IMAGEFILTER=NEAREST,DIFFERENCE,mask.png", "SAVE=1,card.png" }, 1, 2.0);
    const QImage saved = Read(Path("card.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), QSize(709, 1063));
    const auto at = [&](int x, int y) { return saved.pixel(x, y) & RGB_MASK; };
    // Where the mask hides the card the picture's white shows. Elsewhere DIFFERENCE against white
    // inverts each channel: blue #0000FF gives #FFFF00, grey #C0C0C0 gives #3F3F3F (255 - 192 =
    // 63) and white gives black.
    EXPECT_EQ(at(100, 1000), 0xFFFFFFu);
    EXPECT_EQ(at(150, 150), 0xFFFFFFu);
    EXPECT_EQ(at(200, 150), 0xFFFF00u);
    EXPECT_EQ(at(kGrey.x(), kGrey.y()), 0x3F3F3Fu);
    EXPECT_EQ(at(kWhite.x(), kWhite.y()), 0x000000u);
    // NEAREST mixes no neighbours, so every pixel of row 150 must be one of the three unblended
    // colours.
    for (int x = 0; x < saved.width(); ++x) {
        const QRgb pixel = at(x, 150);
        EXPECT_TRUE(pixel == 0xFFFFFFu || pixel == 0xFFFF00u || pixel == 0x000000u) << x << ": " << std::hex << pixel;
    }
}

TEST_F(SaveTest, TransparentColoursGiveAlphaByLikeness)
{
    // The grey square's Lab distance from white must stay under 50, so it falls inside the 050
    // tolerance that the cases below use.
    const int32_t greyDistance = LabDistance(RgbToLab(255, 255, 255), RgbToLab(192, 192, 192));
    ASSERT_LT(greyDistance, 50);
    struct Case {
        const char* colors;
        int32_t white, blue, grey;
    };
    // Two hex digits alone set the alpha of every pixel; eight give an alpha and the colour it
    // applies to; eleven add a three-digit tolerance, with G grading alpha by distance as distance
    // × 255 / 50 (a distance of 20 would give 102).
    const Case cases[] = {
        { "", 255, 255, 255 },
        { "#FFFFFF", 0, 255, 255 },
        { "#80FFFFFF", 128, 255, 255 },
        { "#00", 0, 0, 0 },
        // A later entry overrides an earlier one: blue made opaque again.
        { "#00#FF0000FF030", 0, 255, 0 },
        { "#00FFFFFF050G", 0, 255, int32_t(std::nearbyint(greyDistance * 255.0 / 50)) },
        { "#40FFFFFF050", 64, 255, 64 },
        { "FFFFFF", 255, 255, 255 }, // not begun with "#": nothing
        { "#FFFFFF#12345", 0, 255, 255 }, // a piece of another length is skipped
    };
    QStringList lines { kBlueSquare, kGreySquare };
    for (size_t i = 0; i < std::size(cases); ++i)
        lines.append(QStringLiteral("SAVE=1,t%1.png,0,0,6,9,%2").arg(i).arg(QString::fromLatin1(cases[i].colors)));
    Build(lines);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QImage image = Read(Path(QStringLiteral("t%1.png").arg(i)));
        EXPECT_EQ(qAlpha(image.pixel(kWhite)), cases[i].white) << cases[i].colors;
        EXPECT_EQ(qAlpha(image.pixel(kBlue)), cases[i].blue) << cases[i].colors;
        EXPECT_EQ(qAlpha(image.pixel(kGrey)), cases[i].grey) << cases[i].colors;
        // Only the alpha changes; the blue's colour channels come through intact in every case.
        EXPECT_EQ(Rgb(image, kBlue), 0x0000FFu) << cases[i].colors;
    }
}

TEST_F(SaveTest, GifMarksTheFirstColourTransparentOnlyWhenAsked)
{
    // Only the first colour of the list, white, becomes transparent in the GIF; the blue listed
    // second stays opaque with its colour intact.
    Build({ kBlueSquare, "SAVE=1,plain.gif", "SAVE=1,clear.gif,0,0,6,9,#FFFFFF#0000FF" });
    const QImage plain = Read(Path("plain.gif"));
    const QImage clear = Read(Path("clear.gif"));
    EXPECT_EQ(qAlpha(plain.pixel(kWhite)), 255);
    EXPECT_EQ(qAlpha(clear.pixel(kWhite)), 0);
    EXPECT_EQ(qAlpha(clear.pixel(kBlue)), 255);
    EXPECT_EQ(Rgb(clear, kBlue), 0x0000FFu);
}

TEST_F(SaveTest, AMaskGivesItsAlphaScaledToThePicture)
{
    QImage mask(2, 1, QImage::Format_ARGB32);
    mask.setPixel(0, 0, qRgba(0, 0, 0, 0));
    mask.setPixel(1, 0, qRgba(0, 0, 0, 200));
    ASSERT_TRUE(mask.save(Path("mask.png")));
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    ASSERT_TRUE(opaque.save(Path("opaque.png")));

    // The mask's two columns stretch across the card's width: card x 100 reads the first column
    // (alpha 0) and x 600 the second (alpha 200).
    const QStringList history = Build({ kBlueSquare, "SAVE=1,masked.png,0,0,6,9,#0000FF,,mask.png",
        "SAVE=1,unmasked.png,0,0,6,9,,,opaque.png", "SAVE=1,colours.png,0,0,6,9,#0000FF,,missing.png" });
    const QImage masked = Read(Path("masked.png"));
    // Columns up to a quarter of the width round to the mask's first column.
    EXPECT_EQ(qAlpha(masked.pixel(100, 500)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(kBlue)), 0); // the mask takes the place of the colours
    EXPECT_EQ(qAlpha(masked.pixel(600, 500)), 200);
    // opaque.png has no alpha channel, so the third script line logs that the mask has no
    // transparency and the picture stays opaque.
    EXPECT_EQ(qAlpha(Read(Path("unmasked.png")).pixel(100, 500)), 255);
    EXPECT_TRUE(history.contains("3: Mask file does not contain transparency info."));
    // A mask that does not exist leaves the colours to do their work.
    EXPECT_EQ(qAlpha(Read(Path("colours.png")).pixel(kBlue)), 0);
}

TEST_F(SaveTest, TurnsAndSizeLimits)
{
    struct Case {
        const char* flags;
        QSize size;
        QPoint blue; // a pixel of the blue square in the file
    };
    // The 4 x 7 cm area at 1, 1 cm is 473 x 827 pixels; the card 709 x 1063.
    const Case cases[] = {
        { "R", { 827, 473 }, { 776, 50 } },
        { "RT", { 827, 473 }, { 776, 50 } },
        { "T", { 473, 827 }, { 422, 776 } },
        { "TL", { 473, 827 }, { 422, 776 } },
        { "L", { 827, 473 }, { 50, 422 } },
        { "W", { 709, 827 }, { 50, 50 } },
        { "WE", { 709, 827 }, { 50, 50 } },
        { "E", { 473, 827 }, { 50, 50 } },
        { "B", { 473, 1063 }, { 50, 50 } },
        { "N", { 473, 827 }, { 50, 50 } },
    };
    QStringList lines { kBlueSquare };
    for (size_t i = 0; i < std::size(cases); ++i)
        lines.append(QStringLiteral("SAVE=1,f%1.png,1,1,4,7,,,,,,,%2").arg(i).arg(QString::fromLatin1(cases[i].flags)));
    Build(lines);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QImage image = Read(Path(QStringLiteral("f%1.png").arg(i)));
        EXPECT_EQ(image.size(), cases[i].size) << cases[i].flags;
        EXPECT_EQ(Rgb(image, cases[i].blue), 0x0000FFu) << cases[i].flags;
    }
}

TEST_F(SaveTest, ShrinkCropsToTheContent)
{
    // The blue square covers pixels 118 to 236 of both axes (the shape's correction pixel
    // included); the rest of the card is white paper.
    Build({ kBlueSquare, "SAVE=1,keep.png,0,0,6,9,,,,,,,K", "SAVE=1,fill.png,0,0,6,9,,,,,,,S",
        "SAVE=1,level.png,0,0,6,9,,,,,,,K,{200}" });
    const QImage keep = Read(Path("keep.png"));
    // The blue square spans pixels 118 to 236, that is 236 - 118 + 1 = 119 on each side; K crops
    // to it, and S crops and then stretches it over the whole area.
    EXPECT_EQ(keep.size(), QSize(119, 119));
    for (const QPoint corner : { QPoint(0, 0), QPoint(118, 0), QPoint(0, 118), QPoint(118, 118) })
        EXPECT_EQ(Rgb(keep, corner), 0x0000FFu) << corner.x() << "," << corner.y();
    const QImage fill = Read(Path("fill.png"));
    EXPECT_EQ(fill.size(), QSize(709, 1063));
    EXPECT_EQ(Rgb(fill, QPoint(0, 0)), 0x0000FFu);
    EXPECT_EQ(Rgb(fill, QPoint(708, 1062)), 0x0000FFu);
    // Nothing differs more than 200 from the paper: the whole area is kept.
    EXPECT_EQ(Read(Path("level.png")).size(), QSize(709, 1063));
}

TEST_F(SaveTest, ZipArchivesLieInTheScriptFolderAndDeletedFilesGo)
{
    // § numbers the files per card: card 1 saves c1.png and gone.png, card 2 saves c2.png. The zip
    // goes to the script folder, not the output folder, and F removes gone.png once it is in the
    // archive.
    Build({ kBlueSquare, QStringLiteral("SAVE=1-2,c{\u00a7}.png,0,0,6,9,,cards.zip"),
              "SAVE=1,gone.png,0,0,6,9,,cards.zip,,,,,F" },
        2, 1.0, Path("out"));
    EXPECT_TRUE(QFile::exists(Path("out/c1.png")));
    EXPECT_FALSE(QFile::exists(Path("out/gone.png")));
    EXPECT_FALSE(QFile::exists(Path("out/cards.zip")));
    // The files in the order they were saved; the deleted one was zipped before it went.
    const QString entries = Run("unzip", { "-Z1", Path("cards.zip") });
    EXPECT_EQ(entries.split(u'\n', Qt::SkipEmptyParts), QStringList({ "c1.png", "gone.png", "c2.png" }));
    // The build empties the deck's list of temporary files once it is done.
    EXPECT_TRUE(deck.TempFiles.isEmpty());
}

TEST_F(SaveTest, FailuresAreLoggedWithTheFileNameAndNothingIsKept)
{
    // blocker is a file, so no folder of that name can be made; taken.png is a folder, so no file
    // of that name can be written; the third SAVE has width 0. None of them writes an image, so
    // fail.zip is never made either.
    WriteBytes(Path("blocker"), {});
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken.png"));
    const QStringList history = Build({ "SAVE=1,blocker/x.png,0,0,6,9,,fail.zip",
        "SAVE=1,taken.png,0,0,6,9,,fail.zip,,,,,F", "SAVE=1,zero.png,0,0,0,9,,fail.zip" });
    const QString folderLine = QStringLiteral("1: Unable to create folder <") + Path("blocker") + QStringLiteral("> for <")
        + Path("blocker/x.png") + QStringLiteral(">, nothing saved");
    EXPECT_TRUE(history.contains(folderLine)) << history.join(u'\n').toStdString();
    const auto writerLine = std::find_if(history.begin(), history.end(),
        [&](const QString& line) { return line.startsWith("2: ") && line.contains(Path("taken.png")); });
    EXPECT_NE(writerLine, history.end()) << history.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(Path("taken.png")).isDir());
    EXPECT_FALSE(QFile::exists(Path("zero.png")));
    EXPECT_FALSE(QFile::exists(Path("fail.zip")));
    // Any line that mentions saving must be the "nothing saved" form; a success message here would
    // mean a failed SAVE claimed it wrote.
    for (const QString& line : history)
        EXPECT_FALSE(line.contains("saved") && !line.contains("nothing saved")) << line.toStdString();
}

TEST_F(SaveTest, NamesFromEntitiesAndTheOutputFolder)
{
    // &#xE9; in a name becomes é. Bare names go to the output folder, and never.png belongs to
    // card 2, which a one-card build never reaches.
    Build({ "SAVE=1,\"caf&#xE9;.png\"", "SAVE=1,sub/deep.png", "SAVE=2,never.png" }, 1, 1.0, Path("out"));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("out/caf\u00e9.png"))));
    // A name with a folder of its own stays in it.
    EXPECT_TRUE(QFile::exists(Path("sub/deep.png")));
    EXPECT_FALSE(QFile::exists(Path("out/never.png")));
}

} // namespace
