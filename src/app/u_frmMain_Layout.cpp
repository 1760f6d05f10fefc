// The main window's left button panel.
#include "u_frmMain.h"

#include "u_frmMain_Panels.h"
#include "widgets/u_EventHook.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The "+" button's width, its gap after the last tab (and before the right edge), and below the
// tab strip's top.
constexpr int kTabAddWidth = 24;
constexpr int kTabAddGap = 4;
constexpr int kTabAddTopGap = 2;

// One button of the left panel: its row, the caption of its action, its name and its slot; the
// name of the action it makes when that is not "act" and the button's name after "btn".
struct PanelButton {
    int Row;
    const char* Caption;
    const char* Name;
    int Position;
    const char* ActionName = nullptr;
};

const PanelButton kLeftButtons[] = {
    { 1, "&New deck", "btnNew", 3 },
    { 1, "wiz", "btnNewEmpty", 4 },
    { 2, "&Open deck", "btnOpen", 3 },
    { 2, "all", "btnOpenAll", 4 },
    { 3, "&Reopen deck >", "btnReopen", 0 },
    { 4, "Library", "btnNewLib", 0 },
    { 5, "Save", "btnSave", 3 },
    { 5, "as", "btnSaveAs", 4 },
    { 6, "E&xit program", "btnExit", 0 },
    { 8, "&Validate", "btnValidate", 0 },
    { 8, "Validate+B&uild", "btnValBuild", 0 },
    { 9, "&Build deck", "btnBuild", 0 },
    { 10, "&Print deck", "btnPrint", 0 },
    { 11, "&Save images", "btnSaveImg", 3 },
    { 11, "MT", "btnSaveImgMT", 4 },
    { 12, "PDF", "btnCreatePDF", 3 },
    { 12, "CP", "btnConvertPDF", 4 },
    { 13, "GIFa", "btnGIFa", 1, "actCreateGIF" },
    { 13, "TIFF", "btnTIFF", 2, "actCreateTIFF" },
    { 15, "Print script", "btnPrintScript", 0 },
    { 16, "Insert >", "btnInsert", 0 },
    { 17, "Linked data", "btnLink", 0 },
    { 18, "Find", "btnSearch", 3 },
    { 18, "rpl", "btnReplace", 4 },
    { 19, "Add", "btnComAdd", 5 },
    { 19, "Com", "btnComToggle", 6 },
    { 19, "Rem", "btnComRem", 7 },
    { 20, "Indent.", "btnAutoIndAdd", 1 },
    { 20, "No ind.", "btnAutoIndRem", 2 },
    { 21, "Help (F1)", "btnHelp", 3 },
    { 21, "(F2)", "btnModify", 4 },
    { 22, "Config", "btnSetup", 3 },
    { 22, "&Info", "btnInfo", 4 },
};

} // namespace

QWidget* TfrmMain::CreateButtonPanel()
{
    auto* panel = new ButtonPanel(QStringLiteral("pnLeft"), this);
    panel->setMinimumWidth(120);
    const QList<QAction*> known { actValidate, actValBuild, actBuild, actExit, actSave, actNew, actOpen,
        actOpenAll, actNewWizard, actNewLibrary, actReopen, actSaveAs, actCommentAdd, actCommentToggle,
        actCommentRem, actAutoIndAdd, actAutoIndRem };
    for (const PanelButton& entry : kLeftButtons) {
        const QString caption = QString::fromUtf8(entry.Caption);
        QAction* action = nullptr;
        for (QAction* candidate : known)
            if (candidate->text() == caption)
                action = candidate;
        if (!action) {
            // The button's own action; its command is added by the unit that owns it.
            action = new QAction(caption, this);
            action->setObjectName(entry.ActionName
                    ? QString::fromLatin1(entry.ActionName)
                    : QStringLiteral("act") + QString::fromLatin1(entry.Name).mid(3));
            addAction(action);
        }
        panel->AddPanelButton(entry.Row, action, QString::fromLatin1(entry.Name), entry.Position);
    }
    btnExit = panel->findChild<QPushButton*>(QStringLiteral("btnExit"));
    btnReopen = panel->findChild<QPushButton*>(QStringLiteral("btnReopen"));
    btnValidate = panel->findChild<QPushButton*>(QStringLiteral("btnValidate"));
    btnValBuild = panel->findChild<QPushButton*>(QStringLiteral("btnValBuild"));
    btnBuild = panel->findChild<QPushButton*>(QStringLiteral("btnBuild"));
    for (QPushButton* button : { btnValidate, btnBuild })
        if (button)
            button->installEventFilter(this);
    btnCancel = new QPushButton(actStop->text(), panel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, actStop, &QAction::trigger);
    connect(actStop, &QAction::changed, btnCancel, [this] { btnCancel->setVisible(actStop->isVisible()); });
    return panel;
}

void TfrmMain::CreateCommandActions()
{
    actNew = NewAction(QStringLiteral("&New deck"), QStringLiteral("actNew"),
        QKeySequence(Qt::ALT | Qt::Key_N), [this] { actNewExecute(); });
    actNewWizard = NewAction(QStringLiteral("wiz"), QStringLiteral("actNewWizard"),
        QKeySequence(Qt::ALT | Qt::Key_W), [this] { actNewWizardExecute(); });
    actNewWizard->setToolTip(QStringLiteral("Open wizard"));
    actNewLibrary = NewAction(
        QStringLiteral("Library"), QStringLiteral("actNewLibrary"), {}, [this] { actNewLibraryExecute(); });
    actOpen = NewAction(QStringLiteral("&Open deck"), QStringLiteral("actOpen"),
        QKeySequence(Qt::ALT | Qt::Key_O), [this] { actOpenExecute(); });
    actOpenAll
        = NewAction(QStringLiteral("all"), QStringLiteral("actOpenAll"), {}, [this] { actOpenAllExecute(); });
    actReopen = NewAction(
        QStringLiteral("&Reopen deck >"), QStringLiteral("actReopen"), {}, [this] { actReopenExecute(); });
    actSaveAs
        = NewAction(QStringLiteral("as"), QStringLiteral("actSaveAs"), {}, [this] { actSaveAsExecute(); });
    actSaveAs->setToolTip(QStringLiteral("Save as"));
    actCommentAdd = NewAction(QStringLiteral("Add"), QStringLiteral("actCommentAdd"),
        QKeySequence(Qt::CTRL | Qt::Key_R), [this] { actCommentAddExecute(); });
    actCommentRem = NewAction(QStringLiteral("Rem"), QStringLiteral("actCommentRem"),
        QKeySequence(Qt::CTRL | Qt::Key_U), [this] { actCommentRemExecute(); });
    actCommentToggle = NewAction(QStringLiteral("Com"), QStringLiteral("actCommentToggle"),
        QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { actCommentToggleExecute(); });
    actAutoIndAdd = NewAction(
        QStringLiteral("Indent."), QStringLiteral("actAutoIndAdd"), {}, [this] { actAutoIndAddExecute(); });
    actAutoIndRem = NewAction(
        QStringLiteral("No ind."), QStringLiteral("actAutoIndRem"), {}, [this] { actAutoIndRemExecute(); });
    actHighlight_current = NewAction(QStringLiteral("Highlight"), QStringLiteral("actHighlight_current"),
        QKeySequence(Qt::Key_F7), [this] { actHighlight_currentExecute(); });
    actHighlight_current->setToolTip(
        QStringLiteral("Highlight the current line in the editor and the corresponding element in the card"));
    actScriptList = NewAction(QStringLiteral("Script &list"), QStringLiteral("actScriptList"),
        QKeySequence(Qt::ALT | Qt::Key_L), [this] { actScriptListExecute(); });
    actTable
        = NewAction(QStringLiteral("Table"), QStringLiteral("actTable"), {}, [this] { actTableExecute(); });
    actGotoCard = NewAction(QStringLiteral("Go to card"), QStringLiteral("actGotoCard"),
        QKeySequence(Qt::Key_F6), [this] { actGotoCardExecute(); });
    for (QAction* action : { actTable, actGotoCard })
        action->setEnabled(false);
    // The menu has no items until a file is opened or the list is read at start.
    actReopen->setEnabled(false);
    popMRU = new QMenu(this);
    popMRU->setObjectName(QStringLiteral("popMRU"));
}

void TfrmMain::CreateTabMenu()
{
    popTab = new QMenu(this);
    popTab->setObjectName(QStringLiteral("popTab"));
    popTab->addActions({ actTabAdd, actTabVersion, actTabDel });
    pcEdit->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pcEdit->tabBar(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { popTab->popup(pcEdit->tabBar()->mapToGlobal(at)); });
    // The add-tab button stays just right of the last tab header. The empty corner keeps the
    // tabs clear of the button's place at the far right, where it stands once they reach it.
    btnTabAdd = new QPushButton(QStringLiteral("+"), pcEdit);
    btnTabAdd->setObjectName(QStringLiteral("btnTabAdd"));
    btnTabAdd->setToolTip(actTabAdd->text());
    connect(btnTabAdd, &QPushButton::clicked, actTabAdd, &QAction::trigger);
    auto* corner = new QWidget(pcEdit);
    auto* room = new QHBoxLayout(corner);
    room->setContentsMargins(0, 0, 0, 0);
    room->addSpacerItem(new QSpacerItem(kTabAddWidth + 2 * kTabAddGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pcEdit->setCornerWidget(corner, Qt::TopRightCorner);
    for (QObject* target : { static_cast<QObject*>(pcEdit), static_cast<QObject*>(pcEdit->tabBar()) })
        for (const QEvent::Type type : { QEvent::Resize, QEvent::Move })
            new EventHook(*target, type, [this](QEvent&) {
                // The tabs take their new places while the event is handled, and only then.
                QMetaObject::invokeMethod(this, [this] { PlaceTabAddButton(); }, Qt::QueuedConnection);
                return false;
            });
    CreateSmallCommands();
}

void TfrmMain::PlaceTabAddButton()
{
    const QTabBar& bar = *pcEdit->tabBar();
    btnTabAdd->setFixedSize(kTabAddWidth, std::max(16, bar.height() - 2 * kTabAddTopGap));
    const int farRight = pcEdit->width() - btnTabAdd->width() - kTabAddGap;
    // Tabs that do not all fit scroll in the strip: its right end is taken by them.
    int lastRight = bar.sizeHint().width() > bar.width() ? farRight : 0;
    for (int tab = 0; tab < bar.count(); ++tab)
        lastRight = std::max(lastRight, bar.x() + bar.tabRect(tab).x() + bar.tabRect(tab).width());
    btnTabAdd->move(farRight < lastRight + kTabAddGap ? farRight : lastRight + kTabAddGap, bar.y() + kTabAddTopGap);
    btnTabAdd->raise();
}

QWidget* TfrmMain::CreateSidePanel(const QString& name)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(name);
    // Without margins an empty panel takes no room beside the editors.
    panel->setLayout(new QVBoxLayout);
    panel->layout()->setContentsMargins(0, 0, 0, 0);
    return panel;
}

void TfrmMain::DockSidePanel(QWidget* panel, int32_t dock)
{
    auto* row = qobject_cast<QBoxLayout*>(centralWidget()->layout());
    if (!row || row->indexOf(panel) < 0)
        return;
    panel->setVisible(dock != int32_t(PanelDock::Hidden));
    if (dock != int32_t(PanelDock::Left) && dock != int32_t(PanelDock::Right))
        return;
    row->removeWidget(panel);
    // Left of the editors means just after the left button panel (and the custom panel, for
    // the tag panel); right means just before the card panel.
    const int centre = row->indexOf(centralWidget()->findChild<QWidget*>(QStringLiteral("pnCenter")));
    row->insertWidget(dock == int32_t(PanelDock::Left) ? centre : centre + 1, panel);
}

void TfrmMain::SetCustomPanel(int32_t dock)
{
    Settings.CustomPanel = dock;
    DockSidePanel(pnCustom, dock);
}

void TfrmMain::SetTagPanel(int32_t dock)
{
    Settings.TagPanel = dock;
    DockSidePanel(pnTag, dock);
    ColourTagList();
}

QAction* TfrmMain::PrintAction() const
{
    return findChild<QAction*>(QStringLiteral("actPrint"), Qt::FindDirectChildrenOnly);
}
