// The LINK pass's shared pieces: the state of one pass call that the option lines set, and what
// reading one linked source gives. Private to the engine's validation units.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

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
    QString FileName; // the file the rows came from; empty for an inline block
    bool ReadDirectly = false; // plain text rows (a text file or an inline block), not a sheet's
};

// ---- Rows of one linked source ------------------------------------------------------------

// The fields of one source and the column each reads (-1 for none).
struct LinkFieldList {
    QStringList Names;
    std::vector<int32_t> Columns;

    // The position of the last field whose name equals name without regard to case, and that
    // field's column; -1 for none.
    int32_t IndexOf(QStringView name) const;
    int32_t ColumnOf(QStringView name) const;
};

// A row's cells: split only at the separator, leading blanks of a cell skipped, a cell that
// begins with a double quote running to its closing quote (a doubled quote standing for one).
QStringList SplitLinkRow(const QString& row, QChar separator);
// Whether the row holds a cell that opens a double quote and never closes it.
bool HasUnclosedQuote(QStringView row, QChar separator);

// Whether the cells pass one LINKFILTER condition. A condition naming no field fails.
bool LinkRowMatchesFilter(const QStringList& cells, const QString& condition, const LinkFieldList& fields);

// A new order of rows: entry i is the old index of the row that goes to place i. The first row
// always stays first.
using LinkRowOrder = std::vector<qsizetype>;
// LINKSORT: the rows after the first ordered by their cell in column (the first cell when a row
// is shorter) with the locale's case-insensitive collation; numeric turns number keys into
// zero-padded thousandths above the smallest number, so that they order by value.
LinkRowOrder SortLinkRows(
    const QStringList& rows, QChar separator, int32_t column, bool descending, bool numeric);
// LINKRANDOM: the rows after the first in an order drawn from the shared random generator.
LinkRowOrder ShuffleLinkRows(qsizetype rowCount);
// The list put in the order; entries past its end give empty rows.
void ApplyLinkRowOrder(QStringList& list, const LinkRowOrder& order);
