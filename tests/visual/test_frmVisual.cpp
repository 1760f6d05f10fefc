// The visual editor window: the card area, grid and rulers drawn on the view, zoom, the card
// counter, confirming and cancelling with their settings, and the tool box.
#include "visual/u_frmVisual.h"

#include "VisualEditorFixture.h"

#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"
#include "widgets/u_LayerView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr QRgb Red = 0xFFFF0000;

const char* const VisualKeys[] = { "vis_show_hruler", "vis_show_vruler", "vis_show_grid", "vis_steph_grid",
    "vis_stepv_grid", "vis_snap_posi", "vis_snap_size", "vis_snap_posi_all", "vis_snap_size_all" };

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Runs of dark pixels along one row (horizontal) or column of the picture, within [from, to).
int DarkRuns(const QImage& picture, bool alongRow, int line, int from, int to)
{
    int runs = 0;
    bool inRun = false;
    for (int i = from; i < to; ++i) {
        const bool dark = IsDark(alongRow ? picture.pixel(i, line) : picture.pixel(line, i));
        runs += dark && !inRun;
        inRun = dark;
    }
    return runs;
}

// Runs of positions along the ruler where some pixel of the band [bandFrom, bandTo) across it
// is dark: one run per number printed beside a tick.
int DarkBands(const QImage& picture, bool horizontal, int bandFrom, int bandTo)
{
    const int length = horizontal ? picture.width() : picture.height();
    int runs = 0;
    bool inRun = false;
    for (int i = 0; i < length; ++i) {
        bool dark = false;
        for (int j = bandFrom; j < bandTo && !dark; ++j)
            dark = IsDark(horizontal ? picture.pixel(i, j) : picture.pixel(j, i));
        runs += dark && !inRun;
        inRun = dark;
    }
    return runs;
}

void Wheel(TfrmVisual& window, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.imWork->viewport(), &event);
}

TEST_F(VisualEditor, CardLayerTakesAHundredPixelsACentimetreWhenItFitsElseWholeHundreds)
{
    const struct {
        double WidthCm, HeightCm;
        float Width, Height;
    } cases[] = {
        { 6, 9, 600, 900 }, { 0, 0, 600, 900 }, // no size: 6 x 9 cm
        { 6.5, 9, 650, 900 }, { 10, 12, 750, 900 }, // too high: fitted from the height
        { 20, 10, 700, 350 }, // too wide: fitted from the width
    };
    for (const auto& c : cases) {
        const auto window = Open(c.WidthCm, c.HeightCm);
        EXPECT_EQ(window->CardObject->Width(), c.Width) << c.WidthCm << " x " << c.HeightCm;
        EXPECT_EQ(window->CardObject->Height(), c.Height) << c.WidthCm << " x " << c.HeightCm;
        EXPECT_EQ(window->CardObject->Left(), 0);
        EXPECT_EQ(window->CardObject->Top(), 0);
    }
}

TEST_F(VisualEditor, CardAreaIsWhiteAndPercentagesRoundHalvesToEven)
{
    const auto window = Open();
    EXPECT_EQ(Render(*window).pixel(300, 450), 0xFFFFFFFF);
    EXPECT_EQ(window->PixelToPercentX(3), 0); // 0.5
    EXPECT_EQ(window->PixelToPercentX(9), 2); // 1.5
    EXPECT_EQ(window->PixelToPercentY(450), 50);
    EXPECT_EQ(window->PercentToPixelX(12.5), 75);
    EXPECT_EQ(window->PercentToPixelY(0.5 / 9), 0); // 0.5 pixel
    EXPECT_EQ(window->cboLabNam->count(), 2);
    EXPECT_EQ(window->cboLabRng->itemText(1), "COST");
    EXPECT_EQ(window->LabelValues, QStringList({ "a|b", "1|2" }));
}

TEST_F(VisualEditor, GridMarksTheInnerPointsWithRedCrosses)
{
    const auto window = Open();
    window->cboShowGrid->setChecked(true);
    window->edtStepHGrid->setText("3");
    window->edtStepVGrid->setText("2");
    const QImage picture = Render(*window);

    // Arm 6 pixels: 600 div 100.
    const QRect crosses[] = { QRect(194, 444, 13, 13), QRect(394, 444, 13, 13) };
    for (const QRect& cross : crosses) {
        const QPoint centre = cross.center();
        for (const int d : { -6, 0, 6 }) {
            EXPECT_EQ(picture.pixel(centre.x() + d, centre.y()), Red) << centre.x() << " " << d;
            EXPECT_EQ(picture.pixel(centre.x(), centre.y() + d), Red) << centre.x() << " " << d;
        }
        EXPECT_NE(picture.pixel(centre.x() - 7, centre.y()), Red);
        EXPECT_NE(picture.pixel(centre.x() + 1, centre.y() + 1), Red);
    }
    int red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (row[x] != Red)
                continue;
            ++red;
            EXPECT_TRUE(crosses[0].contains(x, y) || crosses[1].contains(x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(red, 2 * 25);

    window->cboShowGrid->setChecked(false);
    EXPECT_NE(Render(*window).pixel(200, 450), Red);
}

TEST_F(VisualEditor, UnusableStepsCountAsTen)
{
    const auto window = Open();
    window->cboShowGrid->setChecked(true);
    window->edtStepHGrid->setText("10");
    window->edtStepVGrid->setText("10");
    const QImage ten = Render(*window);
    EXPECT_EQ(ten.pixel(60, 90), Red);
    for (const char* text : { "abc", "0", "-1", "1e300", "601", "", "2,5" }) {
        window->edtStepHGrid->setText(QString::fromLatin1(text));
        EXPECT_EQ(TfrmVisual::GridStep(QString::fromLatin1(text), 600), 10) << text;
        EXPECT_TRUE(Render(*window) == ten) << text;
    }
    EXPECT_EQ(TfrmVisual::GridStep("2.5", 600), 2.5);
    EXPECT_EQ(TfrmVisual::GridStep("600", 600), 600);
}

TEST_F(VisualEditor, RulerHasTenthHalfAndWholeTicks)
{
    const auto window = Open(6.5, 9);
    window->cboHRuler->setChecked(true);
    const QImage picture = Render(*window);
    // Thickness 45: tenths 11, halves 15 and wholes 22 pixels long.
    EXPECT_EQ(DarkRuns(picture, true, 0, 0, 650), 65);
    EXPECT_EQ(DarkRuns(picture, true, 12, 0, 650), 13);
    EXPECT_EQ(DarkRuns(picture, true, 18, 0, 650), 6);
    EXPECT_TRUE(IsDark(picture.pixel(649, 0)));
    EXPECT_TRUE(IsDark(picture.pixel(99, 21)));
    EXPECT_FALSE(IsDark(picture.pixel(99, 22)));
    EXPECT_EQ(DarkBands(picture, true, 22, 45), 6);
    EXPECT_EQ(DarkRuns(picture, false, 0, 46, 900), 0); // no vertical ruler

    window->cboHRuler->setChecked(false);
    EXPECT_EQ(DarkRuns(Render(*window), true, 0, 0, 650), 0);
}

TEST_F(VisualEditor, InchDeckRulersCountInches)
{
    deck.Units = 2;
    const auto window = Open(6.35, 8.89);
    window->cboHRuler->setChecked(true);
    const QImage across = Render(*window);
    EXPECT_EQ(DarkRuns(across, true, 18, 0, 635), 2);
    EXPECT_EQ(DarkBands(across, true, 22, 45), 2);

    window->cboHRuler->setChecked(false);
    window->cboVRuler->setChecked(true);
    const QImage down = Render(*window);
    EXPECT_EQ(DarkRuns(down, false, 18, 0, 889), 3);
    EXPECT_EQ(DarkBands(down, false, 22, 45), 3);
}

TEST_F(VisualEditor, CardLabelAndNavigationFollowTheCurrentCard)
{
    const auto window = Open();
    EXPECT_EQ(window->labCard->text(), "1 / 1");
    EXPECT_FALSE(window->btnNextCard->isEnabled());
    window->SetCardCount(3);
    const struct {
        int32_t Card;
        const char* Label;
        bool Back, Forward;
    } cases[] = { { 1, "1 / 3", false, true }, { 2, "2 / 3", true, true }, { 3, "3 / 3", true, false } };
    for (const auto& c : cases) {
        window->SetCurrentCard(c.Card);
        EXPECT_EQ(window->labCard->text(), c.Label);
        EXPECT_EQ(window->btnFirstCard->isEnabled(), c.Back) << c.Card;
        EXPECT_EQ(window->btnPriorCard->isEnabled(), c.Back) << c.Card;
        EXPECT_EQ(window->btnNextCard->isEnabled(), c.Forward) << c.Card;
        EXPECT_EQ(window->btnLastCard->isEnabled(), c.Forward) << c.Card;
    }
}

TEST_F(VisualEditor, WheelZoomsWithinTheBarsLimits)
{
    const auto window = Open();
    EXPECT_EQ(window->imWork->Zoom(), 1);
    Wheel(*window, -120);
    EXPECT_DOUBLE_EQ(window->imWork->Zoom(), 1 / 1.1);
    EXPECT_EQ(window->trbZoom->value(), 9);
    for (int i = 0; i < 40; ++i)
        Wheel(*window, -120);
    EXPECT_DOUBLE_EQ(window->imWork->Zoom(), 0.2);
    EXPECT_EQ(window->trbZoom->value(), 2);
    for (int i = 0; i < 60; ++i)
        Wheel(*window, 120);
    EXPECT_DOUBLE_EQ(window->imWork->Zoom(), 10);
    EXPECT_EQ(window->trbZoom->value(), 100);
    Wheel(*window, -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window->imWork->Zoom(), 10);

    window->btnZoomReset->click();
    EXPECT_EQ(window->imWork->Zoom(), 1);
    EXPECT_EQ(window->trbZoom->value(), 10);
    window->trbZoom->setValue(25);
    EXPECT_DOUBLE_EQ(window->imWork->Zoom(), 2.5);
}

TEST_F(VisualEditor, CancelAsksOnlyAfterChangesAndStaysOpenOnNo)
{
    {
        RecordedMessages messages;
        const auto window = Open();
        window->show();
        window->btnCancel->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(messages.Asked.isEmpty());
        EXPECT_FALSE(window->Confirmed);
    }
    for (const MessageAnswer answer : { MessageAnswer::No, MessageAnswer::Yes }) {
        RecordedMessages messages(answer);
        const auto window = Open();
        window->Modified = true;
        window->show();
        window->btnCancel->click();
        EXPECT_EQ(messages.Asked, QStringList { "Are you sure?" });
        EXPECT_EQ(window->isVisible(), answer == MessageAnswer::No);
        EXPECT_FALSE(window->Confirmed);
    }
}

TEST_F(VisualEditor, ClosingOtherwiseAsksWhetherToSave)
{
    const struct {
        MessageAnswer Answer;
        bool Open, Confirmed;
    } cases[] = { { MessageAnswer::Cancel, true, false }, { MessageAnswer::Yes, false, true },
        { MessageAnswer::No, false, false } };
    for (const auto& c : cases) {
        IniEraseSection("form_vis");
        RecordedMessages messages(c.Answer);
        const auto window = Open();
        window->show();
        window->close();
        EXPECT_EQ(messages.Asked, QStringList { "Do you want to save changes?" });
        EXPECT_EQ(window->isVisible(), c.Open);
        EXPECT_EQ(window->Confirmed, c.Confirmed);
        EXPECT_EQ(IniReadString("form_vis", "vis_show_grid", "absent") != "absent", c.Confirmed);
        window->CloseConfirmed = true;
    }
}

TEST_F(VisualEditor, ConfirmWritesTheNineKeysAndCancelNone)
{
    {
        RecordedMessages messages;
        const auto window = Open();
        window->cboShowGrid->setChecked(true);
        window->btnCancel->click();
        for (const char* key : VisualKeys)
            EXPECT_EQ(IniReadString("form_vis", key, "absent"), "absent") << key;
    }
    {
        IniEraseSection("form_vis");
        RecordedMessages messages;
        const auto window = Open();
        window->cboHRuler->setChecked(true);
        window->cboSnapSizeAll->setChecked(true);
        window->edtStepHGrid->setText("3");
        window->edtStepVGrid->setText("2.5");
        window->btnConfirm->click();
        EXPECT_TRUE(window->Confirmed);
        EXPECT_TRUE(window->CloseConfirmed);
        EXPECT_TRUE(messages.Asked.isEmpty());
        const QStringList expected = { "1", "0", "0", "3", "2.5", "0", "0", "0", "1" };
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(IniReadString("form_vis", VisualKeys[i], "absent"), expected[i]) << VisualKeys[i];
        EXPECT_EQ(IniReadString("form_vis", "vis_update", "absent"), "absent");
    }
    // The next window starts from what was confirmed; its tear-down keeps "Real-time update".
    {
        const auto window = Open();
        EXPECT_TRUE(window->cboHRuler->isChecked());
        EXPECT_EQ(window->edtStepVGrid->text(), "2.5");
        EXPECT_TRUE(window->cboVisualUpdate->isChecked());
        window->cboVisualUpdate->setChecked(false);
    }
    EXPECT_FALSE(IniReadBool("form_vis", "vis_update", true));
}

TEST_F(VisualEditor, ToolBoxHasThirtyNineButtonsInTwentyRows)
{
    const auto window = Open();
    window->show();
    const QList<QToolButton*> buttons = window->scbTools->widget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 39);
    std::set<int> tops;
    std::set<int> lefts;
    for (const QToolButton* button : buttons) {
        tops.insert(button->y());
        lefts.insert(button->x());
        EXPECT_EQ(button->height(), window->scbTools->viewport()->height() / 21);
    }
    EXPECT_EQ(tops.size(), 20u);
    EXPECT_EQ(lefts.size(), 2u);
    EXPECT_EQ(buttons.front()->text(), "Brush");
    EXPECT_EQ(buttons.back()->text(), "Vector");
    EXPECT_FALSE(buttons.front()->icon().isNull());
}

TEST_F(VisualEditor, ReadBlockFillsTheCommandListAndWritesBack)
{
    const auto window = Open();
    window->LoadBlock("RECTANGLE=1,0,0,50%,50%,#FF0000\n");
    ASSERT_EQ(window->clbCommands->count(), 1);
    EXPECT_EQ(window->clbCommands->item(0)->text(), "Rectangle");
    EXPECT_EQ(window->clbCommands->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(window->BlockText().contains("RECTANGLE=")) << window->BlockText().toStdString();
}

TEST_F(VisualEditorObjects, ObjectsShowTheirPreviewsAtTheirPlaces)
{
    const auto window = OpenBlock("EDGE=1-3,SOLID\nBRUSH=1-3,SOLID\nRECTANGLE=,10%,10%,50%,50%,#FF0000\n");
    ASSERT_EQ(window->Block().Objects.size(), 3u);
    const TVisualObject& rectangle = *window->Block().Objects[2];
    EXPECT_EQ(rectangle.Layer->Place(), (LayerPlace { 60, 90, 360, 540 }));
    const QImage shown = Render(*window);
    EXPECT_EQ(shown.pixel(200, 300), Red);
    EXPECT_EQ(shown.pixel(30, 30), 0xFFFFFFFF); // the card around it
}

TEST_F(VisualEditorObjects, ToolButtonsAddObjectsAtTheNextFreePlace)
{
    const auto window = OpenBlock("ELLIPSE=1-3,50%,50%,10%,10%,#00FF00\n");
    const auto button = [&](const QString& caption) {
        for (QToolButton* tool : window->scbTools->widget()->findChildren<QToolButton*>())
            if (tool->text() == caption)
                return tool;
        return static_cast<QToolButton*>(nullptr);
    };
    for (const char* caption : { "Rectangle", "Rectangle", "Rectangle", "Text" })
        button(caption)->click();
    EXPECT_TRUE(window->Modified);
    ASSERT_EQ(window->clbCommands->count(), 5);
    EXPECT_EQ(window->clbCommands->item(4)->text(), "Text");
    const auto& objects = window->Block().Objects;
    EXPECT_EQ(objects[3]->Layer->Place(), (LayerPlace { 240, 0, 360, 180 }));
    EXPECT_EQ(objects[4]->Layer->Place(), (LayerPlace { 0, 180, 600, 360 }));
    const QString text = window->BlockText();
    EXPECT_TRUE(text.contains("RECTANGLE=,0%,0%,20%,20%,#000000\nRECTANGLE=,20%,0%,20%,20%,#000000\n"))
        << text.toStdString();
    EXPECT_EQ(Render(*window).pixel(60, 90), 0xFF000000); // the new black rectangle
}

} // namespace
