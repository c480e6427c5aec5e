// split_assist_log.h: the split assist's logging category, "zentile.features.split_assist" (quiet by
// default; warnings for what a user may report).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSplitAssist)
