// The MACRO pass: the macro store, calls expanded with values and defaults, definition errors,
// and macros that call themselves or grow without bound.
#include "ValidateFixture.h"

namespace {

// Names are upper-cased. MacroLines holds each header after "MACRO=" plus the body; END and the
// ";note" comment are left out, and a lower-case "end" closes a macro too. Origins 2, 3 and 6 are
// the script lines of those three entries.
TEST_F(ValidateTest, MacrosAreStoredAndTheirDefinitionsLeaveTheScript)
{
    const QStringList lines = Validate({ "CARDS=1", "MACRO=Box,(w)1,(h)2", "RECTANGLE=1,0,0,(w),(h)", ";note",
        "end", "macro=empty", "END", "PUT=a" });
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'/').toStdString();
    EXPECT_EQ(deck.MacroNames, (QStringList { "BOX", "EMPTY" }));
    EXPECT_EQ(deck.MacroLines, (QStringList { "Box,(w)1,(h)2", "RECTANGLE=1,0,0,(w),(h)", "empty" }));
    EXPECT_EQ(deck.MacroOrigins, (QStringList { "2", "3", "6" }));
    ASSERT_EQ(deck.MacroRanges.size(), 2u);
    // Each range holds the first and last MacroLines index of one macro, header included, so a
    // macro with no body has equal ends.
    EXPECT_EQ(deck.MacroRanges[0], std::make_pair(0, 1));
    EXPECT_EQ(deck.MacroRanges[1], std::make_pair(2, 2)); // no body
    EXPECT_EQ(deck.WorkLines, (QStringList { "CARDS=1", "PUT=a" }));
}

TEST_F(ValidateTest, CallsTakeTheirValuesOrTheDefaults)
{
    struct Case {
        const char* call;
        const char* expanded;
    };
    // A missing or empty value takes its default, so "box" gives w=1 and h=2. A value holding ','
    // or a blank is quoted when it is put in. "(h)" as w's value is replaced later by h's value 2,
    // but "(w)" brought in by h stays literal.
    const Case cases[] = {
        { "BOX=5", "PUT=1,5,2,5" },
        { "box", "PUT=1,1,2,1" },
        { "BOX=,7", "PUT=1,1,7,1" },
        { "BOX=\"1,5\",x y", "PUT=1,\"1,5\",\"x y\",\"1,5\"" },
        // Placeholders are replaced in parameter order: a value may bring a later one, not an earlier.
        { "BOX=(h)", "PUT=1,2,2,2" },
        { "BOX=x,(w)", "PUT=1,x,(w),x" },
        // An empty value with an empty default, and a quoted default holding a blank.
        { "PAIR=,", "PUT=1,,a b" },
        { "PAIR=x", "PUT=1,x,a b" },
    };
    for (const Case& c : cases) {
        // Validate appends to the log, so the log is replaced before each case.
        log = TLog();
        Validate({ "MACRO=BOX,(w)1,(h)2", "PUT=1,(w),(h),(w)", "END", "MACRO=PAIR,(a) \"(b)a b\"",
            "PUT=1,(a),(b)", "END", QString::fromLatin1(c.call) });
        EXPECT_EQ(deck.WorkLines, QStringList { QString::fromLatin1(c.expanded) }) << c.call;
    }
}

TEST_F(ValidateTest, NestedMacrosExpandWithTheOriginsOfTheirBodyLines)
{
    const QStringList lines = Validate({ "OUTER=3", "MACRO=OUTER,(n)", "MIDDLE=(n)", "PUT=outer", "END",
        "MACRO=MIDDLE,(m)", "INNER=(m)", "END", "MACRO=INNER,(k)", "CARDS=(k)", "BAD", "END" });
    EXPECT_EQ(deck.WorkLines, (QStringList { "CARDS=3", "'BAD", "PUT=outer" }));
    EXPECT_EQ(deck.LineOrigins, (QStringList { "10", "11", "4" }));
    // A line of a macro body is reported where the body is written.
    EXPECT_EQ(lines, QStringList { "11: Wrong directive <BAD> : " });
}

TEST_F(ValidateTest, BrokenMacroDefinitionsStopTheValidation)
{
    struct Case {
        QStringList script;
        const char* message;
    };
    // These errors carry no line origin: nested MACRO, an empty name, END without MACRO (also a
    // second END), and a body never closed.
    const Case cases[] = {
        { { "MACRO=A", "MACRO=B", "END" }, "Macro already started, validation aborted" },
        { { "MACRO=", "END" }, "Macro without name, validation aborted" },
        { { "TEXT=1,a", "END" }, "Macro not started, validation aborted" },
        { { "MACRO=A", "END", "END" }, "Macro not started, validation aborted" },
        { { "MACRO=A", "TEXT=1,a" }, "Macro not terminated, validation aborted" },
    };
    for (const Case& c : cases) {
        log = TLog();
        EXPECT_EQ(Validate(c.script), QStringList { QString::fromLatin1(c.message) })
            << c.script.join(u'/').toStdString();
        EXPECT_FALSE(deck.Validated);
    }
}

TEST_F(ValidateTest, MacrosThatCallThemselvesAreReported)
{
    struct Case {
        QStringList script;
        const char* message;
    };
    const Case cases[] = {
        { { "MACRO=LOOP", "TEXT=1,a", "loop", "END", "LOOP" },
            "3: Macro <LOOP> calls itself, directly or through other macros, validation aborted" },
        { { "A=1", "MACRO=A,(x)", "B=(x)", "END", "MACRO=B,(y)", "A=(y)", "END" },
            "6: Macro <A> calls itself, directly or through other macros, validation aborted" },
    };
    for (const Case& c : cases) {
        log = TLog();
        const QStringList lines = Validate(c.script);
        ASSERT_EQ(lines.size(), 1) << lines.join(u'/').toStdString();
        EXPECT_EQ(lines[0], QString::fromLatin1(c.message));
        EXPECT_FALSE(deck.Validated);
    }
}

// A call of macro W with a long value, and W's body.
QStringList LongValueCall(const QStringList& body)
{
    return QStringList { QStringLiteral("W=") + QString(40000, u'x'), "MACRO=W,(v)" } + body
        + QStringList { "END" };
}

TEST_F(ValidateTest, MacroExpansionsHaveATextLimit)
{
    // One line that would grow beyond the limit is never built.
    EXPECT_EQ(Validate(LongValueCall({ QStringLiteral("PUT=") + QStringLiteral("(v)").repeated(1000) })),
        QStringList { "3: Macro <W> expands to more than 32000000 characters, validation aborted" });
    log = TLog();
    // Lines that together grow beyond it.
    EXPECT_EQ(Validate(LongValueCall(QStringList(1000, QStringLiteral("PUT=(v)")))),
        QStringList { "802: Macro <W> expands to more than 32000000 characters, validation aborted" });
}

TEST_F(ValidateTest, MacroExpansionsHaveALineLimit)
{
    const QStringList script = QStringList { "B1", "MACRO=B1" } + QStringList(1000, QStringLiteral("B2"))
        + QStringList { "END", "MACRO=B2" } + QStringList(2001, QStringLiteral("PUT=a"))
        + QStringList { "END" };
    EXPECT_EQ(Validate(script),
        QStringList { "2006: Macro <B1> expands to more than 2000000 lines, validation aborted" });
}

TEST_F(ValidateTest, MacrosNestedTooDeeplyAreReported)
{
    QStringList script { "N1" };
    for (int k = 1; k <= 101; ++k)
        script << QStringLiteral("MACRO=N%1").arg(k) << QStringLiteral("N%1").arg(k + 1)
               << QStringLiteral("END");
    EXPECT_EQ(Validate(script),
        QStringList { "300: Macro <N101> nested deeper than 100 levels, validation aborted" });
}

} // namespace
