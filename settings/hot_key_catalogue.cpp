// hot_key_catalogue.cpp: the rows. Each default key: key code (key on the US keyboard), modifiers,
// characters ignoring modifiers, characters. One row per line; the registry tests hold its totals.
// The owner is who registers the row (hot_key_catalogue.h).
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

// The window operations, in the engine's order.
// clang-format off
std::vector<HotKeyCatalogueRow> windowOperationRows() {
  using List = HotKeyCatalogueRow::List;
  return {
      {"windowOperationMaximize", "windowOperation", List::WindowOperation, key(126 /*Up Arrow*/, kControl | kOption, "\uF700", "\uF700")},
      {"windowOperationMaximizeSlim", "windowOperation", List::WindowOperation, key(46 /*M*/, kControl | kOption, "m", "\x0D")},
      {"windowOperationMaximizeVertical", "windowOperation", List::WindowOperation, key(43 /*Comma*/, kControl | kOption, ",", ",")},
      {"windowOperationMaximizeHorizontal", "windowOperation", List::WindowOperation, key(47 /*Period*/, kControl | kOption, ".", ".")},
      {"windowOperationCustomize", "windowOperation", List::WindowOperation, key(36 /*Return*/, kControl | kOption, "\x0D", "\x0D")},
      {"windowOperationLeft", "windowOperation", List::WindowOperation, key(123 /*Left Arrow*/, kControl | kOption, "\uF702", "\uF702")},
      {"windowOperationRight", "windowOperation", List::WindowOperation, key(124 /*Right Arrow*/, kControl | kOption, "\uF703", "\uF703")},
      {"windowOperationTop", "windowOperation", List::WindowOperation, key(31 /*O*/, kControl | kOption, "o", "\x0F")},
      {"windowOperationBottom", "windowOperation", List::WindowOperation, key(37 /*L*/, kControl | kOption, "l", "\x0C")},
      {"windowOperationTopLeft", "windowOperation", List::WindowOperation, key(32 /*U*/, kControl | kOption, "u", "\x15")},
      {"windowOperationTopRight", "windowOperation", List::WindowOperation, key(34 /*I*/, kControl | kOption, "i", "\x09")},
      {"windowOperationBottomLeft", "windowOperation", List::WindowOperation, key(38 /*J*/, kControl | kOption, "j", "\x0A")},
      {"windowOperationBottomRight", "windowOperation", List::WindowOperation, key(40 /*K*/, kControl | kOption, "k", "\x0B")},
      {"windowOperationLeftRight", "windowOperation", List::WindowOperation, key(4 /*H*/, kControl | kOption, "h", "\x08")},
      {"windowOperationTopBottom", "windowOperation", List::WindowOperation, key(41 /*Semicolon*/, kControl | kOption, ";", ";")},
      {"windowOperationLeftThird", "windowOperation", List::WindowOperation, key(1 /*S*/, kControl | kOption, "s", "\x13")},
      {"windowOperationRightThird", "windowOperation", List::WindowOperation, key(3 /*F*/, kControl | kOption, "f", "\x06")},
      {"windowOperationLeftTwoThirds", "windowOperation", List::WindowOperation, key(7 /*X*/, kControl | kOption, "x", "\x18")},
      {"windowOperationRightTwoThirds", "windowOperation", List::WindowOperation, key(8 /*C*/, kControl | kOption, "c", "\x03")},
      {"windowOperationCenterThird", "windowOperation", List::WindowOperation, key(2 /*D*/, kControl | kOption, "d", "\x04")},
      {"windowOperationTweak", "tweak", List::WindowOperation, key(16 /*Y*/, kControl | kOption, "y", "\x19")},
      {"windowOperationGrid", "tweak", List::WindowOperation, key(5 /*G*/, kControl | kOption, "g", "\x07")},
      {"windowOperationPreset", "windowOperation", List::WindowOperation, key(35 /*P*/, kControl | kOption, "p", "\x10")},
      {"windowOperationZoom", "windowOperation", List::WindowOperation, key(6 /*Z*/, kControl | kOption, "z", "\x1A")},
      {"windowOperationRestore", "windowOperation", List::WindowOperation, key(125 /*Down Arrow*/, kControl | kOption, "\uF701", "\uF701")},
      {"windowOperationNext", "windowOperation", List::WindowOperation, key(45 /*N*/, kControl | kOption, "n", "\x0E")},
      {"windowOperationNextMaximize", "windowOperation", List::WindowOperation, key(45 /*N*/, kControl | kOption | kCommand, "n", "\x0E")},
      {"windowOperationPrevious", "windowOperation", List::WindowOperation, key(9 /*V*/, kControl | kOption, "v", "\x16")},
      {"windowOperationPreviousMaximize", "windowOperation", List::WindowOperation, key(9 /*V*/, kControl | kOption | kCommand, "v", "\x16")},
      {"windowOperationMoveCenter", "windowOperation", List::WindowOperation, key(36 /*Return*/, kControl | kOption | kCommand, "\x0D", "\x0D")},
      {"windowOperationMoveLeft", "windowOperation", List::WindowOperation, key(123 /*Left Arrow*/, kShift | kControl | kOption, "\uF702", "\uF702")},
      {"windowOperationMoveRight", "windowOperation", List::WindowOperation, key(124 /*Right Arrow*/, kShift | kControl | kOption, "\uF703", "\uF703")},
      {"windowOperationMoveTop", "windowOperation", List::WindowOperation, key(31 /*O*/, kShift | kControl | kOption, "O", "\x0F")},
      {"windowOperationMoveBottom", "windowOperation", List::WindowOperation, key(37 /*L*/, kShift | kControl | kOption, "L", "\x0C")},
      {"windowOperationMoveTopLeft", "windowOperation", List::WindowOperation, key(32 /*U*/, kShift | kControl | kOption, "U", "\x15")},
      {"windowOperationMoveTopRight", "windowOperation", List::WindowOperation, key(34 /*I*/, kShift | kControl | kOption, "I", "\x09")},
      {"windowOperationMoveBottomLeft", "windowOperation", List::WindowOperation, key(38 /*J*/, kShift | kControl | kOption, "J", "\x0A")},
      {"windowOperationMoveBottomRight", "windowOperation", List::WindowOperation, key(40 /*K*/, kShift | kControl | kOption, "K", "\x0B")},
      {"windowOperationMoveLeftRight", "windowOperation", List::WindowOperation, key(4 /*H*/, kShift | kControl | kOption, "H", "\x08")},
      {"windowOperationMoveTopBottom", "windowOperation", List::WindowOperation, key(41 /*Semicolon*/, kShift | kControl | kOption, ":", ";")},
      {"windowOperationNextMoveCenter", "windowOperation", List::WindowOperation, key(45 /*N*/, kShift | kControl | kOption, "N", "\x0E")},
      {"windowOperationPreviousMoveCenter", "windowOperation", List::WindowOperation, key(9 /*V*/, kShift | kControl | kOption, "V", "\x16")},
      {"windowOperationMoveLeftEdge", "windowOperation", List::WindowOperation, key(123 /*Left Arrow*/, kControl | kOption | kCommand, "\uF702", "\uF702")},
      {"windowOperationMoveRightEdge", "windowOperation", List::WindowOperation, key(124 /*Right Arrow*/, kControl | kOption | kCommand, "\uF703", "\uF703")},
      {"windowOperationMoveTopEdge", "windowOperation", List::WindowOperation, key(126 /*Up Arrow*/, kControl | kOption | kCommand, "\uF700", "\uF700")},
      {"windowOperationMoveBottomEdge", "windowOperation", List::WindowOperation, key(125 /*Down Arrow*/, kControl | kOption | kCommand, "\uF701", "\uF701")},
      {"windowOperationMoveTopLeftCorner", "windowOperation", List::WindowOperation, key(32 /*U*/, kControl | kOption | kCommand, "u", "\x15")},
      {"windowOperationMoveTopRightCorner", "windowOperation", List::WindowOperation, key(34 /*I*/, kControl | kOption | kCommand, "i", "\x09")},
      {"windowOperationMoveBottomLeftCorner", "windowOperation", List::WindowOperation, key(38 /*J*/, kControl | kOption | kCommand, "j", "\x0A")},
      {"windowOperationMoveBottomRightCorner", "windowOperation", List::WindowOperation, key(40 /*K*/, kControl | kOption | kCommand, "k", "\x0B")},
      {"windowOperationTopLeftThird", "windowOperation", List::WindowOperation, key(18 /*1*/, kControl | kOption, "1", "1")},
      {"windowOperationTopRightThird", "windowOperation", List::WindowOperation, key(23 /*5*/, kControl | kOption, "5", "5")},
      {"windowOperationTopLeftTwoThirds", "windowOperation", List::WindowOperation, key(19 /*2*/, kControl | kOption, "2", "2")},
      {"windowOperationTopRightTwoThirds", "windowOperation", List::WindowOperation, key(21 /*4*/, kControl | kOption, "4", "4")},
      {"windowOperationTopCenterThird", "windowOperation", List::WindowOperation, key(20 /*3*/, kControl | kOption, "3", "3")},
      {"windowOperationBottomLeftThird", "windowOperation", List::WindowOperation, key(12 /*Q*/, kControl | kOption, "q", "\x11")},
      {"windowOperationBottomRightThird", "windowOperation", List::WindowOperation, key(17 /*T*/, kControl | kOption, "t", "\x14")},
      {"windowOperationBottomLeftTwoThirds", "windowOperation", List::WindowOperation, key(13 /*W*/, kControl | kOption, "w", "\x17")},
      {"windowOperationBottomRightTwoThirds", "windowOperation", List::WindowOperation, key(15 /*R*/, kControl | kOption, "r", "\x12")},
      {"windowOperationBottomCenterThird", "windowOperation", List::WindowOperation, key(14 /*E*/, kControl | kOption, "e", "\x05")},
      {"windowOperationMoveCenterVertical", "windowOperation", List::WindowOperation, key(43 /*Comma*/, kControl | kOption | kCommand, ",", ",")},
      {"windowOperationMoveCenterHorizontal", "windowOperation", List::WindowOperation, key(47 /*Period*/, kControl | kOption | kCommand, ".", ".")},
      {"windowOperationMaximizeProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationMaximizeSlimProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationLeftProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationRightProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationTopProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationBottomProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationTopLeftProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationTopRightProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationBottomLeftProportionally", "windowOperation", List::WindowOperation, none()},
      {"windowOperationBottomRightProportionally", "windowOperation", List::WindowOperation, none()},
  };
}

std::vector<HotKeyCatalogueRow> programRows() {
  using List = HotKeyCatalogueRow::List;
  using Action = HotKeyCatalogueRow::Action;
  std::vector<HotKeyCatalogueRow> rows = {
      // Window switching, the desktop windows and the operations menu
      {"windowList", "windowList", List::Switching, key(48 /*Tab*/, kOption, "\x09", "\x09")},
      {"windowListAlt1", "windowList", List::Switching, none()},
      {"windowListAlt2", "windowList", List::Switching, none()},
      {"favoriteWindow", "windowList", List::Switching, none()},
      {"hotKeyPreviousWindow", "windowList", List::Switching, key(49 /*Space*/, kOption, " ", "\u00A0")},
      {"windowListPreviousWindow", "windowList", List::Switching, key(49 /*Space*/, kShift | kOption, " ", "\u00A0")},
      {"hotKeyCycleWindows", "desktopWindows", List::Switching, key(48 /*Tab*/, kOption | kCommand, "\x09", "\x09")},
      {"hotKeyCycleWindowsAlt1", "desktopWindows", List::Switching, none()},
      {"hotKeyCycleWindowsAlt2", "desktopWindows", List::Switching, none()},
      {"windowOperationContextMenu", "windowOperation", List::Switching, key(19 /*2*/, kShift | kCommand, "@", "2")},
  };
  for (HotKeyCatalogueRow& row : windowOperationRows()) rows.push_back(std::move(row));
  rows.insert(rows.end(), {
      // The split assist, recently minimised windows, sending to the back, focusing, the pointer, the menu-bar pop-up and QuickTime Player
      {"windowOperationAssist", "splitAssist", List::Others, key(0 /*A*/, kControl | kOption, "a", "\x01")},
      {"recentlyMinimizedWindow", "app", List::Others, key(46 /*M*/, kControl | kCommand, "m", "\x0D")},
      {"recentlyMinimizedWindowMenu", "app", List::Others, key(46 /*M*/, kShift | kControl | kCommand, "m", "\x0D")},
      {"sendWindowToBack", "mouseOperations", List::Others, key(48 /*Tab*/, kControl | kOption, "\x09", "\x09")},
      {"focusWindowLeft", "focusWindow", List::Others, key(123 /*Left Arrow*/, kOption | kCommand, "\uF702", "\uF702"), 1, Action::FocusWithinDisplay},
      {"focusWindowRight", "focusWindow", List::Others, key(124 /*Right Arrow*/, kOption | kCommand, "\uF703", "\uF703"), 2, Action::FocusWithinDisplay},
      {"focusWindowTop", "focusWindow", List::Others, key(126 /*Up Arrow*/, kOption | kCommand, "\uF700", "\uF700"), 3, Action::FocusWithinDisplay},
      {"focusWindowBottom", "focusWindow", List::Others, key(125 /*Down Arrow*/, kOption | kCommand, "\uF701", "\uF701"), 4, Action::FocusWithinDisplay},
      {"focusWindowBack", "focusWindow", List::Others, key(36 /*Return*/, kOption | kCommand, "\x0D", "\x0D"), 5, Action::FocusWithinDisplay},
      {"focusWindowDisplayLeft", "focusWindow", List::Others, key(123 /*Left Arrow*/, kShift | kOption | kCommand, "\uF702", "\uF702"), 6, Action::FocusAmongDisplays},
      {"focusWindowDisplayRight", "focusWindow", List::Others, key(124 /*Right Arrow*/, kShift | kOption | kCommand, "\uF703", "\uF703"), 7, Action::FocusAmongDisplays},
      {"focusWindowDisplayTop", "focusWindow", List::Others, key(126 /*Up Arrow*/, kShift | kOption | kCommand, "\uF700", "\uF700"), 8, Action::FocusAmongDisplays},
      {"focusWindowDisplayBottom", "focusWindow", List::Others, key(125 /*Down Arrow*/, kShift | kOption | kCommand, "\uF701", "\uF701"), 9, Action::FocusAmongDisplays},
      {"focusWindowDisplayPrimary", "focusWindow", List::Others, key(36 /*Return*/, kShift | kOption | kCommand, "\x0D", "\x0D"), 10, Action::FocusAmongDisplays},
      {"moveMouseCursor", "app", List::Others, key(46 /*M*/, kControl | kOption | kCommand, "m", "\x0D")},
      {"hideMouseCursor", "app", List::Others, key(4 /*H*/, kControl | kOption | kCommand, "h", "\x08")},
      {"warpMouseCursor", "warpMouseCursor", List::Others, key(49 /*Space*/, kControl | kOption | kCommand, " ", "\x00")},
      {"popupMenuBarContextMenu", "menuBar", List::Others, key(18 /*1*/, kShift | kCommand, "!", "1")},
      {"quickTimePlayerBackward", "quickTimePlayer", List::Others, key(123 /*Left Arrow*/, kShift, "\uF702", "\uF702")},
      {"quickTimePlayerForward", "quickTimePlayer", List::Others, key(124 /*Right Arrow*/, kShift, "\uF703", "\uF703")},
      // Stage Manager, from macOS 13 on (before, no key and never registered)
      {"stageManagerSwitchStage", "stageManager", List::StageManager, key(0 /*A*/, kOption | kCommand, "a", "\u00E5")},
      {"stageManagerStageNumber1", "stageManager", List::StageManager, key(18 /*1*/, kOption | kCommand, "1", "\u00A1")},
      {"stageManagerStageNumber2", "stageManager", List::StageManager, key(19 /*2*/, kOption | kCommand, "2", "\u2122")},
      {"stageManagerStageNumber3", "stageManager", List::StageManager, key(20 /*3*/, kOption | kCommand, "3", "\u00A3")},
      {"stageManagerStageNumber4", "stageManager", List::StageManager, key(21 /*4*/, kOption | kCommand, "4", "\u00A2")},
      {"stageManagerStageNumber5", "stageManager", List::StageManager, key(23 /*5*/, kOption | kCommand, "5", "\u221E")},
      {"stageManagerStageNumber6", "stageManager", List::StageManager, key(22 /*6*/, kOption | kCommand, "6", "\u00A7")},
      {"stageManagerAddStageNumber1", "stageManager", List::StageManager, key(18 /*1*/, kShift | kOption | kCommand, "!", "\u2044")},
      {"stageManagerAddStageNumber2", "stageManager", List::StageManager, key(19 /*2*/, kShift | kOption | kCommand, "\"", "\u20AC")},
      {"stageManagerAddStageNumber3", "stageManager", List::StageManager, key(20 /*3*/, kShift | kOption | kCommand, "#", "\u2039")},
      {"stageManagerAddStageNumber4", "stageManager", List::StageManager, key(21 /*4*/, kShift | kOption | kCommand, "$", "\u203A")},
      {"stageManagerAddStageNumber5", "stageManager", List::StageManager, key(23 /*5*/, kShift | kOption | kCommand, "%", "\uFB01")},
      {"stageManagerAddStageNumber6", "stageManager", List::StageManager, key(22 /*6*/, kShift | kOption | kCommand, "&", "\uFB02")},
      {"stageManagerPreviousStage", "stageManager", List::StageManager, key(6 /*Z*/, kOption | kCommand, "z", "\u03A9")},
      {"stageManagerPreviousStageAdd", "stageManager", List::StageManager, key(6 /*Z*/, kShift | kOption | kCommand, "Z", "\u00B8")},
      // Routed but never registered: only its display name is used
      {"sendWindowToBackmost", "mouseOperations", List::NameOnly, none()},
  });
  return rows;
}
// clang-format on

}  // namespace

const std::vector<HotKeyCatalogueRow>& hotKeyCatalogue() {
  static const std::vector<HotKeyCatalogueRow> rows = programRows();
  return rows;
}

const HotKeyCatalogueRow* hotKeyCatalogueRow(std::string_view name) {
  for (const HotKeyCatalogueRow& row : hotKeyCatalogue())
    if (row.name == name) return &row;
  return nullptr;
}

std::vector<const HotKeyCatalogueRow*> hotKeyCatalogueRowsOf(std::string_view owner) {
  std::vector<const HotKeyCatalogueRow*> owned;
  for (const HotKeyCatalogueRow& row : hotKeyCatalogue())
    if (row.owner == owner) owned.push_back(&row);
  return owned;
}

HotKeyRecord defaultHotKeyRecord(const HotKeyCatalogueRow& row, bool since13) {
  if (row.list == HotKeyCatalogueRow::List::StageManager && !since13) return HotKeyRecord::none();
  return row.defaultKey;
}

}  // namespace settings
