// The visual editor's undo history, the command list's order and how the list draws its rows.
#include "visual/u_frmVisual.h"

#include "VisualEditorFixture.h"

#include "core/u_DMBase.h"

#include <QAction>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;

TVisualObject& ObjectAt(const TfrmVisual& window, size_t i)
{
    return *window.Block().Objects.at(i);
}

void MoveBy(TVisualObject& object, float dx)
{
    LayerPlace place = object.Layer->Place();
    place.Left += dx;
    place.Right += dx;
    object.Layer->SetPlace(place);
}

// Two rectangles: A red at the top left, B blue beside it, apart from each other.
const QString TwoRectangles = "RECTANGLE=,0%,0%,20%,20%,#FF0000\nRECTANGLE=,50%,0%,20%,20%,#0000FF\n";

TEST_F(VisualEditorObjects, UndoAndRedoExchangeStepsAndBeepAtTheEnds)
{
    const auto window = OpenBlock(TwoRectangles);
    TVisualObject& a = ObjectAt(*window, 0);
    TVisualObject& b = ObjectAt(*window, 1);
    const LayerPlace placeA = a.Layer->Place();
    const LayerPlace placeB = b.Layer->Place();
    RecordedMessages messages;

    window->PushVisualUndo(&a, false);
    MoveBy(a, 30);
    a.TailParams = "#00FF00";
    window->PushVisualUndo(&b, false);
    MoveBy(b, -30);
    const LayerPlace movedA = a.Layer->Place();
    const LayerPlace movedB = b.Layer->Place();
    EXPECT_EQ(window->UndoPos, 1);
    EXPECT_TRUE(window->Modified);

    window->btnUndo->click();
    EXPECT_EQ(b.Layer->Place(), placeB);
    EXPECT_EQ(a.Layer->Place(), movedA);
    window->actUndo->trigger();
    EXPECT_EQ(a.Layer->Place(), placeA);
    EXPECT_EQ(a.TailParams, "#FF0000");
    EXPECT_EQ(window->UndoPos, -1);
    EXPECT_EQ(messages.Beeps, 0);
    window->actUndoExecute();
    EXPECT_EQ(messages.Beeps, 1);
    EXPECT_EQ(a.Layer->Place(), placeA);

    window->btnRedo->click();
    EXPECT_EQ(a.Layer->Place(), movedA);
    EXPECT_EQ(a.TailParams, "#00FF00");
    window->actRedo->trigger();
    EXPECT_EQ(b.Layer->Place(), movedB);
    EXPECT_EQ(window->UndoPos, 1);
    window->actRedoExecute();
    EXPECT_EQ(messages.Beeps, 2);
    EXPECT_EQ(b.Layer->Place(), movedB);

    EXPECT_EQ(window->actUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(window->actRedo->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
}

TEST_F(VisualEditorObjects, RecordingAfterUndoDropsTheRedoPart)
{
    const auto window = OpenBlock(TwoRectangles);
    RecordedMessages messages;
    window->PushVisualUndo(&ObjectAt(*window, 0), false);
    window->actUndoExecute();
    window->PushVisualUndo(&ObjectAt(*window, 1), false);
    ASSERT_EQ(window->UndoList.size(), 1u);
    EXPECT_EQ(window->UndoList[0].Step.Visual, &ObjectAt(*window, 1));
    EXPECT_EQ(window->UndoPos, 0);
    window->actRedoExecute();
    EXPECT_EQ(messages.Beeps, 1);

    // Nothing without an object.
    window->PushVisualUndo(nullptr, true);
    EXPECT_EQ(window->UndoList.size(), 1u);
}

TEST_F(VisualEditorObjects, StepDescriptionIsTheShortNameAndThePlace)
{
    const auto window = OpenBlock(DMBase().CommentPrefix() + "first line\n" + DMBase().CommentPrefix()
        + "A box\nRECTANGLE=,10%,10%,50%,50%,#FF0000\n");
    TVisualObject& box = ObjectAt(*window, 0);
    box.SnapPosition = true;
    box.Layer->SetPlace({ 60.5f, 90, 360, 540.25f });
    window->PushVisualUndo(&box, false);
    ASSERT_EQ(window->UndoList.size(), 1u);
    EXPECT_EQ(window->UndoList[0].Text, "A box(snap) 60.5 90 360 540.25");
    // The text stays as recorded while the step is exchanged.
    window->actUndoExecute();
    EXPECT_EQ(window->UndoList[0].Text, "A box(snap) 60.5 90 360 540.25");
}

TEST_F(VisualEditorObjects, RerenderingStepsDrawTheObjectAgainAndKeepItsBindings)
{
    const auto window = OpenBlock(
        "RECTANGLE=,10%,10%,50%,50%,#FF0000\nTEXT=1-3,[NAME],0%,80%,50%,10%\n", "CARDS=3\n[NAME]=a|b|c\n");
    TVisualObject& box = ObjectAt(*window, 0);
    ASSERT_EQ(Render(*window).pixel(200, 300), Red);
    window->PushVisualUndo(&box, true);
    box.TailParams = "#0000FF";
    window->VisualObject_Render(box, "1-3,10%,10%,50%,50%,#0000FF", false, true);
    ASSERT_EQ(Render(*window).pixel(200, 300), Blue);
    window->actUndoExecute();
    EXPECT_EQ(Render(*window).pixel(200, 300), Red);
    window->actRedoExecute();
    EXPECT_EQ(Render(*window).pixel(200, 300), Blue);
    // Without rerendering the picture stays as it was drawn.
    window->PushVisualUndo(&box, false);
    box.TailParams = "#FF0000";
    window->actUndoExecute();
    EXPECT_EQ(Render(*window).pixel(200, 300), Blue);

    TVisualObject& text = ObjectAt(*window, 1);
    ASSERT_EQ(text.ContentLabel, "[NAME]");
    window->PushVisualUndo(&text, true);
    text.ContentLabel.clear();
    text.Content = "plain";
    window->actUndoExecute();
    EXPECT_EQ(text.ContentLabel, "[NAME]");
    EXPECT_EQ(text.Content, "a|b|c");
    window->actRedoExecute();
    EXPECT_EQ(text.ContentLabel, "");
    EXPECT_EQ(text.Content, "plain");
}

TEST_F(VisualEditorObjects, RemovingAnObjectsStepsKeepsThePositionOnTheSameStep)
{
    struct Case {
        const char* Steps; // objects of the steps in order
        int UndoPos;
        int ExpectedPos;
    };
    const Case cases[] = {
        { "ABAB", 3, 1 }, // on B, which stays as the second step
        { "ABA", 2, 0 }, // on A: the B before it
        { "ABA", 1, 0 },
        { "AAB", 1, -1 },
        { "BAA", -1, -1 },
        { "BBA", 2, 1 },
    };
    for (const Case& c : cases) {
        const auto window = OpenBlock(TwoRectangles);
        TVisualObject* a = &ObjectAt(*window, 0);
        TVisualObject* b = &ObjectAt(*window, 1);
        for (const char* s = c.Steps; *s; ++s)
            window->PushVisualUndo(*s == 'A' ? a : b, false);
        window->SetUndoPosition(c.UndoPos);
        window->RemoveUndoSteps(a);
        EXPECT_EQ(window->UndoPos, c.ExpectedPos) << c.Steps << " at " << c.UndoPos;
        for (const auto& entry : window->UndoList)
            EXPECT_EQ(entry.Step.Visual, b) << c.Steps;
        EXPECT_EQ(window->UndoList.size(), std::count(c.Steps, c.Steps + strlen(c.Steps), 'B'));
    }

    // Undo and redo run over the remaining steps and leave the removed object alone.
    const auto window = OpenBlock(TwoRectangles);
    TVisualObject& a = ObjectAt(*window, 0);
    TVisualObject& b = ObjectAt(*window, 1);
    const LayerPlace placeB = b.Layer->Place();
    window->PushVisualUndo(&b, false);
    MoveBy(b, 10);
    window->PushVisualUndo(&a, false);
    MoveBy(a, 10);
    const LayerPlace movedA = a.Layer->Place();
    window->RemoveUndoSteps(&a);
    RecordedMessages messages;
    window->actUndoExecute();
    window->actUndoExecute();
    EXPECT_EQ(messages.Beeps, 1);
    EXPECT_EQ(b.Layer->Place(), placeB);
    EXPECT_EQ(a.Layer->Place(), movedA);
}

// Twelve rectangles "R0" .. "R11", each item named by its comment.
QString TwelveRectangles()
{
    QString block;
    for (int i = 0; i < 12; ++i)
        block += DMBase().CommentPrefix() + "R" + QString::number(i) + "\nRECTANGLE=,0%,0%,10%,10%,#FF0000\n";
    return block;
}

TEST_F(VisualEditorObjects, ListOrderActionsMoveTheSelectedItemWithinTheList)
{
    struct Case {
        int From;
        QAction* TfrmVisual::*Action;
        int To;
    };
    const Case cases[] = {
        { 0, &TfrmVisual::actCmdMoveFirst, 0 },
        { 0, &TfrmVisual::actCmdMovePUp, 0 },
        { 0, &TfrmVisual::actCmdMoveUp, 0 },
        { 11, &TfrmVisual::actCmdMoveDown, 11 },
        { 11, &TfrmVisual::actCmdMovePDown, 11 },
        { 11, &TfrmVisual::actCmdMoveLast, 11 },
        { 9, &TfrmVisual::actCmdMovePDown, 11 },
        { 0, &TfrmVisual::actCmdMovePDown, 10 },
        { 3, &TfrmVisual::actCmdMovePUp, 0 },
        { 11, &TfrmVisual::actCmdMovePUp, 1 },
        { 5, &TfrmVisual::actCmdMoveUp, 4 },
        { 5, &TfrmVisual::actCmdMoveDown, 6 },
        { 5, &TfrmVisual::actCmdMoveFirst, 0 },
        { 2, &TfrmVisual::actCmdMoveLast, 11 },
    };
    for (const Case& c : cases) {
        const auto window = OpenBlock(TwelveRectangles());
        const TVisualObject* moved = &ObjectAt(*window, size_t(c.From));
        window->clbCommands->setCurrentRow(c.From);
        (window.get()->*c.Action)->trigger();
        const QString trace = QString::number(c.From) + " " + (window.get()->*c.Action)->text();
        EXPECT_EQ(&ObjectAt(*window, size_t(c.To)), moved) << trace.toStdString();
        EXPECT_EQ(window->clbCommands->currentRow(), c.To) << trace.toStdString();
        EXPECT_TRUE(window->clbCommands->item(c.To)->isSelected()) << trace.toStdString();
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(window->clbCommands->item(i)->text(), ObjectAt(*window, size_t(i)).DisplayName(false))
                << trace.toStdString();
            EXPECT_EQ(ObjectAt(*window, size_t(i)).ListIndex, i) << trace.toStdString();
        }
    }

    // Nothing without a selection.
    const auto window = OpenBlock(TwelveRectangles());
    window->clbCommands->setCurrentRow(-1);
    window->actCmdMoveLast->trigger();
    EXPECT_EQ(ObjectAt(*window, 0).Comment, "R0");
}

TEST_F(VisualEditorObjects, ListOrderActionsHaveTheirCaptionsShortcutsAndButtons)
{
    const auto window = OpenBlock(TwelveRectangles());
    const struct {
        QAction* Action;
        QPushButton* Button;
        const char* Caption;
        QKeySequence Shortcut;
    } rows[] = {
        { window->actCmdMoveFirst, window->btnCmdMoveFirst, "First", QKeySequence(Qt::ALT | Qt::Key_Home) },
        { window->actCmdMovePUp, window->btnCmdMovePUp, "-10", QKeySequence(Qt::ALT | Qt::Key_PageUp) },
        { window->actCmdMoveUp, window->btnCmdMoveUp, "-1", QKeySequence(Qt::ALT | Qt::Key_Up) },
        { window->actCmdMoveDown, window->btnCmdMoveDown, "+1", QKeySequence(Qt::ALT | Qt::Key_Down) },
        { window->actCmdMovePDown, window->btnCmdMovePDown, "+10", QKeySequence(Qt::ALT | Qt::Key_PageDown) },
        { window->actCmdMoveLast, window->btnCmdMoveLast, "Last", QKeySequence(Qt::ALT | Qt::Key_End) },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.Action->text(), row.Caption);
        EXPECT_EQ(row.Button->text(), row.Caption);
        EXPECT_EQ(row.Action->shortcut(), row.Shortcut) << row.Caption;
        EXPECT_EQ(row.Action->property("category").toString(), "CommandMove");
    }
    window->clbCommands->setCurrentRow(4);
    window->btnCmdMovePDown->click();
    EXPECT_EQ(ObjectAt(*window, 11).Comment, "R4");
}

TEST_F(VisualEditorObjects, MovedItemDrawsOverTheOthersAsTheListOrders)
{
    // Blue drawn over red where they overlap.
    const auto window = OpenBlock("RECTANGLE=,10%,10%,50%,50%,#FF0000\nRECTANGLE=,30%,30%,50%,50%,#0000FF\n");
    ASSERT_EQ(Render(*window).pixel(250, 350), Blue);
    window->clbCommands->setCurrentRow(0);
    window->actCmdMoveDownExecute();
    EXPECT_EQ(Render(*window).pixel(250, 350), Red);
    const QString text = window->BlockText();
    EXPECT_LT(text.indexOf("#0000FF"), text.indexOf("#FF0000")) << text.toStdString();
    window->actCmdMoveFirstExecute();
    EXPECT_EQ(Render(*window).pixel(250, 350), Blue);
}

// One command-list row as the list's delegate paints it on white.
QImage PaintRow(TfrmVisual& window, int row, bool selected)
{
    QListWidget& list = *window.clbCommands;
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.font = list.font();
    option.rect = QRect(0, 0, 240, 24);
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    QImage picture(option.rect.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    list.itemDelegate()->paint(&painter, option, list.model()->index(row, 0));
    return picture;
}

// The columns from the first to the last holding a pixel of the colour's darkness, from column from.
std::pair<int, int> DarkColumns(const QImage& picture, int from)
{
    int first = -1;
    int last = -1;
    for (int x = from; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 100) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return { first, last };
}

TEST_F(VisualEditorObjects, CommandRowsAreTwentyFourPixelsWithTheKindsPictureBeforeTheText)
{
    const auto window = OpenBlock("RECTANGLE=,10%,10%,50%,50%,#FF0000\nRECTANGLE=,30%,30%,50%,50%,#0000FF\n");
    QListWidget& list = *window->clbCommands;
    QStyleOptionViewItem option;
    option.initFrom(&list);
    EXPECT_EQ(list.itemDelegate()->sizeHint(option, list.model()->index(0, 0)).height(), 24);
    window->show();
    EXPECT_EQ(list.visualItemRect(list.item(1)).height(), 24);
    EXPECT_EQ(list.visualItemRect(list.item(1)).top(), 24);

    const bool imgButtons = DMBase().ImgButtons;
    DMBase().ImgButtons = false;
    const QImage plain = PaintRow(*window, 0, false);
    DMBase().ImgButtons = true;
    const QImage withIcon = PaintRow(*window, 0, false);
    const QImage selected = PaintRow(*window, 0, true);
    DMBase().ImgButtons = imgButtons;

    // The check box comes first in both; the rows differ from the item's own area on.
    int itemArea = 0;
    while (itemArea < plain.width() && plain.copy(itemArea, 0, 1, 24) == withIcon.copy(itemArea, 0, 1, 24))
        ++itemArea;
    const auto plainText = DarkColumns(plain, itemArea);
    const auto iconAndText = DarkColumns(withIcon, itemArea);
    ASSERT_GE(plainText.first, itemArea);
    // The text moves by the picture's 24 pixels: from 1 pixel to 25.
    EXPECT_EQ(iconAndText.second - plainText.second, 24);
    // The rectangle's picture, stretched from 16 to 24 pixels, stands before the text.
    const auto icon = DarkColumns(withIcon.copy(0, 0, plainText.first + 23, 24), itemArea);
    EXPECT_GE(icon.second - icon.first, 16);
    EXPECT_LT(icon.second, plainText.first + 24);

    const QColor highlight = list.palette().color(QPalette::Highlight);
    EXPECT_EQ(QColor(selected.pixel(230, 2)), highlight);
    EXPECT_EQ(QColor(withIcon.pixel(230, 2)), list.palette().color(QPalette::Base));

    // The check box still shows the item's check state and still takes clicks.
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    const QPoint box(itemArea / 2, 12);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent click(type, box, list.viewport()->mapToGlobal(box), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &click);
    }
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
}

} // namespace
