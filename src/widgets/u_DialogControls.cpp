#include "u_DialogControls.h"

#include "core/u_Function_Search.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int32_t columns, QWidget* parent)
    : QGroupBox(caption, parent)
    , m_buttons(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    const int32_t perColumn
        = columns > 0 ? int32_t((items.size() + columns - 1) / columns) : int32_t(items.size());
    for (int32_t i = 0; i < int32_t(items.size()); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        m_buttons->addButton(button, i);
        grid->addWidget(button, i % perColumn, i / perColumn);
    }
}

int32_t RadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::SetItemIndex(int32_t index)
{
    if (QAbstractButton* button = m_buttons->button(std::min(index, Count() - 1))) {
        button->setChecked(true);
        return;
    }
    // A group that allows no checked button only while it is unchecked.
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

int32_t RadioGroup::Count() const
{
    return int32_t(m_buttons->buttons().size());
}

void MakeFixedDialog(QDialog& dialog, const QString& caption)
{
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setModal(true);
    if (dialog.layout())
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* AddEditRow(QGridLayout& grid, int row, const QString& label, QPushButton* browse)
{
    auto* edit = new QLineEdit(grid.parentWidget());
    edit->setMinimumWidth(320);
    auto* caption = new QLabel(label, grid.parentWidget());
    caption->setBuddy(edit);
    grid.addWidget(caption, row, 0);
    grid.addWidget(edit, row, 1);
    if (browse)
        grid.addWidget(browse, row, 2);
    return edit;
}

bool StepIntegerText(QString& text, int64_t step)
{
    const bool percent = text.endsWith(u'%');
    bool isInteger = false;
    const qlonglong value = QStringView(text).chopped(percent ? 1 : 0).toLongLong(&isInteger);
    if (!isInteger)
        return false;
    text = QString::number(value + step) + (percent ? QStringLiteral("%") : QString());
    return true;
}

void FillPrefixCombo(QComboBox& combo, const QStringList& items)
{
    const QString kept = combo.currentText();
    combo.clear();
    combo.addItems(DistinctPrefixes(items));
    combo.setCurrentIndex(combo.findText(kept, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Return in an edit must not add or confirm behind the user's back.
    button->setAutoDefault(false);
    return button;
}
