// The new-deck wizard driven offscreen: the script of its default choices, the checks that keep
// it open, the settings written at Confirm only, the enable states and the line lists edited
// through the directive wizard.
#include "app/u_frmWizNew.h"

#include "RecordedMessages.h"
#include "TypedKeys.h"
#include "WidgetsEnvironment.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_frmWizKey.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// These are the script lines the default choices give, in this order; other tests expect them at
// the end of longer scripts.
const QStringList kPageLines { "BORDER=RECTANGLE", "UNIT=CM", "PAGE=21,29.7,PORTRAIT,HV", "DPI=300",
    "CARDSIZE=6,9", "BASERANGE=,ON" };

void Choose(RadioGroup& group, int index)
{
    // Clicking the button, rather than setting the group's index, runs the same handlers a user's
    // click would, such as the ones that enable or disable fields.
    group.findChildren<QRadioButton*>().at(index)->click();
}

} // namespace

// Each test starts with a wizard already shown, and RecordedMessages captures the messages it
// shows.
class WizNewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test stops here if the scoped settings folder could not be set up, so nothing is
        // read from or written to a real settings file.
        ASSERT_TRUE(settings.IsValid());
        Open();
    }
    // A new window is expected to load the choices saved at its last Confirm, which is how the
    // tests check what was written.
    void Open()
    {
        form = std::make_unique<TfrmWizNew>();
        form->show();
        // Lets the events queued by show() run before the test starts typing and clicking.
        QCoreApplication::processEvents();
    }

    ScopedSettingsFolder settings;
    RecordedMessages messages;
    std::unique_ptr<TfrmWizNew> form;
};

TEST_F(WizNewTest, TheDefaultChoicesGiveTheSixPageLines)
{
    EXPECT_EQ(form->windowTitle(), "New deck wizard");
    EXPECT_FALSE(form->Confirmed);
    // Confirm is expected to close the window without asking for the visual editor.
    form->btnConfirm->click();
    EXPECT_TRUE(form->Confirmed);
    EXPECT_FALSE(form->OpenVisual);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Script, kPageLines);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'\n').toStdString();
}

TEST_F(WizNewTest, ConfirmRunsWithoutTheWindowShown)
{
    TfrmWizNew hidden;
    hidden.cbColorLabels->setChecked(true);
    // Confirm(true) is called directly, without show(), and is expected to set OpenVisual and
    // accept the dialog.
    hidden.Confirm(true);
    EXPECT_TRUE(hidden.Confirmed);
    EXPECT_TRUE(hidden.OpenVisual);
    EXPECT_EQ(hidden.result(), QDialog::Accepted);
    // With colour labels checked, 1107 lines come before the six page lines, which are expected to
    // close the script.
    ASSERT_EQ(hidden.Script.size(), 1106 + 1 + kPageLines.size());
    EXPECT_EQ(hidden.Script.mid(1107), kPageLines);
}

TEST_F(WizNewTest, ABorderColourNameIsRefusedUnlessTheBorderIsNone)
{
    // "red" is typed while the border is still the default RECTANGLE, so the border colour is
    // checked and refused.
    Type(*form->edtBorderColor, "red");
    form->btnConfirmVisual->click();
    EXPECT_EQ(messages.Shown, QStringList { "<red> is not a valid border color." });
    EXPECT_FALSE(form->Confirmed);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Script.isEmpty());

    // Choosing item 3 selects NONE, which disables the colour field; the same text then passes
    // Confirm.
    Choose(*form->rgBorder, 3);
    EXPECT_FALSE(form->edtBorderColor->isEnabled());
    messages.Shown.clear();
    form->btnConfirm->click();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'\n').toStdString();
    EXPECT_TRUE(form->Confirmed);
    EXPECT_EQ(form->Script.first(), "BORDER=NONE");
}

TEST_F(WizNewTest, GridRowsOfZeroAreRefused)
{
    EXPECT_FALSE(form->edtGridRows->isEnabled());
    // The rows field stays disabled until grid labels are switched on.
    form->cbGridLabels->click();
    ASSERT_TRUE(form->edtGridRows->isEnabled());
    Type(*form->edtGridRows, " 0 ");
    form->btnConfirm->click();
    EXPECT_EQ(messages.Shown, QStringList { "<0> is not a valid row number." });
    // The field is expected to be trimmed to "0" before it is checked, so the message quotes "0"
    // and not " 0 ".
    EXPECT_EQ(form->edtGridRows->text(), "0");
    EXPECT_FALSE(form->Confirmed);
}

TEST_F(WizNewTest, SettingsAreWrittenAtConfirmNotAtCancel)
{
    Type(*form->edtCardW, "7");
    Choose(*form->rgUnits, 1);
    form->btnCancel->click();
    EXPECT_FALSE(form->Confirmed);
    // Cancel is expected not to create the settings file at all, and the reopened window shows the
    // default width of 6.
    EXPECT_FALSE(IniExists());
    Open();
    EXPECT_EQ(form->edtCardW->text(), "6");

    Type(*form->edtCardW, "7cm");
    Choose(*form->rgUnits, 1);
    // Center page starts checked; this click unchecks it, which enables the margin fields and, per
    // the later check, gives the MARGINS line.
    form->cbCenterPage->click();
    EXPECT_TRUE(form->edtLeft->isEnabled());
    // The settings come first: a refused choice keeps them too.
    form->btnConfirm->click();
    EXPECT_EQ(messages.Shown, QStringList { "<7cm> is not a valid card width." });
    // Even though Confirm refused the width, the raw text was already saved.
    EXPECT_EQ(IniReadString("wizard", "wiz_card_w", {}), "7cm");
    Type(*form->edtCardW, "7.5");
    form->btnConfirm->click();
    ASSERT_TRUE(form->Confirmed);
    EXPECT_TRUE(form->Script.contains("MARGINS=1,1,1,1"));
    EXPECT_EQ(IniReadInteger("wizard", "wiz_units", -1), 1);
    EXPECT_FALSE(IniReadBool("wizard", "wiz_center_page", true));

    Open();
    EXPECT_EQ(form->edtCardW->text(), "7.5");
    EXPECT_EQ(form->rgUnits->ItemIndex(), 1);
    EXPECT_FALSE(form->cbCenterPage->isChecked());
    EXPECT_TRUE(form->edtLeft->isEnabled());
}

TEST_F(WizNewTest, NumberFieldsTakeTheLocaleSeparator)
{
    const QLocale previous;
    // Under a German locale the comma is the decimal separator, and leading or trailing spaces
    // should not matter.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Type(*form->edtGapH, " 0,5");
    Type(*form->edtGapV, "0,5 ");
    form->btnConfirm->click();
    // The locale is restored before any assertion, so a failing ASSERT cannot leave the German
    // default set for the tests that follow.
    QLocale::setDefault(previous);
    // The field is expected to be rewritten with a dot once the number has been read.
    EXPECT_EQ(form->edtGapH->text(), "0.5");
    ASSERT_TRUE(form->Confirmed) << messages.Shown.join(u'\n').toStdString();
    EXPECT_TRUE(form->Script.contains("GAP=0.5,0.5"));
}

TEST_F(WizNewTest, ListLinesAreAddedModifiedAndDeletedThroughTheDirectiveWizard)
{
    QStringList starts;
    QString file = "a.png";
    bool upper = true;
    // This hook stands in for the modal directive wizard. It records the title and the starting
    // file field, fills both value fields, sets the case flag and then confirms.
    form->RunWizard = [&](TfrmWizKey& wizard) {
        starts << wizard.windowTitle() + ':' + wizard.ValueEdits().at(1)->text();
        Type(*wizard.ValueEdits().at(0), "1");
        Type(*wizard.ValueEdits().at(1), file);
        wizard.cbUppercase->setChecked(upper);
        wizard.actConfirmExecute();
    };
    form->btnImageAdd->click();
    ASSERT_EQ(form->lbImages->count(), 1);
    const QString added = form->lbImages->item(0)->text();
    // When a line is added, the wizard is expected to open with an empty file field and give an
    // uppercase IMAGE line.
    EXPECT_TRUE(added.startsWith("IMAGE=1,a.png")) << added.toStdString();

    file = "b.png";
    upper = false;
    form->lbImages->setCurrentRow(0);
    const QRect at = form->lbImages->visualItemRect(form->lbImages->item(0));
    // A press, a release, a double click and a second release imitate a real double click on the
    // row's centre, which is expected to open the wizard on that line.
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        // Presses and the double click carry the left button as held; releases carry no button.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at.center(), form->lbImages->viewport()->mapToGlobal(at.center()),
            Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, {});
        QCoreApplication::sendEvent(form->lbImages->viewport(), &event);
    }
    EXPECT_EQ(starts, (QStringList { "IMAGE:", "IMAGE:a.png" }));
    // The double click is expected to open the wizard on a.png, and with uppercase off the
    // replacement line is lowercase.
    EXPECT_TRUE(form->lbImages->item(0)->text().startsWith("image=1,b.png"))
        << form->lbImages->item(0)->text().toStdString();

    // A cancelled wizard leaves the list as it was.
    form->RunWizard = [](TfrmWizKey& wizard) { wizard.actCancelExecute(); };
    // The font button is expected to add to the text list, which stays empty because the wizard is
    // cancelled.
    form->btnAddFont->click();
    EXPECT_EQ(form->lbTexts->count(), 0);

    form->lbTexts->addItems({ "FONT=Arial,12,,#000000", "text=1,Hello,0,0,6,9", "TEXT=1,Bye,0,0,6,9" });
    form->RunWizard = [&](TfrmWizKey& wizard) {
        starts << wizard.windowTitle() + ':' + wizard.ValueEdits().at(1)->text();
        wizard.actConfirmExecute();
    };
    form->lbTexts->setCurrentRow(1);
    // Even though the line is written "text=", the wizard is expected to open titled TEXT with
    // "Hello" in its second field.
    form->btnTextModify->click();
    EXPECT_EQ(starts.last(), "TEXT:Hello");
    // Deleting row 1 of 3 is expected to move the current row to 0; deleting again keeps 0 while
    // rows remain, and emptying the list gives -1.
    form->btnTextDelete->click();
    EXPECT_EQ(form->lbTexts->count(), 2);
    EXPECT_EQ(form->lbTexts->currentRow(), 0);
    form->btnTextDelete->click();
    EXPECT_EQ(form->lbTexts->currentRow(), 0);
    form->btnTextDelete->click();
    EXPECT_EQ(form->lbTexts->currentRow(), -1);
    form->btnConfirm->click();
    // The empty text list adds nothing, so only an empty line and the image line follow the page
    // lines.
    EXPECT_EQ(form->Script.mid(kPageLines.size(), 1), QStringList { "" });
    EXPECT_TRUE(form->Script.mid(kPageLines.size() + 1).first().startsWith("image=1,b.png"));
    EXPECT_EQ(form->Script.size(), kPageLines.size() + 2);
}

TEST_F(WizNewTest, TheFirstChosenTemplateGivesTheScriptWhateverTheNumbers)
{
    // Row 0 of each template list is "None", so row 1 picks a real template.
    ASSERT_EQ(form->lbArtscow->item(0)->text(), "None");
    ASSERT_EQ(form->lbTgc->count(), 17);
    // A chosen template is expected to make Confirm skip the number checks, so this invalid width
    // shows no message.
    form->edtCardW->setText("not a number");
    form->lbTgc->setCurrentRow(1); // poker
    form->lbPrintPlay->setCurrentRow(1);
    form->btnConfirm->click();
    EXPECT_TRUE(form->Confirmed);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'\n').toStdString();
    // Print & Play comes before The Game Crafter.
    EXPECT_EQ(form->Script.size(), 75);
    // The script is expected to be the Print & Play template's lines with @COMMENT@ replaced by
    // ";".
    EXPECT_EQ(form->Script, TemplateLines(TemplateService::PrintPlay, 0).replaceInStrings("@COMMENT@", ";"));
}
