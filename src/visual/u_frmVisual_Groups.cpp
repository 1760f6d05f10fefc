// The visual editor: groups of objects, aligning, distributing and duplicating a group, snapping
// and sizing it.
#include "u_frmVisual.h"

#include "core/u_Function_Geometry.h"

#include <QAction>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

namespace {

constexpr int32_t ButtonColumns = 4;

// The two sides of a place along one direction.
struct Axis {
    float LayerPlace::*Low;
    float LayerPlace::*High;
};
constexpr Axis Across { &LayerPlace::Left, &LayerPlace::Right };
constexpr Axis Down { &LayerPlace::Top, &LayerPlace::Bottom };

double Centre(const LayerPlace& place, const Axis& axis)
{
    return (double(place.*axis.Low) + double(place.*axis.High)) / 2;
}

// The place with the same size, its centre along the axis at the value.
LayerPlace CentredAt(LayerPlace place, const Axis& axis, double centre)
{
    const double size = place.*axis.High - place.*axis.Low;
    place.*axis.Low = float(centre - size / 2);
    place.*axis.High = float(centre + size / 2);
    return place;
}

using Moves = std::vector<std::pair<TVisualObject*, LayerPlace>>;

// Every member whose edge is off the outermost edge of the group, moved onto it.
Moves EdgeMoves(const std::vector<TVisualObject*>& members, float LayerPlace::*edge, float LayerPlace::*other,
    bool smallest)
{
    double target = smallest ? 2147483647.0 : -2147483647.0;
    for (const TVisualObject* member : members) {
        const double value = member->Layer->Place().*edge;
        target = smallest ? std::min(target, value) : std::max(target, value);
    }
    Moves moves;
    for (TVisualObject* member : members) {
        LayerPlace place = member->Layer->Place();
        if (double(place.*edge) == target)
            continue;
        const float size = place.*other - place.*edge;
        place.*edge = float(target);
        place.*other = float(target) + size;
        moves.emplace_back(member, place);
    }
    return moves;
}

// Every member centred on the mean of the centres.
Moves CentreMoves(const std::vector<TVisualObject*>& members, const Axis& axis)
{
    double sum = 0;
    for (const TVisualObject* member : members)
        sum += Centre(member->Layer->Place(), axis);
    const double target = sum / double(members.size());
    Moves moves;
    moves.reserve(members.size());
    for (TVisualObject* member : members)
        moves.emplace_back(member, CentredAt(member->Layer->Place(), axis, target));
    return moves;
}

// The members in the order of their rounded centres, one per rounded centre (the first in list
// order), the inner ones centred at even steps from the first's low side to the last's high side.
Moves DistributeMoves(const std::vector<TVisualObject*>& members, const Axis& axis)
{
    // Ordered by value, which is the order of zero-padded decimal keys; below 0 it stays numeric.
    std::map<double, TVisualObject*> byCentre;
    for (TVisualObject* member : members)
        byCentre.emplace(std::nearbyint(Centre(member->Layer->Place(), axis)), member);
    Moves moves;
    if (byCentre.size() < 3)
        return moves;
    const double start = byCentre.begin()->second->Layer->Place().*axis.Low;
    const double end = byCentre.rbegin()->second->Layer->Place().*axis.High;
    const double step = (end - start) / double(byCentre.size() - 1);
    moves.reserve(byCentre.size() - 2);
    auto inner = std::next(byCentre.begin());
    for (size_t i = 1; i + 1 < byCentre.size(); ++i, ++inner)
        moves.emplace_back(
            inner->second, CentredAt(inner->second->Layer->Place(), axis, start + double(i) * step));
    return moves;
}

} // namespace

void TfrmVisual::ConnectGroups()
{
    const struct {
        QAction* Action;
        const char* Hint;
    } buttons[] = {
        { actGroupCycle, "Switch object to the next group" },
        { actGroup1, nullptr },
        { actGroup2, nullptr },
        { actGroup3, nullptr },
        { actGroupAlign, nullptr },
        { actGroup1all, nullptr },
        { actGroup2all, nullptr },
        { actGroup3all, nullptr },
        { actGroupDup, "Duplicate all the objects in the selected group" },
        { actGroupSnap, "Snap group to grid" },
        { actGroupSize, "Size group to grid" },
    };
    int32_t index = 0;
    for (const auto& row : buttons) {
        if (row.Hint)
            row.Action->setToolTip(QString::fromLatin1(row.Hint));
        auto* button = new QPushButton(row.Action->text());
        if (row.Hint)
            button->setToolTip(row.Action->toolTip());
        connect(button, &QPushButton::clicked, row.Action, &QAction::trigger);
        GroupButtons->addWidget(button, index / ButtonColumns, index % ButtonColumns);
        if (row.Action == actGroupAlign)
            btnGroupAlign = button;
        ++index;
    }

    popGroupAlign = new QMenu(this);
    popGroupAlign->addActions({ actGroupUp, actGroupRight, actGroupDown, actGroupLeft });
    popGroupAlign->addSeparator();
    popGroupAlign->addActions({ actGroupCenH, actGroupCenV });
    popGroupAlign->addSeparator();
    popGroupAlign->addActions({ actGroupDisH, actGroupDisV });

    const auto bind
        = [this](QAction* action, auto handler) { connect(action, &QAction::triggered, this, handler); };
    bind(actGroup1, [this] { ToggleGroup(QStringLiteral("One")); });
    bind(actGroup2, [this] { ToggleGroup(QStringLiteral("Two")); });
    bind(actGroup3, [this] { ToggleGroup(QStringLiteral("Three")); });
    bind(actGroup1all, [this] { SetGroupForAll(QStringLiteral("One")); });
    bind(actGroup2all, [this] { SetGroupForAll(QStringLiteral("Two")); });
    bind(actGroup3all, [this] { SetGroupForAll(QStringLiteral("Three")); });
    bind(actGroupCycle, &TfrmVisual::actGroupCycleExecute);
    bind(actGroupAlign, &TfrmVisual::actGroupAlignExecute);
    bind(actGroupUp, [this] { AlignGroup(GroupAlignment::Top); });
    bind(actGroupDown, [this] { AlignGroup(GroupAlignment::Bottom); });
    bind(actGroupLeft, [this] { AlignGroup(GroupAlignment::Left); });
    bind(actGroupRight, [this] { AlignGroup(GroupAlignment::Right); });
    bind(actGroupCenH, [this] { AlignGroup(GroupAlignment::CenterHor); });
    bind(actGroupCenV, [this] { AlignGroup(GroupAlignment::CenterVer); });
    bind(actGroupDisH, [this] { AlignGroup(GroupAlignment::DistributeHor); });
    bind(actGroupDisV, [this] { AlignGroup(GroupAlignment::DistributeVer); });
    bind(actGroupDup, &TfrmVisual::actGroupDupExecute);
    bind(actGroupSnap, [this] { SnapGroup(true); });
    bind(actGroupSize, [this] { SnapGroup(false); });
}

// ---- Group names ----------------------------------------------------------------------------------

std::vector<TVisualObject*> TfrmVisual::GroupMembers(const QString& group) const
{
    std::vector<TVisualObject*> members;
    for (const auto& object : m_block.Objects)
        if (object->Layer && object->Group == group)
            members.push_back(object.get());
    return members;
}

void TfrmVisual::ShowItemName(const TVisualObject& object)
{
    if (QListWidgetItem* item = clbCommands->item(object.ListIndex))
        item->setText(object.DisplayName(false));
}

void TfrmVisual::ToggleGroup(const QString& name)
{
    TVisualObject* object = SelectedObject();
    if (!object)
        return;
    object->Group = object->Group == name ? QString() : name;
    ShowItemName(*object);
}

void TfrmVisual::SetGroupForAll(const QString& name)
{
    bool changed = false;
    for (const auto& object : m_block.Objects) {
        if (!object->Layer || object->Group == name)
            continue;
        object->Group = name;
        ShowItemName(*object);
        changed = true;
    }
    if (changed)
        return;
    for (const auto& object : m_block.Objects) {
        if (!object->Layer)
            continue;
        object->Group.clear();
        ShowItemName(*object);
    }
}

void TfrmVisual::actGroupCycleExecute()
{
    TVisualObject* object = SelectedObject();
    const QStringList names = GroupNames();
    if (!object || names.isEmpty())
        return;
    // An unknown group, like none, is followed by the first name.
    const qsizetype next = object->Group.isEmpty() ? 0 : names.indexOf(object->Group) + 1;
    object->Group = names.value(next);
    ShowItemName(*object);
}

// ---- Alignment and distribution -------------------------------------------------------------------

void TfrmVisual::actGroupAlignExecute()
{
    popGroupAlign->popup(btnGroupAlign->mapToGlobal(QPoint(0, 0)));
}

void TfrmVisual::AlignGroup(GroupAlignment how)
{
    TVisualObject* selected = SelectedObject();
    if (!selected || selected->Group.isEmpty())
        return;
    ClearSelection();
    const std::vector<TVisualObject*> members = GroupMembers(selected->Group);
    Moves moves;
    switch (how) {
    case GroupAlignment::Top:
        moves = EdgeMoves(members, &LayerPlace::Top, &LayerPlace::Bottom, true);
        break;
    case GroupAlignment::Bottom:
        moves = EdgeMoves(members, &LayerPlace::Bottom, &LayerPlace::Top, false);
        break;
    case GroupAlignment::Left:
        moves = EdgeMoves(members, &LayerPlace::Left, &LayerPlace::Right, true);
        break;
    case GroupAlignment::Right:
        moves = EdgeMoves(members, &LayerPlace::Right, &LayerPlace::Left, false);
        break;
    case GroupAlignment::CenterHor:
        moves = CentreMoves(members, Across);
        break;
    case GroupAlignment::CenterVer:
        moves = CentreMoves(members, Down);
        break;
    case GroupAlignment::DistributeHor:
        moves = DistributeMoves(members, Across);
        break;
    case GroupAlignment::DistributeVer:
        moves = DistributeMoves(members, Down);
        break;
    }
    for (const auto& [member, place] : moves) {
        PushVisualUndo(member, false);
        member->Layer->SetPlace(place);
    }
    SelectLayer(*selected);
}

// ---- Duplicating a group --------------------------------------------------------------------------

void TfrmVisual::actGroupDupExecute()
{
    const TVisualObject* selected = SelectedCommand();
    if (!selected)
        return;
    // Chosen before the first copy, so that the copies, added at the end, are not copied again.
    std::vector<int32_t> rows;
    for (const auto& object : m_block.Objects)
        if (object->Group == selected->Group)
            rows.push_back(object->ListIndex);
    for (const int32_t row : rows)
        DuplicateObject(row);
}

// ---- Snapping to the grid -------------------------------------------------------------------------

void TfrmVisual::SnapGroup(bool position)
{
    const TVisualObject* selected = SelectedLayer ? SelectedObject() : nullptr;
    std::vector<TVisualObject*> members;
    if (selected) {
        members = GroupMembers(selected->Group);
    } else {
        for (const auto& object : m_block.Objects)
            if (object->Layer)
                members.push_back(object.get());
    }
    ClearSelection();
    const double cellWidth = CellWidth();
    const double cellHeight = CellHeight();
    const double cardLeft = CardObject->Left();
    const double cardTop = CardObject->Top();
    for (TVisualObject* member : members) {
        const LayerPlace place = member->Layer->Place();
        double left = place.Left;
        double top = place.Top;
        double width = double(place.Right) - place.Left;
        double height = double(place.Bottom) - place.Top;
        if (position) {
            left = cardLeft + SnapToStep(false, cellWidth, left - cardLeft);
            top = cardTop + SnapToStep(false, cellHeight, top - cardTop);
        } else {
            width = SnapToStep(true, cellWidth, width);
            height = SnapToStep(true, cellHeight, height);
        }
        member->Layer->SetPlace({ float(left), float(top), float(left + width), float(top + height) });
    }
}
