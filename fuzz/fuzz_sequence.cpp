// The sequence functions on one text: splitting, lengths and the element a card picks.
#include "core/u_Function_Sequences.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // A card range may precede the sequence after a "|", as a directive's two fields.
    const qsizetype bar = text.indexOf(u'|');
    const QString range = bar < 0 ? QString() : text.left(bar);
    const QString sequence = bar < 0 ? text : text.mid(bar + 1);
    SplitSequence(sequence);
    SequenceLength(sequence);
    SequenceLengthGrouped(sequence);
    BraceSequenceElements(sequence);
    SplitByExclamation(sequence);
    for (const int32_t card : { 1, 2, 7 }) {
        ResolveSequenceForCard(range, sequence, card, false);
        SequenceElementForCard(range, sequence, card, true);
    }
    RepeatSequenceNumbered(sequence, 3);
    return 0;
}
