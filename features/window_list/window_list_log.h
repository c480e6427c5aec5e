// window_list_log.h: the window list's logging category, "zentile.features.window_list" (quiet by
// default; warnings for what a user may report).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWindowList)
