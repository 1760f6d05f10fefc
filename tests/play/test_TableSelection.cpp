// The table's selection by the mouse: stacks that move together, turns by the right button, the
// wheel on tokens, layers and the zoom, hidden handles and auto-select at a zoom.
#include "TableFixture.h"
#include "ViewMouse.h"

#include "core/u_Function_Sequences.h"

#include <QDir>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

// Each test starts from six cards and default controls with only BringFront switched on, and adds
// the options it needs itself.
class TableSelection : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        BuildCards(6);
        table->Controls = TableControls {};
        table->Controls.SetOption(TableOption::BringFront, true);
    }

    // Places a 40 x 60 card at (x, y). The card number must be one of the six built, because
    // AddCard's result is used without a check.
    TTableObject& CardAt(int32_t card, int32_t x, int32_t y)
    {
        TTableObject* object = AddCard(card);
        object->SetLocation(QRectF(x, y, 40, 60));
        return *object;
    }

    // The work view that receives the simulated mouse events.
    LayerView& View() { return *table->imWork; }
};

// Card 2 spans x 120 to 160, so card 4 at 165 misses it but touches card 3 (130 to 170). A
// 200-pixel drag therefore carries 3 and 4 with 2 and leaves card 1 beneath. StackMembers holds
// the two carried cards, not the dragged one.
TEST_F(TableSelection, AStackMovesWithItsCardUnlessShiftIsHeld)
{
    table->Controls.SetOption(TableOption::Sticked, true);
    TTableObject& below = CardAt(1, 100, 100);
    TTableObject& dragged = CardAt(2, 120, 120);
    TTableObject& onIt = CardAt(3, 130, 130);
    TTableObject& onTheUpperOne = CardAt(4, 165, 185); // touches only the card lying on the dragged one

    DragView(View(), QPointF(125, 125), QPointF(325, 125));
    EXPECT_EQ(dragged.Left(), 320);
    EXPECT_EQ(onIt.Left(), 330);
    EXPECT_EQ(onTheUpperOne.Left(), 365);
    EXPECT_EQ(below.Left(), 100);
    EXPECT_EQ(table->StackMembers.size(), 2u);

    // Shift at the press moves the card alone; released without keys, nothing is gathered.
    DragView(View(), QPointF(325, 125), QPointF(325, 325), Qt::ShiftModifier, Qt::NoModifier);
    // Only the dragged card moved down 200. The others keep their earlier tops, and no object was
    // added or removed.
    EXPECT_EQ(dragged.Top(), 320);
    EXPECT_EQ(onIt.Top(), 130);
    EXPECT_EQ(onTheUpperOne.Top(), 185);
    EXPECT_EQ(table->Objects.size(), 4u);
}

// The turn is about the card's centre (120, 130), so 40 x 60 at (100, 100) becomes 60 x 40 at (90,
// 110). Four turns give back the exact rectangle and an identical image.
TEST_F(TableSelection, FourRightClicksTurnACardRoundAndBack)
{
    TTableObject& card = CardAt(1, 100, 100);
    const QImage unturned = card.Image();
    ClickView(View(), QPointF(120, 130), Qt::RightButton);
    EXPECT_EQ(card.Rotation, 1);
    EXPECT_EQ(card.Location(), QRectF(90, 110, 60, 40));
    EXPECT_EQ(card.Image().size(), QSize(60, 40));
    for (int i = 0; i < 3; ++i)
        ClickView(View(), QPointF(120, 130), Qt::RightButton);
    EXPECT_EQ(card.Rotation, 0);
    EXPECT_EQ(card.Location(), QRectF(100, 100, 40, 60));
    EXPECT_EQ(card.Image(), unturned);
}

// With Step60 each right click turns 60 degrees, so six clicks make a full round back to rotation
// 0. The turned picture no longer covers its square's corner, which shows the ChromaColor green.
// At rotation 0 the token shows its unturned file again, at its original place.
TEST_F(TableSelection, ASixtyDegreeTokenReloadsUnturnedAtTheSixthClick)
{
    QTemporaryDir folder;
    QImage face(30, 30, QImage::Format_RGB32);
    face.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(face.save(folder.filePath("t1.png")));
    TTokenInfo info;
    info.Formula = "1";
    info.Sequence = folder.filePath("t1.png");
    info.Step60 = true;
    info.ChromaColor = 0x00FF00;
    TTableObject& token = table->AddTokenObject(info, 0, 0, 30, 30, 0, 1);
    token.SetLocation(QRectF(200, 200, 30, 30));
    ASSERT_EQ(Pixel(token, 0, 0), qRgb(0, 0, 255));

    ClickView(View(), QPointF(215, 215), Qt::RightButton);
    EXPECT_EQ(token.Rotation, 1);
    // The turned picture's corner is uncovered.
    EXPECT_EQ(Pixel(token, 0, 0), qRgb(0, 255, 0));
    for (int i = 0; i < 5; ++i)
        ClickView(View(), QPointF(215, 215), Qt::RightButton);
    EXPECT_EQ(token.Rotation, 0);
    EXPECT_EQ(Pixel(token, 0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(token.Location(), QRectF(200, 200, 30, 30));
}

// The slider holds the zoom times ten: 10 gives 100, 0.2 gives 2 and 1 gives 10. Two steps up from
// 9.5 stop at the upper limit 10, and one step down from 0.21 stops at the lower limit 0.2.
// Viewing all of an empty table returns the zoom to 1.
TEST_F(TableSelection, TheWheelZoomsTheEmptyTableWithinItsRange)
{
    table->SetZoom(9.5);
    WheelView(View(), QPointF(700, 500), false);
    WheelView(View(), QPointF(700, 500), false);
    EXPECT_DOUBLE_EQ(table->Zoom(), 10);
    EXPECT_EQ(table->trbZoom->value(), 100);
    table->SetZoom(0.21);
    WheelView(View(), QPointF(10, 10), true);
    EXPECT_DOUBLE_EQ(table->Zoom(), 0.2);
    EXPECT_EQ(table->trbZoom->value(), 2);
    table->actViewAllExecute();
    EXPECT_DOUBLE_EQ(table->Zoom(), 1);
    EXPECT_EQ(table->trbZoom->value(), 10);
}

TEST_F(TableSelection, AZoomedTableScrollsToItsFarCorner)
{
    table->show();
    table->InitTable();
    const QSize tableSize = table->TableImage().size();
    ASSERT_FALSE(tableSize.isEmpty());
    QScrollBar& across = *View().horizontalScrollBar();
    QScrollBar& down = *View().verticalScrollBar();
    // At 1:1 the whole table fits the view.
    QCoreApplication::processEvents();
    EXPECT_FALSE(across.isVisible());
    EXPECT_FALSE(down.isVisible());

    table->SetZoom(2);
    // The view shows or hides its bars once the events the zoom posted have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(across.isVisible());
    EXPECT_TRUE(down.isVisible());
    // Each bar is 17 pixels thick.
    EXPECT_EQ(down.width(), 17);
    EXPECT_EQ(across.height(), 17);
    // Scrolled fully right and down, the viewport's bottom-right corner maps to within one pixel
    // of the table image's size. The scroll range thus reaches the whole table at twice the scale.
    across.setValue(across.maximum());
    down.setValue(down.maximum());
    const QPointF farCorner = View().mapToScene(View().viewport()->rect().bottomRight());
    EXPECT_NEAR(farCorner.x(), tableSize.width(), 1);
    EXPECT_NEAR(farCorner.y(), tableSize.height(), 1);
}

// BringFront is turned off, so selecting the lower card does not itself change the order. With
// Ctrl the wheel moves the selected card's layer above or below the other. Without Ctrl the wheel
// on a selected token steps its value from 5 to 6 to 7 and back to 6, and the zoom stays 1.
TEST_F(TableSelection, TheWheelOnASelectionRaisesItOrStepsAToken)
{
    TTableObject& lower = CardAt(1, 100, 100);
    TTableObject& upper = CardAt(2, 110, 110);
    TTableObject& token = AddToken("5");
    token.SetLocation(QRectF(400, 400, 30, 30));
    table->Controls.SetOption(TableOption::BringFront, false);

    table->SelectLayer(lower.Layer.get());
    WheelView(View(), QPointF(105, 105), true, Qt::ControlModifier);
    EXPECT_GT(lower.Layer->zValue(), upper.Layer->zValue());
    WheelView(View(), QPointF(105, 105), false, Qt::ControlModifier);
    EXPECT_LT(lower.Layer->zValue(), upper.Layer->zValue());

    table->SelectLayer(token.Layer.get());
    WheelView(View(), QPointF(415, 415), true);
    WheelView(View(), QPointF(415, 415), true);
    EXPECT_EQ(token.Value, 7);
    WheelView(View(), QPointF(415, 415), false);
    EXPECT_EQ(token.Value, 6);
    EXPECT_DOUBLE_EQ(table->Zoom(), 1);
}

// With handles hidden, a press at the bottom-right corner of the card (100 to 140, 100 to 160)
// grabs the card itself. The drag of (40, 40) therefore moves it to (140, 140) at its old size.
TEST_F(TableSelection, HiddenHandlesLetTheObjectMoveButNotResize)
{
    table->Controls.SetOption(TableOption::HideHandles, true);
    TTableObject& card = CardAt(1, 100, 100);
    // The bottom-right corner: a sizing handle when handles show.
    DragView(View(), QPointF(139, 159), QPointF(179, 199));
    EXPECT_EQ(card.Location(), QRectF(140, 140, 40, 60));

    table->Controls.SetOption(TableOption::HideHandles, false);
    // The click handler runs after the option changes, so the handles show again. The corner at
    // (179, 199) now resizes, and 20 pixels to the right widen the card from 40 to 60.
    table->chkHideHandlesClick();
    DragView(View(), QPointF(179, 199), QPointF(199, 199));
    EXPECT_EQ(card.Location(), QRectF(140, 140, 60, 60));
}

TEST_F(TableSelection, AutoSelectPicksTheObjectUnderThePointerAtAZoom)
{
    // With AutoSelect on, a mouse move with no button held selects the card under the pointer on
    // the zoomed view.
    table->Controls.SetOption(TableOption::AutoSelect, true);
    CardAt(1, 100, 100);
    TTableObject& target = CardAt(2, 300, 100);
    table->SetZoom(2);
    SendViewMouse(View(), QEvent::MouseMove, QPointF(320, 130), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(table->SelectedObject(), &target);
    // A press on the empty table drops the selection.
    ClickView(View(), QPointF(250, 250));
    EXPECT_EQ(table->SelectedObject(), nullptr);
}

TEST_F(TableSelection, AlignToGridPutsTheDroppedObjectInTheCellOfItsCentre)
{
    table->Controls.SetOption(TableOption::AlignGrid, true);
    TTableObject& card = CardAt(1, 100, 100);
    // The snap moves only the corner to the cell's corner; the card keeps its 40 x 60 size.
    DragView(View(), QPointF(110, 110), QPointF(125, 110));
    // Centre (135, 130): column 3, row 2 of 40 x 60 cells.
    EXPECT_EQ(card.Location(), QRectF(120, 120, 40, 60));
}

TEST_F(TableSelection, DeletingTheSelectedObjectDropsTheSelection)
{
    // With Sticked on, selecting the base gathers the card lying on it as its one stack member.
    // Deleting that card takes it out of the stack. Deleting the selected base clears the selected
    // layer and hides the frame, so neither keeps pointing at a deleted object.
    table->Controls.SetOption(TableOption::Sticked, true);
    TTableObject& base = CardAt(1, 100, 100);
    TTableObject& onIt = CardAt(2, 110, 110);
    table->SelectLayer(base.Layer.get());
    ASSERT_EQ(table->StackMembers.size(), 1u);
    table->DeleteObject(onIt);
    EXPECT_TRUE(table->StackMembers.empty());
    table->DeleteObject(base);
    EXPECT_EQ(table->SelectedLayer, nullptr);
    EXPECT_FALSE(table->SelectionFrame->isVisible());
}
