// The print services' starting templates: counts, complete examples and the comment prefix.
#include "core/u_StartingTemplates.h"
#include "core/u_TgcCardTypes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Applies the comment prefix to every line of a template.
QStringList WithPrefix(const QStringList& lines, const QString& prefix)
{
    QStringList result;
    for (const QString& line : lines)
        result << ApplyCommentPrefix(line, prefix);
    return result;
}

} // namespace

TEST(StartingTemplates, EachFamilyHasItsCountOfTemplatesAndLines)
{
    struct Case {
        TemplateService Service;
        qsizetype Templates;
        qsizetype Lines;
    };
    // Every template of a service has the same line count.
    const Case cases[] = { { TemplateService::Artscow, 2, 9 }, { TemplateService::PrintPlay, 16, 75 },
        { TemplateService::PrinterStudio, 5, 16 }, { TemplateService::Tgc, 16, 13 } };
    for (const Case& c : cases) {
        const QStringList captions = TemplateCaptions(c.Service);
        ASSERT_EQ(captions.size(), c.Templates);
        for (int index = 0; index < c.Templates; ++index)
            EXPECT_EQ(TemplateLines(c.Service, index).size(), c.Lines) << captions[index].toStdString();
        // An index past the last template or below zero gives an empty list.
        EXPECT_TRUE(TemplateLines(c.Service, int(c.Templates)).isEmpty());
        EXPECT_TRUE(TemplateLines(c.Service, -1).isEmpty());
    }
}

TEST(StartingTemplates, TheGameCrafterCaptionsAreTheCardTypes)
{
    const QStringList captions = TemplateCaptions(TemplateService::Tgc);
    EXPECT_EQ(captions.first(), u"Poker cards 2.5\" x 3.5\""_s);
    EXPECT_EQ(captions.last(), u"Euro poker cards 2.48\" x 3.46\""_s);
    // The captions come from the TgcCardTypes table, checked here directly.
    EXPECT_EQ(QString(TgcCardTypes[12].Caption), u"Euro square cards 70mm x 70mm"_s);
    EXPECT_EQ(TgcCardTypes[1].WidthPx, 1200);
    EXPECT_EQ(QString(TgcCardTypes[15].DeckProduct), u"EuroPokerDeck"_s);
}

TEST(StartingTemplates, TheGameCrafterPokerTemplateIsComplete)
{
    // The rule is the comment prefix followed by 34 hash signs.
    const QString rule = u";"_s + QString(34, u'#');
    // CARDSIZE adds 0.125 inch on each side of 2.5 x 3.5, which at DPI 300 is 825 x 1125 pixels;
    // the red guide sits at that 0.125 inset and the blue one 0.125 further in.
    const QStringList expected { rule, u";Poker cards 2.5 x 3.5 - 825 x 1125"_s, rule, u"UNIT=INCH"_s,
        u"CARDSIZE=2.75,3.75"_s, u"BORDER=NONE"_s, u"DPI=300"_s, QString(), u";Your code here"_s, QString(),
        u";Comment the lines below before uploading"_s,
        u"RECTANGLE=,0.125,0.125,2.5,3.5,#FF0000,empty,0.01"_s,
        u"RECTANGLE=,0.25,0.25,2.25,3.25,#0000FF,empty,0.01"_s };
    // With ";" as the prefix, every marker line becomes a script comment.
    EXPECT_EQ(WithPrefix(TemplateLines(TemplateService::Tgc, 0), u";"_s), expected);
}

TEST(StartingTemplates, ShapedCardsHaveShapedGuides)
{
    EXPECT_EQ(TemplateLines(TemplateService::Tgc, 1).at(11),
        u"POLYGON=1,-0.125,-0.125,4.25,3.75,6,90,#FF0000,empty,0.01"_s);
    EXPECT_EQ(
        TemplateLines(TemplateService::Tgc, 9).at(12), u"ELLIPSE=1,0.25,0.25,3.25,3.25,#0000FF,empty,0.01"_s);
    const QStringList mini = TemplateLines(TemplateService::PrinterStudio, 0);
    // TemplateLines returns the raw marker, and only ApplyCommentPrefix swaps it for a prefix.
    EXPECT_EQ(mini.first(), u"@COMMENT@"_s + QString(34, u'#'));
    EXPECT_EQ(mini.last(), u"ROUNDRECT=1,0.12,0.12,1.75,2.5,#FF0000,empty,0.01,4,6"_s);
}

TEST(StartingTemplates, EveryMarkerBecomesTheStyleButASecondOneStays)
{
    // These lines hold at most one marker each, so none survives.
    for (const QString& line : WithPrefix(TemplateLines(TemplateService::Artscow, 1), u"'"_s))
        EXPECT_FALSE(line.contains(u"@COMMENT@"_s)) << line.toStdString();
    EXPECT_EQ(WithPrefix(TemplateLines(TemplateService::Artscow, 1), u"'"_s).at(1),
        u"'Mini cards 2 x 2.5 - 600 x 750"_s);
    // Only the first marker in a line is replaced.
    EXPECT_EQ(ApplyCommentPrefix(u"@COMMENT@a @COMMENT@b"_s, u"'"_s), u"'a @COMMENT@b"_s);
    // A line without a marker is returned unchanged.
    EXPECT_EQ(ApplyCommentPrefix(u"IMAGE=1"_s, u"'"_s), u"IMAGE=1"_s);
}

TEST(StartingTemplates, ThePrintAndPlayPokerSheetIsComplete)
{
    // This sheet places 18 cards, three columns by six rows, on a 12 x 18 canvas.
    const QStringList lines = WithPrefix(TemplateLines(TemplateService::PrintPlay, 0), u";"_s);
    ASSERT_EQ(lines.size(), 75);
    // Entries 50 to 74 are blank padding up to the common count of 75.
    for (int line = 50; line < 75; ++line)
        EXPECT_TRUE(lines[line].isEmpty()) << line;
    // Columns step by 3.75 and rows by 2.75, so [r2] = 0.783 + 2.75 = 3.533, and the images pass
    // [h] before [w] with a 90 turn.
    const QStringList head { u"UNIT=INCH"_s, u"BORDER=NONE"_s, QString(), u"[w]=2.667"_s, u"[h]=3.667"_s,
        QString(), u"[c1]=0.417"_s, u"[c2]=4.167"_s, u"[c3]=7.917"_s, QString(), u"[r1]= 0.783"_s,
        u"[r2]= 3.533"_s, u"[r3]= 6.283"_s, u"[r4]= 9.033"_s, u"[r5]=11.783"_s, u"[r6]=14.533"_s, QString(),
        u";use multiples of 18 as the number of cards"_s, u"[cards]=18"_s, QString(), u"CARDSIZE=[w],[h]"_s,
        u"CANVASSIZE=12,18"_s, QString(), u";Your code here"_s, QString(),
        u";Comment the two lines below before uploading"_s,
        u"ROUNDRECT=1-[cards],0.0835,0.0835,2.5,3.5,#000000,EMPTY,0.02"_s,
        u"ROUNDRECT=1-[cards],0.167,0.167,2.333,3.333,#FF0000,EMPTY,0.02"_s, QString(),
        u"SAVE=1-[cards],\"card{\u00A7Z000}.png\""_s, u"CANVASWORK=1-[cards]$abcdefghijklmnopqr>r"_s,
        u"IMAGE=0,\"card{(\u00A7-17)Z000}.png\",[c3],[r1],[h],[w],90"_s,
        u"IMAGE=0,\"card{(\u00A7-16)Z000}.png\",[c3],[r2],[h],[w],90"_s };
    EXPECT_EQ(lines.mid(0, head.size()), head);
    // The IMAGE offsets run from -17 for the first card up to no offset for the eighteenth.
    EXPECT_EQ(lines[42], u"IMAGE=0,\"card{(\u00A7-6)Z000}.png\",[c2],[r6],[h],[w],90"_s);
    EXPECT_EQ(lines[48], u"IMAGE=0,\"card{(\u00A7)Z000}.png\",[c1],[r6],[h],[w],90"_s);
    EXPECT_EQ(lines[49], u"SAVE=0,\"poker page{(\u00A7\u00A318)Z00}.png\""_s);
}

TEST(StartingTemplates, TheMiniAndBridgeSheetsHaveTheirOwnLines)
{
    const QStringList mini = TemplateLines(TemplateService::PrintPlay, 11);
    const QStringList miniExpected { u"[c1a]=0.407"_s, u"[c2a]=4.157"_s, u"[c3a]=7.907"_s, QString(),
        u"[c1b]=2.24"_s, u"[c2b]=5.99"_s, u"[c3b]=9.74"_s, QString() };
    // The mini sheet has two column sets, a and b, each set stepping by 3.75, with b 1.833 to the
    // right of a.
    EXPECT_EQ(mini.mid(6, 8), miniExpected);
    EXPECT_TRUE(mini.contains(u"[cards1]=1-[cards]$ab>a"_s));
    const qsizetype canvas = mini.indexOf(u"CANVASSIZE=12,18"_s);
    EXPECT_EQ(mini[canvas + 1], u"@COMMENT@Your code here"_s);
    EXPECT_EQ(mini[canvas + 3], u"@COMMENT@Comment the four lines below before uploading"_s);
    EXPECT_EQ(mini[canvas + 6], u"ROUNDRECT=[cards2],0,0.0835,1.75,2.5,#000000,EMPTY,0.02"_s);
    EXPECT_EQ(mini[canvas + 7], u"ROUNDRECT=[cards2],0.0835,0.167,1.583,2.333,#FF0000,EMPTY,0.02"_s);
    // Mini cards are placed with [w] before [h] and no turn.
    EXPECT_TRUE(mini.contains(u"IMAGE=0,\"card{(\u00A7-34)Z000}.png\",[c1b],[r1],[w],[h]"_s));
    EXPECT_TRUE(mini.contains(u"CANVASWORK=1-[cards]$abcdefghijklmnopqrstuvwxyz0123456789>9"_s));
    EXPECT_EQ(mini.last(), u"SAVE=0,\"mini page{(\u00A7\u00A336)Z00}.png\""_s);

    EXPECT_TRUE(TemplateLines(TemplateService::PrintPlay, 1)
                    .contains(u"@COMMENT@Comment the two lines below before uploading',"_s));
    // The last template, index 15, has its own first row at 0.16.
    const QStringList tarot = TemplateLines(TemplateService::PrintPlay, 15);
    EXPECT_TRUE(tarot.contains(u"[r1]= 0.16"_s));
    EXPECT_TRUE(tarot.contains(u"IMAGE=0,\"card{(\u00A7-11)Z000}.png\",[c2],[r1],[h],[w],90"_s));
}
