/*
 * Reads the snippet file into two sets of 26 letter slots, writing the default lines first when
 * the file is missing. ReadSnippets numbers the header lines in turn; SnippetButtons walks those
 * numbers to order the panel's buttons, and SnippetOfCaption maps a button's caption back to a
 * text. ReplaceSnippetCounters works on one text at a time and raises counters that the caller
 * keeps between calls.
 */
#include "u_Snippets.h"

#include "u_Function_Small.h"
#include "u_ScriptMarkup.h"
#include "u_TextFile.h"

#include <QFileInfo>

namespace {

constexpr int32_t kLetters = 26;

// Fills all 26 entries up front so every helper can index by letter; ordinal 0 marks an unused
// letter.
SnippetSlots EmptySlots()
{
    SnippetSlots slots;
    for (int32_t letter = 0; letter < kLetters; ++letter) {
        slots.Texts.append(QString());
        slots.Captions.append(QString());
        slots.Ordinals.append(0);
    }
    return slots;
}

bool IsSmallLetter(QChar c)
{
    return c >= u'a' && c <= u'z';
}
bool IsCapitalLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// The first colon in the second character or later makes a header line.
bool IsHeaderLine(const QString& line)
{
    return line.indexOf(u':') >= 1;
}

void AppendButtons(
    std::vector<SnippetButton>& buttons, const SnippetSlots& slots, int32_t ordinal, char16_t first)
{
    // Each header writes one slot, so an ordinal matches at most one letter; an empty caption
    // falls back to the letter, slot 2 with first 'a' giving "c".
    for (int32_t letter = 0; letter < kLetters; ++letter) {
        if (slots.Ordinals[letter] != ordinal)
            continue;
        const QString& caption = slots.Captions[letter];
        buttons.push_back(
            { ordinal, caption.isEmpty() ? QString(QChar(char16_t(first + letter))) : caption });
    }
}

// The index of the last entry whose caption or letter is the text; -1 for none.
int32_t LastMatch(const SnippetSlots& slots, const QString& text, char16_t first)
{
    // The loop does not stop at a hit; an empty text matches every slot without a caption, unused
    // ones included.
    int32_t found = -1;
    for (int32_t letter = 0; letter < kLetters; ++letter)
        if (slots.Captions[letter] == text || text == QChar(char16_t(first + letter)))
            found = letter;
    return found;
}

} // namespace

QStringList DefaultSnippetLines()
{
    // Read by ReadSnippets, "tTEXT:FONT=Arial,12,,#000000" becomes Ctrl+Alt slot t with caption
    // "TEXT" and text "FONT=Arial,12,,#000000"; the line after it has no colon and is appended to
    // that text.
    return {
        QStringLiteral("lLINK:LINK=data.xlsx"),
        QStringLiteral("tTEXT:FONT=Arial,12,,#000000"),
        QStringLiteral("TEXT=1-{(text)},[text],0,0,100%,100%"),
        QStringLiteral("hHTMLTEXT:HTMLFONT=font_#COUNTER1#_,Arial,12,,#000000"),
        QStringLiteral("HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font_#COUNTER1#_"),
        QStringLiteral("pIMAGE:IMAGE=1-{(img)},[img],0,0,100%,100%,0,PN"),
        QStringLiteral("iICON:ICON=,(_#COUNTERA#_),_#COUNTERA#_.png"),
        QStringLiteral("IICONS:ICONS=1-{(ico)},[ico],0,0,100%,100%,20%,20%,0,PN"),
    };
}

SnippetFile ReadSnippets(const QStringList& lines)
{
    SnippetFile file { EmptySlots(), EmptySlots() };
    int32_t ordinal = 0;
    // A header that starts with no letter leaves this pointer as it was, so the lines after it
    // still extend the last letter's snippet.
    QString* last = nullptr;
    for (const QString& line : lines) {
        if (!IsHeaderLine(line)) {
            if (last)
                *last += QStringLiteral("\r\n") + line;
            continue;
        }
        // Raised before the letter check, so a header that starts with no letter still takes an
        // ordinal.
        ++ordinal;
        const QChar first = line.front();
        SnippetSlots* slots = IsSmallLetter(first) ? &file.CtrlAlt
            : IsCapitalLetter(first)               ? &file.CtrlAltShift
                                                   : nullptr;
        if (!slots)
            continue;
        const qsizetype colon = line.indexOf(u':');
        // 'T' and 't' both give 19.
        const int32_t letter = first.toLower().unicode() - u'a';
        slots->Texts[letter] = line.mid(colon + 1);
        slots->Captions[letter] = line.mid(1, colon - 1);
        slots->Ordinals[letter] = ordinal;
        last = &slots->Texts[letter];
    }
    return file;
}

SnippetFile LoadSnippetFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        TextEncoding encoding = TextEncoding::Windows1252;
        WriteTextFile(fileName, JoinTextLines(DefaultSnippetLines()), encoding);
    }
    DecodedText decoded;
    ReadTextFile(fileName, decoded);
    return ReadSnippets(SplitTextLines(decoded.text));
}

std::vector<SnippetButton> SnippetButtons(const SnippetFile& file)
{
    std::vector<SnippetButton> buttons;
    for (int32_t ordinal = 1; ordinal <= kSnippetButtonSlots; ++ordinal) {
        AppendButtons(buttons, file.CtrlAlt, ordinal, u'a');
        AppendButtons(buttons, file.CtrlAltShift, ordinal, u'A');
    }
    return buttons;
}

QString SnippetOfCaption(const SnippetFile& file, const QString& caption)
{
    if (const int32_t shifted = LastMatch(file.CtrlAltShift, caption, u'A'); shifted >= 0)
        return file.CtrlAltShift.Texts[shifted];
    const int32_t small = LastMatch(file.CtrlAlt, caption, u'a');
    return small >= 0 ? file.CtrlAlt.Texts[small] : QString();
}

QString ReplaceSnippetCounters(const QString& text, SnippetCounters& counters)
{
    static const char* const kPlaceholders[]
        = { "_#COUNTER1#_", "_#COUNTER2#_", "_#COUNTER3#_", "_#COUNTERA#_", "_#COUNTERB#_", "_#COUNTERC#_" };
    constexpr size_t kFirstLettered = 3;
    QString result = text;
    for (size_t index = 0; index < counters.size(); ++index) {
        const QString placeholder = QString::fromLatin1(kPlaceholders[index]);
        if (!result.contains(placeholder))
            continue;
        // Raised once per call however often the placeholder occurs, so all its occurrences in one
        // text get one value; counter A at 0 becomes 1, written as "A" (1 + 64).
        const int32_t value = ++counters[index];
        result.replace(placeholder,
            index < kFirstLettered ? QString::number(value) : QString(QChar(char16_t(value + 64))));
    }
    return result;
}
