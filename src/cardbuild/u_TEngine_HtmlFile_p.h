// What HTMLFILE reads from its flag letters and from its file: private to the handler and its
// tests.
#pragma once

#include "cardbuild/u_TEngine_HtmlText_p.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The letters HTMLFILE has, read as HTMLTEXT reads them (I beats E, E beats A, 8 beats 4 and
// 2); others are ignored. Engine E needs the browser: without it the file is drawn by A.
HtmlTextFlags ParseHtmlFileFlags(QStringView flags, HtmlEngineKind engine, bool newInstance, bool browserFound);

// The file's text for the builders. With the UTF-8 byte-order mark the mark goes, every other
// character is written as a numeric character reference and every line break gets "<br>" in
// front; without it the text is kept as it is (UTF-8, or Windows-1252 when not valid UTF-8).
QString HtmlFileText(const QByteArray& bytes);
