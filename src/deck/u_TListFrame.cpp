/*
 * Stores a deck's frames in insertion order and finds them by index, by name or by pattern. Name
 * lookup uses a hash from name to first index, rebuilt lazily. AddFrame keeps the hash current,
 * while DeleteFrame and a renamed frame (through NameChanged) only mark it stale, and the next
 * IndexOfName rebuilds it. MatchFrames expands braces, cuts off an optional count, masks the names
 * and then picks at random or from the front. Snap records sit in a separate list and are searched
 * linearly by their upper-cased name.
 */
#include "u_TListFrame.h"

#include "core/u_FileMask.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Objects.h"
#include "core/u_Random.h"

namespace {

// Brace parts of a pattern: those that need the current card become "*".
QString ExpandPatternBraces(QString pattern, TarCounters& context, const LabelList* labels)
{
    // Each pass replaces one innermost pair, so nested braces resolve from the inside out;
    // ExpandRoundLimit caps the number of passes.
    for (int32_t round = 0; round < ExpandRoundLimit; ++round) {
        const PairPositions pair = FindInnermostPair(pattern, u"{", u"}");
        if (pair.open == 0 || pair.close == 0)
            break;
        const QStringView part = QStringView(pattern).mid(pair.open - 1, pair.close - pair.open + 1);
        const bool needsCard = part.contains(QChar(167)) || part.contains(u"?}");
        const QString replacement = needsCard ? QStringLiteral("*") : ExpandTextExpressions(part, context, labels, true);
        pattern.replace(pair.open - 1, part.size(), replacement);
    }
    return pattern;
}

} // namespace

TListFrame::TListFrame() = default;

TListFrame::~TListFrame() = default;

void TListFrame::AddFrame(std::unique_ptr<TFrame> frame)
{
    if (!frame)
        return;
    frame->m_owner = this;
    // Only a first occurrence enters the index, so with two frames of one name IndexOfName keeps
    // finding the earlier one; a stale index is left for RebuildIndex to fill.
    if (m_indexValid && !m_firstByName.contains(frame->Name()))
        m_firstByName.insert(frame->Name(), Count());
    m_frames.push_back(std::move(frame));
}

void TListFrame::DeleteFrame(qsizetype index)
{
    if (index < 0 || index >= Count())
        return;
    m_frames.erase(m_frames.begin() + index);
    // Erasing shifts every later index, so the whole index is marked stale rather than patched.
    m_indexValid = false;
}

TFrame* TListFrame::GetFrame(qsizetype index) const
{
    return (index >= 0 && index < Count()) ? m_frames[size_t(index)].get() : nullptr;
}

void TListFrame::Clear()
{
    m_frames.clear();
    m_firstByName.clear();
    m_indexValid = true;
    ClearSnaps();
}

void TListFrame::RebuildIndex() const
{
    m_firstByName.clear();
    for (qsizetype i = 0; i < Count(); ++i)
        if (!m_firstByName.contains(m_frames[size_t(i)]->Name()))
            m_firstByName.insert(m_frames[size_t(i)]->Name(), i);
    m_indexValid = true;
}

qsizetype TListFrame::IndexOfName(const QString& name) const
{
    if (!m_indexValid)
        RebuildIndex();
    return m_firstByName.value(UpperAscii(name), -1);
}

QStringList TListFrame::NameList() const
{
    QStringList names;
    names.reserve(Count());
    for (const auto& frame : m_frames)
        names.append(u'<' + frame->Name() + u'>');
    return names;
}

QStringList TListFrame::CoordList() const
{
    QStringList coords;
    coords.reserve(Count());
    for (const auto& frame : m_frames)
        coords.append(frame->CoordText());
    return coords;
}

QStringList TListFrame::MatchFrames(const QString& pattern, TarCounters context, const LabelList* labels) const
{
    // For "3~A*" the count text "3" is expanded as "{3}", giving count 3, and after the marks are
    // removed, mid(1) leaves the mask "A*"; a count that is no integer after expansion becomes 1.
    QString text = UpperAscii(ExpandPatternBraces(pattern, context, labels));
    const qsizetype tilde = text.indexOf(u'~');
    const qsizetype bang = text.indexOf(u'!');
    int64_t count = -1;
    if (tilde >= 0 || bang >= 0) {
        const qsizetype m = (tilde < 0) ? bang : (bang < 0 ? tilde : std::min(tilde, bang));
        const QString counted = ExpandTextExpressions(QString(u'{' + text.left(m) + u'}'), context, labels, true);
        count = TryStrToInt(counted).value_or(1);
        text.remove(u'~').remove(u'!');
        text = text.mid(m);
    }

    QStringList picked;
    for (qsizetype i = 0; i < Count(); ++i)
        if (MatchesFileMask(m_frames[size_t(i)]->Name(), text))
            picked.append(QString::number(i));

    ScriptRandom& random = ScriptRandom::Process();
    if (tilde >= 0) {
        // With "~", random removals cut the selection down to count (a negative count to none),
        // then the survivors are drawn out one by one, which puts them in random order.
        while (picked.size() > std::max<int64_t>(count, 0))
            picked.removeAt(random.Next(int32_t(picked.size())));
        QStringList work = picked;
        picked.clear();
        while (!work.isEmpty())
            picked.append(work.takeAt(random.Next(int32_t(work.size()))));
    } else if (bang >= 0) {
        // With "!", only the first count matches stay, in store order.
        while (picked.size() > std::max<int64_t>(count, 0))
            picked.removeLast();
    }
    return picked;
}

const TSnapData* TListFrame::FindSnap(const QString& name) const
{
    const QString key = UpperAscii(name);
    for (const auto& [snapName, data] : m_snaps)
        if (snapName == key)
            return data.get();
    return nullptr;
}

TSnapData& TListFrame::Snap(const QString& name)
{
    if (const TSnapData* found = FindSnap(name))
        return const_cast<TSnapData&>(*found);
    // A new record is keyed by the upper-cased name, the same form FindSnap compares against.
    m_snaps.emplace_back(UpperAscii(name), std::make_unique<TSnapData>());
    return *m_snaps.back().second;
}

void TListFrame::ClearSnaps() { m_snaps.clear(); }
