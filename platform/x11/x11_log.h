// x11_log.h: the X11 backend's logging category, "zentile.platform.x11". Quiet below warnings by
// default; warnings are what a user may need to report (a lost X server, a refused hot key).
#pragma once

#include <QLoggingCategory>

namespace platform::x11 {
Q_DECLARE_LOGGING_CATEGORY(lcX11)
}  // namespace platform::x11
