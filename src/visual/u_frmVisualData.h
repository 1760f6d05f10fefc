// The object properties dialog of the visual editor: comment, inline comment, lock, grid
// snapping and group of one object, filled and read back by the editor.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmVisualData final : public QDialog {
public:
    // Fixed 522 x 157, the placement of "form_vdt" restored; nothing confirmed, every text empty.
    explicit TfrmVisualData(QWidget* parent = nullptr);
    // Writes only "win_left" and "win_top" of "form_vdt".
    ~TfrmVisualData() override;

    QString Comment() const;
    void SetComment(const QString& text);
    QString InlineComment() const;
    void SetInlineComment(const QString& text);
    // The group as typed or chosen.
    QString Group() const;
    void SetGroup(const QString& group);
    bool Locked() const;
    void SetLocked(bool locked);
    bool SnapToGrid() const;
    void SetSnapToGrid(bool on);
    bool SizeToGrid() const;
    void SetSizeToGrid(bool on);
    // The group choices, one group each; the group text shown stays as it was.
    void SetGroups(const QStringList& groups);
    // "Locked" greyed out: the object's place comes from an expression and it stays locked.
    void DisableLocked();

    // Sets Confirmed and closes.
    void bntConfirmClick();
    // Clears Confirmed and closes, as Escape and the close box do.
    void btnCancelClick();

    // The dialog was closed with "Confirm".
    bool Confirmed = false;

    QLabel* labComment = nullptr;
    QLineEdit* edtComment = nullptr;
    QLabel* labInlineC = nullptr;
    QLineEdit* edtInlineC = nullptr;
    QCheckBox* chkLocked = nullptr;
    QCheckBox* chkSnapToGrid = nullptr;
    QCheckBox* chkSnapToSize = nullptr;
    QLabel* labGroup = nullptr;
    QComboBox* cboGroup = nullptr;
    QPushButton* bntConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // Brought to the front with the whole comment selected, ready to be typed over.
    void showEvent(QShowEvent* event) override;
    void reject() override;
};
