// The main window's text snippets (shortcuts.txt), their buttons on the custom panel, and the
// action shortcuts of keys.txt.
#include "u_frmMain.h"

#include "core/u_Function_Settings.h"
#include "core/u_KeyBindings.h"
#include "core/u_Messages.h"
#include "core/u_Snippets.h"
#include "core/u_VirtualKeys.h"
#include "u_frmMain_Panels.h"
#include "widgets/u_ActionKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QLayout>
#include <QPushButton>
#include <QSet>

#include <algorithm>

#include "u_Qsci.h"

namespace {

QString SnippetFileName()
{
    return SettingsFolder() + QStringLiteral("shortcuts.txt");
}
QString KeysFileName()
{
    return SettingsFolder() + QStringLiteral("keys.txt");
}

SnippetFile SnippetsOf(const TfrmMain& main)
{
    return { { main.SnippetsCtrlAlt, main.SnippetCaptionsCtrlAlt, main.SnippetOrdinalsCtrlAlt },
        { main.SnippetsCtrlAltShift, main.SnippetCaptionsCtrlAltShift, main.SnippetOrdinalsCtrlAltShift } };
}

} // namespace

void TfrmMain::CreateSnippets()
{
    LoadSnippets();
    FillCustomPanel();
    // No command: a key keys.txt binds to it does nothing in this window.
    auto* none = new QAction(this);
    none->setObjectName(QStringLiteral("actNull"));
    addAction(none);
    LoadKeys();
    LeaveActionKeysToActions();
}

void TfrmMain::LoadSnippets()
{
    const SnippetFile file = LoadSnippetFile(SnippetFileName());
    SnippetsCtrlAlt = file.CtrlAlt.Texts;
    SnippetCaptionsCtrlAlt = file.CtrlAlt.Captions;
    SnippetOrdinalsCtrlAlt = file.CtrlAlt.Ordinals;
    SnippetsCtrlAltShift = file.CtrlAltShift.Texts;
    SnippetCaptionsCtrlAltShift = file.CtrlAltShift.Captions;
    SnippetOrdinalsCtrlAltShift = file.CtrlAltShift.Ordinals;
}

void TfrmMain::FillCustomPanel()
{
    auto* panel = new ButtonPanel(QStringLiteral("pnCustomButtons"), pnCustom);
    panel->setMinimumWidth(80);
    pnCustom->layout()->addWidget(panel);
    for (const SnippetButton& entry : SnippetButtons(SnippetsOf(*this))) {
        QPushButton* button = panel->AddCustomButton(entry.Slot, entry.Caption, 0);
        connect(button, &QPushButton::clicked, this,
            [this, button] { RunHandler(button->text(), [this, button] { CustomClick(button->text()); }); });
    }
    panel->PlaceButtons();
}

void TfrmMain::CustomClick(const QString& caption)
{
    if (QsciScintilla* editor = CurrentEditor())
        InsertSnippet(*editor, SnippetOfCaption(SnippetsOf(*this), caption));
}

bool TfrmMain::InsertSnippetOfKey(QsciScintilla& editor, Qt::KeyboardModifiers modifiers, int key)
{
    const bool shifted = modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (!shifted && modifiers != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int32_t letter = VirtualKeyOf(Qt::Key(key)) - 65;
    if (letter < 0 || letter >= 26)
        return false;
    // The key is used up even without a snippet: the letter must not be typed instead.
    InsertSnippet(editor, (shifted ? SnippetsCtrlAltShift : SnippetsCtrlAlt).value(letter));
    CompletionArmed = false;
    return true;
}

bool TfrmMain::InsertSnippet(QsciScintilla& editor, const QString& snippet)
{
    if (snippet.isEmpty())
        return false;
    InsertEditorText(editor, { ReplaceSnippetCounters(snippet, Counters) });
    editor.setFocus();
    return true;
}

QList<QAction*> TfrmMain::MainActions() const
{
    // The window's own actions first: a tool window inside it may name an action of its own alike.
    QHash<QString, QAction*> byName;
    for (const Qt::FindChildOptions options : { Qt::FindDirectChildrenOnly, Qt::FindChildrenRecursively })
        for (QAction* action : findChildren<QAction*>(QString(), options))
            if (!byName.contains(action->objectName()))
                byName.insert(action->objectName(), action);
    QList<QAction*> actions;
    for (const QString& name : MainActionNames())
        if (QAction* action = byName.value(name))
            actions.append(action);
    return actions;
}

void TfrmMain::LoadKeys()
{
    // The function keys are read, and weighed against the other keys, as the active window has
    // them.
    BindFunctionKeys(true);
    LoadActionKeys(MainActions(), KeysFileName(), true);
    const std::array<QAction*, 4> actions = FunctionKeyActions();
    for (size_t index = 0; index < actions.size(); ++index)
        if (actions[index])
            FunctionKeys[index] = actions[index]->shortcut();
    BindFunctionKeys(isActiveWindow());
}

bool TfrmMain::SaveKeys()
{
    const std::array<QAction*, 4> functionKeyActions = FunctionKeyActions();
    QStringList names;
    QList<QKeySequence> shortcuts;
    for (QAction* action : MainActions()) {
        names.append(action->objectName());
        const auto bound = std::find(functionKeyActions.begin(), functionKeyActions.end(), action);
        shortcuts.append(bound == functionKeyActions.end()
                ? action->shortcut()
                : FunctionKeys[size_t(bound - functionKeyActions.begin())]);
    }
    return SaveKeyFile(KeysFileName(), names, shortcuts);
}

void TfrmMain::LeaveActionKeysToActions()
{
    const auto inThisWindow = [this](QObject* owner) {
        const auto* widget = qobject_cast<QWidget*>(owner);
        return widget && widget->window() == this;
    };
    QSet<QKeySequence> taken;
    for (const QAction* action : findChildren<QAction*>()) {
        const QList<QObject*> owners = action->associatedObjects();
        if (!action->shortcut().isEmpty() && std::any_of(owners.begin(), owners.end(), inThisWindow))
            taken.insert(action->shortcut());
    }
    // The caption still shows the key, which the action now answers (on the panels, the
    // button's own action).
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button->window() == this && taken.contains(button->shortcut()))
            button->setShortcut(QKeySequence());
}
