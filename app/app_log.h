// app_log.h: the application shell's logging category, "zentile.app" (quiet by default).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
