// One worker of the simulator: draws hands from its own copy of a deck's tag data on a thread of
// its own and tallies their tag sums and the TAGS schemas they match.
#pragma once

#include "core/u_Random.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

class TDeck;

// The tallies of a run, added up over workers.
struct SimTallies {
    // Per tag, in the deck's tag name order: its sum over every card of every hand.
    std::vector<double> TagTotals;
    // Hands per tag and hand sum, under "TAG|" + the sum x 100 rounded, zero-padded to 10 + "|"
    // + the sum as a general number text.
    std::map<QString, int64_t> SumCounts;
    // Per TAGS rule, in script order: the samples in which at least one hand matched it.
    std::vector<int64_t> SchemaSamples;
    // Per hand position (from 1) with TAGF filters: the hands left a card short there because no
    // card in the pile passed them.
    std::map<int32_t, int64_t> FilterMisses;

    // Adds the other tallies; both come from workers of the same deck.
    void Add(const SimTallies& other);
};

// The workers' shares of a run's samples: samples div threads each, the rest added to the last
// (threads below 1 count as 1).
std::vector<int32_t> SampleShares(int32_t samples, int32_t threads);

class TThreadSim {
public:
    // Made on the calling (main) thread, not yet running: copies every tag list it will read from
    // the deck (cards 1 to deck.Cards), so the deck may change or go while it runs, and seeds its
    // own generator from the process generator. Negative counts count as 0.
    TThreadSim(int32_t samples, int32_t handSize, int32_t numHands, bool reinsert, const TDeck& deck);
    // Waits for the thread when it runs.
    ~TThreadSim();
    TThreadSim(const TThreadSim&) = delete;
    TThreadSim& operator=(const TThreadSim&) = delete;

    // Runs Execute on the worker's own thread.
    void Resume();
    // Returns once the thread (if started) has ended.
    void WaitFor();
    // The samples, on the calling thread. A position whose TAGF filters no card left in the pile
    // passes is skipped; otherwise the card is drawn uniformly among those that pass. A hand ends
    // when nothing is left to draw, and the sample's further hands, all empty, are tallied at
    // once: the work stays bounded by the deck, however large the hands.
    void Execute();
    // Execute ends after its current hand, leaving the tallies incomplete; from any thread.
    void RequestStop();
    // Whether Execute has ended, run through or stopped; from any thread.
    bool Finished() const;
    // The hands tallied so far (Samples x NumHands in all), for a progress display; from any
    // thread.
    int64_t HandsDone() const;

    // The value in the worker's copy; 0 for a card outside the deck or a tag it has not.
    double TagValue(int32_t card, const QString& tag) const;
    // Empty out of range.
    QString TagName(int32_t index) const;
    // Part 1 the tag list, 2 the schema, 3 the name; empty out of range or for another part.
    QString Schema(int32_t index, int32_t part) const;

    // The results, read once the worker ended; the sum texts are made here.
    SimTallies Tallies() const;

    const int32_t Samples;
    const int32_t HandSize;
    const int32_t NumHands;
    const bool Reinsert;

private:
    struct SchemaPart;
    struct Rule;
    struct Filter {
        int32_t Column;
        double Value;
    };

    int32_t ColumnOf(const QString& upperName, const TDeck& deck);
    void CompileRules();
    // The pile index drawn for the hand position, -1 when the position is skipped.
    int32_t DrawPosition(const std::vector<int32_t>& pile, int32_t position);
    // The hand counted as many times as given: the same sums and schema hits each time.
    void TallyHand(int64_t times);
    bool PartMatches(const SchemaPart& part);
    bool ShapeMatches(const SchemaPart& part);
    bool RunMatches(const SchemaPart& part);
    // The hand's cards whose value is one of the part's required values.
    size_t PresentCount(const SchemaPart& part) const;

    int32_t m_cards = 0;
    int32_t m_tagCount = 0;
    QStringList m_columnNames; // the deck's tag names first, then tags only schemas or filters name
    // Per card (0-based) and column: the value, and the number of its text among the column's
    // distinct value texts.
    std::vector<double> m_values;
    std::vector<int32_t> m_textIds;
    std::vector<QStringList> m_columnTexts;
    std::vector<std::vector<int64_t>> m_columnInts; // per text: its integer, or NotInteger
    std::vector<std::vector<Filter>> m_positionFilters; // per hand position from 1
    std::vector<std::pair<QString, std::pair<QString, QString>>> m_schemas;
    std::vector<Rule> m_rules;

    ScriptRandom m_random;
    std::vector<int32_t> m_hand;
    std::vector<int32_t> m_scratch;
    std::vector<int64_t> m_scratchInts;
    std::vector<uint8_t> m_handHits; // per rule slot, this sample
    std::vector<double> m_tagTotals;
    std::vector<std::unordered_map<uint64_t, int64_t>> m_sumCounts; // per tag, by the sum's bits
    std::vector<int64_t> m_schemaSamples;
    std::map<int32_t, int64_t> m_filterMisses;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_finished { false };
    std::atomic<int64_t> m_handsDone { 0 };
    std::jthread m_thread;
};
