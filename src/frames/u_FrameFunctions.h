// The FRAME functions of label values: finding each call and the checks and group names every
// function shares.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class TDeck;
class TEngine;

// No single FRAME call defines more frames than this; a call that would is refused with a message.
inline constexpr int64_t FrameGenerationLimit = 100000;

// The label value with every FRAME call evaluated and replaced by its result (quoted when it holds
// a blank, "," or ";"), the functions taken in their fixed order and each function's calls from
// the first on. labelName is the label as written ("[box]"); the frames are named after it.
// A call is its name in any letter case, "(" and the parameters up to the ")" that closes that
// "(" (double-quoted parts skipped). Failures are logged with the engine's line origin, clear the
// engine's valid flag and replace the call by its parameters run together:
// - a parameter count the function does not accept: "Wrong function <syntax> : " + the value,
//   not logged when the value holds "*" or "?";
// - flags outside the function's letters: "Invalid NAME flags <flags>, only L/N/... are accepted";
// - a function not built yet: "Function NAME is not available yet: " + the call.
// FRAMEBOX, FRAMEHEX and FRAMECLOCK calls that begin the value with an unresolved frame
// reference ("FRAMEBOX(<f>, ...") are left as they stand.
QString EvalFrameFunction(TEngine& engine, TDeck& deck, const QString& labelName, const QString& value);

// The parameters run together without separators or line breaks: the result of a failed call and
// of the functions that only define frames.
QString ParameterTrace(const QStringList& params);

// When the base name holds "/": the frames named as the base name without its "/" are deleted,
// then the frames named exactly as the base name take that short name (their tag keeps the "/").
void ApplySlashGroupName(TDeck& deck, const QString& baseName);

// Whether the first frames of the names all have the same tag; otherwise logs
// "FUNCTION function must use frames from the same group" and clears the valid flag.
bool CheckSameFrameGroup(TEngine& engine, TDeck& deck, QStringView function, const QStringList& names);
