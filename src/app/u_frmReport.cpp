#include "u_frmReport.h"

#include "u_CompanionWindows.h"
#include "u_PictureView.h"
#include "u_ProgramWindows.h"
#include "u_frmMain.h"

#include "cardbuild/u_CardBoxes.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Settings.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_TPageReport.h"
#include "widgets/u_FileDialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int PanelHeight = 40;
// Cards jumped by Page Up and Page Down.
constexpr int PageStep = 10;
int RoundInt(double value)
{
    return int(std::nearbyint(value));
}

// The main window while this deck is its current one: the links to the script go there.
TfrmMain* MainWindowOf(const TDeck& deck)
{
    TfrmMain* main = TfrmMain::Instance();
    return main && main->CurrentDeck() == &deck ? main : nullptr;
}

} // namespace

TfrmReport::TfrmReport(TDeck& deck, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_deck(deck)
{
    setWindowTitle(QStringLiteral("Card preview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    top->setFixedHeight(PanelHeight);
    auto* topLayout = new QHBoxLayout(top);
    m_save = new QPushButton(QStringLiteral("Save as..."), top);
    m_stretch = new QPushButton(QStringLiteral("Actual size"), top);
    m_stretch->setCheckable(true);
    m_zoom = new QSlider(Qt::Horizontal, top);
    m_zoom->setRange(ZoomMin, ZoomMax);
    m_zoom->setValue(ZoomMin);
    topLayout->addWidget(m_save);
    topLayout->addWidget(m_stretch);
    topLayout->addWidget(m_zoom);
    topLayout->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_image = new QLabel(m_scroll);
    m_image->setScaledContents(true);
    m_image->setMouseTracking(true);
    m_image->installEventFilter(this);
    m_scroll->setWidget(m_image);
    m_scroll->setWidgetResizable(false);

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(PanelHeight);
    auto* bottomLayout = new QHBoxLayout(bottom);
    m_first = new QPushButton(QStringLiteral("|<"), bottom);
    m_prior = new QPushButton(QStringLiteral("<"), bottom);
    m_next = new QPushButton(QStringLiteral(">"), bottom);
    m_last = new QPushButton(QStringLiteral(">|"), bottom);
    for (QPushButton* button : { m_first, m_prior, m_next, m_last })
        bottomLayout->addWidget(button, 1);

    layout->addWidget(top);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(bottom);

    connect(m_first, &QPushButton::clicked, this, [this] { First(); });
    connect(m_prior, &QPushButton::clicked, this, [this] { Prior(); });
    connect(m_next, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_last, &QPushButton::clicked, this, [this] { Last(); });
    connect(m_save, &QPushButton::clicked, this, [this] { SaveAs(); });
    connect(m_stretch, &QPushButton::clicked, this, [this](bool on) { SetStretch(on); });
    connect(m_zoom, &QSlider::valueChanged, this, [this] { ApplyZoom(); });

    SetStretch(IniReadBool(QStringLiteral("main"), QStringLiteral("preview_stretch"), false));
    UpdateNavigation();
}

TfrmReport::~TfrmReport()
{
    IniWriteBool(QStringLiteral("main"), QStringLiteral("preview_stretch"), PreviewStretch);
}

// ---- View -------------------------------------------------------------------------------

QSize TfrmReport::CardSize() const
{
    const QImage& card = m_deck.WorkBitmaps[0];
    if (Oversample <= 0)
        return card.size();
    return { RoundInt(card.width() / Oversample), RoundInt(card.height() / Oversample) };
}

int TfrmReport::Zoom() const
{
    return m_zoom->value();
}

void TfrmReport::SetZoom(int zoom)
{
    m_zoom->setValue(std::clamp(zoom, ZoomMin, ZoomMax));
}

QSize TfrmReport::ImageSize() const
{
    return m_image->size();
}

void TfrmReport::ApplyZoom()
{
    const Qt::ScrollBarPolicy bars = PreviewStretch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_scroll->setHorizontalScrollBarPolicy(bars);
    m_scroll->setVerticalScrollBarPolicy(bars);
    m_image->resize(ShownPictureSize(
        m_deck.WorkBitmaps[0].size(), PreviewStretch, Zoom(), Oversample, m_scroll->viewport()->size()));
    UpdateCaption();
}

void TfrmReport::UpdateCaption()
{
    const QSize card = CardSize();
    QString caption = QStringLiteral("Card ") + QString::number(card.width()) + QStringLiteral(" x ")
        + QString::number(card.height());
    if (PreviewStretch)
        caption += QStringLiteral(" (") + QString::number(m_image->width()) + QStringLiteral(" x ")
            + QString::number(m_image->height()) + u')';
    setWindowTitle(caption);
}

void TfrmReport::ResetPreview()
{
    ApplyZoom();
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
    ShowCurrentCard();
}

void TfrmReport::SetStretch(bool on)
{
    PreviewStretch = on;
    m_stretch->setChecked(on);
    m_stretch->setText(on ? QStringLiteral("Zoom to fit") : QStringLiteral("Actual size"));
    ApplyZoom();
}

// Decoding a stored card costs more than building a small one: a hidden window (every batch
// run) decodes it only when it is shown.
void TfrmReport::ShowCurrentCard()
{
    if (!isVisible())
        return;
    const QImage card = m_deck.Store ? m_deck.Store->CurrentCardImage() : QImage();
    m_image->setPixmap(QPixmap::fromImage(card));
}

void TfrmReport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The main window moves the store without telling a hidden preview: the buttons and the card
    // are those of the store as it stands now.
    UpdateNavigation();
}

// ---- Navigation -------------------------------------------------------------------------

void TfrmReport::UpdateNavigation()
{
    const TDMData* store = m_deck.Store.get();
    const bool empty = !store || store->IsEmpty();
    const bool atFirst = empty || store->IsFirstRecord();
    const bool atLast = empty || store->IsLastRecord();
    m_first->setEnabled(!atFirst);
    m_prior->setEnabled(!atFirst);
    m_next->setEnabled(!atLast);
    m_last->setEnabled(!atLast);
    ShowCurrentCard();
}

void TfrmReport::First()
{
    if (m_deck.Store)
        m_deck.Store->First();
    Moved();
}

void TfrmReport::Prior()
{
    Move(-1);
}

void TfrmReport::Next()
{
    Move(1);
}

void TfrmReport::Last()
{
    if (m_deck.Store)
        m_deck.Store->Last();
    Moved();
}

void TfrmReport::Move(int steps)
{
    if (m_deck.Store)
        m_deck.Store->MoveBy(steps);
    Moved();
}

// ---- Keys, wheel and size ---------------------------------------------------------------

void TfrmReport::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        Prior();
        break;
    case Qt::Key_Right:
        Next();
        break;
    case Qt::Key_PageUp:
        Move(-PageStep);
        break;
    case Qt::Key_PageDown:
        Move(PageStep);
        break;
    case Qt::Key_Home:
        First();
        break;
    case Qt::Key_End:
        Last();
        break;
    case Qt::Key_Up:
        SetZoom(Zoom() + 1);
        break;
    case Qt::Key_Down:
        SetZoom(Zoom() - 1);
        break;
    default:
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

void TfrmReport::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() <= 0)
        Next();
    else
        Prior();
    event->accept();
}

void TfrmReport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (PreviewStretch)
        ApplyZoom();
}

// ---- Mouse on the image -----------------------------------------------------------------

CardPoint TfrmReport::PointAt(QPoint onImage, bool percent) const
{
    return CardPointAt(m_deck, onImage, ImageSize(), percent);
}

bool TfrmReport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image && ImageMouseEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TfrmReport::ImageMouseEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_dragging = true;
        m_dragStart = mouse->globalPosition().toPoint();
        m_scrollStart = { m_scroll->horizontalScrollBar()->value(), m_scroll->verticalScrollBar()->value() };
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const CardPoint point = PointAt(at, mouse->modifiers().testFlag(Qt::ShiftModifier));
        TfrmMain* main = MainWindowOf(m_deck);
        const QString hint = main ? main->PointHintText(point) : CardPointText(point);
        m_image->setToolTip(hint);
        // The hint follows the pointer at once rather than after the usual pause.
        if (!hint.isEmpty() && m_image->isVisible())
            QToolTip::showText(m_image->mapToGlobal(at), hint, m_image);
        if (m_dragging) {
            const QPoint moved = m_dragStart - mouse->globalPosition().toPoint();
            m_scroll->horizontalScrollBar()->setValue(m_scrollStart.x() + moved.x());
            m_scroll->verticalScrollBar()->setValue(m_scrollStart.y() + moved.y());
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        ImageMouseUp(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        if (TfrmMain* main = MainWindowOf(m_deck)) {
            if (main->actBuild->isEnabled())
                main->actBuild->trigger();
            else if (main->actValidate->isEnabled())
                main->actValidate->trigger();
        }
        return true;
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    default:
        return false;
    }
}

void TfrmReport::ImageMouseUp(const QMouseEvent& mouse)
{
    TfrmMain* main = MainWindowOf(m_deck);
    if (!main || mouse.button() != Qt::LeftButton)
        return;
    const CardPoint point = PointAt(mouse.position().toPoint(), mouse.modifiers().testFlag(Qt::ShiftModifier));
    if (mouse.modifiers().testFlag(Qt::ControlModifier))
        main->FindLineAtPoint(point.Pixel);
    else if (mouse.modifiers().testFlag(Qt::AltModifier))
        main->InsertCardPoint(point);
}

void TfrmReport::Moved()
{
    UpdateNavigation();
    if (TfrmMain* main = MainWindowOf(m_deck))
        main->UpdateCardNavigation(false);
}

// ---- Saving -----------------------------------------------------------------------------

bool TfrmReport::SaveCard(const QString& fileName) const
{
    return m_deck.Store && SavePictureWithDpi(m_deck.Store->CurrentCardImage(), fileName, m_deck.Dpi);
}

void TfrmReport::SaveAs()
{
    const QString fileName
        = FileDialogs().SaveFileDialog(QStringLiteral("PNG image (*.png)|*.png"), ProposedPictureName(DesktopFolder()));
    if (!fileName.isEmpty())
        SaveCard(fileName);
}

// ---- Printing ------------------------------------------------------------------------------

std::unique_ptr<QPrintPreviewDialog> TfrmReport::MakePrintPreview()
{
    TPageReport& report = PageReportOf(m_deck);
    if (!report.CardFitsWidth()) {
        report.ShowMessage(QStringLiteral("Unable to print: the card width is greater than the page."));
        return nullptr;
    }
    if (!report.CardFitsHeight()) {
        report.ShowMessage(QStringLiteral("Unable to print: the card height is greater than the page."));
        return nullptr;
    }
    // One printer for every preview of the window, at the printer's resolution rather than
    // the screen's, so that printing from the preview prints the cards sharp.
    if (!m_previewPrinter)
        m_previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_previewPrinter->setFullPage(true);
    m_previewPrinter->setPageLayout(report.PaperLayout());
    auto dialog = std::make_unique<QPrintPreviewDialog>(m_previewPrinter.get(), this);
    dialog->setWindowTitle(QStringLiteral("Print preview"));
    connect(dialog.get(), &QPrintPreviewDialog::paintRequested, this,
        [this](QPrinter* printer) { PageReportOf(m_deck).PaintPages(*printer); });
    return dialog;
}

void TfrmReport::PrintPreview()
{
    const std::unique_ptr<QPrintPreviewDialog> dialog = MakePrintPreview();
    if (!dialog)
        return;
    {
        // The pages are laid out and painted as the preview first shows.
        const ProgramWindows* windows = Windows();
        const WaitWindowShown wait(windows ? windows->Wait.get() : nullptr, QStringLiteral("Print preview"),
            QStringLiteral("Please wait..."));
        dialog->showMaximized();
    }
    dialog->exec();
}

bool TfrmReport::PrintTo(QPrinter& printer)
{
    TPageReport& report = PageReportOf(m_deck);
    if (!report.CardFitsHeight())
        return false;
    printer.setFullPage(true);
    printer.setPageLayout(report.PaperLayout());
    return report.PaintPages(printer);
}

bool TfrmReport::PrintToPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    return PrintTo(printer);
}
