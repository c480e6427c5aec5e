// media_log.h: the media players' logging category, "zentile.media": a missing session bus and
// refused calls; quiet otherwise.
#pragma once

#include <QLoggingCategory>

namespace platform {
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
}  // namespace platform
