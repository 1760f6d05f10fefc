#include "u_SizeableRect.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

using Grip = SizeableRect::Grip;

// Near the low edge (0), the middle (1) or the high edge (2) of a length, for handle hits.
int Band(int length, int position)
{
    const int handle = SizeableRect::kHandleSize;
    if (position < handle)
        return 0;
    if (position >= length - handle)
        return 2;
    const int middle = (length - handle) / 2;
    return position >= middle && position < middle + handle ? 1 : -1;
}

// The handles' grips by horizontal and vertical band; Move where two middles meet.
constexpr Grip kGrips[3][3] = {
    { Grip::TopLeft, Grip::Left, Grip::BottomLeft },
    { Grip::Top, Grip::Move, Grip::Bottom },
    { Grip::TopRight, Grip::Right, Grip::BottomRight },
};

Qt::CursorShape CursorOf(Grip grip)
{
    switch (grip) {
    case Grip::Left:
    case Grip::Right:
        return Qt::SizeHorCursor;
    case Grip::Top:
    case Grip::Bottom:
        return Qt::SizeVerCursor;
    case Grip::TopLeft:
    case Grip::BottomRight:
        return Qt::SizeFDiagCursor;
    case Grip::TopRight:
    case Grip::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Grip::Move:
        break;
    }
    return Qt::SizeAllCursor;
}

bool MovesLeft(Grip grip)
{
    return grip == Grip::Left || grip == Grip::TopLeft || grip == Grip::BottomLeft;
}
bool MovesRight(Grip grip)
{
    return grip == Grip::Right || grip == Grip::TopRight || grip == Grip::BottomRight;
}
bool MovesTop(Grip grip)
{
    return grip == Grip::Top || grip == Grip::TopLeft || grip == Grip::TopRight;
}
bool MovesBottom(Grip grip)
{
    return grip == Grip::Bottom || grip == Grip::BottomLeft || grip == Grip::BottomRight;
}

} // namespace

SizeableRect::SizeableRect(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shRect"));
    setMouseTracking(true);
    setCursor(Qt::SizeAllCursor);
}

SizeableRect::Grip SizeableRect::GripAt(QSize size, QPoint point)
{
    const int column = Band(size.width(), point.x());
    const int row = Band(size.height(), point.y());
    if (column < 0 || row < 0)
        return Grip::Move;
    return kGrips[column][row];
}

QRect SizeableRect::Dragged(const QRect& start, Grip grip, QPoint offset)
{
    if (grip == Grip::Move)
        return start.translated(offset);
    int left = start.left();
    int top = start.top();
    int right = start.left() + start.width();
    int bottom = start.top() + start.height();
    if (MovesLeft(grip))
        left = std::min(left + offset.x(), right - kMinimumSize);
    if (MovesRight(grip))
        right = std::max(right + offset.x(), left + kMinimumSize);
    if (MovesTop(grip))
        top = std::min(top + offset.y(), bottom - kMinimumSize);
    if (MovesBottom(grip))
        bottom = std::max(bottom + offset.y(), top + kMinimumSize);
    return QRect(left, top, right - left, bottom - top);
}

void SizeableRect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const int handle = kHandleSize;
    const int xs[3] = { 0, (width() - handle) / 2, width() - handle };
    const int ys[3] = { 0, (height() - handle) / 2, height() - handle };
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (column == 1 && row == 1)
                continue;
            painter.fillRect(xs[column], ys[row], handle, handle, Qt::black);
        }
    }
}

void SizeableRect::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_grip = GripAt(size(), event->position().toPoint());
    m_startGeometry = geometry();
    m_startPoint = mapToParent(event->position());
    raise();
}

void SizeableRect::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        setCursor(CursorOf(GripAt(size(), event->position().toPoint())));
        return;
    }
    const QPoint offset = (mapToParent(event->position()) - m_startPoint).toPoint();
    setGeometry(Dragged(m_startGeometry, m_grip, offset));
}

void SizeableRect::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    if (OnClick)
        OnClick();
}
