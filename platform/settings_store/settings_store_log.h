// settings_store_log.h: the settings store's logging category, "zentile.settings.store". Warnings
// name settings files that cannot be used or written; quiet otherwise.
#pragma once

#include <QLoggingCategory>

namespace platform {
Q_DECLARE_LOGGING_CATEGORY(lcSettingsStore)
}  // namespace platform
