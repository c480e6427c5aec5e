// mouse_operations_log.h: the mouse operations' log category.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMouseOperations)
