// key_assign_record.h: one in-panel key assignment of the window list or the desktop-windows
// overlay as the settings store keeps it, the typed form of {"keyCode", "equivalent", "string"}.
// An assignment is a single key without modifiers; key code -1 means no key is assigned.
#pragma once

#include <cstdint>
#include <string>

#include "platform/plist_value.h"

namespace settings {

struct KeyAssignRecord {
  std::int32_t keyCode = -1;  // macOS virtual key code, -1 when unassigned
  std::string equivalent;     // the key as a menu key equivalent ("p", "\u2190"), empty when unassigned
  std::string string;         // the key's name for the user ("P", "Pad 7", "Space"), empty when unassigned

  static KeyAssignRecord unassigned() { return {}; }
  bool isAssigned() const { return keyCode >= 0; }
  // Whether a key-down with this key code triggers the assignment; -1 matches no key.
  bool matches(std::int32_t eventKeyCode) const { return isAssigned() && eventKeyCode == keyCode; }

  // The stored form, always all three members.
  platform::PlistValue toPlist() const;
  // Reads a stored record; anything without a whole-number "keyCode" of -1 or more reads as
  // unassigned(), so a damaged record never matches a key. Missing strings read as empty.
  static KeyAssignRecord fromPlist(const platform::PlistValue& value);

  bool operator==(const KeyAssignRecord&) const = default;
};

}  // namespace settings
