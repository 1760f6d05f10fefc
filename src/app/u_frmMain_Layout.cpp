// The main window's left button panel.
#include "u_frmMain.h"

#include "u_frmMain_Panels.h"

#include <QAction>
#include <QPushButton>

namespace {

// One button of the left panel: its row, the caption of its action, its name and its slot.
struct PanelButton {
    int Row;
    const char* Caption;
    const char* Name;
    int Position;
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
    { 13, "GIFa", "btnGIFa", 1 },
    { 13, "TIFF", "btnTIFF", 2 },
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
    const QList<QAction*> known { actValidate, actValBuild, actBuild, actExit, actSave };
    for (const PanelButton& entry : kLeftButtons) {
        const QString caption = QString::fromUtf8(entry.Caption);
        QAction* action = nullptr;
        for (QAction* candidate : known)
            if (candidate->text() == caption)
                action = candidate;
        if (!action) {
            // The button's own action; its command is added by the unit that owns it.
            action = new QAction(caption, this);
            action->setObjectName(QStringLiteral("act") + QString::fromLatin1(entry.Name).mid(3));
            addAction(action);
        }
        panel->AddPanelButton(entry.Row, action, QString::fromLatin1(entry.Name), entry.Position);
    }
    btnExit = panel->findChild<QPushButton*>(QStringLiteral("btnExit"));
    btnValidate = panel->findChild<QPushButton*>(QStringLiteral("btnValidate"));
    btnValBuild = panel->findChild<QPushButton*>(QStringLiteral("btnValBuild"));
    btnBuild = panel->findChild<QPushButton*>(QStringLiteral("btnBuild"));
    btnCancel = new QPushButton(actStop->text(), panel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, actStop, &QAction::trigger);
    connect(actStop, &QAction::changed, btnCancel, [this] { btnCancel->setVisible(actStop->isVisible()); });
    return panel;
}
