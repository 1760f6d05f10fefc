// A main window offscreen with its first editor, and typing into it with real key events.
#pragma once

#include "app/u_frmMain.h"

#include "deck/ScopedSettingsFolder.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

class SyntaxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        editor = main->CurrentEditor();
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override { main.reset(); }

    // The script, the caret put on it and the key release that refreshes the context.
    void Script(const QString& text, int line, int index)
    {
        editor->setText(text);
        Caret(line, index);
    }
    void Caret(int line, int index)
    {
        editor->setCursorPosition(line, index);
        Release(Qt::Key_Right, Qt::NoModifier);
    }
    void Release(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(editor, &up);
    }
    // A letter pressed and released in the editor.
    void Type(QChar letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const int key = Qt::Key_A + (letter.toUpper().unicode() - u'A');
        QKeyEvent down(QEvent::KeyPress, key, modifiers, QString(letter));
        QCoreApplication::sendEvent(editor, &down);
        Release(key, modifiers, QString(letter));
    }
    QString Line(int line) const
    {
        QString text = editor->text(line);
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        return text;
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmMain> main;
    QsciScintilla* editor = nullptr;
};
