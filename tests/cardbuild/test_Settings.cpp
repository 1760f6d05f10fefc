// The setting directives, counters and dice at build time: what each leaves in the deck after
// the cards it ran for, what Build resets before the next card, and their messages.
#include "cardbuild/BuildFixture.h"

#include "core/u_Random.h"
#include "output/u_ImageWriters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <tuple>

namespace {

using Field = std::function<QString(const TDeck&)>;

// QString::number prints 2.5 as "2.5" and 1.0 as "1", and booleans passed in become 1 or 0.
QString Num(double value)
{
    return QString::number(value);
}

// Each case builds a deck from one line over Cards cards, reads fields back as text with Read, and
// compares the result to Expected.
struct SettingCase {
    const char* Line;
    int32_t Cards; // the deck is built with this many cards; the field is read after the last
    Field Read;
    const char* Expected;
};

TEST_F(BuildTest, SettingDirectivesLeaveTheirValueForTheRestOfTheCard)
{
    const SettingCase cases[] = {
        { "BASERANGE=1,OFF", 1, [](const TDeck& d) -> QString { return Num(d.BaseRange); }, "2" },
        { "CMYK=1,ON,,CMYK,90", 1,
            [](const TDeck& d) -> QString { return Num(d.Cmyk) + ' ' + Num(d.JpegColorSpace) + ' ' + Num(d.JpegQuality); },
            "1 3 90" },
        { "DEPTH=1,16", 1, [](const TDeck& d) -> QString { return Num(d.CardDepth); }, "2" },
        { "DEPTH=1,4", 2, [](const TDeck& d) -> QString { return Num(d.CardDepth); }, "3" }, // card 2 starts at 24 bits
        { "FLAGS=1,rectangle, xy ", 1, [](const TDeck& d) -> QString { return d.DirectiveFlags.value("RECTANGLE"); }, "XY" },
        { "FLAGS=2,RECTANGLE,XY", 3, [](const TDeck& d) -> QString { return Num(d.DirectiveFlags.size()); }, "0" },
        { "LIMIT=1,ON", 1, [](const TDeck& d) -> QString { return Num(d.AutoLimit); }, "1" },
        { "ORIGIN=1,1,2", 1,
            [](const TDeck& d) -> QString {
                // Percentages left out read as 100 and a width left out as 0.
                return Num(d.OriginX) + ' ' + Num(d.OriginY) + ' ' + Num(d.OriginPercentX) + ' '
                    + Num(d.OriginPercentY) + ' ' + Num(d.OriginWidth);
            },
            "1 2 100 100 0" },
        { "ORIGIN=1,0,0,50", 1, [](const TDeck& d) -> QString { return Num(d.OriginPercentX) + ' ' + Num(d.OriginPercentY); },
            "50 50" },
        { "ORIGIN=1,0,0,50,25,3,{1+1}", 1,
            [](const TDeck& d) -> QString {
                // A single percentage, as in the case above, serves both axes; here 25 is given
                // for Y, and the height {1+1} is evaluated to 2.
                return Num(d.OriginPercentY) + ' ' + Num(d.OriginWidth) + ' ' + Num(d.OriginHeight);
            },
            "25 3 2" },
        { "ORIGIN=1,1,1", 2, [](const TDeck& d) -> QString { return Num(d.OriginX) + ' ' + Num(d.OriginY); }, "0 0" },
        { "PNGCOMP=1,9,PAETH", 1,
            [](const TDeck& d) -> QString { return Num(d.PngCompression) + ' ' + Num(d.PngCompressionSet) + ' ' + Num(d.PngFilter); },
            "9 1 4" },
        { "PNGCOMP=1,best,NONE", 1,
            [](const TDeck& d) -> QString { return Num(d.PngCompression) + ' ' + Num(d.PngCompressionSet) + ' ' + Num(d.PngFilter); },
            "7 0 1" },
        { "RANGE=2", 1, [](const TDeck& d) -> QString { return Num(d.RangeOffset); }, "2" },
        { "SET=1,name,{1+2}", 1, [](const TDeck& d) -> QString {
              // SET keeps its value under the upper-case name in brackets, evaluated from {1+2}; a
              // missing label gives an empty string, so the check fails rather than dereferencing
              // null.
              const QString* value = d.Labels.Find(u"[NAME]");
              return value ? *value : QString();
          }, "3" },
        { "STORE=1,OFF", 1, [](const TDeck& d) -> QString { return Num(d.StoreCards); }, "0" },
        { "STORE=1,OFF", 2, [](const TDeck& d) -> QString { return Num(d.StoreCards); }, "0" }, // kept from card to card
        { "TAG=1,gold,2.5", 1, [](const TDeck& d) -> QString { return Num(d.GetTagValue(1, "GOLD")); }, "2.5" },
        { "TAG=1,gold,lots", 1, [](const TDeck& d) -> QString { return Num(d.TagNameCount()) + ' ' + Num(d.GetTagValue(1, "GOLD")); },
            "1 0" },
        { "COUNTER=1,A,5,2,9", 1,
            [](const TDeck& d) -> QString {
                // The reset value takes the start value 5 when none is given, and setting the
                // counter marks it initialised.
                const TarCounter& a = d.Counters.Counters[0];
                return Num(a.Value) + ' ' + Num(a.Increment) + ' ' + Num(a.Limit) + ' ' + Num(a.Reset) + ' '
                    + Num(a.Initialized);
            },
            "5 2 9 5 1" },
        { "COUNTER=1,AA,2.5", 1,
            [](const TDeck& d) -> QString { return Num(d.Counters.CountersFl[0].Value) + ' ' + Num(d.Counters.Counters[0].Value); },
            "2.5 0" },
        { "COUNTER=1,B,1.6", 1, [](const TDeck& d) -> QString { return Num(d.Counters.Counters[1].Value); }, "2" },
        { "DICE=1,B,1-6", 1,
            [](const TDeck& d) -> QString {
                // DICE turns counter B, index 1, into a die with its range kept as text and a dice
                // number of "1" when none is given.
                const TarCounter& b = d.Counters.Counters[1];
                return Num(b.IsDice) + ' ' + b.DiceRange + ' ' + b.DiceNumber;
            },
            "1 1-6 1" },
        { "DICE=1,B,1-6,2,+1+,4,3,2", 1,
            [](const TDeck& d) -> QString {
                // The parameters after the range go, in order, to number, flags, the two defaults
                // and reroll.
                const TarCounter& b = d.Counters.Counters[1];
                return b.DiceNumber + ' ' + b.DiceFlags + ' ' + Num(b.Default1) + ' ' + Num(b.Default2) + ' '
                    + Num(b.Reroll);
            },
            "2 +1+ 4 3 2" },
        { "COLORS=1,#FF0000", 1, [](const TDeck& d) -> QString { return d.ColorVarZ; }, "#FF0000" },
        { "COLORS=1-2,,#00FF00|#0000FF", 2, [](const TDeck& d) -> QString { return d.ColorVarY; }, "#0000FF" },
        { "COLORS=1,#FF0000=0", 1, [](const TDeck& d) -> QString { return d.ColorVarZ; }, "#FFFFFF" },
        { "COLORS=1,#FFFFFF>#111111<#222222", 1, [](const TDeck& d) -> QString { return d.ColorVarZ; }, "#111111" },
        { "COLORS=1,#FF0000++0--50", 1, [](const TDeck& d) -> QString { return d.ColorVarZ; }, "#800000" },
    };
    for (const SettingCase& c : cases) {
        Build({ c.Line }, c.Cards);
        // The failure message names the line and the card count, so one bad case among the many is
        // easy to find.
        EXPECT_EQ(c.Read(deck), QString::fromUtf8(c.Expected)) << c.Line << " on " << c.Cards << " cards";
    }
}

// Values the directive check refuses (the line is then skipped) still meet a handler that falls
// back, when a build is handed such a line directly.
TEST_F(BuildTest, SettingHandlersFallBackOnValuesTheCheckRefuses)
{
    // A build with no lines readies the deck before the handlers are called directly with values
    // the check would have refused.
    Build({}, 1);
    // Quotes are stripped from the profile name, while the unknown colour space and the
    // non-numeric quality fall back to 0 and 80.
    EXPECT_TRUE(engine.DoCmyk(deck, "1,ON,\"my profile.icc\",SPACE,x", 1, true, 0));
    EXPECT_EQ(deck.CmykProfile + ' ' + Num(deck.JpegColorSpace) + ' ' + Num(deck.JpegQuality), "my profile.icc 0 80");
    // A compression of 12 falls back to 6, with filter 1.
    EXPECT_TRUE(engine.DoPngComp(deck, "1,12", 1, true, 0));
    EXPECT_EQ(Num(deck.PngCompression) + ' ' + Num(deck.PngFilter), "6 1");
}

TEST_F(BuildTest, AnUnsupportedDepthIsReportedOncePerCardAndKeeps24Bits)
{
    // The directive runs on cards 1 and 2 of 3, so the message, prefixed by its line number 1,
    // appears twice; the depth stays 24 bits, and the stored card's image depth is 32.
    const QStringList history = Build({ "DEPTH=1-2,12" }, 3);
    EXPECT_EQ(history.count("1: Invalid bitplane depth <12>, only 4, 8, 16, or 24 is allowed"), 2);
    EXPECT_EQ(deck.CardDepth, Depth24Bit);
    EXPECT_EQ(StoredCard(1).depth(), 32);
}

TEST_F(BuildTest, CountersKeepTheirValuesFromCardToCardAndTraceTheirSettings)
{
    Build({ "COUNTER=1,A,0,1,3", "COUNTER=2,AA,1.5" }, 3);
    // CounterLog gets an entry only on the card where a counter is set, so cards 2 and 3 add
    // nothing.
    EXPECT_EQ(deck.CounterLog, (QStringList { "1) A ==> 0", "2) AA ==> 1.5" }));
    EXPECT_TRUE(deck.Counters.Counters[0].Initialized);
    // A letter beyond J changes nothing and still runs.
    const TarCounters before = deck.Counters;
    EXPECT_TRUE(engine.DoCounter(deck, "1,K,5", 1, false, 0));
    EXPECT_TRUE(engine.DoDice(deck, "1,K,1-6", 1, false, 0));
    // Defaults that are no integers.
    EXPECT_TRUE(engine.DoDice(deck, "1,C,1-6,2,+,x,y,z", 1, false, 0));
    const TarCounter& c = deck.Counters.Counters[2];
    EXPECT_EQ(std::tuple(c.Default1, c.Default2, c.Reroll), std::tuple(1, 1, 0));
    for (int i = 0; i < CounterCount; ++i) {
        if (i == 2)
            continue;
        EXPECT_EQ(deck.Counters.Counters[size_t(i)].Value, before.Counters[size_t(i)].Value);
        EXPECT_EQ(deck.Counters.Counters[size_t(i)].IsDice, before.Counters[size_t(i)].IsDice);
    }
}

TEST_F(BuildTest, ColorsTraceEveryVariablePerCard)
{
    Build({ "COLORS=1-2,#FF0000|#00FF00,#0000FF" }, 2);
    // One ColorsLog entry per card, each listing all five variables from Z down to V, with those
    // never set shown as #000000.
    ASSERT_EQ(deck.ColorsLog.size(), 2);
    EXPECT_EQ(deck.ColorsLog[1],
        "2) #ZZZZZZ = #00FF00\n2) #YYYYYY = #0000FF\n2) #XXXXXX = #000000\n2) #WWWWWW = #000000\n"
        "2) #VVVVVV = #000000");
}

TEST_F(BuildTest, ColorsReadTheCardAndLaterColoursReadTheVariables)
{
    // A 1 x 1 cm card at 254 DPI is 100 x 100 pixels; the left half red, the right quarter navy.
    const QStringList lines { "CARDSIZE=1,1", "DPI=254", "BORDER=NONE",
        "RECTANGLE=1,0,0,0.5,1,#FF0000,#FF0000", "RECTANGLE=1,0.75,0,0.25,1,#000080,#000080",
        "COLORS=1,#0.2\u00E70.5,#0.6\u00E7200,#0\u00E70\u00E71\u00E71,#0.9\u00E70.5-10,#0\u00E70\u00E71\u00E71\u00E70\u00E760",
        "RECTANGLE=1,0,0,0.1,0.1,#ZZZZZZ,#YYYYYY" };
    Build(lines, 1);
    EXPECT_EQ(deck.ColorVarZ, "#FF0000");
    EXPECT_EQ(deck.ColorVarY, "#FFFFFF") << "a point beyond the card reads the nearest pixel";
    EXPECT_EQ(deck.ColorVarX, "#FF0000") << "half the card is red";
    EXPECT_EQ(deck.ColorVarV, "#000080") << "navy is the most used colour of brightness up to 60 %";
    EXPECT_NE(deck.ColorVarW, "#000080") << "the modifier lowers the navy's saturation";
    const QImage card = StoredCard(1);
    // Going by these checks, the first colour shows at the last rectangle's corner pixel and the
    // second inside it.
    EXPECT_EQ(card.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(card.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(BuildTest, OriginMovesLaterShapesOnlyOnItsCard)
{
    // The origin of 1, 1 cm moves the red square by 100 pixels on card 1 only, so its 0 to 50 span
    // becomes 100 to 150; card 2 draws it at 0.
    const QStringList lines { "CARDSIZE=2,2", "DPI=254", "BORDER=NONE", "ORIGIN=1,1,1",
        "RECTANGLE=1-2,0,0,0.5,0.5,#FF0000,#FF0000" };
    Build(lines, 2);
    EXPECT_EQ(StoredCard(1).pixel(120, 120) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(StoredCard(1).pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(StoredCard(2).pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(BuildTest, FlagsOnOneCardChangeTheLinesOfThatCardOnly)
{
    // FLAGS changes the DICE flags on its own card only: with the override on card 2, card 3 ends
    // with the line's own "+"; with it on card 3, the last card ends with "*".
    Build({ "FLAGS=2,DICE,-+*", "DICE=1-3,B,1-6,1,+" }, 3);
    EXPECT_EQ(deck.Counters.Counters[1].DiceFlags, "+") << "card 3 has no override";
    Build({ "FLAGS=3,DICE,-+*", "DICE=1-3,B,1-6,1,+" }, 3);
    EXPECT_EQ(deck.Counters.Counters[1].DiceFlags, "*");
}

TEST_F(BuildTest, SeedRangeReseedsTheSharedGeneratorOrRecordsAClockSeed)
{
    // A nonzero seed is passed straight to the shared generator. A seed of 0 logs one "SEEDRANGE
    // (card) seed" line per card instead.
    Build({ "SEEDRANGE=1,77" }, 1);
    EXPECT_EQ(ScriptRandom::Process().Seed(), 77u);
    const QStringList history = Build({ "SEEDRANGE=1-3,0" }, 3);
    EXPECT_EQ(history.filter(QRegularExpression("^SEEDRANGE \\(\\d\\) \\d+$")).size(), 3);
}

class LogFileTest : public BuildTest {
protected:
    // The temporary folder serves as the script folder, so LOG files written beside the script
    // land there.
    void SetUp() override
    {
        BuildTest::SetUp();
        deck.Folder = m_dir.path();
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(LogFileTest, LogAppendsLinesBesideTheScriptAndClearsFilesWithoutText)
{
    WriteBytes(Path("old.txt"), "stale\n");
    const QString counter = QStringLiteral("COUNTER=1,A,0,1,3");
    Validate({ counter, "LOG=1-5,c.txt,{A}", "LOG=1,old.txt", "LOG=1,,text", "LOG=1,sub/d.txt,#FF0000" });
    deck.Folder = m_dir.path();
    SetCards(5);
    engine.Build(deck);
    // Counter A starts at 0, steps by 1 and goes back to 0 on reaching its limit 3, so five cards
    // log 0, 1, 2, 0, 1. A LOG line without text deletes its file.
    EXPECT_EQ(ReadBytes(Path("c.txt")), QByteArray("0\n1\n2\n0\n1\n"));
    EXPECT_FALSE(QFileInfo::exists(Path("old.txt")));
    // With no file name the text goes to the log itself, without the "1: " origin.
    EXPECT_TRUE(log.History().contains("text")) << "without a line origin";
    EXPECT_EQ(ReadBytes(Path("sub/d.txt")), QByteArray("#FF0000\n"));
}

TEST_F(LogFileTest, LogCopiesTheLogSoFarAndReportsAFolderItCannotMake)
{
    WriteBytes(Path("blocker"), "a file where a folder would go");
    // The second parameter of the first line makes LOG copy the log written so far; blocker is a
    // file, so the folder for x.txt cannot be made and the second line reports it.
    Validate({ "LOG=1,log.txt,Quarvex.log", "LOG=1,blocker/x.txt,line" });
    deck.Folder = m_dir.path();
    SetCards(1);
    engine.Build(deck);
    EXPECT_TRUE(ReadBytes(Path("log.txt")).contains("Building deck..."));
    EXPECT_TRUE(log.History().contains("2: Unable to write LOG file <" + Path("blocker/x.txt") + ">"));
}

TEST_F(LogFileTest, FolderResolvesAgainstTheScriptsFolderAndLeavesTheCurrentFolder)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("a/b"));
    deck.FileName = Path("deck.txt");
    const QString current = QDir::currentPath();
    // Each relative FOLDER resolves against the folder of deck.FileName, and one that does not
    // exist leaves Folder unchanged; the process's current folder is never touched.
    engine.DoFolder(deck, "a");
    EXPECT_EQ(deck.Folder, Path("a"));
    engine.DoFolder(deck, "a/b");
    EXPECT_EQ(deck.Folder, Path("a/b")) << "relative to the script's folder, not the last FOLDER";
    engine.DoFolder(deck, "missing");
    EXPECT_EQ(deck.Folder, Path("a/b"));
    EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(LogFileTest, CmykTakesTheProfileEmbeddedInAJpegAtOnce)
{
    const QByteArray profile(3000, 'p');
    WriteBytes(Path("profile.icc"), profile);
    ImageWriteOptions options;
    options.IccProfile = Path("profile.icc");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(bool(SaveJpegFile(picture, Path("look.jpg"), options)));
    ASSERT_TRUE(bool(SaveJpegFile(picture, Path("plain.jpg"), {})));

    // A JPEG with an embedded profile has it written out as look.icm beside it, and that becomes
    // the CMYK profile at once.
    EXPECT_TRUE(engine.DoCmyk(deck, "1,ON,look.jpg", 1, false, 0));
    EXPECT_EQ(deck.CmykProfile, Path("look.icm")) << "used on the card it was extracted on";
    EXPECT_EQ(ReadBytes(Path("look.icm")), profile);
    EXPECT_TRUE(deck.Cmyk);

    deck.CmykProfile.clear();
    // A JPEG without a profile logs a message under the line number passed in, 0, and leaves the
    // profile empty with no .icm written.
    EXPECT_TRUE(engine.DoCmyk(deck, "1,ON,plain.jpg", 1, false, 0));
    EXPECT_TRUE(deck.CmykProfile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("plain.icm")));
    EXPECT_TRUE(log.History().contains("0: No colour profile in <plain.jpg>"));
}

TEST_F(LogFileTest, HtmlWorkFilesGoAfterEachCardAndEveryTemporaryFileAfterTheBuild)
{
    WriteBytes(Path("work.html"), "<p>");
    WriteBytes(Path("flagged.png"), "png");
    deck.TempFiles = QStringList { Path("work.html"), Path("flagged.png") };
    // With false, only the HTML work file is deleted: the PNG and both list entries stay, and a
    // full build afterwards deletes the rest and empties the list.
    deck.DeleteTempFiles(false);
    EXPECT_FALSE(QFileInfo::exists(Path("work.html")));
    EXPECT_TRUE(QFileInfo::exists(Path("flagged.png")));
    EXPECT_EQ(deck.TempFiles.size(), 2);
    Build({ "; nothing" }, 1);
    EXPECT_FALSE(QFileInfo::exists(Path("flagged.png")));
    EXPECT_TRUE(deck.TempFiles.isEmpty());
}

} // namespace
