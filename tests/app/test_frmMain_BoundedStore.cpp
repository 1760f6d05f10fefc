// A deck built in batch with a card store that keeps only a few cards in memory and the others in
// its spill file: the same image files, PDF pages and card view as with a store keeping them all;
// a spill file that cannot be written stops the run.
#include "app/u_frmMain.h"

#include "OutsideTools.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "app/u_CommandLine.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int32_t Cards = 50;

// Cards that differ from one another: each its number over a gradient turned by it.
QByteArray DeckText()
{
    return "CARDS=50\nCARDSIZE=2,3\nDPI=100\n"
           "RECTANGLE=,0,0,100%,100%,#000000,#0B4F6C#E8B040@{\xC2\xA7*7},0\n"
           "FONT=Arial,20,TB,#FFFFFF\nTEXT=,\xC2\xA7,0,0,2,3,CENTER,CENTER\n";
}

struct BatchOutputs {
    int ExitCode = -1;
    std::vector<QByteArray> PngFiles;
    std::vector<QImage> PdfPages;
    std::vector<QImage> CardView;
};

class BoundedStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        main.reset();
        SetStoreMemoryBudget(StoreOptions::DefaultStoreMemoryBudget);
    }

    // The deck run in batch (PNG files, then the PDF) by a main window whose stores have that
    // memory budget, into a folder of the name; what it wrote, and the card view of each card.
    BatchOutputs RunDeck(const QString& name, int64_t budget)
    {
        SetStoreMemoryBudget(budget);
        main.reset();
        main = std::make_unique<TfrmMain>();
        main->BatchRun = true;
        const QString folder = m_dir.filePath(name) + u'/';
        const QString script = m_dir.filePath(name + QStringLiteral(".txt"));
        WriteBytes(script, DeckText());
        BatchOutputs outputs;
        outputs.ExitCode = main->RunBatch(
            ParseCommandLine({ script, QStringLiteral("/CREATEPNG"), QStringLiteral("/CREATEPDF"), "/OUTPUT=" + folder }));
        for (const QString& file : QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name))
            outputs.PngFiles.push_back(ReadBytes(folder + file));
        const QString pdf = folder + name + QStringLiteral(".pdf");
        if (QFile::exists(pdf) && ToolOutput(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("40"), pdf, folder + QStringLiteral("page") })) {
            for (const QString& page : QDir(folder).entryList({ QStringLiteral("page*") }, QDir::Files, QDir::Name))
                outputs.PdfPages.push_back(QImage(folder + page));
        }
        main->actMoveFirst->trigger();
        for (int32_t card = 1; card <= Cards; ++card) {
            outputs.CardView.push_back(main->CardViewImage());
            main->actMoveNext->trigger();
        }
        return outputs;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(BoundedStoreTest, AStoreKeepingAFewCardsInMemoryWritesWhatOneKeepingThemAllWrites)
{
    const BatchOutputs whole = RunDeck(QStringLiteral("whole"), StoreOptions::DefaultStoreMemoryBudget);
    ASSERT_EQ(whole.ExitCode, 0);
    const int64_t cardBytes = main->CurrentDeck()->Store->LocateCard(1) ? main->CurrentDeck()->Store->CurrentCardPng().size() : 0;
    ASSERT_GT(cardBytes, 0);
    const BatchOutputs spilled = RunDeck(QStringLiteral("spilled"), 3 * cardBytes);
    ASSERT_EQ(spilled.ExitCode, 0);
    EXPECT_FALSE(QDir(TempFileName(QStringLiteral("cards"))).isEmpty(QDir::Files))
        << "the cards past the budget are in the spill file";

    ASSERT_EQ(whole.PngFiles.size(), size_t(Cards));
    EXPECT_TRUE(whole.PngFiles == spilled.PngFiles);
    ASSERT_FALSE(whole.PdfPages.empty());
    EXPECT_TRUE(whole.PdfPages == spilled.PdfPages);
    ASSERT_FALSE(whole.CardView.front().isNull());
    EXPECT_NE(whole.CardView.front(), whole.CardView.back());
    EXPECT_TRUE(whole.CardView == spilled.CardView);
}

TEST_F(BoundedStoreTest, ASpillFileThatCannotBeWrittenStopsTheRunNamingItsFolderAndTheCard)
{
    // A file standing where the spill folder goes refuses the spill file, whoever runs.
    const QString spill = TempFileName(QStringLiteral("cards"));
    QDir(spill).removeRecursively();
    WriteBytes(spill, "not a folder");
    const auto unblock = qScopeGuard([&] { QFile::remove(spill); });
    // Without a budget the first card goes to the file.
    const BatchOutputs outputs = RunDeck(QStringLiteral("blocked"), 0);
    EXPECT_NE(outputs.ExitCode, 0);
    EXPECT_TRUE(outputs.PngFiles.empty());
    EXPECT_TRUE(outputs.PdfPages.empty());
    const QStringList problems = main->Log().Problems(0);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.front().startsWith(QStringLiteral("Card 1 could not be stored: ")));
    EXPECT_TRUE(problems.front().contains(u'<' + spill + u'>')) << problems.front().toStdString();
    // The cards already drawn and waiting for the store (two a worker, a worker a core) fail
    // with the first; no card after them is drawn.
    const size_t inFlight = 2 * size_t(std::max(1u, std::thread::hardware_concurrency())) + 1;
    EXPECT_LE(size_t(problems.size()), std::min(size_t(Cards - 1), inFlight))
        << "the build stopped at the first card it could not store";
}

} // namespace
