// The logging category of the program's own notices on stderr, kept apart from the toolkit's.
#pragma once

#include <QLoggingCategory>

// Named "quarvex", so that a notice reads "quarvex: ..." as the batch run's own lines do; a batch
// run that silences the toolkit's notices keeps these.
Q_DECLARE_LOGGING_CATEGORY(ProgramNotices)
