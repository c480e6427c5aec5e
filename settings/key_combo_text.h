// key_combo_text.h: how a key combination reads, as the keyboard-shortcut recorders show it and as
// the hot-key messages quote it: the text of the modifier flags ("⌃⌥⇧⌘", in that order), the text
// of a key code on the plain (ASCII, US) layout, whether the key is a special one (function keys,
// arrows, Return, ...) whose name must not be upper-cased, and the characters a key-down event of
// the key carries. Built on the key glyph table of core/keys/key_notation.h. No state; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keys.h"

namespace settings {

// The glyphs of the Control, Option, Shift and Command bits of `flags`, in that order; other bits
// give nothing.
std::string modifierFlagsText(platform::ModifierFlags flags);

// A special key: F1-F20, Return, Enter, Tab, Space, Delete, Forward Delete, Escape, Clear, Help,
// Home, End, Page Up, Page Down and the four arrows.
bool isSpecialKeyCode(std::uint16_t keyCode);

// The text of the key alone: a special key's name or glyph ("F5", "↩", "Space", "←"), otherwise
// the character the key types without modifiers ("a", "1", "/"); empty for a code without one.
std::string keyCodeText(std::uint16_t keyCode);

// The characters a key-down of the key types with `flags` held on the plain layout: Shift gives
// the shifted character ("a" -> "A", "1" -> "!"); special keys give their control or function-key
// character ("\r", U+F704 for F1). Empty for a code without one.
std::string keyCodeCharacters(std::uint16_t keyCode, platform::ModifierFlags flags);

}  // namespace settings
