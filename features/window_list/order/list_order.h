// list_order.h: the six orders of the open window list (their sort keys), the recent-use
// boundaries, and the arrangement: sorting the items and cutting them into titled sections, with
// each item's index path. Pure rules over the items; the texts come from the string table and the
// running applications' names and icons through SectionFacts. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QString>

#include "ui/list_rows.h"

#include "features/window_list/order/list_item.h"
#include "features/window_list/order/list_state.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace window_list {

enum OrderCode : std::int32_t {
  kOrderRecentUse = 0,
  kOrderSpace = 1,
  kOrderApplicationName = 2,
  kOrderTitle = 3,
  kOrderApplicationActive = 4,
  kOrderFixed = 5,
};

struct OrderSettings {
  bool activeSeparate = true;
  std::int32_t spaceFirstActive = 1;  // 1 current space, then shown spaces; -1 current space only
  bool spaceBottomMinimizedHidden = true;
  bool spaceSeparate = true;
  bool appNameFirstActive = true;
  bool appNameBottomMinimized = true;
  bool appNameSeparate = true;
  bool appActiveBottomMinimized = true;
  bool appActiveSeparate = true;
};

OrderSettings readOrderSettings(const settings::PreferencesController& prefs);

enum class SortKey {
  Desktop,
  NowSpace,
  OnCurrentSpace,
  SpaceIndexNumber,
  Hidden,
  Minimized,
  Date,
  ActiveApp,
  Owner,
  Pid,
  ItemTitle,
  AppDate,
  AddIndex
};
struct SortDescriptor {
  SortKey key;
  bool ascending = true;
  bool operator==(const SortDescriptor&) const = default;
};

std::vector<SortDescriptor> sortKeysFor(std::int32_t order, const OrderSettings& settings);
bool isSeparated(std::int32_t order, const OrderSettings& settings);

struct WindowListSection {
  std::int32_t tag = 0;  // 0 recent use or Show Desktop, 1 a space, 2 or 4 an application
  QString title;
  std::optional<QString> subTitle;
  bool activeSpace = false;
  QImage icon;
  std::size_t count = 0;
};

// What a section's header shows.
ui::ListHeaderContent listHeaderContent(const WindowListSection& section);

// What the sections need from outside the items.
struct SectionFacts {
  double listDate = 0;  // when the list opened
  const std::vector<RecentUseSeparator>* separators = nullptr;
  std::map<std::int32_t, std::int32_t> displayNumbers;       // by screen id; empty unless 2+ displays with spaces
  std::function<QString(std::int32_t pid)> applicationName;  // empty when the process no longer runs
  ListIconSource* icons = nullptr;
};

// The arrangement's own state across rearrangements of one opening: each record's recent-use
// bucket, fixed at its first sectioning.
struct ArrangeMemory {
  std::unordered_map<const WindowListWindowRecord*, std::size_t> dateIndex;
};

// Sorts `items` for `order`, rebuilds `sections` (nothing when not separated or empty) and writes
// every item's index path. Items equal on every key keep their previous order.
void arrangeItems(std::vector<WindowListItem>& items, std::optional<std::vector<WindowListSection>>& sections,
                  std::int32_t order, const OrderSettings& settings, const SectionFacts& facts, ArrangeMemory& memory);

// One pending entry of the saved fixed order ("WindowListArrayAddIndexList"): the window by owner
// and title, and its saved place counted from 1.
struct AddIndexEntry {
  std::string owner;
  std::string title;
  std::uint64_t index = 0;
  bool operator==(const AddIndexEntry&) const = default;
};

// Applies the saved fixed order after an opening: each pending entry moves the first matching
// window whose place is later than the saved one (in the shared window list, or among Zentile's own
// panels) to the saved place, in the shared list, the gathered records and the items. Applied
// entries leave `pending`; the others wait for a later opening. A window only ever moves earlier.
void applySavedFixedOrder(core::Model& model, std::vector<AddIndexEntry>& pending,
                          std::vector<WindowListWindowRecord>& records, std::vector<WindowListItem>& items);

// Only the sort, for the benchmarks and the order change.
void sortItems(std::vector<WindowListItem>& items, const std::vector<SortDescriptor>& keys);

}  // namespace window_list
