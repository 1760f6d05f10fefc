// The range editor and the rectangle and point picker driven offscreen: the range text the
// buttons build, the standard placements in the script's unit, the number labels, sizing by
// buttons, wheel and handles, picking a point, the settings they keep and the close timer of
// "all".
#include "widgets/u_SizeableRect.h"
#include "widgets/u_frmWizRange.h"
#include "widgets/u_frmWizRect.h"

#include "WidgetsEnvironment.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"

#include <QCheckBox>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kMillimetres = 1;

void SendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const QPointF position(at);
    const Qt::MouseButtons held
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void Click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, button, at);
    SendMouse(widget, QEvent::MouseButtonRelease, button, at);
}

// Presses the left button at from, moves by offset and releases there.
void Drag(QWidget& widget, QPoint from, QPoint offset)
{
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, from);
    // The widget moves under the mouse: positions are in its coordinates at the time.
    const QPoint start = widget.pos();
    SendMouse(widget, QEvent::MouseMove, Qt::LeftButton, from + offset);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, from + offset - (widget.pos() - start));
}

// Returns whether the wheel turn was used up before the widget saw it.
bool TurnWheel(QWidget& widget, int delta)
{
    const QPointF at(2, 2);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    return QCoreApplication::sendEvent(&widget, &event) && event.isAccepted();
}

QPushButton& Button(QWidget& form, const char* name)
{
    auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return *button;
}

// ----- range editor -----

class RangeEditorTest : public ::testing::Test {
protected:
    void AddRange(const QString& from, const QString& to)
    {
        form.edtFrom->setText(from);
        form.edtTo->setText(to);
        form.btnAddRange->click();
    }
    void AddSingle(const QString& single)
    {
        form.edtSingle->setText(single);
        form.btnAddSingle->click();
    }
    TfrmWizRange form;
};

TEST_F(RangeEditorTest, SpansAndSinglesAreJoinedAsTyped)
{
    EXPECT_EQ(form.windowTitle(), u"Edit range");
    EXPECT_FALSE(form.Confirmed);
    AddRange(QStringLiteral("1"), QStringLiteral("10"));
    AddSingle(QStringLiteral("15"));
    AddRange(QStringLiteral("20"), QStringLiteral("18"));
    EXPECT_EQ(form.RangeText(), u"1-10,15,20-18");
    AddRange(QStringLiteral("[A]"), QStringLiteral("x+1"));
    EXPECT_EQ(form.RangeText(), u"1-10,15,20-18,[A]-x+1");
    form.btnConfirm->click();
    EXPECT_TRUE(form.Confirmed);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(RangeEditorTest, AnEmptyFieldAddsNothingAndTheFocusGoesBack)
{
    form.show();
    form.SetRange(QStringLiteral("3-5"));
    AddRange(QStringLiteral("1"), QString());
    AddRange(QString(), QStringLiteral("2"));
    EXPECT_EQ(form.RangeText(), u"3-5");
    EXPECT_EQ(form.focusWidget(), form.edtFrom);
    AddSingle(QString());
    EXPECT_EQ(form.RangeText(), u"3-5");
    EXPECT_EQ(form.focusWidget(), form.edtSingle);
    AddSingle(QStringLiteral("7"));
    EXPECT_EQ(form.RangeText(), u"3-5,7");
}

TEST_F(RangeEditorTest, ClearThenCancelLeavesTheCallersRange)
{
    QString callersRange = QStringLiteral("3-5");
    form.SetRange(callersRange);
    form.btnClear->click();
    EXPECT_EQ(form.RangeText(), QString());
    AddSingle(QStringLiteral("9"));
    EXPECT_EQ(form.RangeText(), u"9");
    form.btnCancel->click();
    EXPECT_FALSE(form.Confirmed);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    if (form.Confirmed)
        callersRange = form.RangeText();
    EXPECT_EQ(callersRange, u"3-5");
}

// ----- the sizeable rectangle -----

using Grip = SizeableRect::Grip;

TEST(SizeableRectTest, HandlesSitAtTheCornersAndTheMiddlesOfTheSides)
{
    const QSize size(100, 60);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(1, 1)), Grip::TopLeft);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(50, 2)), Grip::Top);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(98, 1)), Grip::TopRight);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(2, 30)), Grip::Left);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(97, 30)), Grip::Right);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(1, 58)), Grip::BottomLeft);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(50, 57)), Grip::Bottom);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(99, 59)), Grip::BottomRight);
    // Between the handles and inside, the rectangle moves.
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(25, 2)), Grip::Move);
    EXPECT_EQ(SizeableRect::GripAt(size, QPoint(50, 30)), Grip::Move);
}

TEST(SizeableRectTest, DraggingAGripMovesOnlyItsSides)
{
    const QRect start(10, 20, 40, 30);
    struct Case {
        Grip grip;
        QPoint offset;
        QRect expected;
    };
    const Case cases[] = {
        { Grip::Move, { 5, -5 }, { 15, 15, 40, 30 } },
        { Grip::Right, { 10, 7 }, { 10, 20, 50, 30 } },
        { Grip::Bottom, { 7, 10 }, { 10, 20, 40, 40 } },
        { Grip::TopLeft, { -5, -10 }, { 5, 10, 45, 40 } },
        { Grip::BottomRight, { -10, 5 }, { 10, 20, 30, 35 } },
        { Grip::TopRight, { 3, 4 }, { 10, 24, 43, 26 } },
        // Past the opposite side the rectangle keeps its least size.
        { Grip::Left, { 100, 0 }, { 50 - SizeableRect::kMinimumSize, 20, SizeableRect::kMinimumSize, 30 } },
        { Grip::Top, { 0, 100 }, { 10, 50 - SizeableRect::kMinimumSize, 40, SizeableRect::kMinimumSize } },
    };
    for (const Case& item : cases)
        EXPECT_EQ(SizeableRect::Dragged(start, item.grip, item.offset), item.expected) << int(item.grip);
}

TEST(SizeableRectTest, TheMouseResizesAndMovesItAndEachReleaseReportsAClick)
{
    QWidget parent;
    parent.resize(300, 300);
    SizeableRect box(&parent);
    box.setGeometry(10, 10, 100, 80);
    int clicks = 0;
    box.OnClick = [&clicks] { ++clicks; };
    parent.show();

    Drag(box, QPoint(98, 78), QPoint(20, 10));
    EXPECT_EQ(box.geometry(), QRect(10, 10, 120, 90));
    EXPECT_EQ(clicks, 1);
    Drag(box, QPoint(60, 45), QPoint(-5, 7));
    EXPECT_EQ(box.geometry(), QRect(5, 17, 120, 90));
    EXPECT_EQ(clicks, 2);
    Drag(box, QPoint(1, 1), QPoint(10, 20));
    EXPECT_EQ(box.geometry(), QRect(15, 37, 110, 70));
    Click(box, QPoint(50, 30), Qt::RightButton);
    EXPECT_EQ(clicks, 3);
}

// ----- rectangle and point picker -----

class RectanglePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        form = std::make_unique<TfrmWizRect>();
    }
    void TearDown() override { form.reset(); }

    // A card 6 x 9 cm in the script's millimetres.
    void LayOut(int32_t mode, double width = 6, double height = 9)
    {
        form->SetCardHeight(height);
        form->SetCardWidth(width);
        form->SetUnit(kMillimetres);
        form->SetMode(mode);
        form->LayoutCard();
    }
    QStringList Labels() const
    {
        return { form->lab1->text(), form->lab2->text(), form->lab3->text(), form->lab4->text() };
    }
    void ExpectValues(double x, double y, double w, double h) const
    {
        ASSERT_TRUE(form->X() && form->Y() && form->W() && form->H());
        EXPECT_DOUBLE_EQ(*form->X(), x);
        EXPECT_DOUBLE_EQ(*form->Y(), y);
        EXPECT_DOUBLE_EQ(*form->W(), w);
        EXPECT_DOUBLE_EQ(*form->H(), h);
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmWizRect> form;
};

TEST_F(RectanglePickerTest, FullCardInMillimetresAndItsLabels)
{
    LayOut(TfrmWizRect::RectangleMode);
    EXPECT_EQ(form->windowTitle(), u"Pick a rectangle");
    EXPECT_EQ(form->Decimals(), 2);
    // The tall card fills the work panel's height less the margins.
    EXPECT_EQ(form->shCard->geometry(), QRect(8, 8, 229, 344));
    Button(*form, "btnSet1").click();
    ExpectValues(0, 0, 60, 90);
    EXPECT_EQ(form->shRect->geometry(), form->shCard->geometry());
    form->tbDecimals->setValue(1);
    EXPECT_EQ(Labels(), (QStringList { "X = 000.0", "Y = 000.0", "W = 060.0", "H = 090.0" }));
    form->tbDecimals->setValue(0);
    EXPECT_EQ(form->lab3->text(), u"W = 060");
}

TEST_F(RectanglePickerTest, PlacementButtonsTakeTheirPartOfTheCard)
{
    LayOut(TfrmWizRect::RectangleMode);
    const double w0 = 60;
    const double h0 = 90;
    struct Case {
        const char* button;
        double x, y, w, h;
    };
    const Case cases[] = {
        { "btnSet1_2", w0 / 2, 0, w0 / 2, h0 },
        { "btnSet2_2", 0, h0 / 2, w0, h0 / 2 },
        { "btnSet4_3", 0, h0 / 2, w0 / 2, h0 / 2 },
        { "btnSet3_5", w0 / 3, h0 / 3, w0 / 3, h0 / 3 },
        { "btnSet3_9", w0 * 2 / 3, h0 * 2 / 3, w0 / 3, h0 / 3 },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.button);
        Button(*form, item.button).click();
        ExpectValues(item.x, item.y, item.w, item.h);
    }
    EXPECT_EQ(Button(*form, "btnSet3_9").text(), u"BR");
    // The last one, "BR", put the rectangle on the card's bottom-right ninth.
    const QRect card = form->shCard->geometry();
    EXPECT_EQ(form->shRect->geometry(), QRect(8 + 153, 8 + 229, 76, 115));
    EXPECT_EQ(card.right(), form->shRect->geometry().right());
}

TEST_F(RectanglePickerTest, TheRectangleStartsOnTheMiddleQuarterAndDraggingItPicks)
{
    LayOut(TfrmWizRect::RectangleMode, 9, 6);
    EXPECT_EQ(form->shCard->geometry(), QRect(8, 8, 344, 229));
    EXPECT_EQ(form->shRect->geometry(), QRect(8 + 86, 8 + 57, 172, 114));
    ExpectValues(22.5, 6 * 10 * 57 / 229.0, 45, 6 * 10 * 114 / 229.0);
    form->show();
    Drag(*form->shRect, QPoint(50, 50), QPoint(-86, -57));
    ExpectValues(0, 0, 45, 6 * 10 * 114 / 229.0);
}

TEST_F(RectanglePickerTest, TheCardIsWhiteAndTheRectangleOutlinedInBlack)
{
    LayOut(TfrmWizRect::RectangleMode);
    form->show();
    const QImage panel = form->pnWork->grab().toImage();
    const QRect box = form->shRect->geometry();
    EXPECT_EQ(QColor(panel.pixel(box.left() - 5, box.center().y())), QColor(Qt::white));
    EXPECT_EQ(QColor(panel.pixel(box.left() + SizeableRect::kHandleSize + 2, box.top())), QColor(Qt::black));
    // Inside, the card shows through.
    EXPECT_EQ(QColor(panel.pixel(box.center())), QColor(Qt::white));
    EXPECT_NE(QColor(panel.pixel(2, 2)), QColor(Qt::white));
}

TEST_F(RectanglePickerTest, EnlargeAndShrinkStepByTheLastDecimal)
{
    LayOut(TfrmWizRect::RectangleMode);
    Button(*form, "btnSet1").click();
    form->btnRectEnlarge->click();
    ExpectValues(-0.01, -0.01, 60.02, 90.02);
    EXPECT_EQ(form->lab3->text(), u"W = 060.02");
    form->tbDecimals->setValue(0);
    form->btnRectShrink->click();
    ExpectValues(0.99, 0.99, 58.02, 88.02);
}

TEST_F(RectanglePickerTest, TheWheelSizesWhileThePickerLivesAndEachPickerGivesBackOnlyItsOwn)
{
    LayOut(TfrmWizRect::RectangleMode);
    Button(*form, "btnSet1").click();
    // Towards the user enlarges, wherever the pointer stands.
    EXPECT_TRUE(TurnWheel(*form->btnConfirm, -120));
    ExpectValues(-0.01, -0.01, 60.02, 90.02);
    {
        // The picker opened last takes the turns while it lives.
        TfrmWizRect other;
        EXPECT_TRUE(TurnWheel(*form->pnWork, 120));
        ExpectValues(-0.01, -0.01, 60.02, 90.02);
    }
    EXPECT_TRUE(TurnWheel(*form->pnWork, 120));
    ExpectValues(0, 0, 60, 90);
    form.reset();
    QWidget plain;
    EXPECT_FALSE(TurnWheel(plain, 120));
}

TEST_F(RectanglePickerTest, InPointModeAClickSetsOnlyXAndY)
{
    LayOut(TfrmWizRect::PointMode);
    EXPECT_EQ(form->windowTitle(), u"Pick a point");
    EXPECT_EQ(form->shRect, nullptr);
    EXPECT_EQ(Labels(), (QStringList { "", "", "", "" }));
    form->show();
    Click(*form->shCard, QPoint(229, 344));
    ASSERT_TRUE(form->X() && form->Y());
    EXPECT_DOUBLE_EQ(*form->X(), 60);
    EXPECT_DOUBLE_EQ(*form->Y(), 90);
    EXPECT_FALSE(form->W() || form->H());
    EXPECT_EQ(Labels(), (QStringList { "X = 060.00", "Y = 090.00", "", "" }));
    // Only the left button picks.
    Click(*form->shCard, QPoint(0, 0), Qt::RightButton);
    EXPECT_DOUBLE_EQ(*form->X(), 60);
    // A placement sets W and H without showing them.
    Button(*form, "btnSet1_2").click();
    EXPECT_EQ(Labels(), (QStringList { "X = 030.00", "Y = 000.00", "", "" }));
}

TEST_F(RectanglePickerTest, AClickOnTheCardPicksNothingInRectangleMode)
{
    LayOut(TfrmWizRect::RectangleMode);
    Button(*form, "btnSet1").click();
    Click(*form->shCard, QPoint(100, 100));
    ExpectValues(0, 0, 60, 90);
}

TEST_F(RectanglePickerTest, AValueNotGivenStaysUnset)
{
    LayOut(TfrmWizRect::PointMode);
    form->SetX(5);
    EXPECT_EQ(Labels(), (QStringList { "X = 005.00", "", "", "" }));
    EXPECT_FALSE(form->Y().has_value());
    // Sizing changes only the values that are there.
    form->btnRectEnlarge->click();
    EXPECT_DOUBLE_EQ(*form->X(), 4.99);
    EXPECT_FALSE(form->Y().has_value());
}

TEST_F(RectanglePickerTest, ShowCardShowsTheCardViewsPictureOnlyWhenThereIsOne)
{
    LayOut(TfrmWizRect::PointMode);
    form->show();
    form->cbShowCard->setChecked(true);
    EXPECT_FALSE(form->imgCard->isVisible());
    QImage card(60, 90, QImage::Format_RGB32);
    card.fill(Qt::red);
    form->SetCardImage(card);
    EXPECT_TRUE(form->imgCard->isVisible());
    EXPECT_EQ(form->imgCard->geometry(), form->shCard->geometry());
    EXPECT_EQ(
        QColor(form->pnWork->grab().toImage().pixel(form->shCard->geometry().center())), QColor(Qt::red));
    // The picture picks points as the card does.
    Click(*form->imgCard, QPoint(0, 344));
    EXPECT_DOUBLE_EQ(*form->X(), 0);
    EXPECT_DOUBLE_EQ(*form->Y(), 90);
    form->cbShowCard->setChecked(false);
    EXPECT_FALSE(form->imgCard->isVisible());
}

TEST_F(RectanglePickerTest, DecimalsAndShowCardAreKeptInTheirSection)
{
    form->tbDecimals->setValue(3);
    form->cbShowCard->setChecked(true);
    form.reset();
    const QString section = QStringLiteral("form_rec");
    EXPECT_EQ(IniReadInteger(section, QStringLiteral("Decimals"), -1), 3);
    EXPECT_TRUE(IniReadBool(section, QStringLiteral("ShowCard"), false));
    EXPECT_GT(IniReadInteger(section, QStringLiteral("win_width"), -1), 0);
    TfrmWizRect again;
    EXPECT_EQ(again.Decimals(), 3);
    EXPECT_TRUE(again.cbShowCard->isChecked());
}

TEST_F(RectanglePickerTest, AllConfirmsAndStartsTheWizardsCloseTimerOnce)
{
    QTimer close;
    close.setSingleShot(true);
    close.setInterval(0);
    int fired = 0;
    QEventLoop loop;
    QObject::connect(&close, &QTimer::timeout, &loop, [&] {
        ++fired;
        loop.quit();
    });
    form->SetCloseTimer(&close);
    form->btnConfirmAll->click();
    EXPECT_TRUE(form->Confirmed);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_TRUE(close.isActive());
    // A guard in case the timer never fires; the loop ends as soon as it does.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);

    form->btnCancel->click();
    EXPECT_FALSE(form->Confirmed);
    EXPECT_FALSE(close.isActive());
    form->btnConfirm->click();
    EXPECT_TRUE(form->Confirmed);
    EXPECT_FALSE(close.isActive());
}

TEST_F(RectanglePickerTest, AllWithoutAWizardOnlyConfirms)
{
    form->btnConfirmAll->click();
    EXPECT_TRUE(form->Confirmed);
}

TEST_F(RectanglePickerTest, AnEmptyCardGivesZerosInsteadOfFailing)
{
    LayOut(TfrmWizRect::RectangleMode, 0, 0);
    Button(*form, "btnSet1").click();
    ExpectValues(0, 0, 0, 0);
    form->btnRectEnlarge->click();
    EXPECT_EQ(form->shRect->geometry().topLeft(), QPoint(8, 8));
}

TEST(RectanglePickerTextTest, ValuesAreWrittenRoundedWithAPoint)
{
    EXPECT_EQ(TfrmWizRect::DecimalText(100.0 / 6, 2), u"16.67");
    EXPECT_EQ(TfrmWizRect::DecimalText(60.02, 1), u"60");
    EXPECT_EQ(TfrmWizRect::DecimalText(-0.01, 2), u"-0.01");
    EXPECT_EQ(TfrmWizRect::DecimalText(2.5, 0), u"2");
}

} // namespace
