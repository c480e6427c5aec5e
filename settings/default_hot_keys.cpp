// default_hot_keys.cpp: the default HotKeyRecord of every global hot key. Each row: settings
// key, key code (key on the US keyboard), modifiers, characters ignoring modifiers, characters.
// One entry per line; the registry tests hold its totals and rules.
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/keys.h"
#include "settings/defaults_table_builder.h"

namespace settings::registry_detail {

namespace {
constexpr platform::ModifierFlags kShift = platform::kModifierShift;
constexpr platform::ModifierFlags kControl = platform::kModifierControl;
constexpr platform::ModifierFlags kOption = platform::kModifierOption;
constexpr platform::ModifierFlags kCommand = platform::kModifierCommand;

HotKeyRecord none() { return HotKeyRecord::none(); }

// The character members are given as the key-down event reports them, so "\x00" below is the
// one-character string U+0000, not an empty one.
template <std::size_t N, std::size_t M>
HotKeyRecord key(std::int32_t keyCode, platform::ModifierFlags flags, const char (&ignoringModifiers)[N],
                 const char (&characters)[M]) {
  return HotKeyRecord::withKey(keyCode, flags, std::string(characters, M - 1), std::string(ignoringModifiers, N - 1));
}

using HotKeyRow = std::pair<std::string_view, HotKeyRecord>;
}  // namespace

void addDefaultHotKeys(platform::PlistDictionary& table, bool since13) {
  const HotKeyRow rows[] = {
      // Window list, previous window, sending to the back, menus, desktop windows and the mouse pointer
      {"ping", key(48 /*Tab*/, kOption, "\x09", "\x09")},
      {"windowListAlt1HotKey", none()},
      {"windowListAlt2HotKey", none()},
      {"favoriteWindowHotKey", none()},
      {"hotKeyPreviousWindowHotKey", key(49 /*Space*/, kOption, " ", "\u00A0")},
      {"windowListPreviousWindowHotKey", key(49 /*Space*/, kShift | kOption, " ", "\u00A0")},
      {"sendWindowToBackHotKey", key(48 /*Tab*/, kControl | kOption, "\x09", "\x09")},
      {"popupMenuBarContextMenuHotKey", key(18 /*1*/, kShift | kCommand, "!", "1")},
      {"quickTimePlayerBackwardHotKey", key(123 /*Left Arrow*/, kShift, "\uF702", "\uF702")},
      {"quickTimePlayerForwardHotKey", key(124 /*Right Arrow*/, kShift, "\uF703", "\uF703")},
      {"hotKeyCycleWindowsHotKey", key(48 /*Tab*/, kOption | kCommand, "\x09", "\x09")},
      {"hotKeyCycleWindowsAlt1HotKey", none()},
      {"hotKeyCycleWindowsAlt2HotKey", none()},
      {"moveMouseCursorHotKey", key(46 /*M*/, kControl | kOption | kCommand, "m", "\x0D")},
      {"hideMouseCursorHotKey", key(4 /*H*/, kControl | kOption | kCommand, "h", "\x08")},
      {"warpMouseCursorHotKey", key(49 /*Space*/, kControl | kOption | kCommand, " ", "\x00")},
      // Window operations: the operations menu, maximising, halves and quarters, and the two-window splits
      {"windowOperationContextMenuHotKey", key(19 /*2*/, kShift | kCommand, "@", "2")},
      {"windowOperationMaximizeHotKey", key(126 /*Up Arrow*/, kControl | kOption, "\uF700", "\uF700")},
      {"windowOperationMaximizeSlimHotKey", key(46 /*M*/, kControl | kOption, "m", "\x0D")},
      {"windowOperationMaximizeVerticalHotKey", key(43 /*Comma*/, kControl | kOption, ",", ",")},
      {"windowOperationMaximizeHorizontalHotKey", key(47 /*Period*/, kControl | kOption, ".", ".")},
      {"windowOperationCustomizeHotKey", key(36 /*Return*/, kControl | kOption, "\x0D", "\x0D")},
      {"windowOperationLeftHotKey", key(123 /*Left Arrow*/, kControl | kOption, "\uF702", "\uF702")},
      {"windowOperationMoveLeftHotKey", key(123 /*Left Arrow*/, kShift | kControl | kOption, "\uF702", "\uF702")},
      {"windowOperationRightHotKey", key(124 /*Right Arrow*/, kControl | kOption, "\uF703", "\uF703")},
      {"windowOperationMoveRightHotKey", key(124 /*Right Arrow*/, kShift | kControl | kOption, "\uF703", "\uF703")},
      {"windowOperationTopHotKey", key(31 /*O*/, kControl | kOption, "o", "\x0F")},
      {"windowOperationMoveTopHotKey", key(31 /*O*/, kShift | kControl | kOption, "O", "\x0F")},
      {"windowOperationBottomHotKey", key(37 /*L*/, kControl | kOption, "l", "\x0C")},
      {"windowOperationMoveBottomHotKey", key(37 /*L*/, kShift | kControl | kOption, "L", "\x0C")},
      {"windowOperationTopLeftHotKey", key(32 /*U*/, kControl | kOption, "u", "\x15")},
      {"windowOperationMoveTopLeftHotKey", key(32 /*U*/, kShift | kControl | kOption, "U", "\x15")},
      {"windowOperationTopRightHotKey", key(34 /*I*/, kControl | kOption, "i", "\x09")},
      {"windowOperationMoveTopRightHotKey", key(34 /*I*/, kShift | kControl | kOption, "I", "\x09")},
      {"windowOperationBottomLeftHotKey", key(38 /*J*/, kControl | kOption, "j", "\x0A")},
      {"windowOperationMoveBottomLeftHotKey", key(38 /*J*/, kShift | kControl | kOption, "J", "\x0A")},
      {"windowOperationBottomRightHotKey", key(40 /*K*/, kControl | kOption, "k", "\x0B")},
      {"windowOperationMoveBottomRightHotKey", key(40 /*K*/, kShift | kControl | kOption, "K", "\x0B")},
      {"windowOperationLeftRightHotKey", key(4 /*H*/, kControl | kOption, "h", "\x08")},
      {"windowOperationMoveLeftRightHotKey", key(4 /*H*/, kShift | kControl | kOption, "H", "\x08")},
      {"windowOperationTopBottomHotKey", key(41 /*Semicolon*/, kControl | kOption, ";", ";")},
      {"windowOperationMoveTopBottomHotKey", key(41 /*Semicolon*/, kShift | kControl | kOption, ":", ";")},
      // Window operations: thirds and two-thirds
      {"windowOperationLeftThirdHotKey", key(1 /*S*/, kControl | kOption, "s", "\x13")},
      {"windowOperationLeftTwoThirdsHotKey", key(7 /*X*/, kControl | kOption, "x", "\x18")},
      {"windowOperationCenterThirdHotKey", key(2 /*D*/, kControl | kOption, "d", "\x04")},
      {"windowOperationRightTwoThirdsHotKey", key(8 /*C*/, kControl | kOption, "c", "\x03")},
      {"windowOperationRightThirdHotKey", key(3 /*F*/, kControl | kOption, "f", "\x06")},
      {"windowOperationTopLeftThirdHotKey", key(18 /*1*/, kControl | kOption, "1", "1")},
      {"windowOperationTopLeftTwoThirdsHotKey", key(19 /*2*/, kControl | kOption, "2", "2")},
      {"windowOperationTopCenterThirdHotKey", key(20 /*3*/, kControl | kOption, "3", "3")},
      {"windowOperationTopRightTwoThirdsHotKey", key(21 /*4*/, kControl | kOption, "4", "4")},
      {"windowOperationTopRightThirdHotKey", key(23 /*5*/, kControl | kOption, "5", "5")},
      {"windowOperationBottomLeftThirdHotKey", key(12 /*Q*/, kControl | kOption, "q", "\x11")},
      {"windowOperationBottomLeftTwoThirdsHotKey", key(13 /*W*/, kControl | kOption, "w", "\x17")},
      {"windowOperationBottomCenterThirdHotKey", key(14 /*E*/, kControl | kOption, "e", "\x05")},
      {"windowOperationBottomRightTwoThirdsHotKey", key(15 /*R*/, kControl | kOption, "r", "\x12")},
      {"windowOperationBottomRightThirdHotKey", key(17 /*T*/, kControl | kOption, "t", "\x14")},
      // Window operations: moves to the centre, the edges and the corners without resizing
      {"windowOperationMoveCenterHotKey", key(36 /*Return*/, kControl | kOption | kCommand, "\x0D", "\x0D")},
      {"windowOperationMoveCenterVerticalHotKey", key(43 /*Comma*/, kControl | kOption | kCommand, ",", ",")},
      {"windowOperationMoveCenterHorizontalHotKey", key(47 /*Period*/, kControl | kOption | kCommand, ".", ".")},
      {"windowOperationMoveLeftEdgeHotKey", key(123 /*Left Arrow*/, kControl | kOption | kCommand, "\uF702", "\uF702")},
      {"windowOperationMoveRightEdgeHotKey",
       key(124 /*Right Arrow*/, kControl | kOption | kCommand, "\uF703", "\uF703")},
      {"windowOperationMoveTopEdgeHotKey", key(126 /*Up Arrow*/, kControl | kOption | kCommand, "\uF700", "\uF700")},
      {"windowOperationMoveBottomEdgeHotKey",
       key(125 /*Down Arrow*/, kControl | kOption | kCommand, "\uF701", "\uF701")},
      {"windowOperationMoveTopLeftCornerHotKey", key(32 /*U*/, kControl | kOption | kCommand, "u", "\x15")},
      {"windowOperationMoveTopRightCornerHotKey", key(34 /*I*/, kControl | kOption | kCommand, "i", "\x09")},
      {"windowOperationMoveBottomLeftCornerHotKey", key(38 /*J*/, kControl | kOption | kCommand, "j", "\x0A")},
      {"windowOperationMoveBottomRightCornerHotKey", key(40 /*K*/, kControl | kOption | kCommand, "k", "\x0B")},
      // Window operations: tweak overlay, grid, presets, zoom, restore, other displays and split assist
      {"windowOperationTweakHotKey", key(16 /*Y*/, kControl | kOption, "y", "\x19")},
      {"windowOperationGridHotKey", key(5 /*G*/, kControl | kOption, "g", "\x07")},
      {"windowOperationPresetHotKey", key(35 /*P*/, kControl | kOption, "p", "\x10")},
      {"windowOperationZoomHotKey", key(6 /*Z*/, kControl | kOption, "z", "\x1A")},
      {"windowOperationRestoreHotKey", key(125 /*Down Arrow*/, kControl | kOption, "\uF701", "\uF701")},
      {"windowOperationNextHotKey", key(45 /*N*/, kControl | kOption, "n", "\x0E")},
      {"windowOperationNextMaximizeHotKey", key(45 /*N*/, kControl | kOption | kCommand, "n", "\x0E")},
      {"windowOperationNextMoveCenterHotKey", key(45 /*N*/, kShift | kControl | kOption, "N", "\x0E")},
      {"windowOperationPreviousHotKey", key(9 /*V*/, kControl | kOption, "v", "\x16")},
      {"windowOperationPreviousMaximizeHotKey", key(9 /*V*/, kControl | kOption | kCommand, "v", "\x16")},
      {"windowOperationPreviousMoveCenterHotKey", key(9 /*V*/, kShift | kControl | kOption, "V", "\x16")},
      {"windowOperationAssistHotKey", key(0 /*A*/, kControl | kOption, "a", "\x01")},
      // Window operations, proportional: all ten default to none
      {"windowOperationMaximizeProportionallyHotKey", none()},
      {"windowOperationMaximizeSlimProportionallyHotKey", none()},
      {"windowOperationLeftProportionallyHotKey", none()},
      {"windowOperationRightProportionallyHotKey", none()},
      {"windowOperationTopProportionallyHotKey", none()},
      {"windowOperationBottomProportionallyHotKey", none()},
      {"windowOperationTopLeftProportionallyHotKey", none()},
      {"windowOperationTopRightProportionallyHotKey", none()},
      {"windowOperationBottomLeftProportionallyHotKey", none()},
      {"windowOperationBottomRightProportionallyHotKey", none()},
      // Recently minimised windows and focusing windows and displays
      {"recentlyMinimizedWindowHotKey", key(46 /*M*/, kControl | kCommand, "m", "\x0D")},
      {"recentlyMinimizedWindowMenuHotKey", key(46 /*M*/, kShift | kControl | kCommand, "m", "\x0D")},
      {"focusWindowLeftHotKey", key(123 /*Left Arrow*/, kOption | kCommand, "\uF702", "\uF702")},
      {"focusWindowRightHotKey", key(124 /*Right Arrow*/, kOption | kCommand, "\uF703", "\uF703")},
      {"focusWindowTopHotKey", key(126 /*Up Arrow*/, kOption | kCommand, "\uF700", "\uF700")},
      {"focusWindowBottomHotKey", key(125 /*Down Arrow*/, kOption | kCommand, "\uF701", "\uF701")},
      {"focusWindowBackHotKey", key(36 /*Return*/, kOption | kCommand, "\x0D", "\x0D")},
      {"focusWindowDisplayLeftHotKey", key(123 /*Left Arrow*/, kShift | kOption | kCommand, "\uF702", "\uF702")},
      {"focusWindowDisplayRightHotKey", key(124 /*Right Arrow*/, kShift | kOption | kCommand, "\uF703", "\uF703")},
      {"focusWindowDisplayTopHotKey", key(126 /*Up Arrow*/, kShift | kOption | kCommand, "\uF700", "\uF700")},
      {"focusWindowDisplayBottomHotKey", key(125 /*Down Arrow*/, kShift | kOption | kCommand, "\uF701", "\uF701")},
      {"focusWindowDisplayPrimaryHotKey", key(36 /*Return*/, kShift | kOption | kCommand, "\x0D", "\x0D")},
  };
  // Before macOS 13 the Stage Manager hot keys keep their keys, with no key assigned.
  const HotKeyRow stageManagerRows[] = {
      {"stageManagerSwitchStageHotKey", key(0 /*A*/, kOption | kCommand, "a", "\u00E5")},
      {"stageManagerStageNumber1HotKey", key(18 /*1*/, kOption | kCommand, "1", "\u00A1")},
      {"stageManagerStageNumber2HotKey", key(19 /*2*/, kOption | kCommand, "2", "\u2122")},
      {"stageManagerStageNumber3HotKey", key(20 /*3*/, kOption | kCommand, "3", "\u00A3")},
      {"stageManagerStageNumber4HotKey", key(21 /*4*/, kOption | kCommand, "4", "\u00A2")},
      {"stageManagerStageNumber5HotKey", key(23 /*5*/, kOption | kCommand, "5", "\u221E")},
      {"stageManagerStageNumber6HotKey", key(22 /*6*/, kOption | kCommand, "6", "\u00A7")},
      {"stageManagerAddStageNumber1HotKey", key(18 /*1*/, kShift | kOption | kCommand, "!", "\u2044")},
      {"stageManagerAddStageNumber2HotKey", key(19 /*2*/, kShift | kOption | kCommand, "\"", "\u20AC")},
      {"stageManagerAddStageNumber3HotKey", key(20 /*3*/, kShift | kOption | kCommand, "#", "\u2039")},
      {"stageManagerAddStageNumber4HotKey", key(21 /*4*/, kShift | kOption | kCommand, "$", "\u203A")},
      {"stageManagerAddStageNumber5HotKey", key(23 /*5*/, kShift | kOption | kCommand, "%", "\uFB01")},
      {"stageManagerAddStageNumber6HotKey", key(22 /*6*/, kShift | kOption | kCommand, "&", "\uFB02")},
      {"stageManagerPreviousStageHotKey", key(6 /*Z*/, kOption | kCommand, "z", "\u03A9")},
      {"stageManagerPreviousStageAddHotKey", key(6 /*Z*/, kShift | kOption | kCommand, "Z", "\u00B8")},
  };
  for (const HotKeyRow& row : rows) table.emplace(row.first, row.second.toPlist());
  for (const HotKeyRow& row : stageManagerRows)
    table.emplace(row.first, since13 ? row.second.toPlist() : HotKeyRecord::none().toPlist());
}

}  // namespace settings::registry_detail
