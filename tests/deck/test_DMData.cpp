// The card image store, through both storage types, and the small records kept in the deck's
// lists.
#include "deck/u_DMData.h"

#include "TestFiles.h"

#include "core/u_Function_Crc.h"
#include "deck/u_DeckRecords.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Seeded noise, so that every pixel counts and nothing compresses by accident.
QImage NoiseCard(int width, int height, quint32 seed)
{
    // Tests TDMData, the card image store, first across three storage cases: a SQLite file (DbType
    // 0), memory (DbType 1), and memory with a small budget that moves cards to a spill file.
    // Later sections cover single storage types, the spill file and the small deck records. Cards
    // are written as PutCard does, with LocateCard or AppendCard followed by Edit, SetCardImage
    // and Post, and read back through CardImage or CurrentCardImage. Where the file matters,
    // SQLite is opened directly to see what the store wrote. Damaged store files must be refused
    // without touching the store.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Alpha is forced to opaque and the 24 colour bits come from the seeded generator. Equal
        // seeds therefore give equal cards, and the image survives a store that keeps no alpha.
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (rng.generate() & 0xFFFFFFu);
    }
    return image;
}

QImage AsRgb32(const QImage& image)
{
    // Cards are compared in one format because the store may hand back a format other than the one
    // written.
    return image.convertToFormat(QImage::Format_RGB32);
}

bool PutCard(TDMData& store, int32_t card, const QImage& image)
{
    // AppendCard runs only when the card is missing, so writing a card again replaces its image in
    // the same record. The && chain stops at the first failing step.
    if (!store.LocateCard(card) && !store.AppendCard(card))
        return false;
    return store.Edit() && store.SetCardImage(image) && store.Post();
}

QImage CardImage(TDMData& store, int32_t card)
{
    // A card that cannot be located reads as a null image.
    return store.LocateCard(card) ? store.CurrentCardImage() : QImage();
}

std::vector<int32_t> WalkForward(TDMData& store)
{
    std::vector<int32_t> cards;
    // IsEof turns true only once Next fails to pass the last record, so the last card is pushed
    // before the loop ends.
    for (store.First(); !store.IsEof(); store.Next())
        cards.push_back(store.CurrentCard());
    return cards;
}

// The records of a SQLite file read with the library directly, decoded as PNG.
std::vector<std::pair<int64_t, QImage>> ReadCardsTable(const QString& fileName)
{
    std::vector<std::pair<int64_t, QImage>> rows;
    sqlite3* db = nullptr;
    // Opened read-only so the check cannot change the file. If prepare fails, stmt stays null and
    // no row is read.
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT num, card FROM cards ORDER BY num", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const QByteArray png(
                static_cast<const char*>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1));
            // A NULL card column gives no bytes and so a null image, which is how records without
            // an image show up.
            rows.emplace_back(sqlite3_column_int64(stmt, 0), QImage::fromData(png, "PNG"));
        }
        sqlite3_finalize(stmt);
    }
    // The handle is closed on every path, including when opening failed.
    sqlite3_close(db);
    return rows;
}

bool RunSql(const QString& fileName, const char* sql)
{
    sqlite3* db = nullptr;
    // && skips the statement when opening fails; the handle is closed either way.
    bool ok = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// ---- Both storage types -----------------------------------------------------------------

struct StorageCase {
    const char* Name;
    int32_t DbType;
    // Cases that give no budget keep the default one.
    int64_t MemoryBudget = StoreOptions::DefaultStoreMemoryBudget;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const StorageCase& storage, std::ostream* out)
{
    *out << storage.Name;
}

class CardStore : public ::testing::TestWithParam<StorageCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    StoreOptions Options(const QString& instanceId = QString(), bool rebuild = false) const
    {
        StoreOptions options;
        options.DbType = GetParam().DbType;
        options.Rebuild = rebuild;
        options.DbPath = m_dir.path();
        // Deck 3 names the table ffDeck3, or ffDeck3_ followed by the instance id when one is
        // given.
        options.DeckNumber = 3;
        options.InstanceId = instanceId;
        options.MemoryBudget = GetParam().MemoryBudget;
        options.SpillFolder = m_dir.filePath("spill");
        return options;
    }
    // Only the memory type saves and loads store files; the round trip test expects both calls to
    // fail for the file type.
    bool StoresFiles() const { return GetParam().DbType == 1; }
    QString FileInDir(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_P(CardStore, GivesBackEveryCardPixelExactAndAnEmptyRecordAsNoImage)
{
    TDMData store(Options());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.IsEmpty());
    const QImage noise = NoiseCard(37, 53, 1);
    // A palette image, compared in its RGB32 form.
    QImage indexed = NoiseCard(20, 30, 2).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    ASSERT_TRUE(PutCard(store, 1, noise));
    ASSERT_TRUE(PutCard(store, 2, indexed));
    ASSERT_TRUE(store.AppendCard(4)); // a card outside the build range: a record without image

    EXPECT_EQ(store.RecordCount(), 3);
    EXPECT_EQ(AsRgb32(CardImage(store, 1)), noise);
    EXPECT_EQ(AsRgb32(CardImage(store, 2)), AsRgb32(indexed));
    EXPECT_TRUE(CardImage(store, 4).isNull());
    // Card 3 was never written.
    EXPECT_FALSE(store.LocateCard(3));
    EXPECT_EQ(store.CurrentCard(), 4) << "a failed locate leaves the current record";
}

TEST_P(CardStore, ReplacesAnImageAndTellsImagesApartByCrc)
{
    TDMData store(Options());
    const QImage first = NoiseCard(16, 16, 3);
    ASSERT_TRUE(PutCard(store, 5, first));
    const uint32_t firstCrc = store.CurrentCardCrc();
    ASSERT_TRUE(PutCard(store, 6, first));
    // The same pixels in another card give the same CRC.
    EXPECT_EQ(store.CurrentCardCrc(), firstCrc);

    const QImage second = NoiseCard(16, 16, 4);
    ASSERT_TRUE(PutCard(store, 5, second));
    // Writing card 5 again replaces its image in place, leaving two records.
    EXPECT_EQ(store.RecordCount(), 2);
    EXPECT_EQ(AsRgb32(CardImage(store, 5)), second);
    EXPECT_NE(store.CurrentCardCrc(), firstCrc);

    ASSERT_TRUE(store.Edit());
    ASSERT_TRUE(store.ClearCardImage());
    ASSERT_TRUE(store.Post());
    // ClearCardImage between Edit and Post leaves the record without an image.
    EXPECT_TRUE(CardImage(store, 5).isNull());
    EXPECT_FALSE(store.SetCardImage(first)) << "an image is set only between Edit and Post";
    EXPECT_TRUE(CardImage(store, 5).isNull());
}

TEST_P(CardStore, ImagesCompressedElsewhereAreKeptAsTheStoreWouldKeepThem)
{
    TDMData store(Options());
    const QImage card = NoiseCard(24, 18, 5);
    ASSERT_TRUE(PutCard(store, 1, card));
    const uint32_t storedCrc = store.CurrentCardCrc();
    // Compressed on another thread, as many cards are at once.
    QByteArray compressed;
    // CompressCardImage needs no store, so it can run on another thread. Its bytes, stored with
    // SetCompressedCardImage, must read back as the same card with the CRC that SetCardImage gave.
    std::thread([&] { compressed = CompressCardImage(card); }).join();
    ASSERT_TRUE(store.AppendCard(2));
    EXPECT_FALSE(store.SetCompressedCardImage(compressed)) << "only between Edit and Post";
    ASSERT_TRUE(store.Edit());
    // Empty compressed bytes are refused even inside Edit.
    EXPECT_FALSE(store.SetCompressedCardImage(QByteArray()));
    ASSERT_TRUE(store.SetCompressedCardImage(compressed));
    ASSERT_TRUE(store.Post());
    EXPECT_EQ(AsRgb32(CardImage(store, 2)), card);
    EXPECT_EQ(store.CurrentCardCrc(), storedCrc);
    // A null image compresses to nothing.
    EXPECT_TRUE(CompressCardImage(QImage()).isEmpty());
}

TEST_P(CardStore, FilterShowsOnlyTheCardsOfTheRange)
{
    TDMData store(Options());
    for (int32_t card = 0; card <= 5; ++card)
        ASSERT_TRUE(store.AppendCard(card));
    // The range names cards 2 and 3, and ApplyFilter puts it in force for walking, counting and
    // locating.
    store.SetFilterRange("2-3");
    store.ApplyFilter();
    EXPECT_EQ(WalkForward(store), (std::vector<int32_t> { 2, 3 }));
    EXPECT_EQ(store.RecordCount(), 2);
    store.First();
    // A card outside the filter cannot be located, and the current record stays where it was.
    EXPECT_FALSE(store.LocateCard(5));
    EXPECT_EQ(store.CurrentCard(), 2);

    store.SetFilterRange("");
    store.SetFiltered(true); // the empty range holds every card but the canvas
    EXPECT_EQ(WalkForward(store), (std::vector<int32_t> { 1, 2, 3, 4, 5 }));
    // Applying the empty range instead shows all six cards again, the canvas card 0 included.
    store.ApplyFilter();
    EXPECT_EQ(store.RecordCount(), 6);
}

TEST_P(CardStore, ReadsAnyCardsImageWithoutMovingTheCurrentRecord)
{
    TDMData store(Options());
    const QImage three = NoiseCard(7, 5, 3);
    ASSERT_TRUE(PutCard(store, 2, NoiseCard(7, 5, 2)));
    ASSERT_TRUE(PutCard(store, 3, three));
    ASSERT_TRUE(store.AppendCard(4)); // a record without an image
    ASSERT_TRUE(store.LocateCard(2));
    // CardImage reads a card by number without moving the current record. Cards without an image,
    // and cards that are missing, read as null.
    EXPECT_EQ(AsRgb32(store.CardImage(3)), AsRgb32(three));
    EXPECT_TRUE(store.CardImage(4).isNull());
    EXPECT_TRUE(store.CardImage(9).isNull());
    EXPECT_EQ(store.CurrentCard(), 2);
    store.SetFilterRange("2");
    store.ApplyFilter();
    EXPECT_TRUE(store.CardImage(3).isNull()); // filtered out
}

TEST_P(CardStore, WalksWithDataSetFlags)
{
    TDMData store(Options());
    for (const int32_t card : { 7, 2, 4 })
        ASSERT_TRUE(store.AppendCard(card));
    // Records are kept in card-number order whatever the order of appending, so First lands on 2
    // and Last on 7.
    store.First();
    EXPECT_TRUE(store.IsBof());
    EXPECT_TRUE(store.IsFirstRecord());
    EXPECT_EQ(store.CurrentCard(), 2);
    // Prior at the first record stays there, as Next at the last record does below.
    store.Prior();
    EXPECT_EQ(store.CurrentCard(), 2);
    store.Next();
    EXPECT_FALSE(store.IsBof());
    EXPECT_EQ(store.CurrentCard(), 4);
    store.Last();
    // Last sets IsEof at once, unlike walking with Next.
    EXPECT_TRUE(store.IsEof());
    EXPECT_TRUE(store.IsLastRecord());
    EXPECT_FALSE(store.IsFirstRecord());
    EXPECT_EQ(store.CurrentCard(), 7);
    store.Next();
    EXPECT_EQ(store.CurrentCard(), 7);
}

TEST_P(CardStore, EmptiedAndClosedStoresAnswerAsEmpty)
{
    TDMData store(Options());
    ASSERT_TRUE(PutCard(store, 1, NoiseCard(8, 8, 5)));
    // EmptyStore drops every record but keeps the store open.
    store.EmptyStore();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_EQ(store.RecordCount(), 0);
    EXPECT_EQ(store.CurrentCard(), 0);
    EXPECT_TRUE(store.IsBof() && store.IsEof());

    ASSERT_TRUE(PutCard(store, 1, NoiseCard(8, 8, 5)));
    // A closed store reports no records and refuses both writes and locates.
    store.CloseStore();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_EQ(store.CurrentCard(), 0);
    // With no current record, CurrentCardOrFirst still answers 1.
    EXPECT_EQ(store.CurrentCardOrFirst(), 1);
    EXPECT_FALSE(store.AppendCard(2));
    EXPECT_FALSE(store.LocateCard(1));

    ASSERT_TRUE(store.OpenStore());
    EXPECT_TRUE(store.IsEmpty()) << "opening creates the table anew";
}

TEST_P(CardStore, StoreFileRoundTripsEveryRecord)
{
    const QString file = FileInDir("deck.qvs");
    const QImage noise = NoiseCard(33, 21, 6);
    {
        TDMData store(Options());
        ASSERT_TRUE(PutCard(store, 1, noise));
        ASSERT_TRUE(store.AppendCard(2));
        // Only the memory types can write a store file.
        ASSERT_EQ(store.SaveToStoreFile(file), StoresFiles());
    }
    TDMData loaded(Options());
    // Card 9 is already in the store before loading.
    ASSERT_TRUE(PutCard(loaded, 9, NoiseCard(4, 4, 7)));
    ASSERT_EQ(loaded.LoadFromStoreFile(file), StoresFiles());
    if (!StoresFiles()) {
        // For the file type the load fails, and card 9 stays as the only record.
        EXPECT_EQ(loaded.RecordCount(), 1);
        return;
    }
    // A successful load replaces card 9 with exactly the saved cards.
    EXPECT_EQ(WalkForward(loaded), (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(AsRgb32(CardImage(loaded, 1)), noise);
    EXPECT_TRUE(CardImage(loaded, 2).isNull());
    // An independent reader finds the records too.
    const auto rows = ReadCardsTable(file);
    ASSERT_EQ(rows.size(), 2u);
    // The store file is a SQLite database whose cards table holds card numbers and PNG images.
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_EQ(AsRgb32(rows[0].second), noise);
}

// Each way of spoiling a good store file; the load must fail and keep the store as it was.
struct Damage {
    const char* Name;
    void (*Apply)(const QString& file);
};

void Truncate(const QString& file)
{
    QFile f(file);
    // Cuts the file to half its size.
    f.resize(f.size() / 2);
}
void Scramble(const QString& file)
{
    QByteArray bytes = ReadBytes(file);
    // Flips bits in every seventh byte past the first 100, leaving the start of the file as it
    // was.
    for (qsizetype i = 100; i < bytes.size(); i += 7)
        bytes[i] = char(bytes[i] ^ 0x5A);
    WriteBytes(file, bytes);
}
void ReplaceWithText(const QString& file)
{
    // Replaces the file with plain text shaped like the table.
    WriteBytes(file, "num,card\n1,not an image\n");
}
void ReplaceWithZip(const QString& file)
{
    // Replaces the file with a short binary header followed by 200 zero bytes.
    WriteBytes(file, QByteArray("PK\x03\x04", 4) + QByteArray(200, '\0'));
}
void ReplaceWithForeignDatabase(const QString& file)
{
    // Builds a new SQLite file with a cards table of the same columns and one record without an
    // image, made by no store.
    QFile::remove(file);
    RunSql(
        file, "CREATE TABLE cards (num INTEGER PRIMARY KEY, card BLOB); INSERT INTO cards VALUES (1, NULL);");
}
void PutTextIntoImage(const QString& file)
{
    // Puts a text value where card 1's PNG bytes belong.
    RunSql(file, "UPDATE cards SET card = 'hello' WHERE num = 1;");
}
void PutNonPngBlob(const QString& file)
{
    // Puts a short blob that is not a PNG into card 1.
    RunSql(file, "UPDATE cards SET card = x'424D0000' WHERE num = 1;");
}
void PutHugeCardNumber(const QString& file)
{
    // Moves card 1 to a number beyond the 32-bit range.
    RunSql(file, "UPDATE cards SET num = 5000000000 WHERE num = 1;");
}
void RemoveFile(const QString& file)
{
    QFile::remove(file);
}

const Damage Damages[] = {
    { "truncated", Truncate },
    { "scrambled", Scramble },
    { "text", ReplaceWithText },
    { "zip", ReplaceWithZip },
    { "foreign database", ReplaceWithForeignDatabase },
    { "text in the image column", PutTextIntoImage },
    { "image not PNG", PutNonPngBlob },
    { "card number out of range", PutHugeCardNumber },
    { "missing", RemoveFile },
};

TEST_P(CardStore, DamagedOrForeignStoreFilesAreRefusedAndChangeNothing)
{
    const QImage kept = NoiseCard(12, 12, 8);
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.Name);
        const QString file = FileInDir(QStringLiteral("damaged.qvs"));
        {
            // The good file is always written by a memory store, the only type that saves. The
            // store under test then loads it, whatever its own type.
            TDMData memory([&] {
                StoreOptions options = Options();
                options.DbType = 1;
                return options;
            }());
            ASSERT_TRUE(PutCard(memory, 1, NoiseCard(40, 40, 9)));
            ASSERT_TRUE(PutCard(memory, 2, NoiseCard(40, 40, 10)));
            ASSERT_TRUE(memory.SaveToStoreFile(file));
        }
        damage.Apply(file);

        TDMData store(Options());
        // Card 7 stands for the store's contents, which a refused load must leave as they were,
        // current record included.
        ASSERT_TRUE(PutCard(store, 7, kept));
        EXPECT_FALSE(store.LoadFromStoreFile(file));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.RecordCount(), 1);
        EXPECT_EQ(store.CurrentCard(), 7);
        EXPECT_EQ(AsRgb32(CardImage(store, 7)), kept);
    }
}

TEST_P(CardStore, InstanceIdNamesTheTableAndABadOneLeavesTheStoreUnusable)
{
    {
        TDMData worker(Options("2"));
        // The instance id is appended to the deck's table name after an underscore.
        EXPECT_EQ(worker.TableName(), "ffDeck3_2");
        EXPECT_TRUE(worker.IsOpen());
        EXPECT_EQ(TDMData(Options()).TableName(), "ffDeck3");
    }
    // Ids with path parts, quotes, a semicolon, a blank, a non-ASCII letter or 33 characters are
    // refused. Such a store never opens, and every call on it fails or answers empty.
    for (const char* id : { "../X", "A'B", "A;DROP", "A B", "Ä1", "123456789012345678901234567890123" }) {
        SCOPED_TRACE(id);
        TDMData store(Options(QString::fromUtf8(id)));
        EXPECT_FALSE(store.IsOpen());
        EXPECT_FALSE(store.OpenStore());
        EXPECT_FALSE(store.AppendCard(1));
        EXPECT_TRUE(store.IsEmpty());
        EXPECT_FALSE(store.LoadFromStoreFile(FileInDir("none.qvs")));
    }
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files);
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith("ffDeck3")) << qPrintable(name);
}

const StorageCase StorageCases[] = {
    { "File", 0 },
    { "Memory", 1 },
    // The small noise cards go to the spill file, the tiny ones stay in memory.
    { "MemoryAndSpillFile", 1, 1000 },
};

// Names the instances File, Memory and MemoryAndSpillFile after the cases.
INSTANTIATE_TEST_SUITE_P(DMData, CardStore, ::testing::ValuesIn(StorageCases),
    [](const ::testing::TestParamInfo<StorageCase>& info) { return std::string(info.param.Name); });

// ---- One storage type ---------------------------------------------------------------------

class CardStoreFolder : public ::testing::Test {
protected:
    StoreOptions Options(int32_t dbType, bool rebuild) const
    {
        StoreOptions options;
        options.DbType = dbType;
        options.Rebuild = rebuild;
        options.DbPath = m_dir.path();
        // Deck 4 without an instance id puts the file type's table in ffDeck4.sqlite.
        options.DeckNumber = 4;
        return options;
    }
    QTemporaryDir m_dir;
};

TEST_F(CardStoreFolder, FileTableHoldsCardNumbersAndPngImages)
{
    const QImage noise = NoiseCard(25, 14, 11);
    TDMData store(Options(0, false));
    ASSERT_TRUE(PutCard(store, 3, noise));
    ASSERT_TRUE(store.AppendCard(8));
    const QString file = m_dir.filePath("ffDeck4.sqlite");
    EXPECT_EQ(store.StoreFileName(), file);
    const auto rows = ReadCardsTable(file);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, 3);
    EXPECT_EQ(AsRgb32(rows[0].second), noise);
    EXPECT_EQ(rows[1].first, 8);
    // Card 8 was appended without an image and is stored with a NULL card.
    EXPECT_TRUE(rows[1].second.isNull());
}

TEST_F(CardStoreFolder, RebuildRemovesTheFileWithTheStoreAndOtherwiseKeepsItEmpty)
{
    const QString file = m_dir.filePath("ffDeck4.sqlite");
    {
        TDMData store(Options(0, true));
        EXPECT_FALSE(store.IsOpen()) << "a rebuilt store opens at the build";
        ASSERT_TRUE(store.OpenStore());
        ASSERT_TRUE(PutCard(store, 1, NoiseCard(4, 4, 12)));
        EXPECT_TRUE(QFile::exists(file));
    }
    // A rebuilt store deletes its file when destroyed.
    EXPECT_FALSE(QFile::exists(file));
    {
        TDMData store(Options(0, false));
        ASSERT_TRUE(PutCard(store, 1, NoiseCard(4, 4, 12)));
    }
    // Without Rebuild the file stays after the store is gone, but with no records in it.
    EXPECT_TRUE(ReadCardsTable(file).empty());
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(CardStoreFolder, ASecondFileStoreOfTheSameNameLeavesTheFirstAlone)
{
    const QImage noise = NoiseCard(9, 9, 13);
    TDMData first(Options(0, false));
    ASSERT_TRUE(PutCard(first, 1, noise));
    {
        TDMData second(Options(0, true)); // would delete the file when freed
        // The file is held by the first store, so the second can neither open it nor delete it.
        EXPECT_FALSE(second.OpenStore());
        second.DeleteStoreFile();
    }
    EXPECT_EQ(AsRgb32(CardImage(first, 1)), noise);
    EXPECT_EQ(ReadCardsTable(first.StoreFileName()).size(), 1u);
}

TEST_F(CardStoreFolder, TwoViewsMoveTogether)
{
    TDMData store(Options(1, false));
    for (const int32_t card : { 1, 2, 3 })
        ASSERT_TRUE(PutCard(store, card, NoiseCard(4, 4, card)));
    // Index 2 selects a second view with records of its own.
    store.SetStorageIndex(2);
    ASSERT_TRUE(store.IsEmpty()) << "the second view has a store of its own";
    ASSERT_TRUE(store.OpenStore());
    for (const int32_t card : { 1, 2, 3, 5 })
        ASSERT_TRUE(PutCard(store, card, NoiseCard(6, 6, 10 + card)));

    store.First();
    store.Next();
    EXPECT_EQ(store.CurrentCard(), 2);
    store.SetStorageIndex(1);
    EXPECT_EQ(store.CurrentCard(), 2) << "the other view moved too";
    EXPECT_EQ(AsRgb32(store.CurrentCardImage()), NoiseCard(4, 4, 2));

    // Card 5 exists only in the second view, so locating it in the first view fails.
    EXPECT_FALSE(store.LocateCard(5));
    store.SetStorageIndex(2);
    // Locating card 3 in the second view moves the first view to card 3 too.
    EXPECT_TRUE(store.LocateCard(3));
    store.SetStorageIndex(1);
    EXPECT_EQ(store.CurrentCard(), 3);

    store.SetStorageIndex(7); // warns, and falls back to the first view
    EXPECT_EQ(store.StorageIndex(), 1);
}

TEST_F(CardStoreFolder, UnknownStorageTypeDoesNothing)
{
    // Type 5 is neither file nor memory, so the store never opens and answers as empty.
    TDMData store(Options(5, false));
    EXPECT_FALSE(store.OpenStore());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.AppendCard(1));
    EXPECT_FALSE(store.LocateCard(1));
    EXPECT_FALSE(store.Edit());
    store.Next();
    EXPECT_EQ(store.CurrentCard(), 0);
    EXPECT_EQ(store.CurrentCardCrc(), 0u);
    EXPECT_EQ(store.RecordCount(), 0);
    EXPECT_TRUE(store.IsBof() && store.IsEof() && store.IsFirstRecord() && store.IsEmpty());
    EXPECT_FALSE(store.SaveToStoreFile(m_dir.filePath("x.qvs")));
    // Nothing was written to the folder.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(DMData, EveryImageFormatIsStoredLosslesslyWithoutAlpha)
{
    StoreOptions options;
    options.DbType = 1;
    options.Rebuild = false;
    TDMData store(options);
    // An ARGB32 card with one fully transparent pixel. The expected card is its RGB32 form, so
    // alpha is dropped while the colours are kept.
    QImage translucent = NoiseCard(33, 7, 5).convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(10, 20, 30, 0));
    const QImage sources[] = {
        NoiseCard(1, 1, 1),
        NoiseCard(257, 3, 2), // rows longer than one deflate window's worth of pixels per call
        translucent,
        NoiseCard(16, 16, 3).convertToFormat(QImage::Format_RGB555),
        NoiseCard(16, 16, 4).convertToFormat(QImage::Format_Indexed8),
        NoiseCard(16, 16, 6).convertToFormat(QImage::Format_RGB888),
    };
    int32_t card = 0;
    for (const QImage& source : sources) {
        ++card;
        ASSERT_TRUE(PutCard(store, card, source)) << card;
        const QImage expected = source.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(AsRgb32(CardImage(store, card)), expected) << card;
    }
}

// The store's own reader takes back what the store wrote; anything else it leaves to the general
// reader. Either way a card must read exactly as the general reader reads its bytes.
TEST(DMData, StoredCardsReadAsTheGeneralReaderReadsThem)
{
    StoreOptions options;
    options.DbType = 1;
    options.Rebuild = false;
    TDMData store(options);
    QImage flat(300, 40, QImage::Format_RGB32);
    flat.fill(qRgb(200, 10, 90));
    // A 1x1 card, wide and tall noise cards, and a flat 300x40 card that compresses well cover
    // different row shapes.
    const QImage sources[] = { NoiseCard(1, 1, 1), NoiseCard(640, 3, 2), NoiseCard(5, 300, 3), flat };
    std::vector<QByteArray> pngs;
    for (const QImage& source : sources) {
        ASSERT_TRUE(PutCard(store, 1, source));
        // Card 1 is rewritten each time, and each of its stored PNG forms is kept.
        pngs.push_back(store.CurrentCardPng());
    }
    // Damaged copies of the flat card, and a file the general writer made.
    const QByteArray good = pngs.back();
    QByteArray flipped = good;
    // One bit is flipped 20 bytes before the end of the flat card's PNG.
    flipped[good.size() - 20] = char(flipped[good.size() - 20] ^ 0x20);
    QByteArray qtWritten;
    QBuffer buffer(&qtWritten);
    buffer.open(QIODevice::WriteOnly);
    NoiseCard(20, 20, 9).save(&buffer, "PNG");
    pngs.push_back(flipped);
    // The last five bytes are cut off; the next copy instead has text appended.
    pngs.push_back(good.left(good.size() - 5));
    pngs.push_back(good + "trailing");
    // A PNG written by Qt itself rather than by the store.
    pngs.push_back(qtWritten);
    for (size_t i = 0; i < pngs.size(); ++i) {
        const QImage general = QImage::fromData(pngs[i], "PNG");
        const QImage read = CardImageFromPng(pngs[i]);
        EXPECT_EQ(read.format(), general.format()) << i;
        EXPECT_EQ(read.dotsPerMeterX(), general.dotsPerMeterX()) << i;
        // Format and dots per metre must match too, for good and damaged bytes alike.
        EXPECT_EQ(read, general) << i;
    }
    // The wide noise card also reads back exactly as it went in.
    EXPECT_EQ(AsRgb32(CardImageFromPng(pngs[1])), sources[1]);
}

// ---- The memory budget and the spill file -----------------------------------------------------

class SpillingStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The in-memory store keeping about two of the test's cards in memory.
    StoreOptions Options(const QString& spillFolder) const
    {
        StoreOptions options;
        options.Rebuild = false;
        options.DeckNumber = 5;
        // The budget holds two cards plus 100 bytes. Every Card is 20x20 noise, and the exact byte
        // counts below rely on each one compressing to CardBytes.
        options.MemoryBudget = 2 * CardBytes() + 100;
        options.SpillFolder = spillFolder;
        return options;
    }
    static QImage Card(int32_t seed) { return NoiseCard(20, 20, quint32(seed)); }
    static int64_t CardBytes() { return CompressCardImage(Card(0)).size(); }
    QStringList SpillFiles() const { return QDir(Spill()).entryList(QDir::Files); }
    int64_t SpillBytes() const
    {
        int64_t bytes = 0;
        for (const QString& name : SpillFiles())
            bytes += QFileInfo(QDir(Spill()).filePath(name)).size();
        return bytes;
    }
    QString Spill() const { return m_dir.filePath("spill"); }

    QTemporaryDir m_dir;
};

TEST_F(SpillingStore, CardsPastTheBudgetLiveInAFileOfEachViewThatGoesWithTheStore)
{
    {
        TDMData store(Options(Spill()));
        for (int32_t card = 1; card <= 6; ++card)
            ASSERT_TRUE(PutCard(store, card, Card(card)));
        // Six cards over a two-card budget use one spill file for the first view.
        EXPECT_EQ(SpillFiles().size(), 1);
        EXPECT_EQ(SpillBytes(), 4 * CardBytes()) << "the first two cards stay in memory";
        // Replaced cards leave their bytes in the file only until they outweigh the live ones.
        for (int32_t round = 0; round < 20; ++round)
            ASSERT_TRUE(PutCard(store, 3 + round % 4, Card(100 + round)));
        // Cards 3 to 6 live in the file, and 4 + 20 = 24 cards' worth of bytes went to it in all,
        // so a bound of nine shows that stale bytes were reclaimed. Card 3 + r % 4 got Card(100 +
        // r), so card 3 last got seed 116, which is 113 + 3.
        EXPECT_LE(SpillBytes(), 9 * CardBytes());
        // Cards 3 to 6 were last replaced in rounds 16 to 19.
        for (int32_t card = 1; card <= 6; ++card)
            EXPECT_EQ(AsRgb32(store.CardImage(card)), Card(card <= 2 ? card : 113 + card)) << card;
        // The second view shares the budget, which the first one has used up.
        store.SetStorageIndex(2);
        ASSERT_TRUE(store.OpenStore());
        // The budget is already used up, so the second view's first card spills at once, into a
        // second file.
        ASSERT_TRUE(PutCard(store, 1, Card(7)));
        EXPECT_EQ(SpillFiles().size(), 2);
        EXPECT_EQ(AsRgb32(store.CardImage(1)), Card(7));
        store.EmptyStore();
        EXPECT_EQ(SpillFiles().size(), 1) << "an emptied view keeps no file";
    }
    EXPECT_EQ(SpillFiles(), QStringList()) << "the files go with the store";
}

TEST_F(SpillingStore, AFileThatCannotBeWrittenNamesItsFolderAndTheCardKeepsItsImage)
{
    // A file standing where the spill folder goes refuses every file in it, whoever runs.
    const QString blocked = m_dir.filePath("blocked");
    WriteBytes(blocked, "not a folder");
    TDMData store(Options(blocked));
    // The first two cards fit the budget and need no file, so no problem shows yet.
    ASSERT_TRUE(PutCard(store, 1, Card(1)));
    ASSERT_TRUE(PutCard(store, 2, Card(2)));
    EXPECT_TRUE(store.WriteProblem().isEmpty());
    // The third card must go to the file, which cannot be made; WriteProblem names the folder in
    // angle brackets.
    EXPECT_FALSE(PutCard(store, 3, Card(3)));
    EXPECT_TRUE(store.WriteProblem().contains(u'<' + blocked + u'>')) << store.WriteProblem().toStdString();
    EXPECT_TRUE(store.CardImage(3).isNull()) << "nothing half-written is read back";
    // The record of card 3 exists, without an image.
    EXPECT_EQ(store.RecordCount(), 3);
    // A larger image of a card in memory would have to go to the file: the old one stays.
    EXPECT_FALSE(PutCard(store, 2, NoiseCard(30, 30, 9)));
    EXPECT_EQ(AsRgb32(store.CardImage(2)), Card(2));
    // Once the folder can be made, the store writes again.
    ASSERT_TRUE(QFile::remove(blocked));
    // Once the folder can be created, writing card 3 works and clears WriteProblem.
    EXPECT_TRUE(PutCard(store, 3, Card(3)));
    EXPECT_TRUE(store.WriteProblem().isEmpty());
    EXPECT_EQ(AsRgb32(store.CardImage(3)), Card(3));
}

TEST_F(SpillingStore, ImagesAreReadOnOtherThreadsWhileTheStoreIsWritten)
{
    TDMData store(Options(Spill()));
    constexpr int32_t Cards = 12;
    for (int32_t card = 1; card <= Cards; ++card)
        ASSERT_TRUE(PutCard(store, card, Card(card)));
    // Each card holds its first image or its second one, never anything else.
    std::atomic<bool> writing = true;
    std::atomic<int> wrong = 0;
    std::atomic<int> reads = 0;
    std::vector<std::thread> readers;
    for (int32_t reader = 0; reader < 3; ++reader)
        readers.emplace_back([&, reader] {
            // Readers start at different cards and cycle through 1 to 12, with 12 wrapping to 1.
            // They keep going after writing stops until 100 reads have been made in all.
            for (int32_t card = 1 + reader; writing || reads < 100; card = card % Cards + 1) {
                const QImage image = AsRgb32(store.CardImage(card));
                if (image != Card(card) && image != Card(1000 + card))
                    ++wrong;
                ++reads;
            }
        });
    for (int32_t round = 0; round < 5; ++round)
        for (int32_t card = 1; card <= Cards; ++card)
            EXPECT_TRUE(PutCard(store, card, Card((round % 2 == 0 ? 1000 : 0) + card)));
    writing = false;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(SpillingStore, StoreFilesAreTheSameBytesWithAndWithoutTheBudget)
{
    const QString whole = m_dir.filePath("whole.qvs");
    const QString spilled = m_dir.filePath("spilled.qvs");
    const QString reloaded = m_dir.filePath("reloaded.qvs");
    StoreOptions unbounded = Options(Spill());
    // With the default budget the same cards stay in memory.
    unbounded.MemoryBudget = StoreOptions::DefaultStoreMemoryBudget;
    {
        TDMData store(unbounded);
        TDMData small(Options(Spill()));
        for (int32_t card = 1; card <= 6; ++card) {
            ASSERT_TRUE(PutCard(store, card, Card(card)));
            ASSERT_TRUE(PutCard(small, card, Card(card)));
        }
        // Card 7 has no image in either store.
        ASSERT_TRUE(store.AppendCard(7) && small.AppendCard(7));
        ASSERT_TRUE(store.SaveToStoreFile(whole));
        ASSERT_TRUE(small.SaveToStoreFile(spilled));
    }
    TDMData loaded(Options(Spill()));
    ASSERT_TRUE(loaded.LoadFromStoreFile(whole));
    EXPECT_FALSE(SpillFiles().isEmpty()) << "the loaded cards past the budget went to the file";
    ASSERT_TRUE(loaded.SaveToStoreFile(reloaded));
    // Where the cards lived, in memory or in the spill file, must not change a byte of the saved
    // file.
    EXPECT_EQ(ReadBytes(spilled), ReadBytes(whole));
    EXPECT_EQ(ReadBytes(reloaded), ReadBytes(whole));
    EXPECT_EQ(AsRgb32(loaded.CardImage(6)), Card(6));
}

TEST(DMData, InstanceIdComesFromTheLastIdSwitchUpperCased)
{
    // Only an /id= switch counts, matched without regard to case; /IDX= is not one. The last one
    // wins, and its value is upper-cased.
    EXPECT_EQ(TDMData::ReadInstanceId({ "deck.txt", "/id=ab", "/CREATEBMP", "/Id=x2" }), "X2");
    EXPECT_EQ(TDMData::ReadInstanceId({ "deck.txt", "/IDX=1" }), "");
}

// ---- Deck records -------------------------------------------------------------------------

TEST(DeckRecords, NewTrackEndIsMarkedWithBothEndPoints)
{
    // A new track starts with its end at its start point and Marked set to 1.
    const TTrack track("L2", 10, 20, 3, -4);
    EXPECT_EQ(track.Name, "L2");
    EXPECT_EQ(track.X, 10);
    EXPECT_EQ(track.EndX, 10);
    EXPECT_EQ(track.Y, 20);
    EXPECT_EQ(track.EndY, 20);
    EXPECT_EQ(track.DirectionX, 3);
    EXPECT_EQ(track.DirectionY, -4);
    EXPECT_EQ(track.Marked, 1);
}

TEST(DeckRecords, CacheEntrySizeAndClear)
{
    TCacheImg entry(true);
    EXPECT_EQ(entry.ByteSize(), 0);
    entry.FileName = "a.png";
    entry.FileTime = 1234567890123456789;
    entry.FileSize = 10;
    entry.Bitmap = QImage(100, 50, QImage::Format_RGB32);
    entry.Bitmap32 = QImage(10, 10, QImage::Format_ARGB32);
    // Both bitmaps count 3 bytes per pixel, the ARGB32 one too: 100*50*3 + 10*10*3 = 15300.
    EXPECT_EQ(entry.ByteSize(), 100 * 50 * 3 + 10 * 10 * 3);
    entry.Clear();
    EXPECT_EQ(entry.ByteSize(), 0);
    EXPECT_TRUE(entry.FileName.isEmpty());
    EXPECT_EQ(entry.FileTime, 0);
    // Clear resets the file size to -1, not 0, and keeps Is24Bit as it was constructed.
    EXPECT_EQ(entry.FileSize, -1);
    EXPECT_TRUE(entry.Is24Bit);
}

} // namespace
