// x11_keys.h: the edge between X keyboards and the platform's key vocabulary. One table maps X
// keysyms to virtual key codes (keys.h) both ways; modifier state translates Control to Control,
// Alt to Option, Super to Command and Shift to Shift, keeping which side (left or right) is held.
// The X modifier bits that hold Alt, Super and Num Lock come from the server's modifier mapping.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/keys.h"

namespace platform::x11 {

struct KeysymEntry {
  std::uint32_t keysym;
  std::uint16_t virtualKey;
};
// The translation table, in the order the virtual key codes are listed; where several keysyms reach
// one virtual key, the first is the one a virtual key translates back to.
std::span<const KeysymEntry> keysymTable();

// The virtual key of a keysym (letters in either case); nothing for keys the platform lacks.
std::optional<std::uint16_t> virtualKeyForKeysym(std::uint32_t keysym);
std::optional<std::uint32_t> keysymForVirtualKey(std::uint16_t virtualKey);

// Which X modifier bits (Mod1..Mod5) carry Alt, Super and Num Lock on this server.
struct ModifierMap {
  std::uint16_t alt = XCB_MOD_MASK_1;
  std::uint16_t super = XCB_MOD_MASK_4;
  std::uint16_t numLock = XCB_MOD_MASK_2;
};

// Device-independent flags of an X modifier state, with the left device bit for each modifier
// held (X state does not tell the sides; see flagsFromHeldKeysyms for that).
ModifierFlags flagsFromXState(std::uint16_t state, const ModifierMap& map = {});
// The X state bits of the shortcut modifiers in `flags` (Caps Lock included when set).
std::uint16_t xStateFromFlags(ModifierFlags flags, const ModifierMap& map = {});
// The device-dependent and device-independent flags of held modifier keys (Shift_R gives the
// right-shift bit and Shift).
ModifierFlags flagsFromHeldKeysyms(std::span<const std::uint32_t> held);
// The modifier keysyms to press for `flags`, preferring the side its device bits name.
std::vector<std::uint32_t> modifierKeysymsForFlags(ModifierFlags flags);

// The server's keyboard: keycodes to keysyms and back, and the modifier mapping.
class Keyboard {
 public:
  explicit Keyboard(xcb_connection_t* connection);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Re-reads the mapping (after a MappingNotify).
  void refresh();
  const ModifierMap& modifierMap() const { return map_; }
  // The first keycode producing `keysym`, 0 when none does. Answered from a table kept until the
  // next refresh: a look-up walks the whole mapping, and the held modifiers are read that way on
  // every opening of a panel.
  xcb_keycode_t keycodeForKeysym(std::uint32_t keysym) const;
  // The keysym of a keycode's first level.
  std::uint32_t keysymForKeycode(xcb_keycode_t keycode) const;
  xcb_keycode_t keycodeForVirtualKey(std::uint16_t virtualKey) const;
  std::optional<std::uint16_t> virtualKeyForKeycode(xcb_keycode_t keycode) const;
  // The character a keycode types with `shifted` (empty for keys that type none).
  std::string characters(xcb_keycode_t keycode, bool shifted) const;

 private:
  void readModifierMap();
  xcb_connection_t* conn_;
  xcb_key_symbols_t* symbols_ = nullptr;
  ModifierMap map_;
  mutable std::mutex keycodesLock_;
  mutable std::unordered_map<std::uint32_t, xcb_keycode_t> keycodes_;
};

}  // namespace platform::x11
