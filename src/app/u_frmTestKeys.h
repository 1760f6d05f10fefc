// The key tester: shows the numeric shortcut code of the key combination being pressed, the form
// the shortcut file accepts besides shortcut texts.
#pragma once

#include <QDialog>

class QLabel;

class TfrmTestKeys final : public QDialog {
public:
    explicit TfrmTestKeys(QWidget* parent = nullptr);

    // "Code: " and the code while a key is down; empty after its release.
    QLabel* labResult = nullptr;

protected:
    // The tester takes every key itself, before shortcuts and the dialog's own keys (Escape,
    // Enter, Tab) can act on it: the window closes only through its close box.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
