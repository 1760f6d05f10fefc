#include "u_frmWizRect.h"

#include "u_DialogControls.h"
#include "u_EventHook.h"
#include "u_FormPlacement.h"
#include "u_SizeableRect.h"
#include "u_WheelHook.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Settings.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QString kWizRectForm = QStringLiteral("form_rec");
const QString kDecimalsKey = QStringLiteral("Decimals");
const QString kShowCardKey = QStringLiteral("ShowCard");

// The card keeps this margin to the work panel's sides.
constexpr int kCardMargin = 8;
constexpr int kWorkSize = 360;
constexpr int kMaxDecimals = 3;

const char* const kValuePrefixes[4] = { "X = ", "Y = ", "W = ", "H = " };

// A part of the card's width or height: size * Numerator / Denominator.
struct Part {
    int Numerator;
    int Denominator;
    double Of(double size) const { return size * Numerator / Denominator; }
};

struct Placement {
    const char* Name;
    const char* Caption;
    Part X, Y, W, H;
};

constexpr Part kNone { 0, 1 };
constexpr Part kWhole { 1, 1 };
constexpr Part kHalf { 1, 2 };
constexpr Part kThird { 1, 3 };
constexpr Part kTwoThirds { 2, 3 };

constexpr Placement kPlacements[] = {
    { "btnSet1", "Full card", kNone, kNone, kWhole, kWhole },
    { "btnSet1_1", "Half left", kNone, kNone, kHalf, kWhole },
    { "btnSet1_2", "Half rgt", kHalf, kNone, kHalf, kWhole },
    { "btnSet2_1", "Half top", kNone, kNone, kWhole, kHalf },
    { "btnSet2_2", "Half bottom", kNone, kHalf, kWhole, kHalf },
    { "btnSet4_1", "Top left", kNone, kNone, kHalf, kHalf },
    { "btnSet4_2", "Top rgt", kHalf, kNone, kHalf, kHalf },
    { "btnSet4_3", "Btm left", kNone, kHalf, kHalf, kHalf },
    { "btnSet4_4", "Btm rgt", kHalf, kHalf, kHalf, kHalf },
    { "btnSet3_1", "TL", kNone, kNone, kThird, kThird },
    { "btnSet3_2", "TC", kThird, kNone, kThird, kThird },
    { "btnSet3_3", "TR", kTwoThirds, kNone, kThird, kThird },
    { "btnSet3_4", "CL", kNone, kThird, kThird, kThird },
    { "btnSet3_5", "CC", kThird, kThird, kThird, kThird },
    { "btnSet3_6", "CR", kTwoThirds, kThird, kThird, kThird },
    { "btnSet3_7", "BL", kNone, kTwoThirds, kThird, kThird },
    { "btnSet3_8", "BC", kThird, kTwoThirds, kThird, kThird },
    { "btnSet3_9", "BR", kTwoThirds, kTwoThirds, kThird, kThird },
};
// The first placements stand in pairs below "Full card", the ninths in a grid of three.
constexpr size_t kFirstNinth = 9;

double PowerOfTen(int32_t decimals)
{
    return std::pow(10.0, decimals);
}

double RoundToDecimals(double value, int32_t decimals)
{
    const double scale = PowerOfTen(decimals);
    return double(RoundHalfEven(value * scale)) / scale;
}

// "000" for whole numbers, else "000." and one "0" per decimal.
QString ValueMask(int32_t decimals)
{
    return decimals <= 0 ? QStringLiteral("000") : u"000." + QString(decimals, u'0');
}

} // namespace

TfrmWizRect::TfrmWizRect(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizRect"));
    setModal(true);

    pnWork = new QWidget(this);
    pnWork->setObjectName(QStringLiteral("pnWork"));
    pnWork->setFixedSize(kWorkSize, kWorkSize);
    pnWork->setAutoFillBackground(true);
    pnWork->setBackgroundRole(QPalette::Mid);
    auto* card = new QFrame(pnWork);
    card->setObjectName(QStringLiteral("shCard"));
    card->setFrameShape(QFrame::Box);
    card->setAutoFillBackground(true);
    // Its own role, since the panel's grey would pass down to it.
    card->setBackgroundRole(QPalette::Window);
    QPalette cardColours = card->palette();
    cardColours.setColor(QPalette::Window, Qt::white);
    cardColours.setColor(QPalette::WindowText, Qt::black);
    card->setPalette(cardColours);
    shCard = card;
    imgCard = new QLabel(pnWork);
    imgCard->setObjectName(QStringLiteral("imgCard"));
    imgCard->setScaledContents(true);
    imgCard->hide();
    for (QWidget* target : { shCard, static_cast<QWidget*>(imgCard) }) {
        new EventHook(*target, QEvent::MouseButtonPress, [this](QEvent& event) {
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            CardMouseDown(mouse.button(), mouse.position().toPoint());
            return true;
        });
    }

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    std::array<QLabel**, 4> labels { &lab1, &lab2, &lab3, &lab4 };
    for (size_t k = 0; k < labels.size(); ++k) {
        *labels[k] = new QLabel(this);
        (*labels[k])->setObjectName(u"lab" + QString::number(k + 1));
        (*labels[k])->setFont(fixed);
    }

    tbDecimals = new QSlider(Qt::Horizontal, this);
    tbDecimals->setObjectName(QStringLiteral("tbDecimals"));
    tbDecimals->setRange(0, kMaxDecimals);
    tbDecimals->setPageStep(1);
    tbDecimals->setTickPosition(QSlider::TicksBelow);
    tbDecimals->setTickInterval(1);
    tbDecimals->setValue(IniReadInteger(kWizRectForm, kDecimalsKey, 2));
    cbShowCard = new QCheckBox(QStringLiteral("Show card"), this);
    cbShowCard->setObjectName(QStringLiteral("cbShowCard"));
    cbShowCard->setChecked(IniReadBool(kWizRectForm, kShowCardKey, false));
    btnRectShrink = NamedButton(this, "btnRectShrink", QStringLiteral("Shrink"));
    btnRectEnlarge = NamedButton(this, "btnRectEnlarge", QStringLiteral("Enlarge"));
    btnConfirm = NamedButton(this, "btnConfirm", QStringLiteral("Confirm"));
    btnConfirm->setDefault(true);
    btnConfirmAll = NamedButton(this, "btnConfirmAll", QStringLiteral("all"));
    btnCancel = NamedButton(this, "btnCancel", QStringLiteral("Cancel"));

    auto* values = new QGridLayout;
    values->addWidget(lab1, 0, 0);
    values->addWidget(lab2, 1, 0);
    values->addWidget(lab3, 0, 1);
    values->addWidget(lab4, 1, 1);
    auto* decimals = new QHBoxLayout;
    decimals->addWidget(new QLabel(QStringLiteral("Decimals"), this));
    decimals->addWidget(tbDecimals);
    auto* sizing = new QHBoxLayout;
    sizing->addWidget(btnRectShrink);
    sizing->addWidget(btnRectEnlarge);
    auto* closing = new QHBoxLayout;
    closing->addWidget(btnConfirm);
    closing->addWidget(btnConfirmAll);
    closing->addWidget(btnCancel);
    auto* side = new QVBoxLayout;
    side->addLayout(values);
    side->addWidget(BuildPlacementButtons());
    side->addLayout(sizing);
    side->addLayout(decimals);
    side->addWidget(cbShowCard);
    side->addStretch();
    side->addLayout(closing);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pnWork, 0, Qt::AlignTop);
    layout->addLayout(side);

    connect(btnRectShrink, &QPushButton::clicked, this, [this] { Resize(false); });
    connect(btnRectEnlarge, &QPushButton::clicked, this, [this] { Resize(true); });
    connect(tbDecimals, &QSlider::valueChanged, this, [this] { tbDecimalsChange(); });
    connect(cbShowCard, &QCheckBox::toggled, this, [this] { cbShowCardClick(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnConfirmAll, &QPushButton::clicked, this, [this] { btnConfirmAllClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    // The wheel sizes the rectangle wherever the pointer stands, for as long as the picker lives.
    m_wheel = new WheelHook(
        [this](QObject*, const QWheelEvent& event) {
            Resize(event.angleDelta().y() <= 0);
            return true;
        },
        this);
    m_wheel->SetActive(true);

    SetMode(PointMode);
    cbShowCardClick();
    LoadFormPlacement(*this, kWizRectForm, 640, false, 420);
}

TfrmWizRect::~TfrmWizRect()
{
    m_wheel->SetActive(false);
    SaveFormPlacement(*this, kWizRectForm);
    IniWriteInteger(kWizRectForm, kDecimalsKey, Decimals());
    IniWriteBool(kWizRectForm, kShowCardKey, cbShowCard->isChecked());
}

QWidget* TfrmWizRect::BuildPlacementButtons()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (size_t k = 0; k < std::size(kPlacements); ++k) {
        const Placement& placement = kPlacements[k];
        QPushButton* button = NamedButton(panel, placement.Name, QString::fromLatin1(placement.Caption));
        connect(button, &QPushButton::clicked, this, [this, k] { ApplyPlacement(k); });
        if (k == 0) {
            grid->addWidget(button, 0, 0, 1, 6);
        } else if (k < kFirstNinth) {
            // Two to a row, each as wide as three ninths.
            const int pair = int(k - 1);
            grid->addWidget(button, 1 + pair / 2, (pair % 2) * 3, 1, 3);
        } else {
            const int ninth = int(k - kFirstNinth);
            grid->addWidget(button, 5 + ninth / 3, (ninth % 3) * 2, 1, 2);
        }
    }
    return panel;
}

void TfrmWizRect::SetCardWidth(double width)
{
    m_cardWidth = width;
}

void TfrmWizRect::SetCardHeight(double height)
{
    m_cardHeight = height;
}

void TfrmWizRect::SetUnit(int32_t unit)
{
    m_unit = unit;
}

void TfrmWizRect::SetMode(int32_t mode)
{
    m_mode = mode == RectangleMode ? RectangleMode : PointMode;
    setWindowTitle(
        m_mode == RectangleMode ? QStringLiteral("Pick a rectangle") : QStringLiteral("Pick a point"));
    tbDecimalsChange();
}

void TfrmWizRect::LayoutCard()
{
    const int room = pnWork->height() - 2 * kCardMargin;
    int width = room;
    int height = room;
    if (m_cardWidth > m_cardHeight)
        height = m_cardWidth > 0 ? RoundToInt32(width * m_cardHeight / m_cardWidth) : 0;
    else
        width = m_cardHeight > 0 ? RoundToInt32(height * m_cardWidth / m_cardHeight) : 0;
    const QRect cardBounds(kCardMargin, kCardMargin, std::max(width, 0), std::max(height, 0));
    shCard->setGeometry(cardBounds);
    imgCard->setGeometry(cardBounds);
    if (m_mode != RectangleMode)
        return;
    if (!shRect) {
        shRect = new SizeableRect(pnWork);
        shRect->OnClick = [this] { ShapeClick(); };
    }
    const QRect& card = cardBounds;
    shRect->setGeometry(
        card.left() + card.width() / 4, card.top() + card.height() / 4, card.width() / 2, card.height() / 2);
    shRect->show();
    shRect->raise();
    ShapeClick();
}

void TfrmWizRect::SetX(double value)
{
    SetValue(0, value);
}

void TfrmWizRect::SetY(double value)
{
    SetValue(1, value);
}

void TfrmWizRect::SetW(double value)
{
    SetValue(2, value);
}

void TfrmWizRect::SetH(double value)
{
    SetValue(3, value);
}

void TfrmWizRect::SetValue(int index, double value)
{
    m_values[size_t(index)] = value;
    ShowValue(index);
}

QLabel* TfrmWizRect::ValueLabel(int index) const
{
    const std::array<QLabel*, 4> labels { lab1, lab2, lab3, lab4 };
    return labels[size_t(index)];
}

void TfrmWizRect::ShowValue(int index)
{
    const std::optional<double>& value = m_values[size_t(index)];
    const bool shown = value && (index < 2 || m_mode == RectangleMode);
    if (!shown) {
        ValueLabel(index)->clear();
        return;
    }
    const int32_t decimals = Decimals();
    ValueLabel(index)->setText(QString::fromLatin1(kValuePrefixes[index])
        + FormatNumberMask(ValueMask(decimals), RoundToDecimals(*value, decimals)));
}

int32_t TfrmWizRect::Decimals() const
{
    return tbDecimals->value();
}

QString TfrmWizRect::DecimalText(double value, int32_t decimals)
{
    return FloatToGeneral(RoundToDecimals(value, decimals));
}

double TfrmWizRect::ValueOfPixels(int pixels, bool vertical) const
{
    const int cardPixels = vertical ? shCard->height() : shCard->width();
    if (cardPixels <= 0)
        return 0;
    return CmToUnit(m_unit, pixels * (vertical ? m_cardHeight : m_cardWidth) / cardPixels);
}

int TfrmWizRect::PixelsOfValue(double value, bool vertical) const
{
    const double cardSize = CmToUnit(m_unit, vertical ? m_cardHeight : m_cardWidth);
    if (cardSize == 0)
        return 0;
    return RoundToInt32((vertical ? shCard->height() : shCard->width()) * value / cardSize);
}

void TfrmWizRect::PlaceShape()
{
    const bool complete
        = std::all_of(m_values.begin(), m_values.end(), [](const auto& value) { return value.has_value(); });
    if (!shRect || m_mode != RectangleMode || !complete)
        return;
    shRect->setGeometry(shCard->x() + PixelsOfValue(*m_values[0], false),
        shCard->y() + PixelsOfValue(*m_values[1], true), PixelsOfValue(*m_values[2], false),
        PixelsOfValue(*m_values[3], true));
}

void TfrmWizRect::Resize(bool enlarge)
{
    const double step = (enlarge ? 1.0 : -1.0) / PowerOfTen(Decimals());
    const double changes[4] = { -step, -step, 2 * step, 2 * step };
    for (int k = 0; k < 4; ++k) {
        if (m_values[size_t(k)])
            SetValue(k, *m_values[size_t(k)] + changes[k]);
    }
    PlaceShape();
}

void TfrmWizRect::SetCardImage(const QImage& image)
{
    m_cardImage = image;
    cbShowCardClick();
}

void TfrmWizRect::SetCloseTimer(QTimer* timer)
{
    m_closeTimer = timer;
}

void TfrmWizRect::CardMouseDown(Qt::MouseButton button, QPoint positionOnCard)
{
    if (m_mode != PointMode || button != Qt::LeftButton)
        return;
    SetX(ValueOfPixels(positionOnCard.x(), false));
    SetY(ValueOfPixels(positionOnCard.y(), true));
}

void TfrmWizRect::ShapeClick()
{
    const QPoint offset = shRect->pos() - shCard->pos();
    SetX(ValueOfPixels(offset.x(), false));
    SetY(ValueOfPixels(offset.y(), true));
    SetW(ValueOfPixels(shRect->width(), false));
    SetH(ValueOfPixels(shRect->height(), true));
}

void TfrmWizRect::ApplyPlacement(size_t index)
{
    const Placement& placement = kPlacements[index];
    const double width = CmToUnit(m_unit, m_cardWidth);
    const double height = CmToUnit(m_unit, m_cardHeight);
    SetX(placement.X.Of(width));
    SetY(placement.Y.Of(height));
    SetW(placement.W.Of(width));
    SetH(placement.H.Of(height));
    PlaceShape();
}

void TfrmWizRect::tbDecimalsChange()
{
    for (int k = 0; k < 4; ++k)
        ShowValue(k);
}

void TfrmWizRect::cbShowCardClick()
{
    imgCard->hide();
    if (!cbShowCard->isChecked() || m_cardImage.isNull())
        return;
    imgCard->setPixmap(QPixmap::fromImage(m_cardImage));
    imgCard->setGeometry(shCard->geometry());
    imgCard->show();
}

void TfrmWizRect::btnConfirmClick()
{
    Confirmed = true;
    accept();
}

void TfrmWizRect::btnConfirmAllClick()
{
    Confirmed = true;
    if (m_closeTimer)
        m_closeTimer->start();
    accept();
}

void TfrmWizRect::btnCancelClick()
{
    Confirmed = false;
    reject();
}
