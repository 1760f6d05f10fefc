// Linked data sources: text files, sheets, online sheets and inline blocks read into rows, and
// the messages for files that are missing, unreadable or damaged.
#include "script/LinkFixture.h"

#include "LocalHttpServer.h"
#include "ProjectPaths.h"
#include "TestFiles.h"
#include "core/u_Function_Settings.h"
#include "core/u_Random.h"
#include "deck/u_TDeck_Links.h"
#include "deck/u_TDeck_Validation.h"
#include "script/u_LinkFileRows.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

} // namespace

class LinkSourcesTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        deck.Folder = folder.path();
        QDir::setCurrent(folder.path());
    }
    void Write(const QString& name, const QByteArray& data) { WriteBytes(folder.filePath(name), data); }
    LinkSource Read(const QString& element, const LinkCallState& call = {})
    {
        return run.ReadLinkSource(element, call, 0);
    }

    QTemporaryDir folder;
};

TEST_F(LinkSourcesTest, CsvFileIsReadDirectlyAndTrimmed)
{
    Write("data.csv", "a,b\n1,2\n3,4\n,\n\n");
    LinkSource source = Read("data.csv");
    ASSERT_TRUE(source.Found);
    EXPECT_EQ(source.Rows, (QStringList { "a,b", "1,2", "3,4" }));
    EXPECT_EQ(source.Separator, u',');
    EXPECT_EQ(source.TrimmedRowCount, 3);
    ASSERT_EQ(deck.UsedFiles.size(), 1u);
    EXPECT_EQ(deck.UsedFiles[0].Directive, "LINK");
    ASSERT_EQ(deck.LinkedFiles.size(), 1u);
    EXPECT_TRUE(deck.LinkedFiles[0].Modified.isValid());

    deck.LinkTrim = false;
    EXPECT_EQ(Read("data.csv").Rows.size(), 5);
}

TEST_F(LinkSourcesTest, DirectReadingEncodesChosenCharactersAndDecodesUtf8)
{
    Write("bom.csv", "\xEF\xBB\xBFname\nx|\xC3\xA9");
    deck.LinkEncodeCsv = QStringLiteral("|");
    EXPECT_EQ(Read("bom.csv").Rows, (QStringList { "name", QStringLiteral("x\\124\\\u00e9") }));
}

TEST_F(LinkSourcesTest, FileIsFoundInTheScriptsFolderFromElsewhere)
{
    Write("Data.CSV", "a\n1");
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    EXPECT_TRUE(Read("data.csv").Found);
}

TEST_F(LinkSourcesTest, SheetsAreReadThroughTheSheetReader)
{
    const LinkSource tokens = Read(kFixtures + "cards.xlsx!tokens");
    ASSERT_TRUE(tokens.Found);
    EXPECT_EQ(tokens.SheetName, "tokens");
    EXPECT_EQ(tokens.Separator, u'\t');
    EXPECT_EQ(tokens.Rows, (QStringList { "Token\tValue", "Gold\t5", "Silver\t1" }));
    EXPECT_EQ(tokens.Formats[2].size(), 3);

    for (const char* file : { "cards.ods", "cards.xls", "cards.xlsx" })
        EXPECT_EQ(Read(kFixtures + file).Rows.size(), 4) << file;
    EXPECT_TRUE(Read(kFixtures + "cards.xlsx!NoSuchSheet").Rows.isEmpty());
    EXPECT_TRUE(run.Valid());
}

// Under LINKADO Excel workbooks are read as tables without formats, by the LINK pass and by the
// reader of a linked file's header alike; ods workbooks stay with the sheet reader.
TEST_F(LinkSourcesTest, LinkAdoReadsExcelWorkbooksAsTables)
{
    deck.LinkAdo = true;
    const QStringList tokens { "Token\tValue", "Gold\t5", "Silver\t1" };
    for (const char* file : { "cards.xlsx!Tokens$", "cards.xls!tokens" }) {
        const LinkSource source = Read(kFixtures + file);
        EXPECT_EQ(source.Separator, u'\t') << file;
        EXPECT_EQ(source.Rows, tokens) << file;
        for (const QStringList& formats : source.Formats)
            EXPECT_TRUE(formats.isEmpty()) << file;
    }
    EXPECT_TRUE(Read(kFixtures + "cards.ods!Tokens$").Rows.isEmpty());
    EXPECT_EQ(Read(kFixtures + "cards.ods!Tokens").Rows, tokens);

    QStringList rows;
    QChar separator;
    EXPECT_EQ(ReadLinkFileRows(deck, kFixtures + "cards.xlsx", "TOKENS$", rows, separator), QString());
    EXPECT_EQ(rows, tokens);
    EXPECT_EQ(separator, u'\t');
    EXPECT_TRUE(run.Valid());

    Write("source.conn", "Provider=Microsoft.Ace.OLEDB.12.0;Data Source=cards.xlsx\n");
    EXPECT_TRUE(Read("source.conn").Rows.isEmpty());
    EXPECT_FALSE(run.Valid());
    EXPECT_TRUE(
        log.History().last().contains("Database connection files can not be linked here: <source.conn>"));
}

TEST_F(LinkSourcesTest, CsvEncodingSendsTextFilesThroughTheSheetReader)
{
    deck.LinkCsvEncoding = 2;
    const LinkSource source = Read(kFixtures + "cards.csv");
    EXPECT_EQ(source.Separator, u'\t');
    // The quoted line break stays inside its cell.
    EXPECT_EQ(source.Rows.size(), 4);
    EXPECT_TRUE(source.Rows[3].startsWith("Two lines\t"));
}

TEST_F(LinkSourcesTest, DamagedFilesAreReportedByName)
{
    struct Case {
        const char* file;
        QByteArray data;
        const char* fault;
    };
    const Case cases[] = {
        { "bad.xlsx", QByteArray("PK\x03\x04 not really a zip", 22), "bad.xlsx" },
        { "bad.ods", QByteArray(300, '\0'), "bad.ods" },
        { "quotes.txt", QByteArray("a,b\n\"open,1\n"), "quotes.txt" },
    };
    for (const Case& c : cases) {
        Write(c.file, c.data);
        deck.LinkCsvEncoding = QString::fromUtf8(c.file).endsWith(".txt") ? 2 : 0;
        ValidationRun fresh(engine, deck);
        const qsizetype before = log.History().size();
        const LinkSource source = fresh.ReadLinkSource(QString::fromUtf8(c.file), {}, 0);
        EXPECT_TRUE(source.Rows.isEmpty()) << c.file;
        EXPECT_FALSE(fresh.Valid()) << c.file;
        ASSERT_EQ(log.History().size(), before + 1) << c.file;
        EXPECT_TRUE(log.History().last().contains(c.fault)) << log.History().last().toStdString();
    }
}

TEST_F(LinkSourcesTest, MissingFilesAreListedInTheFirstStepOnly)
{
    deck.SetWorkLines({ "LINK=nothere.csv,name,cost" });
    LinkCallState call;
    EXPECT_FALSE(Read("nothere.csv", call).Found);
    EXPECT_FALSE(Read("NoThere.csv", call).Found);
    EXPECT_FALSE(Read("book.xlsx!Beta", call).Found);
    EXPECT_FALSE(Read("picture.png", call).Found);
    EXPECT_EQ(run.MissingCsvFiles, QStringList { "nothere.csv" });
    ASSERT_EQ(run.MissingSheets.size(), 1u);
    EXPECT_EQ(run.MissingSheets[0], std::make_pair(QString("book.xlsx"), QString("Beta")));
    EXPECT_EQ(deck.LinkFields, (QStringList { "name", "cost" }));
    EXPECT_TRUE(log.History().isEmpty());

    call.Step = 1;
    EXPECT_FALSE(Read("other.csv", call).Found);
    EXPECT_EQ(run.MissingCsvFiles.size(), 1);
}

TEST_F(LinkSourcesTest, InlineBlockRowsRunToEndLink)
{
    deck.SetWorkLines({ "LINK", "a;b", "; a comment row", "1;2", " endlink ", "TEXT=1,x" });
    deck.LinkSeparator = u';';
    const LinkSource source = Read("");
    EXPECT_TRUE(source.Found);
    EXPECT_TRUE(source.Inline);
    EXPECT_EQ(source.Separator, u';');
    EXPECT_EQ(source.Rows, (QStringList { "a;b", "; a comment row", "1;2" }));
    EXPECT_TRUE(deck.UsedFiles.empty());

    deck.SetWorkLines({ "LINK", "a", "1" });
    EXPECT_FALSE(Read("").Found);
    EXPECT_TRUE(log.History().contains("1: LINK closing keyword <ENDLINK> not found"));
}

TEST_F(LinkSourcesTest, FillRefillsRowsAndRandomKeepsTheHeaderFirst)
{
    Write("fill.csv", "h1,h2,h3\na,b\nc,d,e\nf");
    deck.LinkFill = true;
    EXPECT_EQ(Read("fill.csv").Rows, (QStringList { "h1,h2,h3", "a,b,c", "d,e,f" }));

    deck.LinkFill = false;
    deck.LinkRandom = true;
    Write("many.csv", "h\n1\n2\n3\n4\n5\n6\n7\n8");
    ScriptRandom::Process().SetSeed(7);
    QStringList rows = Read("many.csv").Rows;
    ScriptRandom::Process().SetSeed(7);
    EXPECT_EQ(Read("many.csv").Rows, rows);
    EXPECT_EQ(rows.first(), "h");
    EXPECT_NE(rows, (QStringList { "h", "1", "2", "3", "4", "5", "6", "7", "8" }));
    rows.sort();
    EXPECT_EQ(rows, (QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "h" }));
}

TEST_F(LinkSourcesTest, BracedElementsAreExpandedFirst)
{
    Write("deck7.csv", "a\n1");
    EXPECT_TRUE(Read("deck{3+4}.csv").Found);
    EXPECT_FALSE(Read("deck}{.csv").Found);
}

class OnlineSheetTest : public LinkSourcesTest {
protected:
    void SetUp() override
    {
        LinkSourcesTest::SetUp();
        ASSERT_TRUE(server.IsListening());
        ASSERT_TRUE(IniWriteString("main", "sheet_export_host", server.BaseUrl()));
    }
    static constexpr const char* kPath = "/feeds/download/spreadsheets/Export";
    LocalHttpServer server;
};

TEST_F(OnlineSheetTest, SheetIsDownloadedAndReadAsAWorkbook)
{
    server.Serve(kPath, 200, ReadBytes(kFixtures + "cards.xlsx"));
    const LinkSource source = Read("Sheet_Key-1!Tokens");
    ASSERT_TRUE(source.Found);
    EXPECT_TRUE(source.DownloadTried);
    EXPECT_EQ(source.Rows.value(1), "Gold\t5");
    EXPECT_EQ(server.LastTarget(), std::string(kPath) + "?key=Sheet_Key-1&exportFormat=xlsx");
}

TEST_F(OnlineSheetTest, CachedSheetIsReadWithoutDownloading)
{
    server.Serve(kPath, 200, ReadBytes(kFixtures + "cards.xlsx"));
    LinkCallState call;
    call.Cache = true;
    ASSERT_TRUE(Read("CachedKey", call).Found);
    EXPECT_TRUE(QFile::exists(folder.filePath("CachedKey.xlsx")));
    server.Serve(kPath, 404, {});
    const LinkSource again = Read("CachedKey", call);
    EXPECT_TRUE(again.Found);
    EXPECT_FALSE(again.DownloadTried);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(MainWindow().CachedSheets, QStringList { folder.filePath("CachedKey.xlsx") });
}

TEST_F(OnlineSheetTest, FailedDownloadsAndBadKeysAreLogged)
{
    server.Serve(kPath, 404, "nope");
    const LinkSource failed = Read("Missing");
    EXPECT_FALSE(failed.Found);
    EXPECT_TRUE(failed.DownloadTried);
    EXPECT_TRUE(log.History().contains(
        "Unable to download file from <" + server.BaseUrl() + kPath + "?key=Missing&exportFormat=xlsx>"));

    const LinkSource bad = Read("a&b=c");
    EXPECT_FALSE(bad.Found);
    EXPECT_TRUE(log.History().contains(
        "Invalid online sheet key <a&b=c>, only letters, digits, - and _ are accepted"));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(run.Valid());
}
