#include "u_frmMain_Panels.h"

#include <QAction>
#include <QPushButton>
#include <QResizeEvent>

namespace {

const char* const kRowProperty = "Tag";
const char* const kSlotProperty = "Position";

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

ButtonPanel::ButtonPanel(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
}

QPushButton* ButtonPanel::AddButton(int row, int position)
{
    auto* button = new QPushButton(this);
    button->setProperty(kRowProperty, row);
    button->setProperty(kSlotProperty, position);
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
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        const QVariant row = button->property(kRowProperty);
        if (!row.isValid())
            continue;
        const PanelSpan across = PanelSlot(button->property(kSlotProperty).toInt(), width());
        const PanelSpan down = PanelRow(row.toInt(), height());
        button->setGeometry(across.Start, down.Start, across.Size, down.Size);
    }
}

void ButtonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceButtons();
}
