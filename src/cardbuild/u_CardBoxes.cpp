/*
 * Maps the script's box-drawing lines to pixel rectangles on one card and answers pointer
 * questions against them. ComputeCardBoxes sets the deck's card counter to the card, lets LineBox
 * parse each line and resolve its range, sequences and four position values into stored-card
 * pixels, then restores the counters. NextBoxLineAt uses these boxes to step Ctrl+click through
 * overlapping elements. CardPointAt converts a point on the displayed image into a card pixel and
 * into coordinates, and CardPointText and CardPointHint turn that point into the text and hint the
 * views show.
 */
#include "u_CardBoxes.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "script/u_TEngine.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A position parameter the hover leaves out: a label reference or a frame.
bool NamesLabelOrFrame(const QString& parameter)
{
    const QString trimmed = parameter.trimmed();
    // For example "[title]" or "<frame1>"; a '[' and ']' anywhere in the parameter count.
    return (trimmed.contains(u'[') && trimmed.contains(u']')) || trimmed.startsWith(u'<');
}

// The line pairs its sequences with the label range rather than the card range; the editor's
// line stands for the working line here.
bool UsesLabelRange(const TDeck& deck, const QString& line)
{
    // BaseRange 1 always pairs with the label range and 2 always with the card range; any other
    // value decides from whether the line itself calls LABELRANGE(.
    if (deck.BaseRange == 1)
        return true;
    if (deck.BaseRange == 2)
        return false;
    return line.contains(u"LABELRANGE(", Qt::CaseInsensitive);
}

// Stored pixels of a coordinate: the deck's conversions work on the oversampled bitmap, the
// store keeps the card scaled back.
int32_t StoredPixels(const TDeck& deck, double exactPixels)
{
    // A zero or negative Oversample counts as 1; for example, 300 exact pixels at oversample 2 are
    // stored as 150.
    const double oversample = deck.Oversample > 0 ? deck.Oversample : 1.0;
    return RoundToInt32(exactPixels / oversample);
}

std::optional<CardBox> LineBox(TDeck& deck, const QString& line, int32_t card)
{
    if (DMBase().IsCommentLine(line))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    // A kind of 0 or less means the directive draws no box.
    const int32_t kind = FindBoxVisualKind(line.left(equals).trimmed().toUpper());
    if (kind <= 0)
        return std::nullopt;
    const QString parameters = line.mid(equals + 1).trimmed();
    const TStringListD parts = SplitParamList(parameters);
    // A kind with content (a text, an image) has it before its position.
    const qsizetype first = *VisualKinds[kind].ContentLabel != '\0' ? 2 : 1;
    // Needs first + 4 parameters: 5 for a plain box and 6 for a kind with content; fewer means no
    // box.
    if (parts.size() <= first + 3)
        return std::nullopt;
    const QString range = ExpandTextExpressions(parts[0], deck.Counters, &deck.Labels, false);
    // The range is expanded before it is tested, so ranges built from labels or counters work,
    // checked against deck.LastCard.
    if (!CardInRange(range, card, deck.LastCard))
        return std::nullopt;

    CardBox box;
    box.Directive = QString::fromLatin1(VisualKinds[kind].Directive);
    // A function call anywhere, or a first position in angle brackets, hides the box from hints;
    // the loop below can also clear it.
    box.Hoverable = !HasFunctionCall(parameters, false) && !IsAngleBracketed(parts[first].trimmed());
    const bool labelRange = UsesLabelRange(deck, line);
    std::array<double, 4> values {};
    for (qsizetype i = 0; i < 4; ++i) {
        QString value = parts[first + i];
        if (NamesLabelOrFrame(value))
            box.Hoverable = false;
        if (HasBraces(value))
            value = ExpandTextExpressions(value, deck.Counters, &deck.Labels, false);
        // A sequence in a position picks the value belonging to this card within the range.
        value = ResolveSequenceForCard(range, value, card, labelRange);
        // Even indices (x, width) convert on the X axis, odd ones (y, height) on the Y axis.
        values[size_t(i)] = i % 2 == 0 ? deck.CoordTextToUnitsX(value) : deck.CoordTextToUnitsY(value);
    }
    const auto [x, y, width, height] = values;
    const int32_t left = StoredPixels(deck, deck.UnitsToExactPixelsX(false, x));
    const int32_t right = StoredPixels(deck, deck.UnitsToExactPixelsX(false, x + width));
    const int32_t top = StoredPixels(deck, deck.UnitsToExactPixelsY(false, y));
    const int32_t bottom = StoredPixels(deck, deck.UnitsToExactPixelsY(false, y + height));
    // A negative size draws towards the origin: the box still spans both ends.
    box.Pixels = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
        QPoint(std::max(left, right), std::max(top, bottom)));
    return box;
}

QString TwoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

std::vector<CardBox> ComputeCardBoxes(TDeck& deck, const QStringList& lines, int32_t card)
{
    std::vector<CardBox> boxes;
    // The counters are copied and restored so that computing hover boxes leaves the deck's build
    // state as it was; CardNumber is set so expansions see this card.
    const TarCounters counters = deck.Counters;
    deck.Counters.CardNumber = card;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (std::optional<CardBox> box = LineBox(deck, lines[index], card)) {
            // Line is the index in lines, which NextBoxLineAt and the hint rely on.
            box->Line = int32_t(index);
            boxes.push_back(std::move(*box));
        }
    }
    deck.Counters = counters;
    return boxes;
}

int32_t NextBoxLineAt(const std::vector<CardBox>& boxes, QPoint pixel, int32_t caretLine)
{
    const CardBox* wrapped = nullptr;
    for (const CardBox& box : boxes) {
        if (box.Line == caretLine || !box.Pixels.contains(pixel))
            continue;
        if (box.Line > caretLine)
            return box.Line;
        if (!wrapped)
            wrapped = &box;
    }
    return wrapped ? wrapped->Line : -1;
}

CardPoint CardPointAt(const TDeck& deck, QPoint onImage, QSize imageSize, bool percent)
{
    CardPoint point;
    point.Percent = percent;
    // An empty image size returns a zero point, with only Percent set.
    if (imageSize.isEmpty())
        return point;
    const double fx = double(onImage.x()) / imageSize.width();
    const double fy = double(onImage.y()) / imageSize.height();
    // The point's fraction of the displayed image scales to the card: x 100 on a 400-wide image of
    // an 800-pixel card gives pixel 200.
    point.Pixel = { RoundToInt32(fx * deck.CardPixelWidth), RoundToInt32(fy * deck.CardPixelHeight) };
    if (percent) {
        point.X = fx * 100;
        point.Y = fy * 100;
    } else {
        // Otherwise the fraction of the card's size in cm is converted into the deck's unit.
        point.X = CmToUnit(deck.Units, deck.CardWidth * fx);
        point.Y = CmToUnit(deck.Units, deck.CardHeight * fy);
    }
    return point;
}

QString CardPointText(const CardPoint& point)
{
    const QString mark = point.Percent ? QStringLiteral("%") : QString();
    // For example 12.5 and 40 in percent give "12.50%,40.00%".
    return TwoDecimals(point.X) + mark + u',' + TwoDecimals(point.Y) + mark;
}

QString CardPointHint(const CardPoint& point, const std::vector<CardBox>& boxes)
{
    QString hint = CardPointText(point);
    for (const CardBox& box : boxes) {
        if (box.Hoverable && box.Pixels.contains(point.Pixel))
            hint += u'\n' + QString::number(box.Line + 1) + QStringLiteral(") ") + box.Directive;
    }
    return hint;
}
