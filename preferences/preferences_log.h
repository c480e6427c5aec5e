// preferences_log.h: the logging category of the settings application ("zentile.preferences"): its
// start line, the messages it refuses and the settings it cannot write. docs/HACKING.md lists every
// category and how QT_LOGGING_RULES switches them on.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
