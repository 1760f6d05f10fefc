/*
 * Animates mirrored star patterns into an off-screen RGB32 image that paintEvent copies to the
 * window. Run makes a random set of sprites, each followed by a black twin; the frame timer calls
 * RunFrames, which steps NextFrame sixteen times and then repaints. Each step moves every active
 * sprite and plots its arms by writing directly into the image's pixel buffer. A twin copies its
 * sprite's starting state and wakes only after a delay, so it retraces the same path in black and
 * erases the trail. Restart resizes the image to the window and begins again, tmrOne restarts
 * whenever nothing is running, and a key stops both timers and closes.
 */
#include "u_frmWoow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

// About a thousand frames a second: the twins' delays of 100 to 3200 frames then last from a
// tenth of a second to a few seconds.
constexpr int32_t kFramesPerTick = 16;
constexpr int32_t kTickMsec = 16;

// One colour value of a sprite: its accelerations mapped around 120, wrapped to a byte.
int32_t ColorPart(double acceleration)
{
    // fabs comes before the modulo, so the result is never negative: acceleration 1.5 gives 300,
    // wrapped to 44, and -1.5 gives -60, taken as 60.
    return int32_t(int64_t(std::trunc(std::fabs(120.0 * acceleration + 120.0))) % 256);
}

// The sprite's colour from ca, cb and cab, ordered into red, green and blue by its mode 1 to 6.
QRgb SpriteColor(int32_t mode, double ax, double ay)
{
    const int32_t ca = ColorPart(ax);
    const int32_t cb = ColorPart(ay);
    const int32_t cab = ColorPart(ax + ay);
    switch (mode) {
    case 1:
        return qRgb(ca, cb, cab);
    case 2:
        return qRgb(ca, cab, cb);
    case 3:
        return qRgb(cb, ca, cab);
    case 4:
        return qRgb(cb, cab, ca);
    case 5:
        return qRgb(cab, ca, cb);
    // Mode 6 and any value outside 1 to 5 end here.
    default:
        return qRgb(cab, cb, ca);
    }
}

// A position that left the drawing comes back in from the opposite side.
double Wrapped(double position, int32_t size)
{
    // Only one size is added or subtracted, which is enough while a step is smaller than the
    // drawing; a position exactly equal to size is kept.
    if (position < 0)
        return position + size;
    if (position > size)
        return position - size;
    return position;
}

} // namespace

TfrmWoow::TfrmWoow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWoow"));
    setWindowTitle(QStringLiteral("Click to restart - press a key to close"));
    // paintEvent covers the whole widget itself, so Qt does not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowState(Qt::WindowMaximized);
    m_random.Randomize();
    tmrOne = new QTimer(this);
    tmrOne->setInterval(1000);
    // Restarts only when idle, so this timer never cuts a running pattern short.
    connect(tmrOne, &QTimer::timeout, this, [this] {
        if (!m_running)
            Restart();
    });
    tmrOne->start();
    m_frameTimer = new QTimer(this);
    m_frameTimer->setInterval(kTickMsec);
    connect(m_frameTimer, &QTimer::timeout, this, [this] { RunFrames(); });
}

void TfrmWoow::Restart()
{
    Stop();
    // The image follows the window's current size, so a resized window gets a full-size drawing at
    // the next restart.
    m_width = width();
    m_height = height();
    m_cx = m_width / 2;
    m_cy = m_height / 2;
    m_image = QImage(m_width, m_height, QImage::Format_RGB32);
    m_image.fill(Qt::black);
    // Resetting the counter makes each twin's StartFrame count from the start of this pattern.
    m_frame = 0;
    update();
    Run();
}

void TfrmWoow::Run()
{
    const int32_t count = m_random.Next(4) + 1;
    m_sprites.assign(size_t(2 * count), Sprite());
    for (int32_t s = 0; s < count; ++s) {
        m_sprites[size_t(s)] = NewSprite();
        Sprite& twin = m_sprites[size_t(s + count)];
        twin = m_sprites[size_t(s)];
        twin.Active = false;
        // 100 shifted left by the drawn amount: 100, 200, 400 and so on, up to 3200 frames.
        twin.StartFrame = 100 << m_random.Next(6);
        twin.Color = qRgb(0, 0, 0);
    }
    m_running = true;
    m_frameTimer->start();
}

TfrmWoow::Sprite TfrmWoow::NewSprite()
{
    Sprite sprite;
    sprite.X = m_random.Next(m_width);
    sprite.Y = m_random.Next(m_height);
    for (double* unit : { &sprite.Sx, &sprite.Sy, &sprite.Ax, &sprite.Ay })
        *unit = 2.0 * m_random.NextDouble() - 1.0;
    // Speeds and accelerations are spread around zero with scale 2, the changes to acceleration
    // with scale 0.001, so the curves bend slowly.
    for (double* change : { &sprite.Jx, &sprite.Jy })
        *change = 0.001 * m_random.NextDouble() - 0.0005;
    sprite.Shape = m_random.Next(7) + 1;
    const int32_t arms = m_random.Next(64) + 1;
    sprite.ColorMode = m_random.Next(6) + 1;
    // Arm angles are evenly spaced, so 4 arms sit at 0, 90, 180 and 270 degrees. The sines and
    // cosines are worked out once here rather than every frame.
    for (int32_t k = 0; k < arms; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / arms;
        sprite.Sin.push_back(std::sin(angle));
        sprite.Cos.push_back(std::cos(angle));
    }
    return sprite;
}

void TfrmWoow::NextFrame()
{
    if (!m_running)
        return;
    ++m_frame;
    // Fetched per frame: a copy of the drawing taken meanwhile keeps its own pixels.
    m_bits = m_image.bits();
    m_stride = m_image.bytesPerLine();
    const size_t count = m_sprites.size() / 2;
    for (size_t i = 0; i < m_sprites.size(); ++i) {
        Sprite& sprite = m_sprites[i];
        if (!sprite.Active) {
            // A twin stays idle through its StartFrame and first moves on the frame after it;
            // StartFrame 100 first moves at frame 101.
            if (sprite.StartFrame >= m_frame)
                continue;
            sprite.Active = true;
        }
        // Sprite i and its twin i+count get the same limit, 2*(i%count+1); with 3 pairs the limits
        // are 2, 4 and 6. Identical steps keep the twin on the sprite's path, and only the first
        // count sprites take colour.
        MoveAndDraw(sprite, 2.0 * double(i % count + 1), i < count);
    }
}

void TfrmWoow::MoveAndDraw(Sprite& sprite, double limit, bool drawing)
{
    // The position moves with the old speed before the speed and acceleration change, the same
    // order for a sprite and its twin.
    sprite.X = Wrapped(sprite.X + sprite.Sx, m_width);
    sprite.Y = Wrapped(sprite.Y + sprite.Sy, m_height);
    sprite.Sx += sprite.Ax;
    sprite.Sy += sprite.Ay;
    sprite.Ax += sprite.Jx;
    sprite.Ay += sprite.Jy;
    // Reversing the acceleration rather than the speed lets a speed past the limit fall back
    // gradually.
    if (std::fabs(sprite.Sx) > limit)
        sprite.Ax = -sprite.Ax;
    if (std::fabs(sprite.Sy) > limit)
        sprite.Ay = -sprite.Ay;
    if (drawing)
        sprite.Color = SpriteColor(sprite.ColorMode, sprite.Ax, sprite.Ay);
    DrawSprite(sprite);
}

void TfrmWoow::DrawSprite(const Sprite& sprite)
{
    const double dx = m_cx - sprite.X;
    const double dy = m_cy - sprite.Y;
    for (size_t k = 0; k < sprite.Sin.size(); ++k) {
        const double c = sprite.Cos[k];
        const double s = sprite.Sin[k];
        // Each arm rotates the centre-mirrored offset of the sprite about the centre; arm 0, at
        // angle 0, plots the sprite's point reflected through the centre.
        const int32_t x = m_cx + int32_t(std::nearbyint(dx * c + dy * s));
        const int32_t y = m_cy + int32_t(std::nearbyint(dy * c - dx * s));
        PlotShape(x, y, sprite.Shape, sprite.Color);
    }
}

void TfrmWoow::PlotShape(int32_t x, int32_t y, int32_t shape, QRgb color)
{
    // The mirrors across the vertical and horizontal midlines. Shape 5 also swaps x and y, which
    // can land outside the image; Plot drops such points.
    const int32_t mx = m_width - x;
    const int32_t my = m_height - y;
    Plot(x, y, color);
    switch (shape) {
    case 2:
        Plot(mx, y, color);
        break;
    case 3:
        Plot(x, my, color);
        break;
    case 4:
    case 5:
        Plot(mx, y, color);
        Plot(x, my, color);
        Plot(mx, my, color);
        if (shape == 5) {
            // The point with x and y exchanged, and its three mirrors.
            Plot(y, x, color);
            Plot(m_width - y, x, color);
            Plot(y, m_height - x, color);
            Plot(m_width - y, m_height - x, color);
        }
        break;
    case 6:
        Plot(x - 2, y, color);
        Plot(x + 2, y, color);
        Plot(x, y - 2, color);
        Plot(x, y + 2, color);
        break;
    case 7:
        Plot(x - 2, y - 2, color);
        Plot(x + 2, y - 2, color);
        Plot(x - 2, y + 2, color);
        Plot(x + 2, y + 2, color);
        break;
    default:
        break;
    }
}

void TfrmWoow::Plot(int32_t x, int32_t y, QRgb color)
{
    // Clipping here lets the shapes and mirrors pass any coordinate at all.
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    // Writes into row y, stride bytes apart; m_bits must belong to the current image, which
    // NextFrame fetches before drawing.
    reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_stride)[x] = color;
}

void TfrmWoow::RunFrames()
{
    // The batch ends early if a frame leaves the animation stopped.
    for (int32_t i = 0; i < kFramesPerTick && m_running; ++i)
        NextFrame();
    update();
}

void TfrmWoow::Stop()
{
    m_running = false;
    m_frameTimer->stop();
}

void TfrmWoow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black under the image covers any area the image does not reach after the window grows, until
    // the next restart.
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, m_image);
}

void TfrmWoow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    Restart();
}

void TfrmWoow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Both timers stop before the dialog is rejected, so no restart fires on a closing window.
    Stop();
    tmrOne->stop();
    reject();
}
