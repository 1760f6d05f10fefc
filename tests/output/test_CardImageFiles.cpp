// One image file per card: names, numbering, the build range, resolution and PNG transparency.
#include "output/u_CardImageFiles.h"

#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CardImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        deck = std::make_unique<TDeck>();
        deck->FileName = m_dir.filePath("deck.txt");
        deck->Dpi = 254;
    }

    // Cards 1 to count, each filled with a grey of its own.
    void StoreCards(int32_t count)
    {
        deck->Cards = count;
        TDMData& store = *deck->Store;
        store.OpenStore();
        for (int32_t card = 1; card <= count; ++card) {
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(QColor(card % 256, card % 256, card % 256));
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(image);
            store.Post();
        }
    }

    SaveImagesResult Save(SaveImagesRequest request)
    {
        if (request.Target.isEmpty())
            request.Target = m_dir.filePath("out/deck.png");
        return SaveCardImages(*deck, request, log);
    }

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
    request.RangeStartText = "0";
    request.RangeEndText = "999";
    EXPECT_EQ(Save(request).Files.size(), 40);
    EXPECT_EQ(deck->RangeStart, 1);
    EXPECT_EQ(deck->RangeEnd, 40);

    request.RangeStartText = "5";
    request.RangeEndText = "x";
    const SaveImagesResult result = Save(request);
    EXPECT_EQ(FileNames(result).first(), "deck_05.png");
    EXPECT_EQ(result.Files.size(), 36);
}

TEST_F(CardImageFilesTest, ANameLabelNamesTheFilesAndCannotLeaveTheFolder)
{
    StoreCards(4);
    deck->SetLabel("[FACE]", "front|back|../../joker|sub/x");
    SaveImagesRequest request;
    request.NameLabel = "face";
    request.Kind = CardImageKind::Bmp;
    const SaveImagesResult result = Save(request);
    ASSERT_TRUE(result.Ok()) << result.Error.toStdString();
    EXPECT_EQ(FileNames(result), (QStringList { "front.bmp", "back.bmp", ".._.._joker.bmp", "sub_x.bmp" }));
    for (const QString& file : result.Files)
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(m_dir.filePath("out")).absolutePath());
}

TEST_F(CardImageFilesTest, AFolderTargetOrOutputFolderTakesTheScriptName)
{
    StoreCards(2);
    QDir().mkpath(m_dir.filePath("existing"));
    SaveImagesRequest request;
    request.Target = m_dir.filePath("existing");
    request.Kind = CardImageKind::Jpeg;
    EXPECT_EQ(Save(request).Files.first(), m_dir.filePath("existing/deck_1.jpg"));

    request.OutputFolder = m_dir.filePath("new/deeper");
    EXPECT_EQ(Save(request).Files.first(), m_dir.filePath("new/deeper/deck_1.jpg"));
}

TEST_F(CardImageFilesTest, FilesCarryTheDeckResolution)
{
    StoreCards(1);
    for (const CardImageKind kind : { CardImageKind::Bmp, CardImageKind::Jpeg, CardImageKind::Png }) {
        SaveImagesRequest request;
        request.Kind = kind;
        const SaveImagesResult result = Save(request);
        ASSERT_EQ(result.Files.size(), 1);
        const QImage image(result.Files.first());
        ASSERT_FALSE(image.isNull()) << result.Files.first().toStdString();
        EXPECT_EQ(image.size(), QSize(4, 3));
        EXPECT_NEAR(image.dotsPerMeterX(), 10000, 1) << result.Files.first().toStdString();
        EXPECT_NEAR(QColor(image.pixel(0, 0)).red(), 1, 3);
    }
}

TEST_F(CardImageFilesTest, FailuresWriteNothing)
{
    SaveImagesResult result = Save({});
    EXPECT_EQ(result.Error, "No cards were created with this script.");

    StoreCards(2);
    SaveImagesRequest request;
    request.Kind = CardImageKind::TiffCmyk;
    if (!CanWriteCardImageKind(request.Kind)) {
        result = Save(request);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.Files.isEmpty());
    }
}

TEST(PngTransparency, Items)
{
    struct Case {
        const char* text;
        std::vector<PngTransparencyEntry> expected;
    };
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
    EXPECT_EQ(alphas("#FFFFFF"), (std::vector<int> { 0, 255, 255, 255 }));
    EXPECT_EQ(alphas("#80FFFFFF"), (std::vector<int> { 128, 255, 255, 255 }));
    // Within the tolerance the alpha grows with the difference; a later entry overrides.
    const std::vector<int> gradual = alphas("#00FFFFFF050G");
    EXPECT_EQ(gradual[0], 0);
    EXPECT_GT(gradual[1], 0);
    EXPECT_LT(gradual[1], 255);
    EXPECT_EQ(gradual[2], 255);
    EXPECT_EQ(alphas("#00FFFFFF050#40000000"), (std::vector<int> { 0, 0, 255, 64 }));
}

} // namespace
