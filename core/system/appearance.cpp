#include "core/system/appearance.h"

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"

namespace MyMethod {

namespace {

struct AppearanceState {
  bool dark = false;
  bool highContrast = false;
  QColor windowBackground;
};

AppearanceState& state() {
  static AppearanceState s;
  return s;
}

// The system's window background colour under each of the four appearances.
QColor windowBackgroundFor(bool dark, bool highContrast) {
  if (dark) return highContrast ? QColor(0, 0, 0) : QColor(50, 50, 50);
  return highContrast ? QColor(255, 255, 255) : QColor(236, 236, 236);
}

}  // namespace

void updateSystemAppearance(const platform::Appearance& appearance) {
  AppearanceState& s = state();
  if (systemVersion() >= kSystemVersion10_14) {
    s.dark = appearance.dark;
    s.highContrast = appearance.highContrast;
  } else {
    s.highContrast = increaseContrastEnabled();
  }
  s.windowBackground = windowBackgroundFor(appearance.dark, appearance.highContrast);
}

bool systemDarkModeFlag() { return state().dark; }
bool systemHighContrastFlag() { return state().highContrast; }
QColor windowBackgroundColorRef() { return state().windowBackground; }

void followIncreaseContrastOption(bool increaseContrastOn) {
  if (systemVersion() == kSystemVersion10_13) setIncreaseContrastEnabled(increaseContrastOn);
}

void resetSystemAppearance() { state() = AppearanceState(); }

}  // namespace MyMethod
