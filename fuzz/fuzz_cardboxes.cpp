// The boxes the card view finds under the pointer, from script lines as the editor holds them:
// ranges, sequences, expressions and coordinates of any shape.
#include "cardbuild/u_CardBoxes.h"

#include "FuzzSupport.h"
#include "deck/u_TDeck.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEnvironment();
    static TDeck* deck = [] {
        auto* made = new TDeck;
        made->LastCard = 20;
        made->SetLabel(QStringLiteral("X"), QStringLiteral("1|2|3"));
        return made;
    }();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    for (const int32_t card : { 1, 7 }) {
        const std::vector<CardBox> boxes = ComputeCardBoxes(*deck, lines, card);
        const CardPoint point = CardPointAt(*deck, QPoint(50, 80), QSize(100, 150), card == 7);
        CardPointHint(point, boxes);
        NextBoxLineAt(boxes, point.Pixel, 1);
    }
    return 0;
}
