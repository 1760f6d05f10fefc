// The visual editor's card commands and the commands on the selected object.
#include "VisualEditorFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QWheelEvent>

namespace {

using VisualCards = VisualEditorObjects;

QStringList Masks(const TfrmVisual& window)
{
    QStringList masks;
    for (const auto& object : window.Block().Objects)
        masks += object->CardMask;
    return masks;
}

TEST_F(VisualCards, DeletingACardNeverDeletesTheLast)
{
    {
        RecordedMessages messages;
        const auto window = OpenBlock("RECTANGLE=1,0%,0%,10%,10%,#FF0000\n", "CARDS=1\n");
        window->actCardDel->trigger();
        EXPECT_EQ(messages.Shown, QStringList { "You can't delete the last card" });
        EXPECT_EQ(window->CardCount, 1);
        EXPECT_EQ(Masks(*window), QStringList { "1" });
    }
    const auto window = OpenBlock("RECTANGLE=1-3,0%,0%,10%,10%,#FF0000\nELLIPSE=\"1,3\",0%,0%,10%,10%,#FF0000\n");
    window->actLast->trigger();
    window->actCardDel->trigger();
    EXPECT_EQ(window->CurrentCard, 2);
    EXPECT_EQ(window->CardCount, 2);
    EXPECT_EQ(Masks(*window), QStringList({ "11", "10" }));

    // A new card shows every object, also one hidden on every other card.
    window->actCardAdd->trigger();
    EXPECT_EQ(Masks(*window), QStringList({ "111", "101" }));
}

TEST_F(VisualCards, ATextWithoutAFontAboveItLooksTheSameOnEveryCard)
{
    // The build draws the first text in the default font; the FONT below it counts for the
    // second text only, however often the previews run.
    const auto window = OpenBlock("TEXT=1-3,\"W\",0%,0%,50%,20%\n"
                                  "FONT=Arial,60,BT,#FF0000\n"
                                  "TEXT=1-3,\"W\",0%,50%,50%,20%\n");
    const auto picture = [&window] {
        return static_cast<const SceneLayer&>(*window->Block().Objects[0]->Layer).Image();
    };
    const QImage first = picture();
    window->actNext->trigger();
    ASSERT_EQ(window->CurrentCard, 2);
    EXPECT_EQ(picture(), first);
    window->actPrior->trigger();
    EXPECT_EQ(picture(), first);
}

TEST_F(VisualCards, CtrlWithTheWheelTurnsTheCards)
{
    const auto window = OpenBlock("RECTANGLE=2,0%,0%,10%,10%,#FF0000\n");
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &event);
    };
    wheel(-120);
    EXPECT_EQ(window->CurrentCard, 2);
    EXPECT_EQ(window->clbCommands->item(0)->checkState(), Qt::Checked); // shown on card 2 only
    wheel(120);
    EXPECT_EQ(window->CurrentCard, 1);
    EXPECT_EQ(window->clbCommands->item(0)->checkState(), Qt::Unchecked);
    window->actPrior->trigger(); // nothing before card 1
    EXPECT_EQ(window->CurrentCard, 1);
}

TEST_F(VisualCards, CheckAllSetsTheCurrentCardOfEveryMask)
{
    const auto window = OpenBlock("RECTANGLE=1,0%,0%,10%,10%,#FF0000\nELLIPSE=3,0%,0%,10%,10%,#FF0000\n");
    window->actNext->trigger();
    window->chkAll->click();
    EXPECT_EQ(Masks(*window), QStringList({ "110", "011" }));
    EXPECT_EQ(window->chkAll->toolTip(), "Deselect all");
    window->chkAll->click();
    EXPECT_EQ(Masks(*window), QStringList({ "100", "001" }));
}

TEST_F(VisualCards, DuplicatesTakeTheCardsOfTheEditor)
{
    const auto window = OpenBlock("TEXT=\"1-{(NAME)}\",[NAME],0%,0%,50%,10%\nRECTANGLE=2,10%,10%,20%,20%,#FF0000\n",
        "CARDS=3\n[NAME]=a|b\n");
    window->DuplicateObject(0);
    window->DuplicateObject(1);
    const auto& objects = window->Block().Objects;
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[2]->CardMask, "111");
    EXPECT_EQ(objects[2]->ContentLabel, "[NAME]");
    EXPECT_EQ(objects[3]->CardMask, "010");
    EXPECT_EQ(objects[3]->Layer->Place(), objects[1]->Layer->Place());
    EXPECT_EQ(window->clbCommands->count(), 4);
    const QString text = window->BlockText();
    EXPECT_EQ(text.count("RECTANGLE=2,10%,10%,20%,20%,#FF0000\n"), 2) << text.toStdString();
    EXPECT_EQ(text.count("TEXT=\"1-{(NAME)}\",[NAME],0%,0%,50%,10%\n"), 2) << text.toStdString();
}

TEST_F(VisualCards, LockingSkipsExpressionsAndHalfTransparencyToggles)
{
    const auto window = OpenBlock("RECTANGLE=1-3,{1+1}%,0%,10%,10%,#FF0000\nRECTANGLE=1-3,50%,50%,10%,10%,#00FF00\n");
    const auto& objects = window->Block().Objects;
    window->clbCommands->setCurrentRow(0);
    window->actObjectUnlock->trigger();
    EXPECT_TRUE(objects[0]->Locked());

    window->clbCommands->setCurrentRow(1);
    window->actObjectLock->trigger();
    EXPECT_TRUE(objects[1]->Locked());
    EXPECT_TRUE(window->clbCommands->item(1)->text().contains("(locked)"));
    EXPECT_FALSE(objects[1]->Layer->Options().MouseEvents);
    window->clbCommands->setCurrentRow(1);
    window->actObjectUnlock->trigger();
    EXPECT_FALSE(objects[1]->Locked());

    auto& layer = static_cast<SceneLayer&>(*objects[1]->Layer);
    window->clbCommands->setCurrentRow(1);
    window->actObjectTrans->trigger();
    EXPECT_EQ(layer.MasterAlpha(), 128);
    EXPECT_EQ(layer.DrawMode(), 0);
    window->actObjectTrans->trigger();
    EXPECT_EQ(layer.MasterAlpha(), 255);
    EXPECT_EQ(layer.DrawMode(), 4);
}

TEST_F(VisualCards, ModifyObjectOpensTheWizardOnTheLineAndRecordsAStep)
{
    const auto window = OpenBlock("RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n");
    TVisualObject& rectangle = *window->Block().Objects[0];
    QString opened;
    window->RunWizard = [&](TfrmWizKey& wizard) {
        opened = wizard.windowTitle() + u'=' + wizard.GetParamText();
        QLineEdit* colour = wizard.ValueEdits().at(5);
        colour->setText("#00FF00");
        wizard.actConfirmExecute();
    };
    window->clbCommands->setCurrentRow(0);
    window->actObjectMod->trigger();
    EXPECT_EQ(opened, "RECTANGLE=1-3,10%,10%,20%,20%,#FF0000");
    EXPECT_EQ(rectangle.TailParams, "#00FF00");
    EXPECT_EQ(Render(*window).pixel(150, 200), 0xFF00FF00);
    ASSERT_EQ(window->UndoList.size(), 1u);
    window->actUndo->trigger();
    EXPECT_EQ(rectangle.TailParams, "#FF0000");
    EXPECT_EQ(Render(*window).pixel(150, 200), 0xFFFF0000);
}

TEST_F(VisualCards, DeletingAsksAndTakesTheObjectsUndoStepsAlong)
{
    const auto window = OpenBlock("RECTANGLE=1-3,0%,0%,10%,10%,#FF0000\nELLIPSE=1-3,50%,50%,10%,10%,#00FF00\n");
    TVisualObject* ellipse = window->Block().Objects[1].get();
    window->PushVisualUndo(ellipse, false);
    window->PushVisualUndo(window->Block().Objects[0].get(), false);
    {
        RecordedMessages refused(MessageAnswer::No);
        window->clbCommands->setCurrentRow(1);
        window->actObjectDel->trigger();
        EXPECT_EQ(refused.Asked, QStringList { "Are you sure?" });
        EXPECT_EQ(window->Block().Objects.size(), 2u);
    }
    RecordedMessages messages(MessageAnswer::Yes);
    window->clbCommands->setCurrentRow(1);
    window->actObjectDel->trigger();
    ASSERT_EQ(window->Block().Objects.size(), 1u);
    EXPECT_EQ(window->clbCommands->count(), 1);
    EXPECT_EQ(window->UndoList.size(), 1u);
    window->actUndo->trigger();
    window->actRedo->trigger();
    EXPECT_EQ(messages.Beeps, 0);
    EXPECT_FALSE(window->BlockText().contains("ELLIPSE"));
}

} // namespace
