// The symbol dialog: one character of a font picked from a table of the codes 32 to 255, given
// back as script text, either the character or its code between backslashes.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class RadioGroup;

class TfrmSymbol final : public QDialog {
public:
    // The font list holds the system's fonts; font is selected when the list holds it, else the
    // first. style: 0 "Symbol", 1 "ASCII code". The preview shows "A", its cell selected.
    TfrmSymbol(const QString& font, int32_t style, QWidget* parent = nullptr);

    // The code shown in the table's cell at row and column: 32 + 16 x row + column.
    static int32_t CellCode(int32_t row, int32_t column);
    // The script text for the preview's first character: with style 1 a backslash, its decimal
    // code and a backslash, else the character itself; empty for an empty preview.
    static QString ResultText(const QString& preview, int32_t style);
    // The code "Up" (up) or "Down" moves to from code: one higher below 255, one lower above 32;
    // code itself at those ends.
    static int32_t SteppedCode(int32_t code, bool up);

    QString FontName() const;
    int32_t Style() const;
    // The preview's character.
    QString Preview() const;
    // Selects the cell of the preview's character.
    void SelectCharCell();

    // Set by "Insert" (the dialog is accepted); empty after "Cancel".
    QString Result;

    QTableWidget* stgSymbol = nullptr;
    QLabel* labChar = nullptr;
    QComboBox* edFont = nullptr;
    RadioGroup* rgStyle = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnInsert = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // The cells and their font grow and shrink with the window.
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* CreateControls(const QString& font, int32_t style);
    void SetSymbolFont(const QString& family);
    void ShowCellChar(int32_t row, int32_t column);
    void Step(bool up);
    void btnInsertClick();
    void btnCancelClick();
};
