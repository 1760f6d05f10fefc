// The button panels of the main window: at the left 22 rows, each button in a row and a
// horizontal slot; under the card view 7 rows of one or two buttons. Both place their buttons
// again whenever their size changes.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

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
// The vertical span of row 0 to 6 of the buttons under the card view, in a part of that height:
// a gap g of height / 22 (rounded, halves to even) and buttons 2g high (at most 36); below a
// gap of 10 the rows are 16 high and touch.
PanelSpan RightPanelRow(int row, int panelHeight);
// The card panel at the right is never narrower than this, however it is sized.
constexpr int RightPanelMinimumWidth = 180;
// The left and width of the four card navigation buttons (0 to 3) in a part of that width.
PanelSpan NavigationButtonSpan(int index, int panelWidth);
// The left (1) or right (2) half of a row under the navigation buttons, any other position the
// width the four navigation buttons take together.
PanelSpan RightPanelSlot(int position, int panelWidth);
// The left and right slots of such a row for captions that need leftNeed and rightNeed pixels:
// the halves while each caption fits in its half; else the cut one takes what it needs when the
// other can spare it; when the two need more than the row, it is shared in proportion.
std::pair<PanelSpan, PanelSpan> RightPanelPair(int panelWidth, int leftNeed, int rightNeed);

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

// The part under the card view: row 0 the four navigation buttons (slots 0 to 3), rows 1 to 6
// a button or two (RightPanelSlot).
class RightButtonPanel final : public QWidget {
public:
    explicit RightButtonPanel(QWidget* parent = nullptr);

    // The control, made a child of the panel, in the row and slot.
    void AddControl(QWidget* control, int row, int position);
    void PlaceButtons();
    // Run by a double click on the panel itself.
    std::function<void()> DoubleClicked;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A button's new caption or font asks its parent to lay it out again.
    bool event(QEvent* event) override;
};

