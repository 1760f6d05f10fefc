/*
 * Runs one worker of a card-drawing simulation on its own thread, dealing hands and tallying what
 * they hold. The constructor copies every needed tag into card-major tables of values and
 * value-text ids, one column per upper-cased tag. It also compiles the deck's tag schemas into
 * rules of parts. Resume starts Execute, which deals Samples rounds of NumHands hands, draws each
 * position under its filters and passes each hand to TallyHand. RequestStop, HandsDone and
 * Finished reach the running thread through atomics. Tallies copies the counts out as keyed texts,
 * and SimTallies::Add merges the tallies of several workers.
 */
#include "u_TThreadSim.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_HandTests.h"
#include "u_TDeck.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <numeric>

namespace {

// The smallest int64_t marks a value text that is no plain integer; because it is negative, it
// also fails the non-negative test in RunMatches.
constexpr int64_t NotInteger = std::numeric_limits<int64_t>::min();

// Workers seeded with consecutive states of the process generator would draw the same numbers
// one step apart: each state is scrambled first (the finaliser of MurmurHash3).
uint32_t WorkerSeed(uint32_t state)
{
    state ^= state >> 16;
    state *= 0x85EBCA6Bu;
    state ^= state >> 13;
    state *= 0xC2B2AE35u;
    state ^= state >> 16;
    return state;
}

uint32_t NextProcessState()
{
    // Scales the process generator's next double by 2^32 into a 32-bit state, so each worker
    // constructed takes a new one.
    return uint32_t(ScriptRandom::Process().NextDouble() * 4294967296.0);
}

// The integer a value text stands for when it is one written plainly ("-0" and "01" are not).
int64_t PlainInteger(const QString& text)
{
    // "7" gives 7, while a text that TryStrToInt accepts but that prints back differently, such as
    // "07", gives NotInteger.
    const auto value = TryStrToInt(text);
    return value && QString::number(*value) == text ? *value : NotInteger;
}

// The text cut into consecutive pieces of size characters, the last one possibly shorter.
QStringList Pieces(const QString& text, int32_t size)
{
    // A size of zero would never advance, and every call here passes a mark count of at least one;
    // for "abcde" and 2 the pieces are "ab", "cd" and "e".
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += size)
        pieces.append(text.mid(at, size));
    return pieces;
}

TStringListD ElementsOrOne(const QString& sequence)
{
    // An empty sequence still yields one empty element, so the modulo indexing in CompileRules
    // never divides by zero.
    TStringListD elements = SplitSequence(sequence);
    if (elements.isEmpty())
        elements.append(QString());
    return elements;
}

QString SumKey(const QString& tag, double sum)
{
    // For tag GOLD and sum 12.5 the key is GOLD, 0000001250 and 12.5 joined by "|". The
    // zero-padded cents make keys of one tag compare as text in the order of their non-negative
    // sums.
    return tag + u'|' + PadLeft(QString::number(RoundHalfEven(sum * 100)), 10, u'0') + u'|'
        + FloatToGeneral(sum);
}

enum class PartKind { None, Shape, Run, Exact, AtLeast };

// An alias "N>M" of a run: the column text N stands for the integer M.
struct AliasStep {
    int32_t From; // the number of N among the column's value texts
    int64_t To;
    QString Alias;
};

// The aliases "N>M" with an integer M whose N is one of the column's value texts, in order:
// only they can replace a value of a hand.
std::vector<AliasStep> AliasStepsOf(const QStringList& aliases, const QStringList& columnTexts)
{
    std::vector<AliasStep> steps;
    for (const QString& alias : aliases) {
        const qsizetype arrow = alias.indexOf(u'>');
        if (arrow < 0)
            continue;
        // From is the index of N among the column's distinct texts, which is also the text id
        // stored for every card showing N.
        const qsizetype from = columnTexts.indexOf(alias.left(arrow));
        const auto to = TryStrToInt(QStringView(alias).mid(arrow + 1));
        if (from >= 0 && to)
            steps.push_back({ int32_t(from), *to, alias });
    }
    return steps;
}

} // namespace

struct TThreadSim::SchemaPart {
    int32_t Column = 0;
    PartKind Kind = PartKind::None;
    std::vector<int32_t> ShapeCounts; // "$": how often each piece occurs, largest first
    QStringList Differences; // "£"
    std::vector<int64_t> DifferenceValues; // "£", when every difference is an integer
    QStringList Aliases; // "£", "N>M", last one first
    std::vector<AliasStep> AliasSteps; // the aliases whose text occurs in the column, in order
    std::vector<int64_t> Required; // "=" and "+"
};

struct TThreadSim::Rule {
    std::vector<SchemaPart> Parts;
    int32_t Slot = -1; // the first rule of the same name, which counts the hits; -1 for none
};

// Each worker gets samples / threads and the last also takes the remainder, so 10 samples on 3
// threads give 3, 3 and 4; fewer than one thread counts as one.
std::vector<int32_t> SampleShares(int32_t samples, int32_t threads)
{
    threads = std::max(threads, 1);
    std::vector<int32_t> shares(size_t(threads), samples / threads);
    shares.back() = samples - (threads - 1) * (samples / threads);
    return shares;
}

void SimTallies::Add(const SimTallies& other)
{
    // Either side may hold more tags or slots, so the shorter vectors are widened with zeros
    // before adding; sum counts add up by key text, which merges equal sums from different
    // workers.
    TagTotals.resize(std::max(TagTotals.size(), other.TagTotals.size()));
    for (size_t i = 0; i < other.TagTotals.size(); ++i)
        TagTotals[i] += other.TagTotals[i];
    for (const auto& [key, count] : other.SumCounts)
        SumCounts[key] += count;
    SchemaSamples.resize(std::max(SchemaSamples.size(), other.SchemaSamples.size()));
    for (size_t i = 0; i < other.SchemaSamples.size(); ++i)
        SchemaSamples[i] += other.SchemaSamples[i];
    for (const auto& [position, count] : other.FilterMisses)
        FilterMisses[position] += count;
}

TThreadSim::TThreadSim(int32_t samples, int32_t handSize, int32_t numHands, bool reinsert, const TDeck& deck)
    : Samples(std::max(samples, 0))
    , HandSize(std::max(handSize, 0))
    , NumHands(std::max(numHands, 0))
    , Reinsert(reinsert)
    , m_cards(std::max(deck.Cards, 0))
    , m_tagCount(deck.TagNameCount())
    , m_random(WorkerSeed(NextProcessState()))
{
    // Deck tags are registered first and in order, so that columns 0 to m_tagCount - 1 are the
    // ones TallyHand sums and TagName returns; filter and schema tags add columns after them.
    for (int32_t t = 0; t < m_tagCount; ++t)
        ColumnOf(deck.GetTagName(t), deck);
    for (int32_t i = 0; i < deck.TagSchemaCount(); ++i)
        m_schemas.push_back(
            { deck.GetTagSchema(i, 1), { deck.GetTagSchema(i, 2), deck.GetTagSchema(i, 3) } });
    // There is one filter list per hand position 1..HandSize, with index 0 unused; a filter naming
    // a position outside that range is dropped.
    m_positionFilters.resize(size_t(HandSize) + 1);
    for (const auto& [tag, filter] : deck.TagFilters)
        if (filter.IntValue >= 1 && filter.IntValue <= HandSize)
            m_positionFilters[size_t(filter.IntValue)].push_back(
                { ColumnOf(UpperAscii(tag), deck), filter.FloatValue });
    // Every tag a schema names gets its column here, because CompileRules only looks columns up
    // and never adds one.
    for (const auto& [tags, schema] : m_schemas)
        for (const QString& tag : ElementsOrOne(tags))
            ColumnOf(UpperAscii(tag), deck);
    CompileRules();
    m_tagTotals.assign(size_t(m_tagCount), 0.0);
    m_sumCounts.resize(size_t(m_tagCount));
    m_schemaSamples.assign(m_rules.size(), 0);
    m_handHits.assign(m_rules.size(), 0);
}

TThreadSim::~TThreadSim() = default;

int32_t TThreadSim::ColumnOf(const QString& upperName, const TDeck& deck)
{
    if (const qsizetype known = m_columnNames.indexOf(upperName); known >= 0)
        return int32_t(known);
    const auto column = int32_t(m_columnNames.size());
    const auto columns = size_t(column) + 1;
    m_columnNames.append(upperName);
    // Card-major tables: widen every card's row by the new column.
    std::vector<double> values(size_t(m_cards) * columns);
    std::vector<int32_t> ids(size_t(m_cards) * columns);
    QStringList texts;
    std::vector<int64_t> ints;
    for (int32_t card = 0; card < m_cards; ++card) {
        std::copy_n(m_values.begin() + card * (columns - 1), columns - 1, values.begin() + card * columns);
        std::copy_n(m_textIds.begin() + card * (columns - 1), columns - 1, ids.begin() + card * columns);
        const double value = deck.GetTagValue(card + 1, upperName);
        const QString text = FloatToGeneral(value);
        // Text ids number the column's distinct value texts in order of first card, so values 2,
        // 5, 2 give ids 0, 1, 0; ints holds each text's plain integer.
        qsizetype id = texts.indexOf(text);
        if (id < 0) {
            id = texts.size();
            texts.append(text);
            ints.push_back(PlainInteger(text));
        }
        values[card * columns + column] = value;
        ids[card * columns + column] = int32_t(id);
    }
    m_values = std::move(values);
    m_textIds = std::move(ids);
    m_columnTexts.push_back(texts);
    m_columnInts.push_back(std::move(ints));
    return column;
}

void TThreadSim::CompileRules()
{
    for (const auto& [tagList, schema] : m_schemas) {
        // A list of one element serves every part; with more elements, part l takes element l
        // modulo the list's size.
        const TStringListD tags = ElementsOrOne(tagList);
        const TStringListD texts = ElementsOrOne(schema.first);
        const TStringListD names = ElementsOrOne(schema.second);
        const qsizetype parts = std::max({ tags.size(), texts.size(), names.size() });
        Rule rule;
        for (qsizetype l = 1; l <= parts; ++l) {
            SchemaPart part;
            part.Column = int32_t(m_columnNames.indexOf(UpperAscii(tags[l % tags.size()])));
            QString text = texts[l % texts.size()];
            // Leading marks are counted up to the first other character, and their count is the
            // piece width: "==35" reads as the piece "35", while "=35" reads as "3" and "5".
            int32_t shape = 0, run = 0, exact = 0, atLeast = 0;
            qsizetype at = 0;
            for (; at < text.size(); ++at) {
                const QChar c = text[at];
                if (c == u'$')
                    ++shape;
                else if (c == QChar(0xA3))
                    ++run;
                else if (c == u'=')
                    ++exact;
                else if (c == u'+')
                    ++atLeast;
                else
                    break;
            }
            text = text.mid(at);
            // When marks are mixed, shape takes precedence over run, and exact over at-least.
            if (shape > 0) {
                part.Kind = PartKind::Shape;
                CountedTexts counts;
                // Shape texts are compared lower-cased; for "$aab" the pieces a, a, b give the
                // counts 2 and 1.
                for (const QString& piece : Pieces(text.toLower(), shape)) {
                    auto found = std::find_if(counts.begin(), counts.end(),
                        [&piece](const CountedText& c) { return c.Text == piece; });
                    if (found == counts.end())
                        counts.push_back({ piece, 1 });
                    else
                        ++found->Count;
                }
                SortByCountDesc(counts);
                for (const CountedText& c : counts)
                    part.ShapeCounts.push_back(c.Count);
            } else if (run > 0) {
                part.Kind = PartKind::Run;
                const QString head = SplitAtLast(text, u"!", part.Aliases);
                part.AliasSteps = AliasStepsOf(part.Aliases, m_columnTexts[size_t(part.Column)]);
                part.Differences = Pieces(head, run);
                // Integer differences are also stored as numbers, which lets RunMatches compare
                // them without the text routine.
                if (AllIntegers(part.Differences))
                    for (const QString& d : part.Differences)
                        part.DifferenceValues.push_back(*TryStrToInt(d));
            } else if (exact > 0 || atLeast > 0) {
                part.Kind = exact > 0 ? PartKind::Exact : PartKind::AtLeast;
                // Pieces that are not integers are dropped, so they are never required.
                for (const QString& piece : Pieces(text, exact > 0 ? exact : atLeast))
                    if (const auto value = TryStrToInt(piece))
                        part.Required.push_back(*value);
            }
            rule.Parts.push_back(std::move(part));
        }
        // Rules sharing a name share the slot of the first schema with that name, so a hand counts
        // once per name whichever rule matches; with no such schema, Slot stays -1 and TallyHand
        // skips the rule.
        const QString name = names[parts % names.size()];
        for (size_t i = 0; i < m_schemas.size(); ++i) {
            if (m_schemas[i].second.second.compare(name, Qt::CaseInsensitive) == 0) {
                rule.Slot = int32_t(i);
                break;
            }
        }
        m_rules.push_back(std::move(rule));
    }
}

void TThreadSim::Resume()
{
    if (!m_thread.joinable())
        m_thread = std::jthread([this] { Execute(); });
}

void TThreadSim::WaitFor()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TThreadSim::Execute()
{
    std::vector<int32_t> deckCards(static_cast<size_t>(m_cards));
    std::iota(deckCards.begin(), deckCards.end(), 0);
    std::vector<int32_t> pile;
    pile.reserve(deckCards.size());
    m_hand.reserve(size_t(HandSize));
    int64_t handsDone = 0;
    for (int32_t sample = 0; sample < Samples && !m_stop.load(std::memory_order_relaxed); ++sample) {
        // Without reinsertion, every sample deals its hands from a fresh full pile; with it, every
        // draw sees the whole deck and the pile stays unused.
        if (!Reinsert)
            pile = deckCards;
        // Hits are 0 or 1 per slot for the whole sample, so SchemaSamples counts samples in which
        // any hand matched, not hands.
        std::fill(m_handHits.begin(), m_handHits.end(), uint8_t(0));
        for (int32_t hand = 0; hand < NumHands; ++hand) {
            // Reinserted cards leave the whole deck to every draw.
            const std::vector<int32_t>& from = Reinsert ? deckCards : pile;
            m_hand.clear();
            // An exhausted pile leaves the remaining hands empty; they are tallied at once as zero
            // sums, with their number passed as times.
            if (from.empty()) {
                TallyHand(NumHands - hand);
                handsDone += NumHands - hand;
                break;
            }
            for (int32_t position = 1; position <= HandSize && !from.empty(); ++position) {
                // A position whose filters no remaining card passes stays empty, so a hand can
                // come out shorter than HandSize.
                const int32_t at = DrawPosition(from, position);
                if (at < 0)
                    continue;
                m_hand.push_back(from[size_t(at)]);
                if (Reinsert)
                    continue;
                // The pile's order does not matter to a uniform draw: the last card fills the gap.
                pile[size_t(at)] = pile.back();
                pile.pop_back();
            }
            TallyHand(1);
            m_handsDone.store(++handsDone, std::memory_order_relaxed);
            if (m_stop.load(std::memory_order_relaxed))
                break;
        }
        m_handsDone.store(handsDone, std::memory_order_relaxed);
        for (size_t slot = 0; slot < m_handHits.size(); ++slot)
            m_schemaSamples[slot] += m_handHits[slot];
    }
    // This is a sequentially consistent store, so a thread whose load in Finished sees true also
    // sees every tally written before it.
    m_finished.store(true);
}

void TThreadSim::RequestStop()
{
    m_stop.store(true);
}

bool TThreadSim::Finished() const
{
    return m_finished.load();
}

int64_t TThreadSim::HandsDone() const
{
    return m_handsDone.load(std::memory_order_relaxed);
}

int32_t TThreadSim::DrawPosition(const std::vector<int32_t>& pile, int32_t position)
{
    if (pile.empty())
        return -1;
    // Position runs from 1 to HandSize, like the filter lists; the result is an index into pile,
    // not a card number.
    const std::vector<Filter>& filters = m_positionFilters[size_t(position)];
    if (filters.empty())
        return m_random.Next(int32_t(pile.size()));
    const size_t columns = size_t(m_columnNames.size());
    m_scratch.clear();
    for (size_t i = 0; i < pile.size(); ++i) {
        const double* row = &m_values[size_t(pile[i]) * columns];
        if (std::all_of(
                filters.begin(), filters.end(), [row](const Filter& f) { return row[f.Column] == f.Value; }))
            m_scratch.push_back(int32_t(i));
    }
    if (m_scratch.empty()) {
        ++m_filterMisses[position];
        return -1;
    }
    return m_scratch[size_t(m_random.Next(int32_t(m_scratch.size())))];
}

void TThreadSim::TallyHand(int64_t times)
{
    const size_t columns = size_t(m_columnNames.size());
    for (int32_t t = 0; t < m_tagCount; ++t) {
        double sum = 0;
        for (const int32_t card : m_hand)
            sum += m_values[size_t(card) * columns + size_t(t)];
        // -0 and 0 are one sum.
        sum += 0.0;
        // A tally of several empty hands adds the sum times their number, and that number goes to
        // the sum's entry.
        m_tagTotals[size_t(t)] += times == 1 ? sum : sum * double(times);
        // Sums are keyed by their bit pattern, so only exactly equal doubles share an entry;
        // Tallies turns these keys into texts only once.
        m_sumCounts[size_t(t)][std::bit_cast<uint64_t>(sum)] += times;
    }
    for (const Rule& rule : m_rules) {
        if (rule.Slot < 0 || m_handHits[size_t(rule.Slot)])
            continue;
        if (std::all_of(
                rule.Parts.begin(), rule.Parts.end(), [this](const SchemaPart& p) { return PartMatches(p); }))
            m_handHits[size_t(rule.Slot)] = 1;
    }
}

bool TThreadSim::PartMatches(const SchemaPart& part)
{
    switch (part.Kind) {
    case PartKind::Shape:
        return ShapeMatches(part);
    case PartKind::Run:
        return RunMatches(part);
    case PartKind::Exact:
        // Present counts cards, not distinct values: with Required 3 and 5, a hand of 3, 5, 8
        // passes both kinds, while 3, 5, 5 counts 3 and passes only at-least.
        return PresentCount(part) == part.Required.size();
    case PartKind::AtLeast:
        return PresentCount(part) >= part.Required.size();
    case PartKind::None:
        break;
    }
    // A part with no marks never matches, so its rule never counts.
    return false;
}

bool TThreadSim::ShapeMatches(const SchemaPart& part)
{
    const size_t columns = size_t(m_columnNames.size());
    // Equal text ids are grouped after sorting: a hand with texts 5, 5, 7, 9 gives run lengths 2,
    // 1, 1.
    m_scratch.clear();
    for (const int32_t card : m_hand)
        m_scratch.push_back(m_textIds[size_t(card) * columns + size_t(part.Column)]);
    std::sort(m_scratch.begin(), m_scratch.end());
    // The run lengths of equal texts replace the texts: only the counts are compared.
    size_t runs = 0;
    for (size_t i = 0; i < m_scratch.size();) {
        size_t end = i;
        while (end < m_scratch.size() && m_scratch[end] == m_scratch[i])
            ++end;
        m_scratch[runs++] = int32_t(end - i);
        i = end;
    }
    m_scratch.resize(runs);
    // Fewer groups than the shape needs fail at once; otherwise each rank must reach its count, so
    // 2, 1, 1 satisfies the shape counts 2, 1 but not 3.
    if (runs < part.ShapeCounts.size())
        return false;
    std::sort(m_scratch.begin(), m_scratch.end(), std::greater<>());
    for (size_t rank = 0; rank < part.ShapeCounts.size(); ++rank)
        if (m_scratch[rank] < part.ShapeCounts[rank])
            return false;
    return true;
}

bool TThreadSim::RunMatches(const SchemaPart& part)
{
    const size_t columns = size_t(m_columnNames.size());
    const std::vector<int64_t>& ints = m_columnInts[size_t(part.Column)];
    // The distinct value texts in order of first occurrence.
    m_scratch.clear();
    for (const int32_t card : m_hand) {
        const int32_t id = m_textIds[size_t(card) * columns + size_t(part.Column)];
        if (std::find(m_scratch.begin(), m_scratch.end(), id) == m_scratch.end())
            m_scratch.push_back(id);
    }
    // The integer path needs every difference and every distinct value to be a non-negative plain
    // integer; NotInteger is negative, so such values take the text path.
    const bool plain = part.DifferenceValues.size() == size_t(part.Differences.size())
        && std::all_of(
            m_scratch.begin(), m_scratch.end(), [&ints](int32_t id) { return ints[size_t(id)] >= 0; });
    if (!plain) {
        // Negative values sort as text once padded, and an alias may turn a text into a number:
        // the rare cases take the text path.
        QStringList values;
        for (const int32_t id : m_scratch)
            values.append(m_columnTexts[size_t(part.Column)][id]);
        return DiffsMatchWithAliases(part.Differences, values, part.Aliases);
    }
    // The sorted values must step by the differences, starting from the smallest. Differences 1, 1
    // match 5, 6, 7 and also 5, 6, 7, 9, since later values go unchecked. They do not match 5, 7,
    // 8.
    const auto differencesMatch = [&part](std::vector<int64_t>& values) {
        std::sort(values.begin(), values.end());
        for (size_t i = 0; i < part.DifferenceValues.size(); ++i)
            if (i + 1 >= values.size() || values[i + 1] - values[i] != part.DifferenceValues[i])
                return false;
        return true;
    };
    m_scratchInts.clear();
    for (const int32_t id : m_scratch)
        m_scratchInts.push_back(ints[size_t(id)]);
    if (differencesMatch(m_scratchInts))
        return true;
    // Each alias whose text the hand shows is tried on its own, replacing that value by its
    // target: with alias 1>14, a hand of 1, 12, 13 is tested as 12, 13, 14.
    for (const AliasStep& step : part.AliasSteps) {
        // Nothing replaced repeats the first test.
        if (std::find(m_scratch.begin(), m_scratch.end(), step.From) == m_scratch.end())
            continue;
        // A negative target goes through the text routine with only this alias.
        if (step.To < 0) {
            QStringList values;
            for (const int32_t id : m_scratch)
                values.append(m_columnTexts[size_t(part.Column)][id]);
            if (DiffsMatchWithAliases(part.Differences, values, { step.Alias }))
                return true;
            continue;
        }
        m_scratchInts.clear();
        for (const int32_t id : m_scratch)
            m_scratchInts.push_back(id == step.From ? step.To : ints[size_t(id)]);
        if (differencesMatch(m_scratchInts))
            return true;
    }
    return false;
}

size_t TThreadSim::PresentCount(const SchemaPart& part) const
{
    const size_t columns = size_t(m_columnNames.size());
    const std::vector<int64_t>& ints = m_columnInts[size_t(part.Column)];
    size_t present = 0;
    for (const int32_t card : m_hand) {
        // Each card's text id indexes the column's integer table, and texts that are no plain
        // integer never count.
        const int64_t value = ints[size_t(m_textIds[size_t(card) * columns + size_t(part.Column)])];
        if (value != NotInteger
            && std::find(part.Required.begin(), part.Required.end(), value) != part.Required.end())
            ++present;
    }
    return present;
}

double TThreadSim::TagValue(int32_t card, const QString& tag) const
{
    // Cards are 1-based here, against the 0-based rows of the tables; an unknown tag, or a card
    // outside 1..m_cards, reads 0.
    const qsizetype column = m_columnNames.indexOf(UpperAscii(tag));
    if (column < 0 || card < 1 || card > m_cards)
        return 0.0;
    return m_values[size_t(card - 1) * size_t(m_columnNames.size()) + size_t(column)];
}

QString TThreadSim::TagName(int32_t index) const
{
    return index >= 0 && index < m_tagCount ? m_columnNames[index] : QString();
}

QString TThreadSim::Schema(int32_t index, int32_t part) const
{
    if (index < 0 || size_t(index) >= m_schemas.size())
        return {};
    const auto& [tags, schema] = m_schemas[size_t(index)];
    // Part 1 is the tag list, 2 the schema text and 3 its name; any other part gives an empty
    // text.
    switch (part) {
    case 1:
        return tags;
    case 2:
        return schema.first;
    case 3:
        return schema.second;
    default:
        return {};
    }
}

SimTallies TThreadSim::Tallies() const
{
    SimTallies tallies;
    tallies.TagTotals = m_tagTotals;
    for (int32_t t = 0; t < m_tagCount; ++t)
        for (const auto& [bits, count] : m_sumCounts[size_t(t)])
            tallies.SumCounts[SumKey(m_columnNames[t], std::bit_cast<double>(bits))] += count;
    tallies.SchemaSamples = m_schemaSamples;
    tallies.FilterMisses = m_filterMisses;
    return tallies;
}
