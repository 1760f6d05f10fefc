/*
 * Keeps the card images of one deck behind one recursive mutex and hands storage to CardTable
 * objects. Type 0 uses one SQLite table. Type 1 uses two memory tables that share a CardMemory
 * budget, and m_storageIndex picks the current one. Each public member locks, fetches the current
 * table through CurrentTable, and returns a neutral value when that table is null or closed, so an
 * invalid instance id or an unknown type turns every call into a no-op. Writes follow the sequence
 * Edit, SetCardImage, Post, and every move or append posts a pending change first. Visibility is
 * decided per card by the filter, and with type 1 every move is repeated on the other table.
 */
#include "u_DMData.h"

#include "core/u_Function_Crc.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "core/u_ProgramNotices.h"
#include "u_DMData_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QStorageInfo>
#include <QtGlobal>

#include <algorithm>
#include <limits>

// ---- Creation -----------------------------------------------------------------------------

TDMData::TDMData()
    : TDMData(ReadStoreOptions())
{
}

// An invalid id returns before any table is made, so CurrentTable stays null for the store's whole
// life. With Rebuild nothing is opened here, and the store stays closed until OpenStore is called.
TDMData::TDMData(const StoreOptions& options)
    : m_options(options)
{
    if (!IsValidInstanceId(m_options.InstanceId)) {
        qCWarning(ProgramNotices, "Invalid instance id <%s>: the card store stays closed",
            qUtf8Printable(m_options.InstanceId));
        return;
    }
    if (m_options.DbType == 1) {
        // The budget object is made first because both tables are given it by reference.
        m_memory = std::make_unique<CardMemory>(CardMemory { m_options.MemoryBudget, 0 });
        m_tables[0] = std::make_unique<MemoryCardTable>(*m_memory, SpillFolder());
        m_tables[1] = std::make_unique<MemoryCardTable>(*m_memory, SpillFolder());
    } else if (m_options.DbType == 0) {
        m_tables[0] = std::make_unique<SqliteCardTable>(StoreFileName());
    }
    if (!m_options.Rebuild) {
        OpenStore();
        EmptyStore();
    }
}

// Under Rebuild the file is deleted after closing, and DeleteStoreFile acts only for type 0.
// Otherwise the records are deleted before the table is closed.
TDMData::~TDMData()
{
    const std::lock_guard lock(m_mutex);
    if (m_options.Rebuild) {
        CloseStore();
        DeleteStoreFile();
    } else {
        EmptyStore();
        CloseStore();
    }
}

namespace {

// A function-local static: SetStoreMemoryBudget changes what later ReadStoreOptions calls give,
// while stores already made keep their budget.
int64_t& ProgramStoreMemoryBudget()
{
    static int64_t bytes = StoreOptions::DefaultStoreMemoryBudget;
    return bytes;
}

} // namespace

void SetStoreMemoryBudget(int64_t bytes) { ProgramStoreMemoryBudget() = bytes; }

StoreOptions TDMData::ReadStoreOptions()
{
    const QString main = QStringLiteral("main");
    StoreOptions options;
    options.DbType = IniReadInteger(main, QStringLiteral("dbtype"), 1);
    // The rebuild default follows the type read on the line above: on for 1, off otherwise.
    options.Rebuild = IniReadBool(main, QStringLiteral("dbrebuild"), options.DbType == 1);
    // Backslashes in the setting become forward slashes before the path reaches QDir.
    options.DbPath = IniReadString(main, QStringLiteral("dbpath"), ProgramFolder()).replace(u'\\', u'/');
    options.DeckNumber = MainWindow().DeckCounter;
    options.MemoryBudget = ProgramStoreMemoryBudget();
    // arguments() needs an application object; without one the instance id stays empty.
    if (QCoreApplication::instance())
        options.InstanceId = ReadInstanceId(QCoreApplication::arguments());
    return options;
}

QString TDMData::ReadInstanceId(const QStringList& arguments)
{
    // Searching from the end makes the last "/ID=" argument win. Only its first four characters
    // are upper-cased for the test, so "/id=ab" gives "AB".
    const auto last = std::find_if(arguments.rbegin(), arguments.rend(),
        [](const QString& argument) { return argument.left(4).toUpper() == u"/ID="; });
    return last == arguments.rend() ? QString() : last->mid(4).toUpper();
}


QString TDMData::TableName() const
{
    // Example: deck 3 with instance "AB" gives "ffDeck3_AB"; without an instance it gives
    // "ffDeck3".
    QString name = QStringLiteral("ffDeck") + QString::number(m_options.DeckNumber);
    if (!m_options.InstanceId.isEmpty())
        name += u'_' + m_options.InstanceId;
    return name;
}

QString TDMData::StoreFileName() const
{
    return QDir(m_options.DbPath).filePath(TableName() + QStringLiteral(".sqlite"));
}

// A SpillFolder set in the options is used as given; otherwise the name TempFileName gives for
// "cards" is used.
QString TDMData::SpillFolder() const
{
    // A folder of the store files' own, so that nothing else in the temporary folder meets them.
    return m_options.SpillFolder.isEmpty() ? TempFileName(QStringLiteral("cards")) : m_options.SpillFolder;
}

int32_t TDMData::StorageIndex() const
{
    const std::lock_guard lock(m_mutex);
    return m_storageIndex;
}

// ---- Opening and clearing -----------------------------------------------------------------

bool TDMData::OpenStore()
{
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    return table && table->Open();
}

void TDMData::CloseStore()
{
    const std::lock_guard lock(m_mutex);
    if (CardTable* table = CurrentTable())
        table->Close();
}

void TDMData::DeleteStoreFile()
{
    const std::lock_guard lock(m_mutex);
    // Only a valid store has a table, and only then is its file name safe to touch.
    if (m_options.DbType == 0 && CurrentTable())
        static_cast<SqliteCardTable*>(CurrentTable())->DeleteFile();
}

void TDMData::EmptyStore()
{
    const std::lock_guard lock(m_mutex);
    if (CardTable* table = CurrentTable())
        table->Clear();
}

bool TDMData::IsOpen() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    return table && table->IsOpen();
}

// ---- Records ------------------------------------------------------------------------------

bool TDMData::AppendCard(int32_t card)
{
    // Posting first writes any pending change to the record that was current before the cursor
    // moves to the new card.
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    if (!table || !table->IsOpen())
        return false;
    Post();
    if (!table->AddCard(card))
        return false;
    table->Current = card;
    table->Bof = false;
    table->Eof = false;
    return true;
}

bool TDMData::LocateCard(int32_t card)
{
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    if (!table || !LocateIn(*table, card))
        return false;
    // The other table's result is ignored, so LocateCard succeeds even when that table lacks the
    // card.
    if (CardTable* other = OtherTable())
        LocateIn(*other, card);
    return true;
}

bool TDMData::LocateIn(CardTable& table, int32_t card) const
{
    // A card hidden by the filter cannot be located, even though its record exists.
    if (!table.IsOpen() || !table.Cards().contains(card) || !IsVisible(table, card))
        return false;
    table.Current = card;
    table.Bof = false;
    table.Eof = false;
    return true;
}

bool TDMData::Edit()
{
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    if (!table || !table->IsOpen() || !table->Current)
        return false;
    table->Editing = true;
    // No pending value means the image is left unchanged, and Post then writes nothing.
    table->Pending.reset();
    return true;
}

bool TDMData::SetCardImage(const QImage& image)
{
    {
        const std::lock_guard lock(m_mutex);
        CardTable* table = CurrentTable();
        if (!table || !table->Editing)
            return false;
        if (image.isNull()) {
            // An empty byte array, unlike no value, means clear: Post writes it as the record's
            // image.
            table->Pending = QByteArray();
            return true;
        }
    }
    // Compressed outside the lock, so that readers on other threads need not wait for it.
    return SetCompressedCardImage(EncodeStorePng(image));
}

// Editing is checked again under the lock, since another call may have posted between
// SetCardImage's check and this one. Empty bytes are refused, so only SetCardImage can clear an
// image.
bool TDMData::SetCompressedCardImage(QByteArray png)
{
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    if (!table || !table->Editing || png.isEmpty())
        return false;
    table->Pending = std::move(png);
    return true;
}

bool TDMData::ClearCardImage()
{
    return SetCardImage(QImage());
}

bool TDMData::Post()
{
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    if (!table || !table->Editing)
        return false;
    // Editing ends and Pending is taken before the write, so a failed write still finishes the
    // edit and drops its image. With no pending image, Post succeeds without writing.
    table->Editing = false;
    std::optional<QByteArray> pending = std::exchange(table->Pending, std::nullopt);
    return !pending || table->WriteImage(*table->Current, *pending);
}

QString TDMData::WriteProblem() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    return table ? table->WriteProblem() : QString();
}

int32_t TDMData::CurrentCard() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    if (!table || !table->IsOpen() || !table->Current)
        return 0;
    return *table->Current;
}

int32_t TDMData::CurrentCardOrFirst() const
{
    // Two separate locked calls: CurrentCard itself answers 0 for a closed table, hence the check.
    return IsOpen() ? CurrentCard() : 1;
}

QImage CardImageFromPng(const QByteArray& png)
{
    const QImage stored = DecodeStorePng(png);
    // Bytes the store's own decoder rejects are tried again as plain PNG.
    return stored.isNull() ? QImage::fromData(png, "PNG") : stored;
}

QByteArray CompressCardImage(const QImage& image) { return EncodeStorePng(image); }

QByteArray TDMData::CurrentCardPng() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    if (!table || !table->IsOpen() || !table->Current)
        return {};
    return table->ReadImage(*table->Current);
}

QImage TDMData::CurrentCardImage() const
{
    return CardImageFromPng(CurrentCardPng());
}

QImage TDMData::CardImage(int32_t card) const
{
    QByteArray png;
    {
        const std::lock_guard lock(m_mutex);
        const CardTable* table = CurrentTable();
        if (!table || !table->IsOpen() || !table->Cards().contains(card) || !IsVisible(*table, card))
            return {};
        png = table->ReadImage(card);
    }
    // Decoded outside the lock, so that readers on several threads decode at once.
    return CardImageFromPng(png);
}

uint32_t TDMData::CurrentCardCrc() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    if (!table)
        return 0;
    // With no current record, the CRC of empty bytes is returned; only a missing table gives 0.
    const bool hasRecord = table->IsOpen() && table->Current;
    return StringCrc32(hasRecord ? table->ReadImage(*table->Current) : QByteArray());
}

int32_t TDMData::RecordCount() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    return table && table->IsOpen() ? VisibleCount(*table) : 0;
}

bool TDMData::IsFirstRecord() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    // IsEmpty locks the recursive mutex a second time. A current record now hidden by the filter
    // answers false, as does a missing current record in a non-empty table.
    if (!table || IsEmpty())
        return true;
    return table->Current && IsVisible(*table, *table->Current) && !VisibleBefore(*table, *table->Current);
}

bool TDMData::IsLastRecord() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    if (!table || IsEmpty())
        return true;
    return table->Current && IsVisible(*table, *table->Current) && !VisibleAfter(*table, *table->Current);
}

bool TDMData::IsBof() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    return !table || !table->IsOpen() || table->Bof;
}

bool TDMData::IsEof() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    return !table || !table->IsOpen() || table->Eof;
}

bool TDMData::IsEmpty() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    return !table || !table->IsOpen() || !FirstVisible(*table);
}

void TDMData::First()
{
    Move(Step::First);
}

void TDMData::Prior()
{
    Move(Step::Prior);
}

void TDMData::Next()
{
    Move(Step::Next);
}

void TDMData::Last()
{
    Move(Step::Last);
}

void TDMData::MoveBy(int32_t steps)
{
    const std::lock_guard lock(m_mutex);
    // Each Next or Prior posts and moves both tables. The end checks stop early, so from the
    // second of three visible records MoveBy(5) moves once. Only one of the two loops runs, chosen
    // by the sign of steps.
    for (int32_t i = 0; i < steps && !IsLastRecord(); ++i)
        Next();
    for (int32_t i = 0; i > steps && !IsFirstRecord(); --i)
        Prior();
}

void TDMData::Move(Step step)
{
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    if (!table)
        return;
    // A record being changed is written before the cursor leaves it, as a data set does.
    Post();
    MoveTable(*table, step);
    if (CardTable* other = OtherTable())
        MoveTable(*other, step);
}

void TDMData::MoveTable(CardTable& table, Step step) const
{
    if (!table.IsOpen())
        return;
    // As in a data set: First and Last set the flag of their end, Next and Prior set it when
    // there is nowhere to go and then stay where they are.
    const auto moveTo = [&table](std::optional<int32_t> target) {
        // Setting a target clears both flags; an empty target (nothing visible) sets both and
        // leaves no current record.
        table.Current = target;
        table.Bof = !target;
        table.Eof = !target;
    };
    std::optional<int32_t> target;
    switch (step) {
    case Step::First:
        moveTo(FirstVisible(table));
        // First and Last report their end even when a record was found.
        table.Bof = true;
        break;
    case Step::Last:
        moveTo(LastVisible(table));
        table.Eof = true;
        break;
    case Step::Next:
        // With no current record, Next starts at the first visible record and Prior at the last.
        target = table.Current ? VisibleAfter(table, *table.Current) : FirstVisible(table);
        if (target)
            moveTo(target);
        else
            table.Eof = true;
        break;
    case Step::Prior:
        target = table.Current ? VisibleBefore(table, *table.Current) : LastVisible(table);
        if (target)
            moveTo(target);
        else
            table.Bof = true;
        break;
    }
}

// ---- Filter -------------------------------------------------------------------------------

void TDMData::SetFiltered(bool on)
{
    const std::lock_guard lock(m_mutex);
    CardTable* table = CurrentTable();
    if (!table)
        return;
    // Only the current table's flag changes; the other view keeps its own filter.
    Post();
    table->Filtered = on;
    MoveTable(*table, Step::First);
}

void TDMData::SetFilterRange(const QString& range)
{
    const std::lock_guard lock(m_mutex);
    m_filterRange = range;
}

void TDMData::ApplyFilter()
{
    const std::lock_guard lock(m_mutex);
    // An empty range turns the filter off.
    SetFiltered(!m_filterRange.isEmpty());
}

bool TDMData::IsVisible(const CardTable& table, int32_t card) const
{
    return !table.Filtered || CardInRange(m_filterRange, card, std::numeric_limits<int32_t>::max());
}

std::optional<int32_t> TDMData::FirstVisible(const CardTable& table) const
{
    const auto& cards = table.Cards();
    const auto found
        = std::find_if(cards.begin(), cards.end(), [&](int32_t c) { return IsVisible(table, c); });
    return found == cards.end() ? std::nullopt : std::optional<int32_t>(*found);
}

std::optional<int32_t> TDMData::LastVisible(const CardTable& table) const
{
    const auto& cards = table.Cards();
    const auto found
        = std::find_if(cards.rbegin(), cards.rend(), [&](int32_t c) { return IsVisible(table, c); });
    return found == cards.rend() ? std::nullopt : std::optional<int32_t>(*found);
}

std::optional<int32_t> TDMData::VisibleAfter(const CardTable& table, int32_t card) const
{
    const auto& cards = table.Cards();
    // upper_bound starts strictly after card, so this works even when card is no longer in the
    // table.
    const auto found
        = std::find_if(cards.upper_bound(card), cards.end(), [&](int32_t c) { return IsVisible(table, c); });
    return found == cards.end() ? std::nullopt : std::optional<int32_t>(*found);
}

std::optional<int32_t> TDMData::VisibleBefore(const CardTable& table, int32_t card) const
{
    const auto& cards = table.Cards();
    // The reverse iterator made from lower_bound(card) starts at the largest card below card.
    const auto from = std::make_reverse_iterator(cards.lower_bound(card));
    const auto found = std::find_if(from, cards.rend(), [&](int32_t c) { return IsVisible(table, c); });
    return found == cards.rend() ? std::nullopt : std::optional<int32_t>(*found);
}

int32_t TDMData::VisibleCount(const CardTable& table) const
{
    const auto& cards = table.Cards();
    // Unfiltered, the count is the table's size, without testing each card.
    if (!table.Filtered)
        return static_cast<int32_t>(cards.size());
    return static_cast<int32_t>(
        std::count_if(cards.begin(), cards.end(), [&](int32_t c) { return IsVisible(table, c); }));
}

// ---- Storages -----------------------------------------------------------------------------

CardTable* TDMData::CurrentTable() const
{
    // m_storageIndex is 1 or 2, so type 1 picks slot 0 or slot 1. Type 0 always uses slot 0, and
    // an unknown type finds that slot null.
    if (m_options.DbType == 1)
        return m_tables[m_storageIndex - 1].get();
    return m_tables[0].get();
}

CardTable* TDMData::OtherTable() const
{
    if (m_options.DbType != 1)
        return nullptr;
    // 2 - index maps 1 to slot 1 and 2 to slot 0: the slot CurrentTable does not use.
    return m_tables[2 - m_storageIndex].get();
}

void TDMData::SetStorageIndex(int32_t index)
{
    const std::lock_guard lock(m_mutex);
    if (index != 1 && index != 2) {
        qCWarning(ProgramNotices, "Unexpected storage index, please contact the author.");
        // Any other index falls back to 1, which keeps the slot arithmetic of CurrentTable and
        // OtherTable in range.
        index = 1;
    }
    m_storageIndex = index;
}

bool TDMData::SaveToStoreFile(const QString& fileName) const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    if (m_options.DbType != 1 || !table || !table->IsOpen())
        return false;
    return WriteStoreFile(fileName, *table);
}

bool TDMData::LoadFromStoreFile(const QString& fileName)
{
    const std::lock_guard lock(m_mutex);
    if (m_options.DbType != 1 || !CurrentTable())
        return false;
    // Read into a table of its own, which replaces the current one only once the whole file
    // has been read: a damaged file leaves the store as it was.
    auto loaded = std::make_unique<MemoryCardTable>(*m_memory, SpillFolder());
    // The new table shares the store's memory budget. Failing to open it, or to add or write any
    // card, ends the read.
    const bool read = loaded->Open() && ReadStoreFile(fileName, [&loaded](int32_t card, const QByteArray& png) {
        return loaded->AddCard(card) && loaded->WriteImage(card, png);
    });
    if (!read)
        return false;
    // The filter flag carries over, the replaced table is destroyed by the assignment, and the
    // cursor starts at the first visible record.
    std::unique_ptr<CardTable>& current = m_tables[size_t(m_storageIndex - 1)];
    loaded->Filtered = current->Filtered;
    current = std::move(loaded);
    MoveTable(*current, Step::First);
    return true;
}

int64_t TDMData::DiskFree() const
{
    // Needs no lock: only the options are read, and they are fixed at construction.
    const QStorageInfo storage(m_options.DbPath);
    if (!storage.isValid())
        return 0;
    return std::max<int64_t>(storage.bytesAvailable(), 0);
}

int64_t TDMData::ImageBytes() const
{
    const std::lock_guard lock(m_mutex);
    const CardTable* table = CurrentTable();
    if (!table || !table->IsOpen())
        return 0;
    int64_t bytes = 0;
    // Every image is read only to add up the sizes of the compressed bytes.
    for (const int32_t card : table->Cards())
        bytes += table->ReadImage(card).size();
    return bytes;
}
