// hot_key_record.h: a global hot key as the settings store keeps it, the typed form of the
// string-keyed record {"keyCode", "modifierFlags", "characters", "charactersIgnoringModifiers"} or
// {"noHotKey": YES}. The registry builds its defaults from it; the hot-key registrars and the
// settings application read stored records through fromPlist.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/plist_value.h"

namespace platform {
class SettingsStore;
}

namespace settings {

struct HotKeyRecord {
  // False for the record without a key ({"noHotKey": YES}); the other members are then empty.
  bool hasKey = false;
  std::int32_t keyCode = 0;                   // macOS virtual key code
  platform::ModifierFlags modifierFlags = 0;  // event modifier mask, device-independent bits
  std::string characters;                     // what the key yields with the modifiers held
  std::string charactersIgnoringModifiers;    // what it yields with no modifier but Shift

  static HotKeyRecord none() { return {}; }
  static HotKeyRecord withKey(std::int32_t keyCode, platform::ModifierFlags modifierFlags, std::string characters,
                              std::string charactersIgnoringModifiers);

  // The stored form: the four members, or {"noHotKey": YES}.
  platform::PlistValue toPlist() const;

  // Reads a stored record. Anything that is not a dictionary holding a number for "keyCode" (0 or
  // more) and for "modifierFlags" reads as none(): an edited or imported file must never turn a
  // bare key code into a system-wide hot key. So does a combination the shortcut recorder refuses
  // (platform::isAllowedHotKeyCombination: no modifier on a key other than a function key). A
  // record with "noHotKey" YES is none() whatever else it holds. Missing character members read as
  // empty strings.
  static HotKeyRecord fromPlist(const platform::PlistValue& value);
  // Whether a stored dictionary is meant as a key but reads as none() (not {"noHotKey": YES}).
  static bool isUnusable(const platform::PlistValue& value);

  // Whole-record equality, the two character members included: a key recorded on another
  // keyboard layout that differs only in its characters is a different record.
  bool operator==(const HotKeyRecord&) const = default;
};

// The hot-key record stored under `key`, as every other setting is read: a value of another kind
// than a record (a number, a string) reads as the registered default. A record of the right kind
// with unusable members is returned as it is (fromPlist reads it as none()).
platform::PlistValue storedHotKeyRecordValue(const platform::SettingsStore& store, std::string_view key);

}  // namespace settings
