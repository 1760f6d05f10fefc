// File-name helpers: extensions and the characters a file name or path may hold.
#pragma once

#include <QString>
#include <QStringView>

// The extension from the last "." after the last "/" or "\" on, with its dot, lower-cased
// (".PNG" for "a.b/C.PNG" gives ".png"); empty when the name has none.
QString LowerFileExt(QStringView fileName);

// The text trimmed (codes 0 to 32 at either end). As a path (pathFlag) the characters * ? " < >
// are removed and separators stay; as a single name \ / : * ? " < > | each become "_".
QString SanitizeFileName(QStringView text, bool pathFlag);
