// list_menus.h: the open list's menus as they are validated when they open: the item menu for the
// selected window (titles, tags and enabling from its record and the detail area's buttons) and the
// move-to-space menu (one entry per desktop, grouped by display, the current space first, keys when
// opened from the keyboard). Pure; the controller makes Qt menus from these lines.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/order/list_conditions.h"
#include "features/window_list/order/list_state.h"
#include "features/window_list/panel/list_filter_controls.h"
#include "features/window_list/window_list_texts.h"
#include "platform/keys.h"

namespace window_list {

namespace texts {
using core::TextKey;
inline constexpr TextKey kSetFavorite{"setFavoriteString_menuWillOpen_WindowListController"};
inline constexpr TextKey kClearFavorite{"clearFavoriteString_menuWillOpen_WindowListController"};
inline constexpr TextKey kScreenShotItem{"windowListScreenShotMenuItemTitle"};
inline constexpr TextKey kMoveSpacesItem{"windowListMoveSpacesMenuItemTitle"};
inline constexpr TextKey kExcludeWindow{"excludeWindowString_menuWillOpen_WindowListController"};
inline constexpr TextKey kExcludeShowDesktop{"excludeShowDesktopString_menuWillOpen_WindowListController"};
inline constexpr TextKey kExcludeApp{"excludeAppString_menuWillOpen_WindowListController"};
inline constexpr TextKey kExcludeAppFormat{"excludeAppFormatString_menuWillOpen_WindowListController", 1};
inline constexpr TextKey kDeleteItem{"windowListDeleteItemMenuItemTitle"};
inline constexpr TextKey kShowController{"showControllerString_menuWillOpen_WindowListController"};
inline constexpr TextKey kHideController{"hideControllerString_menuWillOpen_WindowListController"};
inline constexpr TextKey kApp{"appString"};
inline constexpr TextKey kDisableAppFormat{"disableAppFormatString_menuWillOpen_WindowListController", 1};
inline constexpr TextKey kEnableAppFormat{"enableAppFormatString_menuWillOpen_WindowListController", 1};
inline constexpr TextKey kCloseWindowItem{"windowListCloseWindowMenuItemTitle"};
inline constexpr TextKey kHide{"hideString_menuWillOpen_WindowListController"};
inline constexpr TextKey kHideAppFormat{"hideAppFormatString_menuWillOpen_WindowListController", 1};
inline constexpr TextKey kShowAppFormat{"showAppFormatString_menuWillOpen_WindowListController", 1};
inline constexpr TextKey kQuit{"quitString_menuWillOpen_WindowListController"};
inline constexpr TextKey kQuitAppFormat{"quitAppFormatString_menuWillOpen_WindowListController", 1};
inline constexpr TextKey kMoveBetweenSpaces{
    "moveBetweenSpacesString_showWindowListMoveSpacesMenu_WindowListController"};
inline constexpr TextKey kExclusionSettingsItem{"windowListExclusionSettingsMenuItemTitle"};
inline constexpr TextKey kOnlyMinimizedItem{"windowListOnlyMinimizedWindowMenuItemTitle"};
inline constexpr TextKey kOnlyNonMinimizedItem{"windowListOnlyNonMinimizedWindowMenuItemTitle"};
inline constexpr TextKey kOnlyHiddenItem{"windowListOnlyHiddenWindowMenuItemTitle"};
inline constexpr TextKey kOnlyNonHiddenItem{"windowListOnlyNonHiddenWindowMenuItemTitle"};
inline constexpr TextKey kOnlyMainItem{"windowListOnlyMainWindowMenuItemTitle"};
inline constexpr TextKey kOnlyNormalItem{"windowListOnlyNormalWindowMenuItemTitle"};
inline constexpr TextKey kExcludeChildItem{"windowListExcludeChildWindowMenuItemTitle"};
inline constexpr TextKey kExcludeUtilityItem{"windowListExcludeUtilityPanelMenuItemTitle"};
inline constexpr TextKey kRestoreDefaultItem{"windowListRestoreDefaultMenuItemTitle"};
inline constexpr TextKey kSaveDefaultItem{"windowListSaveDefaultMenuItemTitle"};

inline std::vector<TextKey> listMenuTextKeys() {
  return {kSetFavorite,       kClearFavorite,        kScreenShotItem,
          kMoveSpacesItem,    kExcludeWindow,        kExcludeShowDesktop,
          kExcludeApp,        kExcludeAppFormat,     kDeleteItem,
          kShowController,    kHideController,       kApp,
          kDisableAppFormat,  kEnableAppFormat,      kMinimizeWindow,
          kDeminimizeWindow,  kCloseWindowItem,      kHide,
          kHideAppFormat,     kShowAppFormat,        kQuit,
          kQuitAppFormat,     kMoveBetweenSpaces,    kExclusionSettingsItem,
          kOnlyMinimizedItem, kOnlyNonMinimizedItem, kOnlyHiddenItem,
          kOnlyNonHiddenItem, kOnlyMainItem,         kOnlyNormalItem,
          kExcludeChildItem,  kExcludeUtilityItem,   kRestoreDefaultItem,
          kSaveDefaultItem};
}
}  // namespace texts

// The items of the item menu, in their order.
enum class ItemMenuEntry {
  Favorite,
  ScreenShot,
  MoveSpaces,
  ExcludeWindow,
  ExcludeApplication,
  DeleteItem,
  EnableDisableController,
  ControlPutExclude,
  Minimize,
  Close,
  Hide,
  Quit,
  ExclusionSettings,  // closes the list and opens the settings at the list's exclusion page
};

struct ItemMenuLine {
  ItemMenuEntry entry;
  core::TextKey title;
  std::string argument;  // fills the title's "%@" (the application's name), plain text
  std::int32_t tag = 0;
  bool enabled = false;
};

// What the item menu reads when it opens.
struct ItemMenuFacts {
  const WindowListWindowRecord* record = nullptr;  // the selected window, none without a selection
  bool isFavorite = false;                         // the record is this opening's favourite
  bool openingHasFavorite = false;
  std::string preferencesIdentifier;  // the settings application's bundle identifier
  bool minimizeButtonEnabled = false, closeButtonEnabled = false, moveSpacesButtonEnabled = false;
  bool accessory = false;          // the window's application is an accessory one
  bool controlsExcluded = false;   // its path is on the list of applications without controls
  bool controllerEnabled = false;  // FlagWindowListEnableController
};

std::vector<ItemMenuLine> itemMenuLines(const ItemMenuFacts& facts);

// The title's text with its "%@" filled.
std::string itemMenuTitle(const ItemMenuLine& line);

// One entry of the move-to-space menu.
struct MoveSpaceLine {
  bool separator = false;
  bool header = false;        // the title entry above the spaces (a menu opened by key or gesture)
  bool currentEntry = false;  // the first entry: the current space
  std::string title;
  std::uint64_t spaceID = 0;  // 0 for the current-space entry
  std::string key;            // "1" to "9", "0"; empty without
  platform::ModifierFlags keyModifiers = 0;
  bool activeMark = false;  // the space is its display's current one
  bool enabled = false;
};

struct MoveSpaceFacts {
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  std::vector<std::uint64_t> windowSpaces;  // the spaces the selected window is on
  bool movable = false;                     // the selected window can be moved
  bool movableToCurrent = false;
  std::uint64_t nowSpaceID = 0;
  std::map<std::int32_t, std::int32_t> displayNumbers;  // display id to the number the list shows
  bool withKeys = false;
  platform::ModifierFlags hotKeyModifiers = 0;  // the keys' modifiers when the list was opened by its hot key
  bool withHeader = false;
};

std::vector<MoveSpaceLine> moveSpaceLines(const MoveSpaceFacts& facts);

// The conditions menu's entries, in their order. The four minimised and hidden entries stand in
// for their segmented controls; they are checked from the conditions only while their control is
// hidden (a shown control speaks for itself).
enum class ConditionMenuEntry {
  OnlyMinimized,
  OnlyNonMinimized,
  OnlyHidden,
  OnlyNonHidden,
  OnlyMain,
  OnlyNormal,
  ExcludeChild,
  ExcludeUtility,
  RestoreDefault,
  SaveDefault,
};
struct ConditionMenuLine {
  ConditionMenuEntry entry;
  core::TextKey title;
  bool checkable = true;
  bool checked = false;
  bool separatorBefore = false;
};
std::vector<ConditionMenuLine> conditionMenuLines(const ListConditions& conditions, bool minimizedControlShown,
                                                  bool hiddenControlShown);

// The check marks of a space or application overflow menu as it opens: the entry whose tag is the
// last segment's is checked, every other one not.
std::vector<bool> overflowMenuChecks(const FilterControlModel& control);

// Whether the order pop-up's item `tag` shows in its menu: a hidden order shows only while the menu
// is open and it is the current one.
bool orderItemShown(const OrderPopUp& popUp, std::int64_t tag, std::optional<std::int64_t> current, bool menuOpen);

}  // namespace window_list
