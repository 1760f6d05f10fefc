// The conversation with the print-on-demand service The Game Crafter: the session, the lists
// the user picks from, the folders, decks, cards and files it creates, and deck downloads.
#pragma once

#include "input/u_Download.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TFolder {
    QString Name;
    QString Id;
    QString UserId;
    QString ParentId;
};

struct TDesigner {
    QString Name;
    QString Id;
};

struct TGame {
    QString Name;
    QString Id;
};

struct TRemDeck {
    QString Name;
    QString Id;
    // The path of the deck's cards relationship below the site address.
    QString CardsPath;
};

struct TRemCard {
    QString Name;
    QString Id;
    QString FaceId;
    QString BackId;
};

// The module's settings file "mod_TGC.ini" (beside Quarvex.ini).
QString TgcSettingsFileName();
// The API base address: key "api_url" of section "main" of the module's settings file, default
// the service's https endpoint; trailing "/" removed.
QString TgcApiBaseFromSettings();
// Whether the client may send to the address: https, or plain http to 127.0.0.1 only (a
// service on this machine for tests).
bool IsAllowedTgcAddress(const QString& address);

// One session with the service. Every operation blocks until the service answered or the
// limits ended the call. A call the service does not complete (no answer, an HTTP error, a
// refused address) shows a message, leaves Failed() true until the next operation starts, and
// ends the operation; secrets (password, API key, session id) never reach the log.
class TgcClient {
public:
    using LogSink = std::function<void(const QString&)>;

    // The API base address from the settings file; log lines go to the sink (none: dropped).
    explicit TgcClient(LogSink log = {});

    void SetLog(LogSink log) { m_log = std::move(log); }
    // The window's Debug box: requests, replies and ids are logged, secrets masked.
    void SetDebug(bool on) { m_debug = on; }
    bool Debug() const { return m_debug; }
    // The window's Proofed box, read by CreateDeck and CreateCard.
    void SetProofed(bool on) { m_proofed = on; }
    bool Proofed() const { return m_proofed; }
    // The API base address ("…/api"); the site address is the same without the trailing "/api".
    void SetApiBase(const QString& address);
    const QString& ApiBase() const { return m_apiBase; }
    QString SiteAddress() const;
    // Time-outs and size limit of every call.
    void SetLimits(const DownloadLimits& limits) { m_limits = limits; }

    const QString& SessionId() const { return m_sessionId; }
    const QString& UserId() const { return m_userId; }
    const QString& RootFolderId() const { return m_rootFolderId; }
    bool LoggedIn() const { return m_loggedIn; }
    // True when the last operation ended on a call the service did not complete.
    bool Failed() const { return m_failed; }

    const std::vector<TFolder>& Folders() const { return m_folders; }
    const std::vector<TDesigner>& Designers() const { return m_designers; }
    const std::vector<TGame>& Games() const { return m_games; }
    const std::vector<TRemDeck>& RemDecks() const { return m_remDecks; }
    int32_t FolderCount() const { return int32_t(m_folders.size()); }
    int32_t DesignerCount() const { return int32_t(m_designers.size()); }
    int32_t GameCount() const { return int32_t(m_games.size()); }
    int32_t RemDeckCount() const { return int32_t(m_remDecks.size()); }

    // One request: the query gets "_items_per_page=100" and "&Timestamp=" with TimestampText()
    // appended (after "&" when the address holds a "?", else after "?"), no body is sent. The
    // reply text; empty when the call failed (Failed() then true, the message shown).
    QString TgcRequest(const QString& method, const QString& url);

    // Logs out first when logged in; posts the three form fields to "/session" and reads the
    // session and user id (ReadLoginReply). Logged in when both came; the result.
    bool Login(const QString& userName, const QString& password, const QString& apiKey);
    // Ends the session on the service (DELETE "/session/" + id) when there is one, then
    // ResetSession.
    void Logout();
    // Logged out, ids cleared, the four lists emptied; no call.
    void ResetSession();

    void ReadRootFolder();
    // The lists replace their arrays and list receives the names in order. After an empty
    // reply the designer and game lists keep list as it was, the folder list is refilled from
    // its unchanged array, the deck list from its emptied one. The folder array begins with
    // "/" and the root folder id when that is known. A list of 100 items logs that more may
    // exist (one page is read).
    void ReadFolders(QStringList& list);
    void ReadDesigners(QStringList& list);
    void ReadGames(const QString& designerId, QStringList& list);
    void ReadDecks(const QString& gameId, QStringList& list);

    // A folder of that name below the parent folder; its name is logged by the caller.
    void CreateFolder(const QString& name, const QString& parentId);
    // A deck of the game with the card type's deck product as identity and, when backFileId is
    // not empty, that file as the common back. The new deck's id, empty on failure.
    QString CreateDeck(
        const QString& gameId, const QString& name, const QString& identity, const QString& backFileId);
    // Uploads the file under the name into the folder; the new file's id, empty on failure.
    QString UploadFile(const QString& folderId, const QString& name, const QString& fileName);
    // A card of the deck with the face file and, when backId is not empty, its own back file.
    // The new card's id, empty on failure.
    QString CreateCard(
        const QString& deckId, const QString& name, const QString& faceId, const QString& backId);
    // Deletes the remote deck; logs "Deck deleted" only when the service confirmed it, else
    // the failure. True when confirmed.
    bool DeleteDeck(const QString& deckId);
    // Downloads the faces and backs of the remote deck's cards into baseFolder + the deck name
    // (its last path part) + "/", each file named after the card's name cut to its last path
    // part, backs with "_back" before the extension. False when the folder cannot be made (a
    // message says so) or a call failed; a card that fails to download is logged and skipped.
    bool DownloadDeck(const QString& baseFolder, const QString& deckName, const QString& cardsPath);

    // The id of the game of that name, the last when several match, the first game's id when
    // none matches; empty without games.
    QString GameIdByName(const QString& name) const;
    // The same lookup over the remote decks, giving the deck's id or its cards path.
    QString RemDeckIdByName(const QString& name) const;
    QString RemDeckCardsByName(const QString& name) const;

private:
    void Log(const QString& text) const;
    void DebugLog(const QString& text) const;
    // The same with the secrets and the session masked (Masked).
    void DebugLogMasked(const QString& text, const QStringList& secrets = {}) const;
    // The text with the session id and the extra secrets (raw and percent-encoded) masked.
    QString Masked(QString text, const QStringList& secrets = {}) const;
    // Clears Failed(); false (nothing to do) when not logged in.
    bool StartSessionOperation();
    // Sends the request. A failed call sets Failed(), shows the message and logs the service's
    // reply with Debug; its reply is then empty.
    QString Call(const QString& method, const QString& address, const std::vector<HttpFormField>& form = {},
        const QStringList& secrets = {});
    // "session_id=" and the encoded session id.
    QString SessionQuery() const;
    // The array at "result.items" of a GET; none when the reply was empty.
    std::optional<QJsonArray> ReadItems(const QString& url);
    // POST of a creation whose reply's "result.id" is returned.
    QString CreateItem(const QString& path, const QString& query);
    // Fetches the file's address and downloads it to the target; the outcome is logged.
    void DownloadCardFile(const QString& fileId, const QString& target);

    LogSink m_log;
    bool m_debug = false;
    bool m_proofed = false;
    QString m_apiBase;
    DownloadLimits m_limits;
    QString m_sessionId;
    QString m_userId;
    QString m_rootFolderId;
    bool m_loggedIn = false;
    bool m_failed = false;
    std::vector<TFolder> m_folders;
    std::vector<TDesigner> m_designers;
    std::vector<TGame> m_games;
    std::vector<TRemDeck> m_remDecks;
};
