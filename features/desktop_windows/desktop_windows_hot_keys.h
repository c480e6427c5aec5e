// desktop_windows_hot_keys.h: the identifiers of the overlay's three hot keys, which the
// controller's set-up and its opening (setting aside the key that opened it) both name.

#pragma once

namespace desktop_windows {

inline constexpr const char* kMainIdentifier = "Zentile.hotkey.hotKeyCycleWindows";
inline constexpr const char* kAlt1Identifier = "Zentile.hotkey.hotKeyCycleWindowsAlt1";
inline constexpr const char* kAlt2Identifier = "Zentile.hotkey.hotKeyCycleWindowsAlt2";

}  // namespace desktop_windows
