#include "features/desktop_windows/desktop_windows_log.h"

Q_LOGGING_CATEGORY(lcDesktopWindows, "zentile.features.desktop_windows", QtWarningMsg)
