#include "platform/x11/x11_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

namespace {

// One entry per line, in virtual-key order. Positions follow an ANSI keyboard with a US layout.
constexpr KeysymEntry kTable[] = {
    {XKB_KEY_a, kVK_ANSI_A},
    {XKB_KEY_s, kVK_ANSI_S},
    {XKB_KEY_d, kVK_ANSI_D},
    {XKB_KEY_f, kVK_ANSI_F},
    {XKB_KEY_h, kVK_ANSI_H},
    {XKB_KEY_g, kVK_ANSI_G},
    {XKB_KEY_z, kVK_ANSI_Z},
    {XKB_KEY_x, kVK_ANSI_X},
    {XKB_KEY_c, kVK_ANSI_C},
    {XKB_KEY_v, kVK_ANSI_V},
    {XKB_KEY_section, kVK_ISO_Section},
    {XKB_KEY_b, kVK_ANSI_B},
    {XKB_KEY_q, kVK_ANSI_Q},
    {XKB_KEY_w, kVK_ANSI_W},
    {XKB_KEY_e, kVK_ANSI_E},
    {XKB_KEY_r, kVK_ANSI_R},
    {XKB_KEY_y, kVK_ANSI_Y},
    {XKB_KEY_t, kVK_ANSI_T},
    {XKB_KEY_1, kVK_ANSI_1},
    {XKB_KEY_2, kVK_ANSI_2},
    {XKB_KEY_3, kVK_ANSI_3},
    {XKB_KEY_4, kVK_ANSI_4},
    {XKB_KEY_6, kVK_ANSI_6},
    {XKB_KEY_5, kVK_ANSI_5},
    {XKB_KEY_equal, kVK_ANSI_Equal},
    {XKB_KEY_9, kVK_ANSI_9},
    {XKB_KEY_7, kVK_ANSI_7},
    {XKB_KEY_minus, kVK_ANSI_Minus},
    {XKB_KEY_8, kVK_ANSI_8},
    {XKB_KEY_0, kVK_ANSI_0},
    {XKB_KEY_bracketright, kVK_ANSI_RightBracket},
    {XKB_KEY_o, kVK_ANSI_O},
    {XKB_KEY_u, kVK_ANSI_U},
    {XKB_KEY_bracketleft, kVK_ANSI_LeftBracket},
    {XKB_KEY_i, kVK_ANSI_I},
    {XKB_KEY_p, kVK_ANSI_P},
    {XKB_KEY_Return, kVK_Return},
    {XKB_KEY_l, kVK_ANSI_L},
    {XKB_KEY_j, kVK_ANSI_J},
    {XKB_KEY_apostrophe, kVK_ANSI_Quote},
    {XKB_KEY_k, kVK_ANSI_K},
    {XKB_KEY_semicolon, kVK_ANSI_Semicolon},
    {XKB_KEY_backslash, kVK_ANSI_Backslash},
    {XKB_KEY_comma, kVK_ANSI_Comma},
    {XKB_KEY_slash, kVK_ANSI_Slash},
    {XKB_KEY_n, kVK_ANSI_N},
    {XKB_KEY_m, kVK_ANSI_M},
    {XKB_KEY_period, kVK_ANSI_Period},
    {XKB_KEY_Tab, kVK_Tab},
    {XKB_KEY_ISO_Left_Tab, kVK_Tab},
    {XKB_KEY_space, kVK_Space},
    {XKB_KEY_grave, kVK_ANSI_Grave},
    {XKB_KEY_BackSpace, kVK_Delete},
    {XKB_KEY_Escape, kVK_Escape},
    {XKB_KEY_Super_R, kVK_RightCommand},
    {XKB_KEY_Super_L, kVK_Command},
    {XKB_KEY_Shift_L, kVK_Shift},
    {XKB_KEY_Caps_Lock, kVK_CapsLock},
    {XKB_KEY_Alt_L, kVK_Option},
    {XKB_KEY_Control_L, kVK_Control},
    {XKB_KEY_Shift_R, kVK_RightShift},
    {XKB_KEY_Alt_R, kVK_RightOption},
    {XKB_KEY_ISO_Level3_Shift, kVK_RightOption},
    {XKB_KEY_Control_R, kVK_RightControl},
    {XKB_KEY_F17, kVK_F17},
    {XKB_KEY_KP_Decimal, kVK_ANSI_KeypadDecimal},
    {XKB_KEY_KP_Delete, kVK_ANSI_KeypadDecimal},
    {XKB_KEY_KP_Multiply, kVK_ANSI_KeypadMultiply},
    {XKB_KEY_KP_Add, kVK_ANSI_KeypadPlus},
    {XKB_KEY_Num_Lock, kVK_ANSI_KeypadClear},
    {XKB_KEY_XF86AudioRaiseVolume, kVK_VolumeUp},
    {XKB_KEY_XF86AudioLowerVolume, kVK_VolumeDown},
    {XKB_KEY_XF86AudioMute, kVK_Mute},
    {XKB_KEY_KP_Divide, kVK_ANSI_KeypadDivide},
    {XKB_KEY_KP_Enter, kVK_ANSI_KeypadEnter},
    {XKB_KEY_KP_Subtract, kVK_ANSI_KeypadMinus},
    {XKB_KEY_F18, kVK_F18},
    {XKB_KEY_F19, kVK_F19},
    {XKB_KEY_KP_Equal, kVK_ANSI_KeypadEquals},
    {XKB_KEY_KP_0, kVK_ANSI_Keypad0},
    {XKB_KEY_KP_Insert, kVK_ANSI_Keypad0},
    {XKB_KEY_KP_1, kVK_ANSI_Keypad1},
    {XKB_KEY_KP_End, kVK_ANSI_Keypad1},
    {XKB_KEY_KP_2, kVK_ANSI_Keypad2},
    {XKB_KEY_KP_Down, kVK_ANSI_Keypad2},
    {XKB_KEY_KP_3, kVK_ANSI_Keypad3},
    {XKB_KEY_KP_Next, kVK_ANSI_Keypad3},
    {XKB_KEY_KP_4, kVK_ANSI_Keypad4},
    {XKB_KEY_KP_Left, kVK_ANSI_Keypad4},
    {XKB_KEY_KP_5, kVK_ANSI_Keypad5},
    {XKB_KEY_KP_Begin, kVK_ANSI_Keypad5},
    {XKB_KEY_KP_6, kVK_ANSI_Keypad6},
    {XKB_KEY_KP_Right, kVK_ANSI_Keypad6},
    {XKB_KEY_KP_7, kVK_ANSI_Keypad7},
    {XKB_KEY_KP_Home, kVK_ANSI_Keypad7},
    {XKB_KEY_F20, kVK_F20},
    {XKB_KEY_KP_8, kVK_ANSI_Keypad8},
    {XKB_KEY_KP_Up, kVK_ANSI_Keypad8},
    {XKB_KEY_KP_9, kVK_ANSI_Keypad9},
    {XKB_KEY_KP_Prior, kVK_ANSI_Keypad9},
    {XKB_KEY_yen, kVK_JIS_Yen},
    {XKB_KEY_underscore, kVK_JIS_Underscore},
    {XKB_KEY_KP_Separator, kVK_JIS_KeypadComma},
    {XKB_KEY_F5, kVK_F5},
    {XKB_KEY_F6, kVK_F6},
    {XKB_KEY_F7, kVK_F7},
    {XKB_KEY_F3, kVK_F3},
    {XKB_KEY_F8, kVK_F8},
    {XKB_KEY_F9, kVK_F9},
    {XKB_KEY_Eisu_toggle, kVK_JIS_Eisu},
    {XKB_KEY_F11, kVK_F11},
    {XKB_KEY_Hiragana_Katakana, kVK_JIS_Kana},
    {XKB_KEY_F13, kVK_F13},
    {XKB_KEY_F16, kVK_F16},
    {XKB_KEY_F14, kVK_F14},
    {XKB_KEY_F10, kVK_F10},
    {XKB_KEY_Menu, kVK_ContextualMenu},
    {XKB_KEY_F12, kVK_F12},
    {XKB_KEY_F15, kVK_F15},
    {XKB_KEY_Help, kVK_Help},
    {XKB_KEY_Insert, kVK_Help},
    {XKB_KEY_Home, kVK_Home},
    {XKB_KEY_Prior, kVK_PageUp},
    {XKB_KEY_Delete, kVK_ForwardDelete},
    {XKB_KEY_F4, kVK_F4},
    {XKB_KEY_End, kVK_End},
    {XKB_KEY_F2, kVK_F2},
    {XKB_KEY_Next, kVK_PageDown},
    {XKB_KEY_F1, kVK_F1},
    {XKB_KEY_Left, kVK_LeftArrow},
    {XKB_KEY_Right, kVK_RightArrow},
    {XKB_KEY_Down, kVK_DownArrow},
    {XKB_KEY_Up, kVK_UpArrow},
};

struct ModifierKey {
  std::uint32_t keysym;
  ModifierFlags flags;  // device bit and device-independent bit
};
constexpr ModifierKey kModifierKeys[] = {
    {XKB_KEY_Shift_L, kModifierShift | kModifierDeviceLeftShift},
    {XKB_KEY_Shift_R, kModifierShift | kModifierDeviceRightShift},
    {XKB_KEY_Control_L, kModifierControl | kModifierDeviceLeftControl},
    {XKB_KEY_Control_R, kModifierControl | kModifierDeviceRightControl},
    {XKB_KEY_Alt_L, kModifierOption | kModifierDeviceLeftOption},
    {XKB_KEY_Alt_R, kModifierOption | kModifierDeviceRightOption},
    {XKB_KEY_Super_L, kModifierCommand | kModifierDeviceLeftCommand},
    {XKB_KEY_Super_R, kModifierCommand | kModifierDeviceRightCommand},
    {XKB_KEY_Caps_Lock, kModifierCapsLock},
};

}  // namespace

std::span<const KeysymEntry> keysymTable() { return kTable; }

std::optional<std::uint16_t> virtualKeyForKeysym(std::uint32_t keysym) {
  // Letters: the key, whichever case it types.
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) keysym += XKB_KEY_a - XKB_KEY_A;
  for (const KeysymEntry& e : kTable) {
    if (e.keysym == keysym) return e.virtualKey;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> keysymForVirtualKey(std::uint16_t virtualKey) {
  for (const KeysymEntry& e : kTable) {
    if (e.virtualKey == virtualKey) return e.keysym;
  }
  return std::nullopt;
}

ModifierFlags flagsFromXState(std::uint16_t state, const ModifierMap& map) {
  ModifierFlags f = 0;
  if (state & XCB_MOD_MASK_SHIFT) f |= kModifierShift | kModifierDeviceLeftShift;
  if (state & XCB_MOD_MASK_CONTROL) f |= kModifierControl | kModifierDeviceLeftControl;
  if (state & map.alt) f |= kModifierOption | kModifierDeviceLeftOption;
  if (state & map.super) f |= kModifierCommand | kModifierDeviceLeftCommand;
  if (state & XCB_MOD_MASK_LOCK) f |= kModifierCapsLock;
  return f;
}

std::uint16_t xStateFromFlags(ModifierFlags flags, const ModifierMap& map) {
  std::uint16_t s = 0;
  if (flags & kModifierShift) s |= XCB_MOD_MASK_SHIFT;
  if (flags & kModifierControl) s |= XCB_MOD_MASK_CONTROL;
  if (flags & kModifierOption) s |= map.alt;
  if (flags & kModifierCommand) s |= map.super;
  if (flags & kModifierCapsLock) s |= XCB_MOD_MASK_LOCK;
  return s;
}

ModifierFlags flagsFromHeldKeysyms(std::span<const std::uint32_t> held) {
  ModifierFlags f = 0;
  for (std::uint32_t k : held) {
    for (const ModifierKey& m : kModifierKeys) {
      if (m.keysym == k) f |= m.flags;
    }
  }
  return f;
}

std::vector<std::uint32_t> modifierKeysymsForFlags(ModifierFlags flags) {
  struct Pair {
    ModifierFlags modifier, rightBit;
    std::uint32_t left, right;
  };
  constexpr Pair kPairs[] = {
      {kModifierControl, kModifierDeviceRightControl, XKB_KEY_Control_L, XKB_KEY_Control_R},
      {kModifierOption, kModifierDeviceRightOption, XKB_KEY_Alt_L, XKB_KEY_Alt_R},
      {kModifierShift, kModifierDeviceRightShift, XKB_KEY_Shift_L, XKB_KEY_Shift_R},
      {kModifierCommand, kModifierDeviceRightCommand, XKB_KEY_Super_L, XKB_KEY_Super_R},
  };
  std::vector<std::uint32_t> out;
  for (const Pair& p : kPairs) {
    if (!(flags & p.modifier)) continue;
    out.push_back((flags & p.rightBit) ? p.right : p.left);
  }
  return out;
}

Keyboard::Keyboard(xcb_connection_t* connection) : conn_(connection) { refresh(); }

Keyboard::~Keyboard() {
  if (symbols_) xcb_key_symbols_free(symbols_);
}

void Keyboard::refresh() {
  if (symbols_) xcb_key_symbols_free(symbols_);
  symbols_ = xcb_key_symbols_alloc(conn_);
  {
    std::lock_guard<std::mutex> lock(keycodesLock_);
    keycodes_.clear();
  }
  readModifierMap();
}

void Keyboard::readModifierMap() {
  Reply<xcb_get_modifier_mapping_reply_t> r{
      xcb_get_modifier_mapping_reply(conn_, xcb_get_modifier_mapping(conn_), nullptr)};
  if (!r) return;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(r.get());
  const int perModifier = r->keycodes_per_modifier;
  ModifierMap m{0, 0, 0};
  // Rows 3..7 are Mod1..Mod5; a modifier's bit is the row holding one of its keys.
  for (int row = 3; row < 8; ++row) {
    for (int i = 0; i < perModifier; ++i) {
      const xcb_keycode_t code = codes[row * perModifier + i];
      if (!code) continue;
      const std::uint32_t sym = keysymForKeycode(code);
      const std::uint16_t bit = static_cast<std::uint16_t>(1u << row);
      if ((sym == XKB_KEY_Alt_L || sym == XKB_KEY_Alt_R || sym == XKB_KEY_Meta_L) && !m.alt) m.alt = bit;
      if ((sym == XKB_KEY_Super_L || sym == XKB_KEY_Super_R) && !m.super) m.super = bit;
      if (sym == XKB_KEY_Num_Lock && !m.numLock) m.numLock = bit;
    }
  }
  const ModifierMap defaults;
  map_.alt = m.alt ? m.alt : defaults.alt;
  map_.super = m.super ? m.super : defaults.super;
  map_.numLock = m.numLock ? m.numLock : defaults.numLock;
}

xcb_keycode_t Keyboard::keycodeForKeysym(std::uint32_t keysym) const {
  if (!symbols_) return 0;
  std::lock_guard<std::mutex> lock(keycodesLock_);
  if (const auto known = keycodes_.find(keysym); known != keycodes_.end()) return known->second;
  xcb_keycode_t first = 0;
  if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym)) {
    first = codes[0] == XCB_NO_SYMBOL ? 0 : codes[0];
    std::free(codes);
  }
  keycodes_.emplace(keysym, first);
  return first;
}

std::uint32_t Keyboard::keysymForKeycode(xcb_keycode_t keycode) const {
  return symbols_ ? xcb_key_symbols_get_keysym(symbols_, keycode, 0) : 0;
}

xcb_keycode_t Keyboard::keycodeForVirtualKey(std::uint16_t virtualKey) const {
  // Every keysym of the virtual key, so a keyboard without the preferred one still finds a key.
  for (const KeysymEntry& e : kTable) {
    if (e.virtualKey != virtualKey) continue;
    if (xcb_keycode_t code = keycodeForKeysym(e.keysym)) return code;
  }
  return 0;
}

std::optional<std::uint16_t> Keyboard::virtualKeyForKeycode(xcb_keycode_t keycode) const {
  return virtualKeyForKeysym(keysymForKeycode(keycode));
}

std::string Keyboard::characters(xcb_keycode_t keycode, bool shifted) const {
  if (!symbols_) return {};
  std::uint32_t sym = xcb_key_symbols_get_keysym(symbols_, keycode, shifted ? 1 : 0);
  if (sym == XCB_NO_SYMBOL && shifted) sym = xcb_key_symbols_get_keysym(symbols_, keycode, 0);
  char buf[16] = {};
  const int n = xkb_keysym_to_utf8(sym, buf, sizeof buf);
  if (n <= 1) return {};
  return std::string(buf, n - 1);  // without the terminating NUL
}

}  // namespace platform::x11
