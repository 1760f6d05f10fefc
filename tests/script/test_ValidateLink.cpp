// The LINK pass: which lines it drops, passes on or leaves for step 2, the option lines and their
// messages, and the SEQUENCE and IMAGEENC blocks.
#include "ValidateFixture.h"

#include "TestFiles.h"

#include "ProjectPaths.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Settings.h"
#include "input/u_DMExcelOEX.h"
#include "script/u_TEngine_Validate_p.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

// Builds the message the pass logs for a malformed option or block line: the syntax text that the
// shared helpers give for the directive's code, followed by the line as written. The tests add the
// "1: " origin in front of it.
QString WrongDirective(const char* name, const QString& line)
{
    return WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(QString::fromLatin1(name)))) + line;
}

// Runs LinkPass directly on chosen working lines instead of a whole validation. It keeps the run,
// its result and its row count so the tests can check them after each call.
class LinkPassTest : public ValidateTest {
protected:
    // DMBase() is shared by every test, so label switches added with AddLabelSwitch (such as [Tab]
    // below) are cleared here; otherwise they would leak into later tests.
    void TearDown() override
    {
        DMBase().LabelSwitchNames.clear();
        DMBase().LabelSwitchValues.clear();
        ValidateTest::TearDown();
    }

    // One call of the pass over the lines; the log it wrote.
    QStringList Pass(const QStringList& lines, int32_t step = 1, bool reset = true)
    {
        deck.SetWorkLines(lines);
        // Only the messages logged after this mark are returned, so each call is checked on its
        // own output even though the log keeps its history.
        const qsizetype before = log.History().size();
        // A new run is built for each call, so Valid() speaks for this call only. The run is kept
        // in m_run for later queries.
        m_run = std::make_unique<ValidationRun>(engine, deck);
        m_result = m_run->LinkPass(step, reset, m_rows);
        return log.History().mid(before);
    }

    std::unique_ptr<ValidationRun> m_run;
    bool m_result = false;
    // Row count that LinkPass writes through its out parameter; it stays -1 until the first call.
    int32_t m_rows = -1;
};

TEST_F(LinkPassTest, CommentsAndOptionLinesLeaveWhileOtherLinesKeepTheirOrigins)
{
    const QStringList logged = Pass(
        { "; note", "[A]=1", "LINKSEP = ;", "labelmerge=on", "TEXT=1,a", "ENDLINK", "linktab=x", "END" });
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_EQ(deck.WorkLines, (QStringList { "[A]=1", "labelmerge=on", "TEXT=1,a", "END" }));
    EXPECT_EQ(deck.LineOrigins, (QStringList { "2", "4", "5", "8" }));
    EXPECT_EQ(deck.LinkSeparator, u';');
    EXPECT_EQ(deck.LinkTab, u"x");
    EXPECT_TRUE(m_result);
    EXPECT_EQ(m_rows, 0);
}

// With reset false, the separator ';' left by earlier work stays. With reset true, the defaults
// come back: ',' as separator, "<b>" as the first style tag, no LINKMULDIS fields and label
// merging off.
TEST_F(LinkPassTest, TheFirstCallStartsTheLinkSettingsAfresh)
{
    deck.LinkSeparator = u';';
    deck.LinkStyleTags[0] = QStringLiteral("[b]");
    deck.LinkMulDisFields = QStringList { "X" };
    deck.LabelMerge = true;
    Pass({ "TEXT=1,a" }, 1, false);
    EXPECT_EQ(deck.LinkSeparator, u';');
    Pass({ "TEXT=1,a" }, 1, true);
    EXPECT_EQ(deck.LinkSeparator, u',');
    EXPECT_EQ(deck.LinkStyleTags[0], u"<b>");
    EXPECT_TRUE(deck.LinkMulDisFields.isEmpty());
    EXPECT_FALSE(deck.LabelMerge);
}

// Step 1 keeps the line waiting, once for each of its two missing files, and still succeeds. In
// step 2 the first missing file stops everything. It is named by its base name only (the "sub\"
// part is dropped), gone.csv is never reported, and the link line leaves the working lines.
TEST_F(LinkPassTest, AMissingFileWaitsInStepOneAndStopsTheValidationInStepTwo)
{
    const QStringList lines { "link = sub\\missing.csv|gone.csv , Name", "TEXT=1,a" };
    EXPECT_TRUE(Pass(lines, 1).isEmpty());
    EXPECT_TRUE(m_result);
    // Once for each file that is missing.
    EXPECT_EQ(deck.WorkLines, (QStringList { lines[0], lines[0], lines[1] }));

    EXPECT_EQ(Pass(lines, 2), (QStringList { "1: Link file not found: missing.csv", "Validation aborted" }));
    EXPECT_FALSE(m_result);
    EXPECT_FALSE(m_run->Valid());
    EXPECT_EQ(deck.WorkLines, QStringList { "TEXT=1,a" });
}

TEST_F(LinkPassTest, AValidationWithAMissingLinkedFileStops)
{
    EXPECT_EQ(Validate({ "CARDS=2", "LINK=data/none.csv" }),
        (QStringList { "2: Link file not found: none.csv", "Validation aborted" }));
    EXPECT_FALSE(deck.Validated);
}

// Which lines step 1 leaves for step 2: a file list of two missing files is passed on twice
// when the line is handled, once when it waits.
TEST_F(LinkPassTest, StepOneLeavesWhatIsNotFinalYet)
{
    // Neither file exists in the working folder, so a link line that is handled now appears twice
    // (once per missing file), and a line that waits appears once.
    const QString link = QStringLiteral("LINK=a.csv|b.csv");
    struct Case {
        QStringList lines;
        QStringList expected;
    };
    // An unknown label in LINKSEP makes both lines wait; once the label is defined, LINKSEP is
    // consumed and the link is handled. A file list given by a known label is handled too. A
    // "{...}" part in a name makes the line wait. LINKPOST=ON holds the link back, and a later OFF
    // releases it, though the ON line stays. A LINKSEP inside a MACRO body is left alone and still
    // makes the link wait.
    const std::vector<Case> cases {
        { { link }, { link, link } },
        { { "LINKSEP=[SEP]", link }, { "LINKSEP=[SEP]", link } },
        { { "[SEP]=;", "LINKSEP=[SEP]", link }, { "[SEP]=;", link, link } },
        { { "[F]=a.csv|b.csv", "LINK=[F]" }, { "[F]=a.csv|b.csv", "LINK=[F]", "LINK=[F]" } },
        { { "LINK=a.csv|{b}.csv" }, { "LINK=a.csv|{b}.csv" } },
        { { "LINKPOST=ON", link }, { "LINKPOST=ON", link } },
        { { "LINKPOST=ON", "LINKPOST=OFF", link }, { "LINKPOST=ON", link, link } },
        { { "MACRO=m", "LINKSEP=[S]", "END", link }, { "MACRO=m", "LINKSEP=[S]", "END", link } },
    };
    for (const Case& c : cases) {
        // Each case is labelled by its lines joined with '/', so a failing case can be told apart
        // in the output.
        EXPECT_TRUE(Pass(c.lines, 1).isEmpty()) << c.lines.join(u'/').toStdString();
        EXPECT_EQ(deck.WorkLines, c.expected) << c.lines.join(u'/').toStdString();
    }
}

TEST_F(LinkPassTest, StepTwoHandlesDeferredOptionsWithTheLabelsKnownThen)
{
    // [SEP] is unknown in step 1, so LINKSEP waits and the default ',' holds.
    Pass({ "LINKSEP=[SEP]" }, 1);
    EXPECT_EQ(deck.LinkSeparator, u',');
    Pass({ "[sep]=\\59\\", "LINKSEP=[SEP]" }, 2, false);
    EXPECT_EQ(deck.LinkSeparator, u';');
    // With no label line in this call, step 2 takes "[SEP]" as plain text and keeps its first
    // character, just as "LINKSEP=;;" keeps ';'.
    Pass({ "LINKSEP=[SEP]" }, 2, false);
    EXPECT_EQ(deck.LinkSeparator, u'[');
}

TEST_F(LinkPassTest, CommandLineLabelsAreKnownFromTheStart)
{
    // A command-line label is matched regardless of case, so both [tab] and [TAB] resolve in step
    // 1. The unknown [NL] keeps LINKNEW waiting in the working lines.
    DMBase().AddLabelSwitch(QStringLiteral("[Tab]"), QStringLiteral("<t>"));
    Pass({ "LINKTAB=[tab][TAB]", "LINKNEW=[NL]" });
    EXPECT_EQ(deck.LinkTab, u"<t><t>");
    EXPECT_EQ(deck.WorkLines, QStringList { "LINKNEW=[NL]" });

    // The script's own line for the label does not replace the command line's value.
    Pass({ "[tab]=x", "LINKTAB=[TAB]" });
    EXPECT_EQ(deck.LinkTab, u"<t>");
}

// Each label doubles the next one, and [L30] is never defined, so expanding [L1] grows past the
// 1,000,000-character limit well before its 29 doublings are done. The single error carries the
// origin of the LINKNEW line, and only its start is checked.
TEST_F(LinkPassTest, LabelsThatKeepDoublingStopWithAnError)
{
    QStringList lines;
    constexpr int32_t labels = 30;
    for (int32_t k = 1; k < labels; ++k)
        lines.append(QStringLiteral("[L%1]=[L%2][L%2]").arg(k).arg(k + 1));
    lines.append(QStringLiteral("LINKNEW=[L1]"));
    const QStringList logged = Pass(lines);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(
        logged[0].startsWith(QStringLiteral("30: Label values make the parameters longer than 1000000")))
        << logged[0].toStdString();
    EXPECT_FALSE(m_run->Valid());
}

TEST_F(LinkPassTest, AnUnusedLinkMultiEntryIsNamedInStepTwo)
{
    // The quoted spelling names the same field, so it is stored only once. Step 2, called with no
    // lines and reset false, then lists the unused field after a line break.
    EXPECT_TRUE(Pass({ "LINKMULTI=Copies", "LINKMULTI=\"Copies\"" }, 1).isEmpty());
    EXPECT_EQ(deck.LinkMultiFields, QStringList { "Copies" });
    EXPECT_EQ(Pass({}, 2, false), QStringList { "LINKMULTI field(s) not used:\nCopies" });
}

// ---- Option lines -------------------------------------------------------------------------

struct OptionCase {
    QStringList lines;
    // Checked against the deck after the pass; true means the option took the expected effect.
    std::function<bool(const TDeck&)> holds;
    QString message = {}; // the one logged line, empty for none
    // Whether the run is still valid afterwards. A bad ON/OFF switch value is logged yet leaves
    // the run valid.
    bool valid = true;
};

TEST_F(LinkPassTest, OptionLinesSetTheDeckOrReportTheirMessage)
{
    const QString lineOne = QStringLiteral("1: ");
    const std::vector<OptionCase> cases {
        { { "LINKSEP=\\59\\" }, [](const TDeck& d) { return d.LinkSeparator == u';'; } },
        { { "LINKSEP=\\ 9 \\" }, [](const TDeck& d) { return d.LinkSeparator == u'\t'; } },
        { { "LINKSEP=\\x\\" }, [](const TDeck& d) { return d.LinkSeparator == u','; } },
        { { "LINKSEP=;;" }, [](const TDeck& d) { return d.LinkSeparator == u';'; } },
        { { "LINKSEP=\\70000\\" }, [](const TDeck& d) { return d.LinkSeparator == u','; } },
        { { "LINKSEP=" }, [](const TDeck& d) { return d.LinkSeparator == u','; },
            lineOne + WrongDirective("LINKSEP", "LINKSEP="), false },
        { { "LINKNEW=<br>" }, [](const TDeck& d) { return d.LinkNewLine == u"<br>"; } },
        { { "LINKENCODE=" }, [](const TDeck& d) { return d.LinkEncode.isEmpty(); } },
        { { "LINKENCCSV=|" }, [](const TDeck& d) { return d.LinkEncodeCsv == u"|"; } },
        { { "LINKBOOL=\"Yes\",No" },
            [](const TDeck& d) { return d.LinkTrue == u"Yes" && d.LinkFalse == u"No"; } },
        { { "LINKBOOL=Yes" }, [](const TDeck& d) { return d.LinkTrue == u"True"; },
            lineOne + WrongDirective("LINKBOOL", "LINKBOOL=Yes"), false },
        { { "LINKRANDOM=on" }, [](const TDeck& d) { return d.LinkRandom; } },
        { { "LINKRANDOM=yes" }, [](const TDeck& d) { return !d.LinkRandom; },
            lineOne + WrongDirective("LINKRANDOM", "LINKRANDOM=yes"), false },
        { { "LINKCSV=utf8" }, [](const TDeck& d) { return d.LinkCsvEncoding == 2; } },
        { { "LINKCSV=UTF16BE" }, [](const TDeck& d) { return d.LinkCsvEncoding == 4; } },
        { { "LINKCSV=UTF-8" }, [](const TDeck& d) { return d.LinkCsvEncoding == 0; },
            lineOne + WrongDirective("LINKCSV", "LINKCSV=UTF-8"), false },
        { { "LINKCOLOR=Lab,fld" },
            [](const TDeck& d) { return d.LinkColors[1] == QStringList { "LAB,FLD" }; } },
        { { "LINKCOLOR=Lab,fld,s" },
            [](const TDeck& d) { return d.LinkColors[3] == QStringList { "LAB,FLD" }; } },
        { { "LINKCOLOR=Lab,fld,X" }, [](const TDeck& d) { return d.LinkColors[1].isEmpty(); },
            lineOne + "Invalid LINKCOLOR parameter <X>, only F/B/N/S (or none) are accepted", false },
        { { "LINKSTYLES=[b],[/b],[i]" },
            [](const TDeck& d) {
                return d.LinkStyleTags[0] == u"[b]" && d.LinkStyleTags[2] == u"[i]"
                    && d.LinkStyleTags[3] == u"</i>";
            } },
        { { "LINKSTYLES=1,2,3,4,5,6,7,8,9,10,11,12,13" },
            [](const TDeck& d) { return d.LinkStyleTags[0] == u"<b>"; },
            lineOne + WrongDirective("LINKSTYLES", "LINKSTYLES=1,2,3,4,5,6,7,8,9,10,11,12,13"), false },
        { { "LINKMULTI=Copies", "LINKMULTI=copies" },
            [](const TDeck& d) { return d.LinkMultiFields == QStringList { "Copies" } && !d.LinkMultiOff; } },
        { { "LINKMULCOPY=ON", "LINKMULDIS=A,\"B C\"" },
            [](const TDeck& d) {
                return !d.LinkMulCopy && d.LinkMulDisFields == QStringList { "A", "B C" };
            } },
        { { "LINKFILTER=Kind=Hero", "LINKFILTER=CLEAR", "LINKFILTER=\"Cost>2\"" },
            [](const TDeck& d) { return d.LinkFilters == QStringList { "Cost>2" }; } },
        { { "LINKFILTER=Hero" }, [](const TDeck& d) { return d.LinkFilters.isEmpty(); },
            lineOne + WrongDirective("LINKFILTER", "LINKFILTER=Hero"), false },
        { { "LINKEXEC=A,\"B\"", "LINKEXEC=A" },
            [](const TDeck& d) {
                return d.LinkExecFields == QStringList { "A", "B", "A" };
            } },
        { { "LINKFILL=ON,3" }, [](const TDeck& d) { return d.LinkFill && d.LinkFillColumns == 3; } },
        { { "LINKFILL=ON,2000000000" }, [](const TDeck& d) { return d.LinkFill && d.LinkFillColumns == 0; },
            lineOne + "Invalid LINKFILL columns <2000000000>, at most 16384 are accepted", false },
        { { "LINKFILL=maybe,4" }, [](const TDeck& d) { return !d.LinkFill && d.LinkFillColumns == 4; },
            lineOne + "Invalid LINKFILL switch value <maybe>, only ON/OFF are accepted" },
        { { "LINKUNI=off", "LINKTRIM=OFF", "LINKFONT=on", "LINKADO=ON", "LINKAUTO=ON" },
            [](const TDeck& d) {
                return !d.LinkUni && !d.LinkTrim && d.LinkFont && d.LinkAdo && d.LinkAuto;
            } },
        { { "LINKUNI=maybe" }, [](const TDeck& d) { return d.LinkUni; },
            lineOne + "Invalid LINKUNI switch value <maybe>, only ON/OFF are accepted" },
        { { "LINKUNI=ON,OFF" }, [](const TDeck& d) { return d.LinkUni; },
            lineOne + WrongDirective("LINKUNI", "LINKUNI=ON,OFF"), false },
        { { "LINKSORT=Name,dn", "LINKSORT=Cost" }, [](const TDeck&) { return true; } },
        { { "LINKSORT=Name,X" }, [](const TDeck&) { return true; },
            lineOne + "Invalid LINKSORT parameter <X>, only D/N are accepted", false },
        { { "LINKREP=a" }, [](const TDeck&) { return true; },
            lineOne + WrongDirective("LINKREP", "LINKREP=a"), false },
        { { "LINKSPLIT=a,b" }, [](const TDeck&) { return true; },
            lineOne + WrongDirective("LINKSPLIT", "LINKSPLIT=a,b"), false },
    };
    for (const OptionCase& c : cases) {
        const std::string name = c.lines.join(u'/').toStdString();
        // The deck is reset between cases, so each case starts from the default link settings
        // whatever the previous one set.
        deck.ResetForValidation(false);
        const QStringList logged = Pass(c.lines);
        EXPECT_EQ(logged, c.message.isEmpty() ? QStringList() : QStringList { c.message }) << name;
        EXPECT_TRUE(c.holds(deck)) << name;
        EXPECT_EQ(m_run->Valid(), c.valid) << name;
        // Every option line leaves the working lines, including those that log an error.
        EXPECT_TRUE(deck.WorkLines.isEmpty()) << name;
    }
}

// ---- SEQUENCE blocks ----------------------------------------------------------------------

struct SequenceCase {
    QStringList lines;
    // Label names come out upper-cased in "[...]", and values of one label are joined by '|'.
    QStringList labels; // "[NAME]=value" of every label the block made
};

TEST_F(LinkPassTest, SequenceBlocksWriteLabelsAndLeaveTheWorkingLines)
{
    // A named block takes each line as it stands, so empty lines and blanks survive. An unnamed
    // block reads "name|value" lines and skips empty ones. MULTI=2 repeats the next value twice,
    // an invalid count gives it once and 0 drops it. TRIMVALUE applies only to the values after
    // it, while names are always trimmed. SEPARATOR may be longer than one character, and a line
    // without the current separator adds nothing.
    const std::vector<SequenceCase> cases {
        { { "SEQUENCE = Title", "Earth", "Moon", "Mars", "ENDSEQUENCE" }, { "[TITLE]=Earth|Moon|Mars" } },
        { { "sequence=Title", "Earth", "", "  Moon ", "endsequence" }, { "[TITLE]=Earth||  Moon " } },
        { { "SEQUENCE", "Title|Earth", "Radius|6.371", "", "Title|Moon", "Radius|1.737", "ENDSEQUENCE" },
            { "[TITLE]=Earth|Moon", "[RADIUS]=6.371|1.737" } },
        { { "SEQUENCE=", "MULTI=2", "text|Two", "MULTI=x", "text|One", "MULTI=0", "text|None",
              "ENDSEQUENCE" },
            { "[TEXT]=Two|Two|One" } },
        { { "SEQUENCE", "Title   |  Earth", "TRIMVALUE=on", "Title   |  Moon  ", "ENDSEQUENCE" },
            { "[TITLE]=  Earth|Moon" } },
        { { "SEQUENCE", "separator=;", "a;x|y", "SEPARATOR=::", "b::c", "b|d", "ENDSEQUENCE" },
            { "[A]=x|y", "[B]=c" } },
    };
    for (const SequenceCase& c : cases) {
        const std::string name = c.lines.join(u'/').toStdString();
        // Labels are cleared before each case, so the list below shows only the labels this block
        // made.
        deck.ClearLabels();
        // The TEXT line after the block shows that only the block itself leaves the working lines.
        EXPECT_TRUE(Pass(c.lines + QStringList { "TEXT=1,a" }).isEmpty()) << name;
        EXPECT_EQ(deck.WorkLines, QStringList { "TEXT=1,a" }) << name;
        QStringList labels;
        for (qsizetype k = 0; k < deck.Labels.Count(); ++k)
            labels.append(deck.Labels.Name(k) + u'=' + deck.Labels.Value(k));
        EXPECT_EQ(labels, c.labels) << name;
    }
}

// A label already set in the deck is extended: the new values follow the old one after '|'.
TEST_F(LinkPassTest, ASequenceExtendsALabelAlreadyKnown)
{
    deck.SetLabel(QStringLiteral("[TITLE]"), QStringLiteral("Sun"));
    Pass({ "SEQUENCE=title", "Earth", "Moon", "ENDSEQUENCE" });
    EXPECT_EQ(*deck.Labels.Find(u"[TITLE]"), u"Sun|Earth|Moon");

    // Not one given on the command line: that value holds for the run.
    DMBase().AddLabelSwitch(QStringLiteral("[Title]"), QStringLiteral("Sun"));
    // AddCommandLineLabels puts the switch back into the emptied label store. A command-line label
    // then keeps its value, and the sequence adds nothing to it.
    deck.ClearLabels();
    deck.AddCommandLineLabels();
    Pass({ "SEQUENCE=title", "Earth", "Moon", "ENDSEQUENCE" });
    EXPECT_EQ(*deck.Labels.Find(u"[TITLE]"), u"Sun");
}

struct BlockErrorCase {
    QStringList lines;
    QString message;
    QStringList workLines;
};

TEST_F(LinkPassTest, BlockErrorsAreReported)
{
    // A closing keyword with no block open is reported at its own line. An unclosed block swallows
    // every line after it. SEQUENCE with two names, or IMAGEENC with none or two, is a syntax
    // error, though a closed block still leaves. MULTI=2000000000 passes the 1,000,000-element cap
    // at the first name.
    const std::vector<BlockErrorCase> cases {
        { { "TEXT=1,a", "ENDSEQUENCE" }, "2: SEQUENCE opening keyword <ENDSEQUENCE> not found",
            { "TEXT=1,a" } },
        { { "ENDIMAGEENC", "TEXT=1,a" }, "1: IMAGEENC opening keyword <ENDIMAGEENC> not found",
            { "TEXT=1,a" } },
        { { "SEQUENCE=T", "a", "TEXT=1,a" }, "1: SEQUENCE closing keyword <ENDSEQUENCE> not found", {} },
        { { "SEQUENCE=a,b", "x", "ENDSEQUENCE", "TEXT=1,a" },
            "1: " + WrongDirective("SEQUENCE", "SEQUENCE=a,b"), { "TEXT=1,a" } },
        { { "IMAGEENC=a.png,b.png", "QUJD", "ENDIMAGEENC", "TEXT=1,a" },
            "1: " + WrongDirective("IMAGEENC", "IMAGEENC=a.png,b.png"), { "TEXT=1,a" } },
        { { "IMAGEENC", "ENDIMAGEENC" }, "1: " + WrongDirective("IMAGEENC", "IMAGEENC"), {} },
        { { "SEQUENCE", "MULTI=2000000000", "a|b", "ENDSEQUENCE" },
            "1: SEQUENCE block gives more than 1000000 elements: stopped at [A]", {} },
    };
    for (const BlockErrorCase& c : cases) {
        const std::string name = c.lines.join(u'/').toStdString();
        EXPECT_EQ(Pass(c.lines), QStringList { c.message }) << name;
        EXPECT_EQ(deck.WorkLines, c.workLines) << name;
        EXPECT_FALSE(m_run->Valid()) << name;
    }
}

// ---- IMAGEENC blocks ----------------------------------------------------------------------

class ImageEncTest : public LinkPassTest {
protected:
    // The temporary folder becomes the current folder, so "pic.png" resolves inside it and the
    // user's own copy there can be checked afterwards.
    void SetUp() override
    {
        LinkPassTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
    }

    QTemporaryDir m_dir;
};

TEST_F(ImageEncTest, TheBlockIsDecodedIntoThePrivateFolderAndTheUsersFileIsLeftAlone)
{
    WriteBytes(m_dir.filePath(QStringLiteral("pic.png")), "the user's own picture");
    const QByteArray bytes("\x89PNG\r\n\x1a\n and some more bytes", 27);
    const QByteArray encoded = bytes.toBase64();
    // The base64 text is split over two lines, so the block's lines must be joined before
    // decoding.
    const QStringList block { QString::fromLatin1(encoded.left(12)), QString::fromLatin1(encoded.mid(12)) };
    EXPECT_TRUE(
        Pass(QStringList { "IMAGEENC=pic.png" } + block + QStringList { "ENDIMAGEENC", "IMAGE=1,pic.png" })
            .isEmpty());
    EXPECT_EQ(deck.WorkLines, QStringList { "IMAGE=1,pic.png" });

    // The embedded file is found both as "PIC.PNG" here and as "pic.png" below, so lookup ignores
    // case.
    ASSERT_NE(deck.EmbeddedFiles.Find(u"PIC.PNG"), nullptr);
    const QString target = *deck.EmbeddedFiles.Find(u"PIC.PNG");
    EXPECT_TRUE(target.startsWith(TempFolder()));
    EXPECT_TRUE(target.endsWith(QStringLiteral("pic.png")));
    EXPECT_EQ(ReadBytes(target), bytes);
    // The decoded copy is written under TempFolder() and listed in TempFiles, while the user's
    // file of the same name keeps its bytes.
    EXPECT_TRUE(deck.TempFiles.contains(target));
    EXPECT_EQ(ReadBytes(m_dir.filePath(QStringLiteral("pic.png"))), QByteArray("the user's own picture"));

    // A second validation writes a file of its own.
    Pass({ "IMAGEENC=pic.png", "QUJD", "ENDIMAGEENC" });
    const QString* second = deck.EmbeddedFiles.Find(u"pic.png");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(*second, target);
    EXPECT_EQ(ReadBytes(*second), QByteArray("ABC"));
}

TEST_F(ImageEncTest, AnUnclosedBlockIsWrittenAndThenReported)
{
    // The block is not closed, so TEXT is taken as block content and nothing remains. The file is
    // still written, and only then is the missing ENDIMAGEENC reported.
    EXPECT_EQ(Pass({ "IMAGEENC=\"sub\\a b.png\"", "QUJD", "TEXT=1,a" }),
        QStringList { "1: IMAGEENC closing keyword <ENDIMAGEENC> not found" });
    EXPECT_TRUE(deck.WorkLines.isEmpty());
    // The quoted name's backslash is stored as '/'. The written file still lands directly in
    // TempFolder(), without a "sub" folder, and its name ends with the name given.
    const QString* target = deck.EmbeddedFiles.Find(u"sub/a b.png");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(QFileInfo(*target).fileName().endsWith(QStringLiteral("a b.png")));
    EXPECT_EQ(QFileInfo(*target).absolutePath() + u'/', TempFolder());
}

// ---- Inline blocks --------------------------------------------------------------------------

TEST_F(LinkPassTest, AnInlineBlockLeftForStepTwoWaitsWithItsLines)
{
    // Under LINKPOST=ON the inline block waits in step 1 with every line of it, from LINK to
    // ENDLINK.
    const QStringList lines { "LINKPOST=ON", "LINK", "Name,Cost", "Axe,3", "ENDLINK", "TEXT=1,a" };
    EXPECT_TRUE(Pass(lines, 1).isEmpty());
    EXPECT_EQ(deck.WorkLines, lines);
}

TEST_F(LinkPassTest, AnInlineBlockHandledNowLeavesTheWorkingLines)
{
    // "LINK=" with an empty value opens an inline block too, and a lower-case "endlink" closes it.
    // The block's data lines leave, and the TEXT line stays last.
    Pass({ "LINK=", "Name,Cost", "Axe,3", "endlink", "TEXT=1,a" }, 1);
    EXPECT_FALSE(deck.WorkLines.contains(QStringLiteral("Axe,3")));
    EXPECT_FALSE(deck.WorkLines.contains(QStringLiteral("endlink")));
    EXPECT_EQ(deck.WorkLines.last(), u"TEXT=1,a");
}

// ---- Linked files read through the pass ---------------------------------------------------

class LinkedFileTest : public LinkPassTest {
protected:
    void SetUp() override
    {
        LinkPassTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The deck's file name and the current folder both point at the temporary folder, so a
        // relative link name finds the files WriteCsv puts there.
        deck.FileName = m_dir.filePath(QStringLiteral("deck.txt"));
        QDir::setCurrent(m_dir.path());
    }

    // A CSV file of a Name and a Cost column with rows data rows.
    void WriteCsv(const QString& name, int32_t rows)
    {
        // Row k gets Name "Cardk" and Cost k*10; for 12 rows the last Cost is 120.
        QByteArray csv("Name,Cost\n");
        for (int32_t k = 1; k <= rows; ++k)
            csv += QStringLiteral("Card%1,%2\n").arg(k).arg(k * 10).toUtf8();
        WriteBytes(m_dir.filePath(name), csv);
    }

    // The lines starting with '[' are the label lines that the pass put in place of a link.
    QStringList LabelLines() const
    {
        QStringList labels;
        for (const QString& line : deck.WorkLines)
            if (line.startsWith(u'['))
                labels.append(line);
        return labels;
    }

    QTemporaryDir m_dir;
};

// Twelve rows make a row count of 12. The link line is replaced in place by one label per column,
// so the first label keeps the link's origin "2" at index 1. The full validation later carries the
// same count into LinkedCards.
TEST_F(LinkedFileTest, AValidatedScriptTakesItsCardCountFromTheLinkedRows)
{
    WriteCsv(QStringLiteral("cards.csv"), 12);
    EXPECT_TRUE(Pass({ "TEXT=1,[Name]", "link = cards.csv", "END" }).isEmpty());
    EXPECT_EQ(m_rows, 12);
    ASSERT_EQ(LabelLines().size(), 2);
    EXPECT_EQ(deck.WorkLines.first(), u"TEXT=1,[Name]");
    EXPECT_EQ(deck.WorkLines.last(), u"END");
    EXPECT_EQ(deck.LineOrigins[1], u"2");
    EXPECT_TRUE(LabelLines()[0].startsWith(QStringLiteral("[Name]=Card1|Card2|")));
    EXPECT_TRUE(LabelLines()[1].endsWith(QStringLiteral("|120")));

    Validate({ "LINK=cards.csv", "TEXT=1,[Name]" });
    EXPECT_EQ(deck.LinkedCards, 12);
}

// Without label merging, separate link lines give the largest count, max(5, 8) = 8. LABELMERGE=ON
// sums them to 5 + 8 = 13, and files joined with '|' on one line are summed without it.
TEST_F(LinkedFileTest, RowsOfSeveralLinkLinesTakeTheLargestOrTheSumWithLabelMerge)
{
    WriteCsv(QStringLiteral("five.csv"), 5);
    WriteCsv(QStringLiteral("eight.csv"), 8);
    Pass({ "LINK=five.csv", "LINK=eight.csv" });
    EXPECT_EQ(m_rows, 8);
    Pass({ "LABELMERGE=ON", "LINK=five.csv", "LINK=eight.csv" });
    EXPECT_EQ(m_rows, 13);
    // The files of one line add up.
    Pass({ "LINK=five.csv|eight.csv" });
    EXPECT_EQ(m_rows, 13);
}

TEST_F(LinkedFileTest, ASortLineActsOnlyOnLinkLinesOfItsOwnCall)
{
    WriteCsv(QStringLiteral("cards.csv"), 3);
    // D sorts the Name column descending: Card3|Card2|Card1.
    Pass({ "LINKSORT=Name,D", "LINK=cards.csv" });
    EXPECT_TRUE(LabelLines()[0].startsWith(QStringLiteral("[Name]=Card3|Card2|Card1")));
    // Here the link waits in step 1, while the sort line is consumed in that call. The step-2 call
    // on the remaining lines therefore sees no sort and keeps file order.
    Pass({ "LINKSORT=Name,D", "LINKPOST=ON", "LINK=cards.csv" }, 1);
    Pass(deck.WorkLines, 2, false);
    EXPECT_TRUE(LabelLines()[0].startsWith(QStringLiteral("[Name]=Card1|Card2|Card3")));
}

// Under LINKADO a workbook's sheet is a table: "Tokens$" and "tokens" name the same one.
TEST_F(LinkedFileTest, LinkAdoReadsASheetByItsTableName)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/cards.xlsx"),
        m_dir.filePath(QStringLiteral("cards.xlsx"))));
    // Both spellings, with and without the trailing '$' and in either case, must give the sheet's
    // two rows under its Token and Value columns.
    for (const char* link : { "LINK=cards.xlsx!Tokens$", "LINK=cards.xlsx!tokens" }) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(Pass({ "LINKADO=ON", QString::fromLatin1(link), "TEXT=1,[Token]" }).isEmpty());
        EXPECT_EQ(m_rows, 2);
        EXPECT_EQ(LabelLines(), (QStringList { "[Token]=Gold|Silver", "[Value]=5|1" }));
    }
}

// A sheet the workbook lacks is named, once, instead of leaving every linked label unknown.
TEST_F(LinkedFileTest, LinkAdoNamesASheetTheWorkbookLacks)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/cards.xlsx"),
        m_dir.filePath(QStringLiteral("cards.xlsx"))));
    // The misspelled sheet must give exactly one message, ending with the sheet and workbook
    // names.
    const QStringList lines = Pass({ "LINKADO=ON", "LINK=cards.xlsx!Tokenz,Token,Value", "TEXT=1,[Token]" });
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("Sheet <Tokenz> not found in <cards.xlsx>")))
        << lines.front().toStdString();
}

// A record whose first cell opens with ";" is disabled, as in a CSV file; a ";" anywhere else is
// data.
TEST_F(LinkedFileTest, LinkAdoDropsDisabledRecords)
{
    // WriteSheet returns an empty string when it succeeds.
    ASSERT_EQ(TDMExcelOEX::WriteSheet(m_dir.filePath(QStringLiteral("rows.xlsx")), QStringLiteral("Data"),
                  { { "Name", "Cost" }, { ";Axe", "3" }, { "Bow;Sling", "5" }, { "Club", ";7" } }),
        QString());
    // Only ";Axe" opens its first cell with ';', so two of the three records remain.
    EXPECT_TRUE(Pass({ "LINKADO=ON", "LINK=rows.xlsx!Data", "TEXT=1,[Name]" }).isEmpty());
    EXPECT_EQ(m_rows, 2);
    EXPECT_EQ(LabelLines(), (QStringList { "[Name]=Bow\\59\\Sling|Club", "[Cost]=5|\\59\\7" }));
}

TEST_F(LinkedFileTest, AnInlineBlockGivesItsRows)
{
    // The header gives two labels and the two data rows give a count of 2. The working lines are
    // then the two labels and the TEXT line, three in all.
    Pass({ "LINK", "Name,Cost", "Axe,3", "Bow,5", "ENDLINK", "TEXT=1,a" });
    EXPECT_EQ(m_rows, 2);
    EXPECT_EQ(LabelLines().size(), 2);
    EXPECT_EQ(deck.WorkLines.last(), u"TEXT=1,a");
    EXPECT_EQ(deck.WorkLines.size(), 3);
}

} // namespace
