// status_menu_rules.h: the rules of the status menu, apart from any menu toolkit: when each item is
// enabled, the titles, check marks and targets of the per-application items and of the favourite
// window item, and the per-application list toggle behind those items. The Qt menu asks these
// when it opens and when an item is chosen; tests check them as tables. Pure; any thread.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/plist_value.h"

namespace app {

// The items the rules know; Other stands for any item without a rule of its own.
enum class StatusMenuItem {
  WindowList,
  DesktopWindows,
  WindowOperationAssist,
  FavoriteWindowSuper,
  RecentlyMinimizedWindow,
  Screenshot,
  ScreenshotWithShadow,
  DeactivateApp,
  DeactivateAppExclusion,
  Dock,
  DockOnOff,
  AutoResizeReposition,
  AutoResizeRepositionExclusion,
  Preferences,
  Quit,
  FavoriteWindow,
  FavoriteWindowReplace,
  FavoriteWindowClear,
  SendWindowToBack,
  About,
  Other,
};

// The menu an item sits in.
enum class StatusMenuKind { StatusMenu, FavoriteSubmenu, SecondStatusItemMenu, Other };

// What the enabled states depend on, read when the menu validates.
struct StatusMenuState {
  bool launched = true;
  bool runningOpenWindowList = false;
  bool runningHotKeyCycleWindows = false;
  bool runningWindowOperationAssist = false;
  bool tweakPanelVisible = false;
  bool warpPanelVisible = false;
  bool changingWindow = false;
  // The platform has a Dock (X11 has none): the Dock's per-application submenu shows only then.
  bool dockPresent = true;
  // Windows cast shadows (X11 windows do not): the screenshot with shadow shows only then.
  bool windowShadows = true;
  // The open window list's answers: its selected item has an image; its selected window may become
  // the favourite window.
  bool windowListSelectionHasImage = false;
  bool windowListSelectionMayBeFavorite = false;
  // The favourite window record exists; it holds the window's element (the window was found).
  bool favoriteRecordExists = false;
  bool favoriteHasElement = false;
  // Items of features this program does not have yet: always disabled.
  std::set<StatusMenuItem> notBuilt;
};

// The window list, the desktop-windows overlay or split assist runs, or the tweak or warp panel shows.
bool statusMenuBusy(const StatusMenuState& s);

// Whether `item` in `menu` is enabled. Per-application items are enabled only with a target; this
// rule does not see it, so their full validation is validateExclusionItem / validateDockItem.
bool statusMenuItemEnabled(StatusMenuItem item, StatusMenuKind menu, const StatusMenuState& s);

// The application that was frontmost when the status menu opened; "on" only on the Dock item.
struct StatusMenuAppTarget {
  std::string name, path;
  std::optional<bool> on;
  bool operator==(const StatusMenuAppTarget&) const = default;
};

struct PerAppItemValidation {
  std::string title;
  bool on = false;  // the check mark
  bool enabled = false;
  std::optional<StatusMenuAppTarget> target;  // the item's represented object afterwards
};

// `target` is what the menu's opening left on the item (nothing when the application had no name
// or path). An entry matches when its "path", with "~" expanded to `home`, equals the path.
PerAppItemValidation validateExclusionItem(const std::string& behaviourTitle,
                                           const std::optional<StatusMenuAppTarget>& target,
                                           const platform::PlistValue& list, const std::string& home);
PerAppItemValidation validateDockItem(const std::string& dockTitle, const std::optional<StatusMenuAppTarget>& target,
                                      const platform::PlistValue& autoHideDockAppList,
                                      bool defaultAutomaticallyHideTheDock, const std::string& home);

// The favourite item's text before shortening: `title` (nothing: no stored title) and the display
// name of the application's path without extension (empty when unknown).
std::string favoriteWindowDisplayText(const std::optional<std::string>& title, const std::string& appDisplayName);

// The per-application lists the toggle changes.
enum class AppListKind { NotDeactivateApp, AutoHideDock, NotResizeReposition };
const char* appListSettingsKey(AppListKind kind);
const char* appListReloadNotification(AppListKind kind);

// The list after toggling `target`'s application: the first entry whose expanded path equals the
// target's path is removed, else a new entry (tilde-abbreviated path; "on" for the Dock list,
// "reposition" YES for the resize list) is appended. A stored value that is not an array counts as
// an empty list. Nothing when the target has no path, or (Dock list) no "on".
std::optional<platform::PlistArray> toggledAppList(AppListKind kind, const platform::PlistValue& current,
                                                   const std::optional<StatusMenuAppTarget>& target,
                                                   const std::string& home);

}  // namespace app
