// The upload window of the print-on-demand service: the session, the remote lists, and the
// upload of the current deck's cards as JPEG images with remote decks and cards.
#pragma once

#include "u_TgcClient.h"
#include "u_TgcUpload.h"

#include "core/u_Function_Colors.h" // TColor

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTemporaryDir;
class QWidget;
class TDeck;

class TfrmModTGC final : public QDialog {
public:
    // Renders the cards of deck (none when it is null); it must outlive the window. Reads the
    // placement (section "form_tgc") and the module's settings file, starts logged out and
    // checks the tools.
    explicit TfrmModTGC(TDeck* deck, QWidget* parent = nullptr);
    // Logs out when logged in, then writes the settings file (no password, readable by the
    // owner only) and the placement.
    ~TfrmModTGC() override;
    TfrmModTGC(const TfrmModTGC&) = delete;
    TfrmModTGC& operator=(const TfrmModTGC&) = delete;

    // The decks to upload, in the script's order; each is listed in clbDecks under its name,
    // checked.
    void SetDecks(std::vector<TDeckTGC> decks);
    // Enables or disables the session's controls together. A folder or designer list that is
    // empty keeps the commands needing a choice from it disabled.
    void SetLoggedIn(bool loggedIn);
    // Appends each line of the text to the log and lets the window repaint.
    void Log(const QString& text);
    // Labels and buttons of the download tools; Login only when both are present.
    void CheckTools();

    // Renders every card of the deck into the run's private folder (card type, colours and
    // bleed as the window says), logging "Card n/count saved" or "... not saved" for a card that
    // is not stored or cannot be written. False, with nothing rendered, when the folder cannot
    // be made.
    bool RenderAllCards();
    // The card's JPEG at the deck's resolution, its file entered at card - 1 of CardFiles.
    // False for a card that is not stored or not written.
    bool RenderTgcCardImage(int32_t card, TColor color, bool bleed);
    // Deletes the rendered files with their folder and empties both file lists.
    void DeleteRenderedFiles();

    TgcClient& Client() { return m_client; }

    std::vector<TDeckTGC> Decks;
    int32_t CardType = 0; // row of TgcCardTypes, taken from cboCardType when a run starts
    // One entry per card number (card - 1): the rendered file, empty for a card not rendered,
    // and the service's id of the uploaded file, empty until it is uploaded.
    QStringList CardFiles;
    QStringList CardFileIds;

    QPlainTextEdit* meLog = nullptr;
    QWidget* pnBottom = nullptr;
    QLabel* labLibSSL = nullptr;
    QPushButton* btnDownloadLibSLL = nullptr;
    QLabel* labExeCurl = nullptr;
    QPushButton* btnDownloadExeCurl = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtAPIKey = nullptr;
    QPushButton* btnHelpAPIKey = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnLogout = nullptr;
    QCheckBox* cbDebug = nullptr;
    QLabel* labFolder = nullptr;
    QComboBox* cboFolder = nullptr;
    QPushButton* btnCreateFolder = nullptr;
    QLabel* labDesigner = nullptr;
    QComboBox* cboDesigner = nullptr;
    QPushButton* btnGetGames = nullptr;
    QComboBox* cboGame = nullptr;
    QCheckBox* cbCreateDeck = nullptr;
    QCheckBox* cbProofed = nullptr;
    QLabel* labCardType = nullptr;
    QComboBox* cboCardType = nullptr;
    QPushButton* btnUploadFiles = nullptr;
    QListWidget* clbDecks = nullptr;
    QPushButton* btnEditName = nullptr;
    QLabel* labBorder = nullptr;
    QLineEdit* edtBorder = nullptr;
    QLabel* labBorderColor = nullptr;
    QLineEdit* edtBorderColor = nullptr;
    QPushButton* btnBorderColor = nullptr;
    QCheckBox* cbBorderColorDeck = nullptr;
    QCheckBox* cbBorderBleed = nullptr;
    QLabel* labPrefix = nullptr;
    QLineEdit* edtPrefix = nullptr;
    QPushButton* btnGetDecks = nullptr;
    QComboBox* cboDeck = nullptr;
    QPushButton* btnDeleteDeck = nullptr;
    QPushButton* btnDownloadDeck = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    // Leaving either border edit checks the border width.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateSessionControls();
    QWidget* CreateUploadControls();
    void ConnectHandlers();
    void ReadSettings();
    void WriteSettings() const;
    // The commands that need a chosen folder or designer follow their lists.
    void UpdateListCommands();

    void btnDownloadLibSLLClick();
    void btnDownloadExeCurlClick();
    void btnHelpAPIKeyClick();
    void btnLoginClick();
    void btnLogoutClick();
    void btnCreateFolderClick();
    void btnGetGamesClick();
    void btnGetDecksClick();
    void btnDeleteDeckClick();
    void btnDownloadDeckClick();
    void btnEditNameClick();
    void btnBorderColorClick();
    void edtBorderExit();
    void btnUploadFilesClick();

    // The checked decks' files, remote decks and cards. False when a call failed.
    bool UploadCheckedDecks();
    // Uploads the rendered files of the range's cards not uploaded yet into the folder.
    bool UploadRangeFiles(const QString& range, const QString& folderId);
    bool CreateDeckCards(const TDeckTGC& deck, const QString& deckId);
    // The entry of card - 1 in the list; empty for a card outside it.
    static QString CardEntry(const QStringList& list, int32_t card);
    // The id of the folder chosen in cboFolder; empty when none is.
    QString ChosenFolderId() const;
    void ReadFolderList();

    TDeck* m_deck = nullptr;
    TgcClient m_client;
    bool m_loggedIn = false;
    std::vector<QWidget*> m_sessionControls;
    std::unique_ptr<QTemporaryDir> m_renderFolder;
};
