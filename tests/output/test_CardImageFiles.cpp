// One image file per card: names, numbering, the build range, resolution and PNG transparency,
// every kind read back by a reader that did not write it.
#include "output/u_CardImageFiles.h"

#include "ImageFixture.h"
#include "ImageReadBack.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "output/u_ImageWriters.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A colour of its own for each card, so that a file holding another card's picture shows.
QRgb CardColor(int32_t card)
{
    // The multipliers differ per channel, so neighbouring cards differ in every channel. Card 1
    // gives (53, 224, 81) and card 2 gives (106, 193, 98), because card * 31 % 256 is taken before
    // it is subtracted from 255.
    return qRgb((card * 53) % 256, (255 - card * 31 % 256), (card * 17 + 64) % 256);
}

class CardImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A settings folder that failed to set up stops the test before the deck is made.
        ASSERT_TRUE(m_settings.IsValid());
        deck = std::make_unique<TDeck>();
        deck->FileName = m_dir.filePath("deck.txt");
        // 254 DPI is the resolution the read-back checks expect.
        deck->Dpi = 254;
    }

    // Cards 1 to count, each filled with a grey of its own.
    void StoreCards(int32_t count)
    {
        // The card count is set before the store is filled. Each card then goes through append,
        // edit, image and post, in that order.
        deck->Cards = count;
        TDMData& store = *deck->Store;
        store.OpenStore();
        for (int32_t card = 1; card <= count; ++card) {
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(CardColor(card));
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(image);
            store.Post();
        }
    }

    SaveImagesResult Save(SaveImagesRequest request)
    {
        // An empty target falls back to out/deck.png in the temporary folder. The out folder is
        // not made here, so saving must create it.
        if (request.Target.isEmpty())
            request.Target = m_dir.filePath("out/deck.png");
        return SaveCardImages(*deck, request, log);
    }

    // Names are taken without folders, so lists compare the same whatever the temporary path.
    QStringList FileNames(const SaveImagesResult& result) const
    {
        QStringList names;
        for (const QString& file : result.Files)
            names.append(QFileInfo(file).fileName());
        return names;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    TLog log;
    std::unique_ptr<TDeck> deck;
};

TEST_F(CardImageFilesTest, NumbersArePaddedToTheDigitsOfTheCardCount)
{
    // 120 cards need three digits, so numbering starts at deck_001.
    StoreCards(120);
    SaveImagesResult result = Save({});
    ASSERT_TRUE(result.Ok()) << result.Error.toStdString();
    ASSERT_EQ(result.Files.size(), 120);
    EXPECT_EQ(FileNames(result).first(), "deck_001.png");
    EXPECT_EQ(FileNames(result).last(), "deck_120.png");
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("out/deck_120.png")));
    EXPECT_EQ(log.History().last(), "Saving done");

    // Numbering by count: cards 50 to 52 become 1 to 3.
    SaveImagesRequest byCount;
    byCount.CountNumbering = true;
    byCount.RangeStartText = "50";
    byCount.RangeEndText = "52";
    result = Save(byCount);
    EXPECT_EQ(FileNames(result), (QStringList { "deck_001.png", "deck_002.png", "deck_003.png" }));
}

TEST_F(CardImageFilesTest, TheRangeIsBroughtIntoTheDeckAndStored)
{
    StoreCards(40);
    SaveImagesRequest request;
    // The range 0 to 999 is clamped to the 40 cards and written back into the deck.
    request.RangeStartText = "0";
    request.RangeEndText = "999";
    EXPECT_EQ(Save(request).Files.size(), 40);
    EXPECT_EQ(deck->RangeStart, 1);
    EXPECT_EQ(deck->RangeEnd, 40);

    request.RangeStartText = "5";
    // An end that is not a number reaches to the last card. Cards 5 to 40 make 36 files, padded to
    // two digits for 40 cards.
    request.RangeEndText = "x";
    const SaveImagesResult result = Save(request);
    EXPECT_EQ(FileNames(result).first(), "deck_05.png");
    EXPECT_EQ(result.Files.size(), 36);
}

TEST_F(CardImageFilesTest, ANameLabelNamesTheFilesAndCannotLeaveTheFolder)
{
    StoreCards(4);
    // The label's values split at the bars, one per card. Slashes become underscores, so no name
    // leaves the out folder, while dots stay.
    deck->SetLabel("[FACE]", "front|back|../../joker|sub/x");
    SaveImagesRequest request;
    request.NameLabel = "face";
    request.Kind = CardImageKind::Bmp;
    const SaveImagesResult result = Save(request);
    ASSERT_TRUE(result.Ok()) << result.Error.toStdString();
    EXPECT_EQ(FileNames(result), (QStringList { "front.bmp", "back.bmp", ".._.._joker.bmp", "sub_x.bmp" }));
    for (const QString& file : result.Files)
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(m_dir.filePath("out")).absolutePath());

    // A name that comes again holds the later card, as a card-by-card write would leave it.
    deck->SetLabel("[FACE]", "a|b|a|c");
    request.Kind = CardImageKind::Png;
    // Card 3's "a" replaces card 1's, so a.png is listed after b.png, at the place of its later
    // write, and holds card 3's colour.
    EXPECT_EQ(FileNames(Save(request)), (QStringList { "b.png", "a.png", "c.png" }));
    EXPECT_EQ(QImage(m_dir.filePath("out/a.png")).pixel(0, 0), CardColor(3));
}

TEST_F(CardImageFilesTest, AFolderTargetOrOutputFolderTakesTheScriptName)
{
    StoreCards(2);
    QDir().mkpath(m_dir.filePath("existing"));
    SaveImagesRequest request;
    // An existing folder as target takes files named after the deck's script, numbered with one
    // digit for two cards.
    request.Target = m_dir.filePath("existing");
    request.Kind = CardImageKind::Jpeg;
    EXPECT_EQ(Save(request).Files.first(), m_dir.filePath("existing/deck_1.jpg"));

    // The output folder wins over the target and is created together with its parents.
    request.OutputFolder = m_dir.filePath("new/deeper");
    EXPECT_EQ(Save(request).Files.first(), m_dir.filePath("new/deeper/deck_1.jpg"));
}

// The colour of a GIF's first pixel from its palette.
QRgb GifFirstPixel(const GifFileType& gif)
{
    // The image's own colour map is used when it has one, and the screen's otherwise.
    // RasterBits[0] is the palette index of pixel (0, 0).
    const SavedImage& image = gif.SavedImages[0];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif.SColorMap;
    const GifColorType& c = map->Colors[image.RasterBits[0]];
    return qRgb(c.Red, c.Green, c.Blue);
}

TEST_F(CardImageFilesTest, EveryKindReadsBackWithTheDeckResolution)
{
    StoreCards(2);
    // 254 DPI is 10000 pixels per metre.
    for (const CardImageKind kind : { CardImageKind::Bmp, CardImageKind::Jpeg, CardImageKind::Png }) {
        SaveImagesRequest request;
        request.Kind = kind;
        const SaveImagesResult result = Save(request);
        ASSERT_EQ(result.Files.size(), 2) << result.Error.toStdString();
        const QImage image(result.Files.last());
        ASSERT_FALSE(image.isNull()) << result.Files.last().toStdString();
        EXPECT_EQ(image.size(), QSize(4, 3));
        // A tolerance of 1 allows for rounding where a format stores whole dots per metre.
        EXPECT_NEAR(image.dotsPerMeterX(), 10000, 1) << result.Files.last().toStdString();
        EXPECT_NEAR(image.dotsPerMeterY(), 10000, 1);
        // A tolerance of 3 per channel allows for JPEG loss.
        EXPECT_NEAR(qRed(image.pixel(1, 1)), qRed(CardColor(2)), 3);
        EXPECT_NEAR(qGreen(image.pixel(1, 1)), qGreen(CardColor(2)), 3);
        EXPECT_NEAR(qBlue(image.pixel(1, 1)), qBlue(CardColor(2)), 3);
    }

    SaveImagesRequest gif;
    gif.Kind = CardImageKind::Gif;
    const SaveImagesResult gifs = Save(gif);
    EXPECT_EQ(FileNames(gifs), (QStringList { "deck_1.gif", "deck_2.gif" }));
    for (int32_t card = 1; card <= 2; ++card) {
        const Gif back = SlurpGif(gifs.Files.at(card - 1));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->SWidth, 4);
        EXPECT_EQ(back->SHeight, 3);
        ASSERT_EQ(back->ImageCount, 1);
        EXPECT_EQ(GifFirstPixel(*back), CardColor(card)); // two colours need no reduction
    }

    for (const CardImageKind kind : { CardImageKind::TiffRgb, CardImageKind::TiffCmyk }) {
        SaveImagesRequest request;
        request.Kind = kind;
        const SaveImagesResult result = Save(request);
        EXPECT_EQ(FileNames(result), (QStringList { "deck_1.tiff", "deck_2.tiff" }));
        const Tiff tiff = OpenTiff(result.Files.last());
        ASSERT_TRUE(tiff);
        // Each TIFF holds exactly one page.
        EXPECT_EQ(TIFFNumberOfDirectories(tiff.get()), 1);
        const TiffFields f = ReadTiffFields(tiff.get());
        EXPECT_EQ(f.Width, 4u);
        EXPECT_EQ(f.Unit, RESUNIT_INCH);
        // TIFF stores the deck's DPI directly, per inch.
        EXPECT_FLOAT_EQ(f.XResolution, 254.0f);
        const bool cmyk = kind == CardImageKind::TiffCmyk;
        EXPECT_EQ(f.Photometric, cmyk ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
        EXPECT_EQ(f.Samples, cmyk ? 4 : 3);
        // The card's colour, or its inks with the black taken out of the other three.
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff.get())));
        // Scanline 0 of sample plane 0 starts with the first pixel's samples.
        ASSERT_EQ(TIFFReadScanline(tiff.get(), row.data(), 0, 0), 1);
        const QRgb color = CardColor(2);
        if (cmyk) {
            // Card 2 is (106, 193, 98). Black is 255 - 193 = 62, cyan is 255 - 106 - 62 = 87, and
            // magenta, for the largest channel, is 0.
            EXPECT_EQ(row[3], 255 - std::max({ qRed(color), qGreen(color), qBlue(color) }));
            EXPECT_EQ(std::min({ row[0], row[1], row[2] }), 0);
            EXPECT_EQ(row[0] + row[3], 255 - qRed(color));
        } else {
            EXPECT_EQ(qRgb(row[0], row[1], row[2]), color);
        }
    }
}

TEST_F(CardImageFilesTest, PngTakesTheDeckCompressionAndTheTransparency)
{
    StoreCards(1);
    // Level 0 and filter 0, set on the deck, must reach the file through DeckImageWriteOptions.
    deck->PngCompressionSet = true;
    deck->PngCompression = 0;
    deck->PngFilter = 0;
    SaveImagesRequest request;
    request.Kind = CardImageKind::Png;
    const QString file = Save(request).Files.first();
    // Byte for byte what the writer makes with the deck's options, not with its defaults.
    QTemporaryDir other;
    // The card is read back and written again by SavePngFile with both option sets. Only the
    // deck's options must give the same bytes.
    const QImage card = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(SavePngFile(card, other.filePath("deck.png"), DeckImageWriteOptions(*deck)));
    ImageWriteOptions defaults;
    defaults.Dpi = deck->Dpi;
    ASSERT_TRUE(SavePngFile(card, other.filePath("default.png"), defaults));
    EXPECT_EQ(ReadBytes(file), ReadBytes(other.filePath("deck.png")));
    EXPECT_NE(ReadBytes(file), ReadBytes(other.filePath("default.png")));

    // Card 1's colour is 35E051 in hex, so the text is #8035E051: alpha 0x80, which is 128, for
    // exactly that colour, and that colour fills the whole card.
    request.Transparency = QStringLiteral("#80") + QColor(CardColor(1)).name().mid(1).toUpper();
    const QImage transparent(Save(request).Files.first());
    EXPECT_TRUE(transparent.hasAlphaChannel());
    EXPECT_EQ(qAlpha(transparent.pixel(2, 2)), 128);
    // The text reaches PNG files only.
    request.Kind = CardImageKind::Bmp;
    EXPECT_FALSE(QImage(Save(request).Files.first()).hasAlphaChannel());
}

TEST_F(CardImageFilesTest, FailuresNameTheFileAndStop)
{
    // With no stored cards the save reports an error and writes nothing.
    SaveImagesResult result = Save({});
    EXPECT_EQ(result.Error, "No cards were created with this script.");
    EXPECT_TRUE(result.Files.isEmpty());

    StoreCards(3);
    // A folder in the place of the second card's file.
    QDir().mkpath(m_dir.filePath("out/deck_2.png"));
    result = Save({});
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error.contains("deck_2.png")) << result.Error.toStdString();
    EXPECT_NE(log.History().last(), "Saving done");
}

TEST(PngTransparency, Items)
{
    struct Case {
        const char* text;
        std::vector<PngTransparencyEntry> expected;
    };
    // The cases read as '#', an optional two-digit alpha, six hex digits of colour, an optional
    // three-digit tolerance and an optional G for gradual. A text without '#', or an empty text,
    // gives no entry.
    const Case cases[] = {
        { "#FFFFFF", { { qRgb(255, 255, 255), 0, 0, false } } },
        { "#80FFFFFF", { { qRgb(255, 255, 255), 128, 0, false } } },
        { "#00FFFFFF050G", { { qRgb(255, 255, 255), 0, 50, true } } },
        { "#40102030007#FF00", { { qRgb(16, 32, 48), 64, 7, false } } },
        { "#ZZ000000", { { qRgb(0, 0, 0), 0, 0, false } } },
        { "FFFFFF", {} },
        { "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<PngTransparencyEntry> entries = ParsePngTransparency(QString::fromLatin1(c.text));
        ASSERT_EQ(entries.size(), c.expected.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            // Only the low 24 bits are compared, so the alpha byte inside QRgb is ignored.
            EXPECT_EQ(entries[i].Color & 0xFFFFFF, c.expected[i].Color & 0xFFFFFF);
            EXPECT_EQ(entries[i].Alpha, c.expected[i].Alpha);
            EXPECT_EQ(entries[i].Tolerance, c.expected[i].Tolerance);
            EXPECT_EQ(entries[i].Gradual, c.expected[i].Gradual);
        }
    }
}

TEST(PngTransparency, AlphaOfPixels)
{
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(250, 250, 250));
    image.setPixel(2, 0, qRgb(255, 0, 0));
    image.setPixel(3, 0, qRgb(0, 0, 0));
    const auto alphas = [&image](const char* text) {
        const QImage result = ApplyPngTransparency(image, ParsePngTransparency(QString::fromLatin1(text)));
        std::vector<int> values;
        for (int x = 0; x < result.width(); ++x)
            values.push_back(qAlpha(result.pixel(x, 0)));
        return values;
    };
    // Without an alpha, the matched colour becomes fully transparent. The 250 grey misses exact
    // white and stays opaque.
    EXPECT_EQ(alphas("#FFFFFF"), (std::vector<int> { 0, 255, 255, 255 }));
    EXPECT_EQ(alphas("#80FFFFFF"), (std::vector<int> { 128, 255, 255, 255 }));
    // Within the tolerance the alpha grows with the difference; a later entry overrides.
    const std::vector<int> gradual = alphas("#00FFFFFF050G");
    EXPECT_EQ(gradual[0], 0);
    EXPECT_GT(gradual[1], 0);
    EXPECT_LT(gradual[1], 255);
    EXPECT_EQ(gradual[2], 255);
    // Without G, tolerance 50 makes the near-white pixel fully transparent as well. The second
    // entry gives black alpha 64, and red matches neither entry.
    EXPECT_EQ(alphas("#00FFFFFF050#40000000"), (std::vector<int> { 0, 0, 255, 64 }));
}

} // namespace
