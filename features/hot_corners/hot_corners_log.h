// hot_corners_log.h: the hot corners' logging category, "zentile.features.hot_corners" (quiet by
// default; warnings for what a user may report).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHotCorners)
