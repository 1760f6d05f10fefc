#include "u_Download.h"

#include "core/u_Function_Settings.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

const QString kDefaultSheetHost = QStringLiteral("https://docs.google.com");

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// Where the body goes while it arrives; a body over the limit ends the transfer.
struct BodySink {
    QSaveFile* File = nullptr;
    int64_t Written = 0;
    int64_t MaxBytes = 0;
    bool TooLarge = false;
};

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
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool Transfer(const QByteArray& address, BodySink& sink, const DownloadLimits& limits)
{
    InitCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(limits.ConnectSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(limits.TotalSeconds));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.MaxBytes));
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Quarvex/" QUARVEX_VERSION);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    return curl_easy_perform(h) == CURLE_OK && !sink.TooLarge;
}

} // namespace

bool DownloadUrlToFile(const QString& address, const QString& fileName, const DownloadLimits& limits)
{
    if (!IsHttpUrl(address) || fileName.isEmpty())
        return false;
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

bool IsOnlineSheetKey(QStringView key)
{
    if (key.isEmpty() || key.size() > 200)
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
}

QString OnlineSheetExportUrl(const QString& key)
{
    if (!IsOnlineSheetKey(key))
        return {};
    QString host
        = IniReadString(QStringLiteral("main"), QStringLiteral("sheet_export_host"), kDefaultSheetHost);
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + QStringLiteral("/feeds/download/spreadsheets/Export?key=")
        + QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral("&exportFormat=xlsx");
}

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
