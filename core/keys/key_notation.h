// key_notation.h: translations between the ways a keyboard shortcut is written: a key's name, its virtual
// key code, the text a menu shows for it, and the modifier combination the accessibility interface
// reports for a menu item ("AXMenuItemCmdModifiers"). The menu-bar tools call them when they copy
// another application's menu bar and when they show favourite items. No state; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace MyMethod {

// The virtual key code of a key name ("a", "RETURN", "F20", "§", ...); letters in either case,
// other names only exactly as written; -1 for an unknown name (also "return" in lower case).
std::int32_t keyCodeForKeyName(std::string_view keyName);
// The same for zero-terminated text; a null pointer is an unknown name.
std::int32_t keyCodeForKeyName(const char* keyName);

// The key-equivalent text of a key code 0-126 (a character, a symbol, or a function-key character
// U+F704...); empty text for codes without one and outside 0-126.
std::string keyGlyphForKeyCode(std::int32_t keyCode);

// The text to show for a key equivalent: a space reads as the localised "spaceString" (empty when
// the string table has none), function-key characters as "F1"-"F20", U+F747 as "fn", U+007F as
// "⌦", text starting with a lower-case letter in upper case ("é" gives "É"); else unchanged.
std::string keyGlyphForKeyEquivalent(std::string_view keyEquivalent);

// Modifier flags and their symbols (in the order Control, Option, Shift, Command) for a menu
// modifier index: 1 adds Shift, 2 Option, 4 Control, 8 takes the implied Command away; 24 is the
// Function key alone. 0 and empty text for 16-23 and anything above 24.
std::uint64_t modifierFlagsForMenuModifiers(std::uint64_t menuModifiers);
std::string modifierGlyphsForMenuModifiers(std::uint64_t menuModifiers);

}  // namespace MyMethod
