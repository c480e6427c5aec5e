// key_display_notation.h: how this platform writes a key combination for its users. The program composes
// combinations in one notation everywhere, the modifier glyphs "⌃⌥⇧⌘" (Control, Option, Shift,
// Command, in that order) followed by the key ("⌃⌥←", "⌘F5"), and stores records by key code and
// modifier flags, never as text. Text that shows a combination to the user passes through
// `keyNotationForDisplay`, in the style the installed backend names: the simulated desktop keeps
// the glyphs, X11 writes the names Linux users know ("Ctrl+Alt+←", "Super+F5"). Main thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class KeyNotationStyle {
  Glyphs,      // "⌃⌥⇧⌘" as composed
  LinuxNames,  // Ctrl, Alt, Shift, Super joined by "+"
};

// The running program's style: Glyphs until a backend that names keys otherwise installs itself
// (and again once it is gone).
KeyNotationStyle keyNotationStyle();
void setKeyNotationStyle(KeyNotationStyle style);

// `text` in `style`: each run of modifier glyphs becomes the modifiers' names joined by "+", with
// one more "+" when a key follows the run directly, and the glyphs of Tab, Return, Delete, Forward
// Delete, Escape, Home, End, Page Up and Page Down become "Tab", "Enter", "Backspace", "Delete",
// "Esc", "Home", "End", "Page Up" and "Page Down". Examples in
// LinuxNames: "⌥⇥" -> "Alt+Tab", "⌃⌥←" -> "Ctrl+Alt+←",
// "“⌘F5” is used" -> "“Super+F5” is used", "⌃⌥⇧⌘" -> "Ctrl+Alt+Shift+Super", "⌥ Option" ->
// "Alt Option". Other text is left as it is.
std::string keyNotationInStyle(std::string_view text, KeyNotationStyle style);
// The same in the running program's style.
std::string keyNotationForDisplay(std::string_view text);
// The name of one modifier glyph ("⌘") in the running program's style: "Super" on X11, the glyph
// itself with Glyphs; empty for anything but the four glyphs.
std::string modifierKeyName(std::string_view glyph);

// Texts of the string table name keys in words through their glyphs in braces, so that each
// platform's users read the names they know: "{⌃}", "{⌥}", "{⇧}", "{⌘}", "{⇥}", "{↩}", "{⌫}",
// "{⌦}" and "{⎋}" become "Control", "Option", "Shift", "Command", "Tab", "Return", "Delete",
// "Forward Delete" and "Escape" with Glyphs, and "Ctrl", "Alt", "Shift", "Super", "Tab", "Enter",
// "Backspace", "Delete" and "Esc" with LinuxNames. Any other braced text is a glyph mark shown only
// with Glyphs: "Left {⌥}{ (⌥)}:" reads "Left Option (⌥):" there and "Left Alt:" on X11. A "{"
// without its "}" is left as it is, as is all text outside braces.
std::string keyNamesInStyle(std::string_view text, KeyNotationStyle style);
// Whether `token`, the text between a pair of braces, is one of the key glyphs above.
bool isKeyNameToken(std::string_view token);

}  // namespace platform
