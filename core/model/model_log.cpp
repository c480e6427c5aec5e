#include "core/model/model_log.h"

// Debug and info lines stay off unless QT_LOGGING_RULES switches them on; warnings always show.
Q_LOGGING_CATEGORY(lcModel, "zentile.model", QtWarningMsg)
