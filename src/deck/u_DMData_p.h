// Private parts of the card store: the two kinds of table, the SQLite handles they share with
// the store file, and the store file itself.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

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

// Storage type 1: the images in memory.
class MemoryCardTable final : public CardTable {
public:
    QByteArray ReadImage(int32_t card) const override;

private:
    bool DoOpen() override;
    void DoClose() override;
    bool DoClear() override;
    bool DoAddCard(int32_t card) override;
    bool DoWriteImage(int32_t card, const QByteArray& png) override;

    std::map<int32_t, QByteArray> m_images; // only records that hold an image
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

// Records of a store file, card number to compressed image (empty: no image).
using StoreRecords = std::map<int32_t, QByteArray>;

// Store files hold at most this many records; a larger one is refused as damaged.
inline constexpr int64_t StoreFileRecordLimit = 1'000'000;

// Writes the table's records as a store file, replacing fileName atomically.
bool WriteStoreFile(const QString& fileName, const CardTable& table);
// The records of a store file; nullopt (with a warning naming the file) when it is missing,
// damaged, not a store file, or holds a record that is not a card number with a PNG image.
std::optional<StoreRecords> ReadStoreFile(const QString& fileName);

// ---- Card images ------------------------------------------------------------------------

// The image as a lossless 24-bit PNG made for speed (alpha is dropped); empty for a null image.
QByteArray EncodeStorePng(const QImage& image);
// The image of a PNG that EncodeStorePng wrote, read straight with zlib; null for any other or
// a damaged file, which the general reader then takes.
QImage DecodeStorePng(const QByteArray& png);
