// core_log.h: the logging category of the MyMethod utilities under core/: frames, displays, spaces,
// images ("zentile.core"). docs/HACKING.md lists every category and how QT_LOGGING_RULES switches
// them on.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
