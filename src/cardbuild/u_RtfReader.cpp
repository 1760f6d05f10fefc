/*
 * Parses RTF bytes in one pass and writes the text into a QTextDocument through a cursor. Braces
 * push a copy of GroupState onto m_stack and pop it again, so character, paragraph and destination
 * settings revert when a group ends. Plain text gathers in m_run. It is flushed with the current
 * formats whenever a group opens or closes, a formatting word arrives or a paragraph ends, so each
 * inserted run carries one format. The font and colour tables are read as destinations into
 * m_fonts and m_colors, which CharFormat looks up by number. Parsing ends when the outermost group
 * closes, the input runs out or nesting passes the limit.
 */
#include "cardbuild/u_RtfReader.h"

#include "core/u_TextFile.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Bound on m_stack's size. A deeper group stops parsing with a problem message.
constexpr qsizetype MaxGroupDepth = 1000;
// A twip is 1/1440 inch; the document's pixels are 1/96 inch.
constexpr double TwipsPerPixel = 15.0;

// Where characters go: document text, font names, colour entries, or nowhere.
enum class Destination : uint8_t { Text, FontTable, ColorTable, Skip };

struct CharState {
    int32_t Font = -1;
    // 24 half-points is 12 points, the size in force until an \fs word.
    int32_t HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int32_t Fore = 0; // colour table index; 0 is the automatic colour
    int32_t Back = 0;
};

struct ParagraphState {
    Qt::Alignment Align = Qt::AlignLeft;
    int32_t Left = 0; // twips
    int32_t Right = 0;
    int32_t FirstLine = 0;
    int32_t Before = 0;
    int32_t After = 0;
    int32_t Spacing = 0; // \sl: at least (positive) or exactly (negative) that many twips
    bool SpacingMultiple = false; // \slmult1: \sl counts in 240ths of single spacing
};

// Copied whole at each '{' and restored at the matching '}', so every field here is scoped to its
// group.
struct GroupState {
    CharState Char;
    ParagraphState Paragraph;
    int32_t FallbackCount = 1; // \ucN
    Destination Target = Destination::Text;
};

// Destinations whose text is not part of the document.
const QSet<QByteArray>& SkippedDestinations()
{
    static const QSet<QByteArray> names { "info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "fldinst", "object", "listtable", "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "filetbl", "revtbl", "footnote", "annotation", "bkmkstart", "bkmkend", "falt", "panose", "nonshppict",
        "shppict", "userprops", "docvar" };
    return names;
}

// Control words that stand for one character.
const QHash<QByteArray, char16_t>& CharacterWords()
{
    static const QHash<QByteArray, char16_t> words { { "line", 0x2028 }, { "tab", u'\t' }, { "emdash", 0x2014 },
        { "endash", 0x2013 }, { "bullet", 0x2022 }, { "lquote", 0x2018 }, { "rquote", 0x2019 },
        { "ldblquote", 0x201C }, { "rdblquote", 0x201D }, { "emspace", 0x2003 }, { "enspace", 0x2002 } };
    return words;
}

// ASCII letters only, so the result does not depend on the locale.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for a non-hex character, which makes ReadHexByte ignore the escape.
int32_t HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class RtfParser {
public:
    RtfParser(const QByteArray& rtf, QTextDocument& document)
        : m_rtf(rtf)
        , m_cursor(&document)
    {
    }

    QString Run();

private:
    void OpenGroup();
    void CloseGroup();
    void ReadControl();
    void ReadControlWord();
    void ReadHexByte();
    void ControlSymbol(char c);
    void ControlWord(const QByteArray& word, bool hasNumber, int32_t number);
    bool CharacterWord(const QByteArray& word, int32_t number, bool hasNumber);
    bool ParagraphWord(const QByteArray& word, int32_t number, bool hasNumber);
    bool TableWord(const QByteArray& word, int32_t number);
    void Unicode(int32_t number);
    void Character(QChar c);
    void Paragraph();
    void Flush();
    QTextCharFormat CharFormat() const;
    QTextBlockFormat BlockFormat() const;
    QColor TableColor(int32_t index) const;

    // Only a reference is held, so the bytes must outlive the parser; ReadRtfDocument uses the
    // parser for a single Run.
    const QByteArray& m_rtf;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    bool m_started = false; // the outermost group was opened
    bool m_done = false;
    bool m_nextIgnorable = false; // \* before a destination word
    int32_t m_fallbackLeft = 0; // \uN's fallback characters still to skip
    int32_t m_defaultFont = -1;
    QString m_run;
    // Font table
    QHash<int32_t, QString> m_fonts;
    int32_t m_fontNumber = 0;
    QString m_fontName;
    // Colour table: an empty entry is the automatic colour.
    std::vector<std::optional<QColor>> m_colors;
    // Components of the colour entry being read. They are reset at each ';'.
    int32_t m_rgb[3] = { 0, 0, 0 };
    bool m_rgbSet = false;
    QString m_problem;
};

QString RtfParser::Run()
{
    // m_done is set by CloseGroup at the outermost '}' and by OpenGroup at the depth limit. Bytes
    // after the final '}' are never read.
    while (!m_done && m_pos < m_rtf.size()) {
        const char c = m_rtf[m_pos++];
        switch (c) {
        case '{':
            OpenGroup();
            break;
        case '}':
            CloseGroup();
            break;
        case '\\':
            ReadControl();
            break;
        // Raw line breaks are not text. Only \par, or a backslash directly before a break, ends a
        // paragraph.
        case '\r':
        case '\n':
            break;
        default:
            // A plain byte is read as one Windows-1252 character.
            Character(Windows1252Char(static_cast<unsigned char>(c)));
        }
    }
    // Pending text is written out even when parsing stopped early.
    Flush();
    return m_problem;
}

void RtfParser::OpenGroup()
{
    if (m_stack.size() >= MaxGroupDepth) {
        m_problem = QStringLiteral("RTF groups nested deeper than %1").arg(MaxGroupDepth);
        m_done = true;
        return;
    }
    // Flushing before the push gives the pending text the outer group's formats.
    Flush();
    m_started = true;
    m_stack.push_back(m_state);
    m_fallbackLeft = 0;
}

void RtfParser::CloseGroup()
{
    Flush();
    m_fallbackLeft = 0;
    // A '}' with no open group ends parsing.
    if (m_stack.empty()) {
        m_done = true;
        return;
    }
    // A font entry not closed by ';' is still recorded at its group's end; for example, {\f1
    // Arial} stores font 1 as Arial.
    if (m_state.Target == Destination::FontTable && !m_fontName.trimmed().isEmpty())
        m_fonts.insert(m_fontNumber, m_fontName.trimmed());
    m_fontName.clear();
    m_state = m_stack.back();
    m_stack.pop_back();
    // Popping back to an empty stack means the outermost group has closed.
    if (m_stack.empty() && m_started)
        m_done = true;
}

void RtfParser::ReadControl()
{
    // A backslash as the last byte is dropped.
    if (m_pos >= m_rtf.size())
        return;
    const char c = m_rtf[m_pos];
    if (IsLetter(c))
        ReadControlWord();
    else if (c == '\'')
        ReadHexByte();
    else
        ControlSymbol(m_rtf[m_pos++]);
}

void RtfParser::ReadControlWord()
{
    const qsizetype start = m_pos;
    // Words are cut at 32 letters. Any letters after that are read as text.
    while (m_pos < m_rtf.size() && IsLetter(m_rtf[m_pos]) && m_pos - start < 32)
        ++m_pos;
    const QByteArray word = m_rtf.mid(start, m_pos - start);
    bool negative = false;
    // A '-' counts only when a digit follows; otherwise it stays in the input and is read as text.
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-' && m_pos + 1 < m_rtf.size() && IsDigit(m_rtf[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    int64_t value = 0;
    bool hasNumber = false;
    // Only the first 10 digits accumulate, so int64 cannot overflow; the rest are consumed anyway.
    // Worked: 99999999999 accumulates to 9999999999, which is clamped to INT32_MAX.
    for (int32_t digits = 0; m_pos < m_rtf.size() && IsDigit(m_rtf[m_pos]); ++digits, ++m_pos) {
        hasNumber = true;
        if (digits < 10)
            value = value * 10 + (m_rtf[m_pos] - '0');
    }
    // One space delimits the word and belongs to it, so it is swallowed.
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
        ++m_pos;
    value = std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX);
    ControlWord(word, hasNumber, int32_t(value));
}

void RtfParser::ReadHexByte()
{
    ++m_pos; // the quote
    // Both digits must be hex; otherwise only the quote is consumed and the digits are read as
    // text. Worked: \'e9 gives byte 233.
    const int32_t high = m_pos < m_rtf.size() ? HexValue(m_rtf[m_pos]) : -1;
    const int32_t low = m_pos + 1 < m_rtf.size() ? HexValue(m_rtf[m_pos + 1]) : -1;
    if (high < 0 || low < 0)
        return;
    m_pos += 2;
    Character(Windows1252Char(static_cast<unsigned char>(high * 16 + low)));
}

// Unknown symbols are dropped silently.
void RtfParser::ControlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Character(QChar::fromLatin1(c));
        break;
    case '~':
        Character(QChar(0x00A0));
        break;
    case '_':
        Character(QChar(0x2011));
        break;
    case '-':
        Character(QChar(0x00AD));
        break;
    case '*':
        m_nextIgnorable = true;
        break;
    case '\r':
    case '\n':
        Paragraph();
        break;
    default:
        break;
    }
}

void RtfParser::ControlWord(const QByteArray& word, bool hasNumber, int32_t number)
{
    // \* applies only to the very next word. It is cleared even when that word is consumed here.
    const bool ignorable = std::exchange(m_nextIgnorable, false);
    // Inside a skipped destination every word is ignored. The group's '}' restores the outer
    // Target.
    if (m_state.Target == Destination::Skip)
        return;
    if (word == "bin") {
        // Skips number bytes of binary data; a negative count skips nothing. Run's bounds check
        // stops at the input's end.
        m_pos += std::max<int64_t>(0, number);
        return;
    }
    if (ignorable || SkippedDestinations().contains(word)) {
        // Pending text is flushed first so it still goes to the document before the switch to
        // Skip.
        Flush();
        m_state.Target = Destination::Skip;
        return;
    }
    if (TableWord(word, number))
        return;
    // Outside Text, only the table words handled above have any effect.
    if (m_state.Target != Destination::Text)
        return;
    if (word == "u") {
        Unicode(number);
        return;
    }
    if (word == "par") {
        Paragraph();
        return;
    }
    if (const auto symbol = CharacterWords().constFind(word); symbol != CharacterWords().constEnd()) {
        Character(QChar(symbol.value()));
        return;
    }
    // Flushing first keeps text read before a format change in the old format.
    Flush();
    if (!CharacterWord(word, number, hasNumber))
        ParagraphWord(word, number, hasNumber);
}

// The font and colour tables, and the words that start them.
bool RtfParser::TableWord(const QByteArray& word, int32_t number)
{
    if (word == "fonttbl" || word == "colortbl") {
        Flush();
        m_state.Target = word == "fonttbl" ? Destination::FontTable : Destination::ColorTable;
        return true;
    }
    if (word == "deff") {
        m_defaultFont = number;
        // \deff also sets the current font and the font that \plain restores.
        m_state.Char.Font = number;
        return true;
    }
    // Inside the font table every word is consumed. Only \f changes the number the next name is
    // stored under.
    if (m_state.Target == Destination::FontTable) {
        if (word == "f")
            m_fontNumber = number;
        return true;
    }
    if (m_state.Target == Destination::ColorTable) {
        // Components that are not given stay 0. Worked: \red255\blue128; gives the colour (255, 0,
        // 128).
        const int32_t component = word == "red" ? 0 : word == "green" ? 1 : word == "blue" ? 2 : -1;
        if (component >= 0) {
            m_rgb[component] = std::clamp(number, 0, 255);
            m_rgbSet = true;
        }
        return true;
    }
    return false;
}

bool RtfParser::CharacterWord(const QByteArray& word, int32_t number, bool hasNumber)
{
    CharState& c = m_state.Char;
    // A bare word or a non-zero number turns a style on; \b0 turns bold off.
    const bool on = !hasNumber || number != 0;
    if (word == "plain")
        c = CharState { m_defaultFont };
    else if (word == "f")
        c.Font = number;
    else if (word == "fs")
        c.HalfPoints = hasNumber && number > 0 ? std::min(number, 3276) : 24;
    else if (word == "b")
        c.Bold = on;
    else if (word == "i")
        c.Italic = on;
    else if (word == "ul")
        c.Underline = on;
    else if (word == "ulnone")
        c.Underline = false;
    else if (word == "strike")
        c.Strike = on;
    else if (word == "cf")
        c.Fore = number;
    else if (word == "cb" || word == "highlight")
        c.Back = number;
    else if (word == "uc")
        m_state.FallbackCount = std::clamp(number, 0, 16);
    else
        return false;
    return true;
}

// A paragraph measure in twips within RTF's 16-bit range (about 57 cm either way): the text
// layout loops without end on line heights and margins far beyond any page.
int32_t Measure(int32_t twips)
{
    return std::clamp(twips, -32767, 32767);
}

bool RtfParser::ParagraphWord(const QByteArray& word, int32_t number, bool hasNumber)
{
    ParagraphState& p = m_state.Paragraph;
    if (word == "pard")
        p = ParagraphState();
    else if (word == "ql")
        p.Align = Qt::AlignLeft;
    else if (word == "qc")
        p.Align = Qt::AlignHCenter;
    else if (word == "qr")
        p.Align = Qt::AlignRight;
    else if (word == "qj")
        p.Align = Qt::AlignJustify;
    else if (word == "li")
        p.Left = Measure(number);
    else if (word == "ri")
        p.Right = Measure(number);
    else if (word == "fi")
        p.FirstLine = Measure(number);
    else if (word == "sb")
        p.Before = Measure(number);
    else if (word == "sa")
        p.After = Measure(number);
    else if (word == "sl")
        p.Spacing = Measure(number);
    else if (word == "slmult")
        p.SpacingMultiple = !hasNumber || number != 0;
    else
        return false;
    return true;
}

void RtfParser::Unicode(int32_t number)
{
    if (number < 0)
        number += 65536;
    Character(number >= 0 && number <= 0xFFFF ? QChar(char16_t(number)) : QChar(QChar::ReplacementCharacter));
    // The count is set after the character is emitted, so the character itself is not skipped.
    m_fallbackLeft = m_state.FallbackCount;
}

void RtfParser::Character(QChar c)
{
    // Fallback skipping applies to every character, including escaped bytes and symbols.
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    switch (m_state.Target) {
    case Destination::Text:
        m_run += c;
        break;
    case Destination::FontTable:
        // A ';' ends a font name and stores it even when the name is empty.
        if (c == u';') {
            m_fonts.insert(m_fontNumber, m_fontName.trimmed());
            m_fontName.clear();
        } else {
            m_fontName += c;
        }
        break;
    case Destination::ColorTable:
        if (c == u';') {
            // An entry with no components is nullopt, the automatic colour. For example, a bare
            // first ';' leaves entry 0 empty.
            m_colors.push_back(m_rgbSet ? std::optional(QColor(m_rgb[0], m_rgb[1], m_rgb[2])) : std::nullopt);
            m_rgb[0] = m_rgb[1] = m_rgb[2] = 0;
            m_rgbSet = false;
        }
        break;
    case Destination::Skip:
        break;
    }
}

void RtfParser::Paragraph()
{
    Flush();
    // The current paragraph takes the block format before the break, so words set inside it apply
    // to it. The new block starts with the same formats.
    m_cursor.setBlockFormat(BlockFormat());
    m_cursor.insertBlock(BlockFormat(), CharFormat());
}

void RtfParser::Flush()
{
    if (m_run.isEmpty())
        return;
    // The block format is set at every flush, so the last paragraph settings before a paragraph's
    // end decide the whole block.
    m_cursor.setBlockFormat(BlockFormat());
    m_cursor.insertText(m_run, CharFormat());
    m_run.clear();
}

QColor RtfParser::TableColor(int32_t index) const
{
    // Index 0, an index out of range or an empty entry gives an invalid colour. CharFormat then
    // uses black for the text and no background.
    if (index <= 0 || size_t(index) >= m_colors.size() || !m_colors[size_t(index)])
        return {};
    return *m_colors[size_t(index)];
}

QTextCharFormat RtfParser::CharFormat() const
{
    const CharState& c = m_state.Char;
    QTextCharFormat format;
    if (const auto font = m_fonts.constFind(c.Font); font != m_fonts.constEnd() && !font.value().isEmpty())
        format.setFontFamilies(QStringList { font.value() });
    // Worked: \fs21 gives 10.5 points.
    format.setFontPointSize(c.HalfPoints / 2.0);
    format.setFontWeight(c.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(c.Italic);
    format.setFontUnderline(c.Underline);
    format.setFontStrikeOut(c.Strike);
    const QColor fore = TableColor(c.Fore);
    format.setForeground(fore.isValid() ? fore : QColor(Qt::black));
    if (const QColor back = TableColor(c.Back); back.isValid())
        format.setBackground(back);
    return format;
}

QTextBlockFormat RtfParser::BlockFormat() const
{
    const ParagraphState& p = m_state.Paragraph;
    QTextBlockFormat format;
    format.setAlignment(p.Align);
    format.setLeftMargin(p.Left / TwipsPerPixel);
    format.setRightMargin(p.Right / TwipsPerPixel);
    format.setTextIndent(p.FirstLine / TwipsPerPixel);
    format.setTopMargin(p.Before / TwipsPerPixel);
    format.setBottomMargin(p.After / TwipsPerPixel);
    const int32_t spacing = p.Spacing;
    // With \slmult, \sl counts in 240ths and its sign is ignored: \sl360 gives 150 percent.
    if (spacing != 0 && p.SpacingMultiple)
        format.setLineHeight(std::abs(spacing) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (spacing > 0)
        format.setLineHeight(spacing / TwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (spacing < 0)
        format.setLineHeight(-spacing / TwipsPerPixel, QTextBlockFormat::FixedHeight);
    return format;
}

} // namespace

QString ReadRtfDocument(const QByteArray& rtf, QTextDocument& document)
{
    // The old content is cleared first; whatever was read before an early stop stays in the
    // document.
    document.clear();
    return RtfParser(rtf, document).Run();
}
