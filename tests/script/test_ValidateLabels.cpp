// The label pass: definitions with flags, counts, combinations and "%" forms, references with
// part selectors, prefixes and groups, frame references, and the pass's own directives.
#include "ValidateFixture.h"

#include "core/u_Function_Geometry.h"
#include "deck/u_TListFrame.h"

namespace {

const QChar kOpen(1);
const QChar kClose(2);

class LabelTest : public ValidateTest {
protected:
    // The log lines of this validation only.
    QStringList Validate(const QStringList& lines)
    {
        const qsizetype before = log.History().size();
        return ValidateTest::Validate(lines).mid(before);
    }
    QString Label(const QString& name) const
    {
        const QString* value = deck.Labels.Find(name);
        return value ? *value : QStringLiteral("<none>");
    }
    // The working line that begins with prefix, or "<none>".
    QString WorkLine(const QString& prefix) const
    {
        for (const QString& line : deck.WorkLines)
            if (line.startsWith(prefix))
                return line;
        return QStringLiteral("<none>");
    }
    bool LogHas(const QStringList& log, const QString& text) const
    {
        for (const QString& line : log)
            if (line.contains(text))
                return true;
        return false;
    }
};

TEST_F(LabelTest, DefinitionsBuildTheirValues)
{
    const struct {
        const char* Line;
        const char* Name;
        const char* Value;
    } cases[] = {
        { "[a]=1|2|3", "[A]", "1|2|3" },
        { "[b]3=x", "[B]", "xxx" },
        { "[b]3=x|y", "[B]", "x|y|x|y|x|y" },
        { "[b]-2=x|y|z", "[B]", "x|y" },
        { "[b]0=x", "[B]", "" },
        { "C[c]2=a|b|c", "[C]", "ab|ac|bc" },
        { "C[c]5=a|b|c", "[C]", "abc" },
        { "P[p]2=a|b|c", "[P]", "ab|ac|ba|bc|ca|cb" },
        { "CR[r]2=a|b", "[R]", "aa|ab|bb" },
        { "PR[r]2=a|b", "[R]", "aa|ab|ba|bb" },
        { "E[e]3=a|b|c", "[E]", "bca|cab" },
        { "F[f]2=a|b|c|d", "[F]", "ab|bc|cd|da" },
        { "B[g]2=a|b|c|d", "[G]", "ab|da|cd|bc" },
        { "CR[r]2;A:1=a|b", "[R]", "ab" },
        { "PR[r]2;A:1-2;B:0=a|b", "[R]", "aa" },
        { "CK2[k]2=a|b|c", "[K]", "ab|ac" },
        { "PX[x]2=a|b|c", "[X]", "ab|ac|bc" },
        { "PRI[i]2=a|b", "[I]", "ab|ba" },
        { "PRO[o]2=a|b", "[O]", "aa|bb" },
        { "PRS[s]2=a|b|c", "[S]", "aa|ab" },
        { "FD[w]1=a|b|a", "[W]", "a|b" },
        { "C[sp]2;SPOT:1,0=a|b|c|d", "[SP]", "ab|cd" },
        { "A[s]=c|a|B", "[S]", "a|B|c" },
        { "Z[s]=c|a|B", "[S]", "c|B|a" },
        { "C[q]2=\"a|b|c\"", "[Q]", "\"ab|ac|bc\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const QStringList log = Validate({ QString::fromUtf8(c.Line) });
        EXPECT_EQ(Label(c.Name), QString::fromUtf8(c.Value));
        EXPECT_TRUE(deck.Validated) << log.join(u'\n').toStdString();
    }
    Validate({ "P[p]2=a|b|c|d" });
    EXPECT_EQ(Label("[P]").split(u'|').size(), 12);
}

TEST_F(LabelTest, RandomLabelsKeepTheirFirstValueAndFollowTheSeed)
{
    const QStringList script { "[s]=42", "SEED=[s]", "NC[n]2=a|b|c|d|e|f", "CT3[t]2=a|b|c|d" };
    Validate(script);
    const QString shuffled = Label("[N]");
    const QString drawn = Label("[T]");
    EXPECT_EQ(shuffled.split(u'|').size(), 15);
    EXPECT_EQ(drawn.split(u'|').size(), 3);
    Validate(script);
    EXPECT_EQ(Label("[N]"), shuffled);
    EXPECT_EQ(Label("[T]"), drawn);
    QStringList sorted = shuffled.split(u'|');
    sorted.sort();
    Validate({ "C[c]2=a|b|c|d|e|f" });
    EXPECT_EQ(sorted.join(u'|'), Label("[C]"));
}

TEST_F(LabelTest, PercentDefinitions)
{
    Validate(
        { "[d]%=5", "[l_x]%,X,A|B|C=value x", "[n_#]%,#,1,3=#", "[m_#]%,#,3,1,-1=#", "[one_#]%,#,5,1=#" });
    EXPECT_EQ(Label("[D]"), u"5");
    EXPECT_EQ(Label("[L_A]"), u"value A");
    EXPECT_EQ(Label("[L_C]"), u"value C");
    EXPECT_EQ(Label("[N_3]"), u"3");
    EXPECT_EQ(Label("[ONE_5]"), u"5");
    EXPECT_EQ(Label("[ONE_4]"), u"<none>");
    const QStringList names = deck.LabelNames();
    EXPECT_LT(names.indexOf("[M_3]"), names.indexOf("[M_1]"));

    // A label given on the command line overrides every definition of it for the run, in
    // either step, whatever the form of the definition; the others see its value.
    DMBase().AddLabelSwitch("[D]", "7");
    DMBase().AddLabelSwitch("[F]", "a|b");
    Validate({ "[d]%=5", "[e]%=[d]x", "[f]=x|y|z", "N[f]2=q|r", "[g]=[f]-" });
    DMBase().LabelSwitchNames.clear();
    DMBase().LabelSwitchValues.clear();
    EXPECT_EQ(Label("[D]"), u"7");
    EXPECT_EQ(Label("[E]"), u"7x");
    EXPECT_EQ(Label("[F]"), u"a|b");
    EXPECT_EQ(Label("[G]"), u"a|b-");
    EXPECT_TRUE(deck.Validated);

    // Conditions: a single one decides; a "|" list takes each position's comparison.
    Validate({ "[yes]%1>0=on", "[no]%1>2=on", "[k]=1|2|3", "[old]=a|b|c", "[old]%[k]>1=x|y|z" });
    EXPECT_EQ(Label("[YES]"), u"on");
    EXPECT_EQ(Label("[NO]"), u"<none>");
    EXPECT_EQ(Label("[OLD]"), u"a|y|z");
}

TEST_F(LabelTest, ReferencesExpand)
{
    const QStringList defs { "[a]=x|y|z", "[b]=x|y", "[c]=abc", "[d]=b2|c2", "[b2]=1|2", "[c2]=3|4",
        "[e]=1|2", "[f]=10|20", "[n1]=a|b", "[n2]=c|d" };
    const struct {
        const char* Line;
        QString Expected;
    } cases[] = {
        { "[t]=[a]-", QStringLiteral("[T]=") + kOpen + "x|y|z" + kClose + "-" },
        { "[t]=[a]", QStringLiteral("[T]=") + kOpen + "x|y|z" + kClose },
        { "[t]=v[a]-", QStringLiteral("[T]=v") + kOpen + "x|y|z" + kClose + "-" },
        { "[t]=\"n[b]\"", "[T]=\"nx|ny\"" },
        { "[t]=[c:2,1]", "[T]=b" },
        { "[t]=[c:-2]", "[T]=bc" },
        // Selector numbers are rounded with halves to the even neighbour.
        { "[t]=[c:2.5]", "[T]=b" },
        { "[t]=[c:1,2.5]", "[T]=ab" },
        { "[t]=[c:0.5]", "[T]=abc" },
        { "[t]=[c:-0.5]", "[T]=abc" },
        { "[t]=[c:-2.5]", "[T]=bc" },
        { "[t]=[c:3/2]", "[T]=b" },
        { "[t]=[[d]]-", QStringLiteral("[T]=") + kOpen + "1|4" + kClose + "-" },
        { "[t]={[e]+[f]}", "[T]={1+10}|{2+20}" },
        { "[t]=[e]x", QStringLiteral("[T]=") + kOpen + "1|2" + kClose + "x" },
        { "[t]=[x{1}]", QStringLiteral("[T]=«X{1}»") },
        { "[t]=[e|f]-", QStringLiteral("[T]=") + kOpen + "1|2|10|20" + kClose + "-" },
        { "[t]=1,2|3", "[T]=1,2|3" },
        { "[t]=\"[b]|[b]\"", "[T]=\"x|y\"" },
        { "[t]=[n[e]]-", QStringLiteral("[T]=") + kOpen + "a|d" + kClose + "-" },
        { "[t]=[g]-", QStringLiteral("[T]=") + kOpen + "1;5|2;6" + kClose + "-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        QStringList script = defs;
        script << "[g]=1,5|2,6" << QString::fromUtf8(c.Line);
        const QStringList log = Validate(script);
        EXPECT_EQ(WorkLine("[T]="), c.Expected);
        EXPECT_TRUE(deck.Validated) << log.join(u'\n').toStdString();
    }
}

TEST_F(LabelTest, AnUnknownLabelIsRecordedAsMissingUntilItIsDefined)
{
    Validate({ "TEXT=1,[Hero],0,0,1,1" });
    EXPECT_EQ(deck.MissingLabels, QStringList { "HERO" });
    Validate({ "[hero]=a|b", "TEXT=1,[Hero],0,0,1,1" });
    EXPECT_TRUE(deck.MissingLabels.isEmpty());
}

TEST_F(LabelTest, UnknownLabelsStopTheValidationAndBecomeLinkFields)
{
    const QStringList log = Validate({ "TEXT=1,[nope],0,0,1,1" });
    EXPECT_EQ(log, (QStringList { "1: Label unknown: <[NOPE]>", "Invalid labels, validation aborted" }));
    EXPECT_TRUE(deck.LinkFields.contains("NOPE"));
    EXPECT_FALSE(deck.Validated);

    EXPECT_EQ(Validate({ "TEXT=1,a]b[,0,0,1,1" }),
        (QStringList { "1: Label error: <1,a]b[,0,0,1,1>", "Invalid labels, validation aborted" }));
}

TEST_F(LabelTest, FrameReferences)
{
    const QStringList defs { "<box>=1,2,3,4" };
    const struct {
        const char* Line;
        const char* Expected;
    } cases[] = {
        { "[t]=<box>", "[T]=1,2,3,4" },
        { "[t]=<0~x>", "[T]=-999,-999,0.0000001,0.0000001" },
        { "[t]=a<>b", "[T]=a<>b" },
        { "[t]=<nothing> and <box>", "[T]=<nothing> and 1,2,3,4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Validate({ defs[0], QString::fromUtf8(c.Line) });
        EXPECT_EQ(WorkLine("[T]="), QString::fromUtf8(c.Expected));
        EXPECT_TRUE(deck.Validated);
    }
    const QStringList badType = Validate({ defs[0], "[t]=<box,XX>" });
    EXPECT_EQ(badType.first(), "2: Invalid frame type: XX, valid frame are: " + FrameAnchorNames());
    EXPECT_FALSE(deck.Validated);
    EXPECT_EQ(Validate({ defs[0], "[t]=<box,TL,1>" }).first(),
        "2: Invalid frame reference, syntax: <name, type, width, height>");
    EXPECT_EQ(Validate({ defs[0], "[t]=<box,PTL,PBR,1>" }).first(),
        "2: Invalid frame reference, syntax: <name, type (, type)>");
}

TEST_F(LabelTest, MultiLineConstructsAreJoined)
{
    Validate({ "{[a]=1|2|3}", "{[b]=1|", "; a comment stays", "2|", "3}", "rectangle=1,0,0,1,1,#FF0000" });
    EXPECT_EQ(Label("[A]"), u"1|2|3");
    EXPECT_EQ(Label("[B]"), u"1|2|3");
    EXPECT_EQ(WorkLine("[B]"), u"[B]=1|2|3");
    EXPECT_EQ(WorkLine("RECT"), u"RECTANGLE=1,0,0,1,1,#FF0000");
    EXPECT_TRUE(deck.Validated);

    EXPECT_EQ(Validate({ "TEXT=1,a,0,0,1,1", "{[c]=1|", "2|" }),
        (QStringList { "2: Multi-line start without end", "Invalid multi-line, validation aborted" }));
}

TEST_F(LabelTest, BlocksMustCloseAndHoldNoDefinitions)
{
    const struct {
        QStringList Script;
        QStringList Log;
    } cases[] = {
        { { "IF=1=1", "[a]=1", "ENDIF" },
            { "2: Label definition not supported between IF/ENDIF directives",
                "Invalid labels, validation aborted" } },
        { { "FOR=A,1,2", "<f>=1,1,1,1", "NEXT" },
            { "2: Frame definition not supported between FOR/NEXT directives",
                "Invalid labels, validation aborted" } },
        { { "IF=1=1" }, { "Error: IF is lacking its closing ENDIF", "Invalid labels, validation aborted" } },
        { { "ENDSELECT", "NEXT" },
            { "Error: ENDSELECT is lacking its opening SELECT", "Error: NEXT is lacking its opening FOR",
                "Invalid labels, validation aborted" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script.join(u' ').toStdString());
        EXPECT_EQ(Validate(c.Script), c.Log);
        EXPECT_FALSE(deck.Validated);
    }
}

TEST_F(LabelTest, DirectivesTheOtherPassesNeedAtOnce)
{
    Validate({ "[w]=6.3", "UNIT=MM", "CARDSIZE=[w],90", "LABELMERGE=on", "[m]=a", "[m]=b" });
    EXPECT_DOUBLE_EQ(deck.CardWidth, 0.63);
    EXPECT_DOUBLE_EQ(deck.CardHeight, 9.0);
    EXPECT_DOUBLE_EQ(deck.CanvasWidth, 0.63);
    EXPECT_EQ(deck.Units, 1);
    EXPECT_EQ(Label("[M]"), u"a|b");

    EXPECT_EQ(Validate({ "LABELMERGE=maybe" }),
        (QStringList { "1: Invalid LABELMERGE switch value <maybe>, only ON/OFF are accepted",
            "Invalid labels, validation aborted" }));
}

TEST_F(LabelTest, SplitCharactersMakeLinesInTheLastRun)
{
    const QChar split = DMBase().LineSplitChar;
    Validate({ "[a]=1" + QString(split) + "text=1,\"x" + split + "y\",0,0,1,1" });
    EXPECT_EQ(deck.WorkLines.size(), 2);
    EXPECT_EQ(deck.WorkLines[1], "TEXT=1,\"x" + QString(split) + "y\",0,0,1,1");
    EXPECT_EQ(deck.LineOrigins[1], u"1");
}

TEST_F(LabelTest, WithOneLabelRunItsMessagesAreStillLogged)
{
    const QStringList log = Validate({ "FRAMEREC=1", "TEXT=1,[nope],0,0,1,1" });
    EXPECT_EQ(log, (QStringList { "2: Label unknown: <[NOPE]>", "Invalid labels, validation aborted" }));
    EXPECT_FALSE(deck.Validated);

    EXPECT_TRUE(Validate({ "FRAMEREC=1", "[a]=1", "TEXT=1,[a],0,0,1,1" }).isEmpty());
    EXPECT_TRUE(deck.Validated);
}

TEST_F(LabelTest, WorkIsBoundedAndNamesTheDefinition)
{
    const struct {
        const char* Line;
        const char* Message;
    } cases[] = {
        { "C[big]10=0|1|2|3|4|5|6|7|8|9|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t",
            "1: Label too large (more than 1000000 results): [BIG]=0|1|2" },
        { "[rep]2000000000=abc", "1: Label too large (more than 10000000 characters): [REP]=abc" },
        { "CRK1[k]2000000000=a|b", "1: Label too large (more than 10000000 characters): [K]=a|b" },
        { "[l_x]%,X,AX|B=value x", "1: Label loop value <AX> holds its pattern <X>: [L_X]" },
        { "[n_#]%,#,1,1000000=#", "1: Label too large (more than 100000 loop values): [N_#]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const QStringList log = Validate({ QString::fromUtf8(c.Line) });
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.first().startsWith(QString::fromUtf8(c.Message))) << log.first().toStdString();
        EXPECT_FALSE(deck.Validated);
    }

    // Labels that name each other expand until the bound, then stop with a message.
    DMBase().AddLabelSwitch("[P]", "[Q]");
    DMBase().AddLabelSwitch("[Q]", "[P]");
    const QStringList log = Validate({ "[t]=[p]" });
    DMBase().LabelSwitchNames.clear();
    DMBase().LabelSwitchValues.clear();
    EXPECT_TRUE(log.first().startsWith("1: Label expansion too large: <[")) << log.first().toStdString();
    EXPECT_FALSE(deck.Validated);

    // A frame whose value refers to the frames it belongs to stops at once, with the same message.
    const QStringList frameLog = Validate({ "<c1>=1,1,1c2>-2,2=<c*>", "[n_", "]1=<c*>" });
    ASSERT_FALSE(frameLog.isEmpty());
    EXPECT_TRUE(frameLog.first().startsWith("1: Label expansion too large: <1,1,1c2>")) << frameLog.first().toStdString();
    EXPECT_FALSE(deck.Validated);
}

TEST_F(LabelTest, ALineReferringToSeveralFramesRunsOncePerFrame)
{
    const QString number(DMBase().FrameNumberChar);
    const QString name(DMBase().FrameNameChar);
    Validate({ "<c1>=1,1,1,1", "<c2>=2,2,1,1", "[v" + number + "]=<c*>", "[n_" + name + "]=<c*>" });
    EXPECT_EQ(Label("[V2]"), u"2,2,1,1");
    EXPECT_EQ(Label("[N_C2]"), u"2,2,1,1");
    EXPECT_EQ(Label("[N_C1]").remove(u' '), u"1,1,1,1");
    EXPECT_TRUE(deck.Validated);
}

TEST_F(LabelTest, FrameFunctionsMakeTheirFramesOnce)
{
    Validate({ "[box]=FRAMEBOX(0,0,2,2,1,1)", "[n]=[box]-" });
    EXPECT_EQ(deck.Frames->Count(), 4);
    EXPECT_EQ(Label("[BOX]").split(u'|').size(), 4);
    EXPECT_EQ(Label("[N]").split(u'|').size(), 4);
    EXPECT_TRUE(deck.Validated);
}

} // namespace
