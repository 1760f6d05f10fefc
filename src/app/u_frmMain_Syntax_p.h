// Lines and bytes of a script editor, as the syntax context, the flag list and find read and
// write them.
#pragma once

#include <QByteArrayView>
#include <QString>

class QsciScintilla;

// The line's text without its line break; empty past the last line.
QString EditorLineOf(const QsciScintilla& editor, int line);
// The line's text (its line break kept) replaced, the caret and selection left where they are
// as far as the new text allows.
void ReplaceEditorLine(QsciScintilla& editor, int line, const QString& text);
// The editor's whole text as UTF-8 where it lies: valid until the next change of the text.
QByteArrayView EditorBytes(const QsciScintilla& editor);
