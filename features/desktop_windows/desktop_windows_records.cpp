#include "features/desktop_windows/desktop_windows_records.h"

namespace desktop_windows {

DesktopWindowsGenerations& generations() {
  static DesktopWindowsGenerations counters;
  return counters;
}

std::uint64_t hotKeyCycleWindowsModifierFlags(bool control, bool option, bool command) {
  return (control ? 262144u : 0u) | (option ? 524288u : 0u) | (command ? 1048576u : 0u);
}

}  // namespace desktop_windows
