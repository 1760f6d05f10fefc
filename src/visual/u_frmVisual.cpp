// The visual editor window: set-up and tear-down, settings, the card area with grid and rulers,
// zoom, the card counter, and confirm and cancel.
#include "u_frmVisual.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "widgets/u_FormPlacement.h"
#include "widgets/u_LayerView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QString Section = QStringLiteral("form_vis");
constexpr TColor White = 0xFFFFFF;
constexpr QRgb GridRed = 0xFFFF0000;
constexpr double DefaultGridSteps = 10;
constexpr double WheelFactor = 1.1;
constexpr int32_t GridZOrder = 0xFFFF;
constexpr int32_t RulerZOrder = 0xFFFD;

// ---- Card area pictures.

// Whole hundreds of pixels, never below 100, so a card fitted into a small view still shows.
double WholeHundreds(int32_t pixels)
{
    return std::max(100, pixels / 100 * 100);
}

QSizeF CardLayerSize(double widthCm, double heightCm, QSize view, int32_t scrollBar)
{
    if (widthCm * 100 < view.width() && heightCm * 100 < view.height())
        return { double(RoundHalfEven(widthCm * 100)), double(RoundHalfEven(heightCm * 100)) };
    if (widthCm > heightCm) {
        const double width = WholeHundreds(view.width() - scrollBar);
        return { width, double(RoundHalfEven(width * heightCm / widthCm)) };
    }
    const double height = WholeHundreds(view.height() - scrollBar);
    return { double(RoundHalfEven(height * widthCm / heightCm)), height };
}

// Red strokes of 2 x arm + 1 pixels through (x, y), clipped to the picture.
void PaintCross(QImage& picture, int32_t x, int32_t y, int32_t arm)
{
    const int32_t width = picture.width();
    const int32_t height = picture.height();
    if (y >= 0 && y < height) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(row + std::clamp(x - arm, 0, width), row + std::clamp(x + arm + 1, 0, width), GridRed);
    }
    if (x < 0 || x >= width)
        return;
    for (int32_t line = std::max(0, y - arm); line <= std::min(height - 1, y + arm); ++line)
        reinterpret_cast<QRgb*>(picture.scanLine(line))[x] = GridRed;
}

QImage GridPicture(int32_t width, int32_t height, double vSteps, double hSteps)
{
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int32_t arm = width / 100;
    const auto columns = static_cast<int32_t>(std::ceil(hSteps)) - 1;
    const auto rows = static_cast<int32_t>(std::ceil(vSteps)) - 1;
    for (int32_t i = 1; i <= columns; ++i) {
        const int32_t x = RoundToInt32(width * i / hSteps);
        for (int32_t j = 1; j <= rows; ++j)
            PaintCross(picture, x, RoundToInt32(height * j / vSteps), arm);
    }
    return picture;
}

QFont RulerFont()
{
    QFont font(QApplication::font().family());
    // 10 points at the fixed 96 pixels an inch.
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Ticks every tenth, half and whole unit, each series longer than the one before; the whole
// units numbered beside their ticks.
QImage RulerPicture(int32_t thickness, bool horizontal, double sizeInUnits, double extent)
{
    const auto length = std::max(1, static_cast<int32_t>(std::ceil(extent)));
    QImage picture(horizontal ? length : thickness, horizontal ? thickness : length, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (!(sizeInUnits > 0))
        return picture;
    QPainter painter(&picture);
    painter.setFont(RulerFont());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    const struct {
        double PerUnit;
        int32_t Length;
    } series[] = { { 10, thickness / 4 }, { 2, thickness / 3 }, { 1, thickness / 2 } };
    for (const auto& s : series) {
        const double steps = sizeInUnits * s.PerUnit;
        const int64_t count = TruncToInt64(steps);
        for (int64_t k = 1; k <= count; ++k) {
            const int32_t tick = RoundToInt32(extent * double(k) / steps) - 1;
            painter.fillRect(
                horizontal ? QRect(tick, 0, 1, s.Length) : QRect(0, tick, s.Length, 1), Qt::black);
            if (s.PerUnit != 1)
                continue;
            const QPointF at = horizontal ? QPointF(tick - thickness / 20, thickness / 2)
                                          : QPointF(thickness / 2, tick - thickness / 10);
            painter.drawText(
                QRectF(at, QSizeF(1000, 1000)), Qt::AlignLeft | Qt::AlignTop, QString::number(k));
        }
    }
    return picture;
}

// The window's own layers never take mouse events.
void ShowOwnLayer(TVisualObject& object, bool visible)
{
    object.Layer->SetOptions({ visible, false });
}

// Steps that are no number, not above 0 or above the limit count as 10.
double BoundedStep(double step, double limit)
{
    return std::isfinite(step) && step > 0 && step <= limit ? step : DefaultGridSteps;
}

QCheckBox* AddCheckBox(QBoxLayout& layout, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    layout.addWidget(box);
    return box;
}

QPushButton* AddButton(QBoxLayout& layout, const QString& caption)
{
    auto* button = new QPushButton(caption);
    layout.addWidget(button);
    return button;
}

QCheckBox* AddCheckBox(QGridLayout& layout, const QString& caption, int row, int column)
{
    auto* box = new QCheckBox(caption);
    layout.addWidget(box, row, column);
    return box;
}

QListWidgetItem* AddCheckItem(QListWidget& list, const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TfrmVisual::TfrmVisual(TEngine& engine, TDeck& deck, QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_deck(deck)
{
    setWindowTitle(QStringLiteral("Visual editor"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    CreateActions();
    imWork = new LayerView(this);
    imWork->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The white card stands out from the view around it.
    imWork->setBackgroundBrush(palette().color(QPalette::Mid));
    imWork->viewport()->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(CreateLeftPanel());
    layout->addWidget(imWork, 1);
    layout->addWidget(CreateRightPanel());

    ConnectActions();
    ConnectSelection();
    ConnectUndo();
    ConnectCommands();
    ConnectPlacing();
    ConnectGroups();
    ConnectFrames();
    ConnectCards();
    ConnectProperties();

    LoadFormPlacement(*this, Section, 1200, false, 860);
    CreateOwnObjects();
    ReadSettings();
    CreateToolButtons();
    trbZoomChange(trbZoom->value());
    pcoCommands->setCurrentIndex(0);
    UpdateCardLabel();
    // The main window sizes the card from the view before the window is shown.
    layout->activate();
}

TfrmVisual::~TfrmVisual()
{
    SaveFormPlacement(*this, Section);
    IniWriteBool(Section, QStringLiteral("vis_update"), cboVisualUpdate->isChecked());
}

QWidget* TfrmVisual::CreateLeftPanel()
{
    auto* panel = new QWidget;
    panel->setFixedWidth(240);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* undo = new QHBoxLayout;
    btnUndo = AddButton(*undo, QStringLiteral("Undo"));
    btnRedo = AddButton(*undo, QStringLiteral("Redo"));
    layout->addLayout(undo);

    scbTools = new QScrollArea;
    scbTools->setWidgetResizable(true);
    scbTools->setWidget(new QWidget);
    scbTools->viewport()->installEventFilter(this);
    layout->addWidget(scbTools, 1);

    cboHRuler = AddCheckBox(*layout, QStringLiteral("H Ruler"));
    cboVRuler = AddCheckBox(*layout, QStringLiteral("V Ruler"));
    cboShowGrid = AddCheckBox(*layout, QStringLiteral("Show grid"));
    auto* snaps = new QGridLayout;
    cboSnapPosi = AddCheckBox(*snaps, QStringLiteral("Snap grid"), 0, 0);
    cboSnapPosiAll = AddCheckBox(*snaps, QStringLiteral("Always snap grid"), 0, 1);
    cboSnapSize = AddCheckBox(*snaps, QStringLiteral("Size grid"), 1, 0);
    cboSnapSizeAll = AddCheckBox(*snaps, QStringLiteral("Always size grid"), 1, 1);
    edtStepHGrid = new QLineEdit;
    edtStepVGrid = new QLineEdit;
    snaps->addWidget(new QLabel(QStringLiteral("H steps")), 2, 0);
    snaps->addWidget(edtStepHGrid, 2, 1);
    snaps->addWidget(new QLabel(QStringLiteral("V steps")), 3, 0);
    snaps->addWidget(edtStepVGrid, 3, 1);
    layout->addLayout(snaps);

    auto* zoom = new QHBoxLayout;
    trbZoom = new QSlider(Qt::Horizontal);
    trbZoom->setRange(2, 100);
    trbZoom->setValue(10);
    zoom->addWidget(trbZoom, 1);
    btnZoomReset = AddButton(*zoom, QStringLiteral("1:1"));
    layout->addLayout(zoom);

    auto* moves = new QGridLayout;
    btnObjectUp = new QPushButton(QStringLiteral("Up"));
    btnObjectLeft = new QPushButton(QStringLiteral("Left"));
    btnObjectRight = new QPushButton(QStringLiteral("Right"));
    btnObjectDown = new QPushButton(QStringLiteral("Down"));
    moves->addWidget(btnObjectUp, 0, 1);
    moves->addWidget(btnObjectLeft, 1, 0);
    moves->addWidget(btnObjectRight, 1, 2);
    moves->addWidget(btnObjectDown, 2, 1);
    layout->addLayout(moves);
    btnObjectTrans = AddButton(*layout, QStringLiteral("Toggle 50%"));

    auto* close = new QHBoxLayout;
    btnConfirm = AddButton(*close, QStringLiteral("Confirm"));
    btnCancel = AddButton(*close, QStringLiteral("Cancel"));
    layout->addLayout(close);

    connect(actConfirm, &QAction::triggered, this, &TfrmVisual::actConfirmExecute);
    connect(actCancel, &QAction::triggered, this, &TfrmVisual::actCancelExecute);
    connect(btnConfirm, &QPushButton::clicked, actConfirm, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
    connect(trbZoom, &QSlider::valueChanged, this, &TfrmVisual::trbZoomChange);
    connect(actViewAll, &QAction::triggered, this, &TfrmVisual::ResetZoom);
    connect(btnZoomReset, &QPushButton::clicked, actViewAll, &QAction::trigger);
    connect(edtStepHGrid, &QLineEdit::textChanged, this, &TfrmVisual::RedrawGrid);
    connect(edtStepVGrid, &QLineEdit::textChanged, this, &TfrmVisual::RedrawGrid);
    connect(cboShowGrid, &QCheckBox::toggled, this, [this](bool on) { ShowOwnLayer(*GridObject, on); });
    connect(cboHRuler, &QCheckBox::toggled, this, [this](bool on) { ShowOwnLayer(*HRulerObject, on); });
    connect(cboVRuler, &QCheckBox::toggled, this, [this](bool on) { ShowOwnLayer(*VRulerObject, on); });
    return panel;
}

QWidget* TfrmVisual::CreateRightPanel()
{
    auto* panel = new QWidget;
    panel->setFixedWidth(260);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* navigation = new QHBoxLayout;
    btnFirstCard = AddButton(*navigation, QStringLiteral("|<"));
    btnPriorCard = AddButton(*navigation, QStringLiteral("<"));
    btnNextCard = AddButton(*navigation, QStringLiteral(">"));
    btnLastCard = AddButton(*navigation, QStringLiteral(">|"));
    layout->addLayout(navigation);
    labCard = new QLabel;
    labCard->setAlignment(Qt::AlignCenter);
    layout->addWidget(labCard);
    auto* cards = new QHBoxLayout;
    btnCardAdd = AddButton(*cards, QStringLiteral("Add card"));
    btnCardDel = AddButton(*cards, QStringLiteral("Del card"));
    layout->addLayout(cards);
    auto* options = new QHBoxLayout;
    cboVisualUpdate = AddCheckBox(*options, QStringLiteral("Real-time update"));
    btnSaveKeys = AddButton(*options, QStringLiteral("SK"));
    btnSaveKeys->setToolTip(QStringLiteral("Save the shortcuts to keys_ve.txt"));
    layout->addLayout(options);

    pcoCommands = new QTabWidget;
    auto* commands = new QWidget;
    auto* commandsLayout = new QVBoxLayout(commands);
    chkAll = AddCheckBox(*commandsLayout, QStringLiteral("All"));
    clbCommands = new QListWidget;
    commandsLayout->addWidget(clbCommands, 1);
    auto* content = new QHBoxLayout;
    btnLabNam = AddButton(*content, QStringLiteral("Text"));
    cboLabNam = new QComboBox;
    cboLabNam->setToolTip(QStringLiteral("Select a label/sequence to be used for the directive's data"));
    content->addWidget(cboLabNam, 1);
    btnDelLabNam = AddButton(*content, QStringLiteral("X"));
    commandsLayout->addLayout(content);
    auto* range = new QHBoxLayout;
    labLabRng = new QLabel(QStringLiteral("Range"));
    range->addWidget(labLabRng);
    cboLabRng = new QComboBox;
    cboLabRng->setToolTip(
        QStringLiteral("Select a label/sequence (with 0 / 1) to be used for the directive's range"));
    range->addWidget(cboLabRng, 1);
    edtLabRng = new QLineEdit;
    edtLabRng->setToolTip(QStringLiteral("Insert a value (different from 1) to be used"));
    range->addWidget(edtLabRng);
    btnDelLabRng = AddButton(*range, QStringLiteral("X"));
    commandsLayout->addLayout(range);
    auto* frame = new QHBoxLayout;
    btnFrame = AddButton(*frame, QStringLiteral("Frame"));
    cboFrame = new QComboBox;
    cboFrame->setToolTip(QStringLiteral("Select a frame for the directive"));
    frame->addWidget(cboFrame, 1);
    btnDelFrame = AddButton(*frame, QStringLiteral("X"));
    commandsLayout->addLayout(frame);
    // The binding controls appear with a selected object that can be bound.
    for (QWidget* control : std::initializer_list<QWidget*> { btnLabNam, cboLabNam, btnDelLabNam, labLabRng,
             cboLabRng, edtLabRng, btnDelLabRng, btnFrame, cboFrame, btnDelFrame })
        control->hide();

    auto* order = new QHBoxLayout;
    btnCmdMoveFirst = AddButton(*order, QStringLiteral("First"));
    btnCmdMovePUp = AddButton(*order, QStringLiteral("-10"));
    btnCmdMoveUp = AddButton(*order, QStringLiteral("-1"));
    btnCmdMoveDown = AddButton(*order, QStringLiteral("+1"));
    btnCmdMovePDown = AddButton(*order, QStringLiteral("+10"));
    btnCmdMoveLast = AddButton(*order, QStringLiteral("Last"));
    commandsLayout->addLayout(order);

    auto* align = new QGridLayout;
    const char* const alignCaptions[] = { "TL", "TC", "TR", "CL", "CC", "CR", "BL", "BC", "BR", "Cx", "xC" };
    for (int i = 0; i < int(std::size(alignCaptions)); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(alignCaptions[i]));
        button->setToolTip(QStringLiteral("Click: align to the card; right click: stretch to the card's edges"));
        align->addWidget(button, i < 9 ? i / 3 : 3, i < 9 ? i % 3 : (i - 9) * 2);
        AlignButtons.push_back(button);
    }
    commandsLayout->addLayout(align);
    GroupButtons = new QGridLayout;
    commandsLayout->addLayout(GroupButtons);
    pcoCommands->addTab(commands, QStringLiteral("Commands"));

    auto* frames = new QWidget;
    auto* framesLayout = new QVBoxLayout(frames);
    cboGroups = new QComboBox;
    framesLayout->addWidget(cboGroups);
    clbFrames = new QListWidget;
    framesLayout->addWidget(clbFrames, 1);
    FrameControls = new QVBoxLayout;
    framesLayout->addLayout(FrameControls);
    pcoCommands->addTab(frames, QStringLiteral("Frames"));
    layout->addWidget(pcoCommands, 1);
    return panel;
}

void TfrmVisual::ReadSettings()
{
    const IniFile ini(IniFileName());
    const auto readBox = [&](QCheckBox* box, const char* key, bool fallback) {
        box->setChecked(ini.ReadBool(Section, QString::fromLatin1(key), fallback));
    };
    readBox(cboHRuler, "vis_show_hruler", false);
    readBox(cboVRuler, "vis_show_vruler", false);
    readBox(cboShowGrid, "vis_show_grid", false);
    readBox(cboSnapPosi, "vis_snap_posi", false);
    readBox(cboSnapSize, "vis_snap_size", false);
    readBox(cboSnapPosiAll, "vis_snap_posi_all", false);
    readBox(cboSnapSizeAll, "vis_snap_size_all", false);
    readBox(cboVisualUpdate, "vis_update", true);
    edtStepHGrid->setText(
        FloatToGeneral(ini.ReadFloat(Section, QStringLiteral("vis_steph_grid"), DefaultGridSteps)));
    edtStepVGrid->setText(
        FloatToGeneral(ini.ReadFloat(Section, QStringLiteral("vis_stepv_grid"), DefaultGridSteps)));
}

void TfrmVisual::SaveSettings(bool confirm)
{
    Confirmed = confirm;
    if (!confirm)
        return;
    IniFile ini(IniFileName());
    const auto writeBox = [&](const char* key, const QCheckBox* box) {
        ini.WriteBool(Section, QString::fromLatin1(key), box->isChecked());
    };
    writeBox("vis_show_hruler", cboHRuler);
    writeBox("vis_show_vruler", cboVRuler);
    writeBox("vis_show_grid", cboShowGrid);
    ini.WriteFloat(Section, QStringLiteral("vis_steph_grid"), HorizontalSteps());
    ini.WriteFloat(Section, QStringLiteral("vis_stepv_grid"), VerticalSteps());
    writeBox("vis_snap_posi", cboSnapPosi);
    writeBox("vis_snap_size", cboSnapSize);
    writeBox("vis_snap_posi_all", cboSnapPosiAll);
    writeBox("vis_snap_size_all", cboSnapSizeAll);
    ini.Save();
}

// ---- Card area

std::unique_ptr<SceneLayer> TfrmVisual::NewOwnLayer(
    int32_t zOrder, const LayerPlace& place, const QImage& picture, bool visible)
{
    auto layer = imWork->AddLayer();
    layer->SetZOrder(zOrder);
    if (zOrder != 0)
        layer->SetKeyColor(White);
    layer->SetPlace(place);
    layer->SetImage(picture);
    layer->SetOptions({ visible, false });
    return layer;
}

void TfrmVisual::CreateOwnObjects()
{
    const auto make = [this](uint8_t kind, int32_t zOrder, bool visible) {
        auto object = std::make_unique<TVisualObject>();
        object->Kind = kind;
        object->SetLocked(true);
        object->Layer = NewOwnLayer(zOrder, { 0, 0, 10, 10 }, QImage(), visible);
        object->SetBackColor(White);
        return object;
    };
    CardObject = make(0, 0, true);
    GridObject = make(1, GridZOrder, cboShowGrid->isChecked());
    HRulerObject = make(1, RulerZOrder, cboHRuler->isChecked());
    VRulerObject = make(1, RulerZOrder, cboVRuler->isChecked());
}

int32_t TfrmVisual::CardLayerWidth() const
{
    return static_cast<int32_t>(std::ceil(CardObject->Width()));
}

int32_t TfrmVisual::CardLayerHeight() const
{
    return static_cast<int32_t>(std::ceil(CardObject->Height()));
}

double TfrmVisual::GridStep(const QString& text, double limit)
{
    return BoundedStep(TryStrToFloat(text).value_or(std::nan("")), limit);
}

double TfrmVisual::HorizontalSteps() const
{
    return GridStep(edtStepHGrid->text(), CardObject->Width());
}

double TfrmVisual::VerticalSteps() const
{
    return GridStep(edtStepVGrid->text(), CardObject->Height());
}

void TfrmVisual::InitWorkArea(const QStringList& labelNames, const QStringList& labelValues)
{
    if (CardWidthCm == 0)
        CardWidthCm = 6.0;
    if (CardHeightCm == 0)
        CardHeightCm = 9.0;
    const QSizeF size = CardLayerSize(
        CardWidthCm, CardHeightCm, imWork->size(), style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    CardObject->Layer->SetPlace({ 0, 0, float(size.width()), float(size.height()) });
    CardObject->SetBackColor(White);
    imWork->setSceneRect(0, 0, CardLayerWidth(), CardLayerHeight());
    RedrawGrid();
    const int32_t thickness = static_cast<int32_t>(std::ceil(CardObject->Height() / 20));
    const double unit = m_deck.Units == 2 ? 2.54 : 1.0;
    BuildRuler(thickness, true, CardWidthCm / unit);
    BuildRuler(thickness, false, CardHeightCm / unit);

    cboLabNam->clear();
    m_labelNames = labelNames;
    cboLabNam->addItems(labelNames);
    cboLabRng->clear();
    cboLabRng->addItems(labelNames);
    LabelValues = labelValues;
    edtLabRng->clear();
    btnDelLabNam->hide();
    btnDelLabRng->hide();
}

void TfrmVisual::RedrawGrid()
{
    DrawGrid(CardLayerWidth(), CardLayerHeight(), VerticalSteps(), HorizontalSteps());
}

void TfrmVisual::DrawGrid(int32_t widthPx, int32_t heightPx, double vSteps, double hSteps)
{
    // Bounded steps keep the number of crosses below the number of pixels.
    const QImage picture
        = GridPicture(widthPx, heightPx, BoundedStep(vSteps, heightPx), BoundedStep(hSteps, widthPx));
    GridObject->Layer
        = NewOwnLayer(GridZOrder, CardObject->Layer->Place(), picture, cboShowGrid->isChecked());
}

void TfrmVisual::BuildRuler(int32_t thickness, bool horizontal, double sizeInUnits)
{
    const float left = CardObject->Left();
    const float top = CardObject->Top();
    const double extent = horizontal ? CardObject->Width() : CardObject->Height();
    const LayerPlace place = horizontal
        ? LayerPlace { left, top, CardObject->Right(), top + float(thickness) }
        : LayerPlace { left, top, left + float(thickness), CardObject->Bottom() };
    QCheckBox* box = horizontal ? cboHRuler : cboVRuler;
    auto& object = horizontal ? HRulerObject : VRulerObject;
    object->Layer = NewOwnLayer(
        RulerZOrder, place, RulerPicture(thickness, horizontal, sizeInUnits, extent), box->isChecked());
}

int32_t TfrmVisual::PixelToPercentX(double x) const
{
    return RoundToInt32(x * 100 / CardObject->Width());
}

int32_t TfrmVisual::PixelToPercentY(double y) const
{
    return RoundToInt32(y * 100 / CardObject->Height());
}

int32_t TfrmVisual::PercentToPixelX(double percent) const
{
    return PercentToPixel(CardObject->Width(), percent);
}

int32_t TfrmVisual::PercentToPixelY(double percent) const
{
    return PercentToPixel(CardObject->Height(), percent);
}

VisualCardView TfrmVisual::CardView() const
{
    VisualCardView card;
    card.Left = CardObject->Left();
    card.Top = CardObject->Top();
    card.Width = CardObject->Width();
    card.Height = CardObject->Height();
    // The block text counts whole steps.
    card.HSteps = std::max(1, RoundToInt32(HorizontalSteps()));
    card.VSteps = std::max(1, RoundToInt32(VerticalSteps()));
    card.CardCount = CardCount;
    return card;
}

// ---- Zoom

void TfrmVisual::trbZoomChange(int position)
{
    imWork->SetZoom(position / 10.0);
}

void TfrmVisual::ZoomByWheel(bool up)
{
    const double scale = up ? imWork->Zoom() * WheelFactor : imWork->Zoom() / WheelFactor;
    const double limited = std::clamp(scale, trbZoom->minimum() / 10.0, trbZoom->maximum() / 10.0);
    imWork->SetZoom(limited);
    // The bar only follows: its whole steps would stop the wheel at small scales.
    const QSignalBlocker blocker(trbZoom);
    trbZoom->setValue(RoundToInt32(limited * 10));
}

void TfrmVisual::ResetZoom()
{
    imWork->SetZoom(1);
    const QSignalBlocker blocker(trbZoom);
    trbZoom->setValue(10);
}

bool TfrmVisual::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scbTools->viewport() && event->type() == QEvent::Resize)
        LayoutToolButtons();
    // The window picks the layer under a press before the view hands the press to the scene,
    // where the rubber band, now over the picked layer, takes it.
    if (watched == imWork->viewport() && event->type() == QEvent::MouseButtonPress)
        LayerMouseDown(static_cast<QMouseEvent*>(event)->position());
    if (watched != imWork->viewport() || event->type() != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl and the wheel belong to the window (card navigation), not to the view's scrolling.
        QCoreApplication::sendEvent(this, event);
        return true;
    }
    if (const int delta = wheel->angleDelta().y(); delta != 0)
        ZoomByWheel(delta > 0);
    return true;
}

// ---- Card counter

void TfrmVisual::SetCardCount(int32_t count)
{
    CardCount = count;
    UpdateCardLabel();
}

void TfrmVisual::SetCurrentCard(int32_t card)
{
    CurrentCard = card;
    UpdateCardLabel();
}

void TfrmVisual::UpdateCardLabel()
{
    labCard->setText(QString::number(CurrentCard) + QStringLiteral(" / ") + QString::number(CardCount));
    btnFirstCard->setEnabled(CurrentCard != 1);
    btnPriorCard->setEnabled(CurrentCard != 1);
    btnNextCard->setEnabled(CurrentCard != CardCount);
    btnLastCard->setEnabled(CurrentCard != CardCount);
}

// ---- Confirm, cancel and closing

void TfrmVisual::actConfirmExecute()
{
    SaveSettings(true);
    CloseConfirmed = true;
    QDialog::accept();
}

void TfrmVisual::actCancelExecute()
{
    if (Modified
        && AskQuestion(QStringLiteral("Are you sure?"), QuestionButtons::YesNo, MessageAnswer::No)
            != MessageAnswer::Yes)
        return;
    SaveSettings(false);
    CloseConfirmed = true;
    QDialog::reject();
}

void TfrmVisual::reject()
{
    actCancelExecute();
}

void TfrmVisual::closeEvent(QCloseEvent* event)
{
    if (!CloseConfirmed) {
        const MessageAnswer answer = AskQuestion(QStringLiteral("Do you want to save changes?"),
            QuestionButtons::YesNoCancel, MessageAnswer::Cancel);
        if (answer == MessageAnswer::Cancel) {
            event->ignore();
            return;
        }
        SaveSettings(answer == MessageAnswer::Yes);
        CloseConfirmed = true;
    }
    event->accept();
    done(Confirmed ? Accepted : Rejected);
}

// ---- The block

void TfrmVisual::LoadBlock(const QString& text)
{
    LoadVisualBlock(text, m_deck, CardView(), m_block, *this);
}

QString TfrmVisual::BlockText() const
{
    return BuildVisualBlock(m_block, m_deck, CardView());
}

std::unique_ptr<VisualLayer> TfrmVisual::NewLayer()
{
    auto layer = imWork->AddLayer();
    // Previews come with their transparency in the alpha channel.
    layer->SetDrawMode(4);
    layer->SetZOrder(++m_lastZOrder);
    return layer;
}

void TfrmVisual::AddCommandItem(const TVisualObject& object)
{
    // A new item is no click on its check box.
    const QSignalBlocker blocker(clbCommands);
    AddCheckItem(*clbCommands, object.DisplayName(false), true);
}

void TfrmVisual::BlockRead()
{
    clbCommands->clear();
    for (const auto& object : m_block.Objects) {
        object->ListIndex = clbCommands->count();
        AddCommandItem(*object);
    }
    clbFrames->clear();
    {
        // Checked, and so shown once the "Frames" page opens; no frame is shown or selected yet.
        const QSignalBlocker blocker(clbFrames);
        for (const VisualBlockFrame& frame : m_block.Frames) {
            if (frame.Object)
                frame.Object->ListIndex = clbFrames->count();
            AddCheckItem(*clbFrames, frame.Name, true);
        }
    }
    FramesRead();
    ObjectsRead();
}
