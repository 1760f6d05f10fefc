// One object of the visual editor: layer place, card mask and display name.
#include "deck/u_TVisualObject.h"

#include "core/u_Const_Functions.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Search.h"

TVisualObject::TVisualObject() = default;

const TVisualTools* TVisualObject::KindRow() const
{
    return VisualKindByRow(Kind);
}

float TVisualObject::Left() const
{
    return Layer ? Layer->Place().Left : 0;
}

float TVisualObject::Top() const
{
    return Layer ? Layer->Place().Top : 0;
}

float TVisualObject::Right() const
{
    return Layer ? Layer->Place().Right : 0;
}

float TVisualObject::Bottom() const
{
    return Layer ? Layer->Place().Bottom : 0;
}

float TVisualObject::Width() const
{
    return Right() - Left();
}

float TVisualObject::Height() const
{
    return Bottom() - Top();
}

void TVisualObject::ChangePlace(float LayerPlace::*side, float value)
{
    if (!Layer)
        return;
    LayerPlace place = Layer->Place();
    place.*side = value;
    Layer->SetPlace(place);
}

void TVisualObject::SetLeft(float value)
{
    ChangePlace(&LayerPlace::Left, value);
}

void TVisualObject::SetTop(float value)
{
    ChangePlace(&LayerPlace::Top, value);
}

void TVisualObject::SetRight(float value)
{
    ChangePlace(&LayerPlace::Right, value);
}

void TVisualObject::SetBottom(float value)
{
    ChangePlace(&LayerPlace::Bottom, value);
}

void TVisualObject::SetWidth(float value)
{
    SetRight(Left() + value);
}

void TVisualObject::SetHeight(float value)
{
    SetBottom(Top() + value);
}

void TVisualObject::SetBackColor(TColor color)
{
    m_backColor = color;
    if (Layer)
        Layer->Fill(color);
}

void TVisualObject::SetLocked(bool locked)
{
    m_locked = locked;
    if (Layer)
        Layer->SetOptions(LayerOptions { .Visible = true, .MouseEvents = !locked });
}

bool TVisualObject::CardVisible(int32_t card) const
{
    return card >= 1 && card <= CardMask.size() && CardMask[card - 1] == u'1';
}

void TVisualObject::SetCardVisible(int32_t card, bool on)
{
    if (card < 1)
        return;
    if (CardMask.size() < card)
        CardMask = CardMask.leftJustified(card, u'0');
    CardMask[card - 1] = on ? u'1' : u'0';
}

void TVisualObject::AppendCard(bool on)
{
    CardMask.append(on ? u'1' : u'0');
}

void TVisualObject::DropLastCard()
{
    CardMask.chop(1);
}

QString TVisualObject::DisplayName(bool full) const
{
    QString name;
    if (!Group.isEmpty())
        name = u'[' + Group + u']';
    const qsizetype lastBreak = Comment.lastIndexOf(CommentBreak);
    name += full || lastBreak < 0 ? Comment : Comment.mid(lastBreak + 1);
    // A comment typed with a marker in it keeps it; the marker is not doubled.
    name += LockedMark(Comment, m_locked);
    name += SnapMark(Comment, SnapPosition);
    name += SizeMark(Comment, SnapSize);
    return name;
}

void TVisualObject::ReadCommentBlock(QString block)
{
    SetLocked(StripLockedMark(block));
    Group = ExtractBracketPrefix(block);
    SnapPosition = StripSnapMark(block);
    SnapSize = StripSizeMark(block);
    Comment = block;
}

bool TVisualObject::UsesEngineRender() const
{
    if (!CoordExpr.isEmpty())
        return true;
    const TVisualTools* kind = KindRow();
    return kind && kind->EngineRender != 0;
}

bool TVisualObject::IsContentKind() const
{
    const TVisualTools* kind = KindRow();
    return kind && *kind->ContentLabel != '\0';
}

void TVisualObject::KeepCoordText(const QString& text)
{
    m_coordText = Layer ? text : QString();
    m_coordTextPlace = Layer ? Layer->Place() : LayerPlace {};
}

QString TVisualObject::KeptCoordText() const
{
    return Layer && Layer->Place() == m_coordTextPlace ? m_coordText : QString();
}
