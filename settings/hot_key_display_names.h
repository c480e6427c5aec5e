// hot_key_display_names.h: what the user reads about a global hot key and what a panel's key
// handler takes from it: the display string of a key combination ("⌃⌥F", "⌘F5"), the localised
// display name of every global hot-key identifier, the owner name of an identifier (its display
// name, else a preset's), the already-used sentence of the recording feedback and the conflict
// reports, and the synthetic key-down event the hub hands to an open panel. PreferencesController
// forwards its methods of the same names here. No state; main thread (the event reads the clock).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/keys.h"

namespace settings {

// The suffix that turns an identifier into its display name's localisation key.
inline constexpr std::string_view kHotKeyNameLocalizationSuffix =
    "_shortCutHotKeyNameForIdentifier_PreferencesController";

// The modifier text immediately followed by the key text; the key text is upper-cased unless the
// key is a special one ("⌃⇧" + "A", "⌘" + "F5").
std::string hotKeyStringForKeyCode(std::uint16_t keyCode, platform::ModifierFlags modifierFlags);
// The same for a hot-key library combination (its own modifier bits; the key code's low 16 bits).
std::string hotKeyStringForKeyCombo(const platform::KeyCombo& combo);

// The names (after "Zentile.hotkey.") of the 118 identifiers that have a display name, in the
// catalogue's order (settings/hot_key_catalogue.h): every identifier the registry lists, the Stage Manager ones on every system version.
const std::vector<std::string_view>& hotKeyDisplayNameRows();
// The localisation keys of those display names.
std::vector<core::TextKey> hotKeyDisplayNameTextKeys();

// The localised display name of an identifier, nothing for an identifier without a row (preset
// hot keys, anything unknown).
std::optional<std::string> shortCutHotKeyNameForIdentifier(std::string_view identifier);

// How an owner look-up learns about preset hot keys: nothing when the identifier is not a listed
// preset hot key, else that preset's title (empty when it has none).
using PresetHotKeyTitleLookup = std::function<std::optional<std::string>(const std::string& identifier)>;

// Who holds a combination: the display name when there is one; else, for a listed preset hot key,
// "presetItemFormatString…" filled with its title, or "presetItemString…" without a title; else
// nothing.
std::optional<std::string> hotKeyOwnerName(const std::string& identifier, const PresetHotKeyTitleLookup& presetTitle);
// An owner name as a message shows it: "otherHotKeyString…" stands in for a missing or empty one.
std::string hotKeyOwnerText(const std::optional<std::string>& ownerName);

// "“⌘F5”" (or "typedKeyString…" when the display string is empty) followed by
// "usedFormatString…" filled with the owner text of `ownerName`.
std::string hotKeyAlreadyUsedSentence(std::uint16_t keyCode, platform::ModifierFlags modifierFlags,
                                      const std::optional<std::string>& ownerName);

// A key-down event (type 10) for the hot key's combination: key code = its low 16 bits, modifier
// flags = the combination's flags, location (0, 0), window 0, the runtime's uptime as timestamp,
// the plain layout's characters with and without the flags, not a repeat. Nothing without a hot key.
std::optional<platform::Event> eventFromHotKey(const platform::HotKey* hotKey);

}  // namespace settings
