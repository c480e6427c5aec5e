#include "core/displays/display_order.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace {

using namespace MyMethod;
using platform::PlistDictionary;
using platform::PlistValue;

const SortDescriptor kXAsc{"screenOriginX", true}, kXDesc{"screenOriginX", false};
const SortDescriptor kYAsc{"screenOriginY", true}, kYDesc{"screenOriginY", false};

TEST(DisplayOrderTest, DescriptorsOfEveryCode) {
  using D = std::vector<SortDescriptor>;
  struct Case {
    std::int64_t tag;
    std::optional<D> descriptors;
  } cases[] = {
      {-1, std::nullopt},     {0, std::nullopt},     {1, D{kXAsc, kYDesc}}, {2, D{kXAsc, kYAsc}},
      {3, D{kXDesc, kYDesc}}, {4, D{kXDesc, kYAsc}}, {5, D{kYDesc, kXAsc}}, {6, D{kYDesc, kXDesc}},
      {7, D{kYAsc, kXAsc}},   {8, D{kYAsc, kXDesc}}, {9, D{kXAsc, kYDesc}}, {100, D{kXAsc, kYDesc}},
  };
  for (const Case& c : cases) EXPECT_EQ(multiDisplayOrderSortDescArray(c.tag), c.descriptors) << c.tag;
}

TEST(DisplayOrderTest, RoundsToMultiplesOfTenHalvesAwayFromZero) {
  struct Case {
    double value, rounded;
  } cases[] = {
      {1915, 1920}, {1914, 1910}, {-1915, -1920}, {25, 30},     {-25, -30}, {5, 10},
      {4.9, 0},     {0, 0},       {3, 0},         {1080, 1080}, {-0.4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(roundedToMultipleOfTen(c.value), c.rounded) << c.value;
}

PlistValue record(const char* name, double x, double y) {
  return PlistValue::dictionary({{"name", PlistValue::string(name)},
                                 {"screenOriginX", PlistValue::real(x)},
                                 {"screenOriginY", PlistValue::real(y)}});
}

std::vector<std::string> names(const std::vector<PlistValue>& records) {
  std::vector<std::string> out;
  for (const PlistValue& r : records) out.push_back(r["name"].toString());
  return out;
}

std::vector<PlistValue> sorted(std::vector<PlistValue> records, std::int64_t tag) {
  if (auto d = multiDisplayOrderSortDescArray(tag)) sortDisplayRecords(records, *d);
  return records;
}

TEST(DisplayOrderTest, SortsDisplayRecords) {
  using N = std::vector<std::string>;
  // main at the origin, right of it, above it.
  const std::vector<PlistValue> three = {record("main", 0, 900), record("right", 1440, 900), record("above", 0, 1800)};
  EXPECT_EQ(names(sorted(three, 0)), (N{"main", "right", "above"}));
  EXPECT_EQ(names(sorted(three, 1)), (N{"above", "main", "right"}));
  EXPECT_EQ(names(sorted(three, 100)), (N{"above", "main", "right"}));
  EXPECT_EQ(names(sorted(three, -1)), (N{"main", "right", "above"}));
  EXPECT_EQ(names(sorted(three, 4)), (N{"right", "main", "above"}));

  // Stacked vertically and two side by side at the same height.
  const std::vector<PlistValue> stack = {record("bottom-right", 1920, 0), record("top", 0, 2160),
                                         record("middle", 0, 1080), record("bottom-left", 0, 0)};
  EXPECT_EQ(names(sorted(stack, 5)), (N{"top", "middle", "bottom-left", "bottom-right"}));
  EXPECT_EQ(names(sorted(stack, 6)), (N{"top", "middle", "bottom-right", "bottom-left"}));
  EXPECT_EQ(names(sorted(stack, 7)), (N{"bottom-left", "bottom-right", "middle", "top"}));
  EXPECT_EQ(names(sorted(stack, 8)), (N{"bottom-right", "bottom-left", "middle", "top"}));
}

TEST(DisplayOrderTest, AlmostAlignedScreensSortAsAligned) {
  using core_test::screenAt;
  // The right display's top edge is 3 points higher; rounded, both tops are 900, so code 5 (top
  // to bottom, then left to right) decides by x.
  const std::vector<platform::ScreenInfo> screens = {screenAt(0, 0, 1440, 900), screenAt(1440, 3, 1440, 900)};
  EXPECT_EQ(screensInMultiDisplayOrder(screens, 5), screens);
  EXPECT_EQ(screensInMultiDisplayOrder(screens, 6), (std::vector{screens[1], screens[0]}));

  // Three screens with the default order keep the system's order, the main one first.
  const std::vector<platform::ScreenInfo> three = {screenAt(0, 0, 1440, 900), screenAt(-1920, 0, 1920, 1080),
                                                   screenAt(1440, 0, 1920, 1080)};
  EXPECT_EQ(screensInMultiDisplayOrder(three, 0), three);
  EXPECT_EQ(screensInMultiDisplayOrder(three, 1), (std::vector{three[1], three[0], three[2]}));
}

TEST(DisplayOrderTest, SortsDictionariesAndTreatsAMissingKeyAsZero) {
  std::vector<PlistDictionary> records = {
      {{"screenOriginX", PlistValue::integer(1440)}, {"screenOriginY", PlistValue::integer(900)}},
      {{"screenOriginY", PlistValue::integer(900)}},
  };
  sortDisplayRecords(records, *multiDisplayOrderSortDescArray(1));
  EXPECT_EQ(records[0].count("screenOriginX"), 0u);
}

}  // namespace
