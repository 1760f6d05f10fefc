// The INCLUDE pass: included lines with the origin of their INCLUDE line, normalised lines,
// the lenient and the strict run, and files that include themselves.
#include "ValidateFixture.h"

#include "deck/u_TDeck_Validation.h"

#include "TestFiles.h"

#include <QTemporaryDir>

namespace {

class ValidateIncludeTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        deck.FileName = m_dir.filePath(QStringLiteral("deck.txt"));
    }

    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(m_dir.filePath(name)).path());
        WriteBytes(m_dir.filePath(name), bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(ValidateIncludeTest, IncludedLinesTakeTheOriginOfTheIncludeLine)
{
    WriteFile(QStringLiteral("part.txt"), "  [A]=1  \r\n\r\n;comment\r\nINCLUDE=\"inner.txt\"\r\nLAST=1");
    WriteFile(QStringLiteral("inner.txt"), "BAD\nTEXT=1,a,0,0,1,1 ;; note");
    const QStringList lines = Validate({ "CARDS=1", "   ", "include=part.txt", "FINAL=1" });
    EXPECT_EQ(lines, QStringList { "3: Wrong directive <BAD> : " });
    EXPECT_EQ(deck.WorkLines, (QStringList { "CARDS=1", "[A]=1", "'BAD", "TEXT=1,a,0,0,1,1", "LAST=1", "FINAL=1" }));
    EXPECT_EQ(deck.LineOrigins, (QStringList { "1", "3", "3", "3", "3", "4" }));
    ASSERT_EQ(deck.UsedFiles.size(), 2u);
    EXPECT_EQ(deck.UsedFiles[0].Directive, u"INCLUDE");
    EXPECT_TRUE(deck.Validated);
}

TEST_F(ValidateIncludeTest, InlineCommentsAreCutEvenInsideQuotes)
{
    DMBase().CommentStyle = 0;
    Validate({ "TEXT=1,x,0,0,1,\"1''s\"", "'whole line" });
    EXPECT_EQ(deck.WorkLines, QStringList { "TEXT=1,x,0,0,1,\"1" });
}

TEST_F(ValidateIncludeTest, AMissingFileIsAnErrorOnlyInTheStrictRun)
{
    const QStringList lines = Validate({ "CARDS=1", "INCLUDE=sub\\missing.txt", "HELLO" });
    EXPECT_EQ(lines, (QStringList { "2: Include file not found: missing.txt", "Validation aborted" }));
    EXPECT_EQ(deck.WorkLines, QStringList { "CARDS=1" });
    EXPECT_FALSE(deck.Validated);
}

TEST_F(ValidateIncludeTest, NamesAreFoundWithoutRegardToCaseAndWithEitherSlash)
{
    WriteFile(QStringLiteral("Parts/Back.TXT"), "BACK=1");
    WriteFile(QStringLiteral("2.txt"), "TWO=2");
    // Windows-1252 text: e acute.
    WriteFile(QStringLiteral("latin.txt"), "NAME=caf\xe9");
    const QStringList lines
        = Validate({ "INCLUDE=parts\\back.txt", "INCLUDE={1+1}.txt", "INCLUDE=LATIN.txt" });
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'/').toStdString();
    EXPECT_EQ(deck.WorkLines, (QStringList { "BACK=1", "TWO=2", QStringLiteral("NAME=caf\u00e9") }));
    EXPECT_TRUE(deck.Validated);
}

TEST_F(ValidateIncludeTest, AFileFoundOnlyInTheScriptFolderByItsFilePart)
{
    WriteFile(QStringLiteral("shared.txt"), "SHARED=1");
    Validate({ "INCLUDE=/no/such/folder/shared.txt" });
    EXPECT_EQ(deck.WorkLines, QStringList { "SHARED=1" });
}

TEST_F(ValidateIncludeTest, AFileThatIncludesItselfIsReportedNotFollowed)
{
    WriteFile(QStringLiteral("self.txt"), "A=1\nINCLUDE=self.txt");
    const QStringList lines = Validate({ "INCLUDE=self.txt" });
    EXPECT_EQ(lines,
        (QStringList { "1: Include file includes itself, directly or through other files: self.txt",
            "Validation aborted" }));
    EXPECT_FALSE(deck.Validated);

    WriteFile(QStringLiteral("a.txt"), "INCLUDE=b.txt");
    WriteFile(QStringLiteral("b.txt"), "B=1\nINCLUDE=c.txt");
    WriteFile(QStringLiteral("c.txt"), "INCLUDE=a.txt");
    log = TLog();
    EXPECT_EQ(Validate({ "X=1", "INCLUDE=a.txt" }),
        (QStringList { "2: Include file includes itself, directly or through other files: a.txt",
            "Validation aborted" }));
}

TEST_F(ValidateIncludeTest, TheSameFileMayBeIncludedTwiceSideBySide)
{
    WriteFile(QStringLiteral("leaf.txt"), "LEAF=1");
    WriteFile(QStringLiteral("twice.txt"), "INCLUDE=leaf.txt\nINCLUDE=leaf.txt");
    Validate({ "INCLUDE=twice.txt", "INCLUDE=leaf.txt" });
    EXPECT_EQ(deck.WorkLines, (QStringList { "LEAF=1", "LEAF=1", "LEAF=1" }));
    EXPECT_TRUE(deck.Validated);
}

TEST_F(ValidateIncludeTest, NestingHasADepthLimit)
{
    for (int i = 0; i < 70; ++i)
        WriteFile(QStringLiteral("n%1.txt").arg(i), QStringLiteral("INCLUDE=n%1.txt").arg(i + 1).toLatin1());
    const QStringList lines = Validate({ "INCLUDE=n0.txt" });
    EXPECT_EQ(lines,
        (QStringList { "1: Include files nested deeper than 64 levels: n64.txt", "Validation aborted" }));
}

} // namespace
