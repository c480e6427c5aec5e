#include "features/controls/controls_log.h"

Q_LOGGING_CATEGORY(lcControls, "zentile.features.controls", QtWarningMsg)
