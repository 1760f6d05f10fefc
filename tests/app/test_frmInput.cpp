// The "Input data" window offscreen: its rows, their controls and the INPUT pass that shows it,
// driven with constructed events while the dialog runner stands in for the modal loops.
#include "app/u_frmInput.h"
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "TypedKeys.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"
#include "visual/u_frmVisual.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_InputRow.h"
#include "widgets/u_frmColor.h"
#include "widgets/u_frmGradient.h"
#include "widgets/u_frmLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/u_Qsci.h"

namespace {

// One INPUT line's entry of each list.
struct Line {
    QString Label;
    QString Value = {};
    QString Choices = {};
    QString List = {};
    QString Min = {};
    QString Max = {};
    QString Flags = {};
};

InputDialogRows MakeRows(const std::vector<Line>& lines)
{
    InputDialogRows rows;
    for (const Line& line : lines) {
        rows.Labels.append(line.Label);
        rows.Descriptions.append(line.Label.toLower());
        rows.Values.append(line.Value);
        rows.Choices.append(line.Choices);
        rows.ListValues.append(line.List);
        rows.MinValues.append(line.Min);
        rows.MaxValues.append(line.Max);
        rows.Flags.append(line.Flags);
        rows.LineIndexes.append(QString::number(rows.LineIndexes.size()));
    }
    return rows;
}

void Click(QWidget& widget)
{
    const QPointF at = QRectF(widget.rect()).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&widget, &release);
}

void Wheel(QWidget& widget, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(5, 5);
    QWheelEvent event(
        at, widget.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Runs every dialog through the test's function instead of a modal loop.
class ScopedRunner {
public:
    explicit ScopedRunner(DialogRunner runner)
        : m_previous(SetDialogRunner(std::move(runner)))
    {
    }
    ~ScopedRunner() { SetDialogRunner(m_previous); }
    ScopedRunner(const ScopedRunner&) = delete;
    ScopedRunner& operator=(const ScopedRunner&) = delete;

private:
    DialogRunner m_previous;
};

class InputDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    TfrmInput& Open(const std::vector<Line>& lines)
    {
        rows = MakeRows(lines);
        dialog = std::make_unique<TfrmInput>();
        dialog->SetRows(rows);
        dialog->BuildRows();
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    InputRow& Row(size_t n) const { return *dialog->Rows().at(n); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    InputDialogRows rows;
    std::unique_ptr<TfrmInput> dialog;
};

TEST_F(InputDialogTest, RowsFollowTheirEntries)
{
    const QString nine = "1|2|3|4|5|6|7|8|9";
    Open({
        { "NINE", "x", nine },
        { "TEN", "x", nine + "|10" },
        { "PICK", "3", "Small (1)|Big (3)|Huge (3)" },
        { "SIZE", "Big (3)", "Small (1)|Big (3)" },
        { "COUNT", "5", {}, {}, "1", "9" },
        { "BACKWARDS", "5", {}, {}, "9", "1" },
        { "COLOR", "50%", {}, {}, {}, {}, "CFC" },
        { "NAME", "abc" },
        { "SHAPE", "M", {}, "Small (S)|Medium (M)|Large (L)" },
    });
    // Three choices a column, 80 pixels each.
    EXPECT_EQ(Row(0).rgChoices->width(), 240);
    EXPECT_EQ(Row(1).rgChoices->width(), 320);
    EXPECT_EQ(Row(0).rgChoices->x(), 360);
    // The whole text or its part in parentheses selects; of several, the last.
    EXPECT_EQ(Row(2).CheckedChoice(), 2);
    EXPECT_EQ(Row(3).CheckedChoice(), 1);

    // A click on "Small (1)" puts 1 in the edit and keeps it selected; other rows stay.
    Click(*Row(3).ChoiceButton(0));
    EXPECT_EQ(Row(3).Value(), "1");
    EXPECT_EQ(Row(3).CheckedChoice(), 0);
    EXPECT_EQ(Row(2).CheckedChoice(), 2);
    Type(*Row(3).edtValue, "3");
    EXPECT_EQ(Row(3).CheckedChoice(), 1);
    Type(*Row(3).edtValue, "none");
    EXPECT_EQ(Row(3).CheckedChoice(), -1);

    // The slider follows numbers in its range only; a number outside is still the value.
    Type(*Row(4).edtValue, "7");
    EXPECT_EQ(Row(4).tbNumber->value(), 7);
    Type(*Row(4).edtValue, "12");
    EXPECT_EQ(Row(4).tbNumber->value(), 7);
    Row(4).tbNumber->setValue(2);
    EXPECT_EQ(Row(4).Value(), "2");
    Type(*Row(4).edtValue, "12");
    // Limits the wrong way round give no slider; the edit still works.
    EXPECT_EQ(Row(5).tbNumber, nullptr);
    Type(*Row(5).edtValue, "6");

    // "CFC": two buttons, 120 pixels apart.
    QPushButton* color = Row(6).PickerButton(InputPicker::Color);
    QPushButton* browse = Row(6).PickerButton(InputPicker::File);
    ASSERT_TRUE(color && browse);
    EXPECT_EQ(color->text(), "Pick a color");
    EXPECT_EQ(color->x(), 360);
    EXPECT_EQ(browse->text(), "Browse...");
    EXPECT_EQ(browse->x(), 480);
    EXPECT_EQ(Row(6).PickerButton(InputPicker::Picture), nullptr);

    // Ctrl and the wheel step the focused edit's integer; text that is no integer stays.
    Row(6).edtValue->setFocus();
    Wheel(*Row(6).edtValue, 120, Qt::ControlModifier);
    EXPECT_EQ(Row(6).Value(), "51%");
    Wheel(*Row(6).edtValue, -120, Qt::ControlModifier);
    Wheel(*Row(6).edtValue, -120, Qt::ControlModifier);
    EXPECT_EQ(Row(6).Value(), "49%");
    Row(7).edtValue->setFocus();
    Wheel(*Row(7).edtValue, 120, Qt::ControlModifier);
    EXPECT_EQ(Row(7).Value(), "abc");

    // The drop-down list: chosen by key, it gives the value; an edited value selects it.
    EXPECT_EQ(Row(8).cbList->currentIndex(), 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(Row(8).cbList, &down);
    EXPECT_EQ(Row(8).Value(), "L");
    Type(*Row(8).edtValue, "s");
    EXPECT_EQ(Row(8).cbList->currentIndex(), 0);
    Type(*Row(8).edtValue, "XL");
    EXPECT_EQ(Row(8).cbList->currentIndex(), -1);

    Click(*dialog->btnConfirm);
    EXPECT_TRUE(rows.Confirmed);
    EXPECT_FALSE(rows.BuildAfter);
    EXPECT_EQ(rows.Values[4], "12");
    EXPECT_EQ(rows.Values[5], "6");
    EXPECT_EQ(rows.Values[6], "49%");
}

TEST_F(InputDialogTest, TheFocusStartsOnTheFirstValueAndEnterConfirms)
{
    Open({ { "SIZE", "M", {}, "S|M|L" }, { "NAME", "John" } });
    EXPECT_EQ(dialog->focusWidget(), Row(0).edtValue);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Row(0).edtValue, &enter);
    EXPECT_TRUE(rows.Confirmed);
}

TEST_F(InputDialogTest, PickersAndTheWheelWithoutCtrl)
{
    std::vector<Line> lines(30, Line { "N", "1" });
    lines[0] = { "COLOR", "#000000", {}, {}, {}, {}, "C" };
    lines[1] = { "FILL", "#FF0000#0000FF", {}, {}, {}, {}, "R" };
    Open(lines);
    QString shown;
    const ScopedRunner runner([&shown](QDialog& shownDialog) {
        auto* colors = dynamic_cast<TfrmColor*>(&shownDialog);
        if (!colors)
            return false;
        shown = colors->GetColorText();
        colors->SetColorText("#12AB34");
        colors->btnConfirm->click();
        return true;
    });
    Click(*Row(0).PickerButton(InputPicker::Color));
    EXPECT_EQ(shown, "#000000");
    EXPECT_EQ(Row(0).Value(), "#12AB34");
    {
        // The gradient picker opens on the row's gradient and its choice is kept.
        const ScopedRunner gradients([](QDialog& shownDialog) {
            auto* gradient = dynamic_cast<TfrmGradient*>(&shownDialog);
            if (!gradient)
                return false;
            gradient->ResultText = "#0000FF#FF0000@90";
            return true;
        });
        Click(*Row(1).PickerButton(InputPicker::Gradient));
        EXPECT_EQ(Row(1).Value(), "#0000FF#FF0000@90");
    }
    // The wheel alone scrolls the rows, one notch 120 pixels.
    dialog->resize(500, 500);
    QApplication::processEvents();
    Wheel(*Row(2).edtValue, -120, Qt::NoModifier);
    EXPECT_EQ(dialog->sbRows->verticalScrollBar()->value(), 120);
}

TEST_F(InputDialogTest, SavedValuesLoadAgainAndAFileThatCannotBeWrittenIsLogged)
{
    TLog log;
    Open({ { "NAME", "Jane Doe" }, { "N", "\"quoted\"" }, { "E", "" } });
    dialog->SetLog(&log);
    dialog->SetIniFile(Path("start.ini"));
    QString answer = Path("values");
    QString startedFrom;
    const ScopedRunner runner([&](QDialog& shownDialog) {
        auto* files = qobject_cast<QFileDialog*>(&shownDialog);
        if (!files)
            return false;
        startedFrom = files->selectedFiles().value(0);
        files->selectFile(answer);
        return true;
    });
    Click(*dialog->btnSave);
    EXPECT_TRUE(startedFrom.endsWith("start.ini")) << startedFrom.toStdString();
    EXPECT_EQ(dialog->IniFile(), Path("values.ini"));
    EXPECT_EQ(IniFile(Path("values.ini")).ReadString("Parameters", "NAME", {}), "Jane Doe");
    for (InputRow* row : dialog->Rows())
        Type(*row->edtValue, "changed");
    answer = Path("values.ini");
    Click(*dialog->btnLoad);
    EXPECT_EQ(Row(0).Value(), "Jane Doe");
    EXPECT_EQ(Row(1).Value(), "\"quoted\"");
    EXPECT_EQ(Row(2).Value(), "");

    answer = Path("gone/values.ini");
    Click(*dialog->btnSave);
    EXPECT_EQ(log.History(), QStringList { "Unable to write <" + Path("gone/values.ini") + ">" });
    EXPECT_TRUE(dialog->isVisible());
    Click(*dialog->btnConfirm);
    EXPECT_EQ(rows.Values, (QStringList { "\"Jane Doe\"", "\"quoted\"", "" }));
}

// ---- The INPUT pass with the window ------------------------------------------------------

class InputPassWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        m_previous = SetInputDialog(&m_window);
        main = std::make_unique<TfrmMain>();
    }
    void TearDown() override
    {
        main.reset();
        SetInputDialog(m_previous);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    TDeck& Deck() const { return *main->CurrentDeck(); }

    // Opens the script and validates it, while answer acts on the input dialog.
    void Validate(const QByteArray& script, std::function<void(TfrmInput&)> answer)
    {
        WriteBytes(Path("deck.txt"), script);
        ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        shown = 0;
        const ScopedRunner runner([&](QDialog& shownDialog) {
            auto* input = dynamic_cast<TfrmInput*>(&shownDialog);
            if (!input)
                return false;
            ++shown;
            shownDialog.show();
            QApplication::processEvents();
            answer(*input);
            return shownDialog.result() == QDialog::Accepted;
        });
        main->actValidateExecute();
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    InputDialogWindow m_window;
    InputDialogService* m_previous = nullptr;
    std::unique_ptr<TfrmMain> main;
    int shown = 0;
};

const QByteArray kColourDeck = "CARDS=2\nCARDSIZE=1,1\nDPI=50\nINPUTTEXT=COL,Colour,#FF0000,C\n"
                               "INPUTTEXT=NAME,Name,John\nRECTANGLE=,0,0,100%,100%,#000000,[COL],0\n";

TEST_F(InputPassWindowTest, ConfirmValidatesAndConfirmBuildAlsoBuilds)
{
    Validate(kColourDeck, [](TfrmInput& input) {
        // A double click offers the deck's labels; the one picked replaces the value.
        QLineEdit& name = *input.Rows()[1]->edtValue;
        {
            const ScopedRunner picker([](QDialog& shownDialog) {
                auto* labels = dynamic_cast<TfrmLabel*>(&shownDialog);
                if (!labels)
                    return false;
                labels->ResultText = "Jane Doe";
                return true;
            });
            const QPointF at(5, 5);
            QMouseEvent twice(
                QEvent::MouseButtonDblClick, at, name.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(&name, &twice);
        }
        EXPECT_EQ(name.text(), "Jane Doe");
        Click(*input.btnConfirm);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Deck().Validated);
    EXPECT_FALSE(Deck().Built);
    EXPECT_TRUE(Deck().WorkLines.contains("[NAME]=\"Jane Doe\""));
    EXPECT_EQ(main->CurrentEditor()->text(), QString::fromLatin1(kColourDeck)); // the script is unchanged
    EXPECT_EQ(IniFile(Path("deck.ini")).ReadString("Parameters", "NAME", {}), "Jane Doe");

    Validate(kColourDeck, [](TfrmInput& input) {
        EXPECT_EQ(input.Rows()[1]->Value(), "Jane Doe");
        Type(*input.Rows()[0]->edtValue, "#0000FF");
        Click(*input.btnBuild);
    });
    EXPECT_TRUE(Deck().Built);
    EXPECT_EQ(Deck().Store->RecordCount(), 2);
    EXPECT_EQ(QColor(Deck().Store->CurrentCardImage().pixel(10, 10)), QColor(0, 0, 255));
}

TEST_F(InputPassWindowTest, CancelAndTheCloseBoxFailTheValidationAndWriteNothing)
{
    const std::function<void(TfrmInput&)> ways[] = {
        [](TfrmInput& input) { Click(*input.btnCancel); },
        [](TfrmInput& input) { input.close(); },
    };
    for (const auto& way : ways) {
        Validate(kColourDeck, [&way](TfrmInput& input) {
            Type(*input.Rows()[1]->edtValue, "Jane");
            way(input);
        });
        EXPECT_FALSE(Deck().Validated);
        EXPECT_TRUE(main->Log().History().contains("Input dialog canceled"));
        EXPECT_FALSE(QFileInfo::exists(Path("deck.ini")));
    }
}

TEST_F(InputPassWindowTest, WithAutoBuildAChangedValueRebuildsTheCardShown)
{
    Validate(kColourDeck, [](TfrmInput& input) { Click(*input.btnBuild); });
    ASSERT_TRUE(Deck().Built);
    main->chkAutoBuild->setChecked(true);
    QColor seen;
    QString iniWhileOpen;
    Validate(kColourDeck, [&](TfrmInput& input) {
        Type(*input.Rows()[0]->edtValue, "#00FF00");
        seen = QColor(Deck().Store->CurrentCardImage().pixel(10, 10));
        iniWhileOpen = Deck().InputIniFile;
        // No rebuild while a card build runs.
        main->BuildingCard = true;
        Type(*input.Rows()[0]->edtValue, "#0000FF");
        main->BuildingCard = false;
        Click(*input.btnConfirm);
    });
    EXPECT_EQ(seen, QColor(0, 255, 0));
    EXPECT_TRUE(iniWhileOpen.isEmpty());
    EXPECT_TRUE(Deck().InputIniFile.isEmpty());
    EXPECT_TRUE(Deck().Validated);
    EXPECT_TRUE(Deck().WorkLines.contains("[COL]=#0000FF"));
    EXPECT_EQ(IniFile(Path("deck.ini")).ReadString("Parameters", "COL", {}), "#0000FF");
}

TEST_F(InputPassWindowTest, F4OnAScriptNotValidatedTakesTheStoredValuesWithoutTheDialog)
{
    WriteBytes(Path("deck.txt"), kColourDeck);
    WriteBytes(Path("deck.ini"), "[Parameters]\nCOL=#00FF00\n");
    ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
    int inputs = 0;
    int visuals = 0;
    const ScopedRunner runner([&](QDialog& shownDialog) {
        inputs += dynamic_cast<TfrmInput*>(&shownDialog) ? 1 : 0;
        visuals += dynamic_cast<TfrmVisual*>(&shownDialog) ? 1 : 0;
        return false;
    });
    main->actVisualExecute();
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(visuals, 1);
    EXPECT_TRUE(Deck().Validated);
    EXPECT_TRUE(Deck().WorkLines.contains("[COL]=#00FF00"));
    EXPECT_TRUE(Deck().WorkLines.contains("[NAME]=John"));
    EXPECT_FALSE(main->Log().History().contains("Input dialog canceled"));
}

} // namespace
