// The store file (.qvs): a SQLite database of one table (num, card) marked as ours by its
// application id, so that a foreign database is refused rather than half loaded.
#include "u_DMData_p.h"

#include "core/u_ProgramNotices.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtGlobal>

#include <sqlite3.h>

#include <cstdio>
#include <limits>

namespace {

// "QVS1"
constexpr int64_t StoreFileApplicationId = 0x51565331;

const QByteArray& PngSignature()
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    return signature;
}

bool HasStoreFileMark(SqliteDatabase& db)
{
    SqliteStatement query(db.Handle(), "PRAGMA application_id");
    return query.NextRow() && query.Integer(0) == StoreFileApplicationId;
}

// The table's rows written inside one transaction into an open, empty database.
bool WriteRecords(SqliteDatabase& db, const CardTable& table)
{
    // The application id is a plain number; only it is formatted into the text.
    const QByteArray header = "PRAGMA application_id = " + QByteArray::number(StoreFileApplicationId)
        + "; PRAGMA journal_mode = OFF; BEGIN; CREATE TABLE cards (num INTEGER PRIMARY KEY, card BLOB);";
    if (!db.Exec(header.constData()))
        return false;
    SqliteStatement insert(db.Handle(), "INSERT INTO cards (num, card) VALUES (?, ?)");
    for (const int32_t card : table.Cards()) {
        const QByteArray png = table.ReadImage(card);
        if (!insert.Bind(1, card) || !insert.Bind(2, png) || !insert.Run())
            return false;
    }
    return db.Exec("COMMIT;");
}

bool IsStoreRow(const SqliteStatement& row)
{
    if (!row.IsInteger(0) || !row.IsBlobOrNull(1))
        return false;
    const int64_t card = row.Integer(0);
    return card >= std::numeric_limits<int32_t>::min() && card <= std::numeric_limits<int32_t>::max();
}

bool ReadRecords(SqliteDatabase& db, const StoreRecordSink& add)
{
    SqliteStatement rows(db.Handle(), "SELECT num, card FROM cards ORDER BY num");
    int64_t records = 0;
    while (rows.NextRow()) {
        if (records++ >= StoreFileRecordLimit) {
            qCWarning(ProgramNotices, "A store file holds more than %lld cards",
                static_cast<long long>(StoreFileRecordLimit));
            return false;
        }
        if (!IsStoreRow(rows))
            return false;
        const QByteArray png = rows.Blob(1);
        if (!png.isEmpty() && !png.startsWith(PngSignature()))
            return false;
        if (!add(static_cast<int32_t>(rows.Integer(0)), png))
            return false;
    }
    return rows.Finished();
}

// A replaced file keeps its permissions; a new one gets the usual ones, not the temporary's
// private ones.
QFile::Permissions StoreFilePermissions(const QString& fileName)
{
    if (QFileInfo::exists(fileName))
        return QFile::permissions(fileName);
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
}

} // namespace

bool WriteStoreFile(const QString& fileName, const CardTable& table)
{
    // Written beside the target and renamed over it, so that a failed save leaves the old file.
    QTemporaryFile temporary(QFileInfo(fileName).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return false;
    temporary.close();
    temporary.setPermissions(StoreFilePermissions(fileName));
    SqliteDatabase db;
    const bool written = db.Open(temporary.fileName(), SQLITE_OPEN_READWRITE) && WriteRecords(db, table);
    db.Close();
    if (!written)
        return false;
    const bool renamed = std::rename(QFile::encodeName(temporary.fileName()).constData(),
                             QFile::encodeName(QFileInfo(fileName).absoluteFilePath()).constData())
        == 0;
    temporary.setAutoRemove(!renamed);
    return renamed;
}

bool ReadStoreFile(const QString& fileName, const StoreRecordSink& add)
{
    SqliteDatabase db;
    const bool read = QFileInfo(fileName).isFile() && db.Open(fileName, SQLITE_OPEN_READONLY) && HasStoreFileMark(db)
        && ReadRecords(db, add);
    if (!read)
        qCWarning(ProgramNotices, "Not a readable store file <%s>", qUtf8Printable(fileName));
    return read;
}
