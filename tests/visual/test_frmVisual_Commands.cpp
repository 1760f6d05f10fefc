// The visual editor's command list and bindings, and the commands that place the selected object
// on the card.
#include "VisualEditorFixture.h"

#include "widgets/u_frmLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QPushButton>

namespace {

using VisualCommands = VisualEditorObjects;

void Check(TfrmVisual& window, int row, bool on)
{
    window.clbCommands->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

TEST_F(VisualCommands, UncheckingHidesTheObjectOnTheCurrentCardOnly)
{
    RecordedMessages messages;
    const auto window = OpenBlock("RECTANGLE=1-5,0%,0%,10%,10%,#FF0000\n", "CARDS=5\n");
    window->SetCurrentCard(3);
    window->ApplyCardVisibility();
    Check(*window, 0, false);
    const TVisualObject& object = *window->Block().Objects[0];
    EXPECT_EQ(object.CardMask, "11011");
    EXPECT_FALSE(object.Layer->Options().Visible);
    EXPECT_TRUE(window->BlockText().contains("RECTANGLE=\"1-2,4-5\",")) << window->BlockText().toStdString();
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// A press and a release of the left button on the list, as the mouse sends them.
void ClickList(QListWidget& list, QPoint at)
{
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &event);
    }
}

// The middle of the item's check box.
QPoint CheckBoxOf(QListWidget& list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(list.item(row));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
}

TEST_F(VisualCommands, UncheckingByTheMouseLeavesNoHandlesAndArrowsMoveNothing)
{
    const auto window = OpenBlock("RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n");
    window->show();
    QListWidget& list = *window->clbCommands;
    const TVisualObject& object = *window->Block().Objects[0];
    const LayerPlace place = object.Layer->Place();
    ClickList(list, list.visualItemRect(list.item(0)).center());
    ASSERT_EQ(window->SelectedObject(), &object);

    ClickList(list, CheckBoxOf(list, 0));
    ASSERT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(object.Layer->Options().Visible);
    EXPECT_EQ(window->SelectedObject(), nullptr);
    EXPECT_EQ(window->Rubberband->Layer(), nullptr);
    window->actObjectRight->trigger();
    EXPECT_EQ(object.Layer->Place(), place);
}

TEST_F(VisualCommands, DuplicateSelectsTheCopy)
{
    const auto window = OpenBlock("RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n");
    const auto& objects = window->Block().Objects;
    window->SelectLayer(*objects[0]);
    ASSERT_EQ(window->SelectedObject(), objects[0].get());
    const LayerPlace place = objects[0]->Layer->Place();

    window->actObjectDup->trigger();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(window->clbCommands->currentRow(), 1);
    EXPECT_EQ(window->SelectedCommand(), objects[1].get());
    EXPECT_EQ(window->SelectedObject(), objects[1].get());
    EXPECT_EQ(window->Rubberband->Layer(), objects[1]->Layer.get());
    // The next move is the copy's.
    window->actObjectRight->trigger();
    EXPECT_EQ(objects[0]->Layer->Place(), place);
    EXPECT_NE(objects[1]->Layer->Place(), place);
}

TEST_F(VisualCommands, RangesBoundToLabelsRefuseTheCheckBox)
{
    const struct {
        const char* Range;
        const char* Message;
    } cases[] = {
        { "[COL]", "There is a label that defines if a directive is visible or not." },
        { "LABELRANGE([ODD])", "There is a LABELRANGE function that defines if a directive is visible or not." },
    };
    for (const auto& c : cases) {
        RecordedMessages messages;
        const auto window = OpenBlock(
            QString("RECTANGLE=%1,0%,0%,10%,10%,#FF0000\n").arg(c.Range), "CARDS=3\n[COL]=1-3\n[ODD]=1|0|1\n");
        const QString mask = window->Block().Objects[0]->CardMask;
        Check(*window, 0, false);
        EXPECT_EQ(messages.Shown, QStringList { c.Message });
        EXPECT_EQ(window->clbCommands->item(0)->checkState(), Qt::Checked) << c.Range;
        EXPECT_EQ(window->Block().Objects[0]->CardMask, mask) << c.Range;
    }
}

TEST_F(VisualCommands, RangeLabelsShowObjectsWhereTheirElementMatches)
{
    const auto window = OpenBlock("RECTANGLE=1-5,0%,0%,10%,10%,#FF0000\n", "CARDS=5\n[ODD]=1|0|1|2|0\n");
    window->clbCommands->setCurrentRow(0);
    window->cboLabRngChange(window->cboLabRng->findText("[ODD]"));
    const auto shownOn = [&] {
        QString cards;
        for (int card = 1; card <= 5; ++card) {
            window->SetCurrentCard(card);
            window->ApplyCardVisibility();
            cards += window->clbCommands->item(0)->checkState() == Qt::Checked ? u'1' : u'0';
        }
        return cards;
    };
    EXPECT_EQ(shownOn(), "10100");
    window->clbCommands->setCurrentRow(0);
    window->edtLabRngChange(">0");
    EXPECT_EQ(shownOn(), "10110");
}

TEST_F(VisualCommands, ContentLabelsNameTheObjectAndAddCards)
{
    QString script = "CARDS=10\n[LONG]=";
    for (int i = 1; i <= 12; ++i)
        script += QString::number(i) + (i < 12 ? "|" : "\n");
    const auto window = OpenBlock(
        "TEXT=1-10,\"a\",0%,0%,50%,10%\n;own name\nTEXT=1-10,\"b\",0%,50%,50%,10%\n", script);
    for (int row : { 0, 1 }) {
        window->clbCommands->setCurrentRow(row);
        window->cboLabNamChange(window->cboLabNam->findText("[LONG]"));
    }
    EXPECT_EQ(window->clbCommands->item(0)->text(), "LONG");
    EXPECT_EQ(window->clbCommands->item(1)->text(), "own name");
    EXPECT_EQ(window->CardCount, 12);
    EXPECT_EQ(window->Block().Objects[0]->CardMask, QString(12, u'1'));
    EXPECT_EQ(window->Block().Objects[0]->ContentLabel, "[LONG]");

    // The "X" of the label row unbinds it.
    window->clbCommands->setCurrentRow(0);
    window->btnDelLabNam->click();
    EXPECT_TRUE(window->Block().Objects[0]->ContentLabel.isEmpty());
}

TEST_F(VisualCommands, ABindingNamesItsObjectWithoutMakingAGroup)
{
    const QString script = "CARDS=3\n[NAME]=x|y|z\n";
    const auto window = OpenBlock("TEXT=1-3,\"a\",0%,0%,50%,10%\nTEXT=1-3,\"b\",0%,50%,50%,10%\n"
                                  ";[One]\nRECTANGLE=1-3,0%,80%,10%,10%,#FF0000\n",
        script);
    for (int row : { 0, 1 }) {
        window->clbCommands->setCurrentRow(row);
        window->cboLabNamChange(window->cboLabNam->findText("[NAME]"));
    }
    const QString written = window->BlockText();

    const auto reopened = OpenBlock(written, script);
    const auto& objects = reopened->Block().Objects;
    for (int row : { 0, 1 }) {
        EXPECT_EQ(objects[size_t(row)]->Group, "") << row << "\n" << written.toStdString();
        EXPECT_EQ(objects[size_t(row)]->ContentLabel, "[NAME]");
        EXPECT_EQ(reopened->clbCommands->item(row)->text(), "NAME");
    }
    EXPECT_EQ(objects[2]->Group, "One"); // the user's group stays one
    // Bound to one label, the two texts still move one at a time.
    const LayerPlace second = objects[1]->Layer->Place();
    reopened->SelectLayer(*objects[0]);
    reopened->actObjectRight->trigger();
    EXPECT_EQ(objects[1]->Layer->Place(), second);
    reopened->actObjectLeft->trigger();
    EXPECT_EQ(reopened->BlockText(), written);
}

TEST_F(VisualCommands, LabelAndFrameButtonsBindThePickersChoice)
{
    const auto window = OpenBlock("<F>=10%,10%,20%,20%\nTEXT=1-3,\"a\",0%,0%,5%,5%\n",
        "CARDS=3\n[NAME]=x|y|z\n<F>=10%,10%,20%,20%\n");
    TVisualObject& text = *window->Block().Objects[0];
    window->clbCommands->setCurrentRow(0);
    window->ShowBindings(text);
    QStringList offered;
    window->RunLabelPicker = [&](TfrmLabel& picker) {
        offered += picker.windowTitle();
        return picker.windowTitle() == "Insert frame" ? QString("<F>") : QString("[NAME]");
    };
    window->btnLabNam->click();
    EXPECT_EQ(text.ContentLabel, "[NAME]");
    EXPECT_EQ(text.Content, "x|y|z");
    window->btnFrame->click();
    EXPECT_EQ(text.FrameIndex, 0);
    EXPECT_EQ(text.Layer->Place(), (LayerPlace { 60, 90, 180, 270 }));
    EXPECT_EQ(offered, QStringList({ "Insert label", "Insert frame" }));
}

TEST_F(VisualCommands, AlignAndExtendToTheCard)
{
    const struct {
        const char* Caption;
        bool Extend;
        LayerPlace Place;
    } cases[] = {
        { "BR", false, { 500, 850, 600, 900 } },
        { "BR", true, { 60, 90, 600, 900 } },
        { "Cx", false, { 60, 425, 160, 475 } },
        { "xC", false, { 250, 90, 350, 140 } },
        { "Cx", true, { 60, 0, 160, 900 } },
        { "TC", true, { 60, 0, 160, 140 } },
        { "CC", true, { 0, 0, 600, 900 } },
    };
    for (const auto& c : cases) {
        const auto window = OpenBlock("RECTANGLE=1-3,10%,10%,{100/6}%,{50/9}%,#FF0000\n");
        TVisualObject& object = *window->Block().Objects[0];
        object.SetLocked(false);
        object.Layer->SetPlace({ 60, 90, 160, 140 });
        window->clbCommands->setCurrentRow(0);
        if (c.Extend)
            window->ExtendObject(c.Caption);
        else
            window->AlignObject(c.Caption);
        EXPECT_EQ(object.Layer->Place(), c.Place) << c.Caption << (c.Extend ? " extend" : " align");
    }
}

TEST_F(VisualCommands, DroppingAnItemMovesItsObject)
{
    const auto window = OpenBlock("RECTANGLE=1-3,0%,0%,50%,50%,#FF0000\nRECTANGLE=1-3,10%,10%,50%,50%,#00FF00\n"
                                  "RECTANGLE=1-3,20%,20%,50%,50%,#0000FF\n");
    window->show();
    const QRect first = window->clbCommands->visualItemRect(window->clbCommands->item(0));
    window->DragStart = first.center();
    window->clbCommandsDragDrop(QPoint(first.center().x(), window->clbCommands->viewport()->height() - 2));
    const auto& objects = window->Block().Objects;
    EXPECT_EQ(objects[2]->TailParams, "#FF0000");
    EXPECT_EQ(objects[2]->ListIndex, 2);
    EXPECT_EQ(window->clbCommands->currentRow(), 2);
    EXPECT_EQ(Render(*window).pixel(200, 200), 0xFFFF0000); // the moved red box now draws on top
    EXPECT_TRUE(window->BlockText().endsWith("#FF0000\n")) << window->BlockText().toStdString();
}

TEST_F(VisualCommands, NudgingMovesTheGroupAndTheFrameAlong)
{
    const auto window = OpenBlock("<F>=10%,10%,20%,20%\n"
                                  ";[One]\nRECTANGLE=1-3,<F>,#FF0000\n"
                                  ";[One]\nRECTANGLE=1-3,50%,50%,10%,10%,#00FF00\n"
                                  "RECTANGLE=1-3,<F>,#0000FF\n"
                                  "RECTANGLE=1-3,70%,70%,10%,10%,#000000\n");
    const auto& objects = window->Block().Objects;
    window->SelectLayer(*objects[0]);
    for (int i = 0; i < 6; ++i)
        window->actObjectRight->trigger();
    window->actObjectDown->trigger();
    EXPECT_EQ(objects[0]->Layer->Place(), (LayerPlace { 66, 91, 186, 271 }));
    EXPECT_EQ(objects[1]->Layer->Place(), (LayerPlace { 306, 451, 366, 541 })); // the group
    EXPECT_EQ(objects[2]->Layer->Place(), objects[0]->Layer->Place()); // the frame
    EXPECT_EQ(objects[3]->Layer->Place(), (LayerPlace { 420, 630, 480, 720 })); // neither
    EXPECT_EQ(window->Block().Frames[0].Coo.X, 11);
    EXPECT_EQ(window->Block().Frames[0].Coo.Y, 10);

    // The snap flags follow the boxes for the selected object, and its item says so.
    window->cboSnapSize->click();
    EXPECT_TRUE(objects[0]->SnapSize);
    EXPECT_TRUE(window->clbCommands->item(0)->text().contains("(size)"));
}

TEST_F(VisualCommands, DoubleClickOnTheVerticalStepMakesSquareCells)
{
    const auto window = OpenBlock("");
    window->edtStepHGrid->setText("6");
    window->edtStepVGridDblClick();
    EXPECT_EQ(window->edtStepVGrid->text(), "9");
    window->edtStepHGridDblClick();
    EXPECT_EQ(window->edtStepHGrid->text(), "10");
}

} // namespace
