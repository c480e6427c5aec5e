// filter_settings.h: DesktopWindowsFilterSettings, the window filters and open behaviour of one
// opening of the desktop-windows overlay. Each of the three hot keys has its own keep, delay and
// select-item settings; the second and third take the main hot key's six filters unless their
// exclusion switch is on. Every opener other than the three hot keys uses the main set.
#pragma once

#include <cstdint>

namespace settings {
class PreferencesController;
}

namespace desktop_windows {

struct DesktopWindowsFilterSettings {
  bool keep = false;            // stay open after the modifiers are released
  bool delayOn = false;         // wait before the overlay is shown
  double delay = 0.2;           // seconds
  std::int32_t selectItem = 3;  // the initially selected item
  bool onlyActiveAppWindow = false;
  bool onlyNormalWindow = true;  // layers 0 and 1
  bool excludeChildWindow = true;
  bool excludeMinimizedOrHiddenWindow = false;
  bool excludeWindowOnOtherDisplay = false;
  bool onlyWindowOnCenterStage = true;  // used only while Stage Manager is on
  bool operator==(const DesktopWindowsFilterSettings&) const = default;
};

// The set in force for `altType` (0 main, 1 second, 2 third hot key; anything else the main set).
DesktopWindowsFilterSettings filterSettingsFor(const settings::PreferencesController& prefs, std::int32_t altType);

}  // namespace desktop_windows
