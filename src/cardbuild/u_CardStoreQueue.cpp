#include "u_CardStoreQueue.h"

#include "deck/u_DMData.h"
#include "deck/u_TLog.h"

#include <QImage>

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Drawing a card takes a good part of the time its compression does, so a few workers keep up
// with the build; more would only hold more images.
constexpr int32_t MaxWorkers = 8;
constexpr int32_t CardsPerWorker = 2;

int32_t DefaultWorkers()
{
    // The adding thread draws the next card meanwhile.
    return std::clamp(int32_t(std::thread::hardware_concurrency()) - 1, 1, MaxWorkers);
}

// The image compressed; nothing when it cannot be. A failure stays on the worker: the card's
// number is reported when it comes to be stored.
std::optional<QByteArray> CompressOnWorker(const CardStoreQueue::Compress& compress, const QImage& image) noexcept
{
    try {
        QByteArray png = compress(image);
        if (!png.isEmpty())
            return png;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

bool StoreCompressedCard(TDMData& store, TLog& log, int32_t card, const std::optional<QByteArray>& png)
{
    if (store.CurrentCard() != card && !store.LocateCard(card))
        return true;
    store.Edit();
    const bool set = png && (png->isEmpty() ? store.ClearCardImage() : store.SetCompressedCardImage(*png));
    // Post ends the edit either way and writes only what was set.
    const bool stored = store.Post() && set;
    if (!stored)
        log.AddProblem(QStringLiteral("Card ") + QString::number(card) + QStringLiteral(" could not be stored"));
    return stored;
}

// What the adding thread and the workers share, guarded by Mutex. The queue's cards stay in the
// order they were added; a worker takes the first one waiting, and the adding thread stores from
// the front only what is compressed, so that cards are stored in order however the workers finish.
struct CardStoreQueue::Shared {
    enum class Stage { Waiting, Compressing, Done };
    struct Entry {
        int32_t Card = 0;
        QImage Image; // until a worker takes it
        std::optional<QByteArray> Png; // once Done: the bytes, nothing when compression failed
        Stage State = Stage::Waiting;
    };

    explicit Shared(Compress compress)
        : CompressImage(std::move(compress))
    {
    }
    ~Shared()
    {
        {
            const std::lock_guard lock(Mutex);
            Stopping = true;
        }
        WorkReady.notify_all();
        // A worker in the middle of an image finishes it first; its result is dropped with the rest.
        for (std::thread& worker : Workers)
            worker.join();
    }

    void Work()
    {
        // Named, so that a profile, a debugger or a test can tell the workers from other threads.
        pthread_setname_np(pthread_self(), WorkerThreadName);
        std::unique_lock lock(Mutex);
        for (;;) {
            WorkReady.wait(lock, [this] { return Stopping || FirstWaiting() != Cards.end(); });
            if (Stopping)
                return;
            // The entry stays in place meanwhile: the adding thread only appends and takes
            // compressed entries off the front, which leaves a deque's other elements where they are.
            Entry& entry = *FirstWaiting();
            entry.State = Stage::Compressing;
            std::optional<QByteArray> png;
            {
                const QImage image = std::exchange(entry.Image, QImage());
                lock.unlock();
                png = CompressOnWorker(CompressImage, image);
            }
            lock.lock();
            entry.Png = std::move(png);
            entry.State = Stage::Done;
            CardDone.notify_one();
        }
    }

    std::deque<Entry>::iterator FirstWaiting()
    {
        return std::find_if(Cards.begin(), Cards.end(), [](const Entry& e) { return e.State == Stage::Waiting; });
    }

    const Compress CompressImage;
    std::mutex Mutex;
    std::condition_variable WorkReady; // a card waits for a worker, or the queue stops
    std::condition_variable CardDone; // a worker finished a card
    std::deque<Entry> Cards;
    bool Stopping = false;
    int32_t Capacity = 1;
    std::vector<std::thread> Workers;
};

CardStoreQueue::CardStoreQueue(TDMData& store, TLog& log)
    : CardStoreQueue(store, log, CompressCardImage, DefaultWorkers())
{
}

CardStoreQueue::CardStoreQueue(TDMData& store, TLog& log, Compress compress, int32_t workers)
    : m_shared(std::make_unique<Shared>(std::move(compress)))
    , m_store(store)
    , m_log(log)
{
    workers = std::max(1, workers);
    m_shared->Capacity = CardsPerWorker * workers;
    // Should a thread fail to start, the workers started so far end with m_shared.
    m_shared->Workers.reserve(size_t(workers));
    for (int32_t k = 0; k < workers; ++k)
        m_shared->Workers.emplace_back([shared = m_shared.get()] { shared->Work(); });
}

CardStoreQueue::~CardStoreQueue() = default;

int32_t CardStoreQueue::Capacity() const { return m_shared->Capacity; }

void CardStoreQueue::Add(int32_t card, const QImage& image)
{
    while (StoreFront(false)) {
    }
    // Only this thread adds and removes cards, so the count cannot grow behind its back.
    while (HeldCards() >= m_shared->Capacity)
        StoreFront(true);
    Shared::Entry entry;
    entry.Card = card;
    if (image.isNull()) {
        entry.Png = QByteArray();
        entry.State = Shared::Stage::Done;
    } else {
        // Shared, not copied: the build's next write into its bitmap detaches it, so the worker
        // reads pixels nobody changes.
        entry.Image = image;
    }
    const bool forWorker = entry.State == Shared::Stage::Waiting;
    {
        const std::lock_guard lock(m_shared->Mutex);
        m_shared->Cards.push_back(std::move(entry));
    }
    if (forWorker)
        m_shared->WorkReady.notify_one();
}

void CardStoreQueue::Drain()
{
    while (StoreFront(true)) {
    }
}

int32_t CardStoreQueue::HeldCards() const
{
    const std::lock_guard lock(m_shared->Mutex);
    return int32_t(m_shared->Cards.size());
}

bool CardStoreQueue::StoreFront(bool wait)
{
    std::unique_lock lock(m_shared->Mutex);
    std::deque<Shared::Entry>& cards = m_shared->Cards;
    if (cards.empty())
        return false;
    const auto frontDone = [&cards] { return cards.front().State == Shared::Stage::Done; };
    if (wait)
        m_shared->CardDone.wait(lock, frontDone);
    else if (!frontDone())
        return false;
    Shared::Entry entry = std::move(cards.front());
    cards.pop_front();
    // The store is this thread's alone: the workers go on meanwhile.
    lock.unlock();
    m_storedEvery = StoreCompressedCard(m_store, m_log, entry.Card, entry.Png) && m_storedEvery;
    return true;
}
