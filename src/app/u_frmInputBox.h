// A small modal dialog that asks for one line of text; the caller puts its question in the title.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmInputBox final : public QDialog {
public:
    // Titled "Input", empty and unconfirmed, centred on the screen.
    explicit TfrmInputBox(QWidget* parent = nullptr);

    // The text the edit field opens with.
    void SetText(const QString& text);
    // The edit field's text as typed: not trimmed, and empty like any other text.
    QString GetText() const;

    // Set by OK only; Cancel, Escape and closing the window leave it false.
    bool Confirmed = false;

    QLineEdit* edtInput = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;
};
