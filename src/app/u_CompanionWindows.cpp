#include "u_CompanionWindows.h"

#include "core/u_Function_Files.h"
#include "core/u_Function_Fonts.h"
#include "core/u_HelpTopics.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "u_frmMain.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_FormPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {

const QString kHelpSection = QStringLiteral("form_hlp");
const QString kRenderingsSection = QStringLiteral("form_ren");
const QString kPlaceholdersSection = QStringLiteral("form_hol");

// The open dialog's one filter for a picture of the lower-case extension; empty for a kind the
// dialog is not offered for.
QString PictureFilterFor(const QString& ext)
{
    if (ext == u".bmp")
        return QStringLiteral("Bitmaps (*.bmp)|*.bmp");
    if (ext == u".jpg" || ext == u".jpeg")
        return QStringLiteral("JPEG Image File (*.jpg; *.jpeg)|*.jpg;*.jpeg");
    if (ext == u".gif")
        return QStringLiteral("GIF Image File (*.gif)|*.gif");
    if (ext == u".png")
        return QStringLiteral("PNG Image File (*.png)|*.png");
    if (ext == u".tif" || ext == u".tiff")
        return QStringLiteral("TIFF Image File (*.tif; *.tiff)|*.tif;*.tiff");
    return {};
}

void CentreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

// The windows that show progress are changed while their caller keeps the event loop busy.
void RepaintNow()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TfrmHelp::TfrmHelp()
    : CompanionWindow(QStringLiteral("frmHelp"), QStringLiteral("Help"))
    , redHelp(new QTextBrowser(this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    redHelp->setObjectName(QStringLiteral("redHelp"));
    redHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pages link nowhere; a click must not replace the text with an empty document.
    redHelp->setOpenLinks(false);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(redHelp);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    LoadFormPlacement(*this, kHelpSection, 560, false, 480);
}

TfrmHelp::~TfrmHelp() { SaveFormPlacement(*this, kHelpSection); }

void TfrmHelp::LoadTopic(const QString& name)
{
    const QString page = HelpTopicHtml(name);
    redHelp->setHtml(
        page.isEmpty() ? QStringLiteral("<p>No help for %1</p>").arg(name.toHtmlEscaped()) : page);
}

void TfrmHelp::ShowDirectiveHelp(const QString& name)
{
    // A new page puts the caret and the view back at its start by itself.
    LoadTopic(name);
    setWindowTitle(QStringLiteral("Help: ") + name);
    FollowModalWindow();
    show();
    if (m_modalOwner) {
        raise();
        activateWindow();
    }
}

void TfrmHelp::FollowModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this)
        modal = nullptr;
    if (modal == m_modalOwner)
        return;
    if (m_modalOwner)
        m_modalOwner->removeEventFilter(this);
    // While a modal dialog is up, only its own windows take input, and a window learns whether
    // it is blocked when it is shown: the window becomes the dialog's (its transient child) and
    // is shown anew.
    hide();
    m_modalOwner = modal;
    if (modal)
        modal->installEventFilter(this);
    winId(); // the window-system window the owner is set on
    windowHandle()->setTransientParent(modal ? modal->windowHandle() : nullptr);
}

bool TfrmHelp::eventFilter(QObject* watched, QEvent* event)
{
    // The help that a dialog showed goes with it, rather than stay blocked by the window below.
    if (watched == m_modalOwner && event->type() == QEvent::Hide && !event->spontaneous()) {
        m_modalOwner->removeEventFilter(this);
        m_modalOwner = nullptr;
        windowHandle()->setTransientParent(nullptr);
        hide();
    }
    return CompanionWindow::eventFilter(watched, event);
}

void TfrmHelp::btnCloseClick()
{
    hide();
}

void TfrmHelp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    CompanionWindow::keyPressEvent(event);
}

TfrmWPTools::TfrmWPTools()
    : CompanionWindow(QStringLiteral("frmWPTools"), QStringLiteral("Rendering"))
{
    // Shown during builds while the user types or clicks elsewhere: it must never take the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
}

TfrmRenderings::TfrmRenderings(TfrmMain& main)
    : CompanionWindow(QStringLiteral("frmRenderings"), QStringLiteral("Render"))
    , lboRenderings(new QListWidget(this))
    , m_main(main)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lboRenderings->setObjectName(QStringLiteral("lboRenderings"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lboRenderings);
    layout->addWidget(new QLabel(QStringLiteral("Click: select range - Dbl click: build range"), this));
    connect(lboRenderings, &QListWidget::itemClicked, this, [this] { lboRenderingsClick(); });
    connect(lboRenderings, &QListWidget::itemDoubleClicked, this, [this] { lboRenderingsDblClick(); });
    LoadFormPlacement(*this, kRenderingsSection, 250, false, 200);
    m_main.RenderingsWindow = this;
}

TfrmRenderings::~TfrmRenderings()
{
    SaveFormPlacement(*this, kRenderingsSection);
    if (m_main.RenderingsWindow == this)
        m_main.RenderingsWindow = nullptr;
}

void TfrmRenderings::Clear()
{
    lboRenderings->clear();
}

int32_t TfrmRenderings::AddRendering(const QString& name)
{
    lboRenderings->addItem(name);
    return lboRenderings->count() - 1;
}

void TfrmRenderings::SelectRendering(int32_t index)
{
    if (index >= 0 && index < lboRenderings->count())
        lboRenderings->setCurrentRow(index);
}

void TfrmRenderings::lboRenderingsClick()
{
    const int32_t index = lboRenderings->currentRow();
    TDeck* deck = m_main.CurrentDeck();
    if (index < 0 || !deck)
        return;
    const QPoint bounds = deck->GetRenderBounds(index);
    m_main.SetRangeStartText(QString::number(bounds.x()));
    m_main.SetRangeEndText(QString::number(bounds.y()));
    deck->RenderRange = deck->GetRenderRange(index);
}

void TfrmRenderings::lboRenderingsDblClick()
{
    const int32_t index = lboRenderings->currentRow();
    m_main.actValidateExecute();
    if (index < 0 || index >= lboRenderings->count())
        return;
    SelectRendering(index);
    lboRenderingsClick();
    m_main.actBuildExecute();
    bool isNumber = false;
    const int32_t card = m_main.edStart->text().toInt(&isNumber);
    if (TDeck* deck = m_main.CurrentDeck(); deck && isNumber)
        deck->Store->LocateCard(card);
}
TfrmPlaceholders::TfrmPlaceholders()
    : CompanionWindow(QStringLiteral("frmPlaceholders"), QStringLiteral("Placeholders"))
    , lboPlaceholders(new QListWidget(this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lboPlaceholders->setObjectName(QStringLiteral("lboPlaceholders"));
    lboPlaceholders->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lboPlaceholders);
    auto* empty = new QPushButton(QStringLiteral("Create empty image"), this);
    auto* all = new QPushButton(QStringLiteral("All"), this);
    auto* select = new QPushButton(QStringLiteral("Select image..."), this);
    for (QPushButton* button : { empty, all, select })
        layout->addWidget(button);
    connect(empty, &QPushButton::clicked, this, [this] { CreateEmptyImage(); });
    connect(all, &QPushButton::clicked, this, [this] { CreateAllEmptyImages(); });
    connect(select, &QPushButton::clicked, this, [this] { SelectImage(); });
    connect(lboPlaceholders, &QListWidget::itemDoubleClicked, this, [this] { SelectImage(); });
    LoadFormPlacement(*this, kPlaceholdersSection, 300, false, 300);
}

TfrmPlaceholders::~TfrmPlaceholders() { SaveFormPlacement(*this, kPlaceholdersSection); }

void TfrmPlaceholders::Clear()
{
    lboPlaceholders->clear();
    m_hiddenOverOtherDeck = false;
}

void TfrmPlaceholders::DeckScriptGone(const TDeck& deck)
{
    if (m_deck != &deck)
        return;
    Clear();
    m_deck = nullptr;
    hide();
}

void TfrmPlaceholders::CurrentDeckChanged(const TDeck* current)
{
    if (!m_deck)
        return;
    if (m_deck != current) {
        if (isVisible()) {
            hide();
            m_hiddenOverOtherDeck = true;
        }
        return;
    }
    if (std::exchange(m_hiddenOverOtherDeck, false))
        show();
}

int32_t TfrmPlaceholders::AddPlaceholder(const QString& fileName)
{
    auto* item = new QListWidgetItem(fileName);
    lboPlaceholders->addItem(item);
    return lboPlaceholders->row(item);
}

void TfrmPlaceholders::ForgetSelected()
{
    delete lboPlaceholders->takeItem(lboPlaceholders->currentRow());
}

void TfrmPlaceholders::SelectImage()
{
    const QListWidgetItem* item = lboPlaceholders->currentItem();
    if (!m_deck || !item)
        return;
    const QString missing = item->text();
    const QString filter = PictureFilterFor(LowerFileExt(missing));
    if (filter.isEmpty())
        return;
    const QString chosen = FileDialogs().OpenPictureDialog(filter);
    if (chosen.isEmpty() || !FileCopy(chosen, missing))
        return;
    m_deck->DeleteMissingImage(missing);
    ForgetSelected();
}

void TfrmPlaceholders::CreateEmptyImage()
{
    const QListWidgetItem* item = lboPlaceholders->currentItem();
    if (!m_deck || !item)
        return;
    const QString missing = item->text();
    m_deck->DeleteMissingImage(missing);
    TDeck::CreatePlaceholderImage(missing, QString(), qRgb(0, 0, 0), qRgb(255, 255, 255));
    ForgetSelected();
}

void TfrmPlaceholders::CreateAllEmptyImages()
{
    if (!m_deck || !lboPlaceholders->currentItem())
        return;
    while (lboPlaceholders->count() > 0) {
        lboPlaceholders->setCurrentRow(lboPlaceholders->count() - 1);
        CreateEmptyImage();
    }
}

TfrmMessage::TfrmMessage()
    : CompanionWindow(QStringLiteral("frmMessage"), QString())
    , labMessage(new QLabel(this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(409, 27);
    labMessage->setObjectName(QStringLiteral("labMessage"));
    QFont font = labMessage->font();
    font.setPointSize(14);
    labMessage->setFont(font);
    labMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labMessage->setGeometry(rect());
}

void TfrmMessage::showEvent(QShowEvent* event)
{
    CentreOnScreen(*this);
    CompanionWindow::showEvent(event);
}

void TfrmMessage::SetTitle(const QString& text)
{
    setWindowTitle(text);
    RepaintNow();
}

void TfrmMessage::SetMessage(const QString& text, bool centred)
{
    labMessage->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    labMessage->setText(centred ? text : u' ' + text);
    RepaintNow();
}

TfrmWait::TfrmWait()
    : CompanionWindow(QStringLiteral("frmWait"), QStringLiteral("Please wait..."))
    , labWait(new QLabel(this))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    labWait->setObjectName(QStringLiteral("labWait"));
    const QString family = ResolveFontFamily(u"Arial");
    QFont font = family.isEmpty() ? labWait->font() : QFont(family);
    font.setPointSize(24);
    labWait->setFont(font);
    labWait->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labWait);
    setMinimumSize(360, 100);
}

void TfrmWait::showEvent(QShowEvent* event)
{
    CentreOnScreen(*this);
    CompanionWindow::showEvent(event);
}

void TfrmWait::SetMessage(const QString& text)
{
    labWait->setText(text);
}

WaitWindowShown::WaitWindowShown(TfrmWait* wait, const QString& title, const QString& message)
    : m_wait(wait)
{
    if (!m_wait)
        return;
    m_wait->setWindowTitle(title);
    m_wait->SetMessage(message);
    m_wait->show();
    RepaintNow();
}

WaitWindowShown::~WaitWindowShown()
{
    if (m_wait)
        m_wait->hide();
}
