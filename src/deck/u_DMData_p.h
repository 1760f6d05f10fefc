// Private parts of the card store: the two kinds of table, the spill file of the in-memory one,
// the SQLite handles the file table shares with the store file, and the store file itself.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

class QImage;
class QLockFile;
struct sqlite3;
struct sqlite3_stmt;

// ---- SQLite handles ---------------------------------------------------------------------

// One open database; closed with the object.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase() { Close(); }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // flags are sqlite3_open_v2's. The connection refuses what a hostile file could abuse
    // (defensive mode, untrusted schema, cell size checks), since store files come from users.
    bool Open(const QString& fileName, int flags);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    // Runs statements that give no rows; false on the first failure.
    bool Exec(const char* sql);
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// One prepared statement; parameters are bound, never pasted into the text.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // Invalid when the text does not compile.
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return m_stmt != nullptr; }
    // Parameters count from 1. Empty bytes bind NULL.
    bool Bind(int index, int64_t value);
    bool Bind(int index, const QByteArray& bytes);
    // Whether a row came; false when the rows are done (Finished) or reading failed.
    bool NextRow();
    bool Finished() const { return m_finished; }
    // Runs to completion; true when that succeeded. Resets the statement for the next use.
    bool Run();
    // Back to the start with the bindings cleared.
    void Reset();
    // Columns count from 0.
    bool IsInteger(int column) const;
    bool IsBlobOrNull(int column) const;
    int64_t Integer(int column) const;
    QByteArray Blob(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_finished = false;
};

// ---- Tables -------------------------------------------------------------------------------

// One table of the store: records by card number in card order, with the cursor of the view
// that shows it. The index of card numbers lives here; each kind keeps the images its way.
class CardTable {
public:
    virtual ~CardTable() = default;

    // Creates the table anew, empty, and opens it.
    bool Open();
    void Close();
    bool IsOpen() const { return m_open; }
    // Deletes every record.
    void Clear();
    // Adds the record of card without image, replacing one of that number.
    bool AddCard(int32_t card);
    // Empty bytes: no image. False when card has no record or the write fails.
    bool WriteImage(int32_t card, const QByteArray& png);
    // Empty when the record has no image or there is no such record.
    virtual QByteArray ReadImage(int32_t card) const = 0;
    // Why the last image could not be written, naming the folder of the file that refused it;
    // empty after one that was, or when the table cannot tell.
    virtual QString WriteProblem() const { return {}; }

    const std::set<int32_t>& Cards() const { return m_cards; }

    // The view's cursor.
    std::optional<int32_t> Current;
    bool Bof = true;
    bool Eof = true;
    bool Filtered = false;
    bool Editing = false;
    std::optional<QByteArray> Pending; // the new image of the record being changed, once set

protected:
    virtual bool DoOpen() = 0;
    virtual void DoClose() = 0;
    virtual bool DoClear() = 0;
    virtual bool DoAddCard(int32_t card) = 0;
    virtual bool DoWriteImage(int32_t card, const QByteArray& png) = 0;

private:
    void ResetCursor();

    bool m_open = false;
    std::set<int32_t> m_cards;
};

// The bytes of card images the in-memory tables of one store hold, against their limit.
struct CardMemory {
    int64_t Limit = 0;
    int64_t Used = 0;
};

// Card images appended to one file, found again through an index of where each lies. The file is
// made in its folder at the first image and removed with the object. Replaced images leave their
// bytes behind until they outweigh the live ones; then the live ones are copied to a new file.
class CardSpillFile {
public:
    explicit CardSpillFile(QString folder);
    ~CardSpillFile();
    CardSpillFile(const CardSpillFile&) = delete;
    CardSpillFile& operator=(const CardSpillFile&) = delete;

    // Writes png (not empty) as card's image, replacing the one it had here. False when the file
    // cannot be made or written: Problem() names the folder and the reason, and the card keeps
    // what it had.
    bool Write(int32_t card, const QByteArray& png);
    bool Contains(int32_t card) const { return m_extents.contains(card); }
    // Empty when the card has no image here or it cannot be read back whole.
    QByteArray Read(int32_t card) const;
    void Remove(int32_t card);
    // Every image gone and the file emptied.
    void Clear();
    const QString& Problem() const { return m_problem; }

private:
    struct Extent {
        int64_t Offset = 0;
        int64_t Size = 0;
    };
    // A new empty file in the folder; -1 (and the problem set) when it cannot be made.
    int CreateFile(QString& fileName);
    bool WriteAt(int fd, const char* data, int64_t size, int64_t offset);
    void Compact();
    void CloseFile();

    QString m_folder;
    QString m_fileName;
    int m_fd = -1;
    std::unordered_map<int32_t, Extent> m_extents;
    int64_t m_end = 0; // where the next image goes
    int64_t m_live = 0; // bytes of the images in m_extents
    QString m_problem;
};

// Storage type 1: the images in memory while the store's memory budget lasts, past it in a
// spill file of the table's own.
class MemoryCardTable final : public CardTable {
public:
    MemoryCardTable(CardMemory& memory, const QString& spillFolder);
    ~MemoryCardTable() override;
    QByteArray ReadImage(int32_t card) const override;
    QString WriteProblem() const override { return m_problem; }

private:
    bool DoOpen() override;
    void DoClose() override;
    bool DoClear() override;
    bool DoAddCard(int32_t card) override;
    bool DoWriteImage(int32_t card, const QByteArray& png) override;
    // The card's image gone from memory and from the spill file.
    void Forget(int32_t card);

    CardMemory& m_memory;
    std::map<int32_t, QByteArray> m_images; // only records that hold an image in memory
    CardSpillFile m_spill;
    QString m_problem;
};

// Storage type 0: the images in a SQLite file of one table (num, card), recreated on Open.
// The file is scratch space rebuilt every build, so it is written without journal or syncs.
// A lock file beside it keeps a second store of the same name (another program instance
// without its own id, or a deck of the same number) from deleting it while it is open.
class SqliteCardTable final : public CardTable {
public:
    explicit SqliteCardTable(QString fileName);
    ~SqliteCardTable() override;
    QByteArray ReadImage(int32_t card) const override;
    // Deletes the file unless another store holds it.
    void DeleteFile();

private:
    bool DoOpen() override;
    void DoClose() override;
    bool DoClear() override;
    bool DoAddCard(int32_t card) override;
    bool DoWriteImage(int32_t card, const QByteArray& png) override;

    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    SqliteDatabase m_db;
    SqliteStatement m_insert;
    SqliteStatement m_update;
    mutable SqliteStatement m_select;
    SqliteStatement m_clear;
};

// ---- Store file ---------------------------------------------------------------------------

// Takes one record of a store file, card number and compressed image (empty: no image); false
// when it cannot be kept.
using StoreRecordSink = std::function<bool(int32_t card, const QByteArray& png)>;

// Store files hold at most this many records; a larger one is refused as damaged.
inline constexpr int64_t StoreFileRecordLimit = 1'000'000;

// Writes the table's records as a store file, replacing fileName atomically.
bool WriteStoreFile(const QString& fileName, const CardTable& table);
// Gives each record of a store file to add, in card order, one at a time so that the images
// need not fit in memory together. False (with a warning naming the file) when it is missing,
// damaged, not a store file, holds a record that is not a card number with a PNG image, or add
// refuses one; the records given before then are to be dropped.
bool ReadStoreFile(const QString& fileName, const StoreRecordSink& add);

// ---- Card images ------------------------------------------------------------------------

// The image as a lossless 24-bit PNG made for speed (alpha is dropped); empty for a null image.
QByteArray EncodeStorePng(const QImage& image);
// The image of a PNG that EncodeStorePng wrote, read straight with zlib; null for any other or
// a damaged file, which the general reader then takes.
QImage DecodeStorePng(const QByteArray& png);
