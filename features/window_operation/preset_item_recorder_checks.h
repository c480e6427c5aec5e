// preset_item_recorder_checks.h: what the preset item window's shortcut recorder may record. A
// preset of all applications may have a hot key of its own; a combination another such preset's
// hot key already uses is refused (the user is told which one and may take it away), and a
// combination without modifier keys only for a function key. Pure over the editor's rows.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// The first row of the preset editor, other than the one under edit, that is a preset of all
// applications with a title, its hot key on and exactly this combination.
std::optional<std::size_t> conflictingPresetEditorRow(const std::vector<platform::PlistDictionary>& rows,
                                                      std::optional<std::size_t> rowUnderEdit, std::int64_t keyCode,
                                                      platform::ModifierFlags modifierFlags);
// What the in-use popover says of that row: its keys in quotation marks (or "this shortcut"), then
// that the titled or untitled preset uses them.
std::string presetEditorConflictMessage(const platform::PlistDictionary& row);
// Whether a combination may be recorded without a conflicting row: any with a modifier key; one
// without only for a function key.
bool presetComboPassesModifierRule(std::int64_t keyCode, platform::ModifierFlags modifierFlags,
                                   const std::set<std::uint16_t>& functionKeyCodes);
// The preset's hot-key switch after a recording ended: turned on by a new combination, off when
// the recorder holds none or another registered hot key holds it.
bool presetItemShortCutFlagAfterRecording(bool flag, bool cancelled, bool recorderHoldsCombo, bool comboAvailable);

}  // namespace WindowOperation
