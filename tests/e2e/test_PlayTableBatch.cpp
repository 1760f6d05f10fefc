// The play-table directives in a batch run: bad values are named per line and stop the outputs;
// a deck whose cards only TAG names is built.
#include "BatchRunFixture.h"

#include <QRegularExpression>

namespace {

// Adds nothing to BatchRunTest; it only gives these tests a suite of their own.
class PlayTableBatchTest : public BatchRunTest { };

TEST_F(PlayTableBatchTest, EveryBadValueIsNamedAfterItsLineAndNothingIsWritten)
{
    const QString script = WriteDeck("deck.txt",
        "CARDS=4\n"
        "DECK=1-2|3-4,A|B,#FF0000|#QQ0000,50%\n"
        "DECK=1-4,C,#FF0000,50%,X\n"
        "DECK=1-4,D,#FF0000,50%,R,,7\n"
        "TOKEN=A,10%,10%,,,1,,,,,,,,FX\n"
        "DRAW=A,,many\n"
        "TABLE=5,RZ\n"
        "TAG=1-x,V,1\n"
        "TOKEN=A,10%,10%,,,x\n"
        "DRAW=A,,{1+2},UK\n");
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_NE(result.ExitCode, 0);
    // Each message begins with the script line it names, and each must appear exactly once.
    const char* const expected[] = {
        "2: Invalid color <#QQ0000>",
        "3: Invalid DECK flags <X>, only R/N/D/U/E are accepted",
        "5: Invalid TOKEN flags <FX>, only F/B/L/S are accepted",
        "6: Invalid number <many>",
        "7: Invalid TABLE flags <RZ>, only R/L/U/B/O/P/N/A/C/I/S/T/F/M/H are accepted",
        "8: Wrong range <1-x>",
    };
    for (const char* line : expected)
        EXPECT_EQ(result.Errors.count(QLatin1String(line)), 1) << line << "\n" << result.Errors.toStdString();
    const QRegularExpression wrongDeck(
        QStringLiteral(R"(\n4: Wrong directive <DECK=[^\n]*> : DECK=1-4,D,#FF0000,50%,R,,7\n)"));
    EXPECT_TRUE(wrongDeck.match(result.Errors).hasMatch()) << result.Errors.toStdString();
    // Deck A's colour is good; the last two lines are good.
    EXPECT_EQ(result.Errors.count(QLatin1String("Invalid color")), 1) << result.Errors.toStdString();
    // The leading newline keeps these checks to messages that start a line, so a "9: " inside
    // other text does not count.
    EXPECT_FALSE(result.Errors.contains(QLatin1String("\n9: "))) << result.Errors.toStdString();
    EXPECT_FALSE(result.Errors.contains(QLatin1String("\n10: "))) << result.Errors.toStdString();
    // A single bad line stops every output, so not one card image is written.
    EXPECT_TRUE(FilesIn(m_dir.path(), "*.png").isEmpty());
}

TEST_F(PlayTableBatchTest, TagRangesCountTheCards)
{
    // No CARDS line: the six cards come only from the TAG range 1-6.
    const QString script = WriteDeck("tags.txt", "TAG=1-6,V,1|2|3|4|5|6\n");
    const RunResult result = Run({ script, "/CREATEPNG" });
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    EXPECT_EQ(FilesIn(m_dir.path(), "tags_*.png").size(), 6) << result.Errors.toStdString();
}

} // namespace
