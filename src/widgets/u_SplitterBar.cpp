#include "u_SplitterBar.h"

#include <QLayout>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 4;

} // namespace

SplitterBar::SplitterBar(QWidget& sized, int minimumWidth, QWidget* parent)
    : QWidget(parent)
    , m_sized(sized)
    , m_minimumWidth(minimumWidth)
{
    setFixedWidth(kBarWidth);
    setCursor(Qt::SplitHCursor);
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_pressX = event->globalPosition().x();
    m_startWidth = m_sized.width();
    // The row's controls at their smallest leave this much to the sized one.
    const QWidget* row = parentWidget();
    const int spare = row ? std::max(0, row->width() - row->minimumSizeHint().width()) : 0;
    m_maximumWidth = std::max(m_startWidth + spare, m_minimumWidth);
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    // The sized control stands at the bar's right: a move to the left widens it.
    const int moved = int(std::lround(event->globalPosition().x() - m_pressX));
    const int width = std::clamp(m_startWidth - moved, m_minimumWidth, m_maximumWidth);
    if (width == m_sized.width())
        return;
    m_sized.setFixedWidth(width);
    if (QWidget* row = parentWidget(); row && row->layout())
        row->layout()->activate();
    if (Moved)
        Moved();
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
