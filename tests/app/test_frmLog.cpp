// A deck's log window offscreen: the pages the validation and build fill, the card filter, the
// Log toggle, and the zip of the script with its files, read back with libzip.
#include "app/u_DeckWindows.h"
#include "app/u_frmLog.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "ZipEntries.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid() && m_dir.isValid());
        deck = std::make_unique<TDeck>();
        deck->Windows = std::make_unique<QtDeckWindows>(*deck, [this] { return seeds; });
        window = &static_cast<QtDeckWindows&>(*deck->Windows).Log();
    }
    void TearDown() override { deck.reset(); }

    // Cards 1 to count in the store, the store on card current.
    void StoreCards(int32_t count, int32_t current)
    {
        TDMData& store = *deck->Store;
        store.OpenStore();
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int32_t card = 1; card <= count; ++card) {
            store.AppendCard(card);
            store.Edit();
            store.SetCardImage(image);
            store.Post();
        }
        store.LocateCard(current);
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    QStringList seeds;
    std::unique_ptr<TDeck> deck;
    TfrmLog* window = nullptr;
};

TEST_F(LogWindowTest, OnlyTheShownCardsLinesPassTheFilter)
{
    EXPECT_EQ(TfrmLog::LinesOfCard("12) A ==> 1\n120) A ==> 2\n1) A ==> 3\nno bracket 12\n12x) B", 12),
        "12) A ==> 1");
    StoreCards(120, 12);
    deck->CounterLog = QStringList { "1) A ==> 3", "12) A ==> 1", "120) A ==> 2" };
    deck->IfLog = QStringList { "12) X ==> TRUE", "2) X ==> FALSE" };
    deck->LabelRangeLog = QStringList { "12) kept whole", "3) kept whole" };
    seeds = QStringList { "1234", "99" };
    deck->Windows->TracesChanged();
    EXPECT_EQ(window->memValueCnt->toPlainText(), "1) A ==> 3\n12) A ==> 1\n120) A ==> 2");
    window->chkCurrent->click();
    ASSERT_TRUE(window->chkCurrent->isChecked());
    EXPECT_EQ(window->memValueCnt->toPlainText(), "12) A ==> 1");
    EXPECT_EQ(window->memValueIF->toPlainText(), "12) X ==> TRUE");
    EXPECT_EQ(window->memValueLR->toPlainText(), "12) kept whole\n3) kept whole");
    EXPECT_EQ(window->memSeeds->toPlainText(), "1234\n99");
}

TEST_F(LogWindowTest, TheToggleShowsTheWindowAndClosingReleasesIt)
{
    deck->ShowLog(true);
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_FALSE(deck->LogShown);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(LogWindowTest, HtmlKeysAreListedWithTheirCardsAndCount)
{
    ASSERT_TRUE(deck->SetHtmlKey("SUN", "<b>sun</b>", false, false, false, false, {}, {}, {}, {}).isEmpty());
    TLog log;
    for (const int32_t card : { 1, 2, 3, 7 })
        deck->ApplyHtmlKeys("SUN", card, log);
    deck->Windows->TracesChanged();
    EXPECT_EQ(window->memValueKey->toPlainText(), "SUN \"1-3,7\" (4)");
}

TEST_F(LogWindowTest, TheZipHoldsTheScriptAndItsFilesAndNeedsASavedScript)
{
    RecordedMessages messages;
    window->Zip();
    EXPECT_EQ(messages.Shown, QStringList { "Before you can create the zip file you need to save the current script." });
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());

    deck->FileName = m_dir.filePath("deck.txt");
    WriteBytes(deck->FileName, "RECTANGLE=1,0,0,1,1,#FF0000\n");
    WriteBytes(m_dir.filePath("art.png"), "not really a picture");
    deck->AddUsedFile(m_dir.filePath("art.png"), "IMAGE", 3);
    deck->AddUsedFile(m_dir.filePath("gone.png"), "IMAGE", 4);
    messages.Shown.clear();
    window->Zip();
    const QString zip = m_dir.filePath("deck.zip");
    QStringList names;
    for (const auto& [name, bytes] : ZipEntries(zip))
        names.append(QString::fromStdString(name));
    EXPECT_EQ(names, (QStringList { "art.png", "deck.txt" }));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].startsWith("Zip file saved as <" + zip + ">")) << messages.Shown[0].toStdString();
    EXPECT_TRUE(messages.Shown[0].contains("gone.png")) << messages.Shown[0].toStdString();
}

} // namespace
