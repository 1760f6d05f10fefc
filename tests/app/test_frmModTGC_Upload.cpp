// The upload run of the print-on-demand window against a service on this machine: the files,
// the remote deck and its cards, the shared backs, cards missing from the store, and a run that a
// failed call ends. No rendered file outlives a run.
#include "app/u_frmInputBox.h"
#include "app/u_frmModTGC.h"

#include "LocalHttpServer.h"
#include "RecordedMessages.h"
#include "WidgetsEnvironment.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "input/u_ImageReaders.h"
#include "widgets/u_FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Request = LocalHttpServer::Request;

QUrlQuery QueryOf(const Request& request)
{
    const size_t mark = request.Target.find('?');
    return QUrlQuery(
        QString::fromStdString(mark == std::string::npos ? std::string() : request.Target.substr(mark + 1)));
}

std::string PathOf(const Request& request)
{
    return request.Target.substr(0, request.Target.find('?'));
}

// The JPEG inside a multipart body: from its start marker to its end marker.
QByteArray JpegInBody(const QByteArray& body)
{
    const qsizetype start = body.indexOf("\xFF\xD8\xFF");
    const qsizetype end = body.lastIndexOf("\xFF\xD9");
    return start < 0 || end < start ? QByteArray() : body.mid(start, end + 2 - start);
}

// The value of a text field of a multipart body.
QString FormField(const QByteArray& body, const QByteArray& name)
{
    const qsizetype at = body.indexOf(QByteArray("name=\"" + name + '"'));
    if (at < 0)
        return {};
    const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
    return QString::fromUtf8(body.mid(start, body.indexOf("\r\n", start) - start));
}

// Every JPEG below the folder.
QStringList JpegFilesBelow(const QString& folder)
{
    QStringList found;
    QDirIterator files(folder, { "*.jpg" }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

class ModTgcUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(server.IsListening());
        IniFile ini(SettingsFolder() + u"mod_TGC.ini");
        ini.WriteString("main", "api_url", server.BaseUrl() + "/api");
        ASSERT_TRUE(ini.Save());
        server.Serve("POST", "/api/session", 200, R"({"result":{"id":"S1","user_id":"U1"}})");
        server.Serve("DELETE", "/api/session/S1", 200, R"({"result":{"success":1}})");
        server.Serve("GET", "/api/user/U1", 200, R"({"result":{"root_folder_id":"R0"}})");
        server.Serve("GET", "/api/user/U1/folders", 200, "{\"result\":{\"items\":[]}}");
        server.Serve(
            "GET", "/api/user/U1/designers", 200, R"({"result":{"items":[{"name":"Me","id":"D1"}]}})");
        server.Serve(
            "GET", "/api/designer/D1/games", 200, R"({"result":{"items":[{"name":"Game","id":"G1"}]}})");
        server.Serve("POST", "/api/file", 200, R"({"result":{"id":"F7"}})");
        server.Serve("POST", "/api/deck", 200, R"({"result":{"id":"K1"}})");
        server.Serve("POST", "/api/card", 200, R"({"result":{"id":"C1"}})");
    }

    // A deck of cards whose store holds the listed ones, 750 x 1050 each, and the window logged in
    // with the root folder "/" and the game chosen.
    void Open(int32_t cards, const std::vector<int32_t>& stored, std::vector<TDeckTGC> decks)
    {
        ASSERT_TRUE(deck.Store->OpenStore());
        deck.Cards = cards;
        for (const int32_t card : stored) {
            QImage picture(750, 1050, QImage::Format_RGB32);
            picture.fill(qRgb(card * 10, 80, 160));
            ASSERT_TRUE(deck.Store->AppendCard(card));
            ASSERT_TRUE(deck.Store->Edit());
            ASSERT_TRUE(deck.Store->SetCardImage(picture));
            ASSERT_TRUE(deck.Store->Post());
        }
        window = std::make_unique<TfrmModTGC>(&deck);
        window->SetDecks(std::move(decks));
        window->edtUsername->setText("maker");
        window->edtPassword->setText("secret");
        window->btnLogin->click();
        ASSERT_EQ(window->cboFolder->currentText(), QStringLiteral("/"));
        window->btnGetGames->click();
        ASSERT_EQ(window->cboGame->currentText(), QStringLiteral("Game"));
        window->cbCreateDeck->setChecked(true);
        m_before = server.Received().size();
    }

    std::vector<Request> Sent(const std::string& method, const std::string& path) const
    {
        std::vector<Request> found;
        const std::vector<Request> received = server.Received();
        for (size_t i = m_before; i < received.size(); ++i)
            if (received[i].Method == method && PathOf(received[i]) == path)
                found.push_back(received[i]);
        return found;
    }

    QStringList LogLines() const { return window->meLog->toPlainText().split(u'\n'); }

    // Names of the uploaded files, in the order they were sent.
    QStringList UploadedNames() const
    {
        QStringList names;
        for (const Request& request : Sent("POST", "/api/file"))
            names << FormField(request.Body, "name");
        return names;
    }

    void ExpectNoRenderedFileLeft() const
    {
        EXPECT_TRUE(window->CardFiles.isEmpty());
        EXPECT_EQ(JpegFilesBelow(TempFolder()), QStringList());
        EXPECT_EQ(JpegFilesBelow(QDir::currentPath()).filter("Cardpkr"), QStringList());
        EXPECT_EQ(JpegFilesBelow(SettingsFolder()), QStringList());
    }

    LocalHttpServer server;
    RecordedMessages messages;
    ScopedSettingsFolder m_settings;
    TDeck deck;
    std::unique_ptr<TfrmModTGC> window;
    size_t m_before = 0; // requests before the window was ready
};

TEST_F(ModTgcUploadTest, TheDefaultDeckUploadsEveryCardAndCreatesItsDeckAndCards)
{
    Open(2, { 1, 2 }, { { "Default", "1-2", "", -1, 0xFFFFFF } });
    window->btnUploadFiles->click();

    const std::vector<Request> files = Sent("POST", "/api/file");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(UploadedNames(), QStringList({ "Cardpkr00000001.jpg", "Cardpkr00000002.jpg" }));
    QTemporaryDir dir;
    for (const Request& request : files) {
        const QByteArray jpeg = JpegInBody(request.Body);
        const QString file = dir.filePath("back.jpg");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jpeg);
        out.close();
        EXPECT_EQ(QImageReader(file).size(), QSize(825, 1125));
        EXPECT_EQ(ReadJfifDensity(file).X, 300);
        EXPECT_EQ(ReadJfifDensity(file).Y, 300);
        EXPECT_EQ(FormField(request.Body, "folder_id"), QStringLiteral("R0"));
    }

    const std::vector<Request> decks = Sent("POST", "/api/deck");
    ASSERT_EQ(decks.size(), 1u);
    const QUrlQuery deckQuery = QueryOf(decks[0]);
    EXPECT_EQ(deckQuery.queryItemValue("identity"), QStringLiteral("PokerDeck"));
    EXPECT_EQ(deckQuery.queryItemValue("game_id"), QStringLiteral("G1"));
    EXPECT_EQ(deckQuery.queryItemValue("name"), QStringLiteral("Default"));
    EXPECT_FALSE(deckQuery.hasQueryItem("back_id"));

    const std::vector<Request> cards = Sent("POST", "/api/card");
    ASSERT_EQ(cards.size(), 2u);
    for (size_t i = 0; i < cards.size(); ++i) {
        const QUrlQuery query = QueryOf(cards[i]);
        EXPECT_EQ(query.queryItemValue("face_id"), QStringLiteral("F7"));
        EXPECT_EQ(query.queryItemValue("deck_id"), QStringLiteral("K1"));
        EXPECT_EQ(query.queryItemValue("name"), QStringLiteral("Cardpkr0000000%1.jpg").arg(i + 1));
        EXPECT_FALSE(query.hasQueryItem("back_id"));
    }
    EXPECT_EQ(LogLines().last(), QStringLiteral("Upload complete"));
    EXPECT_TRUE(LogLines().contains("File 2/2 uploaded"));
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'|').toStdString();
    ExpectNoRenderedFileLeft();
}

TEST_F(ModTgcUploadTest, BacksAreUploadedOnceAndGoToTheDeckOrToTheirCards)
{
    struct Case {
        const char* What;
        TDeckTGC Deck;
        int32_t Cards;
        size_t Files;
        bool DeckBack;
        size_t RemoteCards;
        bool OwnBacks;
    };
    const Case cases[] = {
        { "common back", { "D", "1-10", "", 20, 0 }, 20, 11, true, 10, false },
        { "own backs", { "D", "1-3", "4-6", -1, 0 }, 6, 6, false, 3, true },
    };
    for (const Case& c : cases) {
        std::vector<int32_t> stored;
        for (int32_t card = 1; card <= c.Cards; ++card)
            stored.push_back(card);
        deck.Store = std::make_unique<TDMData>();
        Open(c.Cards, stored, { c.Deck });
        window->btnUploadFiles->click();
        EXPECT_EQ(Sent("POST", "/api/file").size(), c.Files) << c.What;
        const std::vector<Request> decks = Sent("POST", "/api/deck");
        ASSERT_EQ(decks.size(), 1u) << c.What;
        EXPECT_EQ(QueryOf(decks[0]).hasQueryItem("back_id"), c.DeckBack) << c.What;
        const std::vector<Request> cards = Sent("POST", "/api/card");
        ASSERT_EQ(cards.size(), c.RemoteCards) << c.What;
        for (const Request& card : cards) {
            EXPECT_EQ(QueryOf(card).hasQueryItem("back_id"), c.OwnBacks) << c.What;
            EXPECT_EQ(QueryOf(card).queryItemValue("back_from") == "Card", c.OwnBacks) << c.What;
        }
        EXPECT_EQ(LogLines().last(), QStringLiteral("Upload complete")) << c.What;
        if (c.DeckBack) {
            EXPECT_EQ(UploadedNames().last(), QStringLiteral("Cardpkr00000020.jpg"));
        }
        window.reset();
    }
}

TEST_F(ModTgcUploadTest, ACardMissingFromTheStoreShiftsNoLaterImage)
{
    Open(3, { 1, 3 }, { { "Default", "1-3", "", -1, 0xFFFFFF } });
    window->btnUploadFiles->click();
    EXPECT_TRUE(LogLines().contains("Card 2/3 not saved"));
    EXPECT_EQ(UploadedNames(), QStringList({ "Cardpkr00000001.jpg", "Cardpkr00000003.jpg" }));
    const std::vector<Request> cards = Sent("POST", "/api/card");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(QueryOf(cards[0]).queryItemValue("name"), QStringLiteral("Cardpkr00000001.jpg"));
    EXPECT_EQ(QueryOf(cards[1]).queryItemValue("name"), QStringLiteral("Cardpkr00000003.jpg"));
    EXPECT_EQ(LogLines().last(), QStringLiteral("Upload complete"));
    ExpectNoRenderedFileLeft();
}

TEST_F(ModTgcUploadTest, WithoutCreateDeckOnlyFilesGoAndNoGameIsNeeded)
{
    Open(2, { 1, 2 }, { { "Default", "1-2", "", -1, 0xFFFFFF } });
    window->cbCreateDeck->setChecked(false);
    window->cboGame->clear();
    window->btnUploadFiles->click();
    EXPECT_EQ(Sent("POST", "/api/file").size(), 2u);
    EXPECT_TRUE(Sent("POST", "/api/deck").empty());
    EXPECT_TRUE(Sent("POST", "/api/card").empty());
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_EQ(LogLines().last(), QStringLiteral("Upload complete"));
}

TEST_F(ModTgcUploadTest, ARunAFailedCallEndsLogsTheErrorAndStillDeletesTheFiles)
{
    Open(2, { 1, 2 }, { { "Default", "1-2", "", -1, 0xFFFFFF } });
    server.Serve("POST", "/api/file", 500, R"({"error":{"message":"disk full"}})");
    window->btnUploadFiles->click();
    EXPECT_EQ(Sent("POST", "/api/file").size(), 1u);
    EXPECT_TRUE(Sent("POST", "/api/deck").empty());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(LogLines().last(), QStringLiteral("Upload stopped: ") + messages.Shown.first());
    EXPECT_FALSE(LogLines().contains("Upload complete"));
    ExpectNoRenderedFileLeft();
}

} // namespace

namespace {

TEST_F(ModTgcUploadTest, RemoteListsAreSortedWhereTheServiceSaysAndCommandsUseTheChoice)
{
    server.Serve("GET", "/api/designer/D1/games", 200,
        R"({"result":{"items":[{"name":"zeta","id":"G2"},{"name":"Alpha","id":"G3"},{"name":"Game","id":"G1"}]}})");
    server.Serve("GET", "/api/game/G1/decks", 200,
        R"({"result":{"items":[{"name":"Monsters","id":"K2"},{"name":"Heroes","id":"K1"}]}})");
    server.Serve("DELETE", "/api/deck/K2", 200, R"({"result":{"success":1}})");
    server.Serve("POST", "/api/folder", 200, R"({"result":{"id":"R5"}})");
    deck.Store->OpenStore();
    window = std::make_unique<TfrmModTGC>(&deck);
    window->btnLogin->click();
    window->btnGetGames->click();
    ASSERT_EQ(window->cboGame->count(), 3);
    EXPECT_EQ(window->cboGame->itemText(0), QStringLiteral("Alpha"));
    EXPECT_EQ(window->cboGame->itemText(2), QStringLiteral("zeta"));
    window->cboGame->setCurrentText(QStringLiteral("Game"));
    m_before = server.Received().size();
    window->btnGetDecks->click();
    ASSERT_EQ(Sent("GET", "/api/game/G1/decks").size(), 1u);
    ASSERT_EQ(window->cboDeck->count(), 2);
    EXPECT_EQ(window->cboDeck->itemText(0), QStringLiteral("Heroes"));

    // Deleting asks first; No sends nothing.
    window->cboDeck->setCurrentText(QStringLiteral("Monsters"));
    {
        RecordedMessages no(MessageAnswer::No);
        window->btnDeleteDeck->click();
        EXPECT_EQ(no.Asked, QStringList { "Delete deck?" });
    }
    EXPECT_TRUE(Sent("DELETE", "/api/deck/K2").empty());
    {
        RecordedMessages yes(MessageAnswer::Yes);
        window->btnDeleteDeck->click();
    }
    EXPECT_EQ(Sent("DELETE", "/api/deck/K2").size(), 1u);
    EXPECT_EQ(window->cboDeck->currentIndex(), -1);

    // A new folder below the chosen one, named through the input box; an empty name makes none.
    QString answer = QStringLiteral("Prints");
    const DialogRunner previous = SetDialogRunner([&](QDialog& dialog) {
        auto& box = dynamic_cast<TfrmInputBox&>(dialog);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Input folder's name:"));
        box.edtInput->setText(answer);
        box.btnConfirm->click();
        return true;
    });
    window->btnCreateFolder->click();
    answer.clear();
    window->btnCreateFolder->click();
    SetDialogRunner(previous);
    const std::vector<Request> folders = Sent("POST", "/api/folder");
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(QueryOf(folders[0]).queryItemValue("name"), QStringLiteral("Prints"));
    EXPECT_EQ(QueryOf(folders[0]).queryItemValue("parent_id"), QStringLiteral("R0"));
    EXPECT_EQ(LogLines().last(), QStringLiteral("Created folder <Prints>"));
}

TEST_F(ModTgcUploadTest, ProofedMarksTheDeckAndItsCards)
{
    Open(1, { 1 }, { { "Default", "1", "", -1, 0xFFFFFF } });
    window->cbProofed->setChecked(true);
    window->btnUploadFiles->click();
    const std::vector<Request> decks = Sent("POST", "/api/deck");
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(QueryOf(decks[0]).queryItemValue("has_proofed_back"), QStringLiteral("1"));
    const std::vector<Request> cards = Sent("POST", "/api/card");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(QueryOf(cards[0]).queryItemValue("has_proofed_face"), QStringLiteral("1"));
}

} // namespace
