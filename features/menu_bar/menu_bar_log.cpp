#include "features/menu_bar/menu_bar_log.h"

Q_LOGGING_CATEGORY(lcMenuBar, "zentile.features.menu_bar", QtWarningMsg)
