// key_notation.cpp: see key_notation.h.
#include "platform/key_notation.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace platform {

namespace {

// Main thread writes it at start-up and ending; atomic so a stray reader elsewhere sees one value.
std::atomic<KeyNotationStyle> installedKeyNotationStyle{KeyNotationStyle::Glyphs};

struct ModifierGlyphName {
  std::string_view glyph, linuxName;
};
constexpr std::array<ModifierGlyphName, 4> kModifierGlyphNames = {
    {{"⌃", "Ctrl"}, {"⌥", "Alt"}, {"⇧", "Shift"}, {"⌘", "Super"}}};

// Keys whose glyphs Linux users read by name; arrows and characters stay as they are.
constexpr std::array<ModifierGlyphName, 5> kKeyGlyphNames = {
    {{"⇥", "Tab"}, {"↩", "Enter"}, {"⌫", "Backspace"}, {"⌦", "Delete"}, {"⎋", "Esc"}}};

// The modifier glyph at the start of `text`, or nothing.
const ModifierGlyphName* modifierGlyphAt(std::string_view text) {
  for (const ModifierGlyphName& m : kModifierGlyphNames)
    if (text.substr(0, m.glyph.size()) == m.glyph) return &m;
  return nullptr;
}

}  // namespace

KeyNotationStyle keyNotationStyle() { return installedKeyNotationStyle.load(); }

void setKeyNotationStyle(KeyNotationStyle style) { installedKeyNotationStyle.store(style); }

std::string keyNotationInStyle(std::string_view text, KeyNotationStyle style) {
  if (style == KeyNotationStyle::Glyphs) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const ModifierGlyphName* m = modifierGlyphAt(text.substr(i));
    if (!m) {
      const auto key = std::find_if(kKeyGlyphNames.begin(), kKeyGlyphNames.end(), [&](const ModifierGlyphName& k) {
        return text.substr(i, k.glyph.size()) == k.glyph;
      });
      if (key != kKeyGlyphNames.end()) {
        out += key->linuxName;
        i += key->glyph.size();
      } else {
        out += text[i++];
      }
      continue;
    }
    bool first = true;
    while (m) {
      if (!first) out += '+';
      out += m->linuxName;
      first = false;
      i += m->glyph.size();
      m = i < text.size() ? modifierGlyphAt(text.substr(i)) : nullptr;
    }
    // A key written right after the modifiers joins them with one more "+".
    if (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\t') out += '+';
  }
  return out;
}

std::string keyNotationForDisplay(std::string_view text) { return keyNotationInStyle(text, keyNotationStyle()); }

std::string modifierKeyName(std::string_view glyph) {
  for (const ModifierGlyphName& m : kModifierGlyphNames) {
    if (glyph == m.glyph) return std::string(keyNotationStyle() == KeyNotationStyle::Glyphs ? m.glyph : m.linuxName);
  }
  return {};
}

}  // namespace platform
