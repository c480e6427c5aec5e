// desktop_windows_log.h: the desktop-windows overlay's logging category,
// "zentile.features.desktop_windows" (quiet by default; warnings for what a user may report).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopWindows)
