// The range editor: builds a card-range text from spans and single cards, adding the separators
// itself; every text is taken as typed, so card numbers and expressions alike go in unchecked.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class TfrmWizRange final : public QDialog {
public:
    // Caption "Edit range", not confirmed, empty range.
    explicit TfrmWizRange(QWidget* parent = nullptr);

    // The range being built: the text of edtReturn, which the user may also type freely.
    void SetRange(const QString& text);
    QString RangeText() const;

    // True once "Confirm" closed the dialog; the caller reads the range only then.
    bool Confirmed = false;

    QLineEdit* edtFrom = nullptr;
    QLineEdit* edtTo = nullptr;
    QLineEdit* edtSingle = nullptr;
    QLineEdit* edtReturn = nullptr;
    QPushButton* btnAddRange = nullptr;
    QPushButton* btnAddSingle = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

    // With both "From" and "To" filled, appends "From-To" (after a "," when the range holds
    // something); otherwise the range stays. The focus goes back to "From" either way.
    void btnAddRangeClick();
    // With "Single" filled, appends it the same way; the focus goes back to "Single".
    void btnAddSingleClick();
    // Empties the range.
    void btnClearClick();
    void btnConfirmClick();
    // Clears Confirmed and closes; the caller keeps its own range.
    void btnCancelClick();

private:
    void AppendItem(const QString& item);
};
