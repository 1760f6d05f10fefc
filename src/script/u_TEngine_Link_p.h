// The LINK pass's shared pieces: the state of one pass call that the option lines set, and what
// reading one linked source gives. Private to the engine's validation units.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The options whose values live only for one call of the pass (the others are kept in the deck).
struct LinkCallState {
    int32_t Step = 0; // 0 in step 1 (the first two calls), 1 in step 2
    // LINKREP: (from, to) pairs applied by the sheet reader, with the two keep flags.
    std::vector<std::pair<QString, QString>> Replacements;
    bool KeepLessThan = false;
    bool KeepGreaterThan = false;
    // LINKSPLIT: upper-cased field names copied into both rows, of the first row only, of the
    // second row only; Split is on once a LINKSPLIT line was handled.
    bool Split = false;
    std::array<QStringList, 3> SplitFields;
    bool Cache = false; // LINKCACHE
    bool LabelMerge = false; // LABELMERGE
    bool Post = false; // LINKPOST, or an option line left for step 2: LINK lines wait too
    QString SortField; // LINKSORT; empty: no sorting
    bool SortDescending = false;
    bool SortNumeric = false;
};

// One linked source read into rows: the first row first, its cells joined by Separator.
struct LinkSource {
    bool Found = false; // false: the file could not be found (or fetched)
    QStringList Rows;
    QChar Separator = u'\t';
    // Spreadsheets read through the sheet reader only: per row the font colour, background
    // colour, font name and font size of every cell, joined by tabs.
    std::array<QStringList, 4> Formats;
    QString SheetName;
    int32_t TrimmedRowCount = -1; // with LINKTRIM on; -1 no limit
    bool Inline = false;
    bool DownloadTried = false;
};
