#include "features/hot_corners/hot_corners_log.h"

Q_LOGGING_CATEGORY(lcHotCorners, "zentile.features.hot_corners", QtWarningMsg)
