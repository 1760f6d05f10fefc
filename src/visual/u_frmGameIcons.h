// The game-icons picker window: finds an icon of the game-icons font by name, previews its
// character and returns the script lines that define it. It also keeps the icon index that the
// HTMLKEY handler looks codes up in.
#pragma once

#include "input/u_GameIconIndex.h"
#include "widgets/u_CompanionWindow.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmGameIcons final : public CompanionWindow {
public:
    TfrmGameIcons();

    // What the picker asks of the main window, which sets these after making it: registering a
    // downloaded icon font for the run (its alias returned), unregistering the icon font, and
    // the icon font's file (empty when none is registered). Without them nothing is registered.
    std::function<QString(const QString&)> LoadIconFont;
    std::function<void()> UnloadIconFont;
    std::function<QString()> IconFontFile;

    // Loads the index of the settings folder, first offering (with ask) to download the font
    // package and build the index when it is missing; the preview uses fontName. False, with a
    // message, when no index could be loaded.
    bool LoadGameIcons(const QString& fontName, bool ask);
    // The code of the icon a key "(name)" names; empty when no icon has that name.
    QString CodeForKey(const QString& key) const { return m_index.CodeForKey(key); }
    const GameIconIndex& Index() const { return m_index; }

    // The lines to insert, each ending with a line break; empty when nothing was chosen.
    QString ResultText;
    QString PreviewFont;
    bool Loaded = false;
    // The colour of the optional HTMLFONT line.
    QString FontColor = QStringLiteral("#000000");

    void edtIconDescFilterChange();
    void lboIconDescClick();
    void btnConfirmClick();
    void btnCancelClick();
    void btnEraseClick();
    void cboAddFontClick();
    void btnFontColorClick();

    QLineEdit* edtIconDescFilter = nullptr;
    QListWidget* lboIconDesc = nullptr;
    QLabel* htpSelected = nullptr;
    QCheckBox* cboUseAuto = nullptr;
    QCheckBox* cboAddFont = nullptr;
    QPushButton* btnFontColor = nullptr;
    QPushButton* btnErase = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // Fetches the package from the address of the settings and builds the index; with a font,
    // registers it and previews in it.
    void DownloadAndBuild();
    // The list shows the names the filter keeps.
    void ShowNames(const std::vector<int32_t>& positions);
    // The selected icon's position in the index, or -1.
    int32_t SelectedIcon() const;

    GameIconIndex m_index;
};
