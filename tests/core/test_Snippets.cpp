// The snippets file: header and continuation lines, ordinals, the custom panel's buttons and
// the run counters.
#include "core/u_Snippets.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Maps a letter of either case to 0..25, the index into both the CtrlAlt and CtrlAltShift arrays.
int32_t Letter(char letter)
{
    return QChar(letter).toLower().unicode() - u'a';
}

} // namespace

TEST(Snippets, TheDefaultLinesDefineSixSnippets)
{
    const SnippetFile file = ReadSnippets(DefaultSnippetLines());
    struct Case {
        char Letter;
        QString Caption;
        int32_t Ordinal;
        int32_t Lines;
    };
    // Lowercase header letters fill CtrlAlt and capitals fill CtrlAltShift, and ordinals count the
    // headers in file order.
    const Case small[] = { { 'l', QStringLiteral("LINK"), 1, 1 }, { 't', QStringLiteral("TEXT"), 2, 2 },
        { 'h', QStringLiteral("HTMLTEXT"), 3, 2 }, { 'p', QStringLiteral("IMAGE"), 4, 1 },
        { 'i', QStringLiteral("ICON"), 5, 1 } };
    for (const Case& c : small) {
        const int32_t index = Letter(c.Letter);
        EXPECT_EQ(file.CtrlAlt.Captions[index], c.Caption);
        EXPECT_EQ(file.CtrlAlt.Ordinals[index], c.Ordinal);
        // Snippet texts join their lines with CRLF, so the split counts them.
        EXPECT_EQ(file.CtrlAlt.Texts[index].split(QStringLiteral("\r\n")).size(), c.Lines) << c.Letter;
    }
    EXPECT_EQ(file.CtrlAlt.Texts[Letter('t')],
        QStringLiteral("FONT=Arial,12,,#000000\r\nTEXT=1-{(text)},[text],0,0,100%,100%"));
    EXPECT_EQ(file.CtrlAltShift.Captions[Letter('I')], QStringLiteral("ICONS"));
    EXPECT_EQ(file.CtrlAltShift.Ordinals[Letter('I')], 6);
    EXPECT_EQ(file.CtrlAlt.Texts.size(), 26);
    // Five lowercase slots and one capital are used, leaving 21 and 25 of the 26 at ordinal 0.
    EXPECT_EQ(file.CtrlAlt.Ordinals.count(0), 21);
    EXPECT_EQ(file.CtrlAltShift.Ordinals.count(0), 25);
}

TEST(Snippets, HeadersContinuationsAndReplacedLetters)
{
    // A line with a colon past its first character is a header: its letter, a caption up to the
    // first colon, then the text. Headers of no letter still take an ordinal, which puts "x:" at
    // 2.
    const SnippetFile file = ReadSnippets({
        QStringLiteral("#dropped: no letter header yet"), // a header of no letter
        QStringLiteral(":continuation before any letter"), // a colon in the first place only
        QStringLiteral("x:"),
        QStringLiteral("aOne:first"),
        QStringLiteral("more"),
        QStringLiteral("7seven:nothing"),
        QStringLiteral("still a"),
        QStringLiteral("aTwo:second:with colon"),
        QStringLiteral("Zcap:Z text"),
        QStringLiteral("\u00e9accent:not a letter slot"),
    });
    EXPECT_EQ(file.CtrlAlt.Texts[Letter('x')], QString());
    // An empty caption and an empty text still define the slot.
    EXPECT_EQ(file.CtrlAlt.Ordinals[Letter('x')], 2);
    // The later header replaces text, caption and ordinal; continuations follow the last letter.
    EXPECT_EQ(file.CtrlAlt.Texts[Letter('a')], QStringLiteral("second:with colon"));
    EXPECT_EQ(file.CtrlAlt.Captions[Letter('a')], QStringLiteral("Two"));
    // Ordinal 5 counts the "7seven" header and the replaced "aOne" one.
    EXPECT_EQ(file.CtrlAlt.Ordinals[Letter('a')], 5);
    EXPECT_EQ(file.CtrlAltShift.Texts[Letter('Z')], QStringLiteral("Z text"));
    EXPECT_EQ(file.CtrlAltShift.Ordinals[Letter('Z')], 6);
    // Only x, a and Z are defined, so 49 of the 52 slots stay at 0, and the accented letter fills
    // none.
    EXPECT_EQ(file.CtrlAlt.Ordinals.count(0) + file.CtrlAltShift.Ordinals.count(0), 49);
}

TEST(Snippets, ContinuationsAppendToTheLastLetterHeader)
{
    const SnippetFile file = ReadSnippets(
        { QStringLiteral("bB:one"), QStringLiteral("two"), QStringLiteral("1:x"), QStringLiteral("three") });
    // The "1:x" header names no letter, so "three" still joins b's text with CRLF.
    EXPECT_EQ(file.CtrlAlt.Texts[Letter('b')], QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST(Snippets, ButtonsFollowTheOrdinalsUpToTheTwentySecond)
{
    QStringList lines;
    // Headers a to w take ordinals 1 to 23, and the capital A header takes 24.
    for (int32_t header = 0; header < 23; ++header)
        lines.append(QChar(char16_t(u'a' + header)) + QStringLiteral(":text"));
    lines.append(QStringLiteral("Acap:shifted")); // ordinal 24: no button
    // Replacing an entry keeps its place, so the capital C takes ordinal 3.
    lines[2] = QStringLiteral("CC:shift c"); // ordinal 3 now a capital letter
    lines[1] = QStringLiteral("bBee:x");
    const SnippetFile file = ReadSnippets(lines);
    const std::vector<SnippetButton> buttons = SnippetButtons(file);
    // Only ordinals 1 to 22 get a button, so ordinals 23 and 24 get none.
    ASSERT_EQ(buttons.size(), 22u);
    // A slot with no caption shows its letter.
    EXPECT_EQ(buttons[0].Caption, QStringLiteral("a"));
    EXPECT_EQ(buttons[1].Caption, QStringLiteral("Bee"));
    EXPECT_EQ(buttons[2].Caption, QStringLiteral("C"));
    EXPECT_EQ(buttons[2].Slot, 3);
    EXPECT_EQ(buttons[21].Caption, QStringLiteral("v"));
    // The 23rd header still defines its key.
    EXPECT_EQ(file.CtrlAlt.Texts[Letter('w')], QStringLiteral("text"));
    EXPECT_EQ(file.CtrlAlt.Ordinals[Letter('w')], 23);
}

TEST(Snippets, AReplacedHeaderLeavesItsSlotEmpty)
{
    // The second "a" header takes ordinal 2, leaving ordinal 1 with no slot and so no button.
    const SnippetFile file
        = ReadSnippets({ QStringLiteral("aA:1"), QStringLiteral("a:2"), QStringLiteral("B:3") });
    const std::vector<SnippetButton> buttons = SnippetButtons(file);
    ASSERT_EQ(buttons.size(), 2u);
    // Slot holds the ordinal, not the button's position.
    EXPECT_EQ(buttons[0].Slot, 2);
    EXPECT_EQ(buttons[0].Caption, QStringLiteral("a"));
    EXPECT_EQ(buttons[1].Caption, QStringLiteral("B"));
    EXPECT_EQ(buttons[1].Slot, 3);
}

TEST(Snippets, ACaptionFindsTheLastEntryThatItNames)
{
    const SnippetFile file = ReadSnippets({ QStringLiteral("aLINK:small a"), QStringLiteral("bLINK:small b"),
        QStringLiteral("c:small c"), QStringLiteral("CLINK:capital c"), QStringLiteral("DX:capital d") });
    // A name matches a slot's caption or its letter, and the last matching slot is returned, so
    // "LINK" fits a, b and capital C and ends on capital C.
    EXPECT_EQ(SnippetOfCaption(file, QStringLiteral("LINK")), QStringLiteral("capital c"));
    EXPECT_EQ(SnippetOfCaption(file, QStringLiteral("c")), QStringLiteral("small c"));
    // Letters compare with their case. "X" is capital D's caption, but capital X comes later.
    EXPECT_EQ(SnippetOfCaption(file, QStringLiteral("X")), QString());
    EXPECT_EQ(SnippetOfCaption(file, QStringLiteral("D")), QStringLiteral("capital d"));
    EXPECT_EQ(SnippetOfCaption(file, QStringLiteral("none")), QString());
}

TEST(Snippets, CountersRiseOncePerInsertionAndOnlyWhenUsed)
{
    // Counters start at zero, so the first use of a digit counter gives 1 and of a letter counter
    // A.
    SnippetCounters counters {};
    // Every copy of one counter within a call gets the same value, and the counter rises once per
    // call.
    EXPECT_EQ(ReplaceSnippetCounters(QStringLiteral("font_#COUNTER1#_ font_#COUNTER1#_"), counters),
        QStringLiteral("font1 font1"));
    EXPECT_EQ(ReplaceSnippetCounters(QStringLiteral("font_#COUNTER1#_"), counters), QStringLiteral("font2"));
    EXPECT_EQ(ReplaceSnippetCounters(QStringLiteral("(_#COUNTERA#_),_#COUNTERA#_.png"), counters),
        QStringLiteral("(A),A.png"));
    EXPECT_EQ(ReplaceSnippetCounters(QStringLiteral("_#COUNTERC#_"), counters), QStringLiteral("A"));
    EXPECT_EQ(ReplaceSnippetCounters(QStringLiteral("_#COUNTERC#_"), counters), QStringLiteral("B"));
    EXPECT_EQ(ReplaceSnippetCounters(QStringLiteral("_#COUNTER2#_|_#COUNTER3#_|_#COUNTERB#_"), counters),
        QStringLiteral("1|1|A"));
    EXPECT_EQ(ReplaceSnippetCounters(QStringLiteral("plain"), counters), QStringLiteral("plain"));
    // Counters 1 and C were each used in two calls, and the other four in one.
    EXPECT_EQ(counters, (SnippetCounters { 2, 1, 1, 1, 1, 2 }));
}

TEST(Snippets, AMissingFileIsWrittenWithTheDefaultsAndAnExistingOneRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("shortcuts.txt"));
    // A missing file is created holding the default lines, joined and ended by CRLF, in Latin-1.
    const SnippetFile defaults = LoadSnippetFile(name);
    EXPECT_EQ(defaults.CtrlAlt.Captions[Letter('h')], QStringLiteral("HTMLTEXT"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DefaultSnippetLines().join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    file.close();

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes are read as Windows-1252, so 0xE9 comes back as é, and a bare newline also ends a
    // line.
    file.write("q\xe9t\xe9:\xe9t\xe9\n"); // Windows-1252
    file.close();
    const SnippetFile read = LoadSnippetFile(name);
    EXPECT_EQ(read.CtrlAlt.Captions[Letter('q')], QStringLiteral("\u00e9t\u00e9"));
    EXPECT_EQ(read.CtrlAlt.Texts[Letter('q')], QStringLiteral("\u00e9t\u00e9"));
    // The rewritten file alone defines the slots, and no defaults are merged, leaving 25 empty.
    EXPECT_EQ(read.CtrlAlt.Ordinals.count(0), 25);
}
