// The events of the script editors, handed to the colouring, the commands and the syntax
// context in the order a typed key meets them.
#include "u_frmMain.h"

#include <QDropEvent>
#include <QKeyEvent>

#include "u_Qsci.h"

bool TfrmMain::ScriptEditorEvent(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QsciScintilla*>(watched);
    const bool onText = !editor && watched->parent() && (editor = qobject_cast<QsciScintilla*>(watched->parent()))
        && watched == editor->viewport();
    if (!editor)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (onText)
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        bool used = false;
        RunHandler(QStringLiteral("Editor key"),
            [&] { used = EditorKeyDown(*editor, key) || EditorKeyPress(*editor, key); });
        return used;
    }
    case QEvent::KeyRelease:
        if (!onText)
            RunHandler(QStringLiteral("Editor key"), [&] { EditorKeyUp(*editor, static_cast<QKeyEvent&>(*event)); });
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        if (!onText)
            return false;
        bool used = false;
        RunHandler(QStringLiteral("Editor mouse"), [&] { used = EditorMouseEvent(*editor, *event); });
        return used;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return onText && EditorDragEvent(static_cast<QDropEvent&>(*event));
    default:
        return false;
    }
}
