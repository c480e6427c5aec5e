#include "features/window_list/window_list_log.h"

Q_LOGGING_CATEGORY(lcWindowList, "zentile.features.window_list", QtWarningMsg)
