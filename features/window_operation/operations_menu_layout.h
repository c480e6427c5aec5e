// operations_menu_layout.h: the operations menu as the user laid it out in the settings
// ("WindowOperationMenuItemList"): which items, in which order, where the separators stand, which
// items are alternates shown while modifier keys are held, and the number keys that choose them.
// Pure; operations_menu.cpp turns the rows into menu items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/plist_value.h"

namespace WindowOperation {

struct OperationMenuRow {
  enum class Kind { Operation, Separator, NoItem };
  Kind kind = Kind::Operation;
  std::int64_t tag = 0;                   // 101-206 for an operation
  bool alternate = false;                 // shown in place of the item before while its keys are held
  platform::ModifierFlags modifiers = 0;  // an alternate's keys; 0 for a primary item
  std::string keyEquivalent;              // "1"-"9", "0" or empty
};

// What a menu tag's item does when chosen.
enum class OperationMenuAction {
  ResizeReposition,     // the numbered operation on the captured window
  ResizeReposition2,    // the two-window operations (111, 112, 138, 139)
  MoveBetweenDisplays,  // next or previous display (115-118, 140, 141)
  Tweak,                // the tweak overlay (121; 127 in grid mode)
  PresetContextMenu,    // the presets submenu (128)
};
OperationMenuAction operationMenuActionForTag(std::int64_t tag);

// The rows of the stored list: unknown tags skipped, separators only between two items, a lone
// "no item" row when nothing is left; number keys when `numberShortCut` is on.
std::vector<OperationMenuRow> operationMenuRows(const platform::PlistArray& list, bool numberShortCut);
// The number keys of built rows: "1" to "9" then "0" for the first ten primary items, an alternate
// sharing the digit of the item it stands in for; all cleared when `numberShortCut` is off.
void assignOperationMenuKeyEquivalents(std::vector<OperationMenuRow>& rows, bool numberShortCut);

// What decides whether an operations-menu item can be chosen, gathered once as the menu opens.
struct OperationMenuValidationFacts {
  bool hasRecord = false;       // a window was captured
  bool otherPanelBusy = false;  // the window list or split assist runs, the pointer-warp panel shows
  bool cycleStripRuns = false;
  bool tweakVisible = false;
  bool zoomButtonEnabled = false;  // the captured window's zoom button exists and is enabled
  bool hasRestoreHistory = false;  // the captured window has a restore history
  std::size_t screenCount = 0;     // displays in the captured record's list
  bool child = false;              // the captured window is a child window
};
bool operationMenuItemEnabled(std::int64_t tag, const OperationMenuValidationFacts& facts);

}  // namespace WindowOperation
