// settings_log.h: the logging category of the settings object and its components, the default
// tables and the hot-key reports ("zentile.settings"). docs/HACKING.md lists every category and how
// QT_LOGGING_RULES switches them on.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)
