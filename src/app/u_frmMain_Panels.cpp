#include "u_frmMain_Panels.h"

#include <QAction>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace {

const char* const kRowProperty = "Tag";
const char* const kSlotProperty = "Position";

void SetRowAndSlot(QWidget& control, int row, int position)
{
    control.setProperty(kRowProperty, row);
    control.setProperty(kSlotProperty, position);
}

// Places every direct child that carries a row and a slot: across by the slot, down by the row.
void PlaceChildren(QWidget& panel, const std::function<PanelSpan(int row, int position)>& across,
    const std::function<PanelSpan(int row)>& down)
{
    for (QWidget* control : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant row = control->property(kRowProperty);
        if (!row.isValid())
            continue;
        const PanelSpan x = across(row.toInt(), control->property(kSlotProperty).toInt());
        const PanelSpan y = down(row.toInt());
        control->setGeometry(x.Start, y.Start, x.Size, y.Size);
    }
}

// The width at which the control's caption shows whole: a push button's text between its frame
// and margins, with a little air; 0 for other controls.
int CaptionWidth(const QWidget& control)
{
    const auto* button = qobject_cast<const QPushButton*>(&control);
    if (!button || button->text().isEmpty())
        return 0;
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(0, 0, 1000, std::max(button->height(), 1));
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    constexpr int air = 4;
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + option.rect.width()
        - contents.width() + air;
}

} // namespace

PanelSpan PanelSlot(int position, int panelWidth)
{
    const int w = panelWidth - 1;
    switch (position) {
    case 1:
        return { 0, w / 2 };
    case 2:
        return { w / 2, w - w / 2 };
    case 3:
        return { 0, 7 * w / 10 };
    case 4:
        return { 7 * w / 10, w - 7 * w / 10 };
    case 5:
        return { 0, 33 * w / 100 };
    case 6:
        return { 33 * w / 100, 34 * w / 100 };
    case 7:
        return { 67 * w / 100, 33 * w / 100 };
    default:
        return { 0, w };
    }
}

PanelSpan PanelRow(int row, int panelHeight)
{
    const int rowHeight = panelHeight / 22;
    const int margin = panelHeight / 150;
    const int top = margin + rowHeight * (row - 1);
    if (row == 22)
        return { top, panelHeight - 21 * rowHeight - 2 * margin };
    return { top, rowHeight - 2 * margin };
}

PanelSpan RightPanelRow(int row, int panelHeight)
{
    int gap = panelHeight / 22;
    const int twiceRest = 2 * (panelHeight % 22);
    if (twiceRest > 22 || (twiceRest == 22 && gap % 2 == 1))
        ++gap;
    int button = 2 * gap;
    if (gap < 10) {
        button = 16;
        gap = 0;
    }
    button = std::min(button, 36);
    return { gap + row * (gap + button), button };
}

PanelSpan NavigationButtonSpan(int index, int panelWidth)
{
    const int width = (panelWidth - 17) / 4;
    return { 8 + index * width, width };
}

PanelSpan RightPanelSlot(int position, int panelWidth)
{
    const int all = 4 * NavigationButtonSpan(0, panelWidth).Size;
    switch (position) {
    case 1:
        return { 8, all / 2 };
    case 2:
        return { 8 + all / 2, all - all / 2 };
    default:
        return { 8, all };
    }
}

std::pair<PanelSpan, PanelSpan> RightPanelPair(int panelWidth, int leftNeed, int rightNeed)
{
    const PanelSpan left = RightPanelSlot(1, panelWidth);
    const int all = left.Size + RightPanelSlot(2, panelWidth).Size;
    int leftWidth = left.Size;
    if (leftNeed > left.Size || rightNeed > all - left.Size) {
        if (leftNeed + rightNeed <= all)
            leftWidth = leftNeed > left.Size ? leftNeed : all - rightNeed;
        else
            leftWidth = int(int64_t(all) * leftNeed / (leftNeed + rightNeed));
    }
    return { { left.Start, leftWidth }, { left.Start + leftWidth, all - leftWidth } };
}

ButtonPanel::ButtonPanel(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
}

QPushButton* ButtonPanel::AddButton(int row, int position)
{
    auto* button = new QPushButton(this);
    SetRowAndSlot(*button, row, position);
    return button;
}

QPushButton* ButtonPanel::AddPanelButton(int row, QAction* action, const QString& name, int position)
{
    QPushButton* button = AddButton(row, position);
    button->setObjectName(name);
    button->setText(action->text());
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    button->setVisible(action->isVisible());
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // Buttons follow their action's caption, hint, enabled state and visibility, as bound controls
    // do.
    connect(action, &QAction::changed, button, [button, action] {
        button->setText(action->text());
        button->setToolTip(action->toolTip());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    });
    return button;
}

QPushButton* ButtonPanel::AddCustomButton(int row, const QString& caption, int position)
{
    QPushButton* button = AddButton(row, position);
    button->setText(caption);
    return button;
}

void ButtonPanel::PlaceButtons()
{
    PlaceChildren(
        *this, [this](int, int position) { return PanelSlot(position, width()); },
        [this](int row) { return PanelRow(row, height()); });
}

void ButtonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceButtons();
}

RightButtonPanel::RightButtonPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnRightClientClient"));
    // Seven rows of the smallest buttons.
    setMinimumHeight(7 * RightPanelRow(0, 0).Size);
}

void RightButtonPanel::AddControl(QWidget* control, int row, int position)
{
    control->setParent(this);
    SetRowAndSlot(*control, row, position);
    PlaceButtons();
}

void RightButtonPanel::PlaceButtons()
{
    // The caption widths of the left and right button of each row.
    std::map<int, std::pair<int, int>> needs;
    for (const QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant row = control->property(kRowProperty);
        const int position = control->property(kSlotProperty).toInt();
        if (!row.isValid() || row.toInt() == 0 || (position != 1 && position != 2))
            continue;
        auto& [left, right] = needs[row.toInt()];
        (position == 1 ? left : right) = CaptionWidth(*control);
    }
    PlaceChildren(
        *this,
        [this, &needs](int row, int position) {
            if (row == 0)
                return NavigationButtonSpan(position, width());
            if (position != 1 && position != 2)
                return RightPanelSlot(position, width());
            const auto [leftNeed, rightNeed] = needs[row];
            const auto [left, right] = RightPanelPair(width(), leftNeed, rightNeed);
            return position == 1 ? left : right;
        },
        [this](int row) { return RightPanelRow(row, height()); });
}

bool RightButtonPanel::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        PlaceButtons();
    return QWidget::event(event);
}

void RightButtonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void RightButtonPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (DoubleClicked)
        DoubleClicked();
}
