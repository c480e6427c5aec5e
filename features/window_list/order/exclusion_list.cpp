// exclusion_list.cpp: adding to the window list's exclusion entries.
#include "features/window_list/order/exclusion_list.h"

#include "platform/workspace.h"

namespace window_list {

using platform::PlistValue;

PlistValue exclusionEntryValue(const ExclusionEntry& entry, const std::string& home) {
  return PlistValue::dictionary({{"path", PlistValue::string(platform::abbreviateWithTilde(entry.path, home))},
                                 {"title", PlistValue::string(entry.title)},
                                 {"all", PlistValue::boolean(entry.all)},
                                 {"utility", PlistValue::boolean(entry.utility)}});
}

bool sameExclusionEntry(const PlistValue& stored, const ExclusionEntry& entry, const std::string& home) {
  if (stored.kind() != PlistValue::Kind::Dictionary) return false;
  return platform::expandTilde(stored["path"].toString(), home) == platform::expandTilde(entry.path, home) &&
         stored["title"].toString() == entry.title && stored["all"].toBool() == entry.all &&
         stored["utility"].toBool() == entry.utility;
}

bool addExclusionEntry(platform::SettingsStore& store, const ExclusionEntry& entry, const std::string& home) {
  platform::PlistArray list = store.value("NotWindowListAppTitleList").toArray();
  for (const PlistValue& stored : list)
    if (sameExclusionEntry(stored, entry, home)) return false;
  list.push_back(exclusionEntryValue(entry, home));
  store.set("NotWindowListAppTitleList", PlistValue::array(std::move(list)));
  store.synchronize();
  return true;
}

}  // namespace window_list
