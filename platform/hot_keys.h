// hot_keys.h: the global hot-key library: system-wide key combinations registered by identifier,
// whose press (and, when asked for, release) is delivered on the main queue. Registration can be
// refused (another program holds the combination). Key combinations carry the library's own
// modifier bits (Shift 512, Control 4096, Option 2048, Command 256); conversions to and from the
// event modifier flags of keys.h are given here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace platform {

inline constexpr std::uint32_t kHotKeyCmdKey = 256;
inline constexpr std::uint32_t kHotKeyShiftKey = 512;
inline constexpr std::uint32_t kHotKeyOptionKey = 2048;
inline constexpr std::uint32_t kHotKeyControlKey = 4096;

struct KeyCombo {
  int keyCode = -1;             // a virtual key code; -1: none
  std::uint32_t modifiers = 0;  // the library's bits
  bool isValid() const { return keyCode >= 0; }
  bool operator==(const KeyCombo&) const = default;
};

inline std::uint32_t hotKeyModifiersFromFlags(ModifierFlags flags) {
  std::uint32_t m = 0;
  if (flags & kModifierCommand) m |= kHotKeyCmdKey;
  if (flags & kModifierShift) m |= kHotKeyShiftKey;
  if (flags & kModifierOption) m |= kHotKeyOptionKey;
  if (flags & kModifierControl) m |= kHotKeyControlKey;
  return m;
}
inline ModifierFlags flagsFromHotKeyModifiers(std::uint32_t m) {
  ModifierFlags f = 0;
  if (m & kHotKeyCmdKey) f |= kModifierCommand;
  if (m & kHotKeyShiftKey) f |= kModifierShift;
  if (m & kHotKeyOptionKey) f |= kModifierOption;
  if (m & kHotKeyControlKey) f |= kModifierControl;
  return f;
}

// What an action receives: which hot key and whether its keys went down or up.
struct HotKeyEvent {
  std::string identifier;
  KeyCombo combo;
  bool pressed = true;
};

struct HotKey {
  std::string identifier;
  KeyCombo combo;
  std::function<void(const HotKeyEvent&)> action;
  // Owners that do not ask for releases never see them.
  bool wantsRelease = false;
};

// Why a registration was refused.
enum class HotKeyRefusal {
  HeldElsewhere,  // another program (often the window manager) holds the combination
  TakenHere,      // another hot key of this program is registered with it
  NoSuchKey,      // the key code names no key of the keyboard (an invalid identifier or combination too)
};

class HotKeys {
 public:
  virtual ~HotKeys() = default;
  // Registers (replacing an earlier hot key of the same identifier); false when refused, in which
  // case nothing stays registered under the identifier.
  virtual bool registerHotKey(const HotKey& hotKey) = 0;
  // Why the latest registerHotKey that returned false was refused.
  virtual HotKeyRefusal lastRefusal() const = 0;
  virtual void unregisterHotKey(const std::string& identifier) = 0;
  // Identifier and combination of a registered hot key (nothing when none).
  virtual std::optional<KeyCombo> hotKeyWithIdentifier(const std::string& identifier) = 0;
  // All registered identifiers in order of registration.
  virtual std::vector<std::string> allHotKeys() = 0;
  // Whether the hot key's keys are held down now.
  virtual bool isPressed(const std::string& identifier) = 0;
};

}  // namespace platform
