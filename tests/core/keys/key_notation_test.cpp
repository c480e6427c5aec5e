#include "core/keys/key_notation.h"

#include <gtest/gtest.h>

#include "core/keys/key_tables.h"
#include "core/localization.h"
#include "platform/keys.h"

namespace {

using namespace MyMethod;

TEST(KeysTest, KeyCodeForKeyName) {
  struct Case {
    const char* name;
    std::int32_t code;
  } cases[] = {
      // clang-format off
      {"a", 0},      {"A", 0},      {"m", 46},     {"M", 46},     {"1", 18},     {"6", 22},
      {"5", 23},     {"§", 10},     {"\\", 42},    {"`", 50},     {"*", 67},     {"¥", 93},
      {"_", 94},     {"RETURN", 36}, {"ENTER", 52}, {"\x1b", 53},  {"PGDN", 121}, {"UP", 126},
      {"F1", 122},   {"F17", 64},   {"F20", 90},
      // clang-format on
      // Only letters are accepted in either case; unknown names give -1.
      {"return", -1},
      {"Return", -1},
      {"f1", -1},
      {"", -1},
      {"F21", -1},
      {"aa", -1},
      {"ESC", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(keyCodeForKeyName(c.name), c.code) << c.name;
  EXPECT_EQ(keyCodeForKeyName(std::string("PGUP")), 116);
  EXPECT_EQ(keyCodeForKeyName(static_cast<const char*>(nullptr)), -1);
}

TEST(KeysTest, KeyGlyphForKeyCode) {
  struct Case {
    std::int32_t code;
    const char* glyph;
  } cases[] = {
      {0, "a"},        {36, "↩"},  {49, " "}, {53, "⎋"}, {54, "⌘"},      {55, "⌘"},       {56, "⇧"},
      {60, "⇧"},       {58, "⌥"},  {62, "⌃"}, {63, ""},  {64, "\uF714"}, {71, "⌧"},       {73, ""},
      {76, "⌅"},       {82, "0"},  {89, "7"}, {91, "8"}, {96, "\uF708"}, {114, "\uF746"}, {117, "⌦"},
      {122, "\uF704"}, {126, "↑"}, {127, ""}, {-1, ""},  {1000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(keyGlyphForKeyCode(c.code), c.glyph) << c.code;
}

// The two tables are typed separately; a key named by one character shows that character.
TEST(KeysTest, NamedKeysShowTheirOwnCharacter) {
  for (std::size_t i = 0; i < key_tables::kKeyNameCount; ++i) {
    const std::string name = key_tables::kKeyNames[i].name;
    const std::int32_t code = key_tables::kKeyNames[i].keyCode;
    if (name == "\x1b") {
      EXPECT_EQ(keyGlyphForKeyCode(code), "⎋");
    } else if (name.size() >= 2 && name[0] == 'F' && name[1] >= '0' && name[1] <= '9') {
      EXPECT_EQ(keyGlyphForKeyEquivalent(keyGlyphForKeyCode(code)), name);
    } else if (name.size() == 1 || static_cast<unsigned char>(name[0]) >= 0x80) {
      EXPECT_EQ(keyGlyphForKeyCode(code), name) << code;
    }
  }
}

class KeyEquivalentTest : public ::testing::Test {
 protected:
  void TearDown() override { core::resetLocalizationTable(); }
};

TEST_F(KeyEquivalentTest, KeyGlyphForKeyEquivalent) {
  core::setLocalizationTable({});
  struct Case {
    const char* equivalent;
    const char* shown;
  } cases[] = {
      {"q", "Q"},       {"Q", "Q"},       {"é", "É"},        {"1", "1"},
      {"\uF704", "F1"}, {"\uF708", "F5"}, {"\uF717", "F20"}, {"\uF718", "\uF718"},
      {"\uF747", "fn"}, {"\x7f", "⌦"},    {"ab", "AB"},      {"aB", "AB"},
      {"Ab", "Ab"},     {"", ""},         {" ", ""},  // no "spaceString" text in the table
  };
  for (const Case& c : cases) EXPECT_EQ(keyGlyphForKeyEquivalent(c.equivalent), c.shown) << c.equivalent;

  core::setLocalizationTable({{"spaceString", "Space"}});
  EXPECT_EQ(keyGlyphForKeyEquivalent(" "), "Space");
}

TEST(KeysTest, MenuModifiers) {
  using platform::kModifierCommand;
  using platform::kModifierControl;
  using platform::kModifierFunction;
  using platform::kModifierOption;
  using platform::kModifierShift;
  struct Case {
    std::uint64_t index;
    std::uint64_t flags;
    const char* glyphs;
  } cases[] = {
      {0, kModifierCommand, "⌘"},
      {1, kModifierShift | kModifierCommand, "⇧⌘"},
      {3, kModifierOption | kModifierShift | kModifierCommand, "⌥⇧⌘"},
      {7, kModifierControl | kModifierOption | kModifierShift | kModifierCommand, "⌃⌥⇧⌘"},
      {8, 0, ""},
      {9, kModifierShift, "⇧"},
      {14, kModifierControl | kModifierOption, "⌃⌥"},
      {15, kModifierControl | kModifierOption | kModifierShift, "⌃⌥⇧"},
      {16, 0, ""},
      {23, 0, ""},
      {24, kModifierFunction, "fn"},
      {25, 0, ""},
      {~0ull, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modifierFlagsForMenuModifiers(c.index), c.flags) << c.index;
    EXPECT_EQ(modifierGlyphsForMenuModifiers(c.index), c.glyphs) << c.index;
  }
  // Every index 0-15 is Shift (1), Option (2), Control (4) and Command unless 8 takes it away.
  for (std::uint64_t i = 0; i < 16; ++i) {
    std::uint64_t expected = (i & 8) ? 0 : kModifierCommand;
    if (i & 1) expected |= kModifierShift;
    if (i & 2) expected |= kModifierOption;
    if (i & 4) expected |= kModifierControl;
    EXPECT_EQ(modifierFlagsForMenuModifiers(i), expected) << i;
  }
}

}  // namespace
