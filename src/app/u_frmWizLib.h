// The script library window: example scripts from lib.txt listed by name and previewed; the
// chosen script's lines start a new deck.
#pragma once

#include "input/u_ScriptLibrary.h"

#include <QDialog>
#include <QStringList>

class QListView;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;

class TfrmWizLib final : public QDialog {
public:
    // Loads the library from lib.txt in the settings folder, offering to download it when it
    // is missing.
    explicit TfrmWizLib(QWidget* parent = nullptr);

    // The library file this window reads and refreshes.
    static QString LibraryFileName();

    // Reads and lists the library; a missing file is offered for download first ("Download
    // failed" when that fails) and then lists nothing; a file that cannot be read is named in a
    // message and lists nothing.
    void LoadLibrary(const QString& fileName);
    // Empties the scripts, the name list and the preview.
    void ClearLibrary();
    // Downloads the address into the file; true on success.
    static bool DownloadLibrary(const QString& fileName, const QString& address);

    // The chosen script's lines, set by Confirm.
    QStringList Script;
    // True after Confirm; false at start and after Cancel.
    bool Confirmed = false;

    QListView* lboList = nullptr;
    QPlainTextEdit* memScript = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnConfirm = nullptr;

private:
    // Shows the script of the row (a click or a move of the selection) in the preview.
    void lboListClick(const QModelIndex& index);
    void btnConfirmClick();
    void btnCancelClick();
    void btnUpdateClick();

    ScriptLibrary m_library;
    QStringListModel* m_names = nullptr;
};
