#include "features/window_list/order/list_conditions.h"

#include "platform/settings_store/settings_store.h"
#include "settings/preferences_controller.h"

namespace window_list {

ConditionSource chooseConditionSource(const OpeningFacts& f) {
  // A window chosen in the previous-window panel (when its conditions are to match) or in a hot
  // corner's previous-window tooltip brings the previous-window switcher's conditions along.
  const bool hotCorner = f.senderCode == 4 || f.senderCode == 7;
  if ((hotCorner || (f.fromPreviousWindowPanel && f.previousWindowMatchListConditions)) &&
      f.previousWindowSelectedWindowID > 0)
    return ConditionSource::PreviousWindow;
  if (f.altType == 1 && f.alt1ListConditions) return ConditionSource::Alt1;
  if (f.altType == 2 && f.alt2ListConditions) return ConditionSource::Alt2;
  if (f.returnDefaultValues) return ConditionSource::Default;
  return ConditionSource::KeepLast;
}

ListConditions previousWindowConditions(const PreviousWindowFlags& p) {
  ListConditions c;
  c.onlyMainWindow = p.onlyMainWindow;
  c.onlyNormalWindow = p.onlyNormalWindow;
  c.excludeChildWindow = p.excludeChildWindow;
  c.excludeUtilityPanel = p.excludeUtilityPanel;
  c.minimizedIndex = p.excludeMinimizedWindow ? 1 : -1;
  c.hiddenIndex = p.excludeHiddenWindow ? 1 : -1;
  c.order = 0;
  c.spaceSelectedTag = p.onlyActiveSpaceWindow ? -1 : 0;
  c.appSelectedTag = p.onlyActiveAppWindow ? -1 : 0;
  return c;
}

std::int32_t checkedSegmentIndex(std::int64_t index) {
  return index == -1 || index == 0 || index == 1 ? static_cast<std::int32_t>(index) : -1;
}

std::string expandTilde(const std::string& path, const std::string& home) {
  if (path == "~") return home;
  if (path.rfind("~/", 0) == 0) return home + path.substr(1);
  return path;
}

ListConditions applyConditionSet(const ConditionSet& set, const std::string& home,
                                 const std::function<std::string(const std::string&)>& appName) {
  ListConditions c;
  c.onlyMainWindow = set.onlyMainWindow;
  c.onlyNormalWindow = set.onlyNormalWindow;
  c.excludeChildWindow = set.excludeChildWindow;
  c.excludeUtilityPanel = set.excludeUtilityPanel;
  c.minimizedIndex = checkedSegmentIndex(set.minimizedIndex);
  c.hiddenIndex = checkedSegmentIndex(set.hiddenIndex);
  c.order = set.order;
  c.spaceSelectedTag = set.spaceKind == 2 ? set.spaceTag : set.spaceKind == 1 ? -1 : 0;
  if (set.appKind == 1) {
    c.appSelectedTag = -1;
  } else if (set.appKind == 2) {
    const std::string path = expandTilde(set.appPath, home);
    if (!path.empty()) {
      // Matched to a pid by name during the gathering.
      c.appSelectedTag = -2;
      c.appSelectedName = appName(path);
    }
  }
  return c;
}

ConditionSet readConditionSet(const settings::PreferencesController& p, StoredSet which) {
  ConditionSet s;
  switch (which) {
    case StoredSet::Default:
      s = {p.FlagDefaultOnlyMainWindow(),
           p.FlagDefaultOnlyNormalWindow(),
           p.FlagDefaultExcludeChildWindow(),
           p.FlagDefaultExcludeUtilityPanel(),
           p.DefaultWindowListMinimizedWindowIndex(),
           p.DefaultWindowListHiddenWindowIndex(),
           p.DefaultWindowListOrder(),
           p.DefaultWindowListSpaceIndex(),
           p.DefaultWindowListSpaceSelectedTag(),
           p.DefaultWindowListAppIndex(),
           p.DefaultWindowListAppSelectedPath()};
      break;
    case StoredSet::Alt1:
      s = {p.FlagWindowListAlt1OnlyMainWindow(),
           p.FlagWindowListAlt1OnlyNormalWindow(),
           p.FlagWindowListAlt1ExcludeChildWindow(),
           p.FlagWindowListAlt1ExcludeUtilityPanel(),
           p.WindowListAlt1MinimizedWindowIndex(),
           p.WindowListAlt1HiddenWindowIndex(),
           p.WindowListAlt1Order(),
           p.WindowListAlt1SpaceIndex(),
           p.WindowListAlt1SpaceSelectedTag(),
           p.WindowListAlt1AppIndex(),
           p.WindowListAlt1AppSelectedPath()};
      break;
    case StoredSet::Alt2:
      s = {p.FlagWindowListAlt2OnlyMainWindow(),
           p.FlagWindowListAlt2OnlyNormalWindow(),
           p.FlagWindowListAlt2ExcludeChildWindow(),
           p.FlagWindowListAlt2ExcludeUtilityPanel(),
           p.WindowListAlt2MinimizedWindowIndex(),
           p.WindowListAlt2HiddenWindowIndex(),
           p.WindowListAlt2Order(),
           p.WindowListAlt2SpaceIndex(),
           p.WindowListAlt2SpaceSelectedTag(),
           p.WindowListAlt2AppIndex(),
           p.WindowListAlt2AppSelectedPath()};
      break;
  }
  return s;
}

PreviousWindowFlags readPreviousWindowFlags(const settings::PreferencesController& p) {
  return {p.FlagHotKeyPreviousWindowOnlyMainWindow(),         p.FlagHotKeyPreviousWindowOnlyNormalWindow(),
          p.FlagHotKeyPreviousWindowExcludeChildWindow(),     p.FlagHotKeyPreviousWindowExcludeUtilityPanel(),
          p.FlagHotKeyPreviousWindowExcludeMinimizedWindow(), p.FlagHotKeyPreviousWindowExcludeHiddenWindow(),
          p.FlagHotKeyPreviousWindowOnlyActiveSpaceWindow(),  p.FlagHotKeyPreviousWindowOnlyActiveAppWindow()};
}

ListConditions loadCurrentSet(const platform::SettingsStore& store) {
  ListConditions c;
  c.onlyMainWindow = store.boolForKey("FlagOnlyMainWindow");
  c.onlyNormalWindow = store.boolForKey("FlagOnlyNormalWindow");
  c.excludeChildWindow = store.boolForKey("FlagExcludeChildWindow");
  c.excludeUtilityPanel = store.boolForKey("FlagExcludeUtilityPanel");
  c.minimizedIndex = checkedSegmentIndex(store.integerForKey("WindowListMinimizedWindowIndex"));
  c.hiddenIndex = checkedSegmentIndex(store.integerForKey("WindowListHiddenWindowIndex"));
  c.order = static_cast<std::int32_t>(store.integerForKey("WindowListOrder"));
  c.spaceSelectedTag = store.integerForKey("WindowListSpaceSelectedTag");
  c.appSelectedTag = store.integerForKey("WindowListAppSelectedTag");
  c.appSelectedName = store.stringForKey("WindowListAppSelectedName");
  return c;
}

std::optional<ListConditions> conditionsAtOpening(const OpeningFacts& facts, const settings::PreferencesController& p,
                                                  const std::string& home,
                                                  const std::function<std::string(const std::string&)>& appName) {
  OpeningFacts f = facts;
  f.previousWindowMatchListConditions = p.FlagWindowListPreviousWindowMatchListConditions();
  f.alt1ListConditions = p.FlagWindowListAlt1ListConditions();
  f.alt2ListConditions = p.FlagWindowListAlt2ListConditions();
  f.returnDefaultValues = p.FlagWindowListReturnDefaultValues();
  switch (chooseConditionSource(f)) {
    case ConditionSource::PreviousWindow: return previousWindowConditions(readPreviousWindowFlags(p));
    case ConditionSource::Alt1: return applyConditionSet(readConditionSet(p, StoredSet::Alt1), home, appName);
    case ConditionSource::Alt2: return applyConditionSet(readConditionSet(p, StoredSet::Alt2), home, appName);
    case ConditionSource::Default: return applyConditionSet(readConditionSet(p, StoredSet::Default), home, appName);
    case ConditionSource::KeepLast: break;
  }
  return std::nullopt;
}

}  // namespace window_list
