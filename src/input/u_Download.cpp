/*
 * Wraps libcurl for two jobs: streaming an address's body into a file that is replaced only on
 * success, and one synchronous request whose reply is collected in memory. Both go through
 * NewTransfer, which runs the one-time global init and sets the shared protocol, redirect,
 * time-out and size limits. Both then attach WriteBody with a BodySink that caps the bytes
 * written. The remaining functions check online-sheet keys character by character, build the
 * sheet's addresses on a configurable host, and test text for characters left unpaired.
 */
#include "u_Download.h"

#include "core/u_Function_Settings.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// Used when the settings give no sheet_export_host; OnlineSheetHost strips trailing slashes from
// whatever is read.
const QString kDefaultSheetHost = QStringLiteral("https://docs.google.com");

// Lets unique_ptr own an easy handle, so every early return cleans it up.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// Where the body goes while it arrives (a file, or a buffer in memory); a body over the limit
// ends the transfer.
struct BodySink {
    QIODevice* File = nullptr;
    // Bytes accepted so far, compared with MaxBytes before each chunk is written.
    int64_t Written = 0;
    int64_t MaxBytes = 0;
    // Set only by WriteBody when a chunk would cross MaxBytes, so callers can tell an over-size
    // stop from other curl failures.
    bool TooLarge = false;
};

// libcurl's write callback: returning anything but size*count fails the transfer, which is how
// both the cap and a short device write stop it. Example: MaxBytes 100, Written 90 and a 20-byte
// chunk give 110 > 100, so TooLarge is set, 0 is returned and nothing of the chunk is written.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    const auto bytes = int64_t(size * count);
    if (sink->Written + bytes > sink->MaxBytes) {
        sink->TooLarge = true;
        return 0;
    }
    if (sink->File->write(data, bytes) != bytes)
        return 0;
    sink->Written += bytes;
    return size_t(bytes);
}

void InitCurlOnce()
{
    // call_once runs the global init a single time, even when several threads start their first
    // transfers together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A handle with the checks every transfer shares: http and https only (also on redirects),
// certificates verified (libcurl's default), the limits' time-outs and size.
std::unique_ptr<CURL, CurlDeleter> NewTransfer(const QByteArray& address, const DownloadLimits& limits)
{
    InitCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    // A null handle is handed back as is; both callers check it and report failure.
    if (!curl)
        return curl;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Limiting redirect protocols too keeps a redirect from moving the transfer to another scheme.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // Time-outs then work without signals, which matters when transfers run off the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(limits.ConnectSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(limits.TotalSeconds));
    // This stops early when the server announces a larger size; WriteBody's count catches bodies
    // that announce none.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.MaxBytes));
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Quarvex/" QUARVEX_VERSION);
    return curl;
}

// The file route: FAILONERROR turns a status of 400 or more into a curl failure, so an error page
// never lands in the target file. True only when curl succeeded and the cap was not hit.
bool Transfer(const QByteArray& address, BodySink& sink, const DownloadLimits& limits)
{
    const auto curl = NewTransfer(address, limits);
    if (!curl)
        return false;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    return curl_easy_perform(h) == CURLE_OK && !sink.TooLarge;
}

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Each field becomes a text part or, when FileName is set, a part read from that file;
// curl_mime_name and curl_mime_data copy their strings, so the temporary UTF-8 arrays may end
// after each call.
std::unique_ptr<curl_mime, MimeDeleter> NewForm(CURL* h, const std::vector<HttpFormField>& form)
{
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
    for (const HttpFormField& field : form) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_name(part, field.Name.toUtf8().constData());
        if (field.FileName.isEmpty())
            curl_mime_data(part, field.Value.toUtf8().constData(), CURL_ZERO_TERMINATED);
        else
            curl_mime_filedata(part, QFile::encodeName(field.FileName).constData());
    }
    return mime;
}

} // namespace

// Unlike Transfer, it leaves FAILONERROR off, so an error status still delivers its body. The
// Error text follows a precedence: an over-size stop, then the curl error, then a status of 400 or
// more. Example: a 404 with curl OK gives "HTTP error 404".
HttpReply HttpRequest(const QString& method, const QString& address, const std::vector<HttpFormField>& form,
    const DownloadLimits& limits)
{
    HttpReply reply;
    if (!IsHttpUrl(address)) {
        reply.Error = QStringLiteral("Not an http or https address");
        return reply;
    }
    // toEncoded hands curl the percent-encoded bytes rather than raw text.
    const auto curl = NewTransfer(QUrl(address).toEncoded(), limits);
    if (!curl) {
        reply.Error = QStringLiteral("No transfer could be started");
        return reply;
    }
    CURL* h = curl.get();
    // The QBuffer writes straight into reply.Body, so the body grows in the reply itself.
    QBuffer body(&reply.Body);
    body.open(QIODevice::WriteOnly);
    BodySink sink { &body, 0, limits.MaxBytes, false };
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.toLatin1().constData());
    // Setting an empty body makes curl send a POST with zero length instead of a request with no
    // body at all.
    if (method == u"POST" && form.empty())
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
    // The form goes at once: waiting for a "100 Continue" only delays servers that never send it.
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Expect:"));
    // curl keeps only the list's pointer, so headers must live until perform returns; its
    // unique_ptr spans this scope.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // Declared outside the if, so the form tree lives until after perform.
    std::unique_ptr<curl_mime, MimeDeleter> mime;
    if (!form.empty()) {
        mime = NewForm(h, form);
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    }
    const CURLcode code = curl_easy_perform(h);
    // Status stays 0 when no response arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.Status);
    if (sink.TooLarge)
        reply.Error = QStringLiteral("The reply is too large");
    else if (code != CURLE_OK)
        reply.Error = QString::fromUtf8(curl_easy_strerror(code));
    else if (reply.Status >= 400)
        reply.Error = QStringLiteral("HTTP error %1").arg(reply.Status);
    return reply;
}

bool DownloadUrlToFile(const QString& address, const QString& fileName, const DownloadLimits& limits)
{
    if (!IsHttpUrl(address) || fileName.isEmpty())
        return false;
    // QSaveFile writes to a temporary file, and only commit puts it in place of fileName, so a
    // partial body never replaces the old file.
    QSaveFile file(fileName);
    bool fetched = false;
    if (file.open(QIODevice::WriteOnly)) {
        BodySink sink { &file, 0, limits.MaxBytes, false };
        fetched = Transfer(QUrl(address).toEncoded(), sink, limits);
        if (fetched)
            fetched = file.commit();
        else
            file.cancelWriting();
    }
    // This also runs when the file could not be opened, so after any failure no file of that name
    // is left.
    if (!fetched)
        QFile::remove(fileName);
    return fetched && QFile::exists(fileName);
}

bool DownloadWithCurl(const QString& address, const QString& fileName, const DownloadLimits& limits)
{
    return DownloadUrlToFile(address, fileName, limits);
}

bool IsHttpUrl(QStringView text)
{
    return text.startsWith(u"http://", Qt::CaseInsensitive)
        || text.startsWith(u"https://", Qt::CaseInsensitive);
}

// Example: "abc_1-X" passes; "abc/1" fails on "/". An empty key, or one of 201 characters, fails
// before the scan.
bool IsOnlineSheetKey(QStringView key)
{
    if (key.isEmpty() || key.size() > 200)
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
}

namespace {

QString OnlineSheetHost()
{
    QString host
        = IniReadString(QStringLiteral("main"), QStringLiteral("sheet_export_host"), kDefaultSheetHost);
    // Example: a setting ending in "//" loses both slashes, so the appended paths begin with a
    // single "/".
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

} // namespace

QString OnlineSheetExportUrl(const QString& key)
{
    if (!IsOnlineSheetKey(key))
        return {};
    // Percent-encoding leaves a key that passed IsOnlineSheetKey unchanged.
    return OnlineSheetHost() + QStringLiteral("/feeds/download/spreadsheets/Export?key=")
        + QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral("&exportFormat=xlsx");
}

QUrl OnlineSheetSharingUrl(const QString& key)
{
    if (!IsOnlineSheetKey(key))
        return {};
    // StrictMode makes a malformed host setting give an invalid URL rather than a silently
    // corrected one, which the check below rejects.
    const QUrl url(OnlineSheetHost() + QStringLiteral("/spreadsheets/d/")
            + QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral("/edit?usp=sharing"),
        QUrl::StrictMode);
    // The page opens in the browser: a host setting that is no https address opens nothing.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return {};
    return url;
}

// Uses a stack: each character cancels the top when equal, else it is pushed. Trace "ABBA": A, AB,
// A, empty, giving false. "ABAB" gives A, AB, ABA, ABAB, so true. An empty text gives false.
bool HasUnpairedChars(QStringView text)
{
    QString stack;
    for (const QChar ch : text) {
        if (!stack.isEmpty() && stack.back() == ch)
            stack.chop(1);
        else
            stack += ch;
    }
    return !stack.isEmpty();
}
