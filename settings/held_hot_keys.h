// held_hot_keys.h: Zentile's hot keys that are switched on but not registered because the library
// refused their combination (another program's grab, another of Zentile's hot keys has it, or the
// key code names no key of this keyboard), each with that reason, as Zentile tells the settings
// application: "Zentile.heldHotKeys" carries the whole list whenever it changes
// and when the settings application asks for it ("ZentilePreferences.performSelector" with the
// selector "reportHeldHotKeys:"). A fact of the running Zentile only: it is never stored, so a
// restart that registers the key has nothing to clear. Both programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hot_keys.h"
#include "platform/plist_value.h"

namespace settings {

inline constexpr const char* kHeldHotKeysNotification = "Zentile.heldHotKeys";
inline constexpr const char* kReportHeldHotKeysSelector = "reportHeldHotKeys:";

struct HeldHotKeyRecord {
  std::string identifier;          // "Zentile.hotkey.<name>"
  std::int64_t keyCode = -1;       // the held combination, as the recorder stores it
  std::int64_t modifierFlags = 0;  // event modifier flags
  // The identifier of Zentile's own hot key registered with this combination; empty when another
  // program holds it.
  std::string holder;
  platform::HotKeyRefusal reason = platform::HotKeyRefusal::HeldElsewhere;
  // The name a person knows the hot key by where the identifier has none of its own (a preset's
  // key: its title); empty otherwise.
  std::string name;
  bool operator==(const HeldHotKeyRecord&) const = default;
};

// {"hotKeys": [{"identifier", "keyCode", "modifierFlags", "holder", "reason", "name"}, ...]}, the
// reason "heldElsewhere", "takenHere" or "noSuchKey"; a missing or unknown reason reads as held by
// Zentile's own key with a holder, else by another program.
platform::PlistDictionary heldHotKeysUserInfo(const std::vector<HeldHotKeyRecord>& held);
// The records of such a payload; an entry without a string identifier or a numeric key code is
// left out, and anything but that form gives none.
std::vector<HeldHotKeyRecord> heldHotKeysFromUserInfo(const platform::PlistDictionary& userInfo);

}  // namespace settings
