// The visual editor's groups: the quick groups and the next group, aligning, centring and
// distributing a group with its undo steps, duplicating and snapping a group, and the group
// buttons.
#include "VisualEditorFixture.h"

#include <QAction>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <vector>

namespace {

using Groups = VisualEditorObjects;

// Four rectangles; their places and groups are set by each test.
const char* const FourRectangles
    = "RECTANGLE=1-3,0%,0%,10%,10%,#FF0000\nRECTANGLE=1-3,0%,0%,10%,10%,#00FF00\n"
      "RECTANGLE=1-3,0%,0%,10%,10%,#0000FF\nRECTANGLE=1-3,0%,0%,10%,10%,#000000\n";

TVisualObject& ObjectAt(const TfrmVisual& window, size_t index)
{
    return *window.Block().Objects.at(index);
}

// The objects at the places, in list order, all in group "G".
void PlaceGroup(TfrmVisual& window, const std::vector<LayerPlace>& places)
{
    for (size_t i = 0; i < places.size(); ++i) {
        ObjectAt(window, i).Layer->SetPlace(places[i]);
        ObjectAt(window, i).Group = "G";
    }
}

QString ItemText(const TfrmVisual& window, int row)
{
    return window.clbCommands->item(row)->text();
}

TEST_F(Groups, QuickGroupJoinsOrLeavesAndTheItemShowsIt)
{
    const struct {
        const char* Before;
        const char* After;
    } cases[] = { { "", "One" }, { "One", "" }, { "Two", "One" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Before);
        const auto window = OpenBlock(FourRectangles);
        TVisualObject& object = ObjectAt(*window, 1);
        object.Group = c.Before;
        window->SelectLayer(object);
        window->actGroup1->trigger();
        EXPECT_EQ(object.Group, c.After);
        EXPECT_EQ(ItemText(*window, 1), object.DisplayName(false));
        EXPECT_EQ(ItemText(*window, 1).startsWith("[One]"), QString(c.After) == "One");
    }
}

TEST_F(Groups, GroupForAllChangesTheOutsidersOrClearsEveryGroup)
{
    const auto window = OpenBlock(FourRectangles);
    for (size_t i = 0; i < 4; ++i)
        ObjectAt(*window, i).Group = "One";
    ObjectAt(*window, 2).Group = "Two";
    window->actGroup1all->trigger();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ObjectAt(*window, i).Group, "One") << i;
    EXPECT_TRUE(ItemText(*window, 2).startsWith("[One]"));
    // Nobody outside "One" any more: the groups go.
    window->actGroup1all->trigger();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(ObjectAt(*window, i).Group.isEmpty()) << i;
        EXPECT_FALSE(ItemText(*window, int(i)).contains('[')) << i;
    }
}

TEST_F(Groups, NextGroupCyclesThroughTheListedNamesAndBackToNone)
{
    const auto window = OpenBlock(FourRectangles);
    TVisualObject& object = ObjectAt(*window, 0);
    window->SelectLayer(object);
    // No group named anywhere: nothing to switch to.
    window->actGroupCycle->trigger();
    EXPECT_TRUE(object.Group.isEmpty());

    window->SelectLayer(ObjectAt(*window, 2));
    window->actGroup2->trigger();
    window->SelectLayer(ObjectAt(*window, 1));
    window->actGroup1->trigger();
    EXPECT_EQ(window->GroupNames(), QStringList({ "One", "Two" }));
    window->SelectLayer(object);
    for (const char* expected : { "One", "Two", "" }) {
        window->actGroupCycle->trigger();
        EXPECT_EQ(object.Group, expected);
        EXPECT_EQ(ItemText(*window, 0), object.DisplayName(false));
    }
}

TEST_F(Groups, EdgeAlignmentMovesOnlyObjectsOffTheOutermostEdge)
{
    const auto window = OpenBlock(FourRectangles);
    PlaceGroup(*window, { { 50, 10, 100, 40 }, { 130, 20, 150, 70 }, { 20, 30, 120, 90 } });
    window->SelectLayer(ObjectAt(*window, 0));
    window->actGroupRight->trigger();
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), (LayerPlace { 100, 10, 150, 40 }));
    EXPECT_EQ(ObjectAt(*window, 1).Layer->Place(), (LayerPlace { 130, 20, 150, 70 }));
    EXPECT_EQ(ObjectAt(*window, 2).Layer->Place(), (LayerPlace { 50, 30, 150, 90 }));
    // The fourth object is in no group and stays.
    EXPECT_EQ(ObjectAt(*window, 3).Layer->Place(), (LayerPlace { 0, 0, 60, 90 }));
    ASSERT_EQ(window->UndoList.size(), 2u);
    EXPECT_EQ(window->UndoList[0].Step.Visual, &ObjectAt(*window, 0));
    EXPECT_EQ(window->UndoList[1].Step.Visual, &ObjectAt(*window, 2));
    EXPECT_EQ(window->SelectedObject(), &ObjectAt(*window, 0));

    // Every right edge on 150 already: no step.
    window->actGroupRight->trigger();
    EXPECT_EQ(window->UndoList.size(), 2u);
    window->actGroupUp->trigger();
    EXPECT_EQ(ObjectAt(*window, 2).Layer->Place(), (LayerPlace { 50, 10, 150, 70 }));
    EXPECT_EQ(window->UndoList.size(), 4u);
    window->actUndo->trigger();
    EXPECT_EQ(ObjectAt(*window, 2).Layer->Place(), (LayerPlace { 50, 30, 150, 90 }));
}

TEST_F(Groups, CentringPutsEveryCentreOnTheMeanAndRecordsEveryObject)
{
    const auto window = OpenBlock(FourRectangles);
    // Horizontal centres 100 and 200, vertical centres 50 and 100.
    PlaceGroup(*window, { { 80, 40, 120, 60 }, { 150, 0, 250, 200 } });
    window->SelectLayer(ObjectAt(*window, 1));
    window->actGroupCenH->trigger();
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), (LayerPlace { 130, 40, 170, 60 }));
    EXPECT_EQ(ObjectAt(*window, 1).Layer->Place(), (LayerPlace { 100, 0, 200, 200 }));
    EXPECT_EQ(window->UndoList.size(), 2u);
    window->actGroupCenV->trigger();
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), (LayerPlace { 130, 65, 170, 85 }));
    EXPECT_EQ(ObjectAt(*window, 1).Layer->Place(), (LayerPlace { 100, -25, 200, 175 }));
    EXPECT_EQ(window->UndoList.size(), 4u);
}

TEST_F(Groups, DistributionSpacesTheInnerCentresAndKeepsTheEnds)
{
    const auto window = OpenBlock(FourRectangles + QString("RECTANGLE=1-3,0%,0%,10%,10%,#FFFFFF\n"));
    // Out of list order: the ends are objects 1 (left 0) and 3 (right 300). Object 4 shares
    // object 0's rounded centre, 30, and is left out.
    PlaceGroup(*window,
        { { 20, 0, 40, 10 }, { 0, 100, 20, 110 }, { 180, 0, 190, 30 }, { 280, 50, 300, 60 },
            { 29.7F, 0, 30.3F, 1 } });
    window->SelectLayer(ObjectAt(*window, 4));
    window->actGroupDisH->trigger();
    // Steps of (300 - 0) / 3 from the first left edge: centres 100 and 200.
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), (LayerPlace { 90, 0, 110, 10 }));
    EXPECT_EQ(ObjectAt(*window, 2).Layer->Place(), (LayerPlace { 195, 0, 205, 30 }));
    EXPECT_EQ(ObjectAt(*window, 1).Layer->Place(), (LayerPlace { 0, 100, 20, 110 }));
    EXPECT_EQ(ObjectAt(*window, 3).Layer->Place(), (LayerPlace { 280, 50, 300, 60 }));
    EXPECT_EQ(ObjectAt(*window, 4).Layer->Place(), (LayerPlace { 29.7F, 0, 30.3F, 1 }));
    ASSERT_EQ(window->UndoList.size(), 2u);
    EXPECT_EQ(window->UndoList[0].Step.Visual, &ObjectAt(*window, 0));
    EXPECT_EQ(window->SelectedObject(), &ObjectAt(*window, 4));
}

TEST_F(Groups, TwoObjectsAndObjectsInNoGroupDoNotDistribute)
{
    const auto window = OpenBlock(FourRectangles);
    PlaceGroup(*window, { { 0, 0, 10, 10 }, { 100, 200, 110, 300 } });
    window->SelectLayer(ObjectAt(*window, 0));
    window->actGroupDisH->trigger();
    window->actGroupDisV->trigger();
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), (LayerPlace { 0, 0, 10, 10 }));
    EXPECT_EQ(ObjectAt(*window, 1).Layer->Place(), (LayerPlace { 100, 200, 110, 300 }));
    // The ungrouped objects are no group of their own.
    window->SelectLayer(ObjectAt(*window, 2));
    window->actGroupLeft->trigger();
    window->actGroupCenH->trigger();
    EXPECT_TRUE(window->UndoList.empty());
}

TEST_F(Groups, SnapWithoutASelectionSnapsEveryObjectAndSizeOnlyTheSelectedGroup)
{
    // Cells of 60 x 90 on the 600 x 900 card.
    const auto window = OpenBlock(FourRectangles);
    const std::vector<LayerPlace> places { { 25, 50, 45, 80 }, { 100, 130, 200, 300 }, { 200, 400, 280, 410 },
        { 590, 10, 650, 20 } };
    for (size_t i = 0; i < places.size(); ++i)
        ObjectAt(*window, i).Layer->SetPlace(places[i]);
    window->actGroupSnap->trigger();
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), (LayerPlace { 0, 90, 20, 120 }));
    EXPECT_EQ(ObjectAt(*window, 1).Layer->Place(), (LayerPlace { 120, 90, 220, 260 }));
    EXPECT_EQ(ObjectAt(*window, 2).Layer->Place(), (LayerPlace { 180, 360, 260, 370 }));
    EXPECT_EQ(ObjectAt(*window, 3).Layer->Place(), (LayerPlace { 600, 0, 660, 10 }));
    EXPECT_TRUE(window->UndoList.empty());

    ObjectAt(*window, 1).Group = ObjectAt(*window, 2).Group = "G";
    window->SelectLayer(ObjectAt(*window, 1));
    window->actGroupSize->trigger();
    EXPECT_EQ(ObjectAt(*window, 1).Layer->Place(), (LayerPlace { 120, 90, 240, 270 }));
    // Less than half a cell is one cell, never nothing.
    EXPECT_EQ(ObjectAt(*window, 2).Layer->Place(), (LayerPlace { 180, 360, 240, 450 }));
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), (LayerPlace { 0, 90, 20, 120 }));
    EXPECT_EQ(window->SelectedObject(), nullptr);
    EXPECT_TRUE(window->UndoList.empty());
}

TEST_F(Groups, DuplicationCopiesTheSelectedItemsGroupOnceInListOrder)
{
    const struct {
        int Selected;
        std::vector<size_t> Copied;
    } cases[] = { { 2, { 0, 2 } }, { 1, { 1, 3 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Selected);
        const auto window = OpenBlock(FourRectangles);
        ObjectAt(*window, 0).Group = ObjectAt(*window, 2).Group = "G";
        window->clbCommands->setCurrentRow(c.Selected);
        window->actGroupDup->trigger();
        ASSERT_EQ(window->Block().Objects.size(), 4 + c.Copied.size());
        EXPECT_EQ(window->clbCommands->count(), 6);
        for (size_t i = 0; i < c.Copied.size(); ++i)
            EXPECT_EQ(ObjectAt(*window, 4 + i).TailParams, ObjectAt(*window, c.Copied[i]).TailParams) << i;
    }
}

TEST_F(Groups, ButtonsTriggerTheGroupActionsAndTheMenuListsTheAlignments)
{
    const auto window = OpenBlock(FourRectangles);
    QStringList captions;
    for (int i = 0; i < window->GroupButtons->count(); ++i)
        if (auto* button = qobject_cast<QPushButton*>(window->GroupButtons->itemAt(i)->widget()))
            captions.append(button->text());
    EXPECT_EQ(captions, QStringList({ "G", "G1", "G2", "G3", "A", "G1a", "G2a", "G3a", "D", "Sn", "Si" }));
    EXPECT_EQ(window->actGroupSnap->toolTip(), "Snap group to grid");

    window->SelectLayer(ObjectAt(*window, 0));
    qobject_cast<QPushButton*>(window->GroupButtons->itemAt(3)->widget())->click();
    EXPECT_EQ(ObjectAt(*window, 0).Group, "Three");

    QStringList menu;
    for (const QAction* action : window->popGroupAlign->actions())
        menu.append(action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(menu,
        QStringList({ "Align top", "Align right", "Align bottom", "Align left", "-", "Align center hor.",
            "Align center ver.", "-", "Distribute hor.", "Distribute ver." }));
}

} // namespace
