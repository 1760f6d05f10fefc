// Where an exception from a library becomes a message: the build's lines, the validation and the
// windows' handlers all run their work through RunGuarded, so that no exception ends the program.
#pragma once

#include <QString>

#include <utility>

// "<subject> failed: <what()>" for the exception being handled, or "<subject> failed" when it is
// no std::exception. Call it only inside a catch block.
QString CurrentFailureMessage(const QString& subject);

// Runs work and gives true when it returned. When it throws, whatever it throws, report receives
// CurrentFailureMessage(subject) and false comes back.
template <typename Work, typename Report>
bool RunGuarded(const QString& subject, Work&& work, Report&& report)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        std::forward<Report>(report)(CurrentFailureMessage(subject));
        return false;
    }
}
