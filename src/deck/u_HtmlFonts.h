// The HTML font table of a deck: one row per tag that HTMLFONT defined, with the border and
// margin declarations that HTMLBORDER and HTMLMARGINS add to it. The HTML builders read it to
// turn a script author's short tags into styled elements.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// What HTMLFONT writes; a redefinition of the tag replaces all of it. Every field has an
// initialiser, so a partial designated list compiles without warnings.
struct HtmlFontStyle {
    QString Tag {}; // as written; looked up without regard to case
    QString Style {}; // the inline style attribute, from style=" to its closing quote
    QString Element = QStringLiteral("span"); // "div" when an alignment was given
    bool IsTableTag = false; // tr, th or td: written as a style block, not replaced in the text
    bool NoResize = false; // N: not reduced when the text is fitted
    bool TableCell = false; // T: the tag becomes a table cell
    bool KeepDecimals = false; // D
    QString Highlight {}; // the highlight colour as given
    QString ExtraCss {}; // the CSS parameter
    double Size = 0; // the font size in CSS pixels
    bool Proportional = false; // P: reduced in proportion to the main tag
    QString ListKind {}; // "U", "O" or empty
};

// What HTMLBORDER writes.
struct HtmlFontBorder {
    QString Css {}; // border, padding, radius, background and height declarations
    // Twice the widest border plus the left and right gaps, in card pixels, times the HTML
    // space factor.
    std::optional<double> Extent {};
};

// What HTMLMARGINS writes.
struct HtmlFontMargins {
    QString Margins {}; // the margin (or, for table cells, padding) declarations
    QString AlignDiv {}; // the opening tag of the positioned div of the paragraph alignment
    QString AlignDivAlt {}; // a copy of AlignDiv
    QString AlignDivTop {}; // the same div placed as for top alignment
    QString LineHeight {}; // the line-height declaration
    int32_t AlignCode = 0; // 0 top, 1 center, 2 bottom
    QString Transform {}; // scalex, scaley and rotate, or empty
    int32_t MarginTopPx = 0;
    int32_t MarginBottomPx = 0;
};

struct THtmlFontRow {
    HtmlFontStyle Font {};
    HtmlFontBorder Border {};
    HtmlFontMargins Margins {};
};

class THtmlFontTable {
public:
    // The row of the tag compared without regard to case; -1 when absent.
    int32_t IndexOf(QStringView tag) const;
    // A new row with empty border and margins, or, for a known tag, its font part replaced
    // and its border and margins kept.
    void Add(const HtmlFontStyle& font);
    // Each gives false, changing nothing, when the tag has no row.
    bool SetBorder(QStringView tag, const HtmlFontBorder& border);
    bool SetMargins(QStringView tag, const HtmlFontMargins& margins);
    // Removes the row; an index outside the table does nothing.
    void Delete(int32_t row);
    void Clear();
    int32_t Count() const { return int32_t(m_rows.size()); }
    // The row at index, which must lie in the table.
    const THtmlFontRow& Row(int32_t row) const { return m_rows[size_t(row)]; }
    // The tag of the row; empty for an index outside the table.
    QString Name(int32_t row) const;
    // The font size of the row; 0 for an index outside the table.
    double Size(int32_t row) const;

private:
    void Reindex();

    std::vector<THtmlFontRow> m_rows;
    QHash<QString, int32_t> m_index; // lower-cased tag to row
};
