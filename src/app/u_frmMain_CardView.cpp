// The card view of the main window: the store's current card, its number, the navigation, the
// links from the card to the script lines that drew it, the two storages and the store files.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "u_DeckWindows.h"
#include "u_frmDirect.h"
#include "u_frmLog.h"
#include "u_frmReport.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_WheelHook.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "u_Qsci.h"

namespace {

// Cards jumped by Page Up and Page Down.
constexpr int32_t PageStep = 10;

// The part of the label its picture covers: the picture is shown centred in it.
QRect ShownPictureRect(const QLabel& label)
{
    const QPixmap picture = label.pixmap();
    if (picture.isNull())
        return {};
    const QSize size = picture.deviceIndependentSize().toSize();
    return QRect(QPoint((label.width() - size.width()) / 2, (label.height() - size.height()) / 2), size);
}

QtDeckWindows* WindowsOf(const TDeck& deck)
{
    return dynamic_cast<QtDeckWindows*>(deck.Windows.get());
}

} // namespace

void TfrmMain::CreateCardView(QWidget* panel)
{
    auto* column = static_cast<QVBoxLayout*>(panel->layout());
    m_cardPanel = new QWidget(panel);
    m_cardPanel->setObjectName(QStringLiteral("pnRightTop"));
    dbiCard = new QLabel(m_cardPanel);
    dbiCard->setObjectName(QStringLiteral("dbiCard"));
    dbiCard->setAlignment(Qt::AlignCenter);
    dbiCard->setFocusPolicy(Qt::ClickFocus);
    dbiCard->setMouseTracking(true);
    dbiCard->installEventFilter(this);
    m_cardWheel = new WheelHook([this](QObject* target, const QWheelEvent& event) {
        return FormMouseWheel(target, event);
    }, this);
    auto* top = new QHBoxLayout(m_cardPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(dbiCard);
    const auto meter = [this](const QString& name) {
        auto* bar = new QProgressBar(m_cardPanel);
        bar->setObjectName(name);
        bar->setOrientation(Qt::Vertical);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->hide();
        return bar;
    };
    // The meters stand over the card's right edge, outside the layout.
    metZip1 = meter(QStringLiteral("metZip1"));
    metZip2 = meter(QStringLiteral("metZip2"));
    column->addWidget(m_cardPanel);

    auto* row = new QWidget(panel);
    row->setObjectName(QStringLiteral("pnNavigation"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    dbtNum = new QLabel(row);
    dbtNum->setObjectName(QStringLiteral("dbtNum"));
    QFont bold = dbtNum->font();
    bold.setBold(true);
    dbtNum->setFont(bold);
    dbtNum->setMinimumWidth(48);
    dbtNum->installEventFilter(this);
    line->addWidget(dbtNum);
    edtNum = new QLineEdit(row);
    edtNum->setObjectName(QStringLiteral("edtNum"));
    edtNum->hide();
    edtNum->installEventFilter(this);
    connect(edtNum, &QLineEdit::returnPressed, this, [this] { FocusEditorLine(-1); });

    struct Move {
        QAction*& Action;
        const char* Caption;
        const char* Name;
        const char* Button;
        void (TDMData::*Step)();
    };
    const Move moves[] = {
        { actMoveFirst, "|<", "actMoveFirst", "btnFirst", &TDMData::First },
        { actMovePrior, "<", "actMovePrior", "btnPrior", &TDMData::Prior },
        { actMoveNext, ">", "actMoveNext", "btnNext", &TDMData::Next },
        { actMoveLast, ">|", "actMoveLast", "btnLast", &TDMData::Last },
    };
    for (const Move& move : moves) {
        move.Action = new QAction(QString::fromLatin1(move.Caption), this);
        move.Action->setObjectName(QString::fromLatin1(move.Name));
        move.Action->setEnabled(false);
        ConnectAction(move.Action, [this, step = move.Step] { MoveCard(step); });
        auto* button = new QToolButton(row);
        button->setObjectName(QString::fromLatin1(move.Button));
        button->setDefaultAction(move.Action);
        button->installEventFilter(this);
        line->addWidget(button);
    }
    line->addStretch(1);
    column->addWidget(row);

    const auto action = [this](const QString& caption, const QString& name, const QKeySequence& keys) {
        auto* made = new QAction(caption, this);
        made->setObjectName(name);
        made->setShortcut(keys);
        addAction(made);
        return made;
    };
    actSelectStorage1 = action(QStringLiteral("Select storage 1"), QStringLiteral("actSelectStorage1"),
        QKeySequence(Qt::ALT | Qt::Key_1));
    actSelectStorage2 = action(QStringLiteral("Select storage 2"), QStringLiteral("actSelectStorage2"),
        QKeySequence(Qt::ALT | Qt::Key_2));
    actStoreSave = action(QStringLiteral("Save store as..."), QStringLiteral("actStoreSave"), {});
    actStoreLoad = action(QStringLiteral("Load..."), QStringLiteral("actStoreLoad"), {});
    ConnectAction(actSelectStorage1, [this] { SelectStorage(1); });
    ConnectAction(actSelectStorage2, [this] { SelectStorage(2); });
    ConnectAction(actStoreSave, [this] { actStoreSaveExecute(); });
    ConnectAction(actStoreLoad, [this] { actStoreLoadExecute(); });
    // The store commands are reached from the navigation row's menu.
    row->setContextMenuPolicy(Qt::ActionsContextMenu);
    row->addActions({ actSelectStorage1, actSelectStorage2, actStoreSave, actStoreLoad });
}

// ---- Showing and moving --------------------------------------------------------------------

void TfrmMain::AttachCardView(bool attach)
{
    m_cardViewAttached = attach;
    if (attach)
        UpdateCardNavigation();
    else
        ShowCardView();
}

void TfrmMain::ApplyPreviewSwitch()
{
    AttachCardView(chkPreview->isChecked());
}

void TfrmMain::ShowCardView()
{
    const TDeck* deck = CurrentDeck();
    const bool shown = m_cardViewAttached && deck && deck->Store && !deck->IsStoreEmpty();
    // One record decoded per move; a resize of the view scales the decoded card again.
    m_shownCard = shown ? deck->Store->CurrentCardImage() : QImage();
    // A record without a picture (a card a range build left out) still shows its number.
    dbtNum->setText(shown ? QString::number(deck->Store->CurrentCard()) : QString());
    if (m_shownCard.isNull()) {
        dbiCard->clear();
        return;
    }
    ScaleCardView();
}

void TfrmMain::ScaleCardView()
{
    if (m_shownCard.isNull() || dbiCard->size().isEmpty())
        return;
    dbiCard->setPixmap(QPixmap::fromImage(
        m_shownCard.scaled(dbiCard->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmMain::UpdateCardNavigation(bool refreshPreview)
{
    TDeck* deck = CurrentDeck();
    const bool empty = !deck || deck->IsStoreEmpty();
    const bool first = empty || deck->Store->IsFirstRecord();
    const bool last = empty || deck->Store->IsLastRecord();
    actMoveFirst->setEnabled(!first);
    actMovePrior->setEnabled(!first);
    actMoveNext->setEnabled(!last);
    actMoveLast->setEnabled(!last);
    ShowCardView();
    if (!deck)
        return;
    RefreshDeckCompare(*deck);
    if (DirectEditor && DirectEditor->isVisible())
        DirectEditor->SetCard(CurrentCardNumber());
    QtDeckWindows* windows = WindowsOf(*deck);
    if (!windows)
        return;
    if (refreshPreview && windows->Preview().isVisible())
        windows->Preview().UpdateNavigation();
    if (windows->Log().isVisible())
        windows->Log().RefreshPages();
}

void TfrmMain::StoreCardLocated(TDeck& deck)
{
    if (&deck == CurrentDeck()) {
        UpdateCardNavigation();
        return;
    }
    // The card view shows the current tab's deck; only the preview of this one follows.
    if (QtDeckWindows* windows = WindowsOf(deck); windows && windows->Preview().isVisible())
        windows->Preview().UpdateNavigation();
}

void TfrmMain::EnableCardNavigation(bool enabled)
{
    for (QAction* move : { actMoveFirst, actMovePrior, actMoveNext, actMoveLast })
        move->setEnabled(enabled);
}

int32_t TfrmMain::CurrentCardNumber() const
{
    const TDeck* deck = CurrentDeck();
    return deck && deck->Store ? deck->Store->CurrentCardOrFirst() : 1;
}

void TfrmMain::MoveCard(void (TDMData::*move)())
{
    TDeck* deck = CurrentDeck();
    if (!deck || deck->IsStoreEmpty())
        return;
    (deck->Store.get()->*move)();
    UpdateCardNavigation();
}

void TfrmMain::SkipEqualCards(bool forward)
{
    TDeck* deck = CurrentDeck();
    if (!deck || deck->IsStoreEmpty())
        return;
    TDMData& store = *deck->Store;
    const uint32_t shown = store.CurrentCardCrc();
    const auto atEnd = [&store, forward] { return forward ? store.IsLastRecord() : store.IsFirstRecord(); };
    while (!atEnd() && store.CurrentCardCrc() == shown)
        forward ? store.Next() : store.Prior();
    UpdateCardNavigation();
}

void TfrmMain::dbiCardKeyUp(int key)
{
    TDeck* deck = CurrentDeck();
    if (!deck || deck->IsStoreEmpty())
        return;
    TDMData& store = *deck->Store;
    switch (key) {
    case Qt::Key_Left:
        store.Prior();
        break;
    case Qt::Key_Right:
        store.Next();
        break;
    case Qt::Key_PageUp:
        store.MoveBy(-PageStep);
        break;
    case Qt::Key_PageDown:
        store.MoveBy(PageStep);
        break;
    case Qt::Key_Home:
        store.First();
        break;
    case Qt::Key_End:
        store.Last();
        break;
    default:
        return;
    }
    UpdateCardNavigation();
}

void TfrmMain::dbtNumClick()
{
    edtNum->setParent(dbtNum->parentWidget());
    edtNum->setGeometry(dbtNum->geometry());
    edtNum->setText(QString::number(CurrentCardNumber()));
    edtNum->show();
    edtNum->raise();
    edtNum->setFocus();
    edtNum->selectAll();
}

void TfrmMain::edtNumExit()
{
    edtNum->hide();
    TDeck* deck = CurrentDeck();
    bool isNumber = false;
    const int32_t typed = edtNum->text().trimmed().toInt(&isNumber);
    if (!isNumber || !deck || !deck->Store)
        return;
    deck->Store->LocateCard(std::clamp(typed, 1, std::max(1, deck->Cards)));
    UpdateCardNavigation();
}

bool TfrmMain::CardViewEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == dbiCard) {
        if (type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            RunHandler(QStringLiteral("Card view"), [this, mouse] {
                dbiCardMouseUp(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
            });
            return true;
        }
        if (type == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            dbiCardMouseMove(mouse->position().toPoint(), mouse->modifiers());
            return false;
        }
        if (type == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            RunHandler(QStringLiteral("Card view"), [this, key] { dbiCardKeyUp(key); });
            return true;
        }
        if (type == QEvent::Resize) {
            ScaleCardView();
            return false;
        }
        // While the card view has the focus, the wheel anywhere on the window steps the cards.
        if (type == QEvent::FocusIn || type == QEvent::FocusOut)
            m_cardWheel->SetActive(type == QEvent::FocusIn);
        return false;
    }
    if (watched == dbtNum && type == QEvent::MouseButtonRelease) {
        dbtNumClick();
        return true;
    }
    if (watched == edtNum && type == QEvent::FocusOut) {
        RunHandler(QStringLiteral("Card number"), [this] { edtNumExit(); });
        return false;
    }
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QString name = watched->objectName();
        if (name == u"btnPrior" || name == u"btnNext") {
            const bool forward = name == u"btnNext";
            RunHandler(QStringLiteral("Card view"), [this, forward] { SkipEqualCards(forward); });
            return true;
        }
    }
    return false;
}

bool TfrmMain::FormMouseWheel(QObject* target, const QWheelEvent& event)
{
    const auto* widget = static_cast<QWidget*>(target);
    if (widget->window() != this || !dbiCard->hasFocus())
        return false;
    const TDeck* deck = CurrentDeck();
    if (deck && deck->Store && deck->Store->IsOpen())
        (event.angleDelta().y() <= 0 ? actMoveNext : actMovePrior)->trigger();
    return true;
}

// ---- Links to the script ---------------------------------------------------------------------

const std::vector<CardBox>& TfrmMain::CurrentCardBoxes()
{
    static const std::vector<CardBox> none;
    TDeck* deck = CurrentDeck();
    QsciScintilla* editor = CurrentEditor();
    if (!deck || !editor || deck->IsStoreEmpty())
        return none;
    const QtDeckWindows* windows = WindowsOf(*deck);
    const CardBoxIndex::Key key { deck, deck->Store->CurrentCard(), m_scriptRevision,
        windows ? windows->Generation() : 0 };
    return m_cardBoxes.Boxes(*deck, key, [editor] {
        QString text = editor->text();
        text.remove(u'\r');
        return text.split(u'\n');
    });
}

void TfrmMain::FindLineAtPoint(QPoint pixel)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    int caretLine = 0;
    int caretColumn = 0;
    editor->getCursorPosition(&caretLine, &caretColumn);
    const int32_t line = NextBoxLineAt(CurrentCardBoxes(), pixel, caretLine);
    if (line >= 0)
        FocusEditorLine(line);
}

QString TfrmMain::PointHintText(const CardPoint& point)
{
    const TDeck* deck = CurrentDeck();
    if (!deck || deck->IsStoreEmpty())
        return {};
    return CardPointHint(point, CurrentCardBoxes());
}

void TfrmMain::InsertCardPoint(const CardPoint& point)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    InsertEditorText(*editor, { CardPointText(point) });
    editor->setFocus();
}

void TfrmMain::dbiCardMouseMove(QPoint at, Qt::KeyboardModifiers modifiers)
{
    const TDeck* deck = CurrentDeck();
    const QRect shown = ShownPictureRect(*dbiCard);
    if (!deck || shown.isEmpty()) {
        dbiCard->setToolTip({});
        return;
    }
    const CardPoint point
        = CardPointAt(*deck, at - shown.topLeft(), shown.size(), modifiers.testFlag(Qt::ShiftModifier));
    const QString hint = PointHintText(point);
    dbiCard->setToolTip(hint);
    // The hint follows the pointer at once rather than after the usual pause.
    if (!hint.isEmpty() && dbiCard->isVisible())
        QToolTip::showText(dbiCard->mapToGlobal(at), hint, dbiCard);
}

void TfrmMain::dbiCardMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const QRect shown = ShownPictureRect(*dbiCard);
    if (button == Qt::LeftButton) {
        if (!deck->IsStoreEmpty())
            QApplication::clipboard()->setImage(deck->Store->CurrentCardImage());
        if (shown.isEmpty())
            return;
        const CardPoint point
            = CardPointAt(*deck, at - shown.topLeft(), shown.size(), modifiers.testFlag(Qt::ShiftModifier));
        if (modifiers.testFlag(Qt::ControlModifier))
            FindLineAtPoint(point.Pixel);
        else if (modifiers.testFlag(Qt::AltModifier))
            InsertCardPoint(point);
        return;
    }
    if (button == Qt::MiddleButton) {
        if (deck->Store)
            deck->Store->EmptyStore();
        // The canvas view shows an empty canvas, not the last build's.
        deck->WorkBitmaps[1] = QImage();
        UpdateCardNavigation();
        return;
    }
    if (button == Qt::RightButton) {
        QsciScintilla* editor = CurrentEditor();
        if (modifiers.testFlag(Qt::ControlModifier) && editor)
            MoveCaretToCodeLine(*editor);
        actBuildCardExecute();
    }
}

// ---- Storages and store files ----------------------------------------------------------------

void TfrmMain::SelectStorage(int32_t index)
{
    TDeck* deck = CurrentDeck();
    if (!deck || !deck->Store)
        return;
    const QString number = QString::number(index);
    if (deck->Store->StorageIndex() == index) {
        m_log.AddLine(QStringLiteral("Storage n\u00B0 ") + number + QStringLiteral(" already selected."));
        return;
    }
    deck->Store->SetStorageIndex(index);
    chkPreview->setText(QStringLiteral("View ") + number);
    m_log.AddLine(QStringLiteral("Selected storage n\u00B0 ") + number + u'.');
    Beep();
    UpdateCardNavigation();
}

void TfrmMain::actStoreSaveExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const QString proposed
        = deck->FileName.isEmpty() ? QString() : QFileInfo(deck->FileName).completeBaseName() + QStringLiteral(".qvs");
    const QString fileName = FileDialogs().SaveStoreDialog(proposed);
    if (fileName.isEmpty())
        return;
    const QString error = [&] {
        const ZipProgressShown meters;
        return deck->SaveStore(fileName, true);
    }();
    if (!error.isEmpty())
        m_log.AddProblem(error);
}

void TfrmMain::actStoreLoadExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const QString fileName = FileDialogs().OpenStoreDialog();
    if (fileName.isEmpty())
        return;
    const QString error = [&] {
        const ZipProgressShown meters;
        return deck->LoadStore(fileName);
    }();
    if (!error.isEmpty())
        m_log.AddProblem(error);
    ApplyPreviewSwitch();
}

void TfrmMain::ShowZipProgress(bool show)
{
    constexpr int Width = 12;
    int right = dbiCard->geometry().right();
    for (QProgressBar* meter : { metZip2, metZip1 }) {
        meter->setValue(0);
        meter->setGeometry(right - Width, dbiCard->y() + 10, Width, std::max(0, dbiCard->height() - 20));
        meter->setVisible(show);
        meter->raise();
        right -= Width + 4;
    }
    if (!show) {
        TDMBase::SetZipProgress({});
        return;
    }
    TDMBase::SetZipProgress([this](int32_t archivePercent, int32_t itemPercent) {
        metZip1->setValue(archivePercent);
        metZip2->setValue(itemPercent);
        // Zipping holds the event loop: the meters are painted now or not at all.
        metZip1->repaint();
        metZip2->repaint();
    });
}

ZipProgressShown::ZipProgressShown()
{
    if (TfrmMain* main = TfrmMain::Instance())
        main->ShowZipProgress(true);
}

ZipProgressShown::~ZipProgressShown()
{
    if (TfrmMain* main = TfrmMain::Instance())
        main->ShowZipProgress(false);
}
