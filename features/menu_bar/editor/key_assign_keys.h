// key_assign_keys.h: the keys a send-key favourite can name: the recorder's table (a key code's
// display text and the character it stands for) and the key menu's (the US layout's characters).
// Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace menu_bar {

struct KeyAssignKey {
  std::string display;     // "↩", "F5", "Pad 5", the localised "spaceString"
  std::string equivalent;  // the character: "↩", U+F708, "5", " "
};

// The recorder's table (Return, Tab, Space, Delete, Enter, Escape, Clear, Help, the navigation and
// arrow keys, F1-F20, the keypad); nothing for other keys, which show their own characters.
std::optional<KeyAssignKey> keyAssignTableKey(std::int32_t keyCode);

// Whether the key code is one of the keypad's character keys (its stored text is the bare character).
bool isKeypadCharacterKey(std::int32_t keyCode);

// The key menu's entry for a key code: the recorder's table, then the letter, digit and
// punctuation keys of the US layout; empty texts for codes without one.
KeyAssignKey sendKeyMenuKey(std::int32_t keyCode);

// The macOS key code of a keypad key's character ("5" gives 87); -1 for others.
std::int32_t keypadKeyCodeForCharacter(char c);

}  // namespace menu_bar
