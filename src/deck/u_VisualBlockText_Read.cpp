// The text of a VISUAL block: the reader.
#include "deck/u_VisualBlockText.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr TColor FrameColor = 0x008000;

// The visual kinds by directive name; the editor's own rows (COMMENT) are not written by scripts.
const QHash<QString, uint8_t>& KindsByDirective()
{
    static const QHash<QString, uint8_t> kinds = [] {
        QHash<QString, uint8_t> map;
        for (int row = 2; row < VisualKindCount; ++row)
            map.insert(QString::fromLatin1(VisualKinds[row].Directive), static_cast<uint8_t>(row));
        return map;
    }();
    return kinds;
}

QString ItemAt(const QStringList& items, qsizetype i)
{
    return i >= 0 && i < items.size() ? items[i] : QString();
}

// A coordinate item in pixels: "%" of the side (the writer's exact fractions included), else
// centimetres of the card; expressions give 0 (the window's preview places such objects).
double ItemPixels(const QString& item, double sidePx, double sideCm)
{
    const QString text = item.trimmed();
    if (text.endsWith(u'%'))
        return PercentToPixel(sidePx, CoordPercent(text).value_or(0));
    if (sideCm <= 0)
        return 0;
    return PercentToPixel(sidePx, StrToFloatDef(text, 0) * 100 / sideCm);
}

LayerPlace PlaceFromItems(const QStringList& items, qsizetype first, uint8_t geometry, const TDeck& deck,
    const VisualCardView& card)
{
    const double left = std::ceil(card.Left);
    const double top = std::ceil(card.Top);
    const double x = ItemPixels(ItemAt(items, first), card.Width, deck.CardWidth);
    const double y = ItemPixels(ItemAt(items, first + 1), card.Height, deck.CardHeight);
    double a = ItemPixels(ItemAt(items, first + 2), card.Width, deck.CardWidth);
    double b = ItemPixels(ItemAt(items, first + 3), card.Height, deck.CardHeight);
    if (geometry != 2) { // a box or a signed size: the far corner
        a += x;
        b += y;
    }
    return { static_cast<float>(left + std::min(x, a)), static_cast<float>(top + std::min(y, b)),
        static_cast<float>(left + std::max(x, a)), static_cast<float>(top + std::max(y, b)) };
}

// Replaces every "<NAME>" of a frame defined above by the frame's rectangle; returns the index of
// the last such frame in the frame list, -1 when none is referred to.
int32_t ResolveFrameRefs(QString& params, const VisualBlock& block)
{
    int32_t found = -1;
    if (block.FrameIndexByName.isEmpty())
        return found;
    qsizetype open = params.indexOf(u'<');
    while (open >= 0) {
        const qsizetype close = params.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        const auto it = block.FrameIndexByName.constFind(params.mid(open + 1, close - open - 1).toUpper());
        if (it == block.FrameIndexByName.cend()) {
            open = params.indexOf(u'<', open + 1);
            continue;
        }
        const QString rect = block.Frames[*it].Coo.AsText();
        params.replace(open, close - open + 1, rect);
        found = std::max(found, *it);
        open = params.indexOf(u'<', open + rect.size());
    }
    return found;
}

// The first item made a card range: a label count becomes the full range, an unclosed call is
// joined up, and a label reference or an expression is kept as the range expression.
int32_t CardsShown(const TDeck& deck, const VisualCardView& card)
{
    return card.CardCount > 0 ? card.CardCount : deck.Cards;
}

QString PrepareRangeItem(const QString& directive, QStringList& items, TDeck& deck, int32_t cards)
{
    const QString full = FormatRange(1, cards);
    if (IsContentDirective(directive) && IsLabelCountRange(items[0]))
        items[0] = full;
    JoinRangeItem(items);
    const QString first = items[0];
    const bool labelCall = first.contains(u"LABELRANGE(", Qt::CaseInsensitive);
    if (!((!labelCall && HasBrackets(first)) || HasBraces(first)))
        return QString();
    const QString* value = IsBracketed(first) ? deck.Labels.Find(first) : nullptr;
    items[0] = value ? StripQuotes(*value) : full;
    return first;
}

void BindRangeLabel(TVisualObject& object, const QString& range, const TDeck& deck)
{
    const QString args = RangeLabelArgs(range);
    if (args.isEmpty())
        return;
    const RangeLabelParts parts = SplitRangeLabelArgs(args);
    const QString* sequence = deck.Labels.Find(parts.Label);
    if (!sequence)
        return;
    object.RangeSequence = *sequence;
    object.RangeLabel = parts.Label;
    object.RangeValue = parts.Value;
}

struct ObjectLine {
    uint8_t Kind = 0;
    QStringList Items;
    QString InlineComment;
    int32_t FrameIndex = -1;
    QString RangeExpr;
};

std::unique_ptr<TVisualObject> MakeObject(ObjectLine& line, const QString* commentBlock, TDeck& deck,
    const VisualCardView& card, VisualBlock& block, VisualBlockView& view)
{
    const TVisualTools& kind = VisualKinds[line.Kind];
    auto object = std::make_unique<TVisualObject>();
    object->Kind = line.Kind;
    const QStringList& items = line.Items;
    qsizetype at = 0;
    const int32_t cards = CardsShown(deck, card);
    const QString range = kind.HasRange ? ItemAt(items, at++) : FormatRange(1, cards);
    if (line.Kind != VisualKind::Font)
        BindRangeLabel(*object, range, deck);
    if (object->IsContentKind()) {
        const QString content = ItemAt(items, at++);
        const QString* value = deck.Labels.Find(content);
        object->Content = value ? *value : content;
        if (value)
            object->ContentLabel = content;
    }
    if (kind.Geometry != 0) {
        if (HoldsCoordExpression(items, at))
            object->CoordExpr = JoinItemsQuoted(items, at, at + 3);
        if (kind.Geometry != 1)
            object->LineDirection = LineDirectionOf(items, at, kind.Geometry == 2);
        object->Layer = view.NewLayer();
        object->Layer->SetPlace(PlaceFromItems(items, at, kind.Geometry, deck, card));
        object->KeepCoordText(CoordItemsText(items, at));
        at += 4;
    }
    object->TailParams = JoinItemsQuoted(items, at);
    object->CardMask = RangeToCardMask(deck, range, cards);
    if (kind.HasRange)
        object->RangeExpr = line.RangeExpr;
    object->InlineComment = line.InlineComment;
    object->FrameIndex = line.FrameIndex;
    if (commentBlock)
        object->ReadCommentBlock(*commentBlock);
    else
        object->Comment = QLatin1String(kind.Caption);
    if (!object->CoordExpr.isEmpty())
        object->SetLocked(true);
    object->ListIndex = static_cast<int32_t>(block.Objects.size());
    return object;
}

enum class LineOutcome { Object, Frame, Dropped };

// One non-empty, non-comment line; an object is only described in `line`, not made.
LineOutcome ReadLine(const QString& raw, const TDMBase& base, TDeck& deck, const VisualCardView& card,
    VisualBlock& block, VisualBlockView& view, ObjectLine& line)
{
    QString text = raw;
    const QString inlinePrefix = base.InlineCommentPrefix();
    const qsizetype inlineAt = inlinePrefix.isEmpty() ? -1 : text.indexOf(inlinePrefix);
    if (inlineAt >= 0) {
        line.InlineComment = text.mid(inlineAt + inlinePrefix.size());
        text.truncate(inlineAt);
    }
    const qsizetype eq = text.indexOf(u'=');
    // The only upper-casing of the line: its directive.
    const QString directive = (eq < 0 ? text : text.left(eq)).trimmed().toUpper();
    QString params = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
    line.FrameIndex = ResolveFrameRefs(params, block);
    TStringListD items;
    items.SetCommaText(params);
    if (directive.size() > 1 && directive.startsWith(u'<') && directive.endsWith(u'>')) {
        if (items.size() != 4)
            return LineOutcome::Dropped;
        AddFrame(directive.mid(1, directive.size() - 2), items, deck, card, block, view);
        return LineOutcome::Frame;
    }
    const auto kind = KindsByDirective().constFind(directive);
    if (kind == KindsByDirective().cend())
        return LineOutcome::Dropped;
    line.Kind = *kind;
    if (!items.isEmpty() && VisualKinds[line.Kind].HasRange)
        line.RangeExpr = PrepareRangeItem(directive, items, deck, CardsShown(deck, card));
    line.Items = std::move(items);
    return LineOutcome::Object;
}

QString JoinCommentTexts(const QStringList& lines, qsizetype from, qsizetype to)
{
    QString joined;
    for (qsizetype i = from; i < to; ++i) {
        if (i > from)
            joined += TVisualObject::CommentBreak;
        joined += QStringView(lines[i]).mid(1);
    }
    return joined;
}

} // namespace

void LoadVisualBlock(const QString& text, TDeck& deck, const VisualCardView& card, VisualBlock& block,
    VisualBlockView& view)
{
    const TDMBase& base = DMBase();
    QStringList lines = text.split(u'\n');
    for (QString& l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    // The block's last line break (and blank lines after it) do not cut the trailing comments off.
    while (!lines.isEmpty() && TrimBlanksView(lines.last()).isEmpty())
        lines.removeLast();
    block.Objects.reserve(block.Objects.size() + static_cast<size_t>(lines.size()));
    QStringList kept; // lines waiting for the next object line
    qsizetype commentStart = -1; // the run of comment lines right above the current line
    const auto keepComments = [&](qsizetype end) {
        if (commentStart < 0)
            return;
        for (qsizetype i = commentStart; i < end; ++i)
            kept += lines[i];
        commentStart = -1;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& raw = lines[i];
        if (TrimBlanksView(raw).isEmpty()) {
            keepComments(i);
            continue;
        }
        if (base.IsCommentLine(raw)) {
            if (commentStart < 0)
                commentStart = i;
            continue;
        }
        ObjectLine line;
        const LineOutcome outcome = ReadLine(raw, base, deck, card, block, view, line);
        if (outcome != LineOutcome::Object) {
            keepComments(i);
            if (outcome == LineOutcome::Dropped)
                kept += raw;
            continue;
        }
        QString comment;
        if (commentStart >= 0)
            comment = JoinCommentTexts(lines, commentStart, i);
        auto object = MakeObject(line, commentStart >= 0 ? &comment : nullptr, deck, card, block, view);
        commentStart = -1;
        if (!kept.isEmpty())
            block.KeptBefore.push_back({ object.get(), std::exchange(kept, {}) });
        block.Objects.push_back(std::move(object));
    }
    if (commentStart >= 0)
        block.TrailingComments = JoinCommentTexts(lines, commentStart, lines.size());
    block.KeptAtEnd += kept;
    view.BlockRead();
}

std::unique_ptr<TVisualObject> TakeVisualObject(VisualBlock& block, size_t index)
{
    std::unique_ptr<TVisualObject> taken = std::move(block.Objects.at(index));
    block.Objects.erase(block.Objects.begin() + qsizetype(index));
    for (auto kept = block.KeptBefore.begin(); kept != block.KeptBefore.end(); ++kept) {
        if (kept->Before == taken.get()) {
            block.KeptAtEnd += kept->Lines;
            block.KeptBefore.erase(kept);
            break;
        }
    }
    return taken;
}

VisualBlockFrame& AddFrame(const QString& name, const QStringList& items, TDeck& deck,
    const VisualCardView& card, VisualBlock& block, VisualBlockView& view)
{
    const auto index = static_cast<int32_t>(block.Frames.size());
    VisualBlockFrame frame;
    frame.Name = name;
    frame.Coo.ParseItems(items, deck, deck.CardHeight, deck.CardWidth);
    auto object = std::make_unique<TVisualObject>();
    object->IsFrame = true;
    object->Kind = VisualKind::Rectangle;
    object->Layer = view.NewLayer();
    const double left = std::ceil(card.Left);
    const double top = std::ceil(card.Top);
    object->Layer->SetPlace({ static_cast<float>(left + PercentToPixel(card.Width, frame.Coo.X)),
        static_cast<float>(top + PercentToPixel(card.Height, frame.Coo.Y)),
        static_cast<float>(left + PercentToPixel(card.Width, frame.Coo.X + frame.Coo.Width)),
        static_cast<float>(top + PercentToPixel(card.Height, frame.Coo.Y + frame.Coo.Height)) });
    object->Layer->SetOptions({ false, false });
    object->SetBackColor(FrameColor);
    object->ListIndex = index;
    object->FrameIndex = index;
    frame.Object = std::move(object);
    block.Frames.push_back(std::move(frame));
    block.FrameIndexByName.insert(name, index);
    return block.Frames.back();
}

QStringList FramePrefixes(const VisualBlock& block)
{
    QStringList names;
    for (const VisualBlockFrame& frame : block.Frames)
        if (!frame.Deleted)
            names += frame.Name;
    return DistinctPrefixes(names);
}
