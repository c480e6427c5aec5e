// wl_conditions_codec.h: the stored forms the list conditions editor reads and writes, and the
// rules it applies to them: the keys of one set of list conditions (the default set or an
// alternative hot key's), the valid chosen-space tags and filter indexes, the label of the chosen
// desktop, and the order items of the list's order pop-up ("WindowListOrderItemList": an array of
// {"itemTag" order code 0-5, "show"}; each code once, at least one shown), repaired on load. The
// window list reads the same keys when it opens. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plist_value.h"

namespace preferences {

// The eleven keys of one set: `altType` 0 the default set, 1 or 2 an alternative hot key's.
struct WLConditionKeys {
  std::string order, spaceIndex, spaceSelectedTag, appIndex, appSelectedPath, minimizedIndex, hiddenIndex;
  std::string onlyMainWindow, onlyNormalWindow, excludeChildWindow, excludeUtilityPanel;
};
WLConditionKeys windowListConditionKeys(int altType);

// The order codes in the sequence of the registered default: recent use, space, application in
// order of activation, application name, window title, fixed.
inline constexpr int kWLOrderCodeSequence[6] = {0, 1, 4, 2, 3, 5};

// A chosen space is a desktop number from 1 up, or -2 for the full-screen spaces.
bool isValidWindowListSpaceTag(std::int64_t tag);
// The minimised and hidden filters: -1 none, 0 only those windows, 1 none of them.
bool isValidWindowListFilterIndex(std::int64_t index);
// Segment 2's label for desktop `tag` (1 up): from the newer systems on padded to the width of
// two digits and a blank ("7  ", "12 "), else the bare number.
std::string windowListSpaceSegmentLabel(std::int64_t tag, std::int32_t systemVersion);

// One order item in memory: the stored dictionary (unknown keys carried along), its code, whether
// it is shown and its number among the shown items ("" while hidden).
struct WLOrderItem {
  platform::PlistDictionary stored;
  std::int64_t itemTag = 0;
  bool show = true;
  std::string index;
  bool operator==(const WLOrderItem&) const = default;
};

struct WLOrderItemsLoad {
  std::vector<WLOrderItem> items;
  bool writeBack = false;  // the stored list was repaired and must be written
};

// Reads the stored list: an entry that is not a dictionary, has no numeric code, a code outside 0-5
// or one already taken is dropped; the missing codes are appended, shown, in the default's sequence;
// when none is shown the first is switched on. A value that is not an array counts as empty. An
// entry without "show" counts as shown, as the window list reads it.
WLOrderItemsLoad loadWindowListOrderItems(const platform::PlistValue& stored);
// Numbers the shown items "1", "2", ... in sequence; hidden ones get "".
void renumberWindowListOrderItems(std::vector<WLOrderItem>& items);
// The stored form of the list.
platform::PlistValue windowListOrderItemsValue(const std::vector<WLOrderItem>& items);

}  // namespace preferences
