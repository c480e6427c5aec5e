// search_prefix_character.h: the prefix characters of the window list's search field (the typed
// command, all windows, the active space) as both programs read them. A prefix is one whole
// character, a character outside the basic plane included, compared as the list's search compares
// it; "(null)" switches a prefix off. Zentile Preferences refuses letters, marks, numbers, the
// space and broken text as prefixes. Pure.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace settings {

// The stored value of a prefix that is off.
inline constexpr std::string_view kNoPrefixCharacter = "(null)";

// The first whole character of `text` (a surrogate pair is one); empty for an empty text.
QString firstWholeCharacter(const QString& text);
// The whole character that ends just before `position` (a surrogate pair is one), or the last when
// `position` is out of range; empty for an empty text.
QString wholeCharacterBefore(const QString& text, qsizetype position);
// Whether `character` (one whole character) cannot be a prefix: a letter, a mark, a number, the
// space, or a lone surrogate.
bool isRefusedPrefixCharacter(const QString& character);
// A stored prefix as the list uses it: its first whole character, or empty when the setting is
// empty or "(null)".
QString searchPrefixCharacter(const std::string& setting);

}  // namespace settings
