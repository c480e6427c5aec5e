// notifications_log.h: the distributed notification centre's logging category,
// "zentile.notifications". Warnings for a missing bus and refused messages; quiet otherwise.
#pragma once

#include <QLoggingCategory>

namespace platform {
Q_DECLARE_LOGGING_CATEGORY(lcNotifications)
}  // namespace platform
