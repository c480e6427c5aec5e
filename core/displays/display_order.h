// display_order.h: the user's multi-display order ("TagMultiDisplayOrder"). Every feature that lists
// displays (window list, desktop windows, window operations, pointer warp, tweak, split assist)
// sorts its display records with the same two sort keys: "screenOriginX" (the frame's left edge)
// and "screenOriginY" (its top edge in screen coordinates, y up), each rounded to a multiple of 10
// points so that almost aligned displays sort as aligned. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"
#include "platform/screens.h"

namespace MyMethod {

inline constexpr const char* kScreenOriginXKey = "screenOriginX";
inline constexpr const char* kScreenOriginYKey = "screenOriginY";

// One sort key of a display record and its direction; numbers compare in their natural order.
struct SortDescriptor {
  std::string key;
  bool ascending = true;
  bool operator==(const SortDescriptor&) const = default;
};

// The two sort descriptors of an order code: 1 and anything above 8 "screenOriginX" ascending then
// "screenOriginY" descending (left to right, then top to bottom), 2-8 as the other readings of the
// table; nothing for 0 and below, meaning the displays keep the system's order.
std::optional<std::vector<SortDescriptor>> multiDisplayOrderSortDescArray(std::int64_t tagMultiDisplayOrder);

// The display records' rounding: value / 10 in single precision, rounded half away from zero,
// times 10. 1915 gives 1920, 1914 gives 1910, -1915 gives -1920, 25 gives 30.
double roundedToMultipleOfTen(double value);

// Sorts records by the descriptors, first key first; a record without a key counts as 0. Equal
// records keep their relative order. Records are dictionaries, or any type with a key reader.
void sortDisplayRecords(std::vector<platform::PlistValue>& records, const std::vector<SortDescriptor>& descriptors);
void sortDisplayRecords(std::vector<platform::PlistDictionary>& records,
                        const std::vector<SortDescriptor>& descriptors);

// The screens (system order, primary first) in the order of the code; keys taken as the display
// records' builders take them: the frame's left edge and top edge, rounded to multiples of 10.
std::vector<platform::ScreenInfo> screensInMultiDisplayOrder(std::vector<platform::ScreenInfo> screens,
                                                             std::int64_t tagMultiDisplayOrder);

}  // namespace MyMethod
