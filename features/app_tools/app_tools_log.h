// app_tools_log.h: the application tools' logging category, "zentile.features.app_tools" (quiet by
// default; warnings for what a user may report: a refused quit, a failed relaunch).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAppTools)
