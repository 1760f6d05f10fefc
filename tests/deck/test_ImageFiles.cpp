// The image download cache against a server on this machine, and private temporary copies.
#include "deck/u_ImageFiles.h"

#include "ImageFixture.h"
#include "LocalHttpServer.h"

#include "core/u_Function_Settings.h"
#include "deck/u_TLog.h"

// ResolveImageUrl takes an address, a log prefix, the cache folder and a log. On success it
// returns the cached file's path, built as the cache folder plus DownloadFileName of the address.
// For a 404 it returns an empty string.
TEST(ImageFiles, DownloadCacheFetchesOnceAndNamesFilesBySignature)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    QTemporaryDir dir;
    ASSERT_TRUE(TestPicture(4, 4).save(dir.filePath("source.png"), "PNG"));
    const QByteArray png = ReadBytes(dir.filePath("source.png"));
    server.Serve("/art/card.png", 200, png);
    server.Serve("/art/noext", 200, png);
    server.Serve("/art/gone.png", 404, "missing");
    const QString cache = dir.filePath("cache");
    ASSERT_TRUE(QDir().mkpath(cache));
    TLog log;

    // The second argument is the prefix shown before the colon in each log line, as the "12:
    // Downloading image" check shows.
    const QString card = ResolveImageUrl(server.BaseUrl() + "/art/card.png", "12", cache, log);
    EXPECT_EQ(card, cache + u'/' + DownloadFileName(server.BaseUrl() + "/art/card.png"));
    EXPECT_TRUE(card.endsWith("_card.png"));
    EXPECT_EQ(ReadBytes(card), png);
    EXPECT_TRUE(log.GetText().contains("12: Downloading image <card.png>..."));
    // The cached file now holds other bytes. If the next call downloaded again, the PNG bytes
    // would come back, so reading "changed" at the end shows the file on disk was reused.
    WriteBytes(card, "changed");
    // Backslashes read as slashes; the file already there is used, not fetched again.
    EXPECT_EQ(ResolveImageUrl(server.BaseUrl() + "\\art\\card.png", "13", cache, log), card);
    EXPECT_TRUE(log.GetText().contains("13: Using downloaded image <" + card + ">"));
    EXPECT_EQ(ReadBytes(card), "changed");

    // When the address has no extension, the expected cache name gets ".png" added. Resolving it
    // twice must give the same path.
    const QString noext = cache + u'/' + DownloadFileName(server.BaseUrl() + "/art/noext") + ".png";
    EXPECT_EQ(ResolveImageUrl(server.BaseUrl() + "/art/noext", "", cache, log), noext);
    EXPECT_EQ(ResolveImageUrl(server.BaseUrl() + "/art/noext", "", cache, log), noext);
    // The server never serves "/photo". A file already in the cache under that name with ".jpeg"
    // added is still found and returned.
    const QString photo = cache + u'/' + DownloadFileName(server.BaseUrl() + "/photo") + ".jpeg";
    WriteBytes(photo, "x");
    EXPECT_EQ(ResolveImageUrl(server.BaseUrl() + "/photo", "", cache, log), photo);

    // Another address ending in the same name is fetched into a file of its own.
    server.Serve("/other/card.png", 200, png);
    const QString other = ResolveImageUrl(server.BaseUrl() + "/other/card.png", "", cache, log);
    // Both addresses end in card.png but get different cache names. The file fetched earlier keeps
    // its rewritten bytes.
    EXPECT_NE(other, card);
    EXPECT_EQ(ReadBytes(other), png);
    EXPECT_EQ(ReadBytes(card), "changed");

    EXPECT_EQ(ResolveImageUrl(server.BaseUrl() + "/art/gone.png", "14", cache, log), QString());
    EXPECT_TRUE(log.GetText().contains("14: Image not found <" + server.BaseUrl() + "/art/gone.png>"));
    // Text that is not an address comes back unchanged, backslashes included.
    EXPECT_EQ(ResolveImageUrl("local\\art.png", "", cache, log), "local\\art.png");
}

// CopyToTempFolder treats a copy of the same size as the source as current and returns it
// untouched. A change in size makes it copy again.
TEST(ImageFiles, TemporaryCopiesAreMadeOnce)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("art.png");
    WriteBytes(source, "12345");
    const QString copy = CopyToTempFolder(source);
    EXPECT_TRUE(copy.startsWith(TempFolder()));
    EXPECT_EQ(ReadBytes(copy), "12345");
    WriteBytes(copy, "abcde"); // same size: taken as the same file
    EXPECT_EQ(CopyToTempFolder(source), copy);
    EXPECT_EQ(ReadBytes(copy), "abcde");
    // Six bytes against the copy's five: the size differs, so the copy is refreshed.
    WriteBytes(source, "123456");
    EXPECT_EQ(ReadBytes(CopyToTempFolder(source)), "123456");

    // The extension is replaced, so art.png is copied as art.bmp with the same bytes.
    const QString bmp = CopyToTempWithExt(source, ".bmp");
    EXPECT_TRUE(bmp.endsWith("art.bmp"));
    EXPECT_EQ(ReadBytes(bmp), "123456");
    EXPECT_EQ(FileSizeOf(bmp), 6);
    // FileSizeOf gives -1 when the file does not exist.
    EXPECT_EQ(FileSizeOf(dir.filePath("none")), -1);
}
