/*
 * A companion window that estimates distributions by repeated sampling, in one of two modes. Cards
 * mode splits the samples over TThreadSim workers and polls them from the GUI thread until all
 * finish or the run is stopped. It then merges their tallies and charts one bar series per tag,
 * with log lines for schemas and filter misses. Dice mode evaluates '|'-separated expressions
 * against the deck's counters in the GUI thread, optionally running the script before each sample,
 * and charts the share of each integer result. Both modes share SetRunning, KeepResponsive and
 * StopRun: m_running refuses a second run, m_stopRequested is set by Escape or closing, and a
 * stopped run discards its samples.
 */
#include "u_frmSimulator.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "deck/u_TThreadSim.h"
#include "widgets/u_FormPlacement.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

const QString kSimulatorForm = QStringLiteral("form_sim");
constexpr int32_t kThreadChoices = 7; // 1, 2, 4 ... 64
// FormatElapsedTime takes days, so milliseconds are divided by this: 43200000 ms gives 0.5.
constexpr double kMsPerDay = 86400000.0;
// The progress bar runs from 0 to this, so progress shows in tenths of a percent.
constexpr int32_t kProgressSteps = 1000;
// Long enough for the work between two looks at the window, short enough that it answers at once.
constexpr int64_t kResponsiveMs = 50;

// The tally key of a dice value, and its label: the value without the padding.
QString DiceKey(int32_t value)
{
    // Padding to eight digits makes the tally map's string order match numeric order for
    // non-negative values up to eight digits: "00000009" sorts before "00000010".
    return PadLeft(QString::number(value), 8, u'0');
}

QString DiceLabel(const QString& key)
{
    // A key that parses comes back as its number: "00000012" gives "12".
    if (const auto value = TryStrToInt(key))
        return QString::number(*value);
    // For a key that does not parse, leading zeros are stripped but the loop stops before the last
    // character, so at least one character remains.
    qsizetype zeros = 0;
    while (zeros + 1 < key.size() && key[zeros] == u'0')
        ++zeros;
    return key.mid(zeros);
}

QSpinBox* MakeSpin(int32_t minimum, int32_t maximum, int32_t step)
{
    auto* spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    return spin;
}

} // namespace

TfrmSimulator::TfrmSimulator()
    : CompanionWindow(QStringLiteral("frmSimulator"), QStringLiteral("Simulator"))
{
    auto* chart = new QChart;
    chart->legend()->setVisible(false);
    chart->setBackgroundBrush(Qt::white);
    chaSim = new QChartView(chart);
    memLog = new QPlainTextEdit;
    memLog->setReadOnly(true);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(chaSim, 3);
    layout->addWidget(memLog, 1);
    layout->addWidget(MakeRightPanel());
    ReadSettings();
}

TfrmSimulator::~TfrmSimulator()
{
    WriteSettings();
    ClearChart();
}

QWidget* TfrmSimulator::MakeCardsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    speHandSize = MakeSpin(1, 100000, 1);
    speNumHands = MakeSpin(1, 100000, 1);
    chkReinsert = new QCheckBox(QStringLiteral("Reinsert cards"));
    chkReinsert->setToolTip(QStringLiteral("Reinsert at every draw"));
    layout->addWidget(new QLabel(QStringLiteral("Hand size")));
    layout->addWidget(speHandSize);
    layout->addWidget(new QLabel(QStringLiteral("Number of hands")));
    layout->addWidget(speNumHands);
    layout->addWidget(chkReinsert);
    layout->addStretch();
    return page;
}

QWidget* TfrmSimulator::MakeDicePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QGridLayout;
    // Buttons go in rows of five, lettered from 'A'; the "tag" property holds the letter's code.
    for (int32_t i = 0; i < int32_t(btnDice.size()); ++i) {
        const QChar letter(u'A' + i);
        btnDice[size_t(i)] = new QPushButton(QString(letter));
        btnDice[size_t(i)]->setProperty("tag", int(letter.unicode()));
        connect(btnDice[size_t(i)], &QPushButton::clicked, this, [this, letter] { btnDiceClick(letter); });
        buttons->addWidget(btnDice[size_t(i)], i / 5, i % 5);
    }
    edtExpression = new QLineEdit;
    // Filtered so that a double click clears the expression; see eventFilter.
    edtExpression->installEventFilter(this);
    chkRunScript = new QCheckBox(QStringLiteral("Run script"));
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("Expression:")));
    layout->addWidget(edtExpression);
    layout->addWidget(chkRunScript);
    layout->addStretch();
    return page;
}

QWidget* TfrmSimulator::MakeRightPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    // Samples step by 1000 and may go up to the largest int32_t.
    speSamples = MakeSpin(1, std::numeric_limits<int32_t>::max(), 1000);
    pcSim = new QTabWidget;
    pcSim->setDocumentMode(true);
    pcSim->addTab(MakeCardsPage(), QStringLiteral("Cards"));
    pcSim->addTab(MakeDicePage(), QStringLiteral("Dice"));
    btnRun = new QPushButton(QStringLiteral("Run"));
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
    prbRun = new QProgressBar;
    prbRun->setRange(0, kProgressSteps);
    // Shown only while a run is in progress; SetRunning toggles it.
    prbRun->hide();
    actStop = new QAction(QStringLiteral("Stop"), this);
    // Escape triggers Stop only while a run is in progress; SetRunning enables and disables it.
    actStop->setShortcut(Qt::Key_Escape);
    actStop->setEnabled(false);
    connect(actStop, &QAction::triggered, this, [this] { StopRun(); });
    addAction(actStop);
    auto* threads = new QGroupBox(QStringLiteral("Threads"));
    auto* threadsLayout = new QVBoxLayout(threads);
    rgThreads = new QButtonGroup(threads);
    for (int32_t i = 0; i < kThreadChoices; ++i) {
        auto* item = new QRadioButton(QString::number(ThreadCountFor(i)));
        // The button id is the choice index: ThreadCountFor turns it into a thread count, and
        // WriteSettings stores it as "sim_threads".
        rgThreads->addButton(item, i);
        threadsLayout->addWidget(item);
    }
    btnClose = new QPushButton(QStringLiteral("Close"));
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    layout->addWidget(new QLabel(QStringLiteral("Samples")));
    layout->addWidget(speSamples);
    layout->addWidget(pcSim);
    layout->addWidget(btnRun);
    layout->addWidget(prbRun);
    layout->addWidget(threads);
    layout->addStretch();
    layout->addWidget(btnClose);
    return panel;
}

// ---- The deck ---------------------------------------------------------------------------------

void TfrmSimulator::SetDeck(TDeck* deck)
{
    m_deck = deck;
}

void TfrmSimulator::DeckClosing(const TDeck& deck)
{
    // Only the held deck is dropped; running loops see the null through KeepResponsive and end as
    // stopped.
    if (m_deck == &deck)
        m_deck = nullptr;
}

// ---- Runs -------------------------------------------------------------------------------------

void TfrmSimulator::btnRunClick()
{
    if (pcSim->currentIndex() == DicePage)
        RunDice();
    else
        RunCards();
}

int32_t TfrmSimulator::ThreadCountFor(int32_t index)
{
    // An index out of range, such as -1 from checkedId() when no button is checked, gives one
    // thread.
    return index >= 0 && index < kThreadChoices ? 1 << index : 1;
}

QString TfrmSimulator::FormatAmount(double value)
{
    // The US English locale groups thousands and keeps four decimals: 1234.5 gives "1,234.5000".
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return grouped.toString(value, 'f', 4);
}

void TfrmSimulator::RunCards()
{
    QElapsedTimer clock;
    clock.start();
    ClearChart();
    // The chart is cleared and events are pumped before the guard, so even a refused run leaves an
    // empty chart.
    MainWindow().ProcessPendingEvents();
    if (!m_deck || m_running)
        return;
    const int32_t samples = speSamples->value();
    const int32_t tags = m_deck->TagNameCount();
    std::vector<std::unique_ptr<TThreadSim>> workers;
    // SampleShares splits the samples over the thread count; each worker gets its share and starts
    // at once.
    for (const int32_t share : SampleShares(samples, ThreadCountFor(rgThreads->checkedId()))) {
        workers.push_back(std::make_unique<TThreadSim>(
            share, speHandSize->value(), speNumHands->value(), chkReinsert->isChecked(), *m_deck));
        workers.back()->Resume();
    }
    SetRunning(true);
    // Progress counts hands, not samples: 1000000 samples of 2 hands give 2000000, compared with
    // the sum of every worker's HandsDone.
    const int64_t total = int64_t(samples) * speNumHands->value();
    const auto finished = [&workers] {
        return std::all_of(
            workers.begin(), workers.end(), [](const auto& worker) { return worker->Finished(); });
    };
    bool stopped = false;
    // Polls every 10 ms (kResponsiveMs / 5); KeepResponsive pumps events so Escape, closing or a
    // closing deck can end the loop.
    while (!finished() && !stopped) {
        int64_t done = 0;
        for (const auto& worker : workers)
            done += worker->HandsDone();
        stopped = !KeepResponsive(done, total);
        QThread::msleep(kResponsiveMs / 5);
    }
    SetRunning(false);
    // A stopped run asks each worker to stop, destroys them and logs no results.
    if (stopped) {
        for (const auto& worker : workers)
            worker->RequestStop();
        workers.clear();
        LogStoppedRun();
        return;
    }
    SimTallies merged;
    // The merged totals are sized to the deck's current tag and schema counts before any worker's
    // tallies are added.
    merged.TagTotals.assign(size_t(tags), 0.0);
    merged.SchemaSamples.assign(size_t(m_deck->TagSchemaCount()), 0);
    // Every worker is waited for before any tally is read, so none is still writing while the
    // results are merged.
    for (const auto& worker : workers)
        worker->WaitFor();
    for (const auto& worker : workers)
        merged.Add(worker->Tallies());
    while (!workers.empty())
        workers.pop_back();

    // Each tag's log value is its mean per sample: its total divided by samples.
    for (int32_t k = 0; k < tags; ++k) {
        const QString name = m_deck->GetTagName(k);
        AddLogLine(name + QStringLiteral(" = ") + FormatAmount(merged.TagTotals[size_t(k)] / samples));
        std::vector<SimBar> bars;
        const QString prefix = name + u'|';
        // SumCounts is ordered, so keys starting with "name|" are contiguous from lower_bound. For
        // a key "name|a|b" the bar label is "b"; keys without a second '|' are skipped. A bar's
        // value is its count per sample.
        for (auto it = merged.SumCounts.lower_bound(prefix);
             it != merged.SumCounts.end() && it->first.startsWith(prefix); ++it) {
            const qsizetype second = it->first.indexOf(u'|', prefix.size());
            if (second >= 0)
                bars.push_back({ it->first.mid(second + 1), double(it->second) / samples });
        }
        AddSeries(name, bars);
    }
    // The legend is shown only when more than one tag drew a series.
    ShowLegend(chaSim->chart()->series().size() > 1);
    // Each schema is logged under GetTagSchema(i, 3) as the percentage of samples it counted.
    for (int32_t i = 0; i < m_deck->TagSchemaCount(); ++i)
        AddLogLine(m_deck->GetTagSchema(i, 3) + QStringLiteral(" = ")
            + FormatAmount(double(merged.SchemaSamples[size_t(i)]) / samples * 100) + u'%');
    // Otherwise a filter no card meets shows only as smaller sums.
    for (const auto& [position, count] : merged.FilterMisses)
        AddLogLine(QStringLiteral("TAGF filter at position %1 met by no card: %2 hands one card short")
                       .arg(position)
                       .arg(count));
    EndRun(clock.elapsed());
}

void TfrmSimulator::TallyItems(const QStringList& items, std::map<QString, int64_t>& tally)
{
    for (const QString& item : items) {
        // Each item is wrapped in braces and expanded against the deck's counters and labels. Only
        // integer results are tallied; other results are dropped, so the shares can add up to less
        // than 100%.
        const QString value
            = ExpandTextExpressions(QString(u'{' + item + u'}'), m_deck->Counters, &m_deck->Labels, false);
        if (const auto number = TryStrToInt(value))
            ++tally[DiceKey(*number)];
    }
}

void TfrmSimulator::RunDice()
{
    QElapsedTimer clock;
    clock.start();
    ClearChart();
    MainWindowServices& window = MainWindow();
    window.ProcessPendingEvents();
    const int32_t samples = speSamples->value();
    const QString expression = edtExpression->text();
    // Checked before the deck guard, so an empty expression is reported even without a deck.
    if (expression.isEmpty()) {
        ShowMessage(QStringLiteral("You must specify an expression"));
        return;
    }
    if (!m_deck || m_running)
        return;
    QStringList items;
    for (const QString& item : expression.split(u'|')) {
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty())
            items.append(trimmed);
    }
    std::map<QString, int64_t> tally;
    SetRunning(true);
    bool stopped = false;
    if (chkRunScript->isChecked()) {
        window.SimRunning = true;
        const bool preview = window.PreviewOn();
        window.SetPreviewOn(false);
        // Busy as a build is: nothing in the main window can free the deck between samples,
        // and its Cancel clears the running flag that ends the loop.
        window.SetBusy(true, true);
        // Besides a stop, the loop also ends when the DMBase running flag is cleared or the deck
        // goes away.
        for (int32_t sample = 0; sample < samples && DMBase().Running && m_deck; ++sample) {
            stopped = !KeepResponsive(sample, samples);
            if (stopped)
                break;
            window.RunSimulatorSample();
            // m_deck is checked again after the sample because TallyItems dereferences it.
            if (m_deck)
                TallyItems(items, tally);
        }
        window.SetBusy(false, false);
        window.SetPreviewOn(preview);
        window.SimRunning = false;
    } else {
        // Each item's samples in turn.
        const int64_t total = int64_t(samples) * items.size();
        QElapsedTimer sinceLook;
        sinceLook.start();
        // The window is looked at only once 50 ms have passed. done / samples picks the item: with
        // 1000 samples and items "A|B", done 0–999 tallies A and 1000–1999 tallies B.
        for (int64_t done = 0; done < total && !stopped; ++done) {
            if (sinceLook.elapsed() >= kResponsiveMs) {
                sinceLook.restart();
                stopped = !KeepResponsive(done, total);
            }
            if (!stopped)
                TallyItems({ items[qsizetype(done / samples)] }, tally);
        }
    }
    SetRunning(false);
    if (stopped) {
        LogStoppedRun();
        return;
    }
    std::vector<SimBar> bars;
    for (const auto& [key, count] : tally) {
        // A share is the count over samples, not over every item's samples: each item's bars add
        // up to at most 100%, so two items can reach 200% in all.
        const double share = double(count) / samples;
        bars.push_back({ DiceLabel(key), share });
        AddLogLine(bars.back().Label + QStringLiteral(" = ") + FormatAmount(share * 100) + u'%');
    }
    // One series titled with the whole expression; the legend stays hidden.
    AddSeries(expression, bars);
    ShowLegend(false);
    EndRun(clock.elapsed());
}

void TfrmSimulator::btnDiceClick(QChar letter)
{
    const QString text = edtExpression->text();
    // Letters are joined by '|': "A", then a click on B, gives "A|B".
    edtExpression->setText(text.isEmpty() ? QString(letter) : text + u'|' + letter);
}

void TfrmSimulator::edtExpressionDblClick()
{
    edtExpression->clear();
}

void TfrmSimulator::btnCloseClick()
{
    close();
}

void TfrmSimulator::StopRun()
{
    // Only raises the flag; the running loop reads it at its next KeepResponsive.
    if (m_running)
        m_stopRequested = true;
}

void TfrmSimulator::closeEvent(QCloseEvent* event)
{
    // Closing during a run stops it, so the loop ends rather than going on behind a closed window.
    StopRun();
    CompanionWindow::closeEvent(event);
}

void TfrmSimulator::SetRunning(bool running)
{
    m_running = running;
    // The stop flag is cleared at both the start and the end of a run, so a stop cannot carry over
    // into the next run.
    m_stopRequested = false;
    btnRun->setEnabled(!running);
    actStop->setEnabled(running);
    prbRun->setValue(0);
    prbRun->setVisible(running);
}

bool TfrmSimulator::KeepResponsive(int64_t done, int64_t total)
{
    // done is clamped to total: 250 of 1000 shows 250 steps; a total of 0 shows 0.
    prbRun->setValue(total > 0 ? int(std::min(done, total) * kProgressSteps / total) : 0);
    QCoreApplication::processEvents();
    // Also gives false when the deck went away while events were processed.
    return !m_stopRequested && m_deck;
}

void TfrmSimulator::LogStoppedRun()
{
    AddLogLine(QStringLiteral("Run stopped, its samples discarded"));
    AddLogLine(QStringLiteral("==="));
}

bool TfrmSimulator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtExpression && event->type() == QEvent::MouseButtonDblClick) {
        edtExpressionDblClick();
        // Consumed so that the line edit does not also handle the double click.
        return true;
    }
    return CompanionWindow::eventFilter(watched, event);
}

// ---- Chart and log ------------------------------------------------------------------------------

void TfrmSimulator::ClearChart()
{
    QChart* chart = chaSim->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        // The chart gives the axis back rather than freeing it.
        chart->removeAxis(axis);
        delete axis;
    }
}

void TfrmSimulator::AddSeries(const QString& title, const std::vector<SimBar>& bars)
{
    QChart* chart = chaSim->chart();
    auto* set = new QBarSet(title);
    for (const SimBar& bar : bars)
        set->append(bar.Value);
    auto* series = new QBarSeries;
    series->setName(title);
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    // One category axis under every series: a position shows the label of the first series
    // that has a bar there.
    auto* categories = qobject_cast<QBarCategoryAxis*>(
        chart->axes(Qt::Horizontal).isEmpty() ? nullptr : chart->axes(Qt::Horizontal).first());
    // The first series of a run creates both axes; later series reuse them.
    if (!categories) {
        categories = new QBarCategoryAxis;
        chart->addAxis(categories, Qt::AlignBottom);
        auto* values = new QValueAxis;
        chart->addAxis(values, Qt::AlignLeft);
    }
    QStringList labels = categories->categories();
    // Only bars beyond the existing labels add labels: with 3 labels and a 5-bar series, labels 4
    // and 5 come from the new series.
    for (size_t i = size_t(labels.size()); i < bars.size(); ++i)
        labels.append(bars[i].Label);
    categories->setCategories(labels);
    series->attachAxis(categories);
    QValueAxis* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).first());
    // The top starts at the axis's current maximum, so a later series never shrinks the range; a
    // top that is not positive gives 0 to 1.
    double top = values->max();
    for (const SimBar& bar : bars)
        top = std::max(top, bar.Value);
    values->setRange(0, top > 0 ? top : 1);
    series->attachAxis(values);
}

void TfrmSimulator::ShowLegend(bool show)
{
    chaSim->chart()->legend()->setVisible(show);
}

void TfrmSimulator::AddLogLine(const QString& line)
{
    memLog->appendPlainText(line);
}

void TfrmSimulator::EndRun(qint64 elapsedMs)
{
    AddLogLine(QStringLiteral("Time ") + FormatElapsedTime(double(elapsedMs) / kMsPerDay));
    AddLogLine(QStringLiteral("==="));
}

QStringList TfrmSimulator::LogLines() const
{
    // Log lines split on '\n', with empty lines dropped.
    return memLog->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

std::vector<TfrmSimulator::ChartSeries> TfrmSimulator::ShownSeries() const
{
    std::vector<ChartSeries> shown;
    const QChart* chart = chaSim->chart();
    const auto axes = chart->axes(Qt::Horizontal);
    const auto* categories = axes.isEmpty() ? nullptr : qobject_cast<const QBarCategoryAxis*>(axes.first());
    for (QAbstractSeries* series : chart->series()) {
        const auto* bars = qobject_cast<const QBarSeries*>(series);
        if (!bars || bars->barSets().isEmpty())
            continue;
        ChartSeries entry { series->name(), {} };
        const QBarSet* set = bars->barSets().first();
        for (qsizetype i = 0; i < set->count(); ++i)
            entry.Bars.push_back({ categories ? categories->at(i) : QString(), set->at(i) });
        shown.push_back(std::move(entry));
    }
    return shown;
}

// ---- Settings -----------------------------------------------------------------------------------

void TfrmSimulator::ReadSettings()
{
    LoadFormPlacement(*this, kSimulatorForm, 1000, true, 700);
    QAbstractButton* threads
        = rgThreads->button(IniReadInteger(kSimulatorForm, QStringLiteral("sim_threads"), 0));
    (threads ? threads : rgThreads->button(0))->setChecked(true);
    speSamples->setValue(IniReadInteger(kSimulatorForm, QStringLiteral("sim_samples"), 1000000));
    // Any stored page other than DicePage opens on Cards.
    pcSim->setCurrentIndex(IniReadInteger(kSimulatorForm, QStringLiteral("sim_page"), CardsPage) == DicePage
            ? DicePage
            : CardsPage);
    speHandSize->setValue(IniReadInteger(kSimulatorForm, QStringLiteral("sim_handsize"), 5));
    speNumHands->setValue(IniReadInteger(kSimulatorForm, QStringLiteral("sim_numhands"), 1));
    chkReinsert->setChecked(IniReadBool(kSimulatorForm, QStringLiteral("sim_reinsert"), false));
    edtExpression->setText(
        IniReadString(kSimulatorForm, QStringLiteral("sim_expression"), QStringLiteral("D")));
    chkRunScript->setChecked(IniReadBool(kSimulatorForm, QStringLiteral("sim_runscript"), false));
}

void TfrmSimulator::WriteSettings() const
{
    SaveFormPlacement(*this, kSimulatorForm);
    // checkedId() is -1 when no button is checked; ReadSettings then falls back to the first
    // button.
    IniWriteInteger(kSimulatorForm, QStringLiteral("sim_threads"), rgThreads->checkedId());
    IniWriteInteger(kSimulatorForm, QStringLiteral("sim_samples"), speSamples->value());
    IniWriteInteger(
        kSimulatorForm, QStringLiteral("sim_page"), pcSim->currentIndex() == DicePage ? DicePage : CardsPage);
    IniWriteInteger(kSimulatorForm, QStringLiteral("sim_handsize"), speHandSize->value());
    IniWriteInteger(kSimulatorForm, QStringLiteral("sim_numhands"), speNumHands->value());
    IniWriteBool(kSimulatorForm, QStringLiteral("sim_reinsert"), chkReinsert->isChecked());
    IniWriteString(kSimulatorForm, QStringLiteral("sim_expression"), edtExpression->text());
    IniWriteBool(kSimulatorForm, QStringLiteral("sim_runscript"), chkRunScript->isChecked());
}
