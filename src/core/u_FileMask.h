// The one wildcard matcher the script uses for file names, frame names, filters and label values.
#pragma once

#include <QStringView>

// Whether name matches a file-name mask: "*" any run, "?" one character, "[...]" one character
// of a set with "a-z" ranges, "[!...]" one character outside the set; letter case ignored. An
// unclosed "[" stands for itself.
bool MatchesFileMask(QStringView name, QStringView mask);
