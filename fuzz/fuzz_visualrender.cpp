// A VISUAL block of any text opened with previews on a small card: every object drawn by its
// handler with the setting objects above it, then drawn again through the render entry from
// its own line, as the directive wizard and undo do.
#include "FuzzSupport.h"

#include "cardbuild/u_VisualRender.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEnvironment();
    static TDeck* deck = [] {
        TLog log;
        TEngine engine(log);
        auto* made = new TDeck;
        engine.Validate(*made, QStringLiteral("CARDS=3\nCARDSIZE=1,1.5\nDPI=100\n[NAME]=A|B|C\n"));
        made->UpdatePixelSizes();
        return made;
    }();
    deck->ResetDrawState();
    TLog log;
    TEngine engine(log);
    VisualBlock block;
    VisualBlockView view;
    TVisualRender render(engine, *deck, block, view);
    render.Card = { 0, 0, 100, 150, 4, 4 };
    render.CardCount = 3;
    render.LabelNames = deck->Labels.Names();
    render.LabelValues = deck->Labels.Values();
    LoadVisualBlock(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), *deck, render.Card,
        block, view);
    render.RenderBlock();
    for (const auto& object : block.Objects)
        render.VisualObject_Render(*object, render.PreviewLine(*object), false, true);
    return 0;
}
