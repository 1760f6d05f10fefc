// The simulator window, offscreen: hand runs on worker threads, dice runs, the dice buttons and
// the window's settings.
#include "RecordedMessages.h"
#include "WidgetsEnvironment.h"
#include "cardbuild/BuildFixture.h"

#include "core/u_DMBase.h"
#include "core/u_Random.h"
#include "deck/u_TThreadSim.h"
#include "play/u_frmSimulator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <numeric>

namespace {

// Seeds the script random source with 2024 for repeatable dice runs and makes a new window on the
// fixture's deck; TearDown destroys the window before the base fixture ends.
class SimulatorTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        ScriptRandom::Process().SetSeed(2024);
        sim = std::make_unique<TfrmSimulator>();
        sim->SetDeck(&deck);
    }
    void TearDown() override
    {
        sim.reset();
        BuildTest::TearDown();
    }

    // Four cards with tag V of 1 to 4, plus a TAGS rule named HasOne; the assert checks one tag
    // name was made.
    void BuildTaggedCards()
    {
        Build({ "CARDSIZE=1,1.5", "DPI=20", "BORDER=NONE", "TAG=1-4,V,1|2|3|4", "TAGS=V,==01,HasOne" }, 4);
        ASSERT_EQ(deck.TagNameCount(), 1);
    }

    // The percentages of the log's value lines ("label = percent%") added up.
    double LoggedPercentages() const
    {
        double total = 0;
        for (const QString& line : sim->LogLines())
            if (line.endsWith(u'%'))
                total += line.section(QStringLiteral(" = "), 1).chopped(1).remove(u',').toDouble();
        return total;
    }

    std::unique_ptr<TfrmSimulator> sim;
};

// Counts the samples of "Run script" and presses Cancel during the third.
class CancellingWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    void RunSimulatorSample() override
    {
        // Stays true only if SimRunning was set at every sample.
        SimFlagSeen = SimFlagSeen && SimRunning;
        // Clearing Running is how a Cancel press stops the run.
        if (++Samples == 3)
            DMBase().Running = false;
    }
    void SetBusy(bool busy, bool showCancel) override
    {
        // Records each busy call and then forwards it.
        BusyCalls.emplace_back(busy, showCancel);
        MainWindowServices::SetBusy(busy, showCancel);
    }
    bool PreviewOn() const override { return Preview; }
    void SetPreviewOn(bool on) override { Preview = on; }

    int Samples = 0;
    bool SimFlagSeen = true;
    bool Preview = true;
    std::vector<std::pair<bool, bool>> BusyCalls;
};

} // namespace

TEST_F(SimulatorTest, CardsRunLogsTagAveragesAndSchemaPercentages)
{
    BuildTaggedCards();
    // Hands of 4 from the 4 cards always hold every card, so each sample's V is 1+2+3+4 = 10 and
    // HasOne is met every time.
    sim->speSamples->setValue(1000);
    sim->speHandSize->setValue(4);
    sim->speNumHands->setValue(1);
    sim->rgThreads->button(2)->setChecked(true);
    sim->pcSim->setCurrentIndex(TfrmSimulator::CardsPage);
    sim->btnRun->click();

    const QStringList lines = sim->LogLines();
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "V = 10.0000");
    EXPECT_EQ(lines[1], "HasOne = 100.0000%");
    EXPECT_TRUE(lines[2].startsWith("Time ")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "===");
    const auto series = sim->ShownSeries();
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].Title, "V");
    ASSERT_EQ(series[0].Bars.size(), 1u);
    // A single bar "10" with value 1.0: every sample gave 10.
    EXPECT_EQ(series[0].Bars[0].Label, "10");
    EXPECT_DOUBLE_EQ(series[0].Bars[0].Value, 1.0);
}

TEST_F(SimulatorTest, AFilterNoCardMeetsIsLogged)
{
    // No card meets the TAGF filter, so each of the 100 hands of two ends one card short.
    Build({ "CARDSIZE=1,1.5", "DPI=20", "BORDER=NONE", "TAG=1-4,V,1|2|3|4", "TAGF=V,9,2" }, 4);
    sim->speSamples->setValue(100);
    sim->speHandSize->setValue(2);
    sim->speNumHands->setValue(1);
    sim->rgThreads->button(1)->setChecked(true);
    sim->pcSim->setCurrentIndex(TfrmSimulator::CardsPage);
    sim->btnRun->click();
    EXPECT_TRUE(
        sim->LogLines().contains("TAGF filter at position 2 met by no card: 100 hands one card short"))
        << sim->LogLines().join('\n').toStdString();
}

TEST_F(SimulatorTest, ALongRunShowsProgressAndStopsOnEscapeCloseOrTheWindowsClose)
{
    // Billions of samples of huge hands: only a stop ends it.
    BuildTaggedCards();
    // Two billion samples of huge hands with reinsertion: only a stop ends the run.
    sim->speSamples->setValue(2000000000);
    sim->speHandSize->setValue(99999);
    sim->speNumHands->setValue(99999);
    sim->chkReinsert->setChecked(true);
    sim->rgThreads->button(1)->setChecked(true);
    sim->pcSim->setCurrentIndex(TfrmSimulator::CardsPage);
    const std::pair<const char*, std::function<void()>> stops[] = {
        { "Escape", [this] { QTest::keyClick(sim.get(), Qt::Key_Escape); } },
        { "Close", [this] { sim->btnClose->click(); } },
        // The main window closes every other window so at the program's exit.
        { "the window closed", [this] { sim->close(); } },
    };
    for (const auto& [name, stop] : stops) {
        sim->memLog->clear();
        sim->show();
        sim->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sim.get())) << name;
        bool progressShown = false;
        QTimer poll;
        poll.setInterval(10);
        // The stop is copied into the lambda; the timer polls every 10 ms during the click until
        // the run has begun, records that progress shows and Run is off, then stops it.
        QObject::connect(&poll, &QTimer::timeout, [&, stop = stop] {
            if (!sim->Running())
                return;
            poll.stop();
            progressShown = sim->prbRun->isVisible() && !sim->btnRun->isEnabled();
            stop();
        });
        poll.start();
        // The click returns only when the run has ended, the poll firing while it runs.
        sim->btnRun->click();
        EXPECT_TRUE(progressShown) << name;
        EXPECT_FALSE(sim->Running()) << name;
        // A stopped run logs only its stop line and the separator and shows no chart.
        EXPECT_EQ(sim->LogLines(), QStringList({ "Run stopped, its samples discarded", "===" })) << name;
        EXPECT_TRUE(sim->ShownSeries().empty()) << name;
        EXPECT_TRUE(sim->btnRun->isEnabled()) << name;
        EXPECT_FALSE(sim->prbRun->isVisible()) << name;
    }
    // The last stop closed the window.
    EXPECT_FALSE(sim->isVisible());
}

TEST_F(SimulatorTest, SamplesAreSharedOutWithTheRestToTheLastWorker)
{
    // 1000003 over 8 gives 125000 each, and the 3 left over go to the last worker.
    EXPECT_EQ(SampleShares(1000003, 8),
        std::vector<int32_t>({ 125000, 125000, 125000, 125000, 125000, 125000, 125000, 125003 }));
    EXPECT_EQ(SampleShares(5, 1), std::vector<int32_t>({ 5 }));
    EXPECT_EQ(TfrmSimulator::ThreadCountFor(6), 64);
    EXPECT_EQ(TfrmSimulator::ThreadCountFor(7), 1);
    EXPECT_EQ(TfrmSimulator::ThreadCountFor(-1), 1);
    // Thousands get commas and the amount four decimals: 1234567.891234 gives "1,234,567.8912".
    EXPECT_EQ(TfrmSimulator::FormatAmount(1234567.891234), "1,234,567.8912");
}

TEST_F(SimulatorTest, OneCounterTwiceDoublesEveryCount)
{
    BuildTaggedCards();
    deck.Counters.Counters[0] = deck.Counters.Counters[3]; // A rolls as the standard die
    sim->speSamples->setValue(600);
    sim->pcSim->setCurrentIndex(TfrmSimulator::DicePage);
    // The same counter twice, with a space after the bar, counts every roll twice.
    sim->edtExpression->setText("A| A");
    sim->btnRun->click();

    // Each sample is counted twice, so the percentages add up to 200 and the bars to 2.
    EXPECT_NEAR(LoggedPercentages(), 200.0, 0.001);
    const auto series = sim->ShownSeries();
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].Title, "A| A");
    double bars = 0;
    for (const SimBar& bar : series[0].Bars) {
        EXPECT_GE(bar.Label.toInt(), 1);
        EXPECT_LE(bar.Label.toInt(), 6);
        bars += bar.Value;
    }
    EXPECT_DOUBLE_EQ(bars, 2.0);
}

TEST_F(SimulatorTest, AnEmptyExpressionIsRefused)
{
    RecordedMessages messages;
    sim->pcSim->setCurrentIndex(TfrmSimulator::DicePage);
    sim->edtExpression->clear();
    sim->btnRun->click();
    EXPECT_EQ(messages.Shown, QStringList({ "You must specify an expression" }));
    EXPECT_TRUE(sim->LogLines().isEmpty());
}

TEST_F(SimulatorTest, DiceButtonsAppendTheirLetterAndADoubleClickEmpties)
{
    sim->edtExpression->clear();
    // The first button gives A; each further one adds its letter after a bar.
    sim->btnDice[0]->click();
    EXPECT_EQ(sim->edtExpression->text(), "A");
    sim->btnDice[1]->click();
    EXPECT_EQ(sim->edtExpression->text(), "A|B");
    EXPECT_EQ(sim->btnDice[9]->property("tag").toInt(), 74);
    // A double click on the expression empties it.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sim->edtExpression, &click);
    EXPECT_EQ(sim->edtExpression->text(), "");
}

TEST_F(SimulatorTest, RunScriptHoldsTheBusyStateAndEndsAtCancel)
{
    BuildTaggedCards();
    // The window counts samples and presses Cancel at the third.
    CancellingWindow window;
    SetMainWindow(&window);
    sim->speSamples->setValue(10);
    sim->pcSim->setCurrentIndex(TfrmSimulator::DicePage);
    sim->edtExpression->setText("5");
    sim->chkRunScript->setChecked(true);
    // Ten samples asked for; the cancel at the third ends the run.
    sim->btnRun->click();

    EXPECT_EQ(window.Samples, 3);
    EXPECT_TRUE(window.SimFlagSeen);
    // SimRunning was set during each sample and is cleared after the run.
    EXPECT_FALSE(window.SimRunning);
    EXPECT_TRUE(window.Preview);
    // The run went busy with Cancel shown and then back to idle, one call each.
    EXPECT_EQ(window.BusyCalls, (std::vector<std::pair<bool, bool>> { { true, true }, { false, false } }));
    // Three samples of ten were tallied.
    EXPECT_EQ(sim->LogLines().value(0), "5 = 30.0000%");
    // Puts back the default main window for later tests.
    SetMainWindow(nullptr);
}

TEST_F(SimulatorTest, AClosedDeckIsForgotten)
{
    BuildTaggedCards();
    TDeck other;
    // Closing another deck leaves the simulator's deck alone.
    sim->DeckClosing(other);
    EXPECT_EQ(sim->Deck(), &deck);
    // Closing its own deck forgets it, and a run with no deck logs nothing.
    sim->DeckClosing(deck);
    EXPECT_EQ(sim->Deck(), nullptr);
    sim->pcSim->setCurrentIndex(TfrmSimulator::CardsPage);
    sim->btnRun->click();
    EXPECT_TRUE(sim->LogLines().isEmpty());
}

TEST_F(SimulatorTest, SettingsRoundTripThroughFormSim)
{
    // A fresh window in the fixture's empty settings folder shows the defaults.
    sim.reset();
    sim = std::make_unique<TfrmSimulator>();
    EXPECT_EQ(sim->rgThreads->checkedId(), 0);
    EXPECT_EQ(sim->speSamples->value(), 1000000);
    EXPECT_EQ(sim->pcSim->currentIndex(), TfrmSimulator::CardsPage);
    EXPECT_EQ(sim->speHandSize->value(), 5);
    EXPECT_EQ(sim->speNumHands->value(), 1);
    EXPECT_FALSE(sim->chkReinsert->isChecked());
    EXPECT_EQ(sim->edtExpression->text(), "D");
    EXPECT_FALSE(sim->chkRunScript->isChecked());

    sim->rgThreads->button(3)->setChecked(true);
    sim->speSamples->setValue(5000);
    sim->pcSim->setCurrentIndex(TfrmSimulator::DicePage);
    sim->speHandSize->setValue(7);
    sim->speNumHands->setValue(3);
    sim->chkReinsert->setChecked(true);
    sim->edtExpression->setText("A|B");
    sim->chkRunScript->setChecked(true);
    // Destroying the window saves its settings under form_sim, the dice page as 1.
    sim.reset();
    EXPECT_EQ(IniReadInteger("form_sim", "sim_page", -1), 1);

    // A new window reads back every value set above.
    sim = std::make_unique<TfrmSimulator>();
    EXPECT_EQ(sim->rgThreads->checkedId(), 3);
    EXPECT_EQ(sim->speSamples->value(), 5000);
    EXPECT_EQ(sim->pcSim->currentIndex(), TfrmSimulator::DicePage);
    EXPECT_EQ(sim->speHandSize->value(), 7);
    EXPECT_EQ(sim->speNumHands->value(), 3);
    EXPECT_TRUE(sim->chkReinsert->isChecked());
    EXPECT_EQ(sim->edtExpression->text(), "A|B");
    EXPECT_TRUE(sim->chkRunScript->isChecked());
}

TEST_F(SimulatorTest, ABuildDuringRunScriptLeavesTheRunningFlagToTheSimulator)
{
    BuildTaggedCards();
    // While the simulator runs a script, a build must leave Running set.
    MainWindow().SimRunning = true;
    DMBase().Running = true;
    engine.Build(deck);
    EXPECT_TRUE(DMBase().Running);
    // A Cancel pressed before the build stops it, and the flag stays down for the simulator.
    DMBase().Running = false;
    engine.Build(deck);
    EXPECT_FALSE(DMBase().Running);
    MainWindow().SimRunning = false;
}
