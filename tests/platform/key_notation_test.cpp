// Key combinations as each platform's users read them: the composed glyphs unchanged on the
// simulated desktop, the Linux names on X11, in fields ("⌃⌥←"), messages ("“⌘F5” is used by") and
// lists of modifiers; the style follows what the backend set and goes back to glyphs without one.
#include <gtest/gtest.h>

#include "platform/key_display_notation.h"

namespace {

using platform::KeyNotationStyle;

TEST(KeyNotation, LinuxNamesReplaceTheGlyphsAndJoinTheKeyWithAPlus) {
  struct Case {
    const char* composed;
    const char* linux;
  };
  const Case cases[] = {
      {"⌃⌥←", "Ctrl+Alt+←"},
      {"⌘F5", "Super+F5"},
      {"⌃⌥⇧⌘", "Ctrl+Alt+Shift+Super"},
      {"⇧A", "Shift+A"},
      {"\u201C⌘F5\u201D is used by Maximize", "\u201CSuper+F5\u201D is used by Maximize"},
      {"⌥ Option", "Alt Option"},
      {"⌘,", "Super+,"},
      {"⌥⇥", "Alt+Tab"},
      {"⌘⎋", "Super+Esc"},
      {"⇧↩", "Shift+Enter"},
      {"⌃⌫ ⌦", "Ctrl+Backspace Delete"},
      {"↖ ↘ ⌥⇞ ⇧⇟", "Home End Alt+Page Up Shift+Page Down"},
      {"F5", "F5"},
      {"", ""},
      {"None", "None"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::keyNotationInStyle(c.composed, KeyNotationStyle::LinuxNames), c.linux) << c.composed;
    EXPECT_EQ(platform::keyNotationInStyle(c.composed, KeyNotationStyle::Glyphs), c.composed) << c.composed;
  }
}

// Texts name keys in words through their glyphs in braces; a glyph mark in braces shows only
// where the platform writes glyphs, and a brace left open is text like any other.
TEST(KeyNotation, BracedGlyphsInTextsBecomeTheNamesOfEachStyle) {
  struct Case {
    const char* text;
    const char* glyphs;
    const char* linux;
  };
  const Case cases[] = {
      {"Holding {⌘} while dragging", "Holding Command while dragging", "Holding Super while dragging"},
      {"Left {⌥}{ (⌥)}:", "Left Option (⌥):", "Left Alt:"},
      {"{⌃}-click", "Control-click", "Ctrl-click"},
      {"{⇧}-{↩} moves", "Shift-Return moves", "Shift-Enter moves"},
      {"{⌫} clears it, {⎋} cancels, {⌦}, {⇥}", "Delete clears it, Escape cancels, Forward Delete, Tab",
       "Backspace clears it, Esc cancels, Delete, Tab"},
      {"{⌃}{⌥}", "Control-Option", "Ctrl+Alt"},
      {"{⌘}{⇧} and an arrow", "Command-Shift and an arrow", "Super+Shift and an arrow"},
      {"no braces ⌘", "no braces ⌘", "no braces ⌘"},
      {"open { brace", "open { brace", "open { brace"},
      {"{⌘} then open {", "Command then open {", "Super then open {"},
      {"{}", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::keyNamesInStyle(c.text, KeyNotationStyle::Glyphs), c.glyphs) << c.text;
    EXPECT_EQ(platform::keyNamesInStyle(c.text, KeyNotationStyle::LinuxNames), c.linux) << c.text;
  }
  EXPECT_TRUE(platform::isKeyNameToken("⌘"));
  EXPECT_FALSE(platform::isKeyNameToken("Option"));
  EXPECT_FALSE(platform::isKeyNameToken("⌘⌥"));
}

TEST(KeyNotation, TheInstalledStyleDecidesWhatIsShown) {
  ASSERT_EQ(platform::keyNotationStyle(), KeyNotationStyle::Glyphs) << "no backend names keys otherwise";
  EXPECT_EQ(platform::keyNotationForDisplay("⌃⌥←"), "⌃⌥←");
  EXPECT_EQ(platform::modifierKeyName("⌘"), "⌘");
  platform::setKeyNotationStyle(KeyNotationStyle::LinuxNames);
  EXPECT_EQ(platform::keyNotationForDisplay("⌃⌥←"), "Ctrl+Alt+←");
  EXPECT_EQ(platform::modifierKeyName("⌘"), "Super");
  EXPECT_EQ(platform::modifierKeyName("⌥"), "Alt");
  EXPECT_EQ(platform::modifierKeyName("x"), "");
  platform::setKeyNotationStyle(KeyNotationStyle::Glyphs);
  EXPECT_EQ(platform::keyNotationForDisplay("⌘F5"), "⌘F5");
}

}  // namespace
