#include "u_MainWindowServices.h"

#include <QFileInfo>
#include <QImage>
#include "u_DMBase.h"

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
void MainWindowServices::SetRangeStartText(const QString& text) { m_rangeStartText = text; }
void MainWindowServices::SetRangeEndText(const QString& text) { m_rangeEndText = text; }
void MainWindowServices::SetViewButtonDown(DeckView, bool) { }
void MainWindowServices::RefreshDeckActions(const TDeck&) { }
int32_t MainWindowServices::FormHeight() const { return 0; }
int32_t MainWindowServices::PreviewPanelWidth() const { return 0; }
void MainWindowServices::SetPreviewPanelHeight(int32_t) { }

void MainWindowServices::ResetTableForDeck(TDeck&)
{
    DeckInfos.clear();
    TokenInfos.clear();
    DrawInfos.clear();
}
void MainWindowServices::SaveModifiedLinkEditors(TDeck&) { }
void MainWindowServices::SetLabelErrorSearchEnabled(bool) { }
void MainWindowServices::LogSeed(uint32_t, int32_t, bool) { }
void MainWindowServices::ShowPlaceholders(TDeck*, bool) { }
void MainWindowServices::FocusEditorLine(int32_t) { }
void MainWindowServices::ClearBookmarks()
{
    Bookmarks = {};
}

bool MainWindowServices::IsBookmarkSet(int32_t n) const
{
    return n >= 0 && n < int32_t(Bookmarks.size()) && Bookmarks[size_t(n)].has_value();
}

void MainWindowServices::SetBookmark(int32_t n, int32_t column, int32_t line)
{
    if (n >= 0 && n < int32_t(Bookmarks.size()))
        Bookmarks[size_t(n)] = QPoint(column, line);
}

bool MainWindowServices::HintPending(int32_t) const
{
    return false;
}
void MainWindowServices::ShowHintBar(int32_t) { }

void MainWindowServices::ClearRenderings()
{
    Renderings.clear();
    SelectedRendering = -1;
}

void MainWindowServices::ShowSections(bool) { }

void MainWindowServices::SetBusy(bool busy, bool) { DMBase().Running = busy; }
void MainWindowServices::SetBuildProgress(int32_t, int32_t) { }
void MainWindowServices::ProcessPendingEvents() { }
bool MainWindowServices::SaveScriptForReaders() { return true; }
void MainWindowServices::SetLinkAutoTimer(bool) { }
QImage MainWindowServices::CardViewImage() const { return {}; }
QString MainWindowServices::EditorLineText(int32_t) const { return {}; }

int32_t MainWindowServices::IndexOfSection(const QString& name) const
{
    for (size_t i = 0; i < Sections.size(); ++i)
        if (Sections[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return -1;
}

int32_t MainWindowServices::AddSection(const QString& name, bool noCycle, int32_t loops, bool exclusive)
{
    Sections.push_back({ name, TSectData(noCycle, exclusive, loops), false });
    return int32_t(Sections.size()) - 1;
}

void MainWindowServices::SetSectionChecked(int32_t index, bool checked)
{
    if (index >= 0 && size_t(index) < Sections.size())
        Sections[size_t(index)].Checked = checked;
}

int32_t MainWindowServices::AddRendering(const QString& caption)
{
    Renderings.append(caption);
    return int32_t(Renderings.size()) - 1;
}

void MainWindowServices::SelectRendering(int32_t index)
{
    if (index >= 0 && index < Renderings.size())
        SelectedRendering = index;
}

MainWindowServices& MainWindow()
{
    static HeadlessMainWindow headless;
    MainWindowServices* window = Registered();
    return window ? *window : headless;
}

void SetMainWindow(MainWindowServices* window) { Registered() = window; }

QString SeedLine(uint32_t seed, int32_t card, bool range)
{
    if (!range)
        return QStringLiteral("SEED ") + QString::number(seed);
    return QStringLiteral("SEEDRANGE (") + QString::number(card) + QStringLiteral(") ")
        + QString::number(seed);
}

void ShowHintOnce(int32_t hint)
{
    MainWindowServices& window = MainWindow();
    if (window.HintPending(hint))
        window.ShowHintBar(hint);
}

void MainWindowServices::AddCachedSheet(const QString& file)
{
    if (QFileInfo::exists(file) && !CachedSheets.contains(file))
        CachedSheets.append(file);
}
