// Downloads over HTTP(S) into files, and the export address of an online spreadsheet.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <cstdint>
#include <vector>

// What one download may take before it is given up.
struct DownloadLimits {
    int32_t ConnectSeconds = 20;
    int32_t TotalSeconds = 120;
    int64_t MaxBytes = 256 * 1024 * 1024;
};

// Fetches the address (http or https only, redirects followed within those two, certificates
// verified) into the file. The file is replaced only by a complete download; a failed download
// (no answer, an HTTP error status, over a limit) removes an older file of that name, so no
// stale copy passes for the fetched one. True when the file exists afterwards.
bool DownloadUrlToFile(const QString& address, const QString& fileName, const DownloadLimits& limits = {});
// The same download: there is one route on this system.
bool DownloadWithCurl(const QString& address, const QString& fileName, const DownloadLimits& limits = {});

// One part of a multipart form: a text value, or the named file's contents when FileName is set.
struct HttpFormField {
    QString Name;
    QString Value;
    QString FileName;
};

// What a request came back with. Failed requests (no answer within the limits, an HTTP error
// status, a refused address) carry an Error text that names neither the query nor the form.
struct HttpReply {
    long Status = 0;
    QByteArray Body;
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

// One synchronous request ("GET", "POST", "DELETE") to the address (http or https only,
// certificates verified), with the form as a multipart body when it has fields, else no body.
// The body of an error status is kept, for the caller's log.
HttpReply HttpRequest(const QString& method, const QString& address,
    const std::vector<HttpFormField>& form = {}, const DownloadLimits& limits = {});

// There is one download route here, libcurl inside the program: no download tool or SSL
// libraries are ever fetched (nothing downloaded is run), so both are always present and
// fetching them does nothing.
inline bool CurlPresent() { return true; }
inline bool SslLibrariesPresent() { return true; }
inline bool DownloadCurl() { return true; }
inline bool DownloadSslLibraries() { return true; }

// Whether something is left when adjacent equal characters are cancelled in pairs, again and
// again ("ABBA" vanishes, "ABAB" does not).
bool HasUnpairedChars(QStringView text);

// The text begins with "http://" or "https://", letter case ignored.
bool IsHttpUrl(QStringView text);

// A key of an online sheet holds only ASCII letters, digits, "-" and "_" (at most 200).
bool IsOnlineSheetKey(QStringView key);

// The export address of the online sheet: the host of the settings key "sheet_export_host" of
// section "main" (default https://docs.google.com), the path "/feeds/download/spreadsheets/Export",
// the query key "key" set to the percent-encoded key and the xlsx export format. Empty when the
// key is not IsOnlineSheetKey.
QString OnlineSheetExportUrl(const QString& key);

// The sharing page of the online sheet on the same host: the path "/spreadsheets/d/", the
// percent-encoded key and "/edit", the query "usp=sharing". Empty when the key is not
// IsOnlineSheetKey or the host is no https address.
QUrl OnlineSheetSharingUrl(const QString& key);
