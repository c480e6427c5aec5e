// Generated table, one entry per line; the registry tests hold its totals and rules.
// default_key_assignments.cpp: the default KeyAssignRecord of every in-panel key assignment, the
// desktop-windows overlay's first, then the window list's. Each row: settings key, key code (key on
// the US keyboard), "equivalent", "string".
#include <string_view>
#include <utility>

#include "settings/defaults_table_builder.h"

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
      // window list
      {"WindowListCloseWindowListKeyAssign", unassigned()},
      {"WindowListSwitchKeyAssign", unassigned()},
      {"WindowListForwardKeyAssign", unassigned()},
      {"WindowListBackKeyAssign", assigned(50 /*Grave accent*/, "`", "`")},
      {"WindowListSelectFirstKeyAssign", assigned(115 /*Home*/, "\u2196", "\u2196")},
      {"WindowListSelectLastKeyAssign", assigned(119 /*End*/, "\u2198", "\u2198")},
      {"WindowListSelectUpKeyAssign", assigned(126 /*Up Arrow*/, "\u2191", "\u2191")},
      {"WindowListSelectDownKeyAssign", assigned(125 /*Down Arrow*/, "\u2193", "\u2193")},
      {"WindowListSelectPreviousCategoryKeyAssign", assigned(123 /*Left Arrow*/, "\u2190", "\u2190")},
      {"WindowListSelectNextCategoryKeyAssign", assigned(124 /*Right Arrow*/, "\u2192", "\u2192")},
      {"WindowListPreviewKeyAssign", assigned(49 /*Space*/, " ", "Space")},
      {"WindowListScreenShotKeyAssign", assigned(35 /*P*/, "p", "P")},
      {"WindowListFocusSearchFieldKeyAssign", assigned(3 /*F*/, "f", "F")},
      {"WindowListMinimizeKeyAssign", assigned(46 /*M*/, "m", "M")},
      {"WindowListCloseKeyAssign", assigned(13 /*W*/, "w", "W")},
      {"WindowListExcludeWindowKeyAssign", unassigned()},
      {"WindowListHideKeyAssign", assigned(4 /*H*/, "h", "H")},
      {"WindowListQuitKeyAssign", assigned(12 /*Q*/, "q", "Q")},
      {"WindowListExcludeAppKeyAssign", unassigned()},
      {"WindowListButton1KeyAssign", assigned(83 /*Keypad 1*/, "1", "Pad 1")},
      {"WindowListButton2KeyAssign", assigned(84 /*Keypad 2*/, "2", "Pad 2")},
      {"WindowListButton3KeyAssign", assigned(85 /*Keypad 3*/, "3", "Pad 3")},
      {"WindowListSliderLeftKeyAssign", assigned(86 /*Keypad 4*/, "4", "Pad 4")},
      {"WindowListSliderRightKeyAssign", assigned(88 /*Keypad 6*/, "6", "Pad 6")},
      {"WindowListOrderUpKeyAssign", assigned(116 /*Page Up*/, "\u21DE", "\u21DE")},
      {"WindowListOrderDownKeyAssign", assigned(121 /*Page Down*/, "\u21DF", "\u21DF")},
      {"WindowListFavoriteSelectKeyAssign", assigned(9 /*V*/, "v", "V")},
      {"WindowListFavoriteSetKeyAssign", assigned(45 /*N*/, "n", "N")},
      {"WindowListMoveActiveSpaceKeyAssign", assigned(40 /*K*/, "k", "K")},
      {"WindowListMoveLeftSpaceKeyAssign", assigned(38 /*J*/, "j", "J")},
      {"WindowListMoveRightSpaceKeyAssign", assigned(37 /*L*/, "l", "L")},
      {"WindowListMoveSpacesKeyAssign", assigned(34 /*I*/, "i", "I")},
      {"WindowListChangeOrderKeyAssign", assigned(2 /*D*/, "d", "D")},
      {"WindowListChangeOrder12KeyAssign", assigned(8 /*C*/, "c", "C")},
      {"WindowListChangeSpaceKeyAssign", assigned(1 /*S*/, "s", "S")},
      {"WindowListChangeSpaceAllActiveKeyAssign", assigned(7 /*X*/, "x", "X")},
      {"WindowListChangeAppKeyAssign", assigned(0 /*A*/, "a", "A")},
      {"WindowListChangeAppAllActiveKeyAssign", assigned(6 /*Z*/, "z", "Z")},
      {"WindowListChangeMinimizeKeyAssign", unassigned()},
      {"WindowListChangeHideKeyAssign", unassigned()},
      {"WindowListRestoreDefaultKeyAssign", assigned(15 /*R*/, "r", "R")},
  };
  for (const KeyAssignRow& row : rows) table.emplace(row.first, row.second.toPlist());
}

}  // namespace settings::registry_detail
