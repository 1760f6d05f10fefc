// The base of the windows made at start beside the main window and kept for the whole run. Each
// is an empty window until its own unit gives it content; the program creates, owns and frees them.
#pragma once

#include <QWidget>

// A hidden top-level window with a title and an object name.
class CompanionWindow : public QWidget {
public:
    CompanionWindow(const QString& name, const QString& title);
};
