// Image loading for the image directives and the deck's image cache: where a file is found,
// what a wrong extension or a damaged file gives, and which reads the cache saves.
#include "deck/u_ImageLoading.h"

#include "LocalHttpServer.h"
#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_ImageCache.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Validation.h"
#include "deck/u_TLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage Filled(int width, int height, QRgb color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

// A 1 x 1 GIF whose only pixel is palette entry 0, red.
const QByteArray RedGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    35);

class ImageLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid() && m_script.isValid() && m_zip.isValid());
        deck.Folder = m_script.path();
        deck.SetWorkLines({ QStringLiteral("IMAGE=1,x,0,0,1,1") });
    }
    void TearDown() override { DMBase().CacheImg = false; }

    QString Save(const QImage& image, const QString& name, const char* format = "PNG") const
    {
        const QString path = m_script.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }
    DirectiveImage Load(const QString& name, bool useCache = false)
    {
        return LoadImageOfDirective(deck, name, useCache, false, QStringLiteral("IMAGE"), 0, log);
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_script;
    QTemporaryDir m_zip;
    TDeck deck;
    TLog log;
};

TEST_F(ImageLoadingTest, FilesAreFoundWrongExtensionsReadAndDamageReported)
{
    // A GIF named .bmp is read as the GIF it is, with a warning.
    WriteBytes(m_script.filePath("x.bmp"), RedGif);
    DirectiveImage gif = Load("x.bmp");
    ASSERT_TRUE(gif.Draw);
    EXPECT_EQ(gif.Bitmap.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(gif.Bitmap.format(), QImage::Format_RGB32);
    EXPECT_FALSE(gif.AlphaChannel);

    // Text named .png draws nothing; a missing file names its bare name; an empty name is quiet.
    WriteBytes(m_script.filePath("x.png"), "not a picture");
    EXPECT_FALSE(Load("x.png").Draw);
    EXPECT_FALSE(Load("art/none.png").Draw);
    EXPECT_FALSE(Load("  ").Draw);
    EXPECT_EQ(log.History(),
        (QStringList { "1: Warning: image <x.bmp> is actually in .gif format", "1: Image corrupted <x.png>",
            "1: Missing image file <none.png>" }));

    // The unpacked zip wins over the script's folder; a name with a folder falls back to its bare name.
    Save(Filled(2, 2, qRgb(255, 0, 0)), "a.png");
    ASSERT_TRUE(Filled(2, 2, qRgb(0, 0, 255)).save(m_zip.filePath("a.png")));
    deck.ZipFolder = m_zip.path();
    EXPECT_EQ(Load("a.png").Bitmap.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(Load("elsewhere\\a.png").Bitmap.pixel(1, 1), qRgb(0, 0, 255));
    ASSERT_EQ(deck.UsedFiles.size(), 2u);
    EXPECT_EQ(deck.UsedFiles.back().File, m_zip.filePath("a.png"));
}

TEST_F(ImageLoadingTest, AnAddressIsDownloadedBesideTheScriptAndRead)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    const QString source = Save(Filled(2, 2, qRgb(0, 255, 0)), "source.png");
    server.Serve("/art/web.png", 200, ReadBytes(source));
    const QString file = ImageParameterFile(deck, " \"<b>" + server.BaseUrl() + "/art/web.png</b>\" ", 0, log);
    ASSERT_TRUE(file.startsWith(m_script.path())) << file.toStdString();
    const DirectiveImage image = Load(file);
    ASSERT_TRUE(image.Draw);
    EXPECT_EQ(image.Bitmap.pixel(1, 1), qRgb(0, 255, 0));
}

TEST_F(ImageLoadingTest, PngGivesBothPicturesAndItsTransparencyFacts)
{
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({ qRgba(0, 0, 0, 0), qRgb(0, 255, 0) });
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    Save(palette, "palette.png");
    Save(Filled(1, 1, qRgba(10, 20, 30, 128), QImage::Format_ARGB32), "alpha.png");
    Save(Filled(1, 1, qRgb(10, 20, 30)), "plain.png");
    DMBase().CacheImg = true;
    for (const bool cached : { false, true, true }) {
        const DirectiveImage withPalette = Load("palette.png", cached);
        ASSERT_TRUE(withPalette.Draw);
        EXPECT_TRUE(withPalette.AlphaChannel && withPalette.PaletteTransparency);
        EXPECT_EQ(qAlpha(withPalette.Bitmap32.pixel(0, 0)), 0);
        EXPECT_EQ(withPalette.Bitmap32.pixel(1, 0), qRgb(0, 255, 0));
        const DirectiveImage alpha = Load("alpha.png", cached);
        EXPECT_TRUE(alpha.AlphaChannel);
        EXPECT_FALSE(alpha.PaletteTransparency);
        EXPECT_EQ(alpha.Bitmap32.pixel(0, 0), qRgba(10, 20, 30, 128));
        const DirectiveImage plain = Load("plain.png", cached);
        EXPECT_FALSE(plain.AlphaChannel || plain.PaletteTransparency);
    }
    EXPECT_EQ(deck.ImageCache->Count(), 6); // one "std" and one "b32" entry per file
}

TEST_F(ImageLoadingTest, TheCacheDecodesOncePerKindAndAgainAfterARewrite)
{
    const QString file = Save(Filled(3, 2, qRgb(255, 0, 0)), "card.png");
    DMBase().CacheImg = true;
    const DirectiveImage first = Load("card.png", true);
    for (int card = 0; card < 50; ++card) {
        const DirectiveImage again = Load("card.png", true);
        // A hit shares the decoded pixels instead of copying them.
        ASSERT_EQ(again.Bitmap.constBits(), first.Bitmap.constBits());
        ASSERT_EQ(again.Bitmap32.constBits(), first.Bitmap32.constBits());
    }
    EXPECT_EQ(deck.ImageCache->Count(), 2);

    // Rewritten within the same second with a picture of the same size: read again.
    const QDateTime before = QFileInfo(file).lastModified();
    Save(Filled(3, 2, qRgb(0, 0, 255)), "card.png");
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_EQ(Load("card.png", true).Bitmap.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(deck.ImageCache->Count(), 4);
    deck.PruneImageCache();
    EXPECT_EQ(deck.ImageCache->Count(), 2);

    // Names that differ in letter case are different files; a failed decoding is not kept.
    Save(Filled(1, 1, qRgb(0, 255, 0)), "Card.png");
    EXPECT_EQ(Load("Card.png", true).Bitmap.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(Load("card.png", true).Bitmap.pixel(0, 0), qRgb(0, 0, 255));
    WriteBytes(m_script.filePath("bad.jpg"), "no jpeg");
    EXPECT_FALSE(deck.GetCachedBitmap(m_script.filePath("bad.jpg"), false, 0));
    EXPECT_EQ(deck.ImageCache->Count(), 4);
    EXPECT_EQ(deck.ImageCacheSizeText(), "0 MBytes");

    // Without cache_img nothing is cached.
    DMBase().CacheImg = false;
    EXPECT_TRUE(Load("card.png", true).Draw);
    EXPECT_EQ(deck.ImageCache->Count(), 4);
}

TEST(ImageCache, TheLeastRecentlyUsedEntriesLeaveWhenTheBoundIsReached)
{
    const QImage picture = Filled(10, 10, qRgb(0, 0, 0)); // 400 bytes
    TImageCache cache(1000);
    auto add = [&](const QString& name, const QImage& image) {
        TCacheImg entry(true);
        entry.FileName = name;
        entry.FileSize = 1;
        entry.Bitmap = image;
        cache.Add(entry);
    };
    const FileStamp stamp { 0, 1 };
    add("a", picture);
    add("b", picture);
    ASSERT_NE(cache.Find(true, "a", stamp), nullptr);
    add("c", picture); // over the bound: "b" was used least recently
    EXPECT_NE(cache.Find(true, "a", stamp), nullptr);
    EXPECT_EQ(cache.Find(true, "b", stamp), nullptr);
    EXPECT_NE(cache.Find(true, "c", stamp), nullptr);
    EXPECT_EQ(cache.Find(false, "c", stamp), nullptr);
    EXPECT_EQ(cache.Find(true, "c", FileStamp { 1, 1 }), nullptr);
    EXPECT_EQ(cache.MemoryBytes(), 800);
    add("huge", Filled(20, 20, qRgb(0, 0, 0)));
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.ByteSize(), 2 * 10 * 10 * 3);
}

TEST_F(ImageLoadingTest, PreparedPicturesAreKeptPerVariantUnderTheCacheBound)
{
    Save(Filled(4, 4, qRgb(255, 0, 0)), "art.jpg", "JPEG");
    const QString file = m_script.filePath("art.jpg");
    const QImage prepared = Filled(10, 10, qRgb(0, 0, 255), QImage::Format_ARGB32_Premultiplied);
    // Kept whatever cache_img says, each variant apart.
    deck.KeepPreparedPicture(file, "a", prepared);
    deck.KeepPreparedPicture(file, "b", Filled(10, 10, qRgb(0, 255, 0), QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(deck.PreparedPicture(file, "a").constBits(), prepared.constBits());
    EXPECT_EQ(deck.PreparedPicture(file, "b").pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(deck.PreparedPicture(file, "c").isNull());
    // Many large ones: the oldest leave, memory stays within the bound.
    for (int i = 0; i < 40; ++i)
        deck.KeepPreparedPicture(file, QString::number(i), Filled(4000, 2000, 0, QImage::Format_ARGB32_Premultiplied));
    EXPECT_LE(deck.ImageCache->MemoryBytes(), TImageCache::DefaultByteLimit);
    EXPECT_TRUE(deck.PreparedPicture(file, "a").isNull());
    EXPECT_FALSE(deck.PreparedPicture(file, "39").isNull());
    // A rewritten file has none.
    Save(Filled(4, 4, qRgb(0, 0, 0)), "art.jpg", "JPEG");
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QFileInfo(file).lastModified().addMSecs(7), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_TRUE(deck.PreparedPicture(file, "39").isNull());
}

} // namespace
