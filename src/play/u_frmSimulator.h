// The simulator window: Monte Carlo estimates on the current deck, hands drawn by worker threads
// and scored by its TAG, TAGS and TAGF data, or the spread of dice and expression values, shown
// as a bar chart and a log.
#pragma once

#include "widgets/u_CompanionWindow.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class QAction;
class QButtonGroup;
class QChartView;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDeck;

// One bar of the chart: its label under the axis and its height.
struct SimBar {
    QString Label;
    double Value = 0;
};

class TfrmSimulator final : public CompanionWindow {
public:
    TfrmSimulator();
    // Writes the settings and removes the chart's series.
    ~TfrmSimulator() override;

    // ---- The deck -----------------------------------------------------------------------------
    // The deck simulated; none at first.
    void SetDeck(TDeck* deck);
    TDeck* Deck() const { return m_deck; }
    // The deck is about to be freed: when it is the simulator's, the simulator forgets it.
    void DeckClosing(const TDeck& deck);

    // ---- Runs ---------------------------------------------------------------------------------
    // "Run": RunCards on the "Cards" page, RunDice on the "Dice" page.
    void btnRunClick();
    // Hands drawn by the workers (nothing without a deck); the log gets one line per tag (its
    // average total per sample) and per TAGS rule (the percentage of samples with a matching
    // hand), the time and "===", and the chart one series of hand sums per tag.
    void RunCards();
    // The values of the expression's "|" items tallied over the samples, each item evaluated
    // once per sample; with "Run script" the script is validated and built before each sample,
    // the main window held busy meanwhile so that its Cancel ends the run. An empty expression
    // is refused with a message.
    void RunDice();
    // The letter of a dice button appended to the expression after a "|", or the expression
    // when it is empty.
    void btnDiceClick(QChar letter);
    void edtExpressionDblClick();
    // Closes the window: a run in progress stops (closeEvent).
    void btnCloseClick();
    // Asks a run in progress to stop (Escape, Close, closing the window, also at the program's
    // exit): it ends at once, its samples discarded, with a log line saying so.
    void StopRun();
    bool Running() const { return m_running; }

    // The workers for the "Threads" choice: 2 to the power of its index (0 to 6), else 1.
    static int32_t ThreadCountFor(int32_t index);
    // "#,##0.0000" with "." as the decimal separator, whatever the locale.
    static QString FormatAmount(double value);

    // ---- Settings (section "form_sim") ---------------------------------------------------------
    void ReadSettings();
    void WriteSettings() const;

    // The log's lines, and the chart's series as titles with their bars.
    QStringList LogLines() const;
    struct ChartSeries {
        QString Title;
        std::vector<SimBar> Bars;
    };
    std::vector<ChartSeries> ShownSeries() const;

    QChartView* chaSim = nullptr;
    QPlainTextEdit* memLog = nullptr;
    QSpinBox* speSamples = nullptr;
    QTabWidget* pcSim = nullptr;
    QSpinBox* speHandSize = nullptr;
    QSpinBox* speNumHands = nullptr;
    QCheckBox* chkReinsert = nullptr;
    std::array<QPushButton*, 10> btnDice {};
    QLineEdit* edtExpression = nullptr;
    QCheckBox* chkRunScript = nullptr;
    QPushButton* btnRun = nullptr;
    QButtonGroup* rgThreads = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* prbRun = nullptr; // shown while a run lasts, in thousandths of its work
    QAction* actStop = nullptr; // Escape, enabled while a run lasts

    static constexpr int32_t CardsPage = 0;
    static constexpr int32_t DicePage = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeCardsPage();
    QWidget* MakeDicePage();
    QWidget* MakeRightPanel();
    void ClearChart();
    void AddSeries(const QString& title, const std::vector<SimBar>& bars);
    void ShowLegend(bool show);
    void AddLogLine(const QString& line);
    void EndRun(qint64 elapsedMs);
    // The run's controls: Run disabled, the progress shown and Escape enabled while it lasts.
    void SetRunning(bool running);
    // Shows how far the run is and lets the window's events through; false once the run is to
    // stop (asked to, or its deck closed).
    bool KeepResponsive(int64_t done, int64_t total);
    // The log's line for a run stopped before its end.
    void LogStoppedRun();
    // Tallies the integer value of each item, evaluated once.
    void TallyItems(const QStringList& items, std::map<QString, int64_t>& tally);

    TDeck* m_deck = nullptr;
    bool m_running = false;
    bool m_stopRequested = false;
};
