// The image export over several program instances, offscreen: the runs it would start are
// recorded instead of started, with the time each one came.
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "app/u_frmSaveImgMT.h"
#include "core/u_ChildInstance.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The answers given in the export dialog; an empty folder cancels it.
struct ExportAnswers {
    QString Folder;
    int32_t Format = 0;
    int32_t Threads = 1;
    QString Dpi;
    int32_t Oversample = 1;
};

class SaveImgMTTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        m_clock.start();
        main->StartExportInstance = [this](const ChildRun& run) {
            Started.push_back(run);
            StartedAt.push_back(m_clock.elapsed());
            return ChildResult { true, 0, {} };
        };
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            ++DialogsShown;
            auto* save = dynamic_cast<TfrmSaveImgMT*>(&dialog);
            if (!save || Answers.Folder.isEmpty()) {
                dialog.reject();
                return false;
            }
            save->edtPath->setText(Answers.Folder);
            save->rgrImageType->SetItemIndex(Answers.Format);
            save->trbThread->setValue(Answers.Threads);
            save->edtDPI->setText(Answers.Dpi);
            save->trbOverSample->setValue(Answers.Oversample);
            save->btnSaveClick();
            return true;
        });
    }
    void TearDown() override
    {
        SetDialogRunner(m_previous);
        main.reset();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A deck of ten cards, validated and built from a script in the temporary folder.
    void BuildTenCards()
    {
        WriteBytes(
            Path("deck.txt"), "CARDS=10\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n");
        ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        main->actValidateExecute();
        main->edStart->setText(QStringLiteral("1"));
        main->edEnd->setText(QStringLiteral("10"));
        main->actBuildExecute();
        ASSERT_EQ(main->CurrentDeck()->Store->RecordCount(), 10);
    }

    void TriggerExport() { main->findChild<QAction*>(QStringLiteral("actSaveImgMT"))->trigger(); }

    // Serves the window's events until the runs have started or the time is up.
    void WaitForStarts(size_t count, qint64 limitMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (Started.size() < count && waited.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
    ExportAnswers Answers;
    int DialogsShown = 0;
    std::vector<ChildRun> Started;
    std::vector<qint64> StartedAt;

private:
    QElapsedTimer m_clock;
    DialogRunner m_previous;
};

TEST_F(SaveImgMTTest, TheMtButtonCarriesTheExport)
{
    auto* action = main->findChild<QAction*>(QStringLiteral("actSaveImgMT"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("MT"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Save images - multi threaded"));
    auto* button = main->findChild<QPushButton*>(QStringLiteral("btnSaveImgMT"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Save images - multi threaded"));
}

TEST_F(SaveImgMTTest, TenCardsOverThreeInstancesStartInOrderApart)
{
    BuildTenCards();
    Answers = { Path("out"), 2, 3, QString(), 1 };
    TriggerExport();
    // The window does not wait for the instances.
    EXPECT_TRUE(Started.empty());
    EXPECT_TRUE(QFileInfo(Path("out")).isDir());
    WaitForStarts(3, 10000);
    ASSERT_EQ(Started.size(), 3u);
    const QString folder = Path("out") + u'/';
    const char* ranges[] = { "1-3", "4-6", "7-10" };
    for (size_t i = 0; i < Started.size(); ++i) {
        const ChildRun& run = Started[i];
        // Without a DPI text and with oversampling 1 neither switch is given.
        EXPECT_EQ(run.Switches,
            (QStringList { "/CREATEPNG", "/ID=" + QString::number(i + 1),
                "/RANGE=" + QString::fromLatin1(ranges[i]), "/OUTPUT=" + folder }))
            << i;
        EXPECT_EQ(run.Script, Path("deck.txt"));
        EXPECT_EQ(run.WorkingFolder, folder);
        EXPECT_TRUE(run.Detached);
        if (i > 0) {
            EXPECT_GE(StartedAt[i] - StartedAt[i - 1], 250) << i;
        }
    }
}

TEST_F(SaveImgMTTest, TheResolutionAndOversamplingGivenArePassedOn)
{
    BuildTenCards();
    Answers = { Path("out"), 7, 1, QStringLiteral("300"), 2 };
    TriggerExport();
    WaitForStarts(1, 10000);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].Switches,
        (QStringList { "/CREATEPDFA", "/DPI=300", "/OVERSAMPLE=2", "/ID=1", "/RANGE=1-10",
            "/OUTPUT=" + Path("out") + '/' }));
}

TEST_F(SaveImgMTTest, AnEmptyStoreStopsBeforeTheDialog)
{
    Answers.Folder = Path("out");
    TriggerExport();
    EXPECT_EQ(messages.Shown, QStringList { "No cards were created with this script." });
    EXPECT_EQ(DialogsShown, 0);
}

TEST_F(SaveImgMTTest, CancelStartsNothing)
{
    BuildTenCards();
    TriggerExport();
    EXPECT_EQ(DialogsShown, 1);
    WaitForStarts(1, 1000);
    EXPECT_TRUE(Started.empty());
    EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace
