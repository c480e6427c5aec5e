// model_log.h: the logging category of Model and its services: the AppleScript runner, the pointer
// glide, the application lists ("zentile.model"). docs/HACKING.md lists every category and how
// QT_LOGGING_RULES switches them on.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModel)
