// The drawing animation of the about box: up to four sprites drawing mirrored star patterns on a
// black full-screen window, each followed after a delay by a twin that erases its trail. A click
// starts a new pattern; a key closes the window.
#pragma once

#include "core/u_Random.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <vector>

class QTimer;

class TfrmWoow final : public QDialog {
public:
    // Seeds the generator from the clock and opens maximised; the first pattern starts at the
    // first tick of tmrOne, one second later.
    explicit TfrmWoow(QWidget* parent = nullptr);

    // Stops, clears the drawing to the window's size in black, and runs a new pattern.
    void Restart();
    // One frame: every sprite in turn moves and draws. Nothing while no pattern runs.
    void NextFrame();
    bool Running() const { return m_running; }
    int32_t FrameCount() const { return m_frame; }
    const QImage& Drawing() const { return m_image; }
    ScriptRandom& Random() { return m_random; }

    // Restarts the animation when it is not running: once a second.
    QTimer* tmrOne = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click clears the drawing and starts a new pattern; a key stops and closes the window.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Sprite {
        double X = 0, Y = 0;
        double Sx = 0, Sy = 0; // speed
        double Ax = 0, Ay = 0; // acceleration
        double Jx = 0, Jy = 0; // change of the acceleration
        std::vector<double> Sin, Cos; // of each arm's angle
        int32_t Shape = 1; // 1 to 7
        int32_t ColorMode = 1; // 1 to 6
        QRgb Color = 0xFFFFFFFF;
        bool Active = true;
        int32_t StartFrame = 0;
    };

    void Run();
    Sprite NewSprite();
    // Moves the sprite and draws it; beyond limit a speed turns its acceleration round. A drawing
    // sprite takes its colour from its accelerations, a twin keeps black.
    void MoveAndDraw(Sprite& sprite, double limit, bool drawing);
    void DrawSprite(const Sprite& sprite);
    void PlotShape(int32_t x, int32_t y, int32_t shape, QRgb color);
    void Plot(int32_t x, int32_t y, QRgb color);
    // A batch of frames per tick of the frame timer, then a repaint.
    void RunFrames();
    void Stop();

    ScriptRandom m_random;
    QImage m_image;
    uchar* m_bits = nullptr; // the drawing's pixels while a frame draws
    qsizetype m_stride = 0;
    QTimer* m_frameTimer = nullptr;
    std::vector<Sprite> m_sprites; // the N drawing sprites, then their N twins
    int32_t m_frame = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_cx = 0;
    int32_t m_cy = 0;
    bool m_running = false;
};
