// COOFRAME, COOFRAMES, COOICON, MEASURE and TAGFRAME: positions taken from the frames, the icons and what the
// card shows so far.
#include "u_TEngine.h"

#include "core/u_Function_Convert.h" // FloatToGeneral, TryStrToInt
#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Text.h" // StripAngleBrackets
#include "core/u_TStringListD.h"
#include "deck/u_IconSections.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "raster/u_RasterHelpers.h" // ColorRunLength

#include <array>

namespace {

// Codes handed to WrongFunction, one per function in this file.
constexpr int32_t kCooFrame = 8;
constexpr int32_t kCooFrames = 9;
constexpr int32_t kCooIcon = 10;
constexpr int32_t kMeasure = 33;
constexpr int32_t kTagFrame = 56;

// The items joined again (a reference may hold commas of its own), without its angle brackets.
QString JoinedReference(const QStringList& items)
{
    // PrepareArguments split the reference at its own commas. Rejoining the items as comma text
    // restores it in one piece, which is then uppercased before its angle brackets are removed.
    TStringListD list;
    list.append(items);
    return StripAngleBrackets(UpperAscii(list.GetCommaText()));
}

// 1 up, 2 right, 3 down, 4 left; 0 for any other text.
int32_t MeasureDirection(const QString& text)
{
    // Index plus one gives the direction code. The text must already be uppercased and trimmed;
    // "DOWN" gives 3 and "down" gives 0.
    static const std::array<QString, 4> names { QStringLiteral("UP"), QStringLiteral("RIGHT"),
        QStringLiteral("DOWN"), QStringLiteral("LEFT") };
    for (size_t i = 0; i < names.size(); ++i)
        if (text == names[i])
            return int32_t(i) + 1;
    return 0;
}

} // namespace

QString TEngine::FuncCooFrame(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    // Blank argument text is rejected even if splitting produced an item. The fault is reported,
    // but the result is empty text, not WrongFunction's return.
    if (arguments.trimmed().isEmpty() || items.isEmpty()) {
        WrongFunction(kCooFrame, arguments, items);
        return QString();
    }
    // COOFRAME always asks FrameRefItem for number 1; COOFRAMES lets the script choose.
    return deck.FrameRefItem(1, JoinedReference(items), false);
}

QString TEngine::FuncCooFrames(TDeck& deck, const QString& arguments)
{
    QStringList items = PrepareArguments(deck, arguments);
    // At least two items are required, even when the first is not a number.
    if (items.size() < 2) {
        WrongFunction(kCooFrames, arguments, items);
        return QString();
    }
    // A leading integer is taken as the number and removed. For example, "2,A" gives 2 with
    // reference "A", while "A,B" gives 1 with reference "A,B".
    const std::optional<int32_t> number = TryStrToInt(items[0].trimmed());
    if (number)
        items.removeFirst();
    return deck.FrameRefItem(number.value_or(1), JoinedReference(items), false);
}

QString TEngine::FuncMeasure(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments.trimmed());
    if (items.size() != 3)
        return WrongFunction(kMeasure, arguments, items);
    const QString directionText = UpperAscii(items[2].trimmed());
    const int32_t direction = MeasureDirection(directionText);
    if (direction == 0) {
        m_log.AddProblem(
            u"Invalid MEASURE parameter <" + directionText + u">, only UP/RIGHT/DOWN/LEFT are accepted",
            m_lineText);
        m_valid = false;
        // An unknown direction logs a problem, clears m_valid and returns the arguments joined
        // together.
        return items.join(QString());
    }
    // Coordinate text goes to units and then to pixels on the drawn bitmap. The run of
    // same-coloured pixels counted from there is converted back to units.
    const int32_t x = deck.UnitsToPixelsX(false, deck.CoordTextToUnitsX(items[0].trimmed()));
    const int32_t y = deck.UnitsToPixelsY(false, deck.CoordTextToUnitsY(items[1].trimmed()));
    const int32_t run = ColorRunLength(deck.DrawBitmap(), x, y, direction);
    // Up and down measure along Y, so the run uses the Y scale; left and right use the X scale.
    const bool vertical = direction == 1 || direction == 3;
    return FloatToGeneral(vertical ? deck.PixelsToUnitsY(run) : deck.PixelsToUnitsX(run));
}

QString TEngine::FuncTagFrame(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty() || items.size() > 2) {
        WrongFunction(kTagFrame, arguments, items);
        return QString();
    }
    // With a second item, the frames are tagged first, so the text read below comes after that
    // tagging.
    if (items.size() == 2)
        deck.TagFrames(items[0], items[1]);
    return FunctionResult(deck.FrameStringsText(items[0]));
}

QString TEngine::FuncCooIcon(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty() || items.size() > 5) {
        WrongFunction(kCooIcon, arguments, items);
        // A wrong argument count still returns three commas as the result.
        return QStringLiteral(",,,");
    }
    QString type = UpperAscii(items.value(1).trimmed());
    if (!IsIconSectionType(type)) {
        // Read as the whole space: the directive still gets coordinates.
        const bool valid = m_valid;
        WrongFunction(kCooIcon, arguments, items);
        m_valid = valid;
        type.clear();
    }
    // Width defaults to "100" and height to the width. The index defaults to 0, also when its text
    // is not an integer.
    const QString width = items.size() > 2 ? items[2].trimmed() : QStringLiteral("100");
    const QString height = items.size() > 3 ? items[3].trimmed() : width;
    const int32_t index = items.size() > 4 ? TryStrToInt(items[4].trimmed()).value_or(0) : 0;
    return IconSectionCoords(deck, items[0], type, width, height, index);
}
