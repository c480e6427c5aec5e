// list_state.cpp: the list's saved state, the favourite's stored form and the order pop-up.
#include "features/window_list/order/list_state.h"

#include <algorithm>
#include <limits>

#include "core/localization.h"
#include "features/window_list/window_list_texts.h"
#include "platform/settings_store/settings_store.h"

namespace window_list {

using platform::PlistValue;

namespace {

// A value equal to the key's registered default (compared as an integer) is removed, else written.
void putInteger(platform::SettingsStore& store, const std::string& key, std::int64_t value) {
  const PlistValue registered = store.registeredObject(key);
  if (registered.isNumber() && registered.toInt() == value) store.remove(key);
  else store.set(key, PlistValue::integer(value));
}
void putFlag(platform::SettingsStore& store, const std::string& key, bool on) {
  const PlistValue registered = store.registeredObject(key);
  if (registered.isNumber() && registered.toInt() == (on ? 1 : 0)) store.remove(key);
  else store.set(key, PlistValue::boolean(on));
}
void putText(platform::SettingsStore& store, const std::string& key, const std::string& value) {
  const PlistValue registered = store.registeredObject(key);
  if (registered.kind() == PlistValue::Kind::String && registered.toString() == value) store.remove(key);
  else store.set(key, PlistValue::string(value));
}

// The index of the first segment with `tag`, or -1.
template <typename Tags, typename TagOf>
std::int32_t indexOfTag(const Tags& tags, std::int64_t tag, TagOf tagOf) {
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (tagOf(tags[i]) == tag) return static_cast<std::int32_t>(i);
  return -1;
}

// The window-kind switches, the two segment indexes and the order, under the current set's keys
// (`set` empty) or the default set's ("Default").
void putKindsAndOrder(platform::SettingsStore& store, const FilterBar& bar, const std::string& set) {
  putFlag(store, "Flag" + set + "OnlyMainWindow", bar.onlyMainWindow);
  putFlag(store, "Flag" + set + "OnlyNormalWindow", bar.onlyNormalWindow);
  putFlag(store, "Flag" + set + "ExcludeChildWindow", bar.excludeChildWindow);
  putFlag(store, "Flag" + set + "ExcludeUtilityPanel", bar.excludeUtilityPanel);
  putInteger(store, set + "WindowListMinimizedWindowIndex", bar.minimizedIndex);
  putInteger(store, set + "WindowListHiddenWindowIndex", bar.hiddenIndex);
  putInteger(store, set + "WindowListOrder", bar.orderTag);
}

}  // namespace

std::int64_t FilterBar::selectedSpaceTag() const {
  return spaceSelected >= 0 && static_cast<std::size_t>(spaceSelected) < spaceTags.size() ? spaceTags[spaceSelected]
                                                                                          : 0;
}

std::int64_t FilterBar::selectedAppTag() const {
  return appSelected >= 0 && static_cast<std::size_t>(appSelected) < appSegments.size() ? appSegments[appSelected].tag
                                                                                        : 0;
}

void applyToFilterBar(const ListConditions& c, FilterBar& bar) {
  bar.onlyMainWindow = c.onlyMainWindow;
  bar.onlyNormalWindow = c.onlyNormalWindow;
  bar.excludeChildWindow = c.excludeChildWindow;
  bar.excludeUtilityPanel = c.excludeUtilityPanel;
  bar.minimizedIndex = c.minimizedIndex;
  bar.hiddenIndex = c.hiddenIndex;
  bar.orderTag = c.order;
}

void saveCurrentSet(platform::SettingsStore& store, const FilterBar& bar, const ListConditions& selection) {
  putKindsAndOrder(store, bar, "");
  putInteger(store, "WindowListSpaceSelectedTag", selection.spaceSelectedTag);
  putInteger(store, "WindowListAppSelectedTag", selection.appSelectedTag);
  putText(store, "WindowListAppSelectedName", selection.appSelectedName);
}

void restoreDefaultSet(const platform::SettingsStore& store, FilterBar& bar, const std::string& home,
                       const std::function<std::string(const std::string&)>& appName,
                       const std::string& activeAppName) {
  bar.onlyMainWindow = store.boolForKey("FlagDefaultOnlyMainWindow");
  bar.onlyNormalWindow = store.boolForKey("FlagDefaultOnlyNormalWindow");
  bar.excludeChildWindow = store.boolForKey("FlagDefaultExcludeChildWindow");
  bar.excludeUtilityPanel = store.boolForKey("FlagDefaultExcludeUtilityPanel");
  // Passed unchecked, as the segmented control takes them: an index it has not selects none.
  const auto segmentIndex = [](std::int64_t index) { return checkedSegmentIndex(index); };
  bar.minimizedIndex = segmentIndex(store.integerForKey("DefaultWindowListMinimizedWindowIndex"));
  bar.hiddenIndex = segmentIndex(store.integerForKey("DefaultWindowListHiddenWindowIndex"));
  bar.orderTag = static_cast<std::int32_t>(store.integerForKey("DefaultWindowListOrder"));

  const std::int64_t spaceKind = store.integerForKey("DefaultWindowListSpaceIndex");
  if (spaceKind == 2) {
    const std::int32_t found = indexOfTag(bar.spaceTags, store.integerForKey("DefaultWindowListSpaceSelectedTag"),
                                          [](std::int64_t t) { return t; });
    bar.spaceSelected = found >= 0 ? found : 0;
  } else {
    bar.spaceSelected = spaceKind == 1 ? 1 : 0;
  }

  const std::int64_t appKind = store.integerForKey("DefaultWindowListAppIndex");
  bar.appSelected = appKind == 1 ? 1 : 0;
  if (appKind != 2) return;
  const std::string path = expandTilde(store.stringForKey("DefaultWindowListAppSelectedPath"), home);
  if (path.empty()) return;
  const std::string name = appName(path);
  for (std::size_t i = 2; i < bar.appSegments.size(); ++i) {
    if (bar.appSegments[i].toolTip == name) {
      bar.appSelected = static_cast<std::int32_t>(i);
      return;
    }
  }
  bar.appSelected = !name.empty() && activeAppName == name ? 1 : 0;
}

void saveDefaultSet(platform::SettingsStore& store, const FilterBar& bar,
                    const std::vector<WindowListWindowRecord>& records, const std::string& home) {
  putKindsAndOrder(store, bar, "Default");

  const std::int64_t space = bar.selectedSpaceTag();
  std::int64_t spaceKind = 0;
  if (space == -1) {
    spaceKind = 1;
  } else if (space >= 1 || space == -2) {
    spaceKind = 2;
    putInteger(store, "DefaultWindowListSpaceSelectedTag", space);
  }
  putInteger(store, "DefaultWindowListSpaceIndex", spaceKind);

  const std::int64_t app = bar.selectedAppTag();
  std::int64_t appKind = 0;
  if (app == -1) {
    appKind = 1;
  } else if (app >= 1) {
    const auto it = std::find_if(records.begin(), records.end(), [app](const WindowListWindowRecord& r) {
      return static_cast<std::int32_t>(r.pid) == static_cast<std::int32_t>(app);
    });
    if (it != records.end() && !it->path.empty()) {
      appKind = 2;
      putText(store, "DefaultWindowListAppSelectedPath", abbreviateTilde(it->path, home));
    }
  }
  putInteger(store, "DefaultWindowListAppIndex", appKind);
}

std::string abbreviateTilde(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
    return "~" + path.substr(home.size());
  return path;
}

std::optional<FavoriteWindow> loadFavorite(const platform::SettingsStore& store, const std::string& home,
                                           const std::function<bool(const std::string&)>& exists) {
  const PlistValue stored = store.object("FavoriteWindowDict");
  const PlistValue& path = stored["path"];
  const PlistValue& title = stored["title"];
  if (path.kind() != PlistValue::Kind::String || title.kind() != PlistValue::Kind::String) return std::nullopt;
  const std::string expanded = expandTilde(path.toString(), home);
  if (expanded.empty() || !exists(expanded)) return std::nullopt;
  FavoriteWindow favorite;
  favorite.path = expanded;
  favorite.title = title.toString();
  return favorite;
}

std::optional<FavoriteWindow> reloadFavorite(const std::optional<FavoriteWindow>& current,
                                             const platform::SettingsStore& store, const std::string& home,
                                             const std::function<bool(const std::string&)>& exists) {
  const PlistValue stored = store.object("FavoriteWindowDict");
  const PlistValue& path = stored["path"];
  const PlistValue& title = stored["title"];
  if (path.kind() != PlistValue::Kind::String || title.kind() != PlistValue::Kind::String) return std::nullopt;
  if (current && current->path == expandTilde(path.toString(), home) && current->title == title.toString())
    return current;
  return loadFavorite(store, home, exists);
}

void saveFavorite(platform::SettingsStore& store, const std::optional<FavoriteWindow>& favorite,
                  const std::string& home) {
  if (!favorite || favorite->path.empty()) {
    if (!store.storedObject("FavoriteWindowDict").isNone()) store.remove("FavoriteWindowDict");
    return;
  }
  store.set("FavoriteWindowDict",
            PlistValue::dictionary({{"path", PlistValue::string(abbreviateTilde(favorite->path, home))},
                                    {"title", PlistValue::string(favorite->title)}}));
}

std::optional<FavoriteUpdate> parseFavoriteUpdate(const platform::PlistDictionary& userInfo,
                                                  const std::function<bool(const std::string&)>& exists,
                                                  std::string* why) {
  const auto field = [&userInfo](const char* key) -> const PlistValue& {
    static const PlistValue none;
    const auto it = userInfo.find(key);
    return it == userInfo.end() ? none : it->second;
  };
  const auto refuse = [why](const char* reason) -> std::optional<FavoriteUpdate> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const PlistValue& sender = field("sender");
  if (sender.kind() != PlistValue::Kind::String) return refuse("no sender text");
  if (sender.toString() == "clearFavoriteWindow") return FavoriteUpdate{};
  if (sender.toString() != "setFavoriteWindow") return refuse("an unknown sender");
  const PlistValue& path = field("path");
  const PlistValue& title = field("title");
  const PlistValue& pid = field("pid");
  const PlistValue& windowID = field("windowID");
  if (path.kind() != PlistValue::Kind::String || title.kind() != PlistValue::Kind::String)
    return refuse("a path or title that is not text");
  if (path.toString().empty() || !exists(path.toString())) return refuse("a path that names no file");
  const auto isWhole = [](const PlistValue& v) { return v.kind() == PlistValue::Kind::Integer; };
  if (!isWhole(pid) || !isWhole(windowID)) return refuse("a pid or window number that is not a whole number");
  if (pid.toInt() < 1 || pid.toInt() > std::numeric_limits<std::int32_t>::max() || windowID.toInt() < 1 ||
      windowID.toInt() > std::numeric_limits<std::uint32_t>::max())
    return refuse("a pid or window number out of range");
  FavoriteUpdate update;
  update.kind = FavoriteUpdate::Kind::Set;
  update.path = path.toString();
  update.title = title.toString();
  update.pid = static_cast<std::int32_t>(pid.toInt());
  update.windowID = static_cast<std::uint32_t>(windowID.toInt());
  return update;
}

namespace {
struct Threshold {
  const char* key;
  double seconds;
  const char* number;
  core::TextKey unit;
};
// clang-format off
const Threshold kThresholds[] = {
    {"FlagWindowListOrderActiveSeparate1min",   60,     "1",  texts::kMinute},
    {"FlagWindowListOrderActiveSeparate3min",   180,    "3",  texts::kMinutes},
    {"FlagWindowListOrderActiveSeparate10min",  600,    "10", texts::kMinutes},
    {"FlagWindowListOrderActiveSeparate30min",  1800,   "30", texts::kMinutes},
    {"FlagWindowListOrderActiveSeparate1hour",  3600,   "1",  texts::kHour},
    {"FlagWindowListOrderActiveSeparate2hour",  7200,   "2",  texts::kHours},
    {"FlagWindowListOrderActiveSeparate6hour",  21600,  "6",  texts::kHours},
    {"FlagWindowListOrderActiveSeparate12hour", 43200,  "12", texts::kHours},
    {"FlagWindowListOrderActiveSeparate1day",   86400,  "1",  texts::kDay},
    {"FlagWindowListOrderActiveSeparate2day",   172800, "2",  texts::kDays},
    {"FlagWindowListOrderActiveSeparate1week",  604800, "1",  texts::kWeek},
};
// clang-format on
}  // namespace

std::string separatorSwitchKey(std::size_t index) {
  return index < std::size(kThresholds) ? kThresholds[index].key : "";
}

std::vector<bool> separatorSwitches(const platform::SettingsStore& store) {
  std::vector<bool> switches;
  for (const Threshold& t : kThresholds) {
    const PlistValue v = store.object(t.key);
    switches.push_back(v.isNone() ? true : v.toBool());
  }
  return switches;
}

std::vector<RecentUseSeparator> recentUseSeparators(const std::vector<bool>& switches) {
  std::vector<RecentUseSeparator> separators;
  std::string label = core::localizedString(texts::kNow);
  for (std::size_t i = 0; i < std::size(kThresholds); ++i) {
    if (i >= switches.size() || !switches[i]) continue;
    separators.push_back({kThresholds[i].seconds, label});
    label = std::string(kThresholds[i].number) + core::localizedString(kThresholds[i].unit);
  }
  separators.push_back({std::numeric_limits<double>::max(), label});
  return separators;
}

std::optional<std::vector<OrderItem>> readOrderItemList(const platform::SettingsStore& store) {
  const PlistValue stored = store.object("WindowListOrderItemList");
  if (stored.kind() != PlistValue::Kind::Array) return std::nullopt;
  std::vector<OrderItem> list;
  for (const PlistValue& entry : stored.toArray()) {
    if (!entry["itemTag"].isNumber()) return std::nullopt;
    list.push_back({entry["itemTag"].toInt(), entry["show"].toBool(true)});
  }
  return list;
}

std::vector<OrderItem> defaultOrderItemList() {
  return {{0, true}, {1, true}, {4, true}, {2, true}, {3, true}, {5, true}};
}

OrderPopUp arrangeOrderPopUp(OrderPopUp popUp, const std::vector<OrderItem>& list) {
  std::optional<std::int64_t> remembered = popUp.selected;
  std::optional<std::int64_t> fallback;
  popUp.selected.reset();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const OrderItem& entry = list[i];
    if (!fallback && entry.show) fallback = entry.itemTag;
    const auto at = std::find(popUp.tags.begin(), popUp.tags.end(), entry.itemTag);
    if (at == popUp.tags.end()) continue;
    popUp.tags.erase(at);
    popUp.tags.insert(popUp.tags.begin() + static_cast<std::ptrdiff_t>(std::min(i, popUp.tags.size())), entry.itemTag);
    const auto hidden = std::find(popUp.hidden.begin(), popUp.hidden.end(), entry.itemTag);
    if (!entry.show && hidden == popUp.hidden.end()) popUp.hidden.push_back(entry.itemTag);
    if (entry.show && hidden != popUp.hidden.end()) popUp.hidden.erase(hidden);
    if (remembered == entry.itemTag && !entry.show) remembered.reset();
  }
  const auto exists = [&popUp](std::int64_t tag) {
    return std::find(popUp.tags.begin(), popUp.tags.end(), tag) != popUp.tags.end();
  };
  if (remembered && exists(*remembered)) popUp.selected = remembered;
  else if (fallback && exists(*fallback)) popUp.selected = fallback;
  return popUp;
}

std::int32_t rowShowMask(bool activeSpaceIcon, bool minimizedHiddenIcon, bool favoriteIcon) {
  return (activeSpaceIcon ? 1 : 0) + (minimizedHiddenIcon ? 2 : 0) + (favoriteIcon ? 4 : 0);
}

}  // namespace window_list
