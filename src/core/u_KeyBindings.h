// The shortcuts of the main window's actions as the file keys.txt keeps them: one line per
// action, its name, a comma and the shortcut as text ("Shift+Ctrl+D"), or nothing for none.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

// The main window's action names in the order keys.txt lists them.
const QStringList& MainActionNames();

// The shortcut a text of the file names: a shortcut text with its modifiers in any order (key
// names in the Windows form, "PgDn", "BkSp", "Enter", or Qt's, "PgDown"), else
// an integer taken as a numeric shortcut code (core/u_VirtualKeys.h). Empty (no shortcut) for
// an empty text, any other text, and an integer that names no key.
QKeySequence ShortcutOfText(const QString& text);

// The shortcut as the file writes it: the modifiers in the order Shift, Ctrl, Alt, each followed
// by "+", then the key in the Windows form ("Shift+Ctrl+D", "Alt+PgDn", "F12"); empty for none.
QString ShortcutText(const QKeySequence& shortcut);

// Applies the file's lines to the shortcuts of the named actions (names and shortcuts in
// parallel). A line is split at its first comma into name and shortcut text, lines without a
// comma are skipped; a name matches whatever its letter case, and the first line naming an
// action wins. An action no line names keeps its shortcut.
void ApplyKeyBindings(const QStringList& lines, const QStringList& names, QList<QKeySequence>& shortcuts);

// ApplyKeyBindings with the lines of the file; nothing changes when it is missing or unreadable.
void ApplyKeyBindingsFile(const QString& fileName, const QStringList& names, QList<QKeySequence>& shortcuts);

// A shortcut shared by several entries stays with the first only, so that the key runs that
// action instead of none.
void DropRepeatedShortcuts(QList<QKeySequence>& shortcuts);

// The file's lines for the actions: name, ",", shortcut text.
QStringList KeyBindingLines(const QStringList& names, const QList<QKeySequence>& shortcuts);

// Replaces the file with KeyBindingLines, in the encoding of the file it replaces (8-bit text
// for a new one); false when it cannot be written.
bool WriteKeyBindingsFile(
    const QString& fileName, const QStringList& names, const QList<QKeySequence>& shortcuts);
