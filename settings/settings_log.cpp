#include "settings/settings_log.h"

// Debug and info lines stay off unless QT_LOGGING_RULES switches them on; warnings always show.
Q_LOGGING_CATEGORY(lcSettings, "zentile.settings", QtWarningMsg)
