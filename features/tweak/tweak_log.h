// tweak_log.h: the tweak overlay's logging category, "zentile.features.tweak".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTweak)
