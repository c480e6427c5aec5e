// menu_bar_log.h: the menu-bar tools' logging category, "zentile.features.menu_bar" (quiet by
// default; warnings for what a user may report: a menu bar that could not be read, a key that
// could not be sent).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMenuBar)
