// The editor tabs' mouse gestures and tab commands, the rows of buttons under the card view,
// the layout of the main window beside the play-test table, the simulator button, the manual
// and the script's folder.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Process.h" // ShellOpen, ShellQuoted
#include "core/u_Function_Settings.h" // DesktopWorkArea, IniReadString, ProgramFolder, ProgramPath, SettingsFolder
#include "core/u_Messages.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"
#include "input/u_Download.h"
#include "play/u_frmModSGG.h"
#include "play/u_frmSimulator.h"
#include "play/u_frmTable.h"
#include "u_ProgramWindows.h"
#include "u_frmMain_Panels.h"
#include "widgets/u_EventHook.h"
#include "widgets/u_FileDialogs.h" // RunDialog

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace {

// Watches the tab bar: the middle button goes to the window at once; a left press only arms a
// drag, which starts once the pointer has moved the system's drag distance and drops where the
// button is released. The tab bar still sees every left-button event, so a press selects as
// usual.
class TabBarGestures final : public QObject {
public:
    TabBarGestures(TfrmMain& main, QTabBar& bar)
        : QObject(&bar)
        , m_main(main)
    {
        bar.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_pressedAt = mouse->position().toPoint();
                m_armed = true;
                m_dragging = false;
                return false;
            }
            if (mouse->button() != Qt::MiddleButton)
                return false;
            const QPoint at = mouse->position().toPoint();
            m_main.RunHandler(QStringLiteral("Tab click"), [this, at] { m_main.pcEditMouseDown(Qt::MiddleButton, at); });
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_armed && (mouse->buttons() & Qt::LeftButton)
                && (mouse->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance())
                m_dragging = true;
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const bool drop = m_dragging;
            m_armed = m_dragging = false;
            if (drop) {
                const QPoint at = mouse->position().toPoint();
                m_main.RunHandler(QStringLiteral("Tab drop"), [this, at] { m_main.pcEditDragDrop(at); });
            }
            return false;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmMain& m_main;
    QPoint m_pressedAt;
    bool m_armed = false;
    bool m_dragging = false;
};

// The script's name with its extension replaced by ".sh" (appended when it has none).
QString BatchFileName(const QString& scriptName)
{
    const QString suffix = QFileInfo(scriptName).suffix();
    const QString stem = suffix.isEmpty() ? scriptName : scriptName.left(scriptName.size() - suffix.size() - 1);
    return stem + QStringLiteral(".sh");
}

bool WriteExecutableScript(const QString& fileName, const QString& line)
{
    TextEncoding encoding = TextEncoding::Utf8;
    if (!WriteTextFile(fileName, QStringLiteral("#!/bin/sh\n") + line + u'\n', encoding))
        return false;
    return QFile::setPermissions(fileName,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

// The button rows under the card view take the place of the buttons they gather in the right
// panel's column, and the room the column had left over.
void CreateRightButtonRows(TfrmMain& main, QWidget& right)
{
    auto* column = qobject_cast<QBoxLayout*>(right.layout());
    if (!column)
        return;
    const auto control = [&right](const char* name) { return right.findChild<QWidget*>(QString::fromLatin1(name)); };
    for (const auto& [action, name] : { std::pair { main.actSimulator, "btnSimulator" },
             std::pair { main.actExport, "btnExport" }, std::pair { main.actModTGC, "btnModTGC" },
             std::pair { main.actVisual, "btnVisual" }, std::pair { main.actStoreSave, "btnStoreSave" },
             std::pair { main.actStoreLoad, "btnStoreLoad" } }) {
        if (!action)
            continue;
        auto* button = new QPushButton(action->text(), &right);
        button->setObjectName(QString::fromLatin1(name));
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }

    struct Place {
        const char* Name;
        int Row;
        int Slot;
    };
    static constexpr Place places[] = {
        { "btnFirst", 0, 0 },
        { "btnPrior", 0, 1 },
        { "btnNext", 0, 2 },
        { "btnLast", 0, 3 },
        { "btnCardPre", 1, 1 },
        { "btnCanvasPre", 1, 2 },
        { "btnVisual", 2, 1 },
        { "btnDeckComp", 2, 2 },
        { "btnScriptList", 3, 1 },
        { "btnDirectEdit", 3, 2 },
        { "btnTable", 4, 1 },
        { "btnExport", 4, 2 },
        { "btnModTGC", 5, 1 },
        { "btnSimulator", 5, 2 },
        { "btnStoreSave", 6, 1 },
        { "btnStoreLoad", 6, 2 },
    };
    auto* rows = new RightButtonPanel(&right);
    column->insertWidget(column->indexOf(control("btnCardPre")), rows, 1);
    for (const Place& place : places)
        if (QWidget* widget = control(place.Name)) {
            if (QWidget* holder = widget->parentWidget(); holder && holder->layout())
                holder->layout()->removeWidget(widget);
            rows->AddControl(widget, place.Row, place.Slot);
        }
    for (int i = 0; i < column->count(); ++i)
        if (column->itemAt(i)->spacerItem())
            column->setStretch(i, 0);
    rows->DoubleClicked = [&main] { main.RunHandler(QStringLiteral("Right panel"), [&main] { main.pnRightClientClientDblClick(); }); };
}

} // namespace

void TfrmMain::CreateSmallCommands()
{
    new TabBarGestures(*this, *pcEdit->tabBar());
    actTabNext = NewAction(QStringLiteral("Select next tab"), QStringLiteral("actTabNext"),
        QKeySequence(Qt::SHIFT | Qt::Key_F2), [this] { actTabNextExecute(); });
    actTabPrev = NewAction(QStringLiteral("Select previous tab"), QStringLiteral("actTabPrev"),
        QKeySequence(Qt::SHIFT | Qt::Key_F1), [this] { actTabPrevExecute(); });
    actRename = NewAction(QStringLiteral("Rename"), QStringLiteral("actRename"), {}, [this] { actRenameExecute(); });
    actBatchCreate = NewAction(
        QStringLiteral("Create batch"), QStringLiteral("actBatchCreate"), {}, [this] { actBatchCreateExecute(); });
    actTileWindows = NewAction(QStringLiteral("Tile windows"), QStringLiteral("actTileWindows"),
        QKeySequence(Qt::CTRL | Qt::Key_T), [this] { TileWindows(); });
    actSimulator
        = NewAction(QStringLiteral("Sim"), QStringLiteral("actSimulator"), {}, [this] { actSimulatorExecute(); });
    actReference = NewAction(QStringLiteral("Open reference"), QStringLiteral("actReference"),
        QKeySequence(Qt::Key_F12), [this] { actReferenceExecute(); });
    actModSGG = NewAction(QStringLiteral("Screentop"), QStringLiteral("actModSGG"), {}, [this] { actModSGGExecute(); });
    actExport = NewAction(QStringLiteral("Export"), QStringLiteral("actExport"), {}, [this] { actExportExecute(); });
    popExport = new QMenu(this);
    popExport->setObjectName(QStringLiteral("popExport"));
    popExport->addActions({ actModSGG, actModTTS });
    popTab->insertActions(actTabDel, { actRename, actBatchCreate });
    new EventHook(*statusBar(), QEvent::MouseButtonRelease, [this](QEvent&) {
        RunHandler(QStringLiteral("Open folder"), [this] { sbMainClick(); });
        return false;
    });
    CreateRightButtonRows(*this, *pnRight);
}

int32_t TfrmMain::TabIndexAt(QPoint at) const
{
    return pcEdit->tabBar()->tabAt(at);
}

void TfrmMain::pcEditMouseDown(Qt::MouseButton button, QPoint at)
{
    if (button != Qt::MiddleButton)
        return;
    const int32_t tab = TabIndexAt(at);
    if (tab < 0)
        return;
    pcEdit->setCurrentIndex(tab);
    actTabDel->trigger();
}

void TfrmMain::pcEditDragDrop(QPoint at)
{
    const int32_t target = TabIndexAt(at);
    const int32_t active = pcEdit->currentIndex();
    if (target < 0 || target == active)
        return;
    pcEdit->tabBar()->moveTab(active, target);
}

namespace {

// The visible tab step tabs away from the current one, wrapping round; the current one when no
// other is visible.
int StepVisibleTab(const QTabBar& bar, int step)
{
    const int count = bar.count();
    const int current = bar.currentIndex();
    for (int n = 1; n < count; ++n) {
        const int candidate = ((current + step * n) % count + count) % count;
        if (bar.isTabVisible(candidate))
            return candidate;
    }
    return current;
}

} // namespace

void TfrmMain::StepTab(int step)
{
    const int tab = StepVisibleTab(*pcEdit->tabBar(), step);
    if (tab == pcEdit->currentIndex())
        pcEditChange();
    else
        pcEdit->setCurrentIndex(tab);
}

void TfrmMain::actTabNextExecute()
{
    StepTab(1);
}

void TfrmMain::actTabPrevExecute()
{
    StepTab(-1);
}

void TfrmMain::actRenameExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    const QString oldName = deck->FileName;
    if (!SaveDeckFileAs())
        return;
    deck->SetFolder(QFileInfo(deck->FileName).absolutePath());
    // The name chosen may be the old one under another spelling (a link, "..", a relative
    // path): then the old file is the one just written.
    const QFileInfo oldFile(oldName);
    if (oldName.isEmpty() || !oldFile.exists()
        || oldFile.canonicalFilePath() == QFileInfo(deck->FileName).canonicalFilePath())
        return;
    QFile::remove(oldName);
}

void TfrmMain::actBatchCreateExecute()
{
    const TDeck* deck = CurrentDeck();
    if (!deck || deck->FileName.isEmpty())
        return;
    const QString script = QFileInfo(deck->FileName).absoluteFilePath();
    const QString batch = BatchFileName(script);
    // Single quotes: a "$" or a backquote in a path stays a character of the path.
    const QString line = ShellQuoted(ProgramPath()) + u' ' + ShellQuoted(script)
        + QStringLiteral(" /CREATEPDF /NOPDFDIAG");
    if (!WriteExecutableScript(batch, line)) {
        ShowMessage(QStringLiteral("Unable to write <") + batch + u'>');
        return;
    }
    ShowMessage(QStringLiteral("Batch created: ") + batch);
}

void TfrmMain::TileWindows()
{
    const QRect area = DesktopWorkArea();
    QWidget* table = Windows() ? Windows()->Table.get() : nullptr;
    const bool besideTable = table && table->isVisible();
    const int width = besideTable ? area.width() / 2 : area.width();
    // A maximised window would keep covering the screen whatever its normal place.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    setGeometry(area.left(), area.top(), width, area.height());
    if (besideTable)
        table->setGeometry(area.left() + width, area.top(), width, area.height());
}

void TfrmMain::actSimulatorExecute()
{
    ProgramWindows* windows = Windows();
    if (!windows || !windows->Simulator)
        return;
    windows->Simulator->SetDeck(CurrentDeck());
    windows->Simulator->show();
}

void TfrmMain::actExportExecute()
{
    const auto* button = pnRight->findChild<QPushButton*>(QStringLiteral("btnExport"));
    popExport->popup(button ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos());
}

void TfrmMain::actModSGGExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck)
        return;
    TfrmModSGG window(*deck, this);
    RunDialog(window);
}

namespace {

QString ManualName()
{
    return QStringLiteral("quarvex-manual_") + QStringLiteral(QUARVEX_VERSION).replace(u'.', u'_')
        + QStringLiteral(".pdf");
}

// Where the manual is fetched from: the address set (empty when none), taken whole when it
// names a PDF file, else as the folder the manual's name is added to.
QString ManualAddress()
{
    const QString set
        = IniReadString(QStringLiteral("main"), QStringLiteral("manual_url"), QString()).trimmed();
    if (set.isEmpty() || set.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return set;
    return set + (set.endsWith(u'/') ? QString() : QStringLiteral("/")) + ManualName();
}

} // namespace

QString TfrmMain::ManualFileName()
{
    return SettingsFolder() + ManualName();
}

void TfrmMain::actReferenceExecute()
{
    const QString manual = ManualFileName();
    if (!QFileInfo::exists(manual)) {
        const QString address = ManualAddress();
        if (address.isEmpty()) {
            ShowMessage(QStringLiteral("Reference file <") + manual
                + QStringLiteral("> not found, and no address to download it from is set (key manual_url of "
                                 "section main in Quarvex.ini)"));
            return;
        }
        if (AskQuestion(QStringLiteral("Reference file not found, do you want to download it?"), QuestionButtons::YesNo,
                MessageAnswer::No)
            != MessageAnswer::Yes)
            return;
        if (!DownloadUrlToFile(address, manual)) {
            ShowMessage(QStringLiteral("Unable to download file from <") + address + u'>');
            return;
        }
    }
    ShellOpen(manual);
}

void TfrmMain::sbMainClick()
{
    const TDeck* deck = CurrentDeck();
    ShellOpen(deck && !deck->Folder.isEmpty() ? deck->Folder : ProgramFolder());
}

void TfrmMain::splRightMoved()
{
    if (TDeck* deck = CurrentDeck())
        deck->AdjustPreviewPanel();
    m_statusPanels[1]->setMaximumWidth(m_centre->width());
}

void TfrmMain::pnRightClientClientDblClick()
{
    pnRight->setFixedWidth(std::max(RightPanelMinimumWidth, width() / 6));
    if (TDeck* deck = CurrentDeck())
        deck->AdjustPreviewPanel();
}
