// The print-on-demand service client against a service on this machine: the session, the
// requests it sends, the lists it reads, and what it keeps out of the log and out of paths.
#include "app/u_TgcClient.h"

#include "LocalHttpServer.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

const QByteArray kPrettyLogin = "{\n  \"result\" : {\n    \"id\" : \"S1\",\n    \"user_id\" : \"U1\",\n"
                                "    \"object_name\" : \"session\"\n  }\n}\n";
const QByteArray kCompactLogin = R"({"result":{"id":"S1","user_id":"U1","object_name":"session"}})";
const QString kPassword = QStringLiteral("pa55-word");
const QString kApiKey = QStringLiteral("KEY-777");

QByteArray Items(const QStringList& objects)
{
    return "{\"result\":{\"items\":[" + objects.join(u',').toUtf8() + "]}}";
}

QByteArray NamedItems(int count)
{
    QStringList objects;
    for (int i = 1; i <= count; ++i)
        objects << QStringLiteral(R"({"name":"n%1","id":"%1"})").arg(i);
    return Items(objects);
}

QUrlQuery QueryOf(const LocalHttpServer::Request& request)
{
    const std::string& target = request.Target;
    const size_t mark = target.find('?');
    return QUrlQuery(
        QString::fromStdString(mark == std::string::npos ? std::string() : target.substr(mark + 1)));
}

class TgcClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(server.IsListening());
        IniFile ini(TgcSettingsFileName());
        ini.WriteString("main", "api_url", server.BaseUrl() + "/api/");
        ASSERT_TRUE(ini.Save());
        server.Serve("POST", "/api/session", 200, kPrettyLogin);
        server.Serve("DELETE", "/api/session/S1", 200, R"({"result":{"success":1}})");
        client = std::make_unique<TgcClient>([this](const QString& line) { log << line; });
    }

    void LogIn() { ASSERT_TRUE(client->Login("maker", kPassword, kApiKey)); }

    // The requests that went through TgcRequest, the form posts aside.
    std::vector<LocalHttpServer::Request> QueryRequests() const
    {
        std::vector<LocalHttpServer::Request> found;
        for (const auto& request : server.Received())
            if (request.Target != "/api/session" && request.Target != "/api/file")
                found.push_back(request);
        return found;
    }

    LocalHttpServer server;
    RecordedMessages messages;
    QStringList log;
    std::unique_ptr<TgcClient> client;

private:
    ScopedSettingsFolder m_settings;
};

TEST_F(TgcClientTest, ALoginReplyWithOneKeyPerLineOrOneJsonObjectGivesTheSession)
{
    for (const QByteArray& reply : { kPrettyLogin, kCompactLogin }) {
        server.Serve("POST", "/api/session", 200, reply);
        ASSERT_TRUE(client->Login("maker", kPassword, kApiKey)) << reply.toStdString();
        EXPECT_EQ(client->SessionId(), "S1");
        EXPECT_EQ(client->UserId(), "U1");
    }
    // The second login ended the first session before it began.
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].Method, "DELETE");
    const auto& login = received[2];
    EXPECT_EQ(login.Method, "POST");
    EXPECT_EQ(login.Target, "/api/session");
    const QStringList fields { QStringLiteral("username\"\r\n\r\nmaker\r\n"),
        "password\"\r\n\r\n" + kPassword + "\r\n", "api_key_id\"\r\n\r\n" + kApiKey + "\r\n" };
    for (const QString& field : fields)
        EXPECT_TRUE(login.Body.contains(field.toUtf8())) << field.toStdString();

    server.Serve("POST", "/api/session", 401, R"({"error":{"message":"bad key"}})");
    EXPECT_FALSE(client->Login("maker", kPassword, kApiKey));
    EXPECT_FALSE(client->LoggedIn());
    EXPECT_TRUE(client->SessionId().isEmpty());
    EXPECT_EQ(messages.Shown.size(), 1);
}

TEST_F(TgcClientTest, DebugLogsRequestsAndRepliesWithoutSecrets)
{
    client->SetDebug(true);
    server.Serve(
        "GET", "/api/user/U1/designers", 200, Items({ R"({"name":"Me","id":"D1","session":"S1"})" }));
    LogIn();
    QStringList names;
    client->ReadDesigners(names);
    client->Logout();
    const QString all = log.join(u'\n');
    EXPECT_TRUE(all.contains("Login response"));
    EXPECT_TRUE(all.contains("GET " + server.BaseUrl() + "/api/user/U1/designers?session_id=********"));
    EXPECT_TRUE(all.contains("DELETE " + server.BaseUrl() + "/api/session/********?"));
    for (const QString& secret : { kPassword, kApiKey, QStringLiteral("S1") })
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString() << "\n" << all.toStdString();
}

TEST_F(TgcClientTest, EveryQueryEndsWithThePageSizeAndTheTimeStamp)
{
    server.Serve("GET", "/api/user/U1", 200, R"({"result":{"root_folder_id":"R0"}})");
    LogIn();
    QStringList names;
    client->ReadRootFolder();
    client->ReadFolders(names);
    client->ReadDesigners(names);
    client->ReadGames("D1", names);
    client->ReadDecks("G1", names);
    client->CreateFolder("New", "R0");
    client->CreateDeck("G1", "Deck", "PokerDeck", "");
    client->CreateCard("K1", "Card", "F1", "");
    client->DeleteDeck("K1");
    client->Logout();

    const QRegularExpression tail(QStringLiteral("[?&]_items_per_page=100&Timestamp=\\d{18}$"));
    const auto requests = QueryRequests();
    ASSERT_EQ(requests.size(), 10u);
    for (const auto& request : requests)
        EXPECT_TRUE(tail.match(QString::fromStdString(request.Target)).hasMatch()) << request.Target;
    EXPECT_EQ(requests[0].Target.rfind("/api/user/U1?session_id=S1&include_relationships=1&_items", 0), 0u);
    EXPECT_EQ(requests[4].Target.rfind("/api/game/G1/decks?session_id=S1&include_relationships=1"
                                       "&_include_relationships=1&_items",
                  0),
        0u);
    EXPECT_EQ(requests[9].Method, "DELETE");
    EXPECT_EQ(requests[9].Target.rfind("/api/session/S1?_items_per_page=100&Timestamp=", 0), 0u);
    EXPECT_FALSE(client->LoggedIn());
}

TEST_F(TgcClientTest, TheFolderListStartsWithTheRootFolder)
{
    server.Serve("GET", "/api/user/U1", 200, R"({"result":{"root_folder_id":"R0"}})");
    server.Serve("GET", "/api/user/U1/folders", 200,
        Items({ R"({"name":"Art","id":"F1","user_id":"U1","parent_id":"R0"})", R"({"name":"Old","id":7})" }));
    LogIn();
    client->ReadRootFolder();
    QStringList names { "stale" };
    client->ReadFolders(names);
    EXPECT_EQ(names, QStringList({ "/", "Art", "Old" }));
    ASSERT_EQ(client->FolderCount(), 3);
    EXPECT_EQ(client->Folders()[0].Id, "R0");
    EXPECT_EQ(client->Folders()[1].ParentId, "R0");
    EXPECT_EQ(client->Folders()[2].Id, "7");

    // An empty reply keeps the folders; the deck list is emptied before its request.
    server.Serve("GET", "/api/user/U1/folders", 200, "");
    names.clear();
    client->ReadFolders(names);
    EXPECT_EQ(names.size(), 3);
    server.Serve("GET", "/api/game/G1/decks", 200,
        Items({ R"({"name":"A","id":"K1","_relationships":{"cards":"/api/deck/K1/cards"}})" }));
    client->ReadDecks("G1", names);
    EXPECT_EQ(client->RemDeckCardsByName("A"), "/api/deck/K1/cards");
    server.Serve("GET", "/api/game/G1/decks", 200, "");
    client->ReadDecks("G1", names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(client->RemDeckCount(), 0);
}

TEST_F(TgcClientTest, NamesAndIdsTravelAsOneValueEach)
{
    server.Serve("POST", "/api/deck", 200, R"({"result":{"id":"K9"}})");
    server.Serve("POST", "/api/card", 200, R"({"result":{"id":"C9"}})");
    LogIn();
    client->SetProofed(true);
    EXPECT_EQ(client->CreateDeck("G1", "x&game_id=9", "PokerDeck", "B7"), "K9");
    EXPECT_EQ(client->CreateCard("K9", "a b+c.jpg", "F1", "B2"), "C9");
    client->CreateFolder("../up?x=1", "R0");
    const auto requests = QueryRequests();
    ASSERT_EQ(requests.size(), 3u);

    const QUrlQuery deck = QueryOf(requests[0]);
    EXPECT_EQ(requests[0].Target.rfind("/api/deck?session_id=S1&name=", 0), 0u);
    EXPECT_EQ(deck.queryItemValue("name", QUrl::FullyDecoded), "x&game_id=9");
    EXPECT_EQ(deck.allQueryItemValues("game_id"), QStringList({ "G1" }));
    EXPECT_EQ(deck.queryItemValue("identity"), "PokerDeck");
    EXPECT_EQ(deck.queryItemValue("quantity"), "1");
    EXPECT_EQ(deck.queryItemValue("has_proofed_back"), "1");
    EXPECT_EQ(deck.queryItemValue("back_id"), "B7");

    const QUrlQuery card = QueryOf(requests[1]);
    EXPECT_EQ(card.queryItemValue("name", QUrl::FullyDecoded), "a b+c.jpg");
    EXPECT_EQ(card.queryItemValue("has_proofed_face"), "1");
    EXPECT_EQ(card.queryItemValue("back_from"), "Card");
    EXPECT_EQ(card.queryItemValue("back_id"), "B2");

    EXPECT_EQ(requests[2].Target.rfind("/api/folder?", 0), 0u);
    EXPECT_EQ(QueryOf(requests[2]).queryItemValue("name", QUrl::FullyDecoded), "../up?x=1");
    EXPECT_EQ(QueryOf(requests[2]).queryItemValue("parent_id"), "R0");
    EXPECT_TRUE(log.contains("Deck <x&game_id=9> created"));
    EXPECT_TRUE(log.contains("Card <a b+c.jpg> created"));
}

TEST_F(TgcClientTest, AnUploadPostsItsFormAndGivesTheFileId)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Cardpkr00000001.jpg");
    WriteBytes(file, "jpeg bytes");
    server.Serve("POST", "/api/file", 200, R"({"result":{"id":"FILE1"}})");
    LogIn();
    EXPECT_EQ(client->UploadFile("F1", "Cardpkr00000001.jpg", file), "FILE1");
    const auto upload = server.Received().back();
    EXPECT_EQ(upload.Target, "/api/file");
    for (const QByteArray& part :
        { QByteArray("session_id\"\r\n\r\nS1\r\n"), QByteArray("folder_id\"\r\n\r\nF1\r\n"),
            QByteArray("name\"\r\n\r\nCardpkr00000001.jpg\r\n"), QByteArray("\r\n\r\njpeg bytes\r\n") })
        EXPECT_TRUE(upload.Body.contains(part)) << part.toStdString();

    server.Serve("POST", "/api/file", 500, "");
    EXPECT_EQ(client->UploadFile("F1", "x.jpg", file), "");
    EXPECT_TRUE(client->Failed());
}

TEST_F(TgcClientTest, ADeckIsReportedDeletedOnlyWhenTheServiceConfirms)
{
    struct Case {
        int Status;
        QByteArray Reply;
        bool Confirmed;
    };
    const Case cases[] = {
        { 200, R"({"result":{"success":1}})", true },
        { 200, R"({"result":{}})", false },
        { 404, R"({"error":{"message":"no such deck"}})", false },
    };
    LogIn();
    for (const Case& c : cases) {
        server.Serve("DELETE", "/api/deck/K1", c.Status, c.Reply);
        log.clear();
        EXPECT_EQ(client->DeleteDeck("K1"), c.Confirmed) << c.Reply.toStdString();
        EXPECT_EQ(log, QStringList({ c.Confirmed ? "Deck deleted" : "Deck NOT deleted" }))
            << c.Reply.toStdString();
    }
    EXPECT_EQ(messages.Shown.size(), 1);
}

TEST_F(TgcClientTest, AFullPageSaysThatMoreMayExist)
{
    LogIn();
    QStringList names;
    for (const int count : { 99, 100 }) {
        server.Serve("GET", "/api/designer/D1/games", 200, NamedItems(count));
        log.clear();
        client->ReadGames("D1", names);
        EXPECT_EQ(names.size(), count);
        EXPECT_EQ(log.last(), QStringLiteral("Games found: %1").arg(count));
        EXPECT_EQ(log.size(), count == 100 ? 2 : 1);
    }
}

TEST_F(TgcClientTest, GamesAreFoundByNameTheLastOfEqualNamesOrElseTheFirst)
{
    EXPECT_EQ(client->GameIdByName("A"), "");
    server.Serve("GET", "/api/designer/D1/games", 200,
        Items({ R"({"name":"A","id":"1"})", R"({"name":"B","id":"2"})", R"({"name":"A","id":"3"})" }));
    LogIn();
    QStringList names;
    client->ReadGames("D1", names);
    EXPECT_EQ(client->GameIdByName("A"), "3");
    EXPECT_EQ(client->GameIdByName("B"), "2");
    EXPECT_EQ(client->GameIdByName("Z"), "1");
}

TEST_F(TgcClientTest, DownloadedCardsStayInsideTheDeckFolder)
{
    const QString fileHost = "//127.0.0.1:" + server.BaseUrl().section(u':', 2);
    server.Serve("GET", "/api/deck/K1/cards", 200,
        Items({ R"({"name":"../x.jpg","id":"C1"})", R"({"name":"sub\\plain","id":"C2"})",
            R"({"name":"..","id":"C3"})" }));
    server.Serve("GET", "/api/card/C1", 200, R"({"result":{"face_id":"F1","back_id":"B1"}})");
    server.Serve("GET", "/api/card/C2", 200, R"({"result":{"face_id":"F2"}})");
    server.Serve("GET", "/api/card/C3", 200, R"({"result":{"face_id":"F1"}})");
    for (const char* id : { "F1", "B1", "F2" }) {
        server.Serve("GET", std::string("/api/file/") + id, 200,
            QStringLiteral(R"({"result":{"file_uri":"%1/img/%2"}})").arg(fileHost, id).toUtf8());
        server.Serve("GET", std::string("/img/") + id, 200, QByteArray("image ") + id);
    }
    QTemporaryDir base;
    LogIn();
    ASSERT_TRUE(client->DownloadDeck(base.path(), "../Deck", "/api/deck/K1/cards"));

    const QString folder = base.path() + "/Deck/";
    EXPECT_EQ(ReadBytes(folder + "x.jpg"), "image F1");
    EXPECT_EQ(ReadBytes(folder + "x_back.jpg"), "image B1");
    EXPECT_EQ(ReadBytes(folder + "plain"), "image F2");
    QStringList made;
    for (QDirIterator it(base.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        made << QDir(base.path()).relativeFilePath(it.next());
    made.sort();
    EXPECT_EQ(made, QStringList({ "Deck/plain", "Deck/x.jpg", "Deck/x_back.jpg" }));
    EXPECT_EQ(log,
        QStringList({ "Card downloaded: x.jpg", "Card downloaded: x_back.jpg", "Card downloaded: plain",
            "Card NOT downloaded: .." }));
    const std::string download = server.Received().back().Target;
    EXPECT_EQ(download.substr(0, download.find('=') + 1), "/img/F2?session_id=");

    // A cards path that could name another host is not followed.
    EXPECT_FALSE(client->DownloadDeck(base.path(), "Deck", "@evil.example/x"));
    EXPECT_EQ(messages.Shown.size(), 1);
}

TEST_F(TgcClientTest, AServiceThatDoesNotAnswerEndsTheCallAtItsTimeOut)
{
    // A listening socket that never accepts: the connection is made, no reply ever comes.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    client->SetApiBase(QStringLiteral("http://127.0.0.1:%1/api").arg(ntohs(address.sin_port)));
    DownloadLimits limits;
    limits.ConnectSeconds = 1;
    limits.TotalSeconds = 1;
    client->SetLimits(limits);

    EXPECT_FALSE(client->Login("maker", kPassword, kApiKey));
    EXPECT_TRUE(client->Failed());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].startsWith("The Game Crafter: POST http://127.0.0.1:"))
        << messages.Shown[0].toStdString();
    ::close(silent);
}

TEST(TgcAddresses, PlainHttpOnlyForThisMachine)
{
    for (const char* good : { "https://www.thegamecrafter.com/api", "http://127.0.0.1:8080/api" })
        EXPECT_TRUE(IsAllowedTgcAddress(good)) << good;
    for (const char* bad : { "http://www.thegamecrafter.com/api", "http://127.0.0.1@evil.example/api",
             "http://localhost/api", "ftp://127.0.0.1/api", "", "https://" })
        EXPECT_FALSE(IsAllowedTgcAddress(bad)) << bad;
}

TEST(TgcAddresses, TheApiBaseComesFromTheModuleSettings)
{
    ScopedSettingsFolder settings;
    EXPECT_EQ(TgcApiBaseFromSettings(), "https://www.thegamecrafter.com/api");
    TgcClient client;
    EXPECT_EQ(client.SiteAddress(), "https://www.thegamecrafter.com");
    EXPECT_EQ(TgcSettingsFileName(), SettingsFolder() + "mod_TGC.ini");
}

} // namespace
