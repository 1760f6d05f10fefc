// The object properties dialog and the editor's "Modify properties" command.
#include "VisualEditorFixture.h"

#include "core/u_Function_Settings.h"
#include "visual/u_frmVisualData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>

#include <functional>

namespace {

using VisualProperties = VisualEditorObjects;

const QString kBreak(TVisualObject::CommentBreak);

// Opens "Modify properties" on the row; answer fills in the dialog and closes it.
void ModifyProperties(TfrmVisual& window, int row, const std::function<void(TfrmVisualData&)>& answer)
{
    window.clbCommands->setCurrentRow(row);
    int shown = 0;
    window.RunPropertiesDialog = [&](TfrmVisualData& dialog) {
        ++shown;
        answer(dialog);
        return dialog.result();
    };
    window.actObjectData->trigger();
    ASSERT_EQ(shown, 1);
}

// The keys of the section as the settings file holds them, read as plain text.
QStringList KeysOfSection(const QString& section)
{
    QFile file(IniFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList keys;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'['))
            inside = trimmed == u'[' + section + u']';
        else if (inside && trimmed.contains(u'='))
            keys.append(trimmed.section(u'=', 0, 0));
    }
    return keys;
}

TEST_F(VisualProperties, ATwoLineCommentShowsItsLastLineAndKeepsTheFirstOnConfirm)
{
    const auto window = OpenBlock(";First\n;Second\nRECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n");
    TVisualObject& object = *window->Block().Objects[0];
    ASSERT_EQ(object.Comment, "First" + kBreak + "Second");

    ModifyProperties(*window, 0, [](TfrmVisualData& dialog) {
        EXPECT_EQ(dialog.Comment(), "Second");
        dialog.SetComment("Edited");
        dialog.SetInlineComment("note");
        dialog.SetLocked(true);
        dialog.SetSnapToGrid(true);
        dialog.bntConfirmClick();
    });

    EXPECT_EQ(object.Comment, "First" + kBreak + "Edited");
    EXPECT_EQ(object.InlineComment, "note");
    EXPECT_TRUE(object.Locked());
    EXPECT_TRUE(object.SnapPosition);
    EXPECT_FALSE(object.SnapSize);
    EXPECT_FALSE(object.Layer->Options().MouseEvents);
    EXPECT_EQ(window->SelectedObject(), nullptr);
    EXPECT_EQ(window->clbCommands->item(0)->text(), object.DisplayName(false));
    EXPECT_TRUE(window->clbCommands->item(0)->text().startsWith("Edited"));
}

TEST_F(VisualProperties, UnlockingAShownObjectSelectsIt)
{
    const auto window = OpenBlock(";(locked)\nRECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n");
    TVisualObject& object = *window->Block().Objects[0];
    ASSERT_TRUE(object.Locked());

    ModifyProperties(*window, 0, [](TfrmVisualData& dialog) {
        EXPECT_TRUE(dialog.chkLocked->isEnabled());
        dialog.SetLocked(false);
        dialog.bntConfirmClick();
    });

    EXPECT_FALSE(object.Locked());
    EXPECT_TRUE(object.Layer->Options().MouseEvents);
    EXPECT_EQ(window->SelectedObject(), &object);
}

TEST_F(VisualProperties, CancelChangesNothing)
{
    const auto window = OpenBlock(";[One]\n;First\n;Second\nRECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n");
    TVisualObject& object = *window->Block().Objects[0];
    const QString comment = object.Comment;
    const QString text = window->clbCommands->item(0)->text();

    ModifyProperties(*window, 0, [](TfrmVisualData& dialog) {
        dialog.SetComment("Other");
        dialog.SetInlineComment("note");
        dialog.SetGroup("Two");
        dialog.SetLocked(true);
        dialog.SetSnapToGrid(true);
        dialog.SetSizeToGrid(true);
        dialog.btnCancelClick();
    });

    EXPECT_EQ(object.Comment, comment);
    EXPECT_TRUE(object.InlineComment.isEmpty());
    EXPECT_EQ(object.Group, "One");
    EXPECT_FALSE(object.Locked());
    EXPECT_FALSE(object.SnapPosition);
    EXPECT_FALSE(object.SnapSize);
    EXPECT_EQ(window->clbCommands->item(0)->text(), text);
}

TEST_F(VisualProperties, AnObjectPlacedByAnExpressionStaysLocked)
{
    const auto window = OpenBlock("RECTANGLE=1-3,{5+5}%,10%,20%,20%,#FF0000\n");
    ModifyProperties(*window, 0, [](TfrmVisualData& dialog) {
        EXPECT_TRUE(dialog.chkLocked->isChecked());
        EXPECT_FALSE(dialog.chkLocked->isEnabled());
        dialog.bntConfirmClick();
    });
    EXPECT_TRUE(window->Block().Objects[0]->Locked());
}

TEST_F(VisualProperties, ANewGroupBecomesTheBracketedPrefixOfTheItem)
{
    const auto window = OpenBlock(";[Zeta]\nRECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n"
                                  ";[alpha]\nRECTANGLE=1-3,30%,30%,20%,20%,#00FF00\n"
                                  "RECTANGLE=1-3,50%,50%,20%,20%,#0000FF\n");
    ModifyProperties(*window, 2, [](TfrmVisualData& dialog) {
        QStringList choices;
        for (int k = 0; k < dialog.cboGroup->count(); ++k)
            choices.append(dialog.cboGroup->itemText(k));
        EXPECT_EQ(choices, QStringList({ "alpha", "Zeta" }));
        EXPECT_TRUE(dialog.Group().isEmpty()); // the choices do not pick a group
        dialog.SetGroup("Team");
        dialog.bntConfirmClick();
    });

    EXPECT_EQ(window->Block().Objects[2]->Group, "Team");
    EXPECT_TRUE(window->clbCommands->item(2)->text().startsWith("[Team]"));
    EXPECT_EQ(window->GroupNames(), QStringList({ "alpha", "Team", "Zeta" }));
}

TEST_F(VisualProperties, NothingOpensWithoutASelectedObject)
{
    const auto window = OpenBlock("RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\n");
    window->clbCommands->clearSelection();
    bool shown = false;
    window->RunPropertiesDialog = [&](TfrmVisualData&) {
        shown = true;
        return 0;
    };
    window->actObjectData->trigger();
    EXPECT_FALSE(shown);
}

TEST_F(VisualProperties, GroupChoicesLeaveTheGroupShown)
{
    for (const QString group : { "", "Mine" }) {
        TfrmVisualData dialog;
        dialog.SetGroup(group);
        dialog.SetGroups({ "alpha", "Zeta" });
        EXPECT_EQ(dialog.Group(), group);
        EXPECT_EQ(dialog.cboGroup->count(), 2);
    }
}

TEST_F(VisualProperties, TheDialogWritesOnlyItsPosition)
{
    {
        TfrmVisualData dialog;
        EXPECT_EQ(dialog.size(), QSize(522, 157));
        EXPECT_FALSE(dialog.Confirmed);
        dialog.move(123, 45);
    }
    EXPECT_EQ(KeysOfSection("form_vdt"), QStringList({ "win_left", "win_top" }));
    EXPECT_EQ(IniReadInteger("form_vdt", "win_left", 0), 123);
    EXPECT_EQ(IniReadInteger("form_vdt", "win_top", 0), 45);

    TfrmVisualData restored;
    EXPECT_EQ(restored.pos(), QPoint(123, 45));
}

} // namespace
