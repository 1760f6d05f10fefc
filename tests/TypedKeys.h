// Typing into a line edit as a user does, for window tests.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

// Replaces the edit's text by typing: the text selected, then erased, then the new text keyed in.
inline void Type(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &erase);
    if (text.isEmpty())
        return;
    QKeyEvent keys(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&edit, &keys);
}
