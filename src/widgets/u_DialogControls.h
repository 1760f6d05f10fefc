// Controls the small option dialogs share: a titled group of radio buttons with an item index,
// the fixed-size, close-box-only frame those dialogs have, and the wheel step of a number edit.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QGridLayout;

// A titled group of radio buttons laid out in columns, one of them checked.
class RadioGroup final : public QGroupBox {
public:
    RadioGroup(const QString& caption, const QStringList& items, int32_t columns, QWidget* parent);

    // The checked item's index; -1 when none is.
    int32_t ItemIndex() const;
    // Checks the item; an index past the last checks the last, a negative one none.
    void SetItemIndex(int32_t index);
    int32_t Count() const;

private:
    QButtonGroup* m_buttons = nullptr;
};

// A fixed-size dialog with only a close box, centred by its parent or the screen.
void MakeFixedDialog(QDialog& dialog, const QString& caption);

// One labelled row of a grid: the label, the edit and, when browse is given, its button.
QLineEdit* AddEditRow(QGridLayout& grid, int row, const QString& label, QPushButton* browse = nullptr);

// The wheel step of an edit holding a number: the integer in text (one trailing "%" aside) moved
// by step, the "%" put back. False, text unchanged, when the text is no integer.
bool StepIntegerText(QString& text, int64_t step);

// The combo box refilled with the groups of the items (DistinctPrefixes), its previous text
// selected again when it is still among them (else nothing).
void FillPrefixCombo(QComboBox& combo, const QStringList& items);

// A named button that Return in an edit of its dialog never presses.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption);
