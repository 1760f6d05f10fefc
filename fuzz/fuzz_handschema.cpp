// The simulator's TAGS schemas and TAGF filters on one text: the input holds a rule's tag list,
// schema and name, a filter's tag, value and position, and the card values, split at NUL bytes.
// A few hands are drawn and tested with the worker's fast tests and with the hand tests on texts.
#include "FuzzSupport.h"

#include "core/u_HandTests.h"
#include "deck/u_TDeck.h"
#include "deck/u_TThreadSim.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

QString Text(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes.data(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArrayView> parts = SplitAtNul(data, size, 7);
    if (parts.size() < 7)
        return 0;
    StartFuzzEnvironment();
    static TDeck& deck = *new TDeck;
    deck.ClearTags();
    // "value,value,..." for the tags of the rule's first element and of the filter; at most 60
    // cards, so that an input stays quick.
    const QStringList values = Text(parts[6]).split(u',').mid(0, 60);
    deck.Cards = int32_t(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        deck.SetTagValue(int32_t(i) + 1, Text(parts[0]).section(u'|', 0, 0), values[i].toDouble());
        deck.SetTagValue(int32_t(i) + 1, Text(parts[3]), double(values[i].size()));
    }
    deck.AddTagSchema(Text(parts[0]), Text(parts[1]), Text(parts[2]));
    deck.AddTagFilter(Text(parts[3]), Text(parts[4]), Text(parts[5]));
    const int32_t handSize = parts[5].isEmpty() ? 5 : uint8_t(parts[5][0]) % 12;
    TThreadSim worker(8, handSize, 2, parts[4].size() % 2 == 1, deck);
    worker.Execute();
    worker.Tallies();

    QStringList aliases;
    const QString head = SplitAtLast(Text(parts[1]), u"!", aliases);
    DiffsMatchWithAliases(head.split(u'|'), values, aliases);
    return 0;
}
