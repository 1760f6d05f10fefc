// A VISUAL block of 1,000 objects and 100 frames read into the editor's lists (headless, without
// previews) and written back.
#include "deck/u_TDeck.h"
#include "deck/u_VisualBlockText.h"

#include <benchmark/benchmark.h>

namespace {

// Frames F0 to F99 are written before any object, so every RECTANGLE's <PART/Fn>, with n = object
// % 100, names a frame already given. Each fifth object is preceded by two ';' lines with a group
// name and a locked note; object 10, for example, gets ";[Group3]" and then, as 10 % 4 = 2, a
// LINE.
QString LargeBlock()
{
    QString text;
    for (int frame = 0; frame < 100; ++frame)
        text += QStringLiteral("<PART/F%1>=%2%,%3%,20%,10%\n").arg(frame).arg(frame % 80).arg(frame % 90);
    for (int object = 0; object < 1000; ++object) {
        if (object % 5 == 0)
            text += QStringLiteral(";[Group%1]\n;object %2(locked)\n").arg(object % 7).arg(object);
        switch (object % 4) {
        case 0:
            text += QStringLiteral("RECTANGLE=1-%1,<PART/F%2>,#FF0000,#00FF00,2\n").arg(8).arg(object % 100);
            break;
        case 1:
            // The quoted range "1-3,5" holds a comma inside quotes, and the line ends with a
            // ";;note" tail.
            text += QStringLiteral("TEXT=\"1-3,5\",\"Card text %1\",10%,12.5%,50%,20%,CENTER;;note\n").arg(object);
            break;
        case 2:
            text += QStringLiteral("LINE=1-8,80%,10%,20%,70%,#000000,0.5\n");
            break;
        default:
            text += QStringLiteral("FONT=Arial,%1,B,#000000\n").arg(8 + object % 20);
            break;
        }
    }
    return text;
}

void BM_VisualBlockReadAndWrite(benchmark::State& state)
{
    TDeck deck;
    // Eight cards, matching the 1-8 ranges of the block.
    deck.Cards = 8;
    VisualCardView card;
    card.Width = 709;
    card.Height = 1063;
    const QString text = LargeBlock();
    VisualBlockView view;
    for (auto _ : state) {
        VisualBlock block;
        LoadVisualBlock(text, deck, card, block, view);
        benchmark::DoNotOptimize(BuildVisualBlock(block, deck, card));
    }
}
BENCHMARK(BM_VisualBlockReadAndWrite)->Unit(benchmark::kMillisecond);

} // namespace
