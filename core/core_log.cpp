#include "core/core_log.h"

// Debug and info lines stay off unless QT_LOGGING_RULES switches them on; warnings always show.
Q_LOGGING_CATEGORY(lcCore, "zentile.core", QtWarningMsg)
