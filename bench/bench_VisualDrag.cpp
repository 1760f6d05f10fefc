// One mouse move of a drag in the visual editor: the selected object of a card of 300 objects
// moved with its 50 group partners and its frame (a frame object and one more bound object),
// as the rubber band's handler and the band itself do it. Nothing is drawn again during a drag.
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

namespace {

// The editor is a window: a QApplication must exist before any benchmark makes a QGuiApplication
// of its own, so it is made before main runs.
QApplication& WidgetApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quarvex_bench";
    static char* argv[] = { name, nullptr };
    static QApplication application(argc, argv);
    return application;
}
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

struct DragEditor {
    DragEditor()
    {
        SetSettingsFolder(settings.path());
        engine.Validate(deck, QStringLiteral("CARDS=3\nCARDSIZE=6,9\nDPI=254\n"));
        deck.UpdatePixelSizes();
        deck.ResetDrawState();
        window = std::make_unique<TfrmVisual>(engine, deck);
        window->imWork->setFixedSize(800, 1000);
        window->SetCardWidth(deck.CardWidth);
        window->SetCardHeight(deck.CardHeight);
        window->SetCardPixelWidth(deck.CardPixelWidth);
        window->SetCardPixelHeight(deck.CardPixelHeight);
        window->SetCardCount(3);
        window->InitWorkArea(deck.Labels.Names(), deck.Labels.Values());
        window->LoadBlock(DragBlock());
        const auto& objects = window->Block().Objects;
        for (size_t i = 0; i < 52; ++i)
            if (i != 1)
                objects[i]->Group = QStringLiteral("G1");
        window->SelectLayer(*objects[0]);
    }
    ~DragEditor() { SetSettingsFolder(QString()); }

    QTemporaryDir settings;
    TLog log;
    TEngine engine { log };
    TDeck deck;
    std::unique_ptr<TfrmVisual> window;
};

void BM_VisualDragMove(benchmark::State& state)
{
    DragEditor editor;
    TfrmVisual& window = *editor.window;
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

} // namespace
