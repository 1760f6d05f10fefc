#include "u_ActionKeys.h"

#include "core/u_KeyBindings.h"
#include "core/u_Messages.h"

#include <QAction>
#include <QFileInfo>

namespace {

struct ActionKeys {
    QStringList Names;
    QList<QKeySequence> Shortcuts;
};

ActionKeys KeysOf(const QList<QAction*>& actions, bool withEmpty)
{
    ActionKeys keys;
    for (const QAction* action : actions) {
        if (!withEmpty && action->shortcut().isEmpty())
            continue;
        keys.Names.append(action->objectName());
        keys.Shortcuts.append(action->shortcut());
    }
    return keys;
}

} // namespace

void LoadActionKeys(const QList<QAction*>& actions, const QString& fileName, bool dropRepeated)
{
    ActionKeys keys = KeysOf(actions, true);
    ApplyKeyBindingsFile(fileName, keys.Names, keys.Shortcuts);
    if (dropRepeated)
        DropRepeatedShortcuts(keys.Shortcuts);
    for (qsizetype index = 0; index < actions.size(); ++index)
        if (actions[index]->shortcut() != keys.Shortcuts[index])
            actions[index]->setShortcut(keys.Shortcuts[index]);
}

bool SaveActionKeys(const QList<QAction*>& actions, const QString& fileName, bool withEmpty)
{
    const ActionKeys keys = KeysOf(actions, withEmpty);
    return SaveKeyFile(fileName, keys.Names, keys.Shortcuts);
}

bool SaveKeyFile(const QString& fileName, const QStringList& names, const QList<QKeySequence>& shortcuts)
{
    if (QFileInfo::exists(fileName)
        && AskQuestion(QStringLiteral("Do you want to overwrite the keys' file?"), QuestionButtons::YesNo,
               MessageAnswer::No)
            != MessageAnswer::Yes)
        return false;
    if (!WriteKeyBindingsFile(fileName, names, shortcuts)) {
        ShowMessage(QStringLiteral("Unable to write the file <") + fileName + u'>');
        return false;
    }
    ShowMessage(QStringLiteral("File saved <") + fileName + u'>');
    return true;
}
