// INFO, INFOFILE, INFOFIELDS and INFOSHEETS through the engine's rewrite loop.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include "ProjectPaths.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Expand runs the text through the rewrite loop with the fixture's deck. Tests set the deck's
// fields before calling it.
class InfoFunctions : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    TLog log;
    TEngine engine { log };
    TDeck deck;
};

// With CardWidth 6 and Units 1, INFO(W) gives 60 and INFO(u) names mm. S drops the folder and only
// the last extension. Characters between letters, like "-", are kept in the result.
TEST_F(InfoFunctions, DeckFacts)
{
    deck.FileName = "/decks/harbour.trade.txt";
    deck.Cards = 12;
    deck.CardWidth = 6.0;
    deck.Units = 1;
    deck.Dpi = 150;
    struct Case {
        QString call;
        QString result;
    };
    const Case cases[] = {
        {"INFO(N)", "12"},
        {"INFO(R)", "1-12"},
        {"INFO(W)", "60"},
        {"INFO(u)", "mm"},
        {"INFO(D)", "150"},
        {"INFO(S)", "harbour.trade"},
        {"INFO(F)", "/decks/harbour.trade.txt"},
        {"INFO(N-D)", "12-150"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.call), c.result) << c.call.toStdString();
    EXPECT_TRUE(engine.Valid());
    // Time and date change from run to run, so only their shape is checked: hours:minutes and
    // year-month-day.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(Expand("INFO(O:I)")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d$").match(Expand("INFO(Y-M-A)")).hasMatch());
}

TEST_F(InfoFunctions, InfoTakesOneItemOnly)
{
    EXPECT_EQ(Expand("INFO(S, F)"), "SF");
    EXPECT_FALSE(engine.Valid());
    EXPECT_TRUE(log.GetText().contains("Wrong function")) << log.GetText().toStdString();
}

// Relative names resolve against deck.Folder. For each file, e, w and h give existence, width and
// height joined, so a missing file reads "000". The letters come back upper-cased, and a result
// with spaces is quoted. A flag with no file makes the engine invalid.
TEST_F(InfoFunctions, FileExistenceAndPixelSize)
{
    QTemporaryDir dir;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(dir.filePath("a.png")));
    deck.Folder = dir.path();
    EXPECT_EQ(Expand("INFOFILE(ewh, a.png|missing.png)"), "1300200|000");
    EXPECT_EQ(Expand("INFOFILE(W x H, " + dir.filePath("a.png") + ")"), "\"300 X 200\"");
    EXPECT_TRUE(engine.Valid());
    Expand("INFOFILE(E)");
    EXPECT_FALSE(engine.Valid());
}

// WriteText returns true only if the file opens and all bytes are written.
bool WriteText(const QString& file, const QByteArray& text)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

const QString kLinkedData = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

// The field names come from each file's first row, split on the deck's ';' separator. They are
// merged across files in order, with "B" dropped as a repeat of "b". A missing file adds nothing,
// and an empty call makes the engine invalid.
TEST_F(InfoFunctions, FieldsAreTheFirstRowsNamesEachOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteText(dir.filePath("a.csv"), "a;b\n1;2\n"));
    ASSERT_TRUE(WriteText(dir.filePath("b.csv"), "B;c\n"));
    deck.Folder = dir.path();
    deck.LinkSeparator = u';';
    EXPECT_EQ(Expand("INFOFIELDS(a.csv, b.csv)"), "a|b|c");
    EXPECT_EQ(Expand("INFOFIELDS(a.csv|missing.csv)"), "a|b");
    // A worksheet chosen after "!", through the spreadsheet reader whatever the separator.
    EXPECT_EQ(Expand("INFOFIELDS(" + kLinkedData + "cards.ods!tokens)"), "Token|Value");
    EXPECT_EQ(Expand("INFOFIELDS(" + kLinkedData + "cards.xlsx)"), "Name|Cost|Text|Qty|Image|Released|Double");
    EXPECT_TRUE(engine.Valid());
    EXPECT_EQ(Expand("INFOFIELDS()"), "");
    EXPECT_FALSE(engine.Valid());
}

// Each worksheet is given as file!sheet. A missing file gives an empty result but leaves the
// engine valid, while two items make it invalid.
TEST_F(InfoFunctions, SheetsNameTheFileAndEachWorksheet)
{
    const QString file = kLinkedData + "cards.xlsx";
    EXPECT_EQ(Expand("INFOSHEETS(" + file + ")"), file + "!Cards|" + file + "!Tokens");
    EXPECT_EQ(Expand("INFOSHEETS(missing.xlsx)"), "");
    EXPECT_TRUE(engine.Valid());
    Expand("INFOSHEETS(a, b)");
    EXPECT_FALSE(engine.Valid());
}

} // namespace
