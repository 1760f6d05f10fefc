// The records of a linked text file as its grid editor holds them: the column names and one list
// of cell texts per record, read and written back without losing a cell.
#pragma once

#include "core/u_TextFile.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

class LinkFileTable {
public:
    // A column with a cell longer than this, or that is named the memo field, is a memo column.
    static constexpr qsizetype StringColumnSize = 255;
    // Files with more cells than this are refused, as the sheet reader refuses such sheets.
    static constexpr int64_t MaxCells = 2000000;

    // Reads the lines: without fieldNames the first line names the columns (HeaderInFile), else
    // fieldNames do and every line is a record. A line splits as TStringListD does with the
    // separator and the double quote; every cell is encoded (EncodeCell). Cells beyond the
    // columns are kept with their record, records with fewer cells keep their length. The
    // memo columns follow the length rule and memoField (compared without regard to case).
    void Load(const QStringList& lines, QChar separator, const QStringList& fieldNames,
        const QString& memoField = QString());
    // The lines to write: with HeaderInFile the column names joined by GetDelimitedText, then
    // every record in the given order (indexes into the records), each cell encoded, joined so.
    QStringList SaveLines(const std::vector<qsizetype>& order) const;

    // Takes columns and records as they are (no encoding), as a worksheet gives them; memo
    // columns follow the length rule. Nothing of it is saved to a file.
    void SetRecords(const QStringList& names, std::vector<QStringList> records);
    // Reads a text file (its encoding, line ends and final line break are kept for SaveFile) and
    // loads its lines. Returns an empty text, or a message naming the file (unreadable, over
    // MaxCells); the table is then empty.
    QString LoadFile(const QString& fileName, QChar separator, const QStringList& fieldNames,
        const QString& memoField = QString());
    // Writes SaveLines(order) to the file in the encoding and line ends it was read with,
    // replacing it atomically. Returns an empty text, or a message naming the file.
    QString SaveFile(const QString& fileName, const std::vector<qsizetype>& order) const;
    // The records in their own order: 0, 1, 2, ...
    std::vector<qsizetype> NaturalOrder() const;

    // Every double quote, comma and semicolon written as its character code (\34\, \44\, \59\),
    // except the ";" that opens a first cell: it marks the record disabled.
    static QString EncodeCell(QStringView text, bool firstCell);

    bool HeaderInFile() const { return m_headerInFile; }
    QChar Separator() const { return m_separator; }
    const QStringList& ColumnNames() const { return m_names; }
    qsizetype ColumnCount() const { return m_names.size(); }
    bool IsMemoColumn(qsizetype column) const;
    qsizetype RecordCount() const { return qsizetype(m_records.size()); }
    const QStringList& Record(qsizetype row) const { return m_records[size_t(row)]; }
    // Empty beyond the record's cells.
    QString Cell(qsizetype row, qsizetype column) const;
    // A record shorter than the column is filled with empty cells up to it.
    void SetCell(qsizetype row, qsizetype column, const QString& text);
    // An empty record before row (RecordCount() appends).
    void InsertRecord(qsizetype row);
    void RemoveRecord(qsizetype row);
    // Makes the column (by name, without regard to case) a memo column from now on.
    void SetMemoField(const QString& name);
    const QString& MemoField() const { return m_memoField; }

    // Column edits. AddColumn appends a column, the smallest number from 1 up added to a name
    // that another column has (without regard to case), and returns the name given; records
    // holding cells beyond the old columns get an empty cell in the new column's place.
    QString AddColumn(const QString& name);
    // The column of that name (without regard to case) goes, with its cell in every record long
    // enough to hold one; false when no column has the name.
    bool RemoveColumn(const QString& name);
    // false when no column has the old name (without regard to case).
    bool RenameColumn(const QString& oldName, const QString& newName);

    // Per column, the distinct texts of its cells sorted without regard to case.
    std::vector<QStringList> DistinctTexts() const;

private:
    // Empties the table for lines read with these settings.
    void Start(QChar separator, const QStringList& fieldNames, const QString& memoField);
    // false, with the lines read so far kept, once the cells outnumber maxCells.
    bool ReadLines(const QStringList& lines, int64_t maxCells);
    // -1 when no column has the name (without regard to case).
    qsizetype ColumnIndex(QStringView name) const;
    void UpdateMemoColumns();

    QChar m_separator = u',';
    bool m_headerInFile = true;
    QStringList m_names;
    std::vector<QStringList> m_records;
    std::vector<bool> m_memo;
    QString m_memoField;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    bool m_crlf = false;
    bool m_finalBreak = true;
};
