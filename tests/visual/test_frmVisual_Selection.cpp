// The visual editor's selection and dragging by the mouse on the card: clicks select and clear,
// the rubber band moves and resizes, the grid snaps, group and frame partners follow, a resized
// text is drawn again, and a right click opens the directive wizard.
#include "visual/u_frmVisual.h"

#include "VisualEditorFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using Selection = VisualEditorObjects;

// A RECTANGLE at 10%, 10%, 20%, 20% of the 600 x 900 card: 60, 90, 180, 270.
const char* const OneRectangle = "RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n";
constexpr LayerPlace RectanglePlace { 60, 90, 180, 270 };

void SendMouse(TfrmVisual& window, QEvent::Type type, QPointF scenePoint, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = window.imWork->viewport();
    const QPointF at = window.imWork->mapFromScene(scenePoint);
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(viewport, &event);
}

void Press(TfrmVisual& window, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(window, QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
}

void Release(TfrmVisual& window, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(window, QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
}

// Press, two moves on the way and release, as the mouse does it.
void Drag(TfrmVisual& window, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(window, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendMouse(window, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    SendMouse(window, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    SendMouse(window, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

TVisualObject& ObjectAt(const TfrmVisual& window, size_t index)
{
    return *window.Block().Objects.at(index);
}

// Columns of the card holding a dark pixel, the rubber band left out: the width of what the
// objects draw in black.
int DarkColumns(TfrmVisual& window)
{
    window.Rubberband->hide();
    const QImage picture = Render(window);
    window.Rubberband->show();
    int columns = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 100) {
                ++columns;
                break;
            }
    return columns;
}

TEST_F(Selection, ViewPointsAreLayerPixels)
{
    const auto window = OpenBlock(OneRectangle);
    EXPECT_EQ(window->imWork->mapToScene(QPoint(133, 77)), QPointF(133, 77));
}

TEST_F(Selection, DroppedObjectSnapsToTheNearestGridPositionWhenSnapping)
{
    const struct {
        const char* Name;
        bool ObjectSnaps; // the object's flag, which "Snap grid" shows once the button is up
        bool Always;
        float Left;
    } cases[] = {
        { "snap grid", true, false, 120 },
        { "always snap grid", false, true, 120 },
        { "no snapping", false, false, 133 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto window = OpenBlock(OneRectangle);
        TVisualObject& rectangle = ObjectAt(*window, 0);
        rectangle.SnapPosition = c.ObjectSnaps;
        window->cboSnapPosiAll->setChecked(c.Always);
        // Dropped 133 pixels from the card's left: 2.2 cells of 60.
        Drag(*window, { 100, 150 }, { 173, 150 });
        EXPECT_EQ(window->SelectedObject(), &rectangle);
        EXPECT_EQ(window->cboSnapPosi->isChecked(), c.ObjectSnaps);
        EXPECT_EQ(rectangle.Layer->Place(), (LayerPlace { c.Left, 90, c.Left + 120, 270 }));
        EXPECT_EQ(window->Rubberband->Place(), rectangle.Layer->Place());
        EXPECT_EQ(rectangle.SnapPosition, c.ObjectSnaps);
        EXPECT_TRUE(rectangle.Moved);
        EXPECT_FALSE(rectangle.Resized);
    }
}

TEST_F(Selection, SizeGridSnapsToWholeCellsAndNeverToNothing)
{
    const auto window = OpenBlock(OneRectangle);
    TVisualObject& rectangle = ObjectAt(*window, 0);
    Press(*window, { 100, 150 });
    Release(*window, { 100, 150 });
    // "Size grid" clicked for the selected object.
    window->cboSnapSize->setChecked(true);
    rectangle.SnapSize = true;
    // The right handle dragged to a width of 20: less than half a cell of 60, one cell all the same.
    Drag(*window, { 180, 180 }, { 80, 180 });
    EXPECT_EQ(rectangle.Layer->Place(), (LayerPlace { 60, 90, 120, 270 }));
    EXPECT_TRUE(rectangle.SnapSize);
    EXPECT_TRUE(rectangle.Resized);
    // 200 pixels are nearer to 3 cells than to 4.
    Drag(*window, { 120, 180 }, { 260, 180 });
    EXPECT_EQ(rectangle.Layer->Place(), (LayerPlace { 60, 90, 240, 270 }));
}

TEST_F(Selection, ShiftMakesASquareOfTheLargerSide)
{
    const auto window = OpenBlock(OneRectangle);
    TVisualObject& rectangle = ObjectAt(*window, 0);
    Press(*window, { 100, 150 });
    Release(*window, { 100, 150 });
    // Bottom-right corner to a width of 140 and a height of 190.
    Drag(*window, { 180, 270 }, { 200, 280 }, Qt::ShiftModifier);
    EXPECT_EQ(rectangle.Layer->Place(), (LayerPlace { 60, 90, 250, 280 }));
    // Wider than high: the height follows the width.
    Drag(*window, { 250, 280 }, { 400, 200 }, Qt::ShiftModifier);
    EXPECT_EQ(rectangle.Layer->Place(), (LayerPlace { 60, 90, 400, 430 }));
}

TEST_F(Selection, LockedObjectsCannotBeSelectedAndClicksBesideObjectsClearTheSelection)
{
    const auto window = OpenBlock(
        "RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\nRECTANGLE=1-3,{5+5}%,50%,20%,20%,#0000FF\n"
        "RECTANGLE=1-3,50%,10%,20%,20%,#00FF00\n");
    TVisualObject& free = ObjectAt(*window, 0);
    TVisualObject& byExpression = ObjectAt(*window, 1);
    TVisualObject& setLocked = ObjectAt(*window, 2);
    ASSERT_TRUE(byExpression.Locked());
    setLocked.SetLocked(true);
    setLocked.SnapPosition = true;

    // A click on a locked object reaches the card below it, as a click beside every object.
    for (const QPointF at : { QPointF(100, 500), QPointF(350, 150) }) {
        Press(*window, { 100, 150 });
        Release(*window, { 100, 150 });
        ASSERT_EQ(window->SelectedObject(), &free);
        EXPECT_EQ(window->clbCommands->currentRow(), 0);
        Press(*window, at);
        Release(*window, at);
        EXPECT_EQ(window->SelectedObject(), nullptr) << at.x();
    }
    // A locked object's row shows its flags and selects nothing.
    Q_EMIT window->clbCommands->itemClicked(window->clbCommands->item(2));
    EXPECT_EQ(window->SelectedObject(), nullptr);
    EXPECT_TRUE(window->cboSnapPosi->isChecked());

    Q_EMIT window->clbCommands->itemClicked(window->clbCommands->item(0));
    ASSERT_EQ(window->SelectedObject(), &free);
    EXPECT_TRUE(window->Rubberband->isVisible());
    Press(*window, { 500, 800 }); // the empty card
    Release(*window, { 500, 800 });
    EXPECT_EQ(window->SelectedObject(), nullptr);
    EXPECT_EQ(window->SelectedLayer, nullptr);
    EXPECT_FALSE(window->Rubberband->isVisible());
}

TEST_F(Selection, GroupPartnersMoveByTheSameOffset)
{
    const auto window = OpenBlock("RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\nRECTANGLE=1-3,50%,10%,10%,10%,#00FF00\n"
                                  "RECTANGLE=1-3,10%,50%,10%,10%,#0000FF\n");
    TVisualObject& moved = ObjectAt(*window, 0);
    TVisualObject& partner = ObjectAt(*window, 1);
    TVisualObject& other = ObjectAt(*window, 2);
    moved.Group = partner.Group = "G1";
    other.Group = "G2";
    const LayerPlace partnerPlace = partner.Layer->Place();
    const LayerPlace otherPlace = other.Layer->Place();
    Drag(*window, { 100, 150 }, { 130, 195 });
    EXPECT_EQ(moved.Layer->Place(), (LayerPlace { 90, 135, 210, 315 }));
    EXPECT_EQ(partner.Layer->Place(),
        (LayerPlace { partnerPlace.Left + 30, partnerPlace.Top + 45, partnerPlace.Right + 30, partnerPlace.Bottom + 45 }));
    EXPECT_EQ(other.Layer->Place(), otherPlace);
}

TEST_F(Selection, FrameFollowsItsBoundObjectInWholePercent)
{
    const auto window = OpenBlock(
        "<F>=10%,10%,20%,20%\nRECTANGLE=1-3,<F>,#FF0000\nRECTANGLE=1-3,<F>,#00FF00\nRECTANGLE=1-3,0%,0%,5%,5%,#0000FF\n");
    TVisualObject& moved = ObjectAt(*window, 0);
    TVisualObject& partner = ObjectAt(*window, 1);
    const LayerPlace unbound = ObjectAt(*window, 2).Layer->Place();
    ASSERT_EQ(moved.Layer->Place(), RectanglePlace);
    // 61 and 92 pixels across and down: 10.17% and 10.22%.
    Drag(*window, { 100, 150 }, { 161, 242 });
    const LayerPlace place { 121, 182, 241, 362 };
    EXPECT_EQ(moved.Layer->Place(), place);
    const TFrameCoo& frame = window->Block().Frames.at(0).Coo;
    EXPECT_EQ(frame.X, 20);
    EXPECT_EQ(frame.Y, 20);
    EXPECT_EQ(frame.Width, 20);
    EXPECT_EQ(frame.Height, 20);
    EXPECT_EQ(partner.Layer->Place(), place);
    EXPECT_EQ(window->Block().Frames.at(0).Object->Layer->Place(), place);
    EXPECT_EQ(ObjectAt(*window, 2).Layer->Place(), unbound);
}

TEST_F(Selection, ResizedTextIsDrawnAgainOnReleaseAndMovedTextIsNot)
{
    const auto window = OpenBlock("FONT=Arial,32,T,#000000\nTEXT=1-3,\"A\",0%,0%,50%,20%\n");
    TVisualObject& text = ObjectAt(*window, 1);
    window->SelectLayer(text);
    ASSERT_EQ(text.Layer->Place(), (LayerPlace { 0, 0, 300, 180 }));
    const int letter = DarkColumns(*window);
    ASSERT_GT(letter, 5);
    // A content that only a new drawing shows.
    text.Content = "WWWWWW";

    Drag(*window, { 150, 90 }, { 210, 150 });
    EXPECT_EQ(text.Layer->Place(), (LayerPlace { 60, 60, 360, 240 }));
    EXPECT_FALSE(text.Resized);
    EXPECT_EQ(DarkColumns(*window), letter);

    Drag(*window, { 360, 150 }, { 540, 150 });
    EXPECT_TRUE(text.Resized);
    EXPECT_EQ(text.Layer->Place(), (LayerPlace { 60, 60, 540, 240 }));
    // Six letters at the font's size, not one letter stretched by 1.6.
    EXPECT_GT(DarkColumns(*window), 3 * letter);
}

TEST_F(Selection, RightClickModifiesTheObjectOnceReleased)
{
    const auto window = OpenBlock(OneRectangle);
    int modified = 0;
    QObject::connect(window->actObjectMod, &QAction::triggered, [&] { ++modified; });
    Press(*window, { 100, 150 }, Qt::RightButton);
    EXPECT_TRUE(window->RightDown);
    EXPECT_EQ(window->SelectedObject(), &ObjectAt(*window, 0));
    EXPECT_EQ(modified, 0);
    Release(*window, { 100, 150 }, Qt::RightButton);
    EXPECT_EQ(modified, 1);
    EXPECT_FALSE(window->RightDown);
    EXPECT_EQ(ObjectAt(*window, 0).Layer->Place(), RectanglePlace);
}

} // namespace
