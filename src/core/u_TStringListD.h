// The string lists in which parameter lists, sequences and directive names travel.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A string list with the script's own delimited-text reader and writer.
//
// The reader splits only at the delimiter (never at blanks), skips blanks and control
// characters in front of each item, keeps a double-quoted item whole (a doubled quote inside
// stands for one) and, with the delimiter "|", treats a double quote as an ordinary character.
// The writer quotes only items that hold the delimiter or the quote character.
class TStringListD : public QStringList {
public:
    QChar Delimiter = u',';
    QChar QuoteChar = u'"';
    // When false, only characters of codes 0 to 31 are skipped in front of items.
    bool TrimLeadingBlanks = true;

    TStringListD() = default;

    // Replaces the whole content by the items read from text.
    void SetDelimitedText(QStringView text);
    // The items as one text; a single empty item is written as two quote characters.
    QString GetDelimitedText() const;
    // The same two operations with "," as delimiter for the call only.
    void SetCommaText(QStringView text);
    QString GetCommaText() const;

    // Position of the first item equal to s without regard to case, or -1.
    qsizetype IndexOf(QStringView s) const;

private:
    void Read(QStringView text, QChar delimiter);
    QString Write(QChar delimiter) const;
};

// The items of a comma text (SetCommaText) held in a QString. A long one handed in again as the
// same shared text (a line's parameters, card after card) is read once; the items returned
// then share their characters with the kept ones.
TStringListD CommaTextItems(const QString& text);

// A sorted list searched by ordinal (code-unit, case-sensitive) comparison; duplicates are
// ignored. It keeps the directive names in the order that gives each directive its code.
class TStringListEx {
public:
    // Inserts s at its sorted position unless it is already there; returns its position.
    qsizetype Add(const QString& s);
    // Whether s is in the list; index is its position or the one at which it would be inserted.
    bool Find(QStringView s, qsizetype& index) const;
    // Position of s, or -1.
    qsizetype IndexOf(QStringView s) const;

    qsizetype Count() const { return m_items.size(); }
    const QString& operator[](qsizetype i) const { return m_items[i]; }
    void Clear() { m_items.clear(); }

private:
    QStringList m_items;
};

// The platform's general comma-text reader, which several texts (ranges, rectangles) are read
// with: items end at a comma or at any blank or control character outside double quotes; a
// double-quoted part is one item (doubled quotes inside stand for one); two commas in a row
// give an empty item and a comma at the very end adds one. A NUL character ends the text.
QStringList ReadCommaText(QStringView text);
