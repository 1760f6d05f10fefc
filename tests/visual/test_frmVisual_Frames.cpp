// The visual editor's frames tab: adding, deleting and renaming frames, and frame groups.
#include "VisualEditorFixture.h"

#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

class VisualFrames : public VisualEditorObjects {
protected:
    void SetUp() override
    {
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            auto& box = dynamic_cast<QInputDialog&>(dialog);
            Offered.append({ box.windowTitle(), box.labelText(), box.textValue() });
            box.setTextValue(Answer);
            return true;
        });
    }
    void TearDown() override { SetDialogRunner(m_previous); }

    // The frames page shown and the frame's row selected, as a click leaves them.
    static void SelectFrame(TfrmVisual& window, int row)
    {
        window.pcoCommands->setCurrentIndex(1);
        window.clbFrames->setCurrentRow(row);
    }

    // Whether the block, written back, validates in a script of its own.
    bool Validates(const QString& block)
    {
        TDeck fresh;
        engine.Validate(fresh, "CARDS=3\nCARDSIZE=6,9\nVISUAL=\n" + block + "ENDVISUAL\n");
        return !fresh.ValidationErrors;
    }

    // The name the rename box is answered with, and the caption, prompt and name it showed.
    QString Answer;
    QList<QStringList> Offered;

private:
    DialogRunner m_previous;
};

bool Shown(const TfrmVisual& window, int frame)
{
    return window.Block().Frames[size_t(frame)].Object->Layer->Options().Visible;
}

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items += combo.itemText(i);
    return items;
}

TEST_F(VisualFrames, FramesReadStartCheckedAndShowWhenTheFramesPageOpens)
{
    const auto window
        = OpenBlock("<A>=10%,10%,20%,20%\n<B>=50%,50%,20%,20%\nRECTANGLE=1-3,0%,0%,5%,5%,#FF0000\n");
    const QRgb white = 0xFFFFFFFF;
    for (int row : { 0, 1 }) {
        EXPECT_EQ(window->clbFrames->item(row)->checkState(), Qt::Checked) << row;
        EXPECT_FALSE(Shown(*window, row)) << row; // not on the "Commands" page
    }
    EXPECT_EQ(Render(*window).pixel(120, 180), white);
    EXPECT_EQ(window->SelectedObject(), nullptr);

    window->pcoCommands->setCurrentIndex(1);
    for (int row : { 0, 1 }) {
        EXPECT_TRUE(Shown(*window, row)) << row;
        EXPECT_TRUE(window->Block().Frames[size_t(row)].Object->Layer->Options().MouseEvents) << row;
    }
    EXPECT_NE(Render(*window).pixel(120, 180), white);
    EXPECT_NE(Render(*window).pixel(360, 540), white);

    window->pcoCommands->setCurrentIndex(0);
    EXPECT_FALSE(Shown(*window, 0));
    EXPECT_EQ(Render(*window).pixel(120, 180), white);
}

TEST_F(VisualFrames, AddFrameTakesTheSmallestFreeNumberAndCoversTheCard)
{
    const auto window = OpenBlock("<FRAME1>=10%,10%,20%,20%\n<frame3>=50%,50%,20%,20%\n");
    SelectFrame(*window, 0);
    window->actFrameAdd->trigger();
    ASSERT_EQ(window->Block().Frames.size(), 3u);
    const VisualBlockFrame& added = window->Block().Frames[2];
    EXPECT_EQ(added.Name, "FRAME2");
    EXPECT_EQ(added.Object->Layer->Place(), (LayerPlace { 0, 0, 600, 900 }));
    EXPECT_EQ(window->clbFrames->item(2)->text(), "FRAME2");
    EXPECT_EQ(window->clbFrames->item(2)->checkState(), Qt::Checked);
    EXPECT_TRUE(Shown(*window, 2));
    EXPECT_EQ(window->SelectedObject(), added.Object.get());
    EXPECT_TRUE(window->BlockText().contains("<FRAME2>=0%,0%,100%,100%\n"))
        << window->BlockText().toStdString();
    EXPECT_TRUE(window->Modified);
    EXPECT_EQ(window->NewFrameName(), "FRAME4");
}

TEST_F(VisualFrames, RenamingIntoAGroupListsTheGroupAndRewritesTheBoundObjects)
{
    const auto window = OpenBlock("<FRAME1>=10%,10%,20%,20%\nRECTANGLE=1-3,<FRAME1>,#FF0000\n");
    EXPECT_EQ(window->cboGroups->count(), 0);
    SelectFrame(*window, 0);
    Answer = "Left/FRAME1";
    window->actFrameRen->trigger();
    const QList<QStringList> offered { { "Rename frame", "Insert new name:", "FRAME1" } };
    EXPECT_EQ(Offered, offered);
    EXPECT_EQ(window->Block().Frames[0].Name, "Left/FRAME1");
    EXPECT_EQ(window->clbFrames->item(0)->text(), "Left/FRAME1");
    EXPECT_EQ(Items(*window->cboGroups), QStringList { "Left" });
    EXPECT_TRUE(window->BlockText().contains("RECTANGLE=,<Left/FRAME1>,"))
        << window->BlockText().toStdString();
    EXPECT_TRUE(Validates(window->BlockText())) << window->BlockText().toStdString();
}

TEST_F(VisualFrames, RenamingRefusesNamesThatWouldNotReadBack)
{
    const struct {
        const char* Name;
        const char* Message;
    } cases[] = {
        { "A<B", "The frame name \"A<B\" may not hold <, >, =, a comma or a line break." },
        { "A>B", "The frame name \"A>B\" may not hold <, >, =, a comma or a line break." },
        { "A=B", "The frame name \"A=B\" may not hold <, >, =, a comma or a line break." },
        { "A,B", "The frame name \"A,B\" may not hold <, >, =, a comma or a line break." },
        { "A\nB", "The frame name \"A\nB\" may not hold <, >, =, a comma or a line break." },
        { "frame3", "There is already a frame named \"frame3\"." },
    };
    for (const auto& c : cases) {
        RecordedMessages messages;
        const auto window = OpenBlock("<FRAME1>=10%,10%,20%,20%\n<FRAME3>=50%,50%,20%,20%\n");
        SelectFrame(*window, 0);
        Answer = c.Name;
        window->actFrameRen->trigger();
        EXPECT_EQ(messages.Shown, QStringList { c.Message });
        EXPECT_EQ(window->Block().Frames[0].Name, "FRAME1") << c.Name;
        EXPECT_FALSE(window->Modified) << c.Name;
    }
}

TEST_F(VisualFrames, AGroupShowsItsFramesAndMayMoveTheObjectsOfTheSameSuffix)
{
    const QString block
        = "<LEFT/TITLE>=0%,0%,50%,10%\n<RIGHT/TITLE>=50%,0%,50%,10%\n<OTHER>=0%,50%,100%,50%\n"
          "RECTANGLE=1-3,<LEFT/TITLE>,#FF0000\nRECTANGLE=1-3,<OTHER>,#00FF00\n";
    for (const bool change : { false, true }) {
        const auto window = OpenBlock(block);
        EXPECT_EQ(Items(*window->cboGroups), QStringList({ "LEFT", "RIGHT" }));
        SelectFrame(*window, 2);
        window->clbFrames->item(2)->setCheckState(Qt::Checked);
        window->chkChangeFrames->setChecked(change);
        window->cboGroupsChange(window->cboGroups->findText("RIGHT"));
        EXPECT_FALSE(Shown(*window, 0));
        EXPECT_TRUE(Shown(*window, 1));
        EXPECT_FALSE(Shown(*window, 2));
        EXPECT_EQ(window->clbFrames->item(2)->checkState(), Qt::Unchecked);
        const TVisualObject& title = *window->Block().Objects[0];
        EXPECT_EQ(title.FrameIndex, change ? 1 : 0);
        EXPECT_EQ(
            title.Layer->Place(), change ? (LayerPlace { 300, 0, 600, 90 }) : (LayerPlace { 0, 0, 300, 90 }));
        EXPECT_EQ(window->Block().Objects[1]->FrameIndex, 2);
        EXPECT_EQ(window->Block().Objects[1]->Layer->Place(), (LayerPlace { 0, 450, 600, 900 }));

        // The "X" checks every frame but shows none of the hidden ones.
        window->btnDelGroup->click();
        EXPECT_EQ(window->cboGroups->currentIndex(), -1);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(window->clbFrames->item(row)->checkState(), Qt::Checked) << row;
        EXPECT_FALSE(Shown(*window, 0));
        EXPECT_FALSE(Shown(*window, 2));
        EXPECT_TRUE(Validates(window->BlockText())) << window->BlockText().toStdString();
    }
}

TEST_F(VisualFrames, DeletingAFrameUnbindsItsObjectsWhereTheyStandAndDropsItsLine)
{
    const QString block = "<FRAME1>=10%,10%,20%,20%\n<FRAME2>=50%,50%,20%,20%\n"
                          "RECTANGLE=1-3,<FRAME1>,#FF0000\nRECTANGLE=1-3,<FRAME2>,#00FF00\n";
    {
        RecordedMessages no(MessageAnswer::No);
        const auto window = OpenBlock(block);
        const QString before = window->BlockText();
        SelectFrame(*window, 0);
        window->actFrameDel->trigger();
        EXPECT_EQ(no.Asked, QStringList { "Are you sure?" });
        EXPECT_EQ(window->BlockText(), before);
    }
    RecordedMessages yes(MessageAnswer::Yes);
    const auto window = OpenBlock(block);
    const TVisualObject& bound = *window->Block().Objects[0];
    const LayerPlace place = bound.Layer->Place();
    SelectFrame(*window, 0);
    window->actFrameDel->trigger();
    EXPECT_EQ(bound.FrameIndex, -1);
    EXPECT_EQ(bound.Layer->Place(), place);
    EXPECT_EQ(window->Block().Objects[1]->FrameIndex, 1);
    EXPECT_TRUE(window->clbFrames->item(0)->isHidden());
    EXPECT_EQ(window->SelectedObject(), nullptr);
    const QString text = window->BlockText();
    EXPECT_FALSE(text.contains("FRAME1")) << text.toStdString();
    EXPECT_TRUE(text.contains("<FRAME2>=50%,50%,20%,20%\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("RECTANGLE=,10%,10%,20%,20%,#FF0000\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("RECTANGLE=,<FRAME2>,#00FF00\n")) << text.toStdString();
    EXPECT_TRUE(Validates(text)) << text.toStdString();
    // The check above would catch a reference left to the frame whose line is gone.
    EXPECT_FALSE(Validates(QString(text).replace("10%,10%,20%,20%,#FF0000", "<FRAME1>,#FF0000")));

    // Its name is free again, and nothing is left to rename or delete.
    EXPECT_EQ(window->NewFrameName(), "FRAME1");
    window->actFrameRen->trigger();
    EXPECT_TRUE(Offered.isEmpty());
}

} // namespace
