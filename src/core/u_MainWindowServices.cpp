#include "u_MainWindowServices.h"

namespace {

MainWindowServices*& Registered()
{
    static MainWindowServices* window = nullptr;
    return window;
}

} // namespace

std::unique_ptr<DeckWindows> MainWindowServices::CreateDeckWindows(TDeck&) { return nullptr; }
void MainWindowServices::SetStatusPanelText(int32_t, const QString&) { }
void MainWindowServices::SetDeckCaption(const TDeck&, const QString&) { }
void MainWindowServices::SetRangeStartText(const QString&) { }
void MainWindowServices::SetRangeEndText(const QString&) { }
void MainWindowServices::SetViewButtonDown(DeckView, bool) { }
void MainWindowServices::RefreshDeckActions(const TDeck&) { }
int32_t MainWindowServices::FormHeight() const { return 0; }
int32_t MainWindowServices::PreviewPanelWidth() const { return 0; }
void MainWindowServices::SetPreviewPanelHeight(int32_t) { }

MainWindowServices& MainWindow()
{
    static HeadlessMainWindow headless;
    MainWindowServices* window = Registered();
    return window ? *window : headless;
}

void SetMainWindow(MainWindowServices* window) { Registered() = window; }
