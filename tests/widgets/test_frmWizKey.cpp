// The directive wizard driven offscreen as the user would: typed values turned into a parameter
// text, the editor's line written live and on Confirm or Cancel, controls bound to their edits,
// the wheel, broken table rows and the visual editor's object re-rendered.
#include "widgets/u_frmWizKey.h"

#include "RecordedMessages.h"
#include "TypedKeys.h"
#include "WidgetsEnvironment.h"
#include "core/u_Const.h"
#include "core/u_DMBase.h"
#include "core/u_MainWindowServices.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck.h"
#include "deck/u_TVisualObject.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A vertical angle delta of 120 is one standard wheel notch. The event is sent synchronously to
// the target.
void TurnWheel(QWidget& target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(2, 2);
    QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&target, &event);
}

class FakeEditor final : public WizardLineEditor {
public:
    // Keeps the last line index and every line written, in order.
    void ReplaceLine(int32_t index, const QString& line) override
    {
        Index = index;
        Lines.append(line);
    }
    int32_t Index = -1;
    QStringList Lines;
};

class FakeVisualEditor final : public WizardVisualEditor {
public:
    void RenderObject(TVisualObject&, const QString& text) override { Texts.append(text); }
    QStringList Texts;
};

class FakeMainWindow final : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    // Counts each notice that the wizard wrote the editor line.
    void WizardLineWritten() override { ++Written; }
    void ShowDirectiveHelp(const QString& name) override { Help.append(name); }
    int Written = 0;
    QStringList Help;
};

// The locale's decimal separator is the comma while the object lives.
class GermanLocale {
public:
    // m_previous is built before this body runs, so it holds the default locale in force before
    // the switch.
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(m_previous); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

private:
    QLocale m_previous;
};

int Code(const char* name)
{
    // Maps a directive name to its table code.
    return DirectiveCode(QString::fromLatin1(name));
}

class WizKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        // Lets help requests and write notices reach mainWindow.
        SetMainWindow(&mainWindow);
    }
    void TearDown() override
    {
        // The wizard is destroyed while the main window is still set, and the main window is
        // cleared only afterwards.
        wizard.reset();
        SetMainWindow(nullptr);
    }

    // A stand-alone wizard of the directive on the starting text.
    TfrmWizKey& StandAlone(const char* name, const QString& params = {})
    {
        wizard = std::make_unique<TfrmWizKey>();
        // Directive first, then the starting text, then BuildParamRows fills one row per parameter
        // from that text.
        wizard->SetDirective(Code(name));
        wizard->SetParamText(params);
        wizard->BuildParamRows();
        return *wizard;
    }

    // An editor-mode wizard on line 4, which has three leading blanks and an inline comment
    // three blanks after its parameters.
    TfrmWizKey& OnEditorLine(const char* name, const QString& params)
    {
        wizard = std::make_unique<TfrmWizKey>();
        wizard->SetDirective(Code(name));
        // The editor line is index 4. Live writing is on before rows are built, yet building
        // writes nothing (see the editor-line test).
        wizard->SetLineIndex(4);
        wizard->SetEditor(&editor);
        wizard->SetWriteToEditor(true);
        wizard->SetParamText(params);
        wizard->BuildParamRows();
        wizard->SetComment(QStringLiteral("red box"));
        // Indent and gap are counts of blanks around the written parameters.
        wizard->SetIndent(3);
        wizard->SetCommentGap(3);
        return *wizard;
    }

    QLineEdit& Edit(size_t index) const { return *wizard->ValueEdits().at(index); }

    ScopedSettingsFolder m_settings;
    RecordedMessages messages;
    FakeMainWindow mainWindow;
    FakeEditor editor;
    std::unique_ptr<TfrmWizKey> wizard;
};

TEST_F(WizKeyTest, ColorWithEveryValueEmptyKeepsTheEmptyRangeAndTheDefaultColour)
{
    TfrmWizKey& form = StandAlone("COLOR");
    EXPECT_EQ(form.windowTitle(), "COLOR");
    ASSERT_EQ(form.ValueEdits().size(), 3u);
    // No edit was filled. The empty range stays an empty first field, and the colour takes
    // #000000.
    form.actConfirmExecute();
    EXPECT_EQ(form.Result, ",#000000");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

struct TextCase {
    const char* Directive;
    // Pairs of value-edit index and the text typed into it.
    std::vector<std::pair<size_t, const char*>> Typed;
    bool German;
    const char* Expected;
};

class WizKeyTextTest : public WizKeyTest, public ::testing::WithParamInterface<TextCase> { };

TEST_P(WizKeyTextTest, TypedValuesGiveTheNormalisedParameterText)
{
    const TextCase& c = GetParam();
    std::unique_ptr<GermanLocale> german;
    // Only cases that ask for it run under the comma decimal locale. The unique_ptr restores the
    // earlier locale at scope end.
    if (c.German)
        german = std::make_unique<GermanLocale>();
    TfrmWizKey& form = StandAlone(c.Directive);
    for (const auto& [index, text] : c.Typed)
        Type(Edit(index), QString::fromUtf8(text));
    // The parameter text and Result both follow typing, without a Confirm.
    EXPECT_EQ(form.GetParamText(), QString::fromUtf8(c.Expected));
    EXPECT_EQ(form.Result, QString::fromUtf8(c.Expected));
}

// RECTANGLE: range, x, y, width, height, colour (mandatory), fill colour, thickness.
// TEXT and IMAGE: range, text or image, x, y, width, height (mandatory), then optional rows.
INSTANTIATE_TEST_SUITE_P(Cases, WizKeyTextTest,
    ::testing::Values(TextCase { "RECTANGLE", { { 0, "1-3" } }, false, "1-3,0,0,100%,100%,#000000" },
        TextCase { "RECTANGLE", { { 0, "1-3" }, { 3, "" }, { 5, "" } }, false, "1-3,0,0,100%,100%,#000000" },
        TextCase { "RECTANGLE", { { 0, "1" }, { 7, "1,5" } }, true, "1,0,0,100%,100%,#000000,#000000,1.5" },
        TextCase { "RECTANGLE", { { 0, "1" }, { 7, "1.5" } }, false, "1,0,0,100%,100%,#000000,#000000,1.5" },
        TextCase { "TEXT", { { 0, "1" }, { 1, "1,5" } }, true, "1,\"1,5\",0,0,100%,100%" },
        TextCase { "IMAGE", { { 0, "1" }, { 1, "my pic.png" } }, false, "1,\"my pic.png\",0,0,100%,100%" },
        TextCase {
            "IMAGE", { { 0, "1" }, { 1, "\"my pic.png\"" } }, false, "1,\"my pic.png\",0,0,100%,100%" },
        TextCase { "IMAGE", { { 0, "1" }, { 1, "pic.png" } }, false, "1,pic.png,0,0,100%,100%" },
        TextCase { "IMAGE", { { 0, "1" }, { 1, "\"pic.png\"" } }, false, "1,pic.png,0,0,100%,100%" },
        // The margins row has four edits although the table counts one value for it.
        TextCase { "MARGINS", { { 2, "3" } }, false, "1,1,3,1" }));

TEST_F(WizKeyTest, EditorLineIsWrittenLiveWithoutTheCommentAndOnConfirmWithIt)
{
    TfrmWizKey& form = OnEditorLine("RECTANGLE", QStringLiteral("1-3,0,0,2,2,#FF0000"));
    // Filling the rows from the starting text must not count as an edit.
    EXPECT_TRUE(editor.Lines.isEmpty()) << "filling the rows writes nothing";
    Type(Edit(5), QStringLiteral("#00FF00"));
    EXPECT_EQ(editor.Index, 4);
    // A live write gives three blanks of indent and the uppercase name, without the comment.
    EXPECT_EQ(editor.Lines.last(), "   RECTANGLE=1-3,0,0,2,2,#00FF00");
    const int writtenLive = mainWindow.Written;
    EXPECT_GT(writtenLive, 0);
    form.actConfirmExecute();
    // Confirm adds the three-blank gap, the inline comment prefix and the comment. It also sends
    // one more write notice.
    EXPECT_EQ(editor.Lines.last(),
        "   RECTANGLE=1-3,0,0,2,2,#00FF00   " + DMBase().InlineCommentPrefix() + "red box");
    EXPECT_EQ(mainWindow.Written, writtenLive + 1);
}

TEST_F(WizKeyTest, CancelWritesTheStartingParametersBackWithTheComment)
{
    TfrmWizKey& form = OnEditorLine("RECTANGLE", QStringLiteral("1-3,0,0,2,2,#FF0000"));
    Type(Edit(5), QStringLiteral("#00FF00"));
    // Cancel writes the starting parameters back with the comment, leaves Result empty and
    // rejects.
    form.actCancelExecute();
    EXPECT_EQ(editor.Lines.last(),
        "   RECTANGLE=1-3,0,0,2,2,#FF0000   " + DMBase().InlineCommentPrefix() + "red box");
    EXPECT_TRUE(form.Result.isEmpty());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(WizKeyTest, UppercaseKeywordOffWritesTheNameInLowerCaseAndIsKept)
{
    TfrmWizKey& form = OnEditorLine("RECTANGLE", QStringLiteral("1-3,0,0,2,2,#FF0000"));
    EXPECT_TRUE(form.cbUppercase->isChecked());
    // Unchecked, the name is written in lower case. The setting is saved, so a new wizard starts
    // unchecked.
    form.cbUppercase->setChecked(false);
    Type(Edit(0), QStringLiteral("2"));
    EXPECT_EQ(editor.Lines.last(), "   rectangle=2,0,0,2,2,#FF0000");
    wizard.reset();
    EXPECT_FALSE(TfrmWizKey().cbUppercase->isChecked());
}

TEST_F(WizKeyTest, HelpOpensTheDirectivesHelp)
{
    // Help passes the directive name to the main window.
    StandAlone("RECTANGLE").actHelp->trigger();
    EXPECT_EQ(mainWindow.Help, QStringList { "RECTANGLE" });
}

TEST_F(WizKeyTest, RadioChoiceAndEditFollowEachOther)
{
    StandAlone("TEXT");
    // Edit 6 is the horizontal alignment, with three radio buttons. Clicking one writes its word,
    // and typing a known word in any case checks its button. An unknown word unchecks all three.
    QLineEdit& alignment = Edit(6); // horizontal alignment
    const QList<QRadioButton*> radios = alignment.parentWidget()->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    radios.at(2)->click();
    EXPECT_EQ(alignment.text(), "RIGHT");
    Type(alignment, QStringLiteral("center"));
    EXPECT_TRUE(radios.at(1)->isChecked());
    EXPECT_FALSE(radios.at(2)->isChecked());
    Type(alignment, QStringLiteral("middle"));
    for (const QRadioButton* radio : radios)
        EXPECT_FALSE(radio->isChecked()) << radio->text().toStdString();
}

TEST_F(WizKeyTest, FlagBoxesAddAndRemoveTheirLettersAndFollowTheEdit)
{
    StandAlone("FONT");
    QLineEdit& style = Edit(2);
    // Each box adds or removes its letter. Letters appear in click order, "B" then "I", and typed
    // lowercase letters still check their boxes.
    const QList<QCheckBox*> boxes = style.parentWidget()->findChildren<QCheckBox*>();
    ASSERT_GT(boxes.size(), 3);
    QCheckBox* bold = boxes.at(0);
    QCheckBox* italic = boxes.at(1);
    EXPECT_EQ(bold->text(), "B) Bold");
    bold->click();
    italic->click();
    EXPECT_EQ(style.text(), "BI");
    bold->click();
    EXPECT_EQ(style.text(), "I");
    Type(style, QStringLiteral("bi"));
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(italic->isChecked());
    EXPECT_FALSE(boxes.at(2)->isChecked());
}

TEST_F(WizKeyTest, HtmlFontListAndEditFollowEachOther)
{
    TDeck deck;
    for (const char* tag : { "title", "body" })
        deck.HtmlFonts->Add(HtmlFontStyle { .Tag = QString::fromLatin1(tag) });
    wizard = std::make_unique<TfrmWizKey>();
    wizard->SetDirective(Code("HTMLTEXT"));
    wizard->SetDeck(&deck);
    wizard->BuildParamRows();
    // Edit 10 is the HTMLTEXT font row.
    QLineEdit& font = Edit(10);
    auto* list = font.parentWidget()->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "title");
    list->setCurrentRow(1);
    EXPECT_EQ(font.text(), "body");
    // Matching ignores case, so "TITLE" selects row 0. An unknown name leaves no current item.
    Type(font, QStringLiteral("TITLE"));
    EXPECT_EQ(list->currentRow(), 0);
    Type(font, QStringLiteral("none"));
    EXPECT_EQ(list->currentItem(), nullptr);
}

TEST_F(WizKeyTest, FrameReferenceFillsTheWholeRectangleRow)
{
    // A frame reference in the second field stands for position and size. It goes into edit 1,
    // leaves edits 2 to 4 empty and puts the colour in edit 5. The text reads back unchanged.
    TfrmWizKey& form = StandAlone("RECTANGLE", QStringLiteral("1,<TITLE>,#FF0000"));
    EXPECT_EQ(Edit(1).objectName(), "frame1");
    EXPECT_EQ(Edit(1).text(), "<TITLE>");
    for (size_t i = 2; i <= 4; ++i)
        EXPECT_TRUE(Edit(i).text().isEmpty()) << i;
    EXPECT_EQ(Edit(5).text(), "#FF0000");
    EXPECT_EQ(form.GetParamText(), "1,<TITLE>,#FF0000");
}

TEST_F(WizKeyTest, CtrlWheelStepsTheFocusedNumberAndThePlainWheelScrolls)
{
    TfrmWizKey& form = StandAlone("TEXTFONT");
    // The form is kept at 400×400, smaller than its rows, so the work area can scroll.
    form.resize(400, 400);
    form.show();
    QLineEdit& width = Edit(4);
    width.setText(QStringLiteral("12%"));
    width.setFocus();
    // Ctrl+wheel steps the focused number by 1 per notch and keeps the "%": 12% becomes 13%, then
    // two notches down give 11%.
    TurnWheel(width, 120, Qt::ControlModifier);
    EXPECT_EQ(width.text(), "13%");
    TurnWheel(width, -120, Qt::ControlModifier);
    TurnWheel(width, -120, Qt::ControlModifier);
    EXPECT_EQ(width.text(), "11%");

    QScrollBar* bar = form.sbWork->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    // Without Ctrl the notch scrolls the work area by 120 and leaves the value alone.
    TurnWheel(width, -120, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 120);
    EXPECT_EQ(width.text(), "11%");
    form.hide();
}

TEST_F(WizKeyTest, BadTemplatesAreReportedAndTheOtherRowsBuilt)
{
    wizard = std::make_unique<TfrmWizKey>();
    wizard->SetDirective(Code("COLOR"));
    // COLOR has no flag help, so its flag row cannot be built.
    const TKeyword broken { "COLOR", 1, { 297, 400, 76, 50 } };
    // The two messages come in the order their rows were built. The reported entries are skipped
    // while the others are still built.
    wizard->BuildParamRows(broken);
    EXPECT_EQ(messages.Shown,
        QStringList({ "Unexpected parameter template, please contact the author.",
            "Flag template not found, please contact the author." }));
    EXPECT_EQ(wizard->RowCount(), 2);
    EXPECT_EQ(wizard->ValueEdits().size(), 2u);
}

TEST_F(WizKeyTest, DirectiveOutsideTheTableBuildsNothingAndClosesCleanly)
{
    // Codes 0 and DirectiveCount + 1 lie outside the table. They build no rows, show no message
    // and still confirm as accepted with an empty result.
    for (const int code : { 0, DirectiveCount + 1 }) {
        wizard = std::make_unique<TfrmWizKey>();
        wizard->SetDirective(code);
        wizard->SetParamText(QStringLiteral("1,2"));
        wizard->BuildParamRows();
        EXPECT_EQ(wizard->RowCount(), 0);
        EXPECT_TRUE(wizard->ValueEdits().empty());
        wizard->FormActivate();
        wizard->actConfirmExecute();
        EXPECT_EQ(wizard->Result, "");
        EXPECT_EQ(wizard->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(WizKeyTest, VisualObjectIsRenderedOnEachChangeWithItsLabelRange)
{
    TVisualObject object;
    object.RangeLabel = QStringLiteral("[SIDE]");
    object.RangeValue = QStringLiteral("2");
    FakeVisualEditor visual;
    wizard = std::make_unique<TfrmWizKey>();
    wizard->SetDirective(Code("RECTANGLE"));
    wizard->SetVisualObject(&object);
    wizard->SetLiveVisual(true);
    // The text names the range by label. Rendered texts carry the object's RangeValue 2 as
    // labelrange([SIDE],2).
    wizard->SetParamText(QStringLiteral("labelrange([SIDE]),0,0,2,2,#FF0000"));
    wizard->BuildParamRows();
    // Set after building, so only the two setText changes below are recorded, one render for each.
    wizard->SetVisualEditor(&visual);
    EXPECT_EQ(wizard->findChild<QPushButton*>(QStringLiteral("btnSwitchPercent")), nullptr);
    Edit(5).setText(QStringLiteral("#00FF00"));
    Edit(3).setText(QStringLiteral("3"));
    EXPECT_EQ(visual.Texts,
        QStringList({ "labelrange([SIDE],2),0,0,2,2,#00FF00", "labelrange([SIDE],2),0,0,3,2,#00FF00" }));
    // Cancel renders the starting parameters again.
    wizard->actCancelExecute();
    EXPECT_EQ(visual.Texts.last(), "labelrange([SIDE],2),0,0,2,2,#FF0000");
}

TEST_F(WizKeyTest, FocusedValueHighlightsItsParameterInTheSyntaxLine)
{
    StandAlone("COLOR");
    // Sent directly, so no shown window or real focus is needed. The hint bolds the parameter of
    // edit 1.
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(&Edit(1), &focusIn);
    EXPECT_TRUE(wizard->rieHint->text().contains(QStringLiteral("<b>html color</b>")))
        << wizard->rieHint->text().toStdString();
}

TEST_F(WizKeyTest, ActivationFocusesTheChosenValueOrPressesPickRectOnce)
{
    TfrmWizKey& form = StandAlone("RECTANGLE");
    // Focus row 6 lands on edit 5. An out-of-range row such as 99 falls back to edit 0.
    form.SetFocusRow(6);
    form.FormActivate();
    EXPECT_EQ(form.focusWidget(), &Edit(5));
    form.SetFocusRow(99);
    form.FormActivate();
    EXPECT_EQ(form.focusWidget(), &Edit(0));

    auto* pick = form.findChild<QPushButton*>(QStringLiteral("btnPickRect"));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->text(), "Pick rect.");
    EXPECT_EQ(pick->property("tag").toInt(), 0);
    EXPECT_EQ(form.RectRows.value(0), "200,201,202,203");
    int pressed = 0;
    QObject::connect(pick, &QPushButton::clicked, [&pressed] { ++pressed; });
    // With auto-pick on, Pick rect. is pressed on the first activation only, not on later ones.
    form.SetAutoPick(true);
    form.FormActivate();
    form.FormActivate();
    EXPECT_EQ(pressed, 1);
}

TEST_F(WizKeyTest, EmptyButtonPutsEmptyIntoTheColourEdit)
{
    StandAlone("RECTANGLE");
    auto* empty = wizard->findChild<QPushButton*>(QStringLiteral("btnEmpty"));
    ASSERT_NE(empty, nullptr);
    empty->click();
    // Edit 6 is the fill colour, which btnEmpty sets to "EMPTY". The close timer stays idle with
    // its 100 ms interval.
    EXPECT_EQ(Edit(6).text(), "EMPTY");
    EXPECT_EQ(wizard->timClose->interval(), 100);
    EXPECT_FALSE(wizard->timClose->isActive());
}

} // namespace
