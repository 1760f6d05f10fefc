// The pre-scan: the script's comment style, TODO notes, SAVE and LABELMERGE, and the early card
// size.
#include "ValidateFixture.h"

namespace {

TEST_F(ValidateTest, CommentSetsTheStyleForEveryLaterLine)
{
    EXPECT_TRUE(Validate({ "HELLO=1", "COMMENT=\"&\"", "&HELLO", "&&&" }).isEmpty());
    EXPECT_EQ(DMBase().CommentStyle, 2);
    EXPECT_EQ(DMBase().CustomComment, u"&");
    EXPECT_FALSE(DMBase().InlineComment);
    EXPECT_EQ(deck.WorkLines, (QStringList { "HELLO=1", "COMMENT=\"&\"" }));
}

TEST_F(ValidateTest, TheCommentCharacterIsUpperCased)
{
    const QStringList lines = Validate({ "COMMENT=x,inline", "XNOTE", "xNOTE", "TEXT=1,a,0,0,1,1 XX rest" });
    // "xNOTE" is no comment; the label pass then writes its name in capitals, which makes it one
    // that the strict INCLUDE run drops.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(deck.WorkLines.contains(u"XNOTE"));
    EXPECT_TRUE(DMBase().InlineComment);
    EXPECT_EQ(deck.WorkLines.last(), u"TEXT=1,a,0,0,1,1"); // the strict run trims again
}

TEST_F(ValidateTest, ASemicolonWrittenPlainIsPassedOverAndQuotedSetsTheStyle)
{
    DMBase().CommentStyle = 0;
    Validate({ "COMMENT=;" });
    EXPECT_EQ(DMBase().CommentStyle, 0);
    Validate({ "COMMENT=\";\"" });
    EXPECT_EQ(DMBase().CommentStyle, 1);
}

TEST_F(ValidateTest, AWrongCommentLineAbortsTheValidation)
{
    for (const char* line : { "COMMENT=a,b,c", "COMMENT=a,b", "COMMENT=\"\"" }) {
        log = TLog();
        const QStringList lines = Validate({ QString::fromLatin1(line) });
        ASSERT_EQ(lines.size(), 2) << line;
        EXPECT_TRUE(lines[0].startsWith(u"1: Wrong directive <COMMENT=")) << line;
        EXPECT_TRUE(lines[0].endsWith(u"> : " + QString::fromLatin1(line))) << line;
        EXPECT_EQ(lines[1], u"Validation aborted");
        EXPECT_FALSE(deck.Validated);
    }
}

TEST_F(ValidateTest, TodoCommentsAreCollected)
{
    Validate({ ";TODO fix the back", ";todo", "; TODO no", "TEXT=1,a" });
    EXPECT_EQ(deck.TodoLines, (QStringList { " fix the back", "" }));
}

TEST_F(ValidateTest, AnEarlyCardSizeOnlyFromPlainValuesInActiveLines)
{
    Validate({ "CARDSIZE=5,2*4" });
    EXPECT_DOUBLE_EQ(deck.CardWidth, 5.0);
    EXPECT_DOUBLE_EQ(deck.CardHeight, 8.0);

    for (const QStringList& script : { QStringList { "SECTION=a,OFF", "CARDSIZE=5,7", "ENDSECTION" },
             QStringList { "CARDSIZE=LENGTH(a|b),7" } }) {
        Validate(script);
        EXPECT_DOUBLE_EQ(deck.CardWidth, 6.0) << script.join(u'/').toStdString();
    }
    // The label pass reads CARDSIZE again, in any branch and once its labels are known.
    for (const QStringList& script :
        { QStringList { "IF=1=2", "CARDSIZE=5,7", "ENDIF" }, QStringList { "[W]=5", "CARDSIZE=[W],7" } }) {
        Validate(script);
        EXPECT_DOUBLE_EQ(deck.CardWidth, 5.0) << script.join(u'/').toStdString();
    }
}

TEST_F(ValidateTest, AWrongCardSizeStopsTheChainAfterThePreScan)
{
    EXPECT_EQ(Validate({ "CARDSIZE=a$,b$", "HELLO" }), QStringList { "1: Invalid expression <a$>" });
    EXPECT_FALSE(deck.Validated);
    EXPECT_EQ(deck.WorkLines.last(), u"HELLO"); // no later pass ran
    log = TLog();
    const QStringList lines = Validate({ "CARDSIZE=1,2,3" });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"1: Wrong directive <CARDSIZE="));
}

TEST_F(ValidateTest, SaveOrLabelMergeIsNoted)
{
    Validate({ "TEXT=1,a" });
    EXPECT_FALSE(deck.HasSaveOrMerge);
    Validate({ "IF=1=2", "labelmerge=on", "ENDIF" });
    EXPECT_TRUE(deck.HasSaveOrMerge);
}

} // namespace
