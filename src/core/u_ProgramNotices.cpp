/*
 * Defines the logging category the header declares, under the name "quarvex".
 */
#include "u_ProgramNotices.h"

Q_LOGGING_CATEGORY(ProgramNotices, "quarvex")
