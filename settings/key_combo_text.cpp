#include "settings/key_combo_text.h"

#include <string_view>

#include "core/core_texts.h"
#include "core/keys/key_notation.h"
#include "core/localization.h"

namespace settings {

namespace {

using namespace platform;

struct SpecialKey {
  std::uint16_t keyCode;
  const char* text;        // empty: the key-equivalent text of the glyph table ("F5")
  const char* characters;  // what a key-down carries
};

// Function keys carry their private-use characters (U+F704 is F1), the others a control character.
constexpr SpecialKey kSpecialKeys[] = {
    {kVK_Return, "↩", "\r"},
    {kVK_ANSI_KeypadEnter, "⌅", "\x03"},
    {0x34, "⌅", "\x03"},  // Enter on some portable keyboards
    {kVK_Tab, "⇥", "\t"},
    {kVK_Space, nullptr, " "},
    {kVK_Delete, "⌫", "\x7f"},
    {kVK_ForwardDelete, "⌦", "\uF728"},
    {kVK_Escape, "⎋", "\x1b"},
    {kVK_ANSI_KeypadClear, "⌧", "\uF739"},
    {kVK_Help, "Help", "\uF746"},
    {kVK_Home, "↖", "\uF729"},
    {kVK_End, "↘", "\uF72B"},
    {kVK_PageUp, "⇞", "\uF72C"},
    {kVK_PageDown, "⇟", "\uF72D"},
    {kVK_LeftArrow, "←", "\uF702"},
    {kVK_RightArrow, "→", "\uF703"},
    {kVK_DownArrow, "↓", "\uF701"},
    {kVK_UpArrow, "↑", "\uF700"},
    {kVK_F1, "", nullptr},
    {kVK_F2, "", nullptr},
    {kVK_F3, "", nullptr},
    {kVK_F4, "", nullptr},
    {kVK_F5, "", nullptr},
    {kVK_F6, "", nullptr},
    {kVK_F7, "", nullptr},
    {kVK_F8, "", nullptr},
    {kVK_F9, "", nullptr},
    {kVK_F10, "", nullptr},
    {kVK_F11, "", nullptr},
    {kVK_F12, "", nullptr},
    {kVK_F13, "", nullptr},
    {kVK_F14, "", nullptr},
    {kVK_F15, "", nullptr},
    {kVK_F16, "", nullptr},
    {kVK_F17, "", nullptr},
    {kVK_F18, "", nullptr},
    {kVK_F19, "", nullptr},
    {kVK_F20, "", nullptr},
};

const SpecialKey* special(std::uint16_t keyCode) {
  for (const SpecialKey& k : kSpecialKeys)
    if (k.keyCode == keyCode) return &k;
  return nullptr;
}

// The US layout's shifted characters of the unshifted ASCII ones.
char shifted(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  constexpr std::string_view from = "1234567890-=[]\\;',./`";
  constexpr std::string_view to = "!@#$%^&*()_+{}|:\"<>?~";
  const std::size_t i = from.find(c);
  return i == std::string_view::npos ? c : to[i];
}

}  // namespace

std::string modifierFlagsText(ModifierFlags flags) {
  std::string text;
  if (flags & kModifierControl) text += "⌃";
  if (flags & kModifierOption) text += "⌥";
  if (flags & kModifierShift) text += "⇧";
  if (flags & kModifierCommand) text += "⌘";
  return text;
}

bool isSpecialKeyCode(std::uint16_t keyCode) { return special(keyCode) != nullptr; }

std::string keyCodeText(std::uint16_t keyCode) {
  if (const SpecialKey* k = special(keyCode)) {
    if (keyCode == kVK_Space) return core::localizedStringIfPresent(core::texts::kSpace.key).value_or("Space");
    if (k->text && *k->text) return k->text;
    return MyMethod::keyGlyphForKeyEquivalent(MyMethod::keyGlyphForKeyCode(keyCode));
  }
  return MyMethod::keyGlyphForKeyCode(keyCode);
}

std::string keyCodeCharacters(std::uint16_t keyCode, ModifierFlags flags) {
  if (const SpecialKey* k = special(keyCode)) {
    if (k->characters) return k->characters;
    return MyMethod::keyGlyphForKeyCode(keyCode);  // a function key's private-use character
  }
  std::string text = MyMethod::keyGlyphForKeyCode(keyCode);
  if ((flags & kModifierShift) && text.size() == 1) text[0] = shifted(text[0]);
  return text;
}

}  // namespace settings
