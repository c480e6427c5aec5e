#include "features/split_assist/split_assist_log.h"

Q_LOGGING_CATEGORY(lcSplitAssist, "zentile.features.split_assist", QtWarningMsg)
