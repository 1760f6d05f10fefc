// The script editor's headers. The project builds with QT_NO_KEYWORDS, and the editor's headers
// use the plain keywords, so they are given the macros for these includes only.
#pragma once

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
