#include "features/tweak/tweak_log.h"

Q_LOGGING_CATEGORY(lcTweak, "zentile.features.tweak", QtWarningMsg)
