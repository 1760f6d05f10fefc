#include "u_CompanionWindow.h"

CompanionWindow::CompanionWindow(const QString& name, const QString& title)
{
    setObjectName(name);
    setWindowTitle(title);
}
