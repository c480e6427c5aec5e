// platform_log.h: the logging category of the platform layer itself: backend selection and the
// runtime substrate ("zentile.platform"; the backends, the settings store and the notifications have
// their own). docs/HACKING.md lists every category and how QT_LOGGING_RULES switches them on.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
