#include "features/mouse_operations/mouse_operations_log.h"

Q_LOGGING_CATEGORY(lcMouseOperations, "zentile.features.mouse_operations", QtWarningMsg)
