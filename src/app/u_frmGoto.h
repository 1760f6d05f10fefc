// The go-to-line dialog: a line number, raised and lowered by the mouse wheel wherever the
// pointer stands while the dialog exists.
#pragma once

#include <QDialog>

#include <cstdint>

class QPushButton;
class QSpinBox;
class WheelHook;

class TfrmGoto final : public QDialog {
public:
    // Opens on line 1, unconfirmed, with its wheel filter installed on the application; the
    // destructor removes that filter only, so that an outer dialog keeps its own.
    explicit TfrmGoto(QWidget* parent = nullptr);
    ~TfrmGoto() override;
    TfrmGoto(const TfrmGoto&) = delete;
    TfrmGoto& operator=(const TfrmGoto&) = delete;

    void SetLine(int32_t line);
    int32_t GetLine() const;
    void SetConfirmed(bool confirmed) { Confirmed = confirmed; }

    // Set by "Go to"; "Cancel" and every other way of closing leave it false.
    bool Confirmed = false;

    QSpinBox* speLine = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // Enter and Escape in the spin box press "Go to" and "Cancel".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WheelHook* m_wheel = nullptr;
};
