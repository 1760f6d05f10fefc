// The visual editor: selecting objects on the card, dragging and resizing them with the rubber
// band, and snapping them to the grid.
#include "u_frmVisual.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Geometry.h"
#include "widgets/u_LayerView.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QSignalBlocker>

#include <cmath>

namespace {

LayerPlace Shifted(const LayerPlace& place, float dx, float dy)
{
    return { place.Left + dx, place.Top + dy, place.Right + dx, place.Bottom + dy };
}

float WholePixel(float value)
{
    return std::nearbyint(value);
}

} // namespace

void TfrmVisual::ConnectSelection()
{
    connect(clbCommands, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { clbCommandsClick(clbCommands->row(item)); });
}

TVisualObject* TfrmVisual::ObjectOfLayer(const VisualLayer* layer) const
{
    if (!layer)
        return nullptr;
    for (const auto& object : m_block.Objects)
        if (object->Layer.get() == layer)
            return object.get();
    for (const VisualBlockFrame& frame : m_block.Frames)
        if (frame.Object && frame.Object->Layer.get() == layer)
            return frame.Object.get();
    for (const auto* own : { &CardObject, &GridObject, &HRulerObject, &VRulerObject })
        if (*own && (*own)->Layer.get() == layer)
            return own->get();
    return nullptr;
}

void TfrmVisual::ClearSelection()
{
    SelectedLayer = nullptr;
    m_selected = nullptr;
    if (Rubberband)
        Rubberband->SetLayer(nullptr);
    HideBindingControls();
}

void TfrmVisual::SelectLayer(TVisualObject& object)
{
    if (object.Layer && object.Layer.get() == SelectedLayer)
        return;
    if (Rubberband)
        Rubberband->SetLayer(nullptr);
    auto* layer = dynamic_cast<SceneLayer*>(object.Layer.get());
    SelectedLayer = layer;
    m_selected = layer ? &object : nullptr;
    if (!layer)
        return;
    if (!Rubberband) {
        Rubberband = std::make_unique<RubberBand>(*imWork, DMBase().HandleSizeVs);
        Rubberband->OnResizing = [this](const LayerPlace& oldPlace, LayerPlace& newPlace,
                                     RubberBand::DragState state, Qt::KeyboardModifiers shift) {
            RubberbandResizing(oldPlace, newPlace, state, shift);
        };
        Rubberband->OnPress = [this](Qt::MouseButton button, Qt::KeyboardModifiers) { imWorkMouseDown(button); };
        Rubberband->OnRelease = [this](Qt::MouseButton button, Qt::KeyboardModifiers) { imWorkMouseUp(button); };
    }
    Rubberband->SetLayer(layer);
    if (object.IsFrame) {
        clbFrames->setCurrentRow(object.ListIndex);
    } else {
        clbCommands->setCurrentRow(object.ListIndex);
        ShowBindings(object);
    }
}

// ---- The mouse on the view

void TfrmVisual::LayerMouseDown(QPointF viewPoint)
{
    for (QGraphicsItem* item : imWork->items(viewPoint.toPoint())) {
        if (item == Rubberband.get())
            return; // the band takes the press itself
        if (!item->isVisible() || item->acceptedMouseButtons() == Qt::NoButton)
            continue;
        auto* layer = dynamic_cast<SceneLayer*>(item);
        TVisualObject* object = layer ? ObjectOfLayer(layer) : nullptr;
        if (object && !object->Locked()) {
            // Selected now, the band lies over the point and takes the press that follows.
            SelectLayer(*object);
            return;
        }
    }
    ClearSelection();
    LeftDown = false;
    RightDown = false;
}

void TfrmVisual::imWorkMouseDown(Qt::MouseButton button)
{
    LeftDown = button == Qt::LeftButton;
    RightDown = button == Qt::RightButton;
    if (!m_selected)
        return;
    // The flags tell what this drag did.
    m_selected->Moved = false;
    m_selected->Resized = false;
    PushVisualUndo(m_selected, false);
}

void TfrmVisual::imWorkMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton && LeftDown && m_selected) {
        ShowSnapFlags(*m_selected);
        if (cboSnapPosi->isChecked() || cboSnapPosiAll->isChecked())
            SnapSelectedPosition();
        else
            ClearSnapFlags();
        RerenderIfResized();
    }
    const bool modify = button == Qt::RightButton && RightDown;
    LeftDown = false;
    RightDown = false;
    if (modify)
        actObjectMod->trigger();
}

void TfrmVisual::RerenderIfResized()
{
    if (!m_selected || !m_selected->Resized || !m_selected->UsesEngineRender())
        return;
    RedrawObject(*m_selected, false);
    // The drawing places the layer by its coordinates again.
    if (Rubberband)
        Rubberband->Sync();
}

// ---- Dragging

double TfrmVisual::CellWidth() const
{
    return CardObject->Width() / HorizontalSteps();
}

double TfrmVisual::CellHeight() const
{
    return CardObject->Height() / VerticalSteps();
}

std::vector<TVisualObject*> TfrmVisual::GroupPartners(const TVisualObject& object) const
{
    std::vector<TVisualObject*> partners;
    if (object.Group.isEmpty())
        return partners;
    for (const auto& other : m_block.Objects)
        if (other.get() != &object && other->Layer && other->Group == object.Group)
            partners.push_back(other.get());
    return partners;
}

std::vector<TVisualObject*> TfrmVisual::FramePartners(const TVisualObject& object) const
{
    std::vector<TVisualObject*> partners;
    const int32_t index = object.FrameIndex;
    if (index < 0 || index >= int32_t(m_block.Frames.size()))
        return partners;
    for (const auto& other : m_block.Objects)
        if (other.get() != &object && other->Layer && other->FrameIndex == index)
            partners.push_back(other.get());
    TVisualObject* frameObject = m_block.Frames[size_t(index)].Object.get();
    if (frameObject && frameObject != &object && frameObject->Layer)
        partners.push_back(frameObject);
    return partners;
}

void TfrmVisual::MovePartners(const std::vector<TVisualObject*>& partners, float dx, float dy)
{
    for (TVisualObject* partner : partners) {
        const LayerPlace place = Shifted(partner->Layer->Place(), dx, dy);
        partner->Layer->SetPlace({ WholePixel(place.Left), WholePixel(place.Top), WholePixel(place.Right),
            WholePixel(place.Bottom) });
    }
}

void TfrmVisual::FollowFrame(const TVisualObject& object, const LayerPlace& place, bool TVisualObject::*flag, bool on)
{
    const int32_t index = object.FrameIndex;
    if (index < 0 || index >= int32_t(m_block.Frames.size()))
        return;
    TFrameCoo& coo = m_block.Frames[size_t(index)].Coo;
    coo.X = PixelToPercentX(place.Left - CardObject->Left());
    coo.Y = PixelToPercentY(place.Top - CardObject->Top());
    coo.Width = PixelToPercentX(place.Right - place.Left);
    coo.Height = PixelToPercentY(place.Bottom - place.Top);
    for (TVisualObject* partner : FramePartners(object)) {
        partner->Layer->SetPlace(place);
        if (flag)
            partner->*flag = on;
    }
}

void TfrmVisual::RubberbandResizing(
    const LayerPlace& oldPlace, LayerPlace& newPlace, RubberBand::DragState state, Qt::KeyboardModifiers shift)
{
    if (!m_selected)
        return;
    const bool sizeGrid = cboSnapSize->isChecked();
    if (sizeGrid || cboSnapSizeAll->isChecked()) {
        newPlace.Right = newPlace.Left + float(SnapToStep(true, CellWidth(), newPlace.Right - newPlace.Left));
        newPlace.Bottom = newPlace.Top + float(SnapToStep(true, CellHeight(), newPlace.Bottom - newPlace.Top));
    }
    if (shift.testFlag(Qt::ShiftModifier)) {
        const float width = newPlace.Right - newPlace.Left;
        const float height = newPlace.Bottom - newPlace.Top;
        if (width >= height)
            newPlace.Bottom = newPlace.Top + width;
        else
            newPlace.Right = newPlace.Left + height;
    }
    if (state == RubberBand::DragState::Move) {
        const LayerPlace present = m_selected->Layer->Place();
        const std::vector<TVisualObject*> partners = GroupPartners(*m_selected);
        MovePartners(partners, newPlace.Left - present.Left, newPlace.Top - present.Top);
        for (TVisualObject* partner : partners)
            partner->SnapSize = sizeGrid;
    }
    m_selected->SnapSize = sizeGrid;
    m_selected->Moved |= newPlace.Left != oldPlace.Left || newPlace.Top != oldPlace.Top;
    m_selected->Resized |= (newPlace.Right - newPlace.Left) != (oldPlace.Right - oldPlace.Left)
        || (newPlace.Bottom - newPlace.Top) != (oldPlace.Bottom - oldPlace.Top);
    FollowFrame(*m_selected, newPlace, &TVisualObject::SnapSize, sizeGrid);
}

// ---- Snapping

void TfrmVisual::SnapSelectedPosition()
{
    if (!m_selected || !Rubberband)
        return;
    const LayerPlace before = Rubberband->Place();
    const float cardLeft = CardObject->Left();
    const float cardTop = CardObject->Top();
    const auto left = float(cardLeft + SnapToStep(false, CellWidth(), before.Left - cardLeft));
    const auto top = float(cardTop + SnapToStep(false, CellHeight(), before.Top - cardTop));
    const float dx = left - before.Left;
    const float dy = top - before.Top;
    const LayerPlace place = Shifted(before, dx, dy);
    Rubberband->SetPlace(place);
    const bool snap = cboSnapPosi->isChecked();
    m_selected->SnapPosition = snap;
    const std::vector<TVisualObject*> partners = GroupPartners(*m_selected);
    MovePartners(partners, dx, dy);
    for (TVisualObject* partner : partners)
        partner->SnapPosition = snap;
    FollowFrame(*m_selected, place, &TVisualObject::SnapPosition, snap);
}

void TfrmVisual::ClearSnapFlags()
{
    if (!m_selected)
        return;
    m_selected->SnapPosition = false;
    for (TVisualObject* partner : GroupPartners(*m_selected))
        partner->SnapPosition = false;
    for (TVisualObject* partner : FramePartners(*m_selected))
        partner->SnapPosition = false;
}

void TfrmVisual::ShowSnapFlags(const TVisualObject& object)
{
    // Showing the flags is no click: the boxes' handlers would write them back.
    const QSignalBlocker blockPosition(cboSnapPosi);
    const QSignalBlocker blockSize(cboSnapSize);
    cboSnapPosi->setChecked(object.SnapPosition);
    cboSnapSize->setChecked(object.SnapSize);
}

void TfrmVisual::clbCommandsClick(int row)
{
    for (const auto& object : m_block.Objects) {
        if (object->ListIndex != row)
            continue;
        // A click on the check box arrives after the box hid the object: an object that is not
        // on the card keeps no handles, and the arrow keys leave it alone.
        const bool onCard = !object->Layer || object->Layer->Options().Visible;
        if (!onCard)
            ClearSelection();
        else if (!object->Locked())
            SelectLayer(*object);
        ShowSnapFlags(*object);
        return;
    }
}
