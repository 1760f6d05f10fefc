// The shortcuts of a window's actions kept in a key file (keys.txt, keys_ve.txt): one line per
// action, its name, a comma and the shortcut.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;

// The file's shortcuts given to the actions it names (by object name, any letter case); the
// rest keep theirs. Nothing happens without the file. With dropRepeated a shortcut that several
// actions would share stays with the first.
void LoadActionKeys(const QList<QAction*>& actions, const QString& fileName, bool dropRepeated);

// The file written from the actions' shortcuts, in list order, after asking "Do you want to
// overwrite the keys' file?" when it exists; "File saved <file>" or the failure is shown. Actions
// without a shortcut are written only with withEmpty. False when nothing was written.
bool SaveActionKeys(const QList<QAction*>& actions, const QString& fileName, bool withEmpty);

// SaveActionKeys for names and shortcuts given in parallel, every one written.
bool SaveKeyFile(const QString& fileName, const QStringList& names, const QList<QKeySequence>& shortcuts);
