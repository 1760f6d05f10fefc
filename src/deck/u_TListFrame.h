// The frame store of a deck: frames in the order they were added, found by name through a hash
// index, selected by name patterns, and the space snapped sections took from each frame.
#pragma once

#include "u_TFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class LabelList;
class TSnapData;
struct TarCounters;

class TListFrame {
public:
    TListFrame();
    ~TListFrame();
    TListFrame(const TListFrame&) = delete;
    TListFrame& operator=(const TListFrame&) = delete;

    qsizetype Count() const { return qsizetype(m_frames.size()); }
    // Appends the frame; the store owns it from now on.
    void AddFrame(std::unique_ptr<TFrame> frame);
    // Frees the frame at the 0-based index; later frames move up. Out of range: nothing.
    void DeleteFrame(qsizetype index);
    // The frame at the 0-based index; nullptr out of range.
    TFrame* GetFrame(qsizetype index) const;
    // Frees every frame and every snap record; the snap list stays usable.
    void Clear();

    // 0-based index of the first frame named name (letter case ignored), -1 when none.
    qsizetype IndexOfName(const QString& name) const;
    // Every name as "<NAME>", in store order.
    QStringList NameList() const;
    // Every frame's CoordText, in store order.
    QStringList CoordList() const;

    // The 0-based indices (decimal texts) of the frames a name pattern selects. A pattern is a
    // file-name mask ("*", "?", "[a-c]"; case ignored), optionally after a count and "~" (a random
    // pick of that many, in random order) or "!" (the first that many); brace parts are expanded
    // for the card of context, and those that need a current card match any name.
    QStringList MatchFrames(const QString& pattern, TarCounters context, const LabelList* labels) const;

    // Snapped-section records, one per upper-cased frame name.
    qsizetype SnapCount() const { return qsizetype(m_snaps.size()); }
    // The record of name, created ("0" on all sides) when missing.
    TSnapData& Snap(const QString& name);
    // The record of name, or nullptr; nothing is created.
    const TSnapData* FindSnap(const QString& name) const;
    // Frees every record (the list stays usable).
    void ClearSnaps();

private:
    friend class TFrame;
    void NameChanged() { m_indexValid = false; }
    void RebuildIndex() const;

    std::vector<std::unique_ptr<TFrame>> m_frames;
    std::vector<std::pair<QString, std::unique_ptr<TSnapData>>> m_snaps;
    mutable QHash<QString, qsizetype> m_firstByName;
    mutable bool m_indexValid = true;
};

