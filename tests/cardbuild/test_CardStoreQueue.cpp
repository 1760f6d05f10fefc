// The card store queue: cards compressed on workers reach the store in order, byte for byte as
// the store compresses them, with a bounded number held; failures name their card, and Stop
// leaves the cards drawn so far and no worker.
#include "cardbuild/BuildFixture.h"
#include "cardbuild/u_CardStoreQueue.h"
#include "deck/u_DMData.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace {

// A small card whose red channel is its number, so that a compress function knows its card.
QImage NumberedCard(int32_t card)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(card, 40, 90));
    return image;
}

int32_t CardOf(const QImage& image) { return qRed(image.pixel(0, 0)); }

QByteArray StoredPng(TDMData& store, int32_t card)
{
    return store.LocateCard(card) ? store.CurrentCardPng() : QByteArray();
}

// Threads of this process with the store workers' name.
int32_t StoreWorkerThreads()
{
    int32_t count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == CardStoreQueue::WorkerThreadName)
            ++count;
    }
    return count;
}

// A value that worker threads wait on until the test moves it on.
class Signal {
public:
    void Set(int32_t value)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_value = value;
        }
        m_changed.notify_all();
    }
    void WaitUntilAtLeast(int32_t value)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_value >= value; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int32_t m_value = 0;
};

class CardStoreQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(store.IsOpen());
    }

    StoreOptions Options() const
    {
        StoreOptions options;
        options.DbType = 1;
        options.Rebuild = false;
        options.DbPath = m_dir.path();
        return options;
    }

    // The card's record first, as the build finds or makes it before drawing the card.
    void Add(CardStoreQueue& queue, int32_t card, const QImage& image)
    {
        ASSERT_TRUE(store.LocateCard(card) || store.AppendCard(card));
        queue.Add(card, image);
    }

    QTemporaryDir m_dir;
    TDMData store { Options() };
    TLog log;
};

TEST_F(CardStoreQueueTest, FailuresAreReportedInCardOrderAndTheOtherCardsStored)
{
    // Each card's compression waits for the next card's, so the workers finish card 4 first and
    // card 1 last; card 5 has a null image, which takes no worker.
    constexpr int32_t Cards = 5;
    constexpr int32_t LastCompressed = 4;
    bool done[Cards + 1] = {};
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    const auto compress = [&](const QImage& image) {
        const int32_t card = CardOf(image);
        {
            std::unique_lock lock(doneMutex);
            doneChanged.wait(lock, [&] { return card == LastCompressed || done[card + 1]; });
        }
        const auto markDone = qScopeGuard([&] {
            {
                const std::lock_guard lock(doneMutex);
                done[card] = true;
            }
            doneChanged.notify_all();
        });
        if (card == 2)
            throw std::runtime_error("no memory");
        return card == 4 ? QByteArray() : CompressCardImage(image);
    };
    ASSERT_TRUE(store.AppendCard(5));
    ASSERT_TRUE(store.Edit() && store.SetCompressedCardImage(CompressCardImage(NumberedCard(99))) && store.Post());
    {
        CardStoreQueue queue(store, log, compress, LastCompressed);
        for (int32_t card = 1; card <= Cards; ++card)
            Add(queue, card, card == 5 ? QImage() : NumberedCard(card));
        queue.Drain();
        EXPECT_FALSE(queue.StoredEveryCard());
    }
    EXPECT_EQ(log.Problems(0), QStringList({ "Card 2 could not be stored", "Card 4 could not be stored" }));
    for (const int32_t card : { 1, 3 })
        EXPECT_EQ(StoredPng(store, card), CompressCardImage(NumberedCard(card))) << card;
    // A null image clears what the record held.
    for (const int32_t card : { 2, 4, 5 })
        EXPECT_TRUE(StoredPng(store, card).isEmpty()) << card;
}

TEST_F(CardStoreQueueTest, AFullQueueStoresTheOldestCardBeforeTakingAnother)
{
    // Each compression waits until the producer has tried to add the card that would overfill the
    // queue; a queue that took it without storing the oldest card would be caught below.
    constexpr int32_t Cards = 7;
    Signal attempted;
    int32_t capacity = 0;
    const auto compress = [&](const QImage& image) {
        attempted.WaitUntilAtLeast(std::min(CardOf(image) + capacity, Cards + 1));
        return CompressCardImage(image);
    };
    CardStoreQueue queue(store, log, compress, 1);
    capacity = queue.Capacity();
    ASSERT_EQ(capacity, 2);
    for (int32_t card = 1; card <= Cards; ++card) {
        attempted.Set(card);
        Add(queue, card, NumberedCard(card));
        for (int32_t older = 1; older <= card - capacity; ++older)
            EXPECT_FALSE(StoredPng(store, older).isEmpty()) << "card " << older << " still held after adding " << card;
    }
    attempted.Set(Cards + 1);
    queue.Drain();
    for (int32_t card = 1; card <= Cards; ++card)
        EXPECT_EQ(StoredPng(store, card), CompressCardImage(NumberedCard(card))) << card;
    EXPECT_TRUE(queue.StoredEveryCard());
    EXPECT_TRUE(log.History().isEmpty());
}

// ---- Through a build ----------------------------------------------------------------------

// The image a card of the script below gets: a 1 cm square of its colour on white.
QImage ExpectedCard(QRgb color)
{
    QImage image(709, 1063, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 119, 119, QColor(color));
    return image;
}

const QRgb CardColors[] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
    qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(0, 0, 0), qRgb(128, 128, 128) };

const QStringList ColoredCards { "BORDER=NONE",
    "RECTANGLE=1-8,0,0,1,1,#FF0000|#00FF00|#0000FF|#FFFF00|#00FFFF|#FF00FF|#000000|#808080" };

TEST_F(BuildTest, TheStoreHoldsEachCardAsCompressingItsImageGives)
{
    Validate(ColoredCards);
    ASSERT_EQ(deck.Cards, 8);
    engine.Build(deck);
    ASSERT_TRUE(DMBase().BuildOK);
    std::vector<int32_t> order;
    TDMData& store = *deck.Store;
    for (store.First(); !store.IsEof(); store.Next()) {
        const int32_t card = store.CurrentCard();
        order.push_back(card);
        EXPECT_EQ(store.CurrentCardPng(), CompressCardImage(ExpectedCard(CardColors[card - 1]))) << card;
        if (store.IsLastRecord())
            break;
    }
    EXPECT_EQ(order, std::vector<int32_t>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
}

// Stops the build, as the Stop action does, at a given call, and counts the store's workers then.
class StopWithWorkers final : public MainWindowServices {
public:
    explicit StopWithWorkers(int32_t calls)
        : m_calls(calls)
    {
    }
    void ShowHintPanel(bool) override { }
    void ProcessPendingEvents() override
    {
        if (--m_calls != 0)
            return;
        DMBase().Running = false;
        WorkersAtStop = StoreWorkerThreads();
    }
    int32_t WorkersAtStop = 0;

private:
    int32_t m_calls;
};

TEST_F(BuildTest, StopKeepsTheCardsDrawnSoFarAndLeavesNoStoreWorker)
{
    // Two calls a card after the first few: the stop falls in the middle of the deck.
    StopWithWorkers window(12);
    SetMainWindow(&window);
    Validate(ColoredCards);
    engine.Build(deck);
    EXPECT_FALSE(DMBase().BuildOK);
    EXPECT_GT(window.WorkersAtStop, 0);
    EXPECT_EQ(StoreWorkerThreads(), 0);
    EXPECT_TRUE(log.Problems(0).isEmpty()) << log.Problems(0).join(u'\n').toStdString();
    // The cards drawn before the stop, and none after.
    int32_t stored = 0;
    for (int32_t card = 1; card <= 8; ++card) {
        const QByteArray png = deck.Store->LocateCard(card) ? deck.Store->CurrentCardPng() : QByteArray();
        if (png.isEmpty())
            continue;
        EXPECT_EQ(card, stored + 1) << "a gap before card " << card;
        EXPECT_EQ(png, CompressCardImage(ExpectedCard(CardColors[card - 1]))) << card;
        stored = card;
    }
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 8);
}

} // namespace
