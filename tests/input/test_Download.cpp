// Downloads into files from a server on this machine, and online sheet addresses.
#include "input/u_Download.h"

#include "LocalHttpServer.h"
#include "TestFiles.h"
#include "deck/ScopedSettingsFolder.h"

#include <QFile>
#include <QTemporaryDir>

// Downloads the same file path three times, so each case also shows what a failed download does to
// the file an earlier step left behind.
TEST(Download, FetchesIntoTheFileAndRemovesStaleCopiesOnFailure)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    QTemporaryDir dir;
    const QString target = dir.filePath("sheet.xlsx");
    server.Serve("/ok", 200, QByteArray("body bytes"));
    server.Serve("/big", 200, QByteArray(5000, 'x'));
    server.Serve("/gone", 404, QByteArray("not here"));
    DownloadLimits limits;
    // The limit of 4096 lies between the 10-byte body of /ok and the 5000-byte body of /big, so
    // only /big goes over it.
    limits.MaxBytes = 4096;

    // A success leaves exactly the served body in the target file.
    ASSERT_TRUE(DownloadUrlToFile(server.BaseUrl() + "/ok", target, limits));
    EXPECT_EQ(ReadBytes(target), "body bytes");

    for (const char* path : { "/gone", "/big", "/missing" }) {
        // Writing an old copy before each attempt makes the check below prove that a failure
        // deletes an existing file, not just that it creates none.
        WriteBytes(target, "old copy");
        // Each path fails for its own reason: /gone answers 404, /big goes over MaxBytes, and
        // /missing has no served route.
        EXPECT_FALSE(DownloadWithCurl(server.BaseUrl() + path, target, limits)) << path;
        EXPECT_FALSE(QFile::exists(target)) << path;
    }
}

// Each of these requests is refused before any file is written.
TEST(Download, RefusesOtherSchemesAndUnreachableHosts)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("x");
    DownloadLimits limits;
    // The short connect and total timeouts keep the unreachable-host case from stalling the test
    // run.
    limits.ConnectSeconds = 2;
    limits.TotalSeconds = 4;
    // Only http and https are fetched, so file and ftp addresses fail even though they name
    // something that could be read.
    EXPECT_FALSE(DownloadUrlToFile("file:///etc/hostname", target, limits));
    EXPECT_FALSE(DownloadUrlToFile("ftp://127.0.0.1/x", target, limits));
    // Port 9 on this machine is closed: the connection is refused at once.
    EXPECT_FALSE(DownloadUrlToFile("http://127.0.0.1:9/x", target, limits));
    EXPECT_FALSE(QFile::exists(target));
}

TEST(Download, HttpUrlsAndSheetKeys)
{
    EXPECT_TRUE(IsHttpUrl(u"HTTPS://example.org/a"));
    EXPECT_TRUE(IsHttpUrl(u"http://x"));
    EXPECT_FALSE(IsHttpUrl(u"ftp://example.org"));
    EXPECT_FALSE(IsHttpUrl(u"example.org/http://"));

    // Keys made of ASCII letters, digits, '-' and '_' pass, down to a single character.
    for (const char16_t* key : { u"1AbC-x_9", u"k" })
        EXPECT_TRUE(IsOnlineSheetKey(key)) << QString::fromUtf16(key).toStdString();
    // Empty keys, path separators, query characters, spaces, "..", percent escapes and non-ASCII
    // letters are all refused.
    for (const char16_t* key : { u"", u"a/b", u"a&b=c", u"a b", u"..", u"a%2F", u"é" })
        EXPECT_FALSE(IsOnlineSheetKey(key)) << QString::fromUtf16(key).toStdString();
}

TEST(Download, UnpairedCharactersAreWhatCancellingPairsLeaves)
{
    // Removing adjacent equal pairs until none remain empties these strings: "ABCCBA" drops CC,
    // then BB, then AA.
    for (const char16_t* text : { u"", u"ABBA", u"AABB", u"ABCCBA" })
        EXPECT_FALSE(HasUnpairedChars(text)) << QString::fromUtf16(text).toStdString();
    // Here something always survives the removal: "ABAB" has no adjacent pair at all, and "ABBAC"
    // reduces to "C".
    for (const char16_t* text : { u"ABAB", u"A", u"ABBAC" })
        EXPECT_TRUE(HasUnpairedChars(text)) << QString::fromUtf16(text).toStdString();
}

TEST(Download, ExportAddressComesFromTheSettings)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    // With no host stored in the settings, the default export host is used.
    EXPECT_EQ(OnlineSheetExportUrl("Key_1"),
        "https://docs.google.com/feeds/download/spreadsheets/Export?key=Key_1&exportFormat=xlsx");
    // A stored sheet_export_host replaces only the host part, and its trailing slash is not
    // doubled before "feeds".
    ASSERT_TRUE(IniWriteString("main", "sheet_export_host", "http://127.0.0.1:8080/"));
    EXPECT_EQ(OnlineSheetExportUrl("k"),
        "http://127.0.0.1:8080/feeds/download/spreadsheets/Export?key=k&exportFormat=xlsx");
    // A key that fails IsOnlineSheetKey gives an empty address instead of being put into the
    // query.
    EXPECT_EQ(OnlineSheetExportUrl("a&b"), "");
}

TEST(Download, SharingPageOpensOnlyKeysOverHttps)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    EXPECT_EQ(OnlineSheetSharingUrl("Key_1-x").toString(),
        "https://docs.google.com/spreadsheets/d/Key_1-x/edit?usp=sharing");
    // A key from the script never reaches the address unchecked.
    for (const char* key : { "", "a&b", "a/../b", "a b", "a?usp=x", "k#f", "a%2F" })
        EXPECT_TRUE(OnlineSheetSharingUrl(key).isEmpty()) << key;
    // A stored host is accepted for the sharing page when it uses https.
    ASSERT_TRUE(IniWriteString("main", "sheet_export_host", "https://sheets.example.org/"));
    EXPECT_EQ(OnlineSheetSharingUrl("k").toString(), "https://sheets.example.org/spreadsheets/d/k/edit?usp=sharing");
    // Any other stored host, including plain http on this machine, gives an empty address rather
    // than falling back to the default.
    for (const char* host : { "http://127.0.0.1:8080", "file:///etc", "javascript:alert(1)" }) {
        ASSERT_TRUE(IniWriteString("main", "sheet_export_host", host));
        EXPECT_TRUE(OnlineSheetSharingUrl("k").isEmpty()) << host;
    }
}

TEST(Download, RequestsSendTheirMethodAndFormAndReportHttpErrors)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    QTemporaryDir dir;
    const QString upload = dir.filePath("card.jpg");
    WriteBytes(upload, "image bytes");
    server.Serve("POST", "/form", 200, "posted");
    server.Serve("DELETE", "/form", 200, "deleted");
    // GET has no method-specific route here, so it gets the 500 reply that the POST and DELETE
    // checks never see.
    server.Serve("/form", 500, "{\"error\":\"broken\"}");

    // A form field holds a name, a text value and a file path; the second field has only a path,
    // so it is sent as a file part.
    const HttpReply posted = HttpRequest(
        "POST", server.BaseUrl() + "/form?a=1", { { "name", "x&y", {} }, { "file", {}, upload } });
    EXPECT_TRUE(posted.Ok()) << posted.Error.toStdString();
    EXPECT_EQ(posted.Body, "posted");
    const HttpReply deleted = HttpRequest("DELETE", server.BaseUrl() + "/form");
    EXPECT_EQ(deleted.Body, "deleted");
    const HttpReply failed = HttpRequest("GET", server.BaseUrl() + "/form");
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Status, 500);
    // An HTTP error status fails the reply but keeps the status and the server's body, so callers
    // can read the error text it sends.
    EXPECT_EQ(failed.Error, "HTTP error 500");
    EXPECT_EQ(failed.Body, "{\"error\":\"broken\"}");
    // A file address fails before anything is sent, which is why the server logs only three
    // requests.
    EXPECT_FALSE(HttpRequest("GET", "file:///etc/hostname").Ok());

    const auto received = server.Received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].Method, "POST");
    EXPECT_EQ(received[0].Target, "/form?a=1");
    // The text value travels raw in its multipart part, so "x&y" is not escaped as it would be in
    // a query string.
    EXPECT_TRUE(received[0].Body.contains("name=\"name\"\r\n\r\nx&y\r\n"));
    EXPECT_TRUE(received[0].Body.contains("filename=\"card.jpg\""));
    EXPECT_TRUE(received[0].Body.contains("\r\n\r\nimage bytes\r\n"));
    EXPECT_EQ(received[1].Method, "DELETE");
    // A request without form fields sends an empty body.
    EXPECT_TRUE(received[1].Body.isEmpty());
    EXPECT_EQ(received[2].Method, "GET");
}
