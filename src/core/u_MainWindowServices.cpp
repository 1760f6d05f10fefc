#include "u_MainWindowServices.h"

namespace {

MainWindowServices*& Registered()
{
    static MainWindowServices* window = nullptr;
    return window;
}

} // namespace

MainWindowServices& MainWindow()
{
    static HeadlessMainWindow headless;
    MainWindowServices* window = Registered();
    return window ? *window : headless;
}

void SetMainWindow(MainWindowServices* window) { Registered() = window; }
