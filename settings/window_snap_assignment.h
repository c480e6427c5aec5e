// window_snap_assignment.h: how the window snap reaches its assignment keys
// ("WindowOperationWindowSnap" + modifier part + position part + suffix) by snap edge code and
// modifier type without composing key strings, what their values mean, and the clean-up of
// references to deleted presets that Zentile's preset editor runs.
//
// Snap edge codes: 1-4 the undivided left, right, top and bottom sides; 5-8 the corners top-left,
// bottom-left, top-right, bottom-right; 9-16 the halves (Top1, Top2, Bottom1, Bottom2, Left1, Left2,
// Right1, Right2); 32-43 the thirds (top middle, 1, 2; bottom; left; right). Other codes name no
// position.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "settings/preference_key.h"
#include "settings/preference_spec.h"

namespace platform {
class SettingsStore;
}

namespace settings {

class PreferencesController;

// Modifier types 0-7 and the key part each reads.
inline constexpr const char* kWindowSnapModifierParts[8] = {"",       "Ctl",    "Alt",    "Cmd",
                                                            "CtlAlt", "CtlCmd", "AltCmd", "CtlAltCmd"};

enum WindowSnapSide : int {
  kWindowSnapLeftEdge = 1,
  kWindowSnapRightEdge = 2,
  kWindowSnapTopEdge = 3,
  kWindowSnapBottomEdge = 4
};

// An assignment's values besides operation numbers.
inline constexpr std::int32_t kWindowSnapNothing = 0;
inline constexpr std::int32_t kWindowSnapBar = 500;
inline constexpr std::int32_t kWindowSnapPresetBase = 10000000;  // above it: a preset for all applications
inline constexpr std::int32_t kWindowSnapBarSeparator = -1;

// The modifier type of a drag: 0 while the snap's modifier keys are off, else from the Control,
// Option and Command keys held (Shift, fn and Caps Lock never count). Control with Option is 4.
int windowSnapModifierFlagsType(platform::ModifierFlags flags, bool modifierKeysEnabled);

// The key of a position's assignment or snap-bar list; nothing for a code that names no position.
// A modifier type outside 1-7 counts as 0.
std::optional<PreferenceKey> windowSnapAssignmentKey(int code, int modifierFlagsType);
std::optional<PreferenceKey> windowSnapBarListKey(int code, int modifierFlagsType);
// The type key of side 1-4 ("...LeftEdgeType"); nothing for another code.
std::optional<PreferenceKey> windowSnapSideTypeKey(int sideCode, int modifierFlagsType);

// Where on a side a release lies: side type 1 halves the side, 2 cuts it in thirds, anything else
// leaves it whole. `offset` runs from the side's left end (top and bottom) or upper end (left and
// right) over `length`; the lines are rounded to whole points, and a pointer on the middle line
// belongs to "1", one on a third line to the outer third.
// Top side 1000 long in halves, offset 500: Top1Edge (9); in thirds, offset 600: the middle (32).
int windowSnapPositionCode(int sideCode, int sideType, double offset, double length);

// The assignment of a position under a modifier type, never negative; 0 for a code without one.
std::int32_t windowOperationWindowSnapResizeRepositionNumber(const PreferencesController& prefs, int code,
                                                             int modifierFlagsType);
// The snap-bar list of a position; empty for a code without one.
PreferenceList windowOperationWindowSnapBarList(const PreferencesController& prefs, int code, int modifierFlagsType);
// How a side is divided under a modifier type: 0, 1 or 2 (any other stored value counts as 0).
int windowOperationWindowSnapSideType(const PreferencesController& prefs, int sideCode, int modifierFlagsType);

// The 128 assignment keys by the rule, for code that must name them (the clean-up below).
std::string windowSnapAssignmentKeyName(int modifierFlagsType, const char* positionPart);

// The settings application's names of the family, by target 1-16 (the numbering above) and
// modifier type. The key part of a target ("LeftEdge" for 1, "Right2Edge" for 16); "" outside 1-16.
const char* windowSnapTargetPart(int snapEdge);
// "WindowOperationWindowSnap" + the type's part (none outside 1-7) + the target's part (none
// outside 1-16) + "Type" when `isType`, else "SnapBarList" when `isSnapBarList`. Nothing checks the
// key exists: target 9 with `isType` names a key no table registers.
std::string keyStringForSnapEdge(int snapEdge, int modifierFlagsType, bool isType, bool isSnapBarList);
// The glyphs a type shows ("⌃⌥" for 4); the localised "noneString" outside 1-7.
std::string modifierFlagsStringForModifierType(int modifierFlagsType);
// "Control", ..., "Control-Option-Command" ("Ctrl", ..., "Ctrl+Alt+Super" where the platform names
// keys as Linux does); nothing outside 1-7.
std::optional<std::string> modifierFlagsTooltipForModifierType(int modifierFlagsType);
// A type's 20 operation and segment-count keys, in the order templates, undo and restoring
// defaults walk them: per side top, left, right, bottom its "Type" key, whole side, "1", "2"; then
// the corners top-left, top-right, bottom-left, bottom-right.
std::vector<std::string> windowSnapDefaultsKeyArray(int modifierFlagsType);
// A type's 16 snap-bar list keys, sides top, left, right, bottom (whole, "1", "2"), then the corners.
std::vector<std::string> windowSnapBarListKeyArray(int modifierFlagsType);
// The 28 snap-bar layout keys ("TagWindowOperationWindowSnapBarTop12EdgeLayout"), shared by all types.
std::vector<std::string> windowSnapBarLayoutKeys();
// The layout key of a target while its side is cut by `sideType` (0, 1, 2; corners ignore it):
// the whole side is "Left10Edge" in thirds, a segment "Left11Edge" in thirds. Empty when the
// target is not in use at that cut (a segment of an uncut side).
std::string windowSnapBarLayoutKey(int snapEdge, int sideType);

// After the preset list was edited: every assignment naming a preset for all applications that is no
// longer among `presetAllIDs` becomes 0 (removed when its registered default is 0), and such items
// leave the snap-bar lists (a list equal to its registered default, empty, is removed). Writes the
// store at once. Returns whether anything changed.
bool clearWindowSnapReferencesToDeletedPresets(platform::SettingsStore& store,
                                               const std::set<std::int64_t>& presetAllIDs);
// The same for the two lists of presets offered by the split assist after a placement, which hold
// "presetAllID" values themselves.
bool clearAssistPresetItemListsOfDeletedPresets(platform::SettingsStore& store,
                                                const std::set<std::int64_t>& presetAllIDs);

}  // namespace settings
