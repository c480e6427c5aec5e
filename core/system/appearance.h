// appearance.h: the appearance state the thumbnail views draw with (window list, desktop windows,
// split assist, previous-window panels). The window list's large preview and the settings
// application's previews call updateSystemAppearance with their effective appearance at every
// layer update; the views then read the three results. Main thread only.
#pragma once

#include <QColor>

#include "platform/ui_services.h"

namespace MyMethod {

// Recomputes the flags and the background colour for `appearance`. From macOS 10.14 on the flags
// follow the appearance (dark aqua: dark; high-contrast aqua: high contrast; high-contrast dark
// aqua: both; light: neither); below it the high-contrast flag follows increaseContrastEnabled()
// and the dark flag stays as it was.
void updateSystemAppearance(const platform::Appearance& appearance);

// The last appearance given to updateSystemAppearance is dark / a high-contrast one; false before.
bool systemDarkModeFlag();
bool systemHighContrastFlag();
// The window background colour under that appearance; invalid before the first update.
QColor windowBackgroundColorRef();

// When the system colours change, the hub follows the option to increase contrast again, which
// only macOS 10.13 (code 13) honours.
void followIncreaseContrastOption(bool increaseContrastOn);

// Forgets the appearance state (for tests).
void resetSystemAppearance();

}  // namespace MyMethod
