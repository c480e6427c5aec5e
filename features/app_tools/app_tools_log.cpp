#include "features/app_tools/app_tools_log.h"

Q_LOGGING_CATEGORY(lcAppTools, "zentile.features.app_tools", QtWarningMsg)
