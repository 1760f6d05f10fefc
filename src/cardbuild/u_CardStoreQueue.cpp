#include "u_CardStoreQueue.h"

#include "deck/u_DMData.h"
#include "deck/u_TLog.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

namespace {

constexpr int32_t CardsPerWorker = 2;

int32_t DefaultWorkers()
{
    // The adding thread draws the next card meanwhile.
    return WorkerThreadCount(std::max(1, int32_t(std::thread::hardware_concurrency()) - 1), std::numeric_limits<int32_t>::max());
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
        log.AddProblem(UnstoredCardProblem(store, card));
    return stored;
}

QString UnstoredCardProblem(const TDMData& store, int32_t card)
{
    QString text = QStringLiteral("Card ") + QString::number(card) + QStringLiteral(" could not be stored");
    if (const QString problem = store.WriteProblem(); !problem.isEmpty())
        text += QStringLiteral(": ") + problem;
    return text;
}

CardStoreQueue::CardStoreQueue(TDMData& store, TLog& log)
    : CardStoreQueue(store, log, CompressCardImage, DefaultWorkers())
{
}

CardStoreQueue::CardStoreQueue(TDMData& store, TLog& log, Compress compress, int32_t workers)
    : m_store(store)
    , m_log(log)
    , m_compress(std::move(compress))
    , m_capacity(CardsPerWorker * std::max(1, workers))
    // Always a thread of its own, even a single one: the card is compressed while the next is drawn.
    , m_workers(std::max(1, workers), WorkerThreadName)
{
}

CardStoreQueue::~CardStoreQueue() = default;

int32_t CardStoreQueue::Capacity() const { return m_capacity; }

void CardStoreQueue::Add(int32_t card, const QImage& image)
{
    while (StoreFront(false)) {
    }
    while (int32_t(m_cards.size()) >= m_capacity)
        StoreFront(true);
    if (image.isNull()) {
        // Clears the record's image: nothing to compress.
        std::promise<std::optional<QByteArray>> cleared;
        cleared.set_value(QByteArray());
        m_cards.push_back({ card, cleared.get_future() });
        return;
    }
    // The image is shared, not copied: the build's next write into its bitmap detaches it, so
    // the worker reads pixels nobody changes.
    auto job = std::make_shared<std::packaged_task<std::optional<QByteArray>()>>(
        [compress = m_compress, image] { return CompressOnWorker(compress, image); });
    m_cards.push_back({ card, job->get_future() });
    m_workers.Post([job] { (*job)(); });
}

void CardStoreQueue::Drain()
{
    while (StoreFront(true)) {
    }
}

bool CardStoreQueue::StoreFront(bool wait)
{
    if (m_cards.empty())
        return false;
    std::future<std::optional<QByteArray>>& png = m_cards.front().Png;
    if (!wait && png.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    Entry entry = { m_cards.front().Card, std::move(png) };
    m_cards.pop_front();
    m_storedEvery = StoreCompressedCard(m_store, m_log, entry.Card, entry.Png.get()) && m_storedEvery;
    return true;
}
