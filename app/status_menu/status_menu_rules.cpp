// status_menu_rules.cpp: see status_menu_rules.h.
#include "app/status_menu/status_menu_rules.h"

#include "app/app_texts.h"
#include "core/localized_format.h"
#include "platform/workspace.h"

namespace app {

namespace {

using platform::PlistValue;

// The first entry of `list` (when it is an array) whose expanded "path" equals `path`.
const PlistValue* findAppListEntry(const PlistValue& list, const std::string& path, const std::string& home) {
  if (path.empty() || list.kind() != PlistValue::Kind::Array) return nullptr;
  for (const PlistValue& entry : list.toArray()) {
    const PlistValue& p = entry["path"];
    if (p.kind() == PlistValue::Kind::String && platform::expandTilde(p.toString(), home) == path) return &entry;
  }
  return nullptr;
}

std::string nameOrAppString(const std::optional<StatusMenuAppTarget>& target) {
  if (target && !target->name.empty()) return target->name;
  return core::localizedString(texts::kAppString);
}

bool hasNameAndPath(const std::optional<StatusMenuAppTarget>& target) {
  return target && !target->name.empty() && !target->path.empty();
}

}  // namespace

bool statusMenuBusy(const StatusMenuState& s) {
  return s.runningOpenWindowList || s.runningHotKeyCycleWindows || s.runningWindowOperationAssist ||
         s.tweakPanelVisible || s.warpPanelVisible;
}

bool statusMenuItemEnabled(StatusMenuItem item, StatusMenuKind menu, const StatusMenuState& s) {
  using I = StatusMenuItem;
  if (!s.launched && item != I::Quit) return false;
  if (s.notBuilt.count(item)) return false;
  switch (menu) {
    case StatusMenuKind::Other: return true;
    case StatusMenuKind::SecondStatusItemMenu: return !statusMenuBusy(s);
    case StatusMenuKind::FavoriteSubmenu:
      switch (item) {
        case I::FavoriteWindow: return s.favoriteRecordExists && s.favoriteHasElement;
        case I::FavoriteWindowReplace: return s.runningOpenWindowList ? s.windowListSelectionMayBeFavorite : true;
        case I::FavoriteWindowClear: return s.favoriteRecordExists;
        default: return true;
      }
    case StatusMenuKind::StatusMenu: break;
  }
  switch (item) {
    case I::WindowList:
    case I::RecentlyMinimizedWindow: return !statusMenuBusy(s);
    case I::DesktopWindows: return !statusMenuBusy(s) && !s.changingWindow;
    case I::WindowOperationAssist:
      // A running split assist leaves its own item enabled.
      return !s.runningOpenWindowList && !s.runningHotKeyCycleWindows && !s.tweakPanelVisible && !s.warpPanelVisible;
    case I::Screenshot: return s.runningOpenWindowList ? s.windowListSelectionHasImage : true;
    case I::ScreenshotWithShadow: return !s.runningOpenWindowList;
    case I::Preferences: return !s.tweakPanelVisible && !s.warpPanelVisible;
    default: return true;
  }
}

PerAppItemValidation validateExclusionItem(const std::string& behaviourTitle,
                                           const std::optional<StatusMenuAppTarget>& target, const PlistValue& list,
                                           const std::string& home) {
  PerAppItemValidation v;
  v.on = target && findAppListEntry(list, target->path, home) != nullptr;
  v.title = behaviourTitle + ": " +
            core::localizedFormat(v.on ? texts::kRemoveExclusionFormat : texts::kAddExclusionFormat,
                                  {nameOrAppString(target)});
  v.enabled = hasNameAndPath(target);
  if (v.enabled) v.target = target;
  return v;
}

PerAppItemValidation validateDockItem(const std::string& dockTitle, const std::optional<StatusMenuAppTarget>& target,
                                      const PlistValue& autoHideDockAppList, bool defaultAutomaticallyHideTheDock,
                                      const std::string& home) {
  PerAppItemValidation v;
  const PlistValue* entry = target ? findAppListEntry(autoHideDockAppList, target->path, home) : nullptr;
  const core::TextKey* format = nullptr;
  bool newOn = false;
  if (entry) {
    newOn = (*entry)["on"].toBool();
    format = newOn ? &texts::kRemoveOnListFormat : &texts::kRemoveOffListFormat;
    v.on = true;
  } else {
    format = defaultAutomaticallyHideTheDock ? &texts::kAddOffListFormat : &texts::kAddOnListFormat;
    newOn = !defaultAutomaticallyHideTheDock;
  }
  v.title = dockTitle + ": " + core::localizedFormat(*format, {nameOrAppString(target)});
  v.enabled = hasNameAndPath(target);
  if (v.enabled) v.target = StatusMenuAppTarget{target->name, target->path, newOn};
  return v;
}

std::string favoriteWindowDisplayText(const std::optional<std::string>& title, const std::string& appDisplayName) {
  const std::string t = title ? *title : std::string("(null)");
  if (t.empty()) return appDisplayName.empty() ? std::string("(Untitled)") : appDisplayName + " - (Untitled)";
  if (t == "(Untitled)" || t == "(null)") return appDisplayName.empty() ? t : appDisplayName + " - " + t;
  return t;
}

const char* appListSettingsKey(AppListKind kind) {
  switch (kind) {
    case AppListKind::NotDeactivateApp: return "NotDeactivateAppList";
    case AppListKind::AutoHideDock: return "AutoHideDockAppList";
    case AppListKind::NotResizeReposition: return "NotResizeRepositionAppList";
  }
  return "";
}

const char* appListReloadNotification(AppListKind kind) {
  switch (kind) {
    case AppListKind::NotDeactivateApp: return "Zentile.reinitializeInDeactivateApp";
    case AppListKind::AutoHideDock: return "Zentile.reinitializeInHideShowDock";
    case AppListKind::NotResizeReposition: return "Zentile.reinitializeInAutoResizeReposition";
  }
  return "";
}

std::optional<platform::PlistArray> toggledAppList(AppListKind kind, const PlistValue& current,
                                                   const std::optional<StatusMenuAppTarget>& target,
                                                   const std::string& home) {
  if (!target || target->path.empty()) return std::nullopt;
  if (kind == AppListKind::AutoHideDock && !target->on) return std::nullopt;
  platform::PlistArray list;
  if (current.kind() == PlistValue::Kind::Array) list = current.toArray();
  for (auto it = list.begin(); it != list.end(); ++it) {
    const PlistValue& p = (*it)["path"];
    if (p.kind() == PlistValue::Kind::String && platform::expandTilde(p.toString(), home) == target->path) {
      list.erase(it);  // only the first; later duplicates stay
      return list;
    }
  }
  platform::PlistDictionary entry{{"path", PlistValue::string(platform::abbreviateWithTilde(target->path, home))}};
  if (kind == AppListKind::AutoHideDock) entry.emplace("on", PlistValue::boolean(*target->on));
  if (kind == AppListKind::NotResizeReposition) entry.emplace("reposition", PlistValue::boolean(true));
  list.push_back(PlistValue::dictionary(std::move(entry)));
  return list;
}

}  // namespace app
