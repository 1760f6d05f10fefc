// One mouse move of a drag in the visual editor: the selected object of a card of 300 objects
// moved with its 50 group partners and its frame (a frame object and one more bound object),
// as the rubber band's handler and the band itself do it. Nothing is drawn again during a drag.
// And the group commands that move a whole group of 500 objects: centring and distributing.
#include "BenchWidgets.h"
#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"
#include "visual/u_frmVisual.h"
#include "widgets/u_LayerView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

[[maybe_unused]] QApplication& application = WidgetApplication();

// 300 rectangles in a 20 x 15 grid; object 0 bound to frame F with object 1; objects 2..51 in
// group G1 with object 0.
QString DragBlock()
{
    QString text = QStringLiteral("<F>=10%,10%,5%,5%\nRECTANGLE=1-3,<F>,#FF0000\nRECTANGLE=1-3,<F>,#00FF00\n");
    for (int i = 2; i < 300; ++i)
        text += QStringLiteral("RECTANGLE=1-3,%1%,%2%,4%,4%,#0000FF\n").arg(i % 20 * 5).arg(i / 20 * 6);
    return text;
}

// The editor on a validated deck of three 6 x 9 cm cards, the block read.
struct BenchEditor {
    explicit BenchEditor(const QString& block, int32_t cards = 3)
    {
        SetSettingsFolder(settings.path());
        engine.Validate(deck, QStringLiteral("CARDS=%1\nCARDSIZE=6,9\nDPI=254\n").arg(cards));
        deck.UpdatePixelSizes();
        deck.ResetDrawState();
        window = std::make_unique<TfrmVisual>(engine, deck);
        window->imWork->setFixedSize(800, 1000);
        window->SetCardWidth(deck.CardWidth);
        window->SetCardHeight(deck.CardHeight);
        window->SetCardPixelWidth(deck.CardPixelWidth);
        window->SetCardPixelHeight(deck.CardPixelHeight);
        window->SetCardCount(cards);
        window->InitWorkArea(deck.Labels.Names(), deck.Labels.Values());
        window->LoadBlock(block);
    }
    ~BenchEditor() { SetSettingsFolder(QString()); }

    QTemporaryDir settings;
    TLog log;
    TEngine engine { log };
    TDeck deck;
    std::unique_ptr<TfrmVisual> window;
};

void BM_VisualDragMove(benchmark::State& state)
{
    BenchEditor editor(DragBlock());
    TfrmVisual& window = *editor.window;
    const auto& objects = window.Block().Objects;
    for (size_t i = 0; i < 52; ++i)
        if (i != 1)
            objects[i]->Group = QStringLiteral("G1");
    window.SelectLayer(*objects[0]);
    RubberBand& band = *window.Rubberband;
    float step = 1;
    for (auto _ : state) {
        const LayerPlace old = band.Place();
        LayerPlace place { old.Left + step, old.Top + step, old.Right + step, old.Bottom + step };
        window.RubberbandResizing(old, place, RubberBand::DragState::Move, Qt::NoModifier);
        band.SetPlace(place);
        step = -step;
        benchmark::DoNotOptimize(place);
        // The scene takes the moved places into its index as the event loop runs.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_VisualDragMove)->Unit(benchmark::kMicrosecond);

// 500 small rectangles; the benchmark gives them their places and group.
QString GroupBlock()
{
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("RECTANGLE=1-3,0%,0%,2%,2%,#0000FF\n");
    return text;
}

// One group command on a group of 500 objects from their scattered places each time, with its undo
// steps; the scene takes the new places as the event loop runs.
void RunGroupCommand(benchmark::State& state, TfrmVisual::GroupAlignment how)
{
    BenchEditor editor(GroupBlock());
    TfrmVisual& window = *editor.window;
    // Scattered in list order over the card, every centre apart, of four widths.
    std::vector<LayerPlace> scattered;
    for (int i = 0; i < 500; ++i) {
        const float left = float(i * 37 % 500) * 1.1F;
        const float top = float(i % 20) * 40;
        scattered.push_back({ left, top, left + float(10 + i % 4 * 10), top + 30 });
    }
    for (size_t i = 0; i < scattered.size(); ++i) {
        window.Block().Objects[i]->Group = QStringLiteral("G1");
        window.Block().Objects[i]->Layer->SetPlace(scattered[i]);
    }
    TVisualObject& selected = *window.Block().Objects[0];
    for (auto _ : state) {
        window.SelectLayer(selected);
        window.AlignGroup(how);
        QCoreApplication::processEvents();
        state.PauseTiming();
        benchmark::DoNotOptimize(window.UndoList.size());
        window.UndoList.clear();
        window.UndoPos = -1;
        for (size_t i = 0; i < scattered.size(); ++i)
            window.Block().Objects[i]->Layer->SetPlace(scattered[i]);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_VisualGroupDistributeHor(benchmark::State& state)
{
    RunGroupCommand(state, TfrmVisual::GroupAlignment::DistributeHor);
}
BENCHMARK(BM_VisualGroupDistributeHor)->Unit(benchmark::kMicrosecond);

void BM_VisualGroupCenterHor(benchmark::State& state)
{
    RunGroupCommand(state, TfrmVisual::GroupAlignment::CenterHor);
}
BENCHMARK(BM_VisualGroupCenterHor)->Unit(benchmark::kMicrosecond);

// "Check all" over 2,000 objects of a 200-card block, on and off in turn.
void BM_VisualCheckAll(benchmark::State& state)
{
    QString block;
    for (int i = 0; i < 2000; ++i)
        block += QStringLiteral("RECTANGLE=%1,%2%,%3%,5%,5%,#FF0000\n").arg(1 + i % 200).arg(i % 19 * 5).arg(i / 19 % 19 * 5);
    BenchEditor editor(block, 200);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        editor.window->CheckAllObjects(on);
    }
}
BENCHMARK(BM_VisualCheckAll)->Unit(benchmark::kMicrosecond);

} // namespace
