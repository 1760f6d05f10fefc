// The colour picker driven offscreen as the user would: typed channel values, the named colours
// and their filter, the saturation and brightness sliders, random colours, the follower and the
// screen sampling switch.
#include "widgets/u_frmColor.h"

#include "core/u_DefaultColors.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Settings.h"
#include "TypedKeys.h"
#include "WidgetsEnvironment.h"
#include "deck/ScopedSettingsFolder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The release carries no held buttons, while press and double click carry the left one, matching
// the button state after each event.
void SendMouse(QWidget& widget, QEvent::Type type)
{
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent event(type, centre, widget.mapToGlobal(centre), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form reads its window position from these settings when it is built, so the folder
        // must be valid first.
        ASSERT_TRUE(m_settings.IsValid());
        form = std::make_unique<TfrmColor>();
    }
    // Destroying the form writes its position, so this happens while the settings folder still
    // exists.
    void TearDown() override { form.reset(); }

    // The names of the selected rows of the list.
    QStringList SelectedNames() const
    {
        QStringList names;
        for (const QModelIndex& index : form->lboColor->selectionModel()->selectedIndexes())
            names.append(index.data().toString());
        return names;
    }
    QStringList ListedNames() const
    {
        QStringList names;
        const QAbstractItemModel& model = *form->lboColor->model();
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.index(row, 0).data().toString());
        return names;
    }
    // The colour the channel edits show, when each holds an integer.
    QString EditsColorText() const
    {
        TColorRGB rgb;
        uint8_t* channels[] = { &rgb.R, &rgb.G, &rgb.B };
        const QLineEdit* edits[] = { form->edtRed, form->edtGreen, form->edtBlue };
        for (int i = 0; i < 3; ++i) {
            bool isInteger = false;
            const int value = edits[i]->text().toInt(&isInteger);
            if (!isInteger || value < 0 || value > 255)
                return QString();
            *channels[i] = uint8_t(value);
        }
        return ColorToHtml(RgbToColor(rgb));
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmColor> form;
};

TEST_F(ColorPickerTest, ColourTextsSetTheChannels)
{
    // An empty or too-short text gives black, lower-case hex comes back upper-cased, and text
    // after the seven colour characters is ignored. The matching named colour, if there is one, is
    // selected.
    const struct {
        const char* Given;
        const char* Color;
        const char* SelectedName; // empty: nothing selected
    } cases[] = {
        { "", "#000000", "Black" },
        { "#12", "#000000", "Black" },
        { "#1a2b3c", "#1A2B3C", "" },
        { "#0000FF", "#0000FF", "Blue" },
        { "#FF0000 and more", "#FF0000", "Red" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        // Starting each case from white shows what that case's text sets, not what the previous
        // case left behind.
        form->SetColorText(QStringLiteral("#FFFFFF"));
        form->SetColorText(QString::fromLatin1(c.Given));
        EXPECT_EQ(form->GetColorText(), QString::fromLatin1(c.Color));
        EXPECT_EQ(form->labColor->text(), QString::fromLatin1(c.Color));
        EXPECT_EQ(EditsColorText(), QString::fromLatin1(c.Color));
        // The names are joined with commas, so no selection gives an empty string; #1A2B3C has no
        // name.
        EXPECT_EQ(SelectedNames().join(u','), QString::fromLatin1(c.SelectedName));
    }
    // A new picker starts at black.
    EXPECT_EQ(TfrmColor().GetColorText(), QStringLiteral("#000000"));
}

TEST_F(ColorPickerTest, TypedChannelValuesAreIntegersWithinRange)
{
    // Traced in order: 300 clamps to 255, 77 stays, and -5 clamps to 0. The next four texts are
    // not plain integers, so red stays at the 0 left by -5, and the last case sets 9.
    const struct {
        const char* Typed;
        int Red; // the colour's red afterwards; the edit keeps what was typed
    } cases[] = {
        { "300", 255 },
        { "77", 77 },
        { "-5", 0 },
        { "12.5", 0 }, // not an integer: the colour stays
        { "abc", 0 },
        { "", 0 },
        { "0x20", 0 },
        { "9", 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Type(*form->edtRed, QString::fromLatin1(c.Typed));
        EXPECT_EQ(form->edtRed->text(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(form->trbRed->value(), c.Red);
        EXPECT_EQ(ColorToRgb(HtmlToColor(form->GetColorText())).R, c.Red);
    }
    // The sliders set their channel and the edit shows it.
    form->trbBlue->setValue(200);
    EXPECT_EQ(form->edtBlue->text(), QStringLiteral("200"));
    EXPECT_EQ(form->GetColorText(), QStringLiteral("#0900C8"));
    // The edit keeps 1000, but the green channel clamps to FF.
    form->SetGreen(1000);
    EXPECT_EQ(form->edtGreen->text(), QStringLiteral("1000"));
    EXPECT_EQ(form->GetColorText(), QStringLiteral("#09FFC8"));
}

TEST_F(ColorPickerTest, TheFilterListsMatchingNamesAndOnlyTheSelectionFollowsIt)
{
    // An empty filter lists every default colour.
    EXPECT_EQ(ListedNames().size(), DefaultColorCount);
    form->SetColorText(QStringLiteral("#0000FF"));
    ASSERT_EQ(SelectedNames(), QStringList({ "Blue" }));

    // The filter is a case-insensitive substring match, and the listed rows keep the DefaultColors
    // order.
    form->edtFilter->setText(QStringLiteral("BLUE"));
    QStringList expected;
    for (const TDefaultColor& row : DefaultColors)
        if (row.Name.contains(u"blue", Qt::CaseInsensitive))
            expected.append(row.Name.toString());
    EXPECT_EQ(ListedNames(), expected);
    // Blue is still listed, so its selection survives the filter.
    EXPECT_EQ(SelectedNames(), QStringList({ "Blue" }));

    form->edtFilter->setText(QStringLiteral("red"));
    // Blue is filtered out, so nothing is selected, yet the colour itself stays blue.
    EXPECT_TRUE(SelectedNames().isEmpty());
    EXPECT_EQ(form->GetColorText(), QStringLiteral("#0000FF"));

    // Choosing a listed name takes its colour.
    const int red = int(ListedNames().indexOf(QStringLiteral("Red")));
    ASSERT_GE(red, 0);
    form->lboColor->setCurrentIndex(form->lboColor->model()->index(red, 0));
    EXPECT_EQ(form->GetColorText(), QStringLiteral("#FF0000"));
    EXPECT_EQ(form->edtRed->text(), QStringLiteral("255"));
    // A colour without a name clears the selection.
    form->SetBlue(77);
    EXPECT_TRUE(SelectedNames().isEmpty());
    form->edtFilter->clear();
    EXPECT_EQ(ListedNames().size(), DefaultColorCount);
}

TEST_F(ColorPickerTest, SaturationAndBrightnessKeepTheHueUntilItIsGrey)
{
    form->SetColorText(QStringLiteral("#804020"));
    const int brightness = form->trbBrightness->value();
    EXPECT_EQ(brightness, ColorBrightness(HtmlToColor(u"#804020")));
    EXPECT_EQ(form->trbSaturation->value(), ColorSaturation(HtmlToColor(u"#804020")));

    // Saturation 0 turns the colour into a grey of the same brightness, and the edits follow it.
    form->trbSaturation->setValue(0);
    const TColorRGB grey = ColorToRgb(HtmlToColor(form->GetColorText()));
    EXPECT_EQ(grey.R, grey.G);
    EXPECT_EQ(grey.G, grey.B);
    EXPECT_EQ(ColorBrightness(RgbToColor(grey)), brightness);
    EXPECT_EQ(EditsColorText(), form->GetColorText());

    // A grey has no hue to go back to.
    form->trbSaturation->setValue(75);
    const TColorRGB tinted = ColorToRgb(HtmlToColor(form->GetColorText()));
    EXPECT_EQ(tinted.R, tinted.B);
    EXPECT_LT(tinted.G, tinted.R);

    form->SetColorText(QStringLiteral("#804020"));
    // Raising brightness on #804020 brings red to 255 and keeps the hue.
    form->trbBrightness->setValue(100);
    const TColorRGB bright = ColorToRgb(HtmlToColor(form->GetColorText()));
    EXPECT_EQ(bright.R, 255);
    EXPECT_EQ(ColorHue(RgbToColor(bright)), ColorHue(HtmlToColor(u"#804020")));
}

TEST_F(ColorPickerTest, TheSwatchShowsTheColourAndTheFollowerHearsEveryChange)
{
    QStringList followed;
    form->SetColorText(QStringLiteral("#336699"));
    // The follower starts after the colour is set, so #336699 itself is not reported. Red 10 gives
    // #106699, typed 32 makes green 20 (#102099), and brightness 0 gives #000000. The typed "x"
    // and the filter text change no colour and report nothing.
    form->SetSelectionFollower([&](const QString& text) { followed.append(text); });
    form->SetRed(0x10);
    Type(*form->edtGreen, QStringLiteral("32"));
    Type(*form->edtGreen, QStringLiteral("x"));
    form->edtFilter->setText(QStringLiteral("a"));
    form->trbBrightness->setValue(0);
    EXPECT_EQ(followed, QStringList({ "#106699", "#102099", "#000000" }));

    form->SetColorText(QStringLiteral("#336699"));
    // The swatch is grabbed and sampled at a point inside its painted area.
    EXPECT_EQ(form->shaColor->grab().toImage().pixelColor(60, 60), QColor(0x33, 0x66, 0x99));

    // Random colours: a click on the swatch sets all three channels, a double click on an edit
    // its own channel.
    followed.clear();
    // One press and release on the swatch picks one random colour, and the follower hears exactly
    // one change.
    SendMouse(*form->shaColor, QEvent::MouseButtonPress);
    SendMouse(*form->shaColor, QEvent::MouseButtonRelease);
    ASSERT_EQ(followed.size(), 1);
    EXPECT_EQ(followed.last(), form->GetColorText());
    EXPECT_EQ(EditsColorText(), form->GetColorText());
    const QString blue = form->edtBlue->text();
    // A double click on the green edit randomises green only, so blue's text must be unchanged.
    SendMouse(*form->edtGreen, QEvent::MouseButtonDblClick);
    ASSERT_EQ(followed.size(), 2);
    EXPECT_EQ(followed.last(), form->GetColorText());
    EXPECT_EQ(EditsColorText(), form->GetColorText());
    EXPECT_EQ(form->edtBlue->text(), blue);
}

TEST_F(ColorPickerTest, ConfirmAndCancelSetTheResult)
{
    // Confirmed is false until the confirm button is clicked. Confirming also accepts the dialog,
    // and cancel clears Confirmed again.
    EXPECT_FALSE(form->Confirmed);
    form->btnConfirm->click();
    EXPECT_TRUE(form->Confirmed);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    form->btnCancel->click();
    EXPECT_FALSE(form->Confirmed);
    EXPECT_TRUE(form->btnConfirm->isDefault());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Choose a color"));
}

TEST_F(ColorPickerTest, SamplingStopsWhenTheFocusGoes)
{
    // Offscreen there is no screen to read.
    EXPECT_FALSE(form->actPicker->isEnabled());
    EXPECT_TRUE(form->actPicker->toolTip().contains(QStringLiteral("offscreen")));
    EXPECT_EQ(form->actPicker->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    // While picking, the screen is sampled every 100 ms.
    EXPECT_EQ(form->timPicker->interval(), 100);
    EXPECT_FALSE(form->timPicker->isActive());

    form->SetPicking(true);
    EXPECT_TRUE(form->timPicker->isActive());
    // The whole program losing the focus stops sampling.
    QEvent leftProgram(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &leftProgram);
    EXPECT_FALSE(form->timPicker->isActive());

    form->SetPicking(true);
    // An activation change on the form alone stops it as well.
    QEvent otherWindow(QEvent::ActivationChange);
    QCoreApplication::sendEvent(form.get(), &otherWindow);
    EXPECT_FALSE(form->timPicker->isActive());
}

TEST_F(ColorPickerTest, OnlyThePositionIsKept)
{
    // The first form is freed before the values are written, so whatever its destruction saves is
    // overwritten by them.
    form.reset();
    IniWriteInteger(QStringLiteral("form_col"), QStringLiteral("win_left"), 40);
    IniWriteInteger(QStringLiteral("form_col"), QStringLiteral("win_top"), 30);
    form = std::make_unique<TfrmColor>();
    // The left and top come from the settings, while the size is the form's own 668 by 249.
    EXPECT_EQ(form->geometry(), QRect(40, 30, 668, 249));
    form->move(50, 35);
    // Position is saved on destruction even while sampling is on.
    form->SetPicking(true);
    form.reset();
    EXPECT_EQ(IniReadInteger(QStringLiteral("form_col"), QStringLiteral("win_left"), 0), 50);
    EXPECT_EQ(IniReadInteger(QStringLiteral("form_col"), QStringLiteral("win_top"), 0), 35);
    // The "none" default proves that width, height and the maximized state were never written.
    for (const char* key : { "win_width", "win_height", "maximized" })
        EXPECT_EQ(IniReadString(QStringLiteral("form_col"), QString::fromLatin1(key), QStringLiteral("none")),
            QStringLiteral("none"))
            << key;
}

} // namespace
