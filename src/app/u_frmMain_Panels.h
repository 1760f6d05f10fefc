// The button panels at the left of the main window: 22 rows, each button in a row and a
// horizontal slot, placed again whenever the panel's size changes.
#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;

// A start and a length in pixels.
struct PanelSpan {
    int Start = 0;
    int Size = 0;
    friend bool operator==(const PanelSpan&, const PanelSpan&) = default;
};

// The horizontal slot of a position in a panel of that width (W = width - 1): 0 whole width,
// 1 and 2 the halves, 3 and 4 the 70/30 parts, 5 to 7 the thirds. Any other position takes
// the whole width.
PanelSpan PanelSlot(int position, int panelWidth);
// The vertical span of row 1 to 22 in a panel of that height: rows of H div 22 with a margin of
// H div 150 above and below; row 22 takes the rest of the panel.
PanelSpan PanelRow(int row, int panelHeight);

// A panel whose buttons carry their row and slot and are placed by the rules above.
class ButtonPanel final : public QWidget {
public:
    explicit ButtonPanel(const QString& name, QWidget* parent = nullptr);

    // A button bound to the action, named name, in the row and slot.
    QPushButton* AddPanelButton(int row, QAction* action, const QString& name, int position);
    // A button with a caption instead of an action.
    QPushButton* AddCustomButton(int row, const QString& caption, int position);
    // The buttons' places from the panel's current size.
    void PlaceButtons();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* AddButton(int row, int position);
};
