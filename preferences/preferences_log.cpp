#include "preferences/preferences_log.h"

// Debug and info lines stay off unless QT_LOGGING_RULES switches them on; warnings always show.
Q_LOGGING_CATEGORY(lcPreferences, "zentile.preferences", QtWarningMsg)
