// keys.h: the platform's keyboard vocabulary as the rest of the system stores it: modifier flags of
// events (device-independent bits and the device-dependent left/right bits) and the virtual key
// codes kVK_*. Backends translate their own key codes and modifiers to these at their edge.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace platform {

using ModifierFlags = std::uint64_t;

// Device-independent modifier flags (event flags and the application framework's modifier flags).
inline constexpr ModifierFlags kModifierCapsLock = 1u << 16;    // 65536
inline constexpr ModifierFlags kModifierShift = 1u << 17;       // 131072
inline constexpr ModifierFlags kModifierControl = 1u << 18;     // 262144
inline constexpr ModifierFlags kModifierOption = 1u << 19;      // 524288
inline constexpr ModifierFlags kModifierCommand = 1u << 20;     // 1048576
inline constexpr ModifierFlags kModifierNumericPad = 1u << 21;  // 2097152
inline constexpr ModifierFlags kModifierHelp = 1u << 22;        // 4194304
inline constexpr ModifierFlags kModifierFunction = 1u << 23;    // 8388608
// The bits that name a key combination's modifiers (the device-independent mask).
inline constexpr ModifierFlags kModifierDeviceIndependentMask = 0xffff0000u;
inline constexpr ModifierFlags kModifierShortcutMask =
    kModifierShift | kModifierControl | kModifierOption | kModifierCommand;

// Device-dependent bits: which physical key (left or right) holds a modifier down.
inline constexpr ModifierFlags kModifierDeviceLeftControl = 0x00000001;
inline constexpr ModifierFlags kModifierDeviceLeftShift = 0x00000002;
inline constexpr ModifierFlags kModifierDeviceRightShift = 0x00000004;
inline constexpr ModifierFlags kModifierDeviceLeftCommand = 0x00000008;
inline constexpr ModifierFlags kModifierDeviceRightCommand = 0x00000010;
inline constexpr ModifierFlags kModifierDeviceLeftOption = 0x00000020;
inline constexpr ModifierFlags kModifierDeviceRightOption = 0x00000040;
inline constexpr ModifierFlags kModifierDeviceRightControl = 0x00002000;

// Virtual key codes: letters and symbols name the key's position on an ANSI keyboard.
inline constexpr std::uint16_t kVK_ANSI_A = 0x00;
inline constexpr std::uint16_t kVK_ANSI_S = 0x01;
inline constexpr std::uint16_t kVK_ANSI_D = 0x02;
inline constexpr std::uint16_t kVK_ANSI_F = 0x03;
inline constexpr std::uint16_t kVK_ANSI_H = 0x04;
inline constexpr std::uint16_t kVK_ANSI_G = 0x05;
inline constexpr std::uint16_t kVK_ANSI_Z = 0x06;
inline constexpr std::uint16_t kVK_ANSI_X = 0x07;
inline constexpr std::uint16_t kVK_ANSI_C = 0x08;
inline constexpr std::uint16_t kVK_ANSI_V = 0x09;
inline constexpr std::uint16_t kVK_ISO_Section = 0x0A;
inline constexpr std::uint16_t kVK_ANSI_B = 0x0B;
inline constexpr std::uint16_t kVK_ANSI_Q = 0x0C;
inline constexpr std::uint16_t kVK_ANSI_W = 0x0D;
inline constexpr std::uint16_t kVK_ANSI_E = 0x0E;
inline constexpr std::uint16_t kVK_ANSI_R = 0x0F;
inline constexpr std::uint16_t kVK_ANSI_Y = 0x10;
inline constexpr std::uint16_t kVK_ANSI_T = 0x11;
inline constexpr std::uint16_t kVK_ANSI_1 = 0x12;
inline constexpr std::uint16_t kVK_ANSI_2 = 0x13;
inline constexpr std::uint16_t kVK_ANSI_3 = 0x14;
inline constexpr std::uint16_t kVK_ANSI_4 = 0x15;
inline constexpr std::uint16_t kVK_ANSI_6 = 0x16;
inline constexpr std::uint16_t kVK_ANSI_5 = 0x17;
inline constexpr std::uint16_t kVK_ANSI_Equal = 0x18;
inline constexpr std::uint16_t kVK_ANSI_9 = 0x19;
inline constexpr std::uint16_t kVK_ANSI_7 = 0x1A;
inline constexpr std::uint16_t kVK_ANSI_Minus = 0x1B;
inline constexpr std::uint16_t kVK_ANSI_8 = 0x1C;
inline constexpr std::uint16_t kVK_ANSI_0 = 0x1D;
inline constexpr std::uint16_t kVK_ANSI_RightBracket = 0x1E;
inline constexpr std::uint16_t kVK_ANSI_O = 0x1F;
inline constexpr std::uint16_t kVK_ANSI_U = 0x20;
inline constexpr std::uint16_t kVK_ANSI_LeftBracket = 0x21;
inline constexpr std::uint16_t kVK_ANSI_I = 0x22;
inline constexpr std::uint16_t kVK_ANSI_P = 0x23;
inline constexpr std::uint16_t kVK_Return = 0x24;
inline constexpr std::uint16_t kVK_ANSI_L = 0x25;
inline constexpr std::uint16_t kVK_ANSI_J = 0x26;
inline constexpr std::uint16_t kVK_ANSI_Quote = 0x27;
inline constexpr std::uint16_t kVK_ANSI_K = 0x28;
inline constexpr std::uint16_t kVK_ANSI_Semicolon = 0x29;
inline constexpr std::uint16_t kVK_ANSI_Backslash = 0x2A;
inline constexpr std::uint16_t kVK_ANSI_Comma = 0x2B;
inline constexpr std::uint16_t kVK_ANSI_Slash = 0x2C;
inline constexpr std::uint16_t kVK_ANSI_N = 0x2D;
inline constexpr std::uint16_t kVK_ANSI_M = 0x2E;
inline constexpr std::uint16_t kVK_ANSI_Period = 0x2F;
inline constexpr std::uint16_t kVK_Tab = 0x30;
inline constexpr std::uint16_t kVK_Space = 0x31;
inline constexpr std::uint16_t kVK_ANSI_Grave = 0x32;
inline constexpr std::uint16_t kVK_Delete = 0x33;
inline constexpr std::uint16_t kVK_Escape = 0x35;
inline constexpr std::uint16_t kVK_RightCommand = 0x36;
inline constexpr std::uint16_t kVK_Command = 0x37;
inline constexpr std::uint16_t kVK_Shift = 0x38;
inline constexpr std::uint16_t kVK_CapsLock = 0x39;
inline constexpr std::uint16_t kVK_Option = 0x3A;
inline constexpr std::uint16_t kVK_Control = 0x3B;
inline constexpr std::uint16_t kVK_RightShift = 0x3C;
inline constexpr std::uint16_t kVK_RightOption = 0x3D;
inline constexpr std::uint16_t kVK_RightControl = 0x3E;
inline constexpr std::uint16_t kVK_Function = 0x3F;
inline constexpr std::uint16_t kVK_F17 = 0x40;
inline constexpr std::uint16_t kVK_ANSI_KeypadDecimal = 0x41;
inline constexpr std::uint16_t kVK_ANSI_KeypadMultiply = 0x43;
inline constexpr std::uint16_t kVK_ANSI_KeypadPlus = 0x45;
inline constexpr std::uint16_t kVK_ANSI_KeypadClear = 0x47;
inline constexpr std::uint16_t kVK_VolumeUp = 0x48;
inline constexpr std::uint16_t kVK_VolumeDown = 0x49;
inline constexpr std::uint16_t kVK_Mute = 0x4A;
inline constexpr std::uint16_t kVK_ANSI_KeypadDivide = 0x4B;
inline constexpr std::uint16_t kVK_ANSI_KeypadEnter = 0x4C;
inline constexpr std::uint16_t kVK_ANSI_KeypadMinus = 0x4E;
inline constexpr std::uint16_t kVK_F18 = 0x4F;
inline constexpr std::uint16_t kVK_F19 = 0x50;
inline constexpr std::uint16_t kVK_ANSI_KeypadEquals = 0x51;
inline constexpr std::uint16_t kVK_ANSI_Keypad0 = 0x52;
inline constexpr std::uint16_t kVK_ANSI_Keypad1 = 0x53;
inline constexpr std::uint16_t kVK_ANSI_Keypad2 = 0x54;
inline constexpr std::uint16_t kVK_ANSI_Keypad3 = 0x55;
inline constexpr std::uint16_t kVK_ANSI_Keypad4 = 0x56;
inline constexpr std::uint16_t kVK_ANSI_Keypad5 = 0x57;
inline constexpr std::uint16_t kVK_ANSI_Keypad6 = 0x58;
inline constexpr std::uint16_t kVK_ANSI_Keypad7 = 0x59;
inline constexpr std::uint16_t kVK_F20 = 0x5A;
inline constexpr std::uint16_t kVK_ANSI_Keypad8 = 0x5B;
inline constexpr std::uint16_t kVK_ANSI_Keypad9 = 0x5C;
inline constexpr std::uint16_t kVK_JIS_Yen = 0x5D;
inline constexpr std::uint16_t kVK_JIS_Underscore = 0x5E;
inline constexpr std::uint16_t kVK_JIS_KeypadComma = 0x5F;
inline constexpr std::uint16_t kVK_F5 = 0x60;
inline constexpr std::uint16_t kVK_F6 = 0x61;
inline constexpr std::uint16_t kVK_F7 = 0x62;
inline constexpr std::uint16_t kVK_F3 = 0x63;
inline constexpr std::uint16_t kVK_F8 = 0x64;
inline constexpr std::uint16_t kVK_F9 = 0x65;
inline constexpr std::uint16_t kVK_JIS_Eisu = 0x66;
inline constexpr std::uint16_t kVK_F11 = 0x67;
inline constexpr std::uint16_t kVK_JIS_Kana = 0x68;
inline constexpr std::uint16_t kVK_F13 = 0x69;
inline constexpr std::uint16_t kVK_F16 = 0x6A;
inline constexpr std::uint16_t kVK_F14 = 0x6B;
inline constexpr std::uint16_t kVK_F10 = 0x6D;
inline constexpr std::uint16_t kVK_ContextualMenu = 0x6E;
inline constexpr std::uint16_t kVK_F12 = 0x6F;
inline constexpr std::uint16_t kVK_F15 = 0x71;
inline constexpr std::uint16_t kVK_Help = 0x72;
inline constexpr std::uint16_t kVK_Home = 0x73;
inline constexpr std::uint16_t kVK_PageUp = 0x74;
inline constexpr std::uint16_t kVK_ForwardDelete = 0x75;
inline constexpr std::uint16_t kVK_F4 = 0x76;
inline constexpr std::uint16_t kVK_End = 0x77;
inline constexpr std::uint16_t kVK_F2 = 0x78;
inline constexpr std::uint16_t kVK_PageDown = 0x79;
inline constexpr std::uint16_t kVK_F1 = 0x7A;
inline constexpr std::uint16_t kVK_LeftArrow = 0x7B;
inline constexpr std::uint16_t kVK_RightArrow = 0x7C;
inline constexpr std::uint16_t kVK_DownArrow = 0x7D;
inline constexpr std::uint16_t kVK_UpArrow = 0x7E;

// The function keys F1-F20, the only keys a hot key may use without a modifier.
inline constexpr bool isFunctionKeyCode(std::int32_t keyCode) {
  for (std::int32_t k : {kVK_F1,  kVK_F2,  kVK_F3,  kVK_F4,  kVK_F5,  kVK_F6,  kVK_F7,  kVK_F8,  kVK_F9,  kVK_F10,
                         kVK_F11, kVK_F12, kVK_F13, kVK_F14, kVK_F15, kVK_F16, kVK_F17, kVK_F18, kVK_F19, kVK_F20})
    if (k == keyCode) return true;
  return false;
}

// The shortcut recorder's rule for a global hot key, kept wherever a record is read, registered or
// imported: at least one of Shift, Control, Option and Command, or a function key alone. A bare
// letter or Space would be taken from every application.
inline constexpr bool isAllowedHotKeyCombination(std::int32_t keyCode, ModifierFlags flags) {
  return (flags & kModifierShortcutMask) != 0 || isFunctionKeyCode(keyCode);
}

}  // namespace platform
