// window_operation_log.h: the window operation engine's logging category,
// "zentile.features.window_operation" (quiet by default; warnings for what a user may report).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWindowOperation)
