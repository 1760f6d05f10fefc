// The label picker driven offscreen: the SEQUENCE blocks it writes (and that they validate), the
// value shown, loading with and without duplicates, the buttons' results, the right and middle
// buttons, and the ICON and HTMLIMAGE choices with the width they share.
#include "widgets/u_frmLabel.h"

#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "WidgetsEnvironment.h"
#include "deck/ScopedSettingsFolder.h"
#include "script/ValidateFixture.h"
#include "widgets/u_frmInsertImg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each entry gives one value per label, and entries are separated by a blank line. Names are
// padded with spaces to the longest name, so "A" becomes "A ". [BB] has only two values, so the
// third entry starts over at x, which gives x|y|x once validated.
const QString kTwoLabelsBlock = QStringLiteral(
    "SEQUENCE\r\n"
    "A |1\r\nBB|x\r\n\r\n"
    "A |2\r\nBB|y\r\n\r\n"
    "A |3\r\nBB|x\r\n\r\n"
    "ENDSEQUENCE\r\n");

// The button is passed as both the event's button and its pressed buttons. The event is sent
// synchronously, so its effect is visible on the next line.
void SendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const QPointF position(at);
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Runs answer on the modal dialog that the next call opens.
void AnswerNextDialog(std::function<void(QDialog&)> answer)
{
    // The zero-delay timer fires only once the next dialog's modal loop runs, and by then that
    // dialog is the active modal widget. The ASSERT returns only from this lambda.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

void ClickButton(QDialog& dialog, const char* name)
{
    // Looks the button up by object name among the dialog's children.
    dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

class RecordingWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    // Records each searched text and reports it as found.
    bool FindInEditor(const QString& text) override
    {
        Searched.append(text);
        return true;
    }
    QStringList Searched;
};

class LabelPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        // Created after the settings folder is checked, so the form reads its saved options from
        // that scoped folder.
        form = std::make_unique<TfrmLabel>();
    }
    // Destroys the form inside the test, so settings it writes on destruction still go to the
    // scoped folder.
    void TearDown() override { form.reset(); }

    void LoadAB()
    {
        // The names are given unsorted, and the list shows them sorted. Values pair with names by
        // index, so [BB] holds "x|y" and [A] holds "1|2|3".
        form->LoadLabels({ "[BB]", "[A]" }, { "x|y", "1|2|3" }, true, false);
    }
    QStringList Listed() const
    {
        QStringList names;
        QAbstractItemModel& model = *form->lboLabels->model();
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.index(row, 0).data().toString());
        return names;
    }
    QPoint RowCentre(int row) const
    {
        // Row rectangles need a laid-out view, so callers show the form first.
        return form->lboLabels->visualRect(form->lboLabels->model()->index(row, 0)).center();
    }
    void Press(Qt::MouseButton button, int row = 0)
    {
        // Shown so the viewport has real geometry for RowCentre.
        form->show();
        SendMouse(*form->lboLabels->viewport(), QEvent::MouseButtonPress, button, RowCentre(row));
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmLabel> form;
};

TEST_F(LabelPickerTest, SequenceBlocksOfOneAndOfSeveralLabels)
{
    // The two labels give the multi-label form. A single label gives "SEQUENCE=name" with one
    // value per line, and no labels give an empty text.
    EXPECT_EQ(TfrmLabel::SequenceBlock({ "[A]", "[BB]" }, { "1|2|3", "x|y" }), kTwoLabelsBlock);
    EXPECT_EQ(TfrmLabel::SequenceBlock({ "[A]" }, { "1|2|3" }), u"SEQUENCE=A\r\n1\r\n2\r\n3\r\nENDSEQUENCE\r\n");
    EXPECT_EQ(TfrmLabel::SequenceBlock({}, {}), QString());
}

TEST_F(LabelPickerTest, RightButtonSelectsEveryLabelForOneSequenceBlock)
{
    LoadAB();
    EXPECT_EQ(Listed(), (QStringList { "[A]", "[BB]" }));
    // A right press selects all rows and checks the convert box. It enables Insert but not Insert
    // tags.
    Press(Qt::RightButton);
    EXPECT_TRUE(form->chkConvSeq->isChecked());
    EXPECT_TRUE(form->btnInsert->isEnabled());
    EXPECT_FALSE(form->btnInsertTags->isEnabled());
    form->btnInsert->click();
    // The result is the block of all labels, and the dialog closes as accepted.
    EXPECT_EQ(form->ResultText, kTwoLabelsBlock);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(LabelPickerTest, ConvertingTheFocusedLabelAloneOrNoneAtAll)
{
    LoadAB();
    // The lookup ignores case, so "[a]" selects "[A]".
    form->SelectName(QStringLiteral("[a]"));
    EXPECT_TRUE(form->btnInsertTags->isEnabled());
    // With only the focused label selected, converting yields the single-label block.
    form->chkConvSeq->click();
    EXPECT_FALSE(form->btnInsertTags->isEnabled());
    form->btnInsert->click();
    EXPECT_EQ(form->ResultText, u"SEQUENCE=A\r\n1\r\n2\r\n3\r\nENDSEQUENCE\r\n");

    // With no selection, Insert is disabled and the memo is emptied.
    form->lboLabels->clearSelection();
    EXPECT_FALSE(form->btnInsert->isEnabled());
    EXPECT_TRUE(form->memValue->toPlainText().isEmpty());
}

TEST_F(LabelPickerTest, InsertingASequenceOfNoLabelGivesNothing)
{
    // An empty list still enables Insert after a right press. The result then overwrites the
    // earlier "before" with an empty text.
    form->LoadLabels({}, {}, false, false);
    form->ResultText = QStringLiteral("before");
    Press(Qt::RightButton);
    ASSERT_TRUE(form->btnInsert->isEnabled());
    form->btnInsert->click();
    EXPECT_EQ(form->ResultText, QString());
}

TEST_F(LabelPickerTest, InsertDoubleClickAndCancelGiveTheFocusedNameOrNothing)
{
    LoadAB();
    form->SelectName(QStringLiteral("[BB]"));
    // Without converting, Insert returns the focused name itself.
    form->btnInsert->click();
    EXPECT_EQ(form->ResultText, u"[BB]");

    form->SelectName(QStringLiteral("[A]"));
    // Row 0 is [A] because the list is sorted.
    SendMouse(*form->lboLabels->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, RowCentre(0));
    EXPECT_EQ(form->ResultText, u"[A]");

    // Cancel clears the result and rejects the dialog.
    form->bntCancel->click();
    EXPECT_EQ(form->ResultText, QString());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(LabelPickerTest, ALongValueIsShownCutAndTheListCaptionCountsElements)
{
    // A value of 10000 characters is shown as its first 8192 followed by "(...)".
    const QString longValue(10000, u'v');
    form->LoadLabels({ "[LONG]", "[A]", "[BB]" }, { longValue, "1|2|3", "x|y" }, false, false);
    EXPECT_FALSE(form->btnInsertTags->isVisible());
    form->SelectName(QStringLiteral("[LONG]"));
    EXPECT_EQ(form->memValue->toPlainText(), QString(8192, u'v') + u"(...)");

    // List view splits the value on "|", one element per line. The caption counts the elements: 3
    // for "1|2|3" and 2 for "x|y".
    form->chkList->click();
    form->SelectName(QStringLiteral("[A]"));
    EXPECT_EQ(form->windowTitle(), u"Insert label (3)");
    EXPECT_EQ(form->memValue->toPlainText(), u"1\n2\n3");
    form->SelectName(QStringLiteral("[BB]"));
    EXPECT_EQ(form->windowTitle(), u"Insert label (2)");

    // A double click on the memo copies what it shows.
    SendMouse(*form->memValue->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(5, 5));
    // What the memo shows is copied, here "x\ny" in list view.
    EXPECT_EQ(QApplication::clipboard()->text(), u"x\ny");

    // Destroying the form saves the list-view box under main/label_show_list, and a new form
    // starts with it checked.
    form.reset();
    EXPECT_TRUE(IniReadBool(QStringLiteral("main"), QStringLiteral("label_show_list"), false));
    EXPECT_TRUE(TfrmLabel().chkList->isChecked());
}

TEST_F(LabelPickerTest, DuplicatesAreSkippedOnlyWhenAsked)
{
    const QStringList names { "[X]", "[Y]", "[X]" };
    // The values list is shorter than the names list. With skipping on, the first [X] keeps
    // "first" and the second [X] is dropped.
    form->LoadLabels(names, { "first", "y" }, false, true);
    EXPECT_EQ(Listed(), (QStringList { "[X]", "[Y]" }));
    form->SelectName(QStringLiteral("[X]"));
    EXPECT_EQ(form->memValue->toPlainText(), u"first");

    TfrmLabel all;
    all.LoadLabels(names, { "first", "y" }, false, false);
    // Without skipping, all three names get a row.
    EXPECT_EQ(all.lboLabels->model()->rowCount(), 3);
}

TEST_F(LabelPickerTest, ManyNamesLoadSorted)
{
    // The names run from [L100000] down to [L000001]. Padding to six digits makes text order match
    // numeric order.
    constexpr int count = 100000;
    QStringList names;
    QStringList values;
    for (int k = count; k > 0; --k) {
        names.append(QStringLiteral("[L%1]").arg(k, 6, 10, QLatin1Char('0')));
        values.append(QString::number(k));
    }
    form->LoadLabels(names, values, false, true);
    ASSERT_EQ(form->lboLabels->model()->rowCount(), count);
    EXPECT_EQ(form->lboLabels->model()->index(0, 0).data().toString(), u"[L000001]");
    // Finding the last name with its own value shows that sorting kept each name with its value.
    form->SelectName(QStringLiteral("[L100000]"));
    EXPECT_EQ(form->memValue->toPlainText(), u"100000");
}

TEST_F(LabelPickerTest, MiddleButtonShowsTheLabelAndFindsItInTheScript)
{
    RecordingWindow window;
    // Cleared again before window leaves scope, so the form never sees a dangling main window.
    SetMainWindow(&window);
    LoadAB();
    // A middle press on row 1 ([BB]) shows its value and asks the main window to find "[BB]" in
    // the script.
    Press(Qt::MiddleButton, 1);
    SetMainWindow(nullptr);
    EXPECT_EQ(window.Searched, QStringList { "[BB]" });
    EXPECT_EQ(form->memValue->toPlainText(), u"x|y");
}

TEST_F(LabelPickerTest, TheIconWidthIsTheOneTheHtmlImageDialogKept)
{
    LoadAB();
    form->SelectName(QStringLiteral("[A]"));
    { // Cancelled, and still written back with its defaults.
        TfrmInsertHTMLimg html;
        EXPECT_EQ(html.windowTitle(), u"Insert HTMLIMAGE");
        EXPECT_EQ(html.edtTagStart->text() + html.edtTagEnd->text(), u"()");
        html.btnCancel->click();
    }
    // The HTMLIMAGE dialog wrote its default width 10% even though it was cancelled. The ICON
    // choice below reads that value.
    EXPECT_EQ(IniReadString(QStringLiteral("main"), QStringLiteral("hti_htmiwid"), QString()), u"10%");

    // Queued before the trigger because trigger blocks inside the dialog's modal loop.
    AnswerNextDialog([](QDialog& dialog) { ClickButton(dialog, "btnCancel"); });
    form->actICON->trigger();
    EXPECT_FALSE(form->IconChosen);

    AnswerNextDialog([](QDialog& dialog) { ClickButton(dialog, "btnInsert"); });
    form->actICON->trigger();
    EXPECT_TRUE(form->IconChosen);
    // Inserting keeps the focused name as the result and takes the width the HTMLIMAGE dialog last
    // stored.
    EXPECT_EQ(form->IconWidth, u"10%");
    EXPECT_EQ(form->ResultText, u"[A]");
}

TEST_F(LabelPickerTest, TheHtmlImageChoiceTakesItsFiveTexts)
{
    LoadAB();
    form->SelectName(QStringLiteral("[BB]"));
    AnswerNextDialog([](QDialog& dialog) {
        // Assumes the next modal dialog is the HTMLIMAGE dialog that actHTMLIMAGE opens.
        auto& html = static_cast<TfrmInsertHTMLimg&>(dialog);
        html.edtTagStart->setText(QStringLiteral("{"));
        html.edtFlags->setText(QStringLiteral("PC"));
        html.btnInsert->click();
    });
    form->actHTMLIMAGE->trigger();
    EXPECT_TRUE(form->HtmlImageChosen);
    // Only the tag start and the flags were typed. The tag end ")" and both 10% sizes are the
    // dialog's defaults.
    EXPECT_EQ(QStringList({ form->TagStart, form->TagEnd, form->ImageWidth, form->ImageHeight, form->ImageFlags }),
        (QStringList { "{", ")", "10%", "10%", "PC" }));
    EXPECT_EQ(form->ResultText, u"[BB]");
    // The typed tag start is saved under main/hti_htmitagini.
    EXPECT_EQ(IniReadString(QStringLiteral("main"), QStringLiteral("hti_htmitagini"), QString()), u"{");
}

using LabelSequenceValidateTest = ValidateTest;

TEST_F(LabelSequenceValidateTest, TheSequenceBlockOfTwoLabelsValidatesIntoThem)
{
    // The block is validated with a TEXT line that uses both labels. No problems may be logged at
    // level 0.
    engine.Validate(deck, kTwoLabelsBlock + u"TEXT=1,[A][BB],0,0,1,1\r\n");
    EXPECT_TRUE(log.Problems(0).isEmpty()) << log.History().join(u'\n').toStdString();
    EXPECT_EQ(*deck.Labels.Find(u"[A]"), u"1|2|3");
    // [BB] gets three values because the block's third entry repeats x.
    EXPECT_EQ(*deck.Labels.Find(u"[BB]"), u"x|y|x");
}

} // namespace
