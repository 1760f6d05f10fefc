// Program version texts such as "1.28.3", as the maker's version file gives them.
#pragma once

#include <QStringView>

// Negative, 0 or positive as left is older than, the same as or newer than right. Each text is
// trimmed and split at "."; parts are compared in order, as numbers when both are digits only
// (so 1.28.10 is newer than 1.28.3 and 1.3 older), else as upper-cased texts; a missing part
// counts as 0 ("1.28" equals "1.28.0").
int CompareVersionTexts(QStringView left, QStringView right);
