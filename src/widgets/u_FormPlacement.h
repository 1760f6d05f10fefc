// A window's size, position and maximized state in a section of the settings file (keys
// win_width, win_height, win_left, win_top, maximized).
#pragma once

#include <QString>

class QWidget;

// Missing keys take the defaults (position: centred); a window that would lie off the screen's
// available area is centred on it.
void LoadFormPlacement(QWidget& form, const QString& section, int defaultWidth, bool defaultMaximized, int defaultHeight);
// Writes the five keys; the normal geometry is kept when the window is maximized.
void SaveFormPlacement(const QWidget& form, const QString& section);
// Writes win_left and win_top only: a fixed-size dialog keeps its size out of the settings.
void SaveFormPosition(const QWidget& form, const QString& section);
