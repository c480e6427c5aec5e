// list_state.h: the window list's state kept in the settings: the filter bar's controls as the list
// saves and restores them (the current set at quit and after an import, the default set on demand),
// the favourite window's stored form and the settings application's favourite message, the
// recent-use section thresholds and the order pop-up's items. Pure rules over plain values and the
// settings store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/order/list_conditions.h"
#include "features/window_list/order/opening_placement.h"
#include "platform/plist_value.h"

namespace platform {
class SettingsStore;
}

namespace window_list {

// The filter bar's controls, as far as the saved state reaches them.
struct FilterBar {
  bool onlyMainWindow = false;
  bool onlyNormalWindow = false;
  bool excludeChildWindow = true;
  bool excludeUtilityPanel = true;
  std::int32_t minimizedIndex = -1;  // selected segment, -1 none
  std::int32_t hiddenIndex = -1;
  std::int32_t orderTag = 0;  // the selected order item's tag
  // The space and application segments: their tags (and the application segments' tool tips) and
  // the selected index.
  std::vector<std::int64_t> spaceTags{0, -1};
  std::int32_t spaceSelected = 0;
  struct AppSegment {
    std::int64_t tag = 0;
    std::string toolTip;
  };
  std::vector<AppSegment> appSegments{{0, ""}, {-1, ""}};
  std::int32_t appSelected = 0;
  std::int64_t selectedSpaceTag() const;
  std::int64_t selectedAppTag() const;
};

// Sets the conditions' four flags, two indexes and order on the controls (an opening, a load).
void applyToFilterBar(const ListConditions& conditions, FilterBar& bar);

// ---- the current set
// Writes the four flags, the two indexes and the order from `bar` and the space and application
// from `selection`; a value equal to its registered default is removed instead.
void saveCurrentSet(platform::SettingsStore& store, const FilterBar& bar, const ListConditions& selection);

// ---- the default set
// Puts the default set into the controls. `appName` gives a bundle path's display name without its
// extension; `activeAppName` is the active application's.
void restoreDefaultSet(const platform::SettingsStore& store, FilterBar& bar, const std::string& home,
                       const std::function<std::string(const std::string&)>& appName, const std::string& activeAppName);
// Writes the controls into the default set; a selected application is found by its pid among
// `records` (the windows of this opening).
void saveDefaultSet(platform::SettingsStore& store, const FilterBar& bar,
                    const std::vector<WindowListWindowRecord>& records, const std::string& home);

// ---- the favourite window
// Abbreviates a path inside `home` to "~".
std::string abbreviateTilde(const std::string& path, const std::string& home);
// The favourite stored as "FavoriteWindowDict" when it has a path and a title and a file exists at
// the path (tilde expanded).
std::optional<FavoriteWindow> loadFavorite(const platform::SettingsStore& store, const std::string& home,
                                           const std::function<bool(const std::string&)>& exists);
// After an import: the stored favourite replaces the one in memory, which keeps its element when
// path and title are unchanged.
std::optional<FavoriteWindow> reloadFavorite(const std::optional<FavoriteWindow>& current,
                                             const platform::SettingsStore& store, const std::string& home,
                                             const std::function<bool(const std::string&)>& exists);
void saveFavorite(platform::SettingsStore& store, const std::optional<FavoriteWindow>& favorite,
                  const std::string& home);

// The settings application's favourite message, checked: nothing when its payload is malformed.
struct FavoriteUpdate {
  enum class Kind { Set, Clear } kind = Kind::Clear;
  std::string path, title;
  std::int32_t pid = 0;
  std::uint32_t windowID = 0;
};
std::optional<FavoriteUpdate> parseFavoriteUpdate(const platform::PlistDictionary& userInfo,
                                                  const std::function<bool(const std::string&)>& exists,
                                                  std::string* why);

// ---- the recent-use sections and the order pop-up
struct RecentUseSeparator {
  double timeInterval = 0;  // exclusive upper bound of the age, seconds
  std::string title;
  bool operator==(const RecentUseSeparator&) const = default;
};
// The eleven thresholds' switches (FlagWindowListOrderActiveSeparate1min ... 1week) read from the
// settings, in that order.
std::vector<bool> separatorSwitches(const platform::SettingsStore& store);
// The settings key of threshold `index` (0 the one minute, 10 the one week).
std::string separatorSwitchKey(std::size_t index);
inline constexpr std::size_t kSeparatorThresholds = 11;
std::vector<RecentUseSeparator> recentUseSeparators(const std::vector<bool>& switches);

struct OrderItem {
  std::int64_t itemTag = 0;
  bool show = true;
  bool operator==(const OrderItem&) const = default;
};
// "WindowListOrderItemList"; nothing when the setting is absent or malformed.
std::optional<std::vector<OrderItem>> readOrderItemList(const platform::SettingsStore& store);
// The registered default list: tags 0, 1, 4, 2, 3, 5, all shown.
std::vector<OrderItem> defaultOrderItemList();

// The order pop-up after the list is applied: its item tags in menu order, the hidden tags and the
// selected tag (nothing selected when no item is left to select).
struct OrderPopUp {
  std::vector<std::int64_t> tags;
  std::vector<std::int64_t> hidden;
  std::optional<std::int64_t> selected;
  bool operator==(const OrderPopUp&) const = default;
};
OrderPopUp arrangeOrderPopUp(OrderPopUp popUp, const std::vector<OrderItem>& list);

// The row mask of the list's items: 1 the active-space icon, 2 the minimised/hidden icon, 4 the
// favourite mark.
std::int32_t rowShowMask(bool activeSpaceIcon, bool minimizedHiddenIcon, bool favoriteIcon);

}  // namespace window_list
