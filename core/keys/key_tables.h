// key_tables.h: the data behind keys.h (key names, key glyphs, menu modifiers); only keys.cpp and
// its tests read it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MyMethod::key_tables {

struct KeyNameEntry {
  const char* name;
  std::int32_t keyCode;
};

struct MenuModifierEntry {
  std::uint64_t flags;
  const char* glyphs;
};

extern const KeyNameEntry kKeyNames[];
extern const std::size_t kKeyNameCount;

inline constexpr std::size_t kKeyGlyphCount = 127;
extern const char* const kKeyGlyphs[kKeyGlyphCount];

inline constexpr std::size_t kMenuModifierCount = 25;
extern const MenuModifierEntry kMenuModifiers[kMenuModifierCount];

}  // namespace MyMethod::key_tables
