// The visual editor's previews: a block of 100 shape objects opened on a 6 x 9 cm card at 300 DPI
// (every object drawn by its handler with the setting objects above it), and the redraw chain
// after an EDGE object changes.
#include "cardbuild/u_VisualRender.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

namespace {

// Two setting lines open the block, and a second EDGE (DASH) goes in before object 50, so the two
// halves sit under different edges. Objects fill a 10 x 10 grid of 10% cells. Each seventh object
// (i % 7 == 6) is a LINE across its cell's diagonal, and the rest cycle the six shape names.
// Example: i = 23 gives x = 30, y = 20 and 23 % 6 = 5, so "RHOMBUS=1-8,30%,20%,10%,10%,...".
QString ShapeBlock()
{
    static const char* const shapes[] = { "RECTANGLE", "ELLIPSE", "ROUNDRECT", "STAR", "CIRCLE", "RHOMBUS" };
    QString text = QStringLiteral("EDGE=1-8,SOLID\nBRUSH=1-8,SOLID\n");
    for (int i = 0; i < 100; ++i) {
        if (i == 50)
            text += QStringLiteral("EDGE=1-8,DASH\n");
        const int x = (i % 10) * 10;
        const int y = (i / 10) * 10;
        const QString place = QStringLiteral("%1%,%2%,10%,10%").arg(x).arg(y);
        text += i % 7 == 6 ? QStringLiteral("LINE=1-8,%1%,%2%,%3%,%4%,#000000,0.1\n").arg(x).arg(y).arg(x + 10).arg(y + 10)
                           : QStringLiteral("%1=1-8,%2,#FF0000,#00FF00,0.05\n").arg(QLatin1String(shapes[i % 6]), place);
    }
    return text;
}

struct Editor {
    Editor()
    {
        engine.Validate(deck, QStringLiteral("CARDS=8\nCARDSIZE=6,9\nDPI=300\n"));
        deck.UpdatePixelSizes();
        deck.ResetDrawState();
        render.Card = { 0, 0, 600, 900, 10, 10 };
        render.CardCount = 8;
    }
    TLog log;
    TEngine engine { log };
    TDeck deck;
    VisualBlock block;
    VisualBlockView view;
    // Declared last, so the engine, deck, block and view it is given are all built before it.
    TVisualRender render { engine, deck, block, view };
};

void BM_VisualOpenHundredShapes(benchmark::State& state)
{
    const QString text = ShapeBlock();
    for (auto _ : state) {
        // A new editor each iteration, so the time includes validating the deck as well as loading
        // and drawing.
        Editor editor;
        LoadVisualBlock(text, editor.deck, editor.render.Card, editor.block, editor.view);
        editor.render.RenderBlock();
        benchmark::DoNotOptimize(editor.render.TakeDrawCount());
    }
}
BENCHMARK(BM_VisualOpenHundredShapes)->Unit(benchmark::kMillisecond);

void BM_VisualEdgeChain(benchmark::State& state)
{
    Editor editor;
    LoadVisualBlock(ShapeBlock(), editor.deck, editor.render.Card, editor.block, editor.view);
    editor.render.RenderBlock();
    // ShapeBlock writes the EDGE line first; that is the object whose change starts the redraw
    // chain.
    TVisualObject& edge = *editor.block.Objects.front();
    bool dashed = false;
    for (auto _ : state) {
        dashed = !dashed;
        editor.render.VisualObject_Render(edge, dashed ? QStringLiteral("1-8,DOT") : QStringLiteral("1-8,SOLID"), false, true);
        // Overwritten each iteration, so it reports the last change's draw count.
        state.counters["redrawn"] = editor.render.TakeDrawCount();
    }
}
BENCHMARK(BM_VisualEdgeChain)->Unit(benchmark::kMillisecond);

} // namespace
