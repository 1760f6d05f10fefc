// Captions drawn narrower than their text, for window tests: a window shown at its size should
// have none.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

// The captions of the visible push buttons, check boxes and one-line labels under window that
// do not fit in their controls as placed: a button's text must fit between its frame and
// margins, a check box or label must be as wide as its text asks.
inline QStringList CutCaptions(const QWidget& window)
{
    QStringList cut;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const int room
            = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        if (button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() > room)
            cut.append(button->text());
    }
    for (const QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->isVisible() && box->width() < box->sizeHint().width())
            cut.append(box->text());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull()
            && label->width() < label->minimumSizeHint().width())
            cut.append(label->text());
    return cut;
}
