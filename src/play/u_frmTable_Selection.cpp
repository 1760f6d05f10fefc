// The table's selection: picking an object with the mouse, dragging it with the cards stacked on
// it, resizing and turning it, the wheel on objects and on the empty table, and the zoom.
#include "u_frmTable.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Sequences.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "widgets/u_LayerView.h"

#include <QFile>
#include <QGraphicsScene>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// Turns mouse and wheel events on the table view into selection changes, moves, resizes, turns and
// zoom steps. A press lands in LayerMouseDown, which selects the topmost object layer under the
// point. SelectLayer then attaches the shared RubberBand, whose press, resize and release
// callbacks feed imWorkMouseDown, SelectionResizing and imWorkMouseUp in that order. With the
// Sticked option, the cards piled on a selected card are gathered into StackMembers when it is
// selected, and they are shifted along with plain moves of the band. LeftDown, RightDown and
// DragStartX/DragStartY carry the press over to the release, and the zoom stays between kMinZoom
// and kMaxZoom, mirrored on trbZoom.
constexpr double kMinZoom = 0.2;
constexpr double kMaxZoom = 10;

// Builds an integer rectangle from the object's edges. A QRect built from two points counts both
// corners as inside, so its width is Right minus Left plus one, which slightly widens the overlap
// test.
QRect Rounded(const TTableObject& object)
{
    return QRect(QPoint(object.Left(), object.Top()), QPoint(object.Right(), object.Bottom()));
}

// The cards lying on a card, directly or through each other: each with its rectangle and its
// height in the pile.
class TRectList {
public:
    // Layer is the item's index in the bottom-up order that SelectLayer builds, not a z value.
    void Add(const QRect& rect, int32_t layer, const TTableObject* key) { m_items.push_back({ rect, layer, key }); }
    bool Contains(const TTableObject* key) const
    {
        return std::ranges::any_of(m_items, [key](const Item& item) { return item.Key == key; });
    }
    // Some item lies below the layer and overlaps the rectangle.
    bool OverlapsLower(const QRect& rect, int32_t layer) const
    {
        return std::ranges::any_of(
            m_items, [&](const Item& item) { return item.Layer < layer && RectsOverlap(item.Rect, rect); });
    }
    // The first item added is the selected card itself, so skipping it leaves only the cards that
    // ride along with it.
    std::vector<const TTableObject*> KeysAfterFirst() const
    {
        std::vector<const TTableObject*> keys;
        for (size_t i = 1; i < m_items.size(); ++i)
            keys.push_back(m_items[i].Key);
        return keys;
    }

private:
    struct Item {
        QRect Rect;
        int32_t Layer;
        const TTableObject* Key;
    };
    std::vector<Item> m_items;
};

} // namespace

// Scans Objects from the back, so if two objects shared a layer the later one would win. A null
// layer, or one that no object owns, gives null.
TTableObject* TfrmTable::ObjectOfLayer(const SceneLayer* layer) const
{
    if (!layer)
        return nullptr;
    for (auto it = Objects.rbegin(); it != Objects.rend(); ++it)
        if ((*it)->Layer.get() == layer)
            return it->get();
    return nullptr;
}

// Uses the same backward scan as ObjectOfLayer and gives the index into Objects, or -1 when no
// object owns the layer.
int32_t TfrmTable::IndexOfLayer(const SceneLayer* layer) const
{
    for (int32_t i = int32_t(Objects.size()) - 1; i >= 0; --i)
        if (Objects[size_t(i)]->Layer.get() == layer)
            return i;
    return -1;
}

// Sorts by the layer's z value, lowest first. stable_sort keeps the Objects order among equal z
// values, so positions in the result repeat between calls.
std::vector<TTableObject*> TfrmTable::ObjectsBottomUp() const
{
    std::vector<TTableObject*> ordered;
    ordered.reserve(Objects.size());
    for (const auto& object : Objects)
        ordered.push_back(object.get());
    std::ranges::stable_sort(
        ordered, [](const TTableObject* a, const TTableObject* b) { return a->Layer->zValue() < b->Layer->zValue(); });
    return ordered;
}

// m_topZ only grows, so each call puts the layer above every layer raised before it, and the order
// of the calls becomes the stacking order.
void TfrmTable::BringToFront(SceneLayer& layer)
{
    layer.SetZOrder(++m_topZ);
}

void TfrmTable::SelectLayer(SceneLayer* layer)
{
    // Selecting the layer that is already selected does nothing, so repeated calls from the band's
    // handlers or from hovering leave the pile and the z order unchanged.
    if (layer == SelectedLayer)
        return;
    // The band is detached before anything else. If the new layer belongs to no object, the method
    // stops below with SelectedLayer set and the band left detached.
    if (SelectionFrame)
        SelectionFrame->SetLayer(nullptr);
    SelectedLayer = layer;
    TTableObject* object = ObjectOfLayer(layer);
    if (!object)
        return;
    SetStatus(ShowObjectInfo(*object));

    const bool toFront = Controls.Option(TableOption::BringFront);
    // Cleared on every real change of selection, so a non-card selection, or Sticked turned off,
    // leaves nothing to drag along.
    StackMembers.clear();
    if (Controls.Option(TableOption::Sticked) && object->Kind == TableObjectKind::Card) {
        // Positions in this bottom-up list serve as pile heights, and only the cards above the
        // selected one are examined.
        const std::vector<TTableObject*> ordered = ObjectsBottomUp();
        const auto selected = std::ranges::find(ordered, object);
        const auto position = int32_t(selected - ordered.begin());
        TRectList stack;
        stack.Add(Rounded(*object), position, object);
        // Bottom to top: a card on any card already taken is taken too.
        for (auto it = selected + 1; it != ordered.end(); ++it) {
            const TTableObject* above = *it;
            // Example: the selected card is at position 2. A card at 3 that overlaps it is taken,
            // a card at 4 that overlaps only the card at 3 is taken through it, and a card at 5
            // touching neither is skipped. Non-card objects are passed over without breaking the
            // chain.
            if (above->Kind == TableObjectKind::Card && !stack.Contains(above)
                && stack.OverlapsLower(Rounded(*above), int32_t(it - ordered.begin())))
                stack.Add(Rounded(*above), int32_t(it - ordered.begin()), above);
        }
        StackMembers = stack.KeysAfterFirst();
        // The selected card is raised first and then the members bottom-up, so the pile keeps its
        // own order above everything else.
        if (toFront) {
            BringToFront(*layer);
            for (const TTableObject* member : StackMembers)
                BringToFront(*member->Layer);
        }
    } else if (toFront)
        BringToFront(*layer);

    // Created once and reused; its callbacks route the band's press, resize and release back into
    // this form.
    if (!SelectionFrame) {
        SelectionFrame = std::make_unique<RubberBand>(*imWork, DMBase().HandleSizeTb);
        SelectionFrame->SetMinimumSize(1, 1);
        SelectionFrame->OnResizing = [this](const LayerPlace& oldPlace, LayerPlace& newPlace,
                                         RubberBand::DragState state, Qt::KeyboardModifiers shift) {
            SelectionResizing(oldPlace, newPlace, state, shift);
        };
        SelectionFrame->OnPress
            = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift) { imWorkMouseDown(button, shift); };
        // The release callback carries no point, so the point kept in m_releasePoint is passed
        // instead.
        SelectionFrame->OnRelease = [this](Qt::MouseButton, Qt::KeyboardModifiers shift) {
            imWorkMouseUp(shift, m_releasePoint);
        };
    }
    // Set on every selection, so a change to HideHandles takes effect at the next pick.
    SelectionFrame->SetSizingHandles(!Controls.Option(TableOption::HideHandles));
    SelectionFrame->SetLayer(layer);
}

// The band is detached, not freed: the selection may drop from inside the band's own handlers.
void TfrmTable::Deselect()
{
    SelectedLayer = nullptr;
    if (SelectionFrame)
        SelectionFrame->SetLayer(nullptr);
}

// The band calls this while dragging, with its old place and the place it proposes; whatever
// newPlace holds on return is what the band applies.
void TfrmTable::SelectionResizing(
    const LayerPlace& oldPlace, LayerPlace& newPlace, RubberBand::DragState state, Qt::KeyboardModifiers shift)
{
    const float oldWidth = oldPlace.Right - oldPlace.Left;
    // A plain move keeps the old height-to-width ratio: bottom = top + oldHeight * newWidth /
    // oldWidth. A zero old width leaves the proposed bottom alone rather than dividing by zero.
    if (!shift.testFlag(Qt::ShiftModifier) && state == RubberBand::DragState::Move) {
        if (oldWidth != 0)
            newPlace.Bottom = newPlace.Top
                + (oldPlace.Bottom - oldPlace.Top) * (newPlace.Right - newPlace.Left) / oldWidth;
        // Members move by the selection's offset, measured against the selected layer's place
        // before the band applies newPlace, so each call adds only the step since the last one.
        if (Controls.Option(TableOption::Sticked) && SelectedLayer) {
            const LayerPlace current = SelectedLayer->Place();
            const double dx = newPlace.Left - current.Left;
            const double dy = newPlace.Top - current.Top;
            for (const TTableObject* member : StackMembers)
                member->Layer->SetPlace(LayerPlace { float(member->Layer->Place().Left + dx),
                    float(member->Layer->Place().Top + dy), float(member->Layer->Place().Right + dx),
                    float(member->Layer->Place().Bottom + dy) });
        }
    }
    // Ctrl resizes symmetrically about the old centre, and the dragged edge sets the half size on
    // its axis.
    if (!shift.testFlag(Qt::ControlModifier))
        return;
    const double cx = (oldPlace.Left + oldPlace.Right) / 2.0;
    const double cy = (oldPlace.Top + oldPlace.Bottom) / 2.0;
    double halfWidth = (oldPlace.Right - oldPlace.Left) / 2.0;
    double halfHeight = (oldPlace.Bottom - oldPlace.Top) / 2.0;
    using DragState = RubberBand::DragState;
    // Example: old Left 0 and Right 100 give cx 50; dragging the left edge to 20 gives halfWidth
    // 30, and the result spans 20 to 80. In Move state no branch applies, so newPlace falls back
    // to the old place.
    if (state == DragState::Left || state == DragState::TopLeft || state == DragState::BottomLeft)
        halfWidth = cx - newPlace.Left;
    if (state == DragState::Right || state == DragState::TopRight || state == DragState::BottomRight)
        halfWidth = newPlace.Right - cx;
    if (state == DragState::Top || state == DragState::TopLeft || state == DragState::TopRight)
        halfHeight = cy - newPlace.Top;
    if (state == DragState::Bottom || state == DragState::BottomLeft || state == DragState::BottomRight)
        halfHeight = newPlace.Bottom - cy;
    // Half sizes of at least 2 keep the object at least 4 units wide and high, even when an edge
    // is dragged past the centre.
    halfWidth = std::max(halfWidth, 2.0);
    halfHeight = std::max(halfHeight, 2.0);
    newPlace = LayerPlace { float(cx - halfWidth), float(cy - halfHeight), float(cx + halfWidth),
        float(cy + halfHeight) };
}

void TfrmTable::LayerMouseDown(QPointF tablePoint, Qt::MouseButton, Qt::KeyboardModifiers)
{
    // scene()->items lists the topmost item first, so the first acceptable match decides.
    for (QGraphicsItem* item : imWork->scene()->items(tablePoint)) {
        if (item == SelectionFrame.get() && SelectionFrame->isVisible())
            return; // the band takes the press itself
        auto* layer = dynamic_cast<SceneLayer*>(item);
        // Skips items that are not layers, hidden layers and layers that accept no mouse button.
        if (!layer || !layer->isVisible() || layer->acceptedMouseButtons() == Qt::NoButton)
            continue;
        if (ObjectOfLayer(layer)) {
            // Selected now, the band lies over the point and takes the press that follows.
            SelectLayer(layer);
            return;
        }
    }
    // A press on empty table drops the selection and clears the press flags, so the next release
    // does nothing.
    Deselect();
    LeftDown = false;
    RightDown = false;
    ShiftDown = false;
}

// Records the press for imWorkMouseUp. The band's top-left at this moment is where SnapSelection
// puts the object back when no frame takes it.
void TfrmTable::imWorkMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    RightDown = button == Qt::RightButton;
    LeftDown = button == Qt::LeftButton;
    ShiftDown = shift.testFlag(Qt::ShiftModifier);
    if (SelectionFrame) {
        DragStartX = SelectionFrame->Place().Left;
        DragStartY = SelectionFrame->Place().Top;
    }
}

void TfrmTable::imWorkMouseUp(Qt::KeyboardModifiers shift, QPointF tablePoint)
{
    // On a left release, grid alignment comes first, then gathering, then the card-location notice
    // and frame snapping on whatever is still selected.
    if (LeftDown) {
        if (Controls.Option(TableOption::AlignGrid))
            AlignSelectionToGrid();
        std::optional<GatherOrder> order;
        // Ctrl takes precedence over Shift, and Shift over Alt. With any of them the selection is
        // dropped before the discard is gathered at the release point.
        if (shift.testFlag(Qt::ControlModifier))
            order = GatherOrder::Shuffled;
        else if (shift.testFlag(Qt::ShiftModifier))
            order = GatherOrder::BottomFirst;
        else if (shift.testFlag(Qt::AltModifier))
            order = GatherOrder::TopFirst;
        if (order) {
            Deselect();
            GatherDiscard(tablePoint, *order);
        }
        if (TTableObject* object = SelectedObject()) {
            // Only a card that the deck's store can locate is announced to the main window.
            if (object->Kind == TableObjectKind::Card && m_deck && m_deck->Store
                && m_deck->Store->LocateCard(object->CardNumber))
                MainWindow().StoreCardLocated(*m_deck);
            if (!object->Frames.isEmpty())
                SnapSelection();
        }
    }
    if (RightDown) {
        if (TTableObject* object = SelectedObject()) {
            // RotateStep runs first. Non-tokens and tokens without Step60 then turn with width and
            // height exchanged. Step60 tokens turn the sixty-degree way unless their rotation is
            // back at 0; in that case the sequence's image for the current value is loaded, if
            // that file exists.
            object->RotateStep();
            if (object->Kind != TableObjectKind::Token || !object->Step60)
                RotateSelection(true, false);
            else if (object->Rotation != 0)
                RotateSelection(true, true);
            else if (const QString file = ResolveSequenceForCard(u"", object->Sequence, object->Value, true);
                     QFile::exists(file))
                object->LoadImageFile(file);
        }
    }
    // Both flags clear on any release, so the next release needs a new press.
    LeftDown = false;
    RightDown = false;
}

// TurnOnce turns the object, and with exchange the band's width and height are swapped about its
// centre. Example: (0,0)-(100,150) has centre (50,75) and becomes (-25,25)-(125,125).
void TfrmTable::RotateSelection(bool exchange, bool sixty)
{
    TTableObject* object = SelectedObject();
    if (!object)
        return;
    object->TurnOnce(sixty);
    if (!exchange)
        return;
    const LayerPlace place = SelectionFrame->Place();
    const double cx = (place.Left + place.Right) / 2.0;
    const double cy = (place.Top + place.Bottom) / 2.0;
    const double halfWidth = (place.Bottom - place.Top) / 2.0;
    const double halfHeight = (place.Right - place.Left) / 2.0;
    SelectionFrame->SetPlace(LayerPlace {
        float(cx - halfWidth), float(cy - halfHeight), float(cx + halfWidth), float(cy + halfHeight) });
}

void TfrmTable::AlignSelectionToGrid()
{
    TTableObject* object = SelectedObject();
    if (!object)
        return;
    const int32_t w = object->ImageWidth();
    const int32_t h = object->ImageHeight();
    // With a zero or negative image size there is no grid, so nothing moves.
    if (w <= 0 || h <= 0)
        return;
    const LayerPlace place = SelectionFrame->Place();
    // Grid cells take the image's size. Adding half a cell before trunc rounds a non-negative
    // top-left to the nearest cell. Example with w 100: Left 149 gives column 1 (100), and Left
    // 150 gives column 2 (200). trunc goes toward zero, so Left -80 gives column 0.
    const auto column = int32_t(std::trunc((place.Left + w / 2.0) / w));
    const auto row = int32_t(std::trunc((place.Top + h / 2.0) / h));
    SelectionFrame->SetPlace(
        LayerPlace { float(column * w), float(row * h), float(column * w + w), float(row * h + h) });
}

void TfrmTable::SnapSelection()
{
    TTableObject* object = SelectedObject();
    if (!object)
        return;
    const QRectF location = object->Location();
    const QPointF snapped = SnapToFrame(*object, location.center());
    QRectF target(QPointF(DragStartX, DragStartY), location.size());
    // SnapToFrame answering (-1,-1) means no frame takes the object, and it goes back to
    // DragStartX/DragStartY with its size kept. Any other answer centres it on the snapped point.
    if (snapped.x() != -1 || snapped.y() != -1)
        target.moveCenter(snapped);
    SelectionFrame->SetPlace(LayerPlace {
        float(target.left()), float(target.top()), float(target.right()), float(target.bottom()) });
}

void TfrmTable::imWorkMouseMove(QPointF tablePoint)
{
    // Hovering selects only with AutoSelect, and never while the left button holds a drag.
    if (!Controls.Option(TableOption::AutoSelect) || LeftDown)
        return;
    // Walks Objects from the back, an order that BringToFront does not change, so the hit can
    // differ from the topmost visible object.
    for (auto it = Objects.rbegin(); it != Objects.rend(); ++it)
        if ((*it)->Covers(tablePoint)) {
            SelectLayer((*it)->Layer.get());
            return;
        }
}

void TfrmTable::imWorkMouseWheel(bool down, Qt::KeyboardModifiers shift)
{
    TTableObject* object = SelectedObject();
    if (!object) {
        // With nothing selected, each notch zooms by a factor of 1.1, and SetZoom clamps the
        // result.
        SetZoom(down ? Zoom() / 1.1 : Zoom() * 1.1);
        return;
    }
    // Compared with ==, so only Ctrl alone acts. Wheel down swaps z values with the next object up
    // in bottom-up order, and wheel up with the one below; at either end nothing changes.
    if (shift == Qt::ControlModifier) {
        const std::vector<TTableObject*> ordered = ObjectsBottomUp();
        const auto position = std::ranges::find(ordered, object) - ordered.begin();
        const auto neighbour = down ? position + 1 : position - 1;
        if (neighbour < 0 || neighbour >= std::ssize(ordered))
            return;
        SceneLayer& other = *ordered[size_t(neighbour)]->Layer;
        const auto z = int32_t(object->Layer->zValue());
        object->Layer->SetZOrder(int32_t(other.zValue()));
        other.SetZOrder(z);
    } else if (shift == Qt::NoModifier && object->Kind == TableObjectKind::Token && !object->NoWheel)
        RenderToken(*object, down ? 1 : -1, false);
}

void TfrmTable::SetZoom(double zoom)
{
    // Example: a request of 12 becomes 10, and the slider then shows 100, since the slider counts
    // tenths. Its signals are blocked so that setting it emits no valueChanged.
    imWork->SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
    if (trbZoom) {
        const QSignalBlocker blocker(trbZoom);
        trbZoom->setValue(int32_t(std::lround(Zoom() * 10)));
    }
}

double TfrmTable::Zoom() const
{
    return imWork->Zoom();
}

void TfrmTable::actViewAllExecute()
{
    SetZoom(1);
}
