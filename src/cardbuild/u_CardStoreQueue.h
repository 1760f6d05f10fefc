// Finished cards into the card store: each card's image compressed on worker threads while the
// next card is drawn, and the bytes written into the store by the thread that adds the cards, in
// the order they came.
#pragma once

#include "core/u_WorkerThreads.h"

#include <QByteArray>

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <optional>

class QImage;
class TDMData;
class TLog;

// The card's record, made current when it is not, given the compressed image; empty bytes clear
// the image. Nothing happens when the store has no record of the card. A compression that failed
// (nullopt), bytes the store refuses and a record it cannot write are reported in the log with
// UnstoredCardProblem; false then.
bool StoreCompressedCard(TDMData& store, TLog& log, int32_t card, const std::optional<QByteArray>& png);
// "Card N could not be stored", then the store's WriteProblem when it has one.
QString UnstoredCardProblem(const TDMData& store, int32_t card);

class CardStoreQueue {
public:
    // The name of each worker thread, as the system lists it.
    static constexpr const char* WorkerThreadName = "card store";

    // How an image becomes the store's bytes. It runs on the workers, several images at once;
    // empty bytes or an exception mean the card cannot be stored.
    using Compress = std::function<QByteArray(const QImage&)>;

    // Compresses with CompressCardImage on one worker fewer than the machine's cores, at least one
    // and at most WorkerThreadCount's bound.
    CardStoreQueue(TDMData& store, TLog& log);
    CardStoreQueue(TDMData& store, TLog& log, Compress compress, int32_t workers);
    // Cards not yet stored are dropped; no worker runs any more when it returns.
    ~CardStoreQueue();
    CardStoreQueue(const CardStoreQueue&) = delete;
    CardStoreQueue& operator=(const CardStoreQueue&) = delete;

    // Queues the card's image (a null image clears the record's image, without a worker). The
    // cards compressed by now are stored first; while Capacity() cards wait to be stored, the call
    // stores the oldest one as soon as it is compressed, so that memory stays bounded. Every card
    // is stored with StoreCompressedCard, on this thread, in the order of the calls.
    void Add(int32_t card, const QImage& image);
    // Stores every queued card, waiting for those still being compressed.
    void Drain();
    // Cards the queue holds at most: a few per worker.
    int32_t Capacity() const;
    // False once a card could not be stored.
    bool StoredEveryCard() const { return m_storedEvery; }

private:
    // A card on its way: the bytes, nothing when the compression failed.
    struct Entry {
        int32_t Card = 0;
        std::future<std::optional<QByteArray>> Png;
    };
    // Stores the oldest card when it is compressed, with wait after waiting for it; false when
    // there is none, or without wait when it is not compressed yet.
    bool StoreFront(bool wait);

    TDMData& m_store;
    TLog& m_log;
    const Compress m_compress;
    const int32_t m_capacity;
    bool m_storedEvery = true;
    std::deque<Entry> m_cards; // in the order they came
    // Last, so that it goes first: no worker runs once the cards are gone.
    WorkerThreads m_workers;
};
