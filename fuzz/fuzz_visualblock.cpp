// The lines of a VISUAL block read into the visual editor's objects and frames and written
// back, on text of any shape.
#include "FuzzSupport.h"

#include "deck/u_TDeck.h"
#include "deck/u_VisualBlockText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEnvironment();
    static TDeck* deck = [] {
        auto* made = new TDeck;
        made->Cards = 4;
        made->SetLabel(QStringLiteral("NAME"), QStringLiteral("A|B|C|D"));
        return made;
    }();
    VisualCardView card;
    card.Width = 600;
    card.Height = 900;
    card.HSteps = 3;
    card.VSteps = 2;
    VisualBlock block;
    VisualBlockView view;
    LoadVisualBlock(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), *deck, card, block, view);
    BuildVisualBlock(block, *deck, card);
    FramePrefixes(block);
    return 0;
}
