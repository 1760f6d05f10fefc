// The visual editor's commands: one action each, in the order of the action list, with its
// caption, category and default shortcut.
#include "u_frmVisual.h"

#include "core/u_Function_Settings.h"
#include "core/u_KeyBindings.h"
#include "widgets/u_ActionKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>

namespace {

struct ActionRow {
    QAction* TfrmVisual::*Member;
    const char* Name;
    const char* Category;
    const char* Caption;
    // The platform's shortcut text; empty for none.
    const char* Shortcut;
};

// The order of the action list, which the shortcut file is written in.
const ActionRow ActionRows[] = {
    { &TfrmVisual::actCmdMoveFirst, "actCmdMoveFirst", "CommandMove", "First", "Alt+Home" },
    { &TfrmVisual::actConfirm, "actConfirm", "Main", "Confirm", "F4" },
    { &TfrmVisual::actFirst, "actFirst", "Move", "|<", "" },
    { &TfrmVisual::actPrior, "actPrior", "Move", "<", "" },
    { &TfrmVisual::actNext, "actNext", "Move", ">", "" },
    { &TfrmVisual::actLast, "actLast", "Move", ">|", "" },
    { &TfrmVisual::actCancel, "actCancel", "Main", "Cancel", "" },
    { &TfrmVisual::actCardAdd, "actCardAdd", "Main", "Add card", "" },
    { &TfrmVisual::actCardDel, "actCardDel", "Main", "Del card", "" },
    { &TfrmVisual::actObjectDel, "actObjectDel", "Object", "Delete object", "Del" },
    { &TfrmVisual::actObjectMod, "actObjectMod", "Object", "Modify object", "F2" },
    { &TfrmVisual::actObjectData, "actObjectData", "Object", "Modify properties", "F3" },
    { &TfrmVisual::actObjectDup, "actObjectDup", "Object", "Duplicate object", "Ctrl+D" },
    { &TfrmVisual::actObjectLock, "actObjectLock", "Object", "Lock", "Ctrl+L" },
    { &TfrmVisual::actObjectUnlock, "actObjectUnlock", "Object", "Unlock", "Ctrl+U" },
    { &TfrmVisual::actFrameAdd, "actFrameAdd", "Frame", "Add frame", "" },
    { &TfrmVisual::actFrameDel, "actFrameDel", "Frame", "Delete frame", "" },
    { &TfrmVisual::actFrameRen, "actFrameRen", "Frame", "Rename frame", "" },
    { &TfrmVisual::actViewAll, "actViewAll", "Main", "1:1", "" },
    { &TfrmVisual::actObjectUp, "actObjectUp", "Object", "Up", "Up" },
    { &TfrmVisual::actObjectRight, "actObjectRight", "Object", "Right", "Right" },
    { &TfrmVisual::actObjectDown, "actObjectDown", "Object", "Down", "Down" },
    { &TfrmVisual::actObjectLeft, "actObjectLeft", "Object", "Left", "Left" },
    { &TfrmVisual::actTileWindows, "actTileWindows", "Main", "Tile windows", "Ctrl+T" },
    { &TfrmVisual::actObjectTrans, "actObjectTrans", "Object", "Toggle 50%", "Ctrl+H" },
    { &TfrmVisual::actSnapPosi, "actSnapPosi", "Main", "Snap to grid", "Ctrl+G" },
    { &TfrmVisual::actSnapSize, "actSnapSize", "Main", "Snap to size", "Ctrl+S" },
    { &TfrmVisual::actGroupCycle, "actGroupCycle", "Groups", "G", "Ctrl+R" },
    { &TfrmVisual::actGroup1, "actGroup1", "Groups", "G1", "Ctrl+1" },
    { &TfrmVisual::actGroup2, "actGroup2", "Groups", "G2", "Ctrl+2" },
    { &TfrmVisual::actGroup3, "actGroup3", "Groups", "G3", "Ctrl+3" },
    { &TfrmVisual::actGroupAlign, "actGroupAlign", "Groups", "A", "" },
    { &TfrmVisual::actGroupUp, "actGroupUp", "Groups", "Align top", "Ctrl+Up" },
    { &TfrmVisual::actGroupDown, "actGroupDown", "Groups", "Align bottom", "Ctrl+Down" },
    { &TfrmVisual::actGroupRight, "actGroupRight", "Groups", "Align right", "Ctrl+Right" },
    { &TfrmVisual::actGroupLeft, "actGroupLeft", "Groups", "Align left", "Ctrl+Left" },
    { &TfrmVisual::actGroupCenH, "actGroupCenH", "Groups", "Align center hor.", "Ctrl+Home" },
    { &TfrmVisual::actGroupCenV, "actGroupCenV", "Groups", "Align center ver.", "Ctrl+End" },
    { &TfrmVisual::actGroupDisH, "actGroupDisH", "Groups", "Distribute hor.", "Ctrl+PgUp" },
    { &TfrmVisual::actGroupDisV, "actGroupDisV", "Groups", "Distribute ver.", "Ctrl+PgDn" },
    { &TfrmVisual::actGroup1all, "actGroup1all", "Groups", "G1a", "Shift+Ctrl+1" },
    { &TfrmVisual::actGroup2all, "actGroup2all", "Groups", "G2a", "Shift+Ctrl+2" },
    { &TfrmVisual::actGroup3all, "actGroup3all", "Groups", "G3a", "Shift+Ctrl+3" },
    { &TfrmVisual::actCmdMovePUp, "actCmdMovePUp", "CommandMove", "-10", "Alt+PgUp" },
    { &TfrmVisual::actCmdMoveUp, "actCmdMoveUp", "CommandMove", "-1", "Alt+Up" },
    { &TfrmVisual::actCmdMoveDown, "actCmdMoveDown", "CommandMove", "+1", "Alt+Down" },
    { &TfrmVisual::actCmdMovePDown, "actCmdMovePDown", "CommandMove", "+10", "Alt+PgDn" },
    { &TfrmVisual::actCmdMoveLast, "actCmdMoveLast", "CommandMove", "Last", "Alt+End" },
    { &TfrmVisual::actUndo, "actUndo", "Main", "Undo", "Ctrl+Z" },
    { &TfrmVisual::actRedo, "actRedo", "Main", "Redo", "Shift+Ctrl+Z" },
    { &TfrmVisual::actGroupDup, "actGroupDup", "Groups", "D", "" },
    { &TfrmVisual::actGroupSnap, "actGroupSnap", "Groups", "Sn", "" },
    { &TfrmVisual::actGroupSize, "actGroupSize", "Groups", "Si", "" },
};

QString ShortcutFileName()
{
    return SettingsFolder() + QStringLiteral("keys_ve.txt");
}

} // namespace

void TfrmVisual::CreateActions()
{
    for (const ActionRow& row : ActionRows) {
        auto* action = new QAction(QString::fromUtf8(row.Caption), this);
        action->setObjectName(QLatin1String(row.Name));
        action->setProperty("category", QLatin1String(row.Category));
        action->setShortcut(ShortcutOfText(QLatin1String(row.Shortcut)));
        addAction(action);
        aclVisual.push_back(action);
        this->*row.Member = action;
    }
}

void TfrmVisual::ConnectActions()
{
    connect(btnSaveKeys, &QPushButton::clicked, this, &TfrmVisual::SaveShortcuts);
    LoadShortcuts();
}

void TfrmVisual::LoadShortcuts()
{
    LoadActionKeys(aclVisual, ShortcutFileName(), false);
}

void TfrmVisual::SaveShortcuts()
{
    SaveActionKeys(aclVisual, ShortcutFileName(), false);
}
