/*
 * Shows the deck's canvas bitmap in a scroll box and zooms it by resizing a label that stretches
 * its pixmap; it saves or copies the picture at that shown size. The zoom slider, the fit and
 * real-time toggles and, in fit mode, window resizes all end in RefreshCanvas. Mouse input on the
 * image and the empty viewport comes through eventFilter: drag to scroll, left click to copy,
 * right click for real time, double click for fit.
 */
#include "u_frmCanvas.h"

#include "u_PictureView.h"

#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_FormPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const QString kCanvasForm = QStringLiteral("form_can");
const QString kStretchKey = QStringLiteral("canvas_stretch");

// The canvas is the work bitmap at index 1, read afresh on every refresh and save.
const QImage& CanvasBitmap(const TDeck& deck)
{
    return deck.WorkBitmaps[1];
}

} // namespace

TfrmCanvas::TfrmCanvas(TDeck& deck, QWidget* parent)
    : DeckViewWindow(deck, DeckView::Canvas, parent)
{
    setObjectName(QStringLiteral("frmCanvas"));
    setWindowTitle(QStringLiteral("Canvas view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnTop"));
    auto* topLayout = new QHBoxLayout(top);
    btnSave = new QPushButton(QStringLiteral("Save as..."), top);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnStretch = new QPushButton(QStringLiteral("Actual size"), top);
    btnStretch->setObjectName(QStringLiteral("btnStretch"));
    btnStretch->setCheckable(true);
    trbZoom = new QSlider(Qt::Horizontal, top);
    trbZoom->setObjectName(QStringLiteral("trbZoom"));
    trbZoom->setRange(ZoomMin, ZoomMax);
    // Set before the slider is connected, so no refresh runs while the widgets are still being
    // built.
    trbZoom->setValue(ZoomMin);
    // Each takes a quarter of the panel, side by side from the left.
    topLayout->addWidget(btnSave, 1);
    topLayout->addWidget(btnStretch, 1);
    topLayout->addWidget(trbZoom, 1);
    topLayout->addStretch(1);
    sbCanvas = new QScrollArea(this);
    sbCanvas->setObjectName(QStringLiteral("sbCanvas"));
    imgCard = new QLabel(sbCanvas);
    imgCard->setObjectName(QStringLiteral("imgCard"));
    // The label stretches its pixmap to its own size, so resizing imgCard is what zooms.
    imgCard->setScaledContents(true);
    imgCard->installEventFilter(this);
    // The viewport is watched too, so a right click beside a small image still toggles real time.
    sbCanvas->viewport()->installEventFilter(this);
    sbCanvas->setWidget(imgCard);
    // Kept off so the scroll box does not override the size RefreshCanvas gives the image.
    sbCanvas->setWidgetResizable(false);
    sbCanvas->setAlignment(Qt::AlignCenter);
    layout->addWidget(top);
    layout->addWidget(sbCanvas, 1);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveAs(); });
    connect(btnStretch, &QPushButton::clicked, this, [this](bool on) { SetFitMode(on); });
    connect(trbZoom, &QSlider::valueChanged, this, [this] { RefreshCanvas(); });
    LoadFormPlacement(*this, kCanvasForm, 600, false, 450);
    KeepPosition();
    // Last, because SetFitMode refreshes and needs every widget built.
    SetFitMode(IniReadBool(QStringLiteral("main"), kStretchKey, false));
}

TfrmCanvas::~TfrmCanvas()
{
    // Written under the key the constructor reads, so the next window opens in the same mode.
    IniWriteBool(QStringLiteral("main"), kStretchKey, m_fitMode);
    SaveFormPlacement(*this, kCanvasForm);
}

int TfrmCanvas::Zoom() const { return trbZoom->value(); }

// A value out of range is clamped; a changed value refreshes through the slider's signal.
void TfrmCanvas::SetZoom(int zoom) { trbZoom->setValue(std::clamp(zoom, ZoomMin, ZoomMax)); }

QSize TfrmCanvas::ImageSize() const { return imgCard->size(); }

void TfrmCanvas::SetFitMode(bool on)
{
    m_fitMode = on;
    // Also called from the button's click with its new state, so check mark, caption and mode stay
    // in step.
    btnStretch->setChecked(on);
    btnStretch->setText(on ? QStringLiteral("Zoom to fit") : QStringLiteral("Actual size"));
    RefreshCanvas();
}

void TfrmCanvas::SetRealTime(bool on)
{
    m_realTime = on;
    RefreshCanvas();
}

void TfrmCanvas::RefreshCanvas()
{
    const QImage& canvas = CanvasBitmap(m_deck);
    imgCard->setPixmap(QPixmap::fromImage(canvas));
    // Scroll bars stay hidden in fit mode and appear only as needed otherwise.
    const Qt::ScrollBarPolicy bars = m_fitMode ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    sbCanvas->setHorizontalScrollBarPolicy(bars);
    sbCanvas->setVerticalScrollBarPolicy(bars);
    imgCard->resize(
        ShownPictureSize(canvas.size(), m_fitMode, Zoom(), m_deck.Oversample, sbCanvas->viewport()->size()));
    setWindowTitle(QStringLiteral("Canvas ") + QString::number(canvas.width()) + QStringLiteral(" x ")
        + QString::number(canvas.height()) + (m_realTime ? QStringLiteral(" (real-time)") : QString()));
}

QImage TfrmCanvas::ShownPicture() const
{
    const QImage& canvas = CanvasBitmap(m_deck);
    // Empty when there is no canvas or the image has no size yet.
    if (canvas.isNull() || ImageSize().isEmpty())
        return {};
    // Scaled to the label's size, which already carries the chosen proportions; RGB888 drops any
    // alpha.
    return canvas.scaled(ImageSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

void TfrmCanvas::CopyToClipboard()
{
    // Leaves fit mode first, so the copy has the zoom size, not the window's size.
    if (m_fitMode)
        SetFitMode(false);
    const QImage picture = ShownPicture();
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

bool TfrmCanvas::SaveCanvas(const QString& fileName) const
{
    return SavePictureWithDpi(ShownPicture(), fileName, m_deck.Dpi);
}

void TfrmCanvas::SaveAs()
{
    const QString fileName
        = FileDialogs().SaveFileDialog(QStringLiteral("PNG image (*.png)|*.png"), ProposedPictureName(DesktopFolder()));
    // An empty name means the dialog was cancelled.
    if (!fileName.isEmpty())
        SaveCanvas(fileName);
}

bool TfrmCanvas::eventFilter(QObject* watched, QEvent* event)
{
    const bool onImage = watched == imgCard;
    if (!onImage && watched != sbCanvas->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Drags start only on the image; global cursor positions stay valid while the image
        // scrolls under the cursor.
        if (onImage) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_dragging = true;
            m_dragScroll = { sbCanvas->horizontalScrollBar()->value(), sbCanvas->verticalScrollBar()->value() };
            m_dragCursor = mouse->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseMove:
        if (onImage && m_dragging) {
            const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragCursor;
            // Pressing with the bar at 100 and moving 40 pixels left gives 140: the image follows
            // the cursor.
            sbCanvas->horizontalScrollBar()->setValue(m_dragScroll.x() - moved.x());
            sbCanvas->verticalScrollBar()->setValue(m_dragScroll.y() - moved.y());
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release where the press was counts as a click, not a drag.
        const bool dragged = m_dragging && mouse->globalPosition().toPoint() != m_dragCursor;
        m_dragging = false;
        if (mouse->button() == Qt::RightButton)
            SetRealTime(!m_realTime);
        else if (onImage && mouse->button() == Qt::LeftButton && !dragged)
            CopyToClipboard();
        // Taken here: the image would pass it on to the scroll box, which would act again.
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (onImage)
            SetFitMode(!m_fitMode);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only fit mode depends on the window size.
    if (m_fitMode)
        RefreshCanvas();
}
