// hot_key_catalogue.cpp: the rows. Each default key: key code (key on the US keyboard), modifiers,
// characters ignoring modifiers, characters. One row per line; the registry tests hold its totals.
#include "settings/hot_key_catalogue.h"

#include <string>

#include "platform/keys.h"

namespace settings {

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

}  // namespace

const std::vector<HotKeyCatalogueRow>& hotKeyCatalogue() {
  using List = HotKeyCatalogueRow::List;
  static const std::vector<HotKeyCatalogueRow> rows = {
      // Window switching, the desktop windows and the operations menu
      {"windowList", List::Switching, key(48 /*Tab*/, kOption, "\x09", "\x09")},
      {"windowListAlt1", List::Switching, none()},
      {"windowListAlt2", List::Switching, none()},
      {"favoriteWindow", List::Switching, none()},
      {"hotKeyPreviousWindow", List::Switching, key(49 /*Space*/, kOption, " ", "\u00A0")},
      {"windowListPreviousWindow", List::Switching, key(49 /*Space*/, kShift | kOption, " ", "\u00A0")},
      {"hotKeyCycleWindows", List::Switching, key(48 /*Tab*/, kOption | kCommand, "\x09", "\x09")},
      {"hotKeyCycleWindowsAlt1", List::Switching, none()},
      {"hotKeyCycleWindowsAlt2", List::Switching, none()},
      {"windowOperationContextMenu", List::Switching, key(19 /*2*/, kShift | kCommand, "@", "2")},
      // The window operations, in the engine's order
      {"windowOperationMaximize", List::WindowOperation, key(126 /*Up Arrow*/, kControl | kOption, "\uF700", "\uF700")},
      {"windowOperationMaximizeSlim", List::WindowOperation, key(46 /*M*/, kControl | kOption, "m", "\x0D")},
      {"windowOperationMaximizeVertical", List::WindowOperation, key(43 /*Comma*/, kControl | kOption, ",", ",")},
      {"windowOperationMaximizeHorizontal", List::WindowOperation, key(47 /*Period*/, kControl | kOption, ".", ".")},
      {"windowOperationCustomize", List::WindowOperation, key(36 /*Return*/, kControl | kOption, "\x0D", "\x0D")},
      {"windowOperationLeft", List::WindowOperation, key(123 /*Left Arrow*/, kControl | kOption, "\uF702", "\uF702")},
      {"windowOperationRight", List::WindowOperation, key(124 /*Right Arrow*/, kControl | kOption, "\uF703", "\uF703")},
      {"windowOperationTop", List::WindowOperation, key(31 /*O*/, kControl | kOption, "o", "\x0F")},
      {"windowOperationBottom", List::WindowOperation, key(37 /*L*/, kControl | kOption, "l", "\x0C")},
      {"windowOperationTopLeft", List::WindowOperation, key(32 /*U*/, kControl | kOption, "u", "\x15")},
      {"windowOperationTopRight", List::WindowOperation, key(34 /*I*/, kControl | kOption, "i", "\x09")},
      {"windowOperationBottomLeft", List::WindowOperation, key(38 /*J*/, kControl | kOption, "j", "\x0A")},
      {"windowOperationBottomRight", List::WindowOperation, key(40 /*K*/, kControl | kOption, "k", "\x0B")},
      {"windowOperationLeftRight", List::WindowOperation, key(4 /*H*/, kControl | kOption, "h", "\x08")},
      {"windowOperationTopBottom", List::WindowOperation, key(41 /*Semicolon*/, kControl | kOption, ";", ";")},
      {"windowOperationLeftThird", List::WindowOperation, key(1 /*S*/, kControl | kOption, "s", "\x13")},
      {"windowOperationRightThird", List::WindowOperation, key(3 /*F*/, kControl | kOption, "f", "\x06")},
      {"windowOperationLeftTwoThirds", List::WindowOperation, key(7 /*X*/, kControl | kOption, "x", "\x18")},
      {"windowOperationRightTwoThirds", List::WindowOperation, key(8 /*C*/, kControl | kOption, "c", "\x03")},
      {"windowOperationCenterThird", List::WindowOperation, key(2 /*D*/, kControl | kOption, "d", "\x04")},
      {"windowOperationTweak", List::WindowOperation, key(16 /*Y*/, kControl | kOption, "y", "\x19")},
      {"windowOperationGrid", List::WindowOperation, key(5 /*G*/, kControl | kOption, "g", "\x07")},
      {"windowOperationPreset", List::WindowOperation, key(35 /*P*/, kControl | kOption, "p", "\x10")},
      {"windowOperationZoom", List::WindowOperation, key(6 /*Z*/, kControl | kOption, "z", "\x1A")},
      {"windowOperationRestore", List::WindowOperation,
       key(125 /*Down Arrow*/, kControl | kOption, "\uF701", "\uF701")},
      {"windowOperationNext", List::WindowOperation, key(45 /*N*/, kControl | kOption, "n", "\x0E")},
      {"windowOperationNextMaximize", List::WindowOperation, key(45 /*N*/, kControl | kOption | kCommand, "n", "\x0E")},
      {"windowOperationPrevious", List::WindowOperation, key(9 /*V*/, kControl | kOption, "v", "\x16")},
      {"windowOperationPreviousMaximize", List::WindowOperation,
       key(9 /*V*/, kControl | kOption | kCommand, "v", "\x16")},
      {"windowOperationMoveCenter", List::WindowOperation,
       key(36 /*Return*/, kControl | kOption | kCommand, "\x0D", "\x0D")},
      {"windowOperationMoveLeft", List::WindowOperation,
       key(123 /*Left Arrow*/, kShift | kControl | kOption, "\uF702", "\uF702")},
      {"windowOperationMoveRight", List::WindowOperation,
       key(124 /*Right Arrow*/, kShift | kControl | kOption, "\uF703", "\uF703")},
      {"windowOperationMoveTop", List::WindowOperation, key(31 /*O*/, kShift | kControl | kOption, "O", "\x0F")},
      {"windowOperationMoveBottom", List::WindowOperation, key(37 /*L*/, kShift | kControl | kOption, "L", "\x0C")},
      {"windowOperationMoveTopLeft", List::WindowOperation, key(32 /*U*/, kShift | kControl | kOption, "U", "\x15")},
      {"windowOperationMoveTopRight", List::WindowOperation, key(34 /*I*/, kShift | kControl | kOption, "I", "\x09")},
      {"windowOperationMoveBottomLeft", List::WindowOperation, key(38 /*J*/, kShift | kControl | kOption, "J", "\x0A")},
      {"windowOperationMoveBottomRight", List::WindowOperation,
       key(40 /*K*/, kShift | kControl | kOption, "K", "\x0B")},
      {"windowOperationMoveLeftRight", List::WindowOperation, key(4 /*H*/, kShift | kControl | kOption, "H", "\x08")},
      {"windowOperationMoveTopBottom", List::WindowOperation,
       key(41 /*Semicolon*/, kShift | kControl | kOption, ":", ";")},
      {"windowOperationNextMoveCenter", List::WindowOperation, key(45 /*N*/, kShift | kControl | kOption, "N", "\x0E")},
      {"windowOperationPreviousMoveCenter", List::WindowOperation,
       key(9 /*V*/, kShift | kControl | kOption, "V", "\x16")},
      {"windowOperationMoveLeftEdge", List::WindowOperation,
       key(123 /*Left Arrow*/, kControl | kOption | kCommand, "\uF702", "\uF702")},
      {"windowOperationMoveRightEdge", List::WindowOperation,
       key(124 /*Right Arrow*/, kControl | kOption | kCommand, "\uF703", "\uF703")},
      {"windowOperationMoveTopEdge", List::WindowOperation,
       key(126 /*Up Arrow*/, kControl | kOption | kCommand, "\uF700", "\uF700")},
      {"windowOperationMoveBottomEdge", List::WindowOperation,
       key(125 /*Down Arrow*/, kControl | kOption | kCommand, "\uF701", "\uF701")},
      {"windowOperationMoveTopLeftCorner", List::WindowOperation,
       key(32 /*U*/, kControl | kOption | kCommand, "u", "\x15")},
      {"windowOperationMoveTopRightCorner", List::WindowOperation,
       key(34 /*I*/, kControl | kOption | kCommand, "i", "\x09")},
      {"windowOperationMoveBottomLeftCorner", List::WindowOperation,
       key(38 /*J*/, kControl | kOption | kCommand, "j", "\x0A")},
      {"windowOperationMoveBottomRightCorner", List::WindowOperation,
       key(40 /*K*/, kControl | kOption | kCommand, "k", "\x0B")},
      {"windowOperationTopLeftThird", List::WindowOperation, key(18 /*1*/, kControl | kOption, "1", "1")},
      {"windowOperationTopRightThird", List::WindowOperation, key(23 /*5*/, kControl | kOption, "5", "5")},
      {"windowOperationTopLeftTwoThirds", List::WindowOperation, key(19 /*2*/, kControl | kOption, "2", "2")},
      {"windowOperationTopRightTwoThirds", List::WindowOperation, key(21 /*4*/, kControl | kOption, "4", "4")},
      {"windowOperationTopCenterThird", List::WindowOperation, key(20 /*3*/, kControl | kOption, "3", "3")},
      {"windowOperationBottomLeftThird", List::WindowOperation, key(12 /*Q*/, kControl | kOption, "q", "\x11")},
      {"windowOperationBottomRightThird", List::WindowOperation, key(17 /*T*/, kControl | kOption, "t", "\x14")},
      {"windowOperationBottomLeftTwoThirds", List::WindowOperation, key(13 /*W*/, kControl | kOption, "w", "\x17")},
      {"windowOperationBottomRightTwoThirds", List::WindowOperation, key(15 /*R*/, kControl | kOption, "r", "\x12")},
      {"windowOperationBottomCenterThird", List::WindowOperation, key(14 /*E*/, kControl | kOption, "e", "\x05")},
      {"windowOperationMoveCenterVertical", List::WindowOperation,
       key(43 /*Comma*/, kControl | kOption | kCommand, ",", ",")},
      {"windowOperationMoveCenterHorizontal", List::WindowOperation,
       key(47 /*Period*/, kControl | kOption | kCommand, ".", ".")},
      {"windowOperationMaximizeProportionally", List::WindowOperation, none()},
      {"windowOperationMaximizeSlimProportionally", List::WindowOperation, none()},
      {"windowOperationLeftProportionally", List::WindowOperation, none()},
      {"windowOperationRightProportionally", List::WindowOperation, none()},
      {"windowOperationTopProportionally", List::WindowOperation, none()},
      {"windowOperationBottomProportionally", List::WindowOperation, none()},
      {"windowOperationTopLeftProportionally", List::WindowOperation, none()},
      {"windowOperationTopRightProportionally", List::WindowOperation, none()},
      {"windowOperationBottomLeftProportionally", List::WindowOperation, none()},
      {"windowOperationBottomRightProportionally", List::WindowOperation, none()},
      // The split assist, recently minimised windows, sending to the back, focusing, the pointer, the menu-bar pop-up and QuickTime Player
      {"windowOperationAssist", List::Others, key(0 /*A*/, kControl | kOption, "a", "\x01")},
      {"recentlyMinimizedWindow", List::Others, key(46 /*M*/, kControl | kCommand, "m", "\x0D")},
      {"recentlyMinimizedWindowMenu", List::Others, key(46 /*M*/, kShift | kControl | kCommand, "m", "\x0D")},
      {"sendWindowToBack", List::Others, key(48 /*Tab*/, kControl | kOption, "\x09", "\x09")},
      {"focusWindowLeft", List::Others, key(123 /*Left Arrow*/, kOption | kCommand, "\uF702", "\uF702")},
      {"focusWindowRight", List::Others, key(124 /*Right Arrow*/, kOption | kCommand, "\uF703", "\uF703")},
      {"focusWindowTop", List::Others, key(126 /*Up Arrow*/, kOption | kCommand, "\uF700", "\uF700")},
      {"focusWindowBottom", List::Others, key(125 /*Down Arrow*/, kOption | kCommand, "\uF701", "\uF701")},
      {"focusWindowBack", List::Others, key(36 /*Return*/, kOption | kCommand, "\x0D", "\x0D")},
      {"focusWindowDisplayLeft", List::Others,
       key(123 /*Left Arrow*/, kShift | kOption | kCommand, "\uF702", "\uF702")},
      {"focusWindowDisplayRight", List::Others,
       key(124 /*Right Arrow*/, kShift | kOption | kCommand, "\uF703", "\uF703")},
      {"focusWindowDisplayTop", List::Others, key(126 /*Up Arrow*/, kShift | kOption | kCommand, "\uF700", "\uF700")},
      {"focusWindowDisplayBottom", List::Others,
       key(125 /*Down Arrow*/, kShift | kOption | kCommand, "\uF701", "\uF701")},
      {"focusWindowDisplayPrimary", List::Others, key(36 /*Return*/, kShift | kOption | kCommand, "\x0D", "\x0D")},
      {"moveMouseCursor", List::Others, key(46 /*M*/, kControl | kOption | kCommand, "m", "\x0D")},
      {"hideMouseCursor", List::Others, key(4 /*H*/, kControl | kOption | kCommand, "h", "\x08")},
      {"warpMouseCursor", List::Others, key(49 /*Space*/, kControl | kOption | kCommand, " ", "\x00")},
      {"popupMenuBarContextMenu", List::Others, key(18 /*1*/, kShift | kCommand, "!", "1")},
      {"quickTimePlayerBackward", List::Others, key(123 /*Left Arrow*/, kShift, "\uF702", "\uF702")},
      {"quickTimePlayerForward", List::Others, key(124 /*Right Arrow*/, kShift, "\uF703", "\uF703")},
      // Stage Manager, from macOS 13 on (before, no key and never registered)
      {"stageManagerSwitchStage", List::StageManager, key(0 /*A*/, kOption | kCommand, "a", "\u00E5")},
      {"stageManagerStageNumber1", List::StageManager, key(18 /*1*/, kOption | kCommand, "1", "\u00A1")},
      {"stageManagerStageNumber2", List::StageManager, key(19 /*2*/, kOption | kCommand, "2", "\u2122")},
      {"stageManagerStageNumber3", List::StageManager, key(20 /*3*/, kOption | kCommand, "3", "\u00A3")},
      {"stageManagerStageNumber4", List::StageManager, key(21 /*4*/, kOption | kCommand, "4", "\u00A2")},
      {"stageManagerStageNumber5", List::StageManager, key(23 /*5*/, kOption | kCommand, "5", "\u221E")},
      {"stageManagerStageNumber6", List::StageManager, key(22 /*6*/, kOption | kCommand, "6", "\u00A7")},
      {"stageManagerAddStageNumber1", List::StageManager, key(18 /*1*/, kShift | kOption | kCommand, "!", "\u2044")},
      {"stageManagerAddStageNumber2", List::StageManager, key(19 /*2*/, kShift | kOption | kCommand, "\"", "\u20AC")},
      {"stageManagerAddStageNumber3", List::StageManager, key(20 /*3*/, kShift | kOption | kCommand, "#", "\u2039")},
      {"stageManagerAddStageNumber4", List::StageManager, key(21 /*4*/, kShift | kOption | kCommand, "$", "\u203A")},
      {"stageManagerAddStageNumber5", List::StageManager, key(23 /*5*/, kShift | kOption | kCommand, "%", "\uFB01")},
      {"stageManagerAddStageNumber6", List::StageManager, key(22 /*6*/, kShift | kOption | kCommand, "&", "\uFB02")},
      {"stageManagerPreviousStage", List::StageManager, key(6 /*Z*/, kOption | kCommand, "z", "\u03A9")},
      {"stageManagerPreviousStageAdd", List::StageManager, key(6 /*Z*/, kShift | kOption | kCommand, "Z", "\u00B8")},
      // Routed but never registered: only its display name is used
      {"sendWindowToBackmost", List::NameOnly, none()},
  };
  return rows;
}

HotKeyRecord defaultHotKeyRecord(const HotKeyCatalogueRow& row, bool since13) {
  if (row.list == HotKeyCatalogueRow::List::StageManager && !since13) return HotKeyRecord::none();
  return row.defaultKey;
}

}  // namespace settings
