// The FRAME functions in validated scripts: the frames and labels a script's label lines leave
// behind, one table per group of functions, and the messages of refused calls.
#include "ValidateFixture.h"

#include "deck/u_TListFrame.h"

namespace {

struct ScriptCase {
    QStringList Lines;
    // A frame name and the first texts of its frames, a label and its value, or "#" and a name
    // pattern and the count of the frames it selects.
    QString Name;
    QStringList Texts;
};

class FrameFunctionScripts : public ValidateTest {
protected:
    // The log lines of this validation only.
    QStringList Run(const QStringList& lines)
    {
        // Frames left by an earlier case are cleared first; otherwise counts such as "#HEX*" would
        // also take in the grid of the previous script.
        deck.ClearFrames();
        // The log is not reset between runs, so its history keeps growing. Dropping as many
        // leading lines as the history held before this validation leaves only the messages of
        // this run.
        const qsizetype before = log.History().size();
        return ValidateTest::Validate(lines).mid(before);
    }
    QString Label(const QString& name) const
    {
        const QString* value = deck.Labels.Find(name);
        return value ? *value : QStringLiteral("<none>");
    }
    // The texts of the frames of the name, in store order.
    QStringList Frames(const QString& name) const
    {
        // A linear scan of the whole store that keeps exact name matches only. Frames named HEXA1
        // and HEXA10 therefore never mix.
        QStringList texts;
        for (qsizetype i = 0; i < deck.Frames->Count(); ++i)
            if (deck.Frames->GetFrame(i)->Name() == name)
                texts.append(deck.Frames->GetFrame(i)->CoordText());
        return texts;
    }
    // The first character of the name picks the lookup. "#" counts the frames matching the pattern
    // after it, so "#HEX*" asks CountMatchingFrames("HEX*") and returns its number as a one-item
    // list. "[" reads a label value, and any other name lists frame texts.
    QStringList Found(const QString& name)
    {
        if (name.startsWith(u'#'))
            return { QString::number(deck.CountMatchingFrames(name.mid(1))) };
        return name.startsWith(u'[') ? QStringList { Label(name) } : Frames(name);
    }
    // Each case validated alone; its frame texts or label value compared.
    void Check(const std::vector<ScriptCase>& cases)
    {
        // Each case runs as a separate validation on an emptied frame store. The trace names the
        // script, so a failure in the shared loop points to its case.
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.Lines.join(u" / ").toStdString());
            const QStringList messages = Run(c.Lines);
            // Only the first Texts.size() results are compared, so a grid may hold more frames
            // than a case lists. An empty Texts would accept any result.
            EXPECT_EQ(Found(c.Name).mid(0, c.Texts.size()), c.Texts);
            // The refused-call messages of this run become the failure text, which explains a
            // script that did not validate.
            EXPECT_TRUE(deck.Validated) << messages.join(u'\n').toStdString();
        }
    }
};

// Every expected value is compared as text, so the coordinates must match CoordText to the last
// printed digit.
TEST_F(FrameFunctionScripts, HexGrids)
{
    const std::vector<ScriptCase> cases = {
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, E)" }, "HEXA1", { "0,-0.133974596215561,2,2" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, E)" }, "HEXB1", { "1.5,0.732050807568877,2,2" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, E)" }, "#HEX*", { "121" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, ET)" }, "#HEX*", { "116" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, EST)" }, "#HEX*", { "115" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, I)" }, "HEX",
            { "0.133974596215561,0,1.73205080756888,1.73205080756888" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 10, FC_)" }, "#HEX1_*", { "10" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, 2_)" }, "HEX2_3", { "1.5,0.732050807568877,2,2" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 2, 1, P)" }, "#HEX??", { "11" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, AXN)" }, "#HEX*", { "94" } },
        { { "[hex]=FRAMEHEX(0, 0, 18, 20, 1, N, 100, 100, 50, 50)" }, "HEX2",
            { "0.75,-0.133974596215561,2,2" } },
    };
    Check(cases);
}

// Names in brackets, such as "[CLOCK_ANG]", read a label the script leaves behind. The others
// select frames by name.
TEST_F(FrameFunctionScripts, ClocksBarsAndCurves)
{
    const std::vector<ScriptCase> cases = {
        { { "[clock]=FRAMECLOCK(0, 0, 4, 4, 1, 1, 8)" }, "CLOCK2", { "3.5,1.5,1,1" } },
        { { "[clock]=FRAMECLOCK(0, 0, 4, 4, 1, 1, 8)" }, "[CLOCK_ANG]", { "45|90|135|180|225|270|315|360" } },
        { { "[clock]=FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 0, 180)" }, "[CLOCK_ANG]",
            { "45|90|135|180|360" } },
        { { "[clock]=FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 0, 180)" }, "CLOCK1", { "1.5,-0.5,1,1" } },
        { { "[clock]=FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 270, 90)" }, "[CLOCK_ANG]",
            { "45|90|270|315|360" } },
        { { "[clock]=FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 90)" }, "CLOCK8", { "3.5,1.5,1,1" } },
        { { "[s]=FRAMECLOCK(0, 0, 10, 10, 1, 1, 10, 0, 100, 0, 360, 1, I)" }, "S5", { "4.5,7,1,1" } },
        { { "[bar]=FRAMEBAR(0, 0, 6, 6, 1, 1, 5)" }, "BAR5", { "5.5,5.5,1,1" } },
        { { "[bar]=FRAMEBAR(1, 1, 5, 8, 1, 1, 3)" }, "BAR2", { "2.5,4,1,1" } },
        { { "[bez]=FRAMEBEZIER(0, 0, 3, 0, 3, 6, 6, 6, 1, 1, 10)" }, "#BEZ*", { "10" } },
        { { "[b]=FRAMEBEZIER(0, 0, 2, 0, 4, 0, 6, 0, 1, 1, 3, 100, 0-50-100)" }, "[B_ANG]", { "0|0|0" } },
        { { "[b]=FRAMEBEZIER(0, 0, 2, 0, 4, 0, 6, 0, 1, 1, 3, 100, 0-50-100)" }, "B3", { "5.5,-0.5,1,1" } },
        { { "[b]=FRAMEBEZIER(0, 0, 2, 0, 4, 0, 6, 0, 1, 1, 6, 100, AUTO)" }, "#B?", { "6" } },
    };
    Check(cases);
}

TEST_F(FrameFunctionScripts, ListsSubtractionsCountsAndMelds)
{
    // One FRAMEBOX grid of six 1 by 1 cells, three across and two down, is shared by the list
    // cases below. Each case still validates it afresh.
    const QString grid = "[g]=FRAMEBOX(0, 0, 3, 2, 1, 1, N)";
    const std::vector<ScriptCase> cases = {
        { { grid, "[l]=FRAMELIST(%$g*)" }, "L",
            { "0,0,1,1", "0,1,1,1", "1,1,1,1", "1,0,1,1", "2,0,1,1", "2,1,1,1" } },
        { { grid, "[l]=FRAMELIST(-g*&2)" }, "L", { "1,1,1,1", "2,0,1,1", "0,0,1,1" } },
        { { grid, "[l]=FRAMELIST(g1..g3)" }, "L", { "0,0,1,1", "1,0,1,1", "2,0,1,1" } },
        { { "[a]=FRAMEBOX(0, 0, 6, 6, 1, 1)", "[b]=FRAMEBOX(1, 1, 4, 4, 1, 1)", "[s]=FRAMESUB(a, b)" }, "#S",
            { "20" } },
        { { "<f1>=0,0,1,1", "<f2>=2,2,1,1", "[m]=FRAMEMELD(f1, f2)" }, "M", { "0,0,3,3" } },
        { { "<f1>=0,0,1,1", "<f2>=2,2,1,1", "[m]=FRAMEMELD(f1, f2)" }, "M_AVG",
            { "-1.32842712,-1.32842712,5.65685425,5.65685425" } },
    };
    Check(cases);
}

TEST_F(FrameFunctionScripts, SelectionsOnGrids)
{
    // The hex grid and the box grid are defined once and placed before the selecting call in each
    // case's script.
    const QString hex = "[base]=FRAMEHEX(0, 0, 18, 20, 1, E)";
    const QString box = "[g]=FRAMEBOX(0, 0, 4, 4, 1, 1, C)";
    const std::vector<ScriptCase> cases = {
        { { hex, "[d]=FRAMEDISK(basee6, basee4)" }, "#D", { "19" } },
        { { hex, "[d]=FRAMEDISK(basee6, basee4, C)" }, "#D", { "12" } },
        { { hex, "[t]=FRAMETRI(baseb3, basei6, basec10, OI)" }, "#T", { "0" } },
        { { box, "[r]=FRAMERECT(g22, g33)" }, "R", { "1,1,1,1", "2,1,1,1", "1,2,1,1", "2,2,1,1" } },
        { { box, "[p]=FRAMEPATH(g11, g41, FL)" }, "P", { "1,0,1,1", "2,0,1,1" } },
        // The last of three steps of 2/3 stops just short of G31, which is met, then appended.
        { { box, "[l]=FRAMELINE(g11, g31)" }, "L", { "0,0,1,1", "1,0,1,1", "2,0,1,1", "2,0,1,1" } },
        { { box, "[n]=FRAMENET(g11, g2*, 0, 1)" }, "N", { "0.5,0.5,1,0" } },
    };
    Check(cases);
}

TEST_F(FrameFunctionScripts, RefusedCallsAreLogged)
{
    // C strings keep the table plain. The message is matched as a substring of the joined log
    // lines, so any prefix such as the line number does not matter.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        { "[h]=FRAMEHEX(0, 0, 18, 20, 0)", "The hex size must be greater than zero" },
        { "[h]=FRAMEHEX(0, 0, 18, 20, 1, , 100, 100, 0)", "Invalid FRAMEHEX scale 0" },
        { "[c]=FRAMECLOCK(0, 0, 4, 4, 1, 1, x)", "Invalid FRAMECLOCK number parameter: x" },
        { "[l]=FRAMELINE(a, b, c)", "Wrong function <FRAMELINE(frame start, frame end)>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Validated is not checked here; only the presence of the expected message in this run's
        // log is.
        const QStringList messages = Run({ c.line });
        EXPECT_TRUE(messages.join(u'\n').contains(c.message)) << messages.join(u'\n').toStdString();
    }
}

} // namespace
