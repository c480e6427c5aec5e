// default_key_assignments.cpp: the default KeyAssignRecord of every in-panel key assignment, the
// desktop-windows overlay's rows here, then the window list's from its own table
// (window_list_key_assignments.cpp). Each row: settings key, key code (key on the US keyboard),
// "equivalent", "string".
// One entry per line; the registry tests hold its totals and rules.
#include <string_view>
#include <utility>

#include "settings/defaults_table_builder.h"
#include "settings/window_list_key_assignments.h"

namespace settings::registry_detail {

namespace {
KeyAssignRecord unassigned() { return KeyAssignRecord::unassigned(); }
KeyAssignRecord assigned(std::int32_t keyCode, std::string equivalent, std::string string) {
  return KeyAssignRecord{keyCode, std::move(equivalent), std::move(string)};
}
using KeyAssignRow = std::pair<std::string_view, KeyAssignRecord>;
}  // namespace

void addDefaultKeyAssignments(platform::PlistDictionary& table) {
  const KeyAssignRow rows[] = {
      // desktop-windows overlay
      {"HotKeyCycleWindowsCloseDesktopWindowsKeyAssign", unassigned()},
      {"HotKeyCycleWindowsSwitchKeyAssign", unassigned()},
      {"HotKeyCycleWindowsForwardKeyAssign", unassigned()},
      {"HotKeyCycleWindowsBackKeyAssign", assigned(50 /*Grave accent*/, "`", "`")},
      {"HotKeyCycleWindowsSelectLeftKeyAssign", assigned(123 /*Left Arrow*/, "\u2190", "\u2190")},
      {"HotKeyCycleWindowsSelectRightKeyAssign", assigned(124 /*Right Arrow*/, "\u2192", "\u2192")},
      {"HotKeyCycleWindowsSelectDownKeyAssign", assigned(125 /*Down Arrow*/, "\u2193", "\u2193")},
      {"HotKeyCycleWindowsSelectUpKeyAssign", assigned(126 /*Up Arrow*/, "\u2191", "\u2191")},
      {"HotKeyCycleWindowsSelectFirstKeyAssign", assigned(115 /*Home*/, "\u2196", "\u2196")},
      {"HotKeyCycleWindowsSelectLastKeyAssign", assigned(119 /*End*/, "\u2198", "\u2198")},
      {"HotKeyCycleWindowsSelectPreviousDisplayKeyAssign", assigned(116 /*Page Up*/, "\u21DE", "\u21DE")},
      {"HotKeyCycleWindowsSelectNextDisplayKeyAssign", assigned(121 /*Page Down*/, "\u21DF", "\u21DF")},
      {"HotKeyCycleWindowsReorderKeyAssign", assigned(15 /*R*/, "r", "R")},
      {"HotKeyCycleWindowsPreviewKeyAssign", assigned(49 /*Space*/, " ", "Space")},
      {"HotKeyCycleWindowsSendToFrontKeyAssign", assigned(14 /*E*/, "e", "E")},
      {"HotKeyCycleWindowsMinimizeKeyAssign", assigned(46 /*M*/, "m", "M")},
      {"HotKeyCycleWindowsCloseKeyAssign", assigned(13 /*W*/, "w", "W")},
      {"HotKeyCycleWindowsLeftTopKeyAssign", assigned(89 /*Keypad 7*/, "7", "Pad 7")},
      {"HotKeyCycleWindowsTopKeyAssign", assigned(91 /*Keypad 8*/, "8", "Pad 8")},
      {"HotKeyCycleWindowsRightTopKeyAssign", assigned(92 /*Keypad 9*/, "9", "Pad 9")},
      {"HotKeyCycleWindowsLeftKeyAssign", assigned(86 /*Keypad 4*/, "4", "Pad 4")},
      {"HotKeyCycleWindowsCustomizeKeyAssign", assigned(87 /*Keypad 5*/, "5", "Pad 5")},
      {"HotKeyCycleWindowsRightKeyAssign", assigned(88 /*Keypad 6*/, "6", "Pad 6")},
      {"HotKeyCycleWindowsLeftBottomKeyAssign", assigned(83 /*Keypad 1*/, "1", "Pad 1")},
      {"HotKeyCycleWindowsBottomKeyAssign", assigned(84 /*Keypad 2*/, "2", "Pad 2")},
      {"HotKeyCycleWindowsRightBottomKeyAssign", assigned(85 /*Keypad 3*/, "3", "Pad 3")},
      {"HotKeyCycleWindowsMaximizeKeyAssign", assigned(82 /*Keypad 0*/, "0", "Pad 0")},
      {"HotKeyCycleWindowsRestoreKeyAssign", assigned(65 /*Keypad decimal point*/, ".", "Pad .")},
      {"HotKeyCycleWindowsTweakKeyAssign", assigned(69 /*Keypad plus*/, "+", "Pad +")},
      {"HotKeyCycleWindowsGridKeyAssign", assigned(78 /*Keypad minus*/, "-", "Pad -")},
      {"HotKeyCycleWindowsNextKeyAssign", assigned(37 /*L*/, "l", "L")},
      {"HotKeyCycleWindowsPreviousKeyAssign", assigned(38 /*J*/, "j", "J")},
      {"HotKeyCycleWindowsHereKeyAssign", assigned(40 /*K*/, "k", "K")},
      {"HotKeyCycleWindowsNextMaximizeKeyAssign", assigned(31 /*O*/, "o", "O")},
      {"HotKeyCycleWindowsPreviousMaximizeKeyAssign", assigned(32 /*U*/, "u", "U")},
      {"HotKeyCycleWindowsHereMaximizeKeyAssign", assigned(34 /*I*/, "i", "I")},
  };
  for (const KeyAssignRow& row : rows) table.emplace(row.first, row.second.toPlist());
  // The window list's come from its key table, which its sheet and its key handling read as well.
  for (const WindowListKeyAssignRow& row : windowListKeyAssignRows())
    table.emplace(std::string(row.key), row.defaultRecord().toPlist());
}

}  // namespace settings::registry_detail
