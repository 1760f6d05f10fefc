// The parameters of a column that a link editor adds: its name and a size in characters.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmEditLinkAdd final : public QDialog {
public:
    // Titled "Column parameters", unconfirmed, its name empty and its size 255.
    explicit TfrmEditLinkAdd(QWidget* parent = nullptr);

    // Refuses an empty name, a name holding a blank and a size of 0 with a message and stays
    // open; otherwise keeps the name and the size, confirms and closes.
    void btnConfirmClick();

    // The name and the size Confirm kept; empty and 0 until then.
    QString ColumnName() const { return m_name; }
    int ColumnSize() const { return m_size; }

    // Set by Confirm only; Cancel, Escape and closing the window leave it false.
    bool Confirmed = false;

    QLineEdit* edtName = nullptr;
    QSpinBox* speSize = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QString m_name;
    int m_size = 0;
};
