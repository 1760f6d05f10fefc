// The card image store of one deck: a table of records (card number, card image) with a current
// record that the build, the views and the outputs move through.
//
// Storage type 1 (the default) keeps two interchangeable in-memory tables, the two views, with
// every image compressed (PNG, fast level). Memory stays bounded at any deck size: the images
// past the store's memory budget go to a file of each view in the run's temporary folder and are
// read back from it on demand.
// Storage type 0 keeps the table in a SQLite file in the store folder, one file per deck and
// program instance. Any other type makes every operation do nothing.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class CardTable;
struct CardMemory;

// What a store is made with; TDMData::ReadStoreOptions gives the program's.
struct StoreOptions {
    int32_t DbType = 1;
    bool Rebuild = true;
    QString DbPath; // folder of the table files (type 0)
    int32_t DeckNumber = 1;
    QString InstanceId; // "/ID=" of this program instance, empty normally
    // Type 1: bytes of card images the store keeps in memory, both views together; the images
    // past them go to a file in SpillFolder (empty: TempFolder()).
    int64_t MemoryBudget = DefaultStoreMemoryBudget;
    QString SpillFolder;

    static constexpr int64_t DefaultStoreMemoryBudget = int64_t(256) << 20;
};

// The memory budget ReadStoreOptions gives every store made from now on; DefaultStoreMemoryBudget
// unless changed. Not a setting: tests make it small so that a whole program run spills.
void SetStoreMemoryBudget(int64_t bytes);

// Every member but FilterRange is safe to call from any thread: the image reads (CardImage above
// all) may run on worker threads while the build writes. The current record and the filter are
// shared by all callers, so that moving through the store stays the job of one thread.
class TDMData {
public:
    // The program's store of a new deck: options from the settings, the main window's deck
    // counter and the command line.
    TDMData();
    // Opens and empties the store unless options.Rebuild. An instance id that is not letters
    // and digits leaves the store unusable, as an unknown type does (a warning names it).
    explicit TDMData(const StoreOptions& options);
    // With Rebuild the store is closed and its file deleted; otherwise emptied and closed.
    ~TDMData();
    TDMData(const TDMData&) = delete;
    TDMData& operator=(const TDMData&) = delete;

    // Settings keys dbtype, dbrebuild (default off with type 0, on with type 1) and dbpath
    // (default the program folder) of section main, the deck counter and the instance id.
    static StoreOptions ReadStoreOptions();
    // The text after "/ID=" of the last argument starting so (any case), upper-cased; empty
    // when there is none.
    static QString ReadInstanceId(const QStringList& arguments);

    int32_t DbType() const { return m_options.DbType; }
    bool Rebuild() const { return m_options.Rebuild; }
    const QString& DbPath() const { return m_options.DbPath; }
    int32_t DeckNumber() const { return m_options.DeckNumber; }
    const QString& InstanceId() const { return m_options.InstanceId; }
    int32_t StorageIndex() const;
    const QString& FilterRange() const { return m_filterRange; }

    // "ffDeck" + deck number, then "_" + instance id when there is one.
    QString TableName() const;
    // The SQLite file of storage type 0: DbPath + TableName() + ".sqlite".
    QString StoreFileName() const;

    // ---- Opening and clearing -----------------------------------------------------------
    // Creates the current table anew, empty (type 0: replacing its file). False when it cannot.
    bool OpenStore();
    void CloseStore();
    // Type 0: deletes the table's file when it exists.
    void DeleteStoreFile();
    // Deletes every record of the current table.
    void EmptyStore();
    // Whether the current table is open (false for an unknown type).
    bool IsOpen() const;

    // ---- Records --------------------------------------------------------------------------
    // Adds a record for card without an image (replacing one of that number) and makes it the
    // current record. False when the table is closed.
    bool AppendCard(int32_t card);
    // Makes the record of card (visible through the filter) current; with type 1 the other
    // table, when open, follows. False, and nothing moved, when there is no such record.
    bool LocateCard(int32_t card);
    // Starts changing the current record; false when there is none.
    bool Edit();
    // Sets or clears the image of the record being changed; false when Edit was not called
    // or the image cannot be compressed (a null image clears).
    bool SetCardImage(const QImage& image);
    // As SetCardImage with an image CompressCardImage made; false as well for empty bytes.
    bool SetCompressedCardImage(QByteArray png);
    bool ClearCardImage();
    // Writes the changed record; false when nothing was being changed or it cannot be written
    // (WriteProblem says why then). A record that cannot be written keeps its old image.
    bool Post();
    // Why the last write of an image failed, naming the folder of the file that refused it;
    // empty after a write that succeeded.
    QString WriteProblem() const;

    // Card number of the current record; 0 when there is none or the table is closed.
    int32_t CurrentCard() const;
    // As CurrentCard, but 1 when the table is closed.
    int32_t CurrentCardOrFirst() const;
    // The current record's image; null when there is none or it cannot be read.
    QImage CurrentCardImage() const;
    // The image of card's record (visible through the filter), the current record left where it
    // is, so that a view may read any card while the build or a preview moves through the store;
    // null when there is no such record or it has no image.
    QImage CardImage(int32_t card) const;
    // The current record's image as kept (PNG bytes, CardImageFromPng reads them); empty when
    // there is none.
    QByteArray CurrentCardPng() const;
    // StringCrc32 of the current record's compressed image (equal images give equal values);
    // 0 for an unknown type.
    uint32_t CurrentCardCrc() const;

    // Records visible through the filter; 0 when closed.
    int32_t RecordCount() const;
    // Whether the current record is the first (last) visible one; true when there is nowhere
    // to move: an unknown type, a closed or an empty table.
    bool IsFirstRecord() const;
    bool IsLastRecord() const;
    // Before the first / after the last record; true for a closed table or an unknown type.
    bool IsBof() const;
    bool IsEof() const;
    // True when the table is closed or no record is visible.
    bool IsEmpty() const;

    // Move the current table's record; with type 1 the other table, when open, moves the same
    // way so that the two views stay on the same card.
    void First();
    void Prior();
    void Next();
    void Last();
    // steps records on (back when negative), stopping at either end.
    void MoveBy(int32_t steps);

    // ---- Filter ---------------------------------------------------------------------------
    void SetFilterRange(const QString& range);
    // Switches the current table's filter and moves to its first visible record. A filtered
    // table shows the records whose card lies in the filter range; the empty range shows
    // every card but 0.
    void SetFiltered(bool on);
    // The filter on exactly when a filter range is set.
    void ApplyFilter();

    // ---- Storages (type 1) ------------------------------------------------------------------
    // 1 makes the first in-memory table current and the second the other one, 2 the reverse.
    // Any other index warns "Unexpected storage index, please contact the author." and
    // selects 1.
    void SetStorageIndex(int32_t index);

    // Type 1: the current table with every record into file (replaced atomically); false with
    // another type, a closed table, or when the file cannot be written.
    bool SaveToStoreFile(const QString& fileName) const;
    // Type 1: the store emptied and the current table loaded from file and opened. False, and
    // the store left as it was, with another type or when the file is missing, damaged or not
    // a store file.
    bool LoadFromStoreFile(const QString& fileName);

    // Free bytes on the disk of DbPath; 0 when it cannot be found out.
    int64_t DiskFree() const;
    // Bytes of the compressed images of the current table (filter ignored); 0 when closed.
    int64_t ImageBytes() const;

private:
    QString SpillFolder() const;
    CardTable* CurrentTable() const;
    CardTable* OtherTable() const;
    bool IsVisible(const CardTable& table, int32_t card) const;
    std::optional<int32_t> FirstVisible(const CardTable& table) const;
    std::optional<int32_t> LastVisible(const CardTable& table) const;
    std::optional<int32_t> VisibleAfter(const CardTable& table, int32_t card) const;
    std::optional<int32_t> VisibleBefore(const CardTable& table, int32_t card) const;
    int32_t VisibleCount(const CardTable& table) const;
    // One move of one table; Move applies it to the current table and the other one.
    enum class Step { First, Prior, Next, Last };
    void MoveTable(CardTable& table, Step step) const;
    void Move(Step step);
    bool LocateIn(CardTable& table, int32_t card) const;

    // Guards everything below; recursive because members call one another.
    mutable std::recursive_mutex m_mutex;
    StoreOptions m_options;
    QString m_filterRange;
    int32_t m_storageIndex = 1;
    // Type 1: the memory budget of both views, made before them so that it outlives them.
    std::unique_ptr<CardMemory> m_memory;
    // Type 1: both views; type 0: the file table first; unknown type: none.
    std::array<std::unique_ptr<CardTable>, 2> m_tables;
};

// The image of a card as the store keeps it (TDMData::CurrentCardPng); null when the bytes cannot
// be read. It needs no store, so a writer thread can decode what the store's thread fetched.
QImage CardImageFromPng(const QByteArray& png);
// The image compressed as the store keeps it; empty for a null image. Safe on any thread, so
// that many cards can be compressed at once and stored one after another.
QByteArray CompressCardImage(const QImage& image);
