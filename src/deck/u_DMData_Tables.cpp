// The tables of the card store and the SQLite handles under the file table and the store file.
#include "u_DMData_p.h"

#include "core/u_ProgramNotices.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QtGlobal>

#include <sqlite3.h>

#include <utility>

// ---- SQLite handles ---------------------------------------------------------------------

bool SqliteDatabase::Open(const QString& fileName, int flags)
{
    // Closing first means that reopening an already open object frees the earlier handle instead
    // of leaking it.
    Close();
    // An absolute name can never be read as a "file:" URI.
    const QByteArray name = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    // sqlite3_open_v2 can leave a handle in m_db even when it fails, and the Close below frees it.
    const bool opened = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) == SQLITE_OK;
    if (!opened) {
        Close();
        return false;
    }
    // Defensive mode turns off SQL features that could deliberately corrupt the database file.
    // With the schema untrusted, functions and virtual tables named in a schema must be marked
    // innocuous before they run.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // cell_size_check makes SQLite check the cells of each b-tree page as it reads them, which
    // catches a malformed page earlier. An mmap_size of 0 keeps every read on ordinary file I/O.
    if (!Exec("PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0;")) {
        Close();
        return false;
    }
    return true;
}

void SqliteDatabase::Close()
{
    // Also frees the handle sqlite3_open_v2 leaves behind when it fails.
    sqlite3_close(m_db);
    m_db = nullptr;
}

// Returns false when no database is open. One call may run several statements separated by
// semicolons, as DoOpen does.
bool SqliteDatabase::Exec(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A null db or a failed prepare leaves m_stmt null, so Bind, NextRow and Run return false instead
// of reaching SQLite.
SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
{
    if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

// The source is left with a null statement, so its destructor finalizes nothing. DoOpen relies on
// this when it assigns freshly prepared statements.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_finished(other.m_finished)
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_finished = other.m_finished;
    }
    return *this;
}

bool SqliteStatement::Bind(int index, int64_t value)
{
    return m_stmt && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

// An empty array is bound as NULL, never as a zero-length blob. SQLITE_STATIC means SQLite keeps a
// pointer to the bytes, so they must outlive the step that uses them; Run steps at once.
bool SqliteStatement::Bind(int index, const QByteArray& bytes)
{
    if (!m_stmt)
        return false;
    if (bytes.isEmpty())
        return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
    return sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC)
        == SQLITE_OK;
}

// m_finished records SQLITE_DONE. This lets ReadRecords use Finished to tell a result read to its
// end from a loop stopped by an error, since both cases return false here.
bool SqliteStatement::NextRow()
{
    const int result = m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
    m_finished = result == SQLITE_DONE;
    return result == SQLITE_ROW;
}

// Meant for statements without rows, so a returned row counts as a failure. The statement is reset
// and its bindings cleared after every step, whether or not it succeeded, so it is ready to be
// bound again.
bool SqliteStatement::Run()
{
    if (!m_stmt)
        return false;
    const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
    Reset();
    return done;
}

void SqliteStatement::Reset()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_finished = false;
}

bool SqliteStatement::IsInteger(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

bool SqliteStatement::IsBlobOrNull(int column) const
{
    const int type = sqlite3_column_type(m_stmt, column);
    return type == SQLITE_BLOB || type == SQLITE_NULL;
}

int64_t SqliteStatement::Integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

// A NULL or empty column gives an empty array. The bytes are copied because SQLite's pointer is
// only valid until the next step or reset.
QByteArray SqliteStatement::Blob(int column) const
{
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    if (!data || size <= 0)
        return {};
    return QByteArray(static_cast<const char*>(data), size);
}

// ---- Tables -------------------------------------------------------------------------------

bool CardTable::Open()
{
    // Closing first means the card set and cursor start empty even when DoOpen fails.
    Close();
    m_open = DoOpen();
    return m_open;
}

void CardTable::Close()
{
    if (m_open)
        DoClose();
    m_open = false;
    m_cards.clear();
    ResetCursor();
}

// When the backend's clear fails, m_cards is kept as it is, so the set still matches the stored
// rows.
void CardTable::Clear()
{
    if (!m_open || !DoClear())
        return;
    m_cards.clear();
    ResetCursor();
}

// A card enters m_cards only after the backend has accepted it. WriteImage checks m_cards, so it
// refuses an image for a card that was never added.
bool CardTable::AddCard(int32_t card)
{
    if (!m_open || !DoAddCard(card))
        return false;
    m_cards.insert(card);
    return true;
}

bool CardTable::WriteImage(int32_t card, const QByteArray& png)
{
    return m_open && m_cards.contains(card) && DoWriteImage(card, png);
}

// Called wherever m_cards is emptied, so no cursor state outlives the cards it referred to.
void CardTable::ResetCursor()
{
    Current.reset();
    Bof = true;
    Eof = true;
    Editing = false;
    Pending.reset();
}

MemoryCardTable::MemoryCardTable(CardMemory& memory, const QString& spillFolder)
    : m_memory(memory)
    , m_spill(spillFolder)
{
}

MemoryCardTable::~MemoryCardTable()
{
    // The budget outlives the table and gets its bytes back.
    Close();
}

// An image held in memory takes precedence over the spill file. A card held in neither place reads
// as empty.
QByteArray MemoryCardTable::ReadImage(int32_t card) const
{
    const auto found = m_images.find(card);
    if (found != m_images.end())
        return found->second;
    return m_spill.Read(card);
}

bool MemoryCardTable::DoOpen()
{
    return DoClear();
}

void MemoryCardTable::DoClose()
{
    DoClear();
}

// Every held image's size goes back to the shared budget before the map is cleared, so other
// tables using the same CardMemory can use those bytes. This always reports success.
bool MemoryCardTable::DoClear()
{
    for (const auto& [card, png] : m_images)
        m_memory.Used -= png.size();
    m_images.clear();
    m_spill.Clear();
    m_problem.clear();
    return true;
}

// Re-adding an existing card drops its image. This matches the SQLite table, whose INSERT OR
// REPLACE sets the image back to NULL.
bool MemoryCardTable::DoAddCard(int32_t card)
{
    Forget(card);
    return true;
}

bool MemoryCardTable::DoWriteImage(int32_t card, const QByteArray& png)
{
    const auto held = m_images.find(card);
    const int64_t freed = held == m_images.end() ? 0 : held->second.size();
    // Example: with Limit 100 and Used 90, a card holding 20 bytes and given 25 new ones gives 90
    // - 20 + 25 = 95, which fits, so the image stays in memory. An empty image always takes this
    // branch and only forgets the card.
    if (png.isEmpty() || m_memory.Used - freed + png.size() <= m_memory.Limit) {
        // Forget also drops any spilled copy, so each card lives in memory or in the spill file,
        // never both.
        Forget(card);
        if (!png.isEmpty()) {
            m_images.emplace(card, png);
            m_memory.Used += png.size();
        }
        m_problem.clear();
        return true;
    }
    // The old image goes only once the new one is written whole.
    if (!m_spill.Write(card, png)) {
        m_problem = m_spill.Problem();
        return false;
    }
    if (held != m_images.end()) {
        m_memory.Used -= freed;
        m_images.erase(held);
    }
    m_problem.clear();
    return true;
}

void MemoryCardTable::Forget(int32_t card)
{
    if (const auto held = m_images.find(card); held != m_images.end()) {
        m_memory.Used -= held->second.size();
        m_images.erase(held);
    }
    m_spill.Remove(card);
}

SqliteCardTable::SqliteCardTable(QString fileName)
    : m_fileName(std::move(fileName))
{
}

SqliteCardTable::~SqliteCardTable()
{
    Close();
}

QByteArray SqliteCardTable::ReadImage(int32_t card) const
{
    // A failed bind still resets the statement, so no binding stays behind for the next lookup.
    if (!IsOpen() || !m_select.Bind(1, card)) {
        m_select.Reset();
        return {};
    }
    QByteArray png;
    // A missing row or a NULL image both give an empty array.
    if (m_select.NextRow())
        png = m_select.Blob(0);
    m_select.Reset();
    return png;
}

// While this table holds the lock, it removes the file directly. Otherwise it removes the file
// only if no other holder has the lock; tryLock(0) does not wait, and the lock is released when
// the function returns.
void SqliteCardTable::DeleteFile()
{
    if (m_lock) {
        QFile::remove(m_fileName);
        return;
    }
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    if (lock.tryLock(0))
        QFile::remove(m_fileName);
}

bool SqliteCardTable::DoOpen()
{
    // The lock file beside the store stops two stores from using one file, and tryLock(0) fails at
    // once instead of waiting.
    m_lock = std::make_unique<QLockFile>(m_fileName + QStringLiteral(".lock"));
    if (!m_lock->tryLock(0)) {
        qCWarning(
            ProgramNotices, "The card store <%s> is in use by another store", qUtf8Printable(m_fileName));
        m_lock.reset();
        return false;
    }
    // Any earlier file is removed, so the table starts empty and CREATE TABLE cannot fail on an
    // existing table.
    QFile::remove(m_fileName);
    // With the journal and sync turned off, writes go straight to the file, with no rollback
    // journal and no waiting for the disk.
    const bool created = m_db.Open(m_fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
        && m_db.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                     "CREATE TABLE cards (num INTEGER PRIMARY KEY, card BLOB);");
    if (created) {
        // OR REPLACE lets a card that is added again get a fresh row with a NULL image.
        m_insert
            = SqliteStatement(m_db.Handle(), "INSERT OR REPLACE INTO cards (num, card) VALUES (?, NULL)");
        m_update = SqliteStatement(m_db.Handle(), "UPDATE cards SET card = ? WHERE num = ?");
        m_select = SqliteStatement(m_db.Handle(), "SELECT card FROM cards WHERE num = ?");
        m_clear = SqliteStatement(m_db.Handle(), "DELETE FROM cards");
    }
    // If any statement failed to prepare, DoClose runs, which also releases the lock.
    if (created && m_insert.IsValid() && m_update.IsValid() && m_select.IsValid() && m_clear.IsValid())
        return true;
    DoClose();
    return false;
}

void SqliteCardTable::DoClose()
{
    // Statements go before their database.
    m_insert = {};
    m_update = {};
    m_select = {};
    m_clear = {};
    m_db.Close();
    // The lock is released last, only after the database is closed.
    m_lock.reset();
}

bool SqliteCardTable::DoClear()
{
    return m_clear.Run();
}

bool SqliteCardTable::DoAddCard(int32_t card)
{
    return m_insert.Bind(1, card) && m_insert.Run();
}

// The image is bound to the first parameter and the card to the second, matching the UPDATE text.
// A card with no row changes nothing, yet still counts as a success.
bool SqliteCardTable::DoWriteImage(int32_t card, const QByteArray& png)
{
    const bool bound = m_update.Bind(1, png) && m_update.Bind(2, card);
    if (!bound) {
        m_update.Reset();
        return false;
    }
    return m_update.Run();
}
