// controls_log.h: the small controls' logging category, "zentile.features.controls" (focus, the
// pointer warp, the Stage Manager controls and the video player control; quiet by default,
// warnings for what a user may report).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcControls)
