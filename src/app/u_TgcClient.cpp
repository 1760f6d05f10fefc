#include "u_TgcClient.h"

#include "core/u_Function_Numbers.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "input/u_TgcReplies.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QUrl>

namespace {

const QString kDefaultApiBase = QStringLiteral("https://www.thegamecrafter.com/api");
const QString kMask = QStringLiteral("********");
// The service's page size; one page is read.
constexpr qsizetype kItemsPerPage = 100;

QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// "&" + key + "=" + the encoded value: values never add parameters or path steps of their own.
QString Param(QStringView key, const QString& value)
{
    return u'&' + key.toString() + u'=' + Encoded(value);
}

QString ItemText(const QJsonValue& item, QStringView key)
{
    return JsonText(item.toObject().value(key));
}

template <typename Row> QStringList NamesOf(const std::vector<Row>& rows)
{
    QStringList names;
    names.reserve(qsizetype(rows.size()));
    for (const Row& row : rows)
        names << row.Name;
    return names;
}

// The field of the last row of that name; of the first row when none has it; empty without rows.
template <typename Row>
QString FieldByName(const std::vector<Row>& rows, const QString& name, QString Row::*field)
{
    if (rows.empty())
        return {};
    const Row* found = &rows.front();
    for (const Row& row : rows)
        if (row.Name == name)
            found = &row;
    return found->*field;
}

// The last path part of a name the service gave, so that a file made from it stays in its
// folder; empty for "", "." and "..".
QString LastPathPart(QString name)
{
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name == u"." || name == u"..")
        return {};
    return name;
}

// The name with "_back" before its extension (after its last ".").
QString BackFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name + QStringLiteral("_back");
    return name.left(dot) + QStringLiteral("_back") + name.mid(dot);
}

// A path below the site address: it starts with one "/", so the host stays the site's.
bool IsSitePath(const QString& path)
{
    return path.startsWith(u'/') && !path.startsWith(u"//");
}

} // namespace

QString TgcSettingsFileName()
{
    return SettingsFolder() + QStringLiteral("mod_TGC.ini");
}

QString TgcApiBaseFromSettings()
{
    QString base = IniFile(TgcSettingsFileName())
                       .ReadString(QStringLiteral("main"), QStringLiteral("api_url"), kDefaultApiBase);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

bool IsAllowedTgcAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    return url.scheme() == u"http" && url.host() == u"127.0.0.1";
}

TgcClient::TgcClient(LogSink log)
    : m_log(std::move(log))
    , m_apiBase(TgcApiBaseFromSettings())
{
}

void TgcClient::SetApiBase(const QString& address)
{
    m_apiBase = address;
    while (m_apiBase.endsWith(u'/'))
        m_apiBase.chop(1);
}

QString TgcClient::SiteAddress() const
{
    return m_apiBase.endsWith(u"/api") ? m_apiBase.chopped(4) : m_apiBase;
}

void TgcClient::Log(const QString& text) const
{
    if (m_log)
        m_log(text);
}

void TgcClient::DebugLog(const QString& text) const
{
    if (m_debug)
        Log(text);
}

void TgcClient::DebugLogMasked(const QString& text, const QStringList& secrets) const
{
    // Masking runs over whole replies: only for a log that is written.
    if (m_debug)
        Log(Masked(text, secrets));
}

QString TgcClient::Masked(QString text, const QStringList& secrets) const
{
    for (const QString& secret : secrets + QStringList { m_sessionId }) {
        if (secret.isEmpty())
            continue;
        text.replace(secret, kMask);
        text.replace(Encoded(secret), kMask);
    }
    return text;
}

bool TgcClient::StartSessionOperation()
{
    m_failed = false;
    return m_loggedIn;
}

QString TgcClient::SessionQuery() const
{
    return QStringLiteral("session_id=") + Encoded(m_sessionId);
}

QString TgcClient::Call(const QString& method, const QString& address, const std::vector<HttpFormField>& form,
    const QStringList& secrets)
{
    HttpReply reply;
    if (IsAllowedTgcAddress(address))
        reply = HttpRequest(method, address, form, m_limits);
    else
        reply.Error = QStringLiteral("only https addresses are used");
    if (reply.Ok())
        return QString::fromUtf8(reply.Body);
    // The service's own words on the error are kept for the Debug log.
    if (!reply.Body.isEmpty())
        DebugLogMasked(QString::fromUtf8(reply.Body), secrets);
    m_failed = true;
    const QString target = Masked(address.left(address.indexOf(u'?')), secrets);
    ShowMessage(QStringLiteral("The Game Crafter: %1 %2 failed (%3)").arg(method, target, reply.Error));
    return {};
}

QString TgcClient::TgcRequest(const QString& method, const QString& url)
{
    const QString address = url + (url.contains(u'?') ? u'&' : u'?') + QStringLiteral("_items_per_page=")
        + QString::number(kItemsPerPage) + QStringLiteral("&Timestamp=") + TimestampText();
    DebugLogMasked(method + u' ' + address);
    const QString reply = Call(method, address);
    DebugLogMasked(reply);
    return reply;
}

bool TgcClient::Login(const QString& userName, const QString& password, const QString& apiKey)
{
    if (m_loggedIn)
        Logout();
    m_failed = false;
    m_sessionId.clear();
    m_userId.clear();
    const QStringList secrets { password, apiKey };
    const QString address = m_apiBase + QStringLiteral("/session");
    DebugLog(QStringLiteral("Login request: POST %1 -F username=\"%2\" -F password=%3 -F api_key_id=%3")
                 .arg(address, userName, kMask));
    const QString reply = Call(QStringLiteral("POST"), address,
        { { QStringLiteral("username"), userName, {} }, { QStringLiteral("password"), password, {} },
            { QStringLiteral("api_key_id"), apiKey, {} } },
        secrets);
    const TgcLoginIds ids = ReadLoginReply(reply.toUtf8());
    m_sessionId = ids.SessionId;
    m_userId = ids.UserId;
    m_loggedIn = !m_sessionId.isEmpty() && !m_userId.isEmpty();
    if (m_debug && !reply.isEmpty()) {
        Log(QStringLiteral("Login response"));
        Log(QStringLiteral("==="));
        for (const QString& line : reply.split(u'\n'))
            Log(Masked(line, secrets));
        Log(QStringLiteral("==="));
    }
    return m_loggedIn;
}

void TgcClient::Logout()
{
    m_failed = false;
    // The session ends here whatever the service answers: the next login starts a new one.
    if (!m_sessionId.isEmpty())
        TgcRequest(QStringLiteral("DELETE"), m_apiBase + QStringLiteral("/session/") + Encoded(m_sessionId));
    ResetSession();
}

void TgcClient::ResetSession()
{
    m_loggedIn = false;
    m_sessionId.clear();
    m_userId.clear();
    m_rootFolderId.clear();
    m_folders.clear();
    m_designers.clear();
    m_games.clear();
    m_remDecks.clear();
}

std::optional<QJsonArray> TgcClient::ReadItems(const QString& url)
{
    const QString reply = TgcRequest(QStringLiteral("GET"), url);
    if (reply.isEmpty())
        return std::nullopt;
    const QJsonArray items = ReplyValue(reply.toUtf8(), u"result.items").toArray();
    if (items.size() == kItemsPerPage)
        Log(QStringLiteral("Only the first %1 items were read: more may exist").arg(kItemsPerPage));
    return items;
}

void TgcClient::ReadRootFolder()
{
    if (!StartSessionOperation())
        return;
    const QString reply = TgcRequest(QStringLiteral("GET"),
        m_apiBase + QStringLiteral("/user/") + Encoded(m_userId) + u'?' + SessionQuery()
            + QStringLiteral("&include_relationships=1"));
    if (!reply.isEmpty())
        m_rootFolderId = JsonText(ReplyValue(reply.toUtf8(), u"result.root_folder_id"));
}

void TgcClient::ReadFolders(QStringList& list)
{
    if (!StartSessionOperation())
        return;
    const auto items = ReadItems(m_apiBase + QStringLiteral("/user/") + Encoded(m_userId)
        + QStringLiteral("/folders?") + SessionQuery());
    if (items) {
        m_folders.clear();
        if (!m_rootFolderId.isEmpty())
            m_folders.push_back({ QStringLiteral("/"), m_rootFolderId, {}, {} });
        for (const QJsonValue& item : *items)
            m_folders.push_back({ ItemText(item, u"name"), ItemText(item, u"id"), ItemText(item, u"user_id"),
                ItemText(item, u"parent_id") });
    }
    list = NamesOf(m_folders);
}

void TgcClient::ReadDesigners(QStringList& list)
{
    if (!StartSessionOperation())
        return;
    const auto items = ReadItems(m_apiBase + QStringLiteral("/user/") + Encoded(m_userId)
        + QStringLiteral("/designers?") + SessionQuery());
    if (!items)
        return;
    m_designers.clear();
    for (const QJsonValue& item : *items)
        m_designers.push_back({ ItemText(item, u"name"), ItemText(item, u"id") });
    list = NamesOf(m_designers);
}

void TgcClient::ReadGames(const QString& designerId, QStringList& list)
{
    if (!StartSessionOperation())
        return;
    const auto items = ReadItems(m_apiBase + QStringLiteral("/designer/") + Encoded(designerId)
        + QStringLiteral("/games?") + SessionQuery());
    if (items) {
        m_games.clear();
        for (const QJsonValue& item : *items)
            m_games.push_back({ ItemText(item, u"name"), ItemText(item, u"id") });
        list = NamesOf(m_games);
    }
    Log(QStringLiteral("Games found: ") + QString::number(m_games.size()));
}

void TgcClient::ReadDecks(const QString& gameId, QStringList& list)
{
    if (!StartSessionOperation())
        return;
    m_remDecks.clear();
    const auto items
        = ReadItems(m_apiBase + QStringLiteral("/game/") + Encoded(gameId) + QStringLiteral("/decks?")
            + SessionQuery() + QStringLiteral("&include_relationships=1&_include_relationships=1"));
    for (const QJsonValue& item : items.value_or(QJsonArray())) {
        const QJsonValue relationships = item.toObject().value(u"_relationships");
        m_remDecks.push_back(
            { ItemText(item, u"name"), ItemText(item, u"id"), ItemText(relationships, u"cards") });
    }
    list = NamesOf(m_remDecks);
    Log(QStringLiteral("Decks found: ") + QString::number(m_remDecks.size()));
}

QString TgcClient::CreateItem(const QString& path, const QString& query)
{
    const QString reply
        = TgcRequest(QStringLiteral("POST"), m_apiBase + path + u'?' + SessionQuery() + query);
    if (reply.isEmpty())
        return {};
    return JsonText(ReplyValue(reply.toUtf8(), u"result.id"));
}

void TgcClient::CreateFolder(const QString& name, const QString& parentId)
{
    if (!StartSessionOperation())
        return;
    CreateItem(QStringLiteral("/folder"),
        Param(u"name", name) + Param(u"user_id", m_userId) + Param(u"parent_id", parentId));
}

QString TgcClient::CreateDeck(
    const QString& gameId, const QString& name, const QString& identity, const QString& backFileId)
{
    if (!StartSessionOperation())
        return {};
    QString query = Param(u"name", name) + Param(u"identity", identity) + Param(u"game_id", gameId)
        + QStringLiteral("&quantity=1");
    if (m_proofed)
        query += QStringLiteral("&has_proofed_back=1");
    if (!backFileId.isEmpty())
        query += Param(u"back_id", backFileId);
    const QString id = CreateItem(QStringLiteral("/deck"), query);
    if (m_failed)
        return {};
    Log(m_debug ? QStringLiteral("Deck <%1> created: ID %2").arg(name, id)
                : QStringLiteral("Deck <%1> created").arg(name));
    return id;
}

QString TgcClient::UploadFile(const QString& folderId, const QString& name, const QString& fileName)
{
    if (!StartSessionOperation())
        return {};
    const QString address = m_apiBase + QStringLiteral("/file");
    DebugLogMasked(QStringLiteral("POST %1 -F session_id=%2 -F name=%3 -F folder_id=%4 -F file=@\"%5\"")
                       .arg(address, m_sessionId, name, folderId, fileName));
    const QString reply = Call(QStringLiteral("POST"), address,
        { { QStringLiteral("session_id"), m_sessionId, {} }, { QStringLiteral("name"), name, {} },
            { QStringLiteral("folder_id"), folderId, {} }, { QStringLiteral("file"), {}, fileName } });
    DebugLogMasked(reply);
    if (reply.isEmpty())
        return {};
    const QString id = JsonText(ReplyValue(reply.toUtf8(), u"result.id"));
    DebugLog(QStringLiteral("File uploaded: ") + id);
    return id;
}

QString TgcClient::CreateCard(
    const QString& deckId, const QString& name, const QString& faceId, const QString& backId)
{
    if (!StartSessionOperation())
        return {};
    QString query = Param(u"name", name) + Param(u"deck_id", deckId) + QStringLiteral("&quantity=1");
    if (m_proofed)
        query += QStringLiteral("&has_proofed_face=1&has_proofed_back=1");
    query += Param(u"face_id", faceId);
    if (!backId.isEmpty())
        query += QStringLiteral("&back_from=Card") + Param(u"back_id", backId);
    const QString id = CreateItem(QStringLiteral("/card"), query);
    if (m_failed)
        return {};
    Log(m_debug ? QStringLiteral("Card <%1> created: ID %2").arg(name, id)
                : QStringLiteral("Card <%1> created").arg(name));
    return id;
}

bool TgcClient::DeleteDeck(const QString& deckId)
{
    if (!StartSessionOperation())
        return false;
    const QString reply = TgcRequest(QStringLiteral("DELETE"),
        m_apiBase + QStringLiteral("/deck/") + Encoded(deckId) + u'?' + SessionQuery());
    const bool confirmed = JsonText(ReplyValue(reply.toUtf8(), u"result.success")) == u"1";
    Log(confirmed ? QStringLiteral("Deck deleted") : QStringLiteral("Deck NOT deleted"));
    return confirmed;
}

void TgcClient::DownloadCardFile(const QString& fileId, const QString& target)
{
    const QString reply = TgcRequest(QStringLiteral("GET"),
        m_apiBase + QStringLiteral("/file/") + Encoded(fileId) + u'?' + SessionQuery());
    const QString fileUri = JsonText(ReplyValue(reply.toUtf8(), u"result.file_uri"));
    // The service names its files without a scheme ("//host/path"); they travel as the API does.
    const QString address = QUrl(m_apiBase).scheme() + u':' + fileUri + u'?' + SessionQuery();
    const bool fetched = fileUri.startsWith(u"//") && DownloadWithCurl(address, target, m_limits);
    const QString name = QFileInfo(target).fileName();
    Log((fetched ? QStringLiteral("Card downloaded: ") : QStringLiteral("Card NOT downloaded: ")) + name);
}

bool TgcClient::DownloadDeck(const QString& baseFolder, const QString& deckName, const QString& cardsPath)
{
    if (!StartSessionOperation())
        return false;
    QString folder = QDir::fromNativeSeparators(baseFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString deckFolder = LastPathPart(deckName);
    if (!deckFolder.isEmpty())
        folder += deckFolder + u'/';
    if (!QDir().mkpath(folder)) {
        ShowMessage(QStringLiteral("Unable to create the folder <%1>").arg(folder));
        return false;
    }
    if (!IsSitePath(cardsPath)) {
        m_failed = true;
        ShowMessage(QStringLiteral("The Game Crafter: <%1> is not a path of the service").arg(cardsPath));
        return false;
    }
    std::vector<TRemCard> cards;
    for (const QJsonValue& item :
        ReadItems(SiteAddress() + cardsPath + u'?' + SessionQuery()).value_or(QJsonArray()))
        cards.push_back({ ItemText(item, u"name"), ItemText(item, u"id"), {}, {} });
    for (TRemCard& card : cards) {
        if (m_failed)
            return false;
        const QString reply = TgcRequest(QStringLiteral("GET"),
            m_apiBase + QStringLiteral("/card/") + Encoded(card.Id) + u'?' + SessionQuery());
        const QJsonValue result = ReplyValue(reply.toUtf8(), u"result");
        card.FaceId = ItemText(result, u"face_id");
        card.BackId = ItemText(result, u"back_id");
    }
    for (const TRemCard& card : cards) {
        if (m_failed)
            return false;
        const QString name = LastPathPart(card.Name);
        if (name.isEmpty()) {
            Log(QStringLiteral("Card NOT downloaded: ") + card.Name);
            continue;
        }
        if (!card.FaceId.isEmpty())
            DownloadCardFile(card.FaceId, folder + name);
        if (!card.BackId.isEmpty() && !m_failed)
            DownloadCardFile(card.BackId, folder + BackFileName(name));
    }
    return !m_failed;
}

QString TgcClient::GameIdByName(const QString& name) const
{
    return FieldByName(m_games, name, &TGame::Id);
}

QString TgcClient::RemDeckIdByName(const QString& name) const
{
    return FieldByName(m_remDecks, name, &TRemDeck::Id);
}

QString TgcClient::RemDeckCardsByName(const QString& name) const
{
    return FieldByName(m_remDecks, name, &TRemDeck::CardsPath);
}
