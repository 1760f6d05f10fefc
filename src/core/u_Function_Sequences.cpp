#include "u_Function_Sequences.h"

#include "u_Function_Convert.h"
#include "u_Function_Numbers.h" // PadLeft
#include "u_Function_Ranges.h" // ApplyRangePattern, RangeExpansionLimit
#include "u_Function_Text.h" // StripQuotes, TrimBlanks, WithoutBlanks
#include "u_RecentTexts_p.h"
#include "u_SharedTextCache.h"
#include "u_TStringListD_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr QChar kNoBreakSpace = QChar(160);

QString PaddedCardText(int64_t card)
{
    return PadLeft(QString::number(card), 8, u'0');
}

// Cards are ordered as their eight-digit zero-padded texts; for 0 to 99,999,999 that is the
// numeric order, so only other numbers need their texts.
constexpr int64_t kPlainLimit = 100'000'000;

bool IsPlainCard(int64_t card)
{
    return card >= 0 && card < kPlainLimit;
}

// A card's padded text as ASCII bytes, zero-filled after its end: compared as arrays they order as
// the texts do, with no string on the heap.
using PaddedKey = std::array<char, 24>;

PaddedKey PaddedCardKey(int64_t card)
{
    std::array<char, 20> digits;
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), card).ptr;
    const auto length = end - digits.data();
    const auto pad = std::max<std::ptrdiff_t>(0, 8 - length);
    PaddedKey key {};
    std::fill_n(key.begin(), pad, '0');
    std::copy(digits.data(), end, key.begin() + pad);
    return key;
}

bool PaddedLess(int64_t a, int64_t b)
{
    if (IsPlainCard(a) && IsPlainCard(b))
        return a < b;
    return PaddedCardKey(a) < PaddedCardKey(b);
}

// Sorts as PaddedLess orders; cards outside the plain range have their keys made once, not at
// each of the n log n comparisons (a span of a million negative cards took many seconds).
void SortPadded(std::vector<int64_t>& cards)
{
    if (std::all_of(cards.begin(), cards.end(), IsPlainCard)) {
        std::sort(cards.begin(), cards.end());
        return;
    }
    std::vector<std::pair<PaddedKey, int64_t>> keyed;
    keyed.reserve(cards.size());
    for (const int64_t card : cards)
        keyed.emplace_back(PaddedCardKey(card), card);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::transform(keyed.begin(), keyed.end(), cards.begin(), [](const auto& key) { return key.second; });
}

// The cards of a range in padded-text order: the numbers of spans and plain items, and the
// padded texts of every other item (expressions, words), kept apart so that a deck-sized range
// costs eight bytes a card.
class SortedCards {
public:
    // Non-strict reading: a span side that is not an integer counts as 1. Strict reading: such a
    // span holds no card.
    SortedCards(QStringView range, bool strict)
    {
        if (range == u"-1")
            return;
        const QString ordered = ApplyRangePattern(range);
        commatext::ForEachItem(ordered, [&](QStringView item) {
            AddItem(item, strict);
            return Full();
        });
        SortPadded(m_numbers);
        m_texts.sort(Qt::CaseSensitive);
    }

    // The 1-based place of the card's first occurrence; 0 when absent.
    int32_t PositionOf(int64_t card) const
    {
        const auto number = std::lower_bound(m_numbers.begin(), m_numbers.end(), card, PaddedLess);
        bool found = number != m_numbers.end() && !PaddedLess(card, *number);
        int64_t before = number - m_numbers.begin();
        if (!m_texts.isEmpty()) {
            const QString key = PaddedCardText(card);
            const auto text = std::lower_bound(m_texts.begin(), m_texts.end(), key);
            found = found || (text != m_texts.end() && *text == key);
            before += text - m_texts.begin();
        }
        return found ? int32_t(before + 1) : 0;
    }

private:
    bool Full() const { return m_numbers.size() + size_t(m_texts.size()) >= size_t(RangeExpansionLimit); }

    void AddItem(QStringView item, bool strict)
    {
        const qsizetype hash = item.indexOf(u'#');
        const qsizetype split = hash >= 0 ? hash : item.indexOf(u'-');
        if (split >= 0) {
            AddSpan(item.first(split), item.sliced(split + 1), hash >= 0, strict);
            return;
        }
        const QString trimmed = TrimBlanks(item);
        if (trimmed.isEmpty())
            return; // an empty item names no card (its padded text would read as card 0)
        const auto number = TryStrToInt(trimmed);
        if (number && QString::number(*number) == trimmed)
            m_numbers.push_back(*number);
        else
            m_texts.append(PadLeft(trimmed, 8, u'0'));
    }

    void AddSpan(QStringView left, QStringView right, bool counted, bool strict)
    {
        const auto a = TryStrToInt(left);
        const auto b = TryStrToInt(right);
        if (strict && (!a || !b))
            return;
        const int64_t first = a.value_or(1);
        const int64_t last = counted ? first + b.value_or(1) - 1 : b.value_or(1);
        // Only the sorted places count, so a span is walked upwards whichever way it is written:
        // a span cut at the expansion limit keeps its lowest cards.
        for (int64_t card = std::min(first, last); card <= std::max(first, last) && !Full(); ++card)
            m_numbers.push_back(card);
    }

    std::vector<int64_t> m_numbers;
    QStringList m_texts;
};

int32_t CachedPosition(QStringView range, int64_t card, bool strict)
{
    thread_local RecentTexts<SortedCards> lenientCache;
    thread_local RecentTexts<SortedCards> strictCache;
    RecentTexts<SortedCards>& cache = strict ? strictCache : lenientCache;
    return cache.Get(range, [strict](QStringView text) { return SortedCards(text, strict); })
        .PositionOf(card);
}

const TStringListD& CachedElements(QStringView sequence)
{
    thread_local RecentTexts<TStringListD> cache;
    return cache.Get(sequence, SplitSequence);
}

// The place of a card that pairs by its own number: from 1 up; the canvas and negative cards
// have none.
int32_t OwnPosition(int32_t card)
{
    return std::max(card, 0);
}

// The element at position of a sequence; split, when given, is its SplitSequence, else the split
// is looked up by the text.
QString ElementAt(QStringView sequence, int32_t position, const TStringListD* split = nullptr)
{
    if (sequence.isEmpty() || position <= 0)
        return QString();
    if (!sequence.contains(u'|'))
        return sequence.toString();
    const TStringListD& elements = split ? *split : CachedElements(sequence);
    if (elements.isEmpty())
        return QString();
    return elements.at((position - 1) % elements.size());
}

// The position of a card among the elements of every sequence of a line.
int32_t ElementPosition(QStringView range, int32_t card, bool useCardAsIndex)
{
    if (useCardAsIndex)
        return OwnPosition(card);
    QString stripped;
    if (range.contains(u' ')) {
        stripped = WithoutBlanks(range);
        range = stripped;
    }
    if (range.isEmpty())
        return OwnPosition(card);
    return CachedPosition(range, card, false);
}

// A sequence read once for any number of cards. Its group markers are paired as the card-by-card
// resolution pairs them (a closer ends the latest opener still open; unpaired markers are plain
// characters), giving a tree of groups stored children first. A group without inner groups is a
// leaf: its trimmed text and, with splitLeaves, its elements split once; so a leaf as long as
// the deck costs one look-up per card.
class SequencePlan {
public:
    SequencePlan(const QString& sequence, bool splitLeaves)
        : m_sequence(sequence)
        , m_plain(!sequence.contains(u'|'))
    {
        if (m_plain)
            return;
        std::vector<Frame> open(1);
        for (const QChar c : sequence) {
            if (c == GroupOpenMarker) {
                open.emplace_back();
            } else if (c == GroupCloseMarker && open.size() > 1) {
                Frame group = std::move(open.back());
                open.pop_back();
                open.back().Close(Finish(std::move(group), true, splitLeaves));
            } else {
                open.back().Literal += c;
            }
        }
        // Openers never closed stay in the text as written.
        while (open.size() > 1) {
            Frame unclosed = std::move(open.back());
            open.pop_back();
            open.back().Literal += GroupOpenMarker;
            open.back().Append(std::move(unclosed));
        }
        if (open.front().Pieces.empty())
            open.front().Literal = sequence; // the same text, shared
        Finish(std::move(open.front()), false, splitLeaves);
    }

    // The element at position: a text without "|" as it stands, else every group replaced by
    // its element, innermost first, and the element of the result.
    QString Element(int32_t position) const
    {
        if (m_plain)
            return m_sequence;
        std::vector<QString> elements;
        elements.reserve(m_nodes.size());
        for (const Node& node : m_nodes)
            elements.push_back(ElementOf(node, elements, position));
        return elements.back();
    }

private:
    struct Piece {
        QString Before; // literal text in front of the group
        size_t Group = 0; // its node
    };
    // A group being read: its pieces so far and the literal text after the last of them.
    struct Frame {
        std::vector<Piece> Pieces;
        QString Literal;

        void Close(size_t group)
        {
            Pieces.push_back({ std::move(Literal), group });
            Literal.clear();
        }
        void Append(Frame&& inner)
        {
            for (Piece& piece : inner.Pieces) {
                Literal += piece.Before;
                Close(piece.Group);
            }
            Literal += inner.Literal;
        }
    };
    // A group, or the whole sequence (the last node).
    struct Node {
        std::vector<Piece> Pieces; // none for a leaf
        QString Text; // a leaf's text, else the text after the last piece
        bool Trimmed = false;
        std::optional<TStringListD> Split; // a leaf's elements
    };

    size_t Finish(Frame frame, bool trimmed, bool splitLeaves)
    {
        Node node;
        node.Trimmed = trimmed;
        node.Pieces = std::move(frame.Pieces);
        node.Text = trimmed && node.Pieces.empty() ? TrimBlanks(frame.Literal) : std::move(frame.Literal);
        if (splitLeaves && node.Pieces.empty() && node.Text.contains(u'|'))
            node.Split = SplitSequence(node.Text);
        m_nodes.push_back(std::move(node));
        return m_nodes.size() - 1;
    }

    // elements holds the element of every node before this one.
    static QString ElementOf(const Node& node, const std::vector<QString>& elements, int32_t position)
    {
        if (node.Pieces.empty())
            return ElementAt(node.Text, position, node.Split ? &*node.Split : nullptr);
        QString text;
        for (const Piece& piece : node.Pieces)
            text += piece.Before + elements[piece.Group];
        text += node.Text;
        return ElementAt(node.Trimmed ? TrimBlanks(text) : text, position);
    }

    QString m_sequence;
    bool m_plain;
    std::vector<Node> m_nodes;
};

const SequencePlan& KeptPlan(const QString& sequence)
{
    thread_local SharedTextCache<SequencePlan> cache;
    return cache.Get(sequence, [](const QString& text) { return SequencePlan(text, true); });
}

// Replaces every "§"-run of the numbered-repetition placeholders, longest first.
QString NumberElement(QString element, int32_t i, int32_t n)
{
    static const QString kSection = QString(QChar(167));
    static const QString kEscaped = QStringLiteral("&#xA7\\59\\");
    const QString fraction = (i == 1 && n == 1) ? QString() : QString::number(i) + u'/' + QString::number(n);
    const QString values[] = { fraction, QString::number(n), QString::number(i) };
    for (int run = 3; run >= 1; --run) {
        const QString& value = values[3 - run];
        element.replace(kSection.repeated(run), value);
        element.replace(kEscaped.repeated(run), value);
    }
    return element;
}

} // namespace

TStringListD SplitSequence(QStringView sequence)
{
    TStringListD elements;
    elements.Delimiter = u'|';
    if (!sequence.contains(u'|')) {
        elements.append(sequence.toString());
        return elements;
    }
    QString text = sequence.toString();
    // The reader skips blanks in front of items; no-break spaces keep them.
    text.replace(u' ', kNoBreakSpace);
    if (!text.contains(u"\"|\""))
        text = StripQuotes(text);
    elements.SetDelimitedText(text);
    for (QString& element : elements)
        element.replace(kNoBreakSpace, u' ');
    return elements;
}

TStringListD SequenceElements(const QString& sequence)
{
    if (sequence.size() < SharedTextMinLength)
        return SplitSequence(sequence);
    thread_local SharedTextCache<TStringListD> cache;
    return cache.Get(sequence, [](const QString& text) { return SplitSequence(text); });
}

int32_t SequenceLength(QStringView sequence)
{
    return 1 + int32_t(sequence.count(u'|'));
}

int32_t SequenceLengthGrouped(QStringView sequence)
{
    bool inGroup = false;
    int32_t outer = 1;
    int32_t inner = 0;
    int32_t largestInner = 1;
    for (QChar c : sequence) {
        if (c == u'|') {
            ++(inGroup ? inner : outer);
        } else if (c == GroupOpenMarker) {
            inGroup = true;
            inner = 1;
        } else if (c == GroupCloseMarker) {
            inGroup = false;
            largestInner = std::max(largestInner, inner);
        }
    }
    return std::max(outer, largestInner);
}

QString SequenceElementForCard(QStringView range, QStringView sequence, int32_t card, bool useCardAsIndex)
{
    if (sequence.isEmpty())
        return QString();
    return ElementAt(sequence, ElementPosition(range, card, useCardAsIndex));
}

QString ResolveSequenceForCard(QStringView range, QStringView sequence, int32_t card, bool useCardAsIndex)
{
    if (!sequence.contains(u'|'))
        return sequence.toString();
    return SequencePlan(sequence.toString(), false).Element(ElementPosition(range, card, useCardAsIndex));
}

QString ResolveSequenceForCard(QStringView range, const QString& sequence, int32_t card, bool useCardAsIndex)
{
    if (sequence.size() < SharedTextMinLength)
        return ResolveSequenceForCard(range, QStringView(sequence), card, useCardAsIndex);
    const int32_t position = ElementPosition(range, card, useCardAsIndex);
    return KeptPlan(sequence).Element(position);
}

int32_t CardPositionInRange(QStringView range, int32_t card)
{
    if (range.isEmpty())
        return OwnPosition(card);
    return CachedPosition(range, card, true);
}

PairPositions FindInnermostPair(QStringView text, QStringView open, QStringView close)
{
    PairPositions pair;
    if (open.isEmpty())
        return pair;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView here = text.sliced(i);
        if (pair.open > 0 && here.startsWith(close)) {
            pair.close = int32_t(i + 1);
            break;
        }
        if (here.startsWith(open))
            pair.open = int32_t(i + 1);
    }
    return pair;
}

InnermostPairs::InnermostPairs(QStringView open, QStringView close)
    : m_open(open.toString())
    , m_close(close.toString())
{
}

PairPositions InnermostPairs::Next(QStringView text, qsizetype changedFrom)
{
    if (m_open.isEmpty())
        return {};
    // A marker that starts before the change may end inside it.
    const qsizetype reach = std::max(m_open.size(), m_close.size()) - 1;
    const qsizetype from = std::clamp<qsizetype>(changedFrom - reach, 0, m_read);
    while (!m_opens.empty() && m_opens.back() >= from)
        m_opens.pop_back();
    for (qsizetype i = from; i < text.size(); ++i) {
        const QStringView here = text.sliced(i);
        if (!m_opens.empty() && here.startsWith(m_close)) {
            m_read = i;
            return { int32_t(m_opens.back() + 1), int32_t(i + 1) };
        }
        if (here.startsWith(m_open))
            m_opens.push_back(i);
    }
    m_read = text.size();
    return { m_opens.empty() ? 0 : int32_t(m_opens.back() + 1), 0 };
}

QString RemoveGroupMarkers(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != GroupOpenMarker && c != GroupCloseMarker)
            out += c;
    return out;
}

QString TrimGroupMarkers(QStringView text)
{
    while (!text.isEmpty() && text.front() == GroupOpenMarker)
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == GroupCloseMarker)
        text.chop(1);
    return text.toString();
}

bool IsQuotedGroup(QStringView text)
{
    return text.size() > 2 && text[0] == GroupOpenMarker && text[1] == u'"' && text[text.size() - 2] == u'"'
        && text.back() == GroupCloseMarker;
}

QString StripQuotesInGroup(QStringView text)
{
    if (text.size() <= 2)
        return text.toString();
    QString out = text.toString();
    if (out[1] == u'"')
        out.replace(0, 2, GroupOpenMarker);
    if (out[out.size() - 2] == u'"')
        out.replace(out.size() - 2, 2, GroupCloseMarker);
    return out;
}

QString RepeatSequenceNumbered(QStringView sequence, int32_t n)
{
    if (n <= 0)
        return QString();
    const TStringListD elements = SplitSequence(sequence);
    if (elements.isEmpty())
        return QString();
    const int32_t count = std::min(n, RangeExpansionLimit);
    QStringList numbered;
    numbered.reserve(count);
    for (int32_t i = 1; i <= count; ++i)
        numbered.append(NumberElement(elements.at((i - 1) % elements.size()), i, n));
    return numbered.join(u'|');
}

QString BraceSequenceElements(QStringView sequence)
{
    QStringList braced;
    for (const QString& element : SplitSequence(sequence))
        braced.append(u'{' + element + u'}');
    return braced.join(u'|');
}

TStringListD SplitByExclamation(QStringView text)
{
    TStringListD parts;
    parts.Delimiter = u'!';
    parts.SetDelimitedText(text);
    return parts;
}

GridFactors NearestSquareGrid(int32_t count)
{
    if (count <= 1)
        return {};
    // The closest pair has B as the largest divisor up to the square root; of the pair and its
    // mirror the larger A wins.
    int32_t b = 1;
    for (int64_t d = 1; d * d <= count; ++d)
        if (count % d == 0)
            b = int32_t(d);
    return { count / b, b };
}
