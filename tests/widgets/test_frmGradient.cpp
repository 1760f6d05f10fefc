// The gradient picker driven offscreen, its colour dialogs answered by a runner: the controls a
// loaded text sets and the text "Confirm" gives back, the shape buttons, the mode switch, the list
// of colours, and the preview painted by the deck's own gradient fill.
#include "widgets/u_frmGradient.h"

#include "WidgetsEnvironment.h"
#include "cardbuild/u_TDeck_DrawGradient.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmColor.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Reads the middle colours in row order. The start and end colours sit on btnPickStart and
// btnPickEnd, not in this list.
QStringList ListOf(const TfrmGradient& form)
{
    QStringList colors;
    for (int i = 0; i < form.lbColors->count(); ++i)
        colors.append(form.lbColors->item(i)->text());
    return colors;
}

// Each modal dialog opened during a test goes to this fixture's runner instead of a real event
// loop. TearDown puts the earlier runner back.
class FrmGradientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        // A colour dialog records the colour it opened with, takes NextColor and confirms. A
        // gradient dialog is handed to Drive, and the runner reports whether Drive accepted it.
        // Any other dialog gets false.
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            if (auto* colors = dynamic_cast<TfrmColor*>(&dialog)) {
                ShownColors.append(colors->GetColorText());
                colors->SetColorText(NextColor);
                colors->btnConfirm->click();
                return true;
            }
            if (auto* gradient = dynamic_cast<TfrmGradient*>(&dialog)) {
                Drive(*gradient);
                // This is true only when Drive clicked Confirm, so a Cancel in Drive makes
                // PickGradient return std::nullopt.
                return gradient->result() == QDialog::Accepted;
            }
            return false;
        });
    }
    // Restoring the earlier runner keeps this fixture's lambda, which captures this, from
    // outliving the fixture.
    void TearDown() override { SetDialogRunner(m_previous); }

    ScopedSettingsFolder m_settings;
    DialogRunner m_previous;
    // Every colour dialog answers with this value unless a test sets another one before the click.
    QString NextColor = u"#123456"_s;
    QStringList ShownColors;
    // Must be set before each PickGradient call. Calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(TfrmGradient&)> Drive;
};

TEST_F(FrmGradientTest, LoadedTextSetsTheControlsAndConfirmGivesItBack)
{
    struct Case {
        const char16_t* text;
        QStringList colors;
        int mode, angle, percent, stripes;
        bool noContinuity;
    };
    // The text lists the end colour first and the start colour last, and the middle colours appear
    // in reverse list order. So "#0000FF#00FF00#FF0000@90" gives end #0000FF, start #FF0000, list
    // {#00FF00} and angle 90. The second case has no "@" and expects random mode with 30 percent,
    // three stripes and the no-continuity box.
    const Case cases[] = {
        { u"#0000FF#00FF00#FF0000@90", { u"#00FF00"_s }, 0, 90, 0, 0, false },
        { u"#0000FF#FF0000\u00E7\u00E7\u00E7!%30", {}, 1, 0, 30, 3, true },
        { u"#0000FF#FFFF00#FF0000@405", { u"#FFFF00"_s }, 0, 405, 0, 0, false },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        Drive = [&](TfrmGradient& form) {
            EXPECT_EQ(form.btnPickStart->text(), u"#FF0000") << text.toStdString();
            EXPECT_EQ(form.btnPickEnd->text(), u"#0000FF") << text.toStdString();
            EXPECT_EQ(ListOf(form), c.colors) << text.toStdString();
            EXPECT_EQ(form.rgRandom->ItemIndex(), c.mode) << text.toStdString();
            EXPECT_EQ(form.speAngle->value(), c.angle) << text.toStdString();
            EXPECT_EQ(form.spePerc->value(), c.percent) << text.toStdString();
            EXPECT_EQ(form.speStripes->value(), c.stripes) << text.toStdString();
            EXPECT_EQ(form.cboNoCont->isChecked(), c.noContinuity) << text.toStdString();
            form.btnConfirm->click();
        };
        // A Confirm with nothing changed must give back the very text it was given. The angle 405,
        // for example, is not reduced to 45.
        EXPECT_EQ(TfrmGradient::PickGradient(nullptr, text, nullptr), std::optional<QString>(text))
            << text.toStdString();
    }
}

TEST_F(FrmGradientTest, ShapeButtonsAndModeChooseTheMarks)
{
    struct Case {
        const char* button; // nullptr: none pressed
        bool random;
        const char16_t* expected;
    };
    // With no text loaded, the start is #FF0000 and the end is #0000FF. Radial writes @360, conic
    // writes @364, and with no shape pressed the default angle 0 is written.
    const Case cases[] = {
        { "btnGradRadial", false, u"#0000FF#FF0000@360" },
        { "btnGradConic", false, u"#0000FF#FF0000@364" },
        { nullptr, false, u"#0000FF#FF0000@0" },
        // Random with every value at its default: the colours alone.
        { nullptr, true, u"#0000FF#FF0000" },
    };
    for (const Case& c : cases) {
        Drive = [&](TfrmGradient& form) {
            // Buttons are found by object name. A null name means no shape button is pressed.
            if (c.button)
                form.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            // Random mode enables the percent box and disables the angle and shape buttons. The
            // checks below follow this mode switch in both directions.
            form.rgRandom->SetItemIndex(c.random ? 1 : 0);
            EXPECT_EQ(form.spePerc->isEnabled(), c.random);
            EXPECT_EQ(form.speAngle->isEnabled(), !c.random);
            EXPECT_EQ(form.btnGradRadial->isEnabled(), !c.random);
            form.btnConfirm->click();
        };
        EXPECT_EQ(TfrmGradient::PickGradient(nullptr, QString(), nullptr), QString::fromUtf16(c.expected));
    }
    // Cancel gives std::nullopt even though a starting text was loaded.
    Drive = [](TfrmGradient& form) { form.btnCancel->click(); };
    EXPECT_EQ(TfrmGradient::PickGradient(nullptr, u"#0000FF#FF0000@90"_s, nullptr), std::nullopt);
}

TEST_F(FrmGradientTest, ReverseExchangesTheEndsAndTurnsTheList)
{
    TfrmGradient form;
    // Loaded directly, so no dialog runner is involved. The text's end-first order puts #AAAAAA at
    // the start and #DDDDDD at the end.
    form.LoadGradientNotation(u"#DDDDDD#CCCCCC#BBBBBB#AAAAAA@0"_s);
    ASSERT_EQ(ListOf(form), (QStringList { u"#BBBBBB"_s, u"#CCCCCC"_s }));
    form.btnReverse->click();
    EXPECT_EQ(form.btnPickStart->text(), u"#DDDDDD");
    EXPECT_EQ(form.btnPickEnd->text(), u"#AAAAAA");
    EXPECT_EQ(ListOf(form), (QStringList { u"#CCCCCC"_s, u"#BBBBBB"_s }));
    // After the swap the end is #AAAAAA, so the text starts with it. The reversed list then reads
    // back in text order.
    EXPECT_EQ(form.GradientText(), u"#AAAAAA#BBBBBB#CCCCCC#DDDDDD@0");
}

TEST_F(FrmGradientTest, ListButtonsAddBeforeTheSelectionMoveAndDelete)
{
    TfrmGradient form;
    form.LoadGradientNotation(u"#0000FF#222222#111111#FF0000@0"_s);
    // Nothing selected: appended, the colour dialog starting at black.
    NextColor = u"#333333"_s;
    // With no row selected, the new colour goes to the end of the list. The dialog opens at
    // #000000 rather than at a list colour.
    form.btnAdd->click();
    EXPECT_EQ(ShownColors, QStringList { u"#000000"_s });
    EXPECT_EQ(ListOf(form), (QStringList { u"#111111"_s, u"#222222"_s, u"#333333"_s }));
    form.lbColors->setCurrentRow(0);
    NextColor = u"#444444"_s;
    // With row 0 selected, the new colour is inserted before that row instead of being appended.
    form.btnAdd->click();
    EXPECT_EQ(ListOf(form), (QStringList { u"#444444"_s, u"#111111"_s, u"#222222"_s, u"#333333"_s }));

    form.lbColors->setCurrentRow(0);
    // Move up on the first row changes nothing. Move down swaps the row with the next one, and the
    // selection follows it to row 1.
    form.btnMoveUp->click(); // at the top: nothing
    form.btnMoveDown->click();
    EXPECT_EQ(ListOf(form), (QStringList { u"#111111"_s, u"#444444"_s, u"#222222"_s, u"#333333"_s }));
    EXPECT_EQ(form.lbColors->currentRow(), 1);
    // Deletes the selected row, which is #444444 after the move.
    form.btnRemove->click();
    EXPECT_EQ(ListOf(form), (QStringList { u"#111111"_s, u"#222222"_s, u"#333333"_s }));

    // A double click picks a new colour for the item, starting at its own.
    ShownColors.clear();
    NextColor = u"#555555"_s;
    // The signal is emitted directly, so no mouse geometry or shown window is needed.
    Q_EMIT form.lbColors->itemDoubleClicked(form.lbColors->item(1));
    EXPECT_EQ(ShownColors, QStringList { u"#222222"_s });
    EXPECT_EQ(ListOf(form), (QStringList { u"#111111"_s, u"#555555"_s, u"#333333"_s }));

    // The start and end buttons open the picker on their colour.
    ShownColors.clear();
    NextColor = u"#00FF00"_s;
    form.btnPickStart->click();
    EXPECT_EQ(ShownColors, QStringList { u"#FF0000"_s });
    // The start button replaced #FF0000 with #00FF00, which is written last. The list {#111111,
    // #555555, #333333} is written reversed between the two ends.
    EXPECT_EQ(form.GradientText(), u"#0000FF#333333#555555#111111#00FF00@0");
}

TEST_F(FrmGradientTest, PreviewIsTheDecksGradientFill)
{
    TDeck deck;
    // The preview uses this deck setting, so the expected image must be drawn from the same deck.
    deck.GradientCompression = 2;
    for (const QString& text : { u"#0000FF#00FF00#FF0000@30"_s, u"#0000FF#FF0000@362"_s }) {
        TfrmGradient form;
        form.SetDeck(&deck);
        form.LoadGradientNotation(text);
        // The preview is a 249×145 RGB32 image. The reference is drawn over its whole area on a
        // black background.
        QImage expected(249, 145, QImage::Format_RGB32);
        expected.fill(Qt::black);
        DrawGradient(deck, expected, 0, 0, 249, 145, text, false, 0);
        ASSERT_EQ(form.PreviewImage().size(), expected.size());
        // Compared pixel by pixel. Any drift between the form's preview and DrawGradient fails
        // here.
        EXPECT_EQ(form.PreviewImage(), expected) << text.toStdString();
        // The picture shown is the preview bitmap.
        EXPECT_EQ(form.imGradient->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }
    // Looking at a gradient leaves the deck's last colour as the script left it.
    deck.LastColor = u"#ABCDEF"_s;
    // A fresh form, so the check covers loading alone with the deck already holding #ABCDEF.
    TfrmGradient form;
    form.SetDeck(&deck);
    form.LoadGradientNotation(u"#0000FF#00FF00#FF0000@30"_s);
    EXPECT_EQ(deck.LastColor, u"#ABCDEF");
}

} // namespace
