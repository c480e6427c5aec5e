// key_display_notation.cpp: see key_display_notation.h.
#include "platform/key_display_notation.h"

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
constexpr std::array<ModifierGlyphName, 9> kKeyGlyphNames = {{{"⇥", "Tab"},
                                                              {"↩", "Enter"},
                                                              {"⌫", "Backspace"},
                                                              {"⌦", "Delete"},
                                                              {"⎋", "Esc"},
                                                              {"↖", "Home"},
                                                              {"↘", "End"},
                                                              {"⇞", "Page Up"},
                                                              {"⇟", "Page Down"}}};

// Keys named in words in the texts: the glyph, its name with Glyphs and with LinuxNames.
struct KeyWords {
  std::string_view glyph, glyphsName, linuxName;
};
constexpr std::array<KeyWords, 9> kKeyWords = {{{"⌃", "Control", "Ctrl"},
                                                {"⌥", "Option", "Alt"},
                                                {"⇧", "Shift", "Shift"},
                                                {"⌘", "Command", "Super"},
                                                {"⇥", "Tab", "Tab"},
                                                {"↩", "Return", "Enter"},
                                                {"⌫", "Delete", "Backspace"},
                                                {"⌦", "Forward Delete", "Delete"},
                                                {"⎋", "Escape", "Esc"}}};

const KeyWords* keyWordsFor(std::string_view token) {
  for (const KeyWords& k : kKeyWords)
    if (token == k.glyph) return &k;
  return nullptr;
}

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

bool isKeyNameToken(std::string_view token) { return keyWordsFor(token) != nullptr; }

std::string keyNamesInStyle(std::string_view text, KeyNotationStyle style) {
  if (text.find('{') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  bool afterKeyName = false;  // the text so far ends in a key's name from braces
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    const std::string_view token = text.substr(open + 1, close - open - 1);
    if (open > i) afterKeyName = false;
    if (const KeyWords* k = keyWordsFor(token)) {
      // "{⌘}{⇧}": two keys held together read "Command-Shift" or "Super+Shift".
      if (afterKeyName) out += style == KeyNotationStyle::Glyphs ? '-' : '+';
      out.append(style == KeyNotationStyle::Glyphs ? k->glyphsName : k->linuxName);
      afterKeyName = true;
    } else {
      if (style == KeyNotationStyle::Glyphs) out.append(token);
      afterKeyName = false;
    }
    i = close + 1;
  }
  if (i < text.size()) out.append(text.substr(i));
  return out;
}

std::string modifierKeyName(std::string_view glyph) {
  for (const ModifierGlyphName& m : kModifierGlyphNames) {
    if (glyph == m.glyph) return std::string(keyNotationStyle() == KeyNotationStyle::Glyphs ? m.glyph : m.linuxName);
  }
  return {};
}

}  // namespace platform
