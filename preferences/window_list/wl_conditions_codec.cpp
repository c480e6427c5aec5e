// wl_conditions_codec.cpp: see wl_conditions_codec.h.
#include "preferences/window_list/wl_conditions_codec.h"

#include <algorithm>

#include "core/system/system_version_codes.h"

using MyMethod::kSystemVersion11;

namespace preferences {

using platform::PlistValue;

WLConditionKeys windowListConditionKeys(int altType) {
  if (altType != 1 && altType != 2)
    return {"DefaultWindowListOrder",
            "DefaultWindowListSpaceIndex",
            "DefaultWindowListSpaceSelectedTag",
            "DefaultWindowListAppIndex",
            "DefaultWindowListAppSelectedPath",
            "DefaultWindowListMinimizedWindowIndex",
            "DefaultWindowListHiddenWindowIndex",
            "FlagDefaultOnlyMainWindow",
            "FlagDefaultOnlyNormalWindow",
            "FlagDefaultExcludeChildWindow",
            "FlagDefaultExcludeUtilityPanel"};
  const std::string alt = "WindowListAlt" + std::to_string(altType);
  return {alt + "Order",
          alt + "SpaceIndex",
          alt + "SpaceSelectedTag",
          alt + "AppIndex",
          alt + "AppSelectedPath",
          alt + "MinimizedWindowIndex",
          alt + "HiddenWindowIndex",
          "Flag" + alt + "OnlyMainWindow",
          "Flag" + alt + "OnlyNormalWindow",
          "Flag" + alt + "ExcludeChildWindow",
          "Flag" + alt + "ExcludeUtilityPanel"};
}

bool isValidWindowListSpaceTag(std::int64_t tag) { return tag >= 1 || tag == -2; }

bool isValidWindowListFilterIndex(std::int64_t index) { return index >= -1 && index <= 1; }

std::string windowListSpaceSegmentLabel(std::int64_t tag, std::int32_t systemVersion) {
  std::string label = std::to_string(tag);
  if (systemVersion >= kSystemVersion11) label += tag < 10 ? "  " : " ";
  return label;
}

WLOrderItemsLoad loadWindowListOrderItems(const PlistValue& stored) {
  WLOrderItemsLoad load;
  std::vector<int> untaken(std::begin(kWLOrderCodeSequence), std::end(kWLOrderCodeSequence));
  bool dropped = stored.kind() != PlistValue::Kind::Array;
  for (const PlistValue& entry : stored.toArray()) {
    const PlistValue& tag = entry["itemTag"];
    const auto free = std::find(untaken.begin(), untaken.end(), tag.isNumber() ? tag.toInt() : -1);
    if (!tag.isNumber() || free == untaken.end()) {
      dropped = true;
      continue;
    }
    untaken.erase(free);
    WLOrderItem item;
    item.stored = entry.toDictionary();
    item.itemTag = tag.toInt();
    item.show = entry["show"].toBool(true);
    load.items.push_back(std::move(item));
  }
  for (int code : untaken) {
    WLOrderItem item;
    item.itemTag = code;
    item.show = true;
    load.items.push_back(std::move(item));
  }
  const bool anyShown = std::any_of(load.items.begin(), load.items.end(), [](const WLOrderItem& i) { return i.show; });
  if (!anyShown) load.items.front().show = true;
  renumberWindowListOrderItems(load.items);
  load.writeBack = dropped || !untaken.empty() || !anyShown;
  return load;
}

void renumberWindowListOrderItems(std::vector<WLOrderItem>& items) {
  int next = 1;
  for (WLOrderItem& item : items) item.index = item.show ? std::to_string(next++) : std::string();
}

PlistValue windowListOrderItemsValue(const std::vector<WLOrderItem>& items) {
  platform::PlistArray array;
  for (const WLOrderItem& item : items) {
    platform::PlistDictionary entry = item.stored;
    entry["itemTag"] = PlistValue::integer32(static_cast<std::int32_t>(item.itemTag));
    entry["show"] = PlistValue::boolean(item.show);
    array.push_back(PlistValue::dictionary(std::move(entry)));
  }
  return PlistValue::array(std::move(array));
}

}  // namespace preferences
