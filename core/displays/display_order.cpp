#include "core/displays/display_order.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace MyMethod {

namespace {

struct OrderRow {
  const char* firstKey;
  bool firstAscending;
  const char* secondKey;
  bool secondAscending;
};

// Index = order code 1-8. Y grows upwards, so descending y starts at the top display.
constexpr OrderRow kOrders[] = {
    {},
    {kScreenOriginXKey, true, kScreenOriginYKey, false},   // 1 left to right, then top to bottom
    {kScreenOriginXKey, true, kScreenOriginYKey, true},    // 2 left to right, then bottom to top
    {kScreenOriginXKey, false, kScreenOriginYKey, false},  // 3 right to left, then top to bottom
    {kScreenOriginXKey, false, kScreenOriginYKey, true},   // 4 right to left, then bottom to top
    {kScreenOriginYKey, false, kScreenOriginXKey, true},   // 5 top to bottom, then left to right
    {kScreenOriginYKey, false, kScreenOriginXKey, false},  // 6 top to bottom, then right to left
    {kScreenOriginYKey, true, kScreenOriginXKey, true},    // 7 bottom to top, then left to right
    {kScreenOriginYKey, true, kScreenOriginXKey, false},   // 8 bottom to top, then right to left
};

// Sorts with a reader of a record's number under a key.
template <typename Record>
void sortBy(std::vector<Record>& records, const std::vector<SortDescriptor>& descriptors,
            const std::function<double(const Record&, const std::string&)>& number) {
  std::stable_sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
    for (const SortDescriptor& d : descriptors) {
      const double x = number(a, d.key), y = number(b, d.key);
      if (x == y) continue;
      return d.ascending ? x < y : x > y;
    }
    return false;
  });
}

double dictionaryNumber(const platform::PlistDictionary& record, const std::string& key) {
  const auto it = record.find(key);
  return it == record.end() ? 0.0 : it->second.toDouble(0.0);
}

}  // namespace

std::optional<std::vector<SortDescriptor>> multiDisplayOrderSortDescArray(std::int64_t tag) {
  if (tag <= 0) return std::nullopt;
  const OrderRow& row = kOrders[tag <= 8 ? tag : 1];
  return std::vector<SortDescriptor>{{row.firstKey, row.firstAscending}, {row.secondKey, row.secondAscending}};
}

double roundedToMultipleOfTen(double value) {
  const float quotient = static_cast<float>(value / 10.0);
  const float rounded = std::trunc(quotient + std::copysign(0.49999997f, quotient));
  return static_cast<double>(rounded) * 10.0;
}

void sortDisplayRecords(std::vector<platform::PlistDictionary>& records,
                        const std::vector<SortDescriptor>& descriptors) {
  sortBy<platform::PlistDictionary>(records, descriptors, dictionaryNumber);
}

void sortDisplayRecords(std::vector<platform::PlistValue>& records, const std::vector<SortDescriptor>& descriptors) {
  sortBy<platform::PlistValue>(records, descriptors, [](const platform::PlistValue& record, const std::string& key) {
    return record[key].toDouble(0.0);
  });
}

std::vector<platform::ScreenInfo> screensInMultiDisplayOrder(std::vector<platform::ScreenInfo> screens,
                                                             std::int64_t tag) {
  const auto descriptors = multiDisplayOrderSortDescArray(tag);
  if (!descriptors || screens.size() < 2) return screens;
  sortBy<platform::ScreenInfo>(screens, *descriptors, [](const platform::ScreenInfo& s, const std::string& key) {
    if (key == kScreenOriginXKey) return roundedToMultipleOfTen(s.frame.origin.x);
    return roundedToMultipleOfTen(s.frame.origin.y + s.frame.size.height);
  });
  return screens;
}

}  // namespace MyMethod
