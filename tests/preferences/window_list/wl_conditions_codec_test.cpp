// The stored forms of the list conditions: the order items repaired on load (bad, repeated and
// missing codes, none shown), written back with their unknown keys, and the chosen desktop's label.
#include <gtest/gtest.h>

#include "preferences/window_list/wl_conditions_codec.h"

namespace {

using platform::PlistArray;
using platform::PlistValue;
using preferences::loadWindowListOrderItems;
using preferences::windowListOrderItemsValue;

PlistValue orderEntry(PlistValue tag, bool show) {
  return PlistValue::dictionary({{"itemTag", std::move(tag)}, {"show", PlistValue::boolean(show)}});
}

std::vector<std::int64_t> codesOf(const std::vector<preferences::WLOrderItem>& items) {
  std::vector<std::int64_t> codes;
  for (const auto& i : items) codes.push_back(i.itemTag);
  return codes;
}

std::vector<std::string> numbersOf(const std::vector<preferences::WLOrderItem>& items) {
  std::vector<std::string> numbers;
  for (const auto& i : items) numbers.push_back(i.index);
  return numbers;
}

TEST(WLOrderItemsLoad, BadRepeatedAndMissingCodesAreRepairedAndWrittenBack) {
  const auto i = [](int tag) { return PlistValue::integer(tag); };
  struct Case {
    const char* what;
    PlistValue stored;
    std::vector<std::int64_t> codes;
    std::vector<std::string> numbers;
    bool writeBack;
  } cases[] = {
      {"the default, untouched",
       PlistValue::array({orderEntry(i(0), true), orderEntry(i(1), true), orderEntry(i(4), true),
                          orderEntry(i(2), true), orderEntry(i(3), true), orderEntry(i(5), true)}),
       {0, 1, 4, 2, 3, 5},
       {"1", "2", "3", "4", "5", "6"},
       false},
      {"only 3 and 0: the four missing follow, shown",
       PlistValue::array({orderEntry(i(3), true), orderEntry(i(0), false)}),
       {3, 0, 1, 4, 2, 5},
       {"1", "", "2", "3", "4", "5"},
       true},
      {"all six, none shown: the first is switched on",
       PlistValue::array({orderEntry(i(5), false), orderEntry(i(4), false), orderEntry(i(3), false),
                          orderEntry(i(2), false), orderEntry(i(1), false), orderEntry(i(0), false)}),
       {5, 4, 3, 2, 1, 0},
       {"1", "", "", "", "", ""},
       true},
      {"codes outside 0-5, repeated, not numbers, entries that are no dictionary",
       PlistValue::array({orderEntry(i(2), true), orderEntry(i(9), true), orderEntry(i(-1), true),
                          orderEntry(i(2), false), orderEntry(PlistValue::string("1"), true), PlistValue::integer(4),
                          orderEntry(i(0), false), orderEntry(i(1), true), orderEntry(i(4), true),
                          orderEntry(i(3), true), orderEntry(i(5), true)}),
       {2, 0, 1, 4, 3, 5},
       {"1", "", "2", "3", "4", "5"},
       true},
      {"not a list at all: the default sequence",
       PlistValue::string("0,1"),
       {0, 1, 4, 2, 3, 5},
       {"1", "2", "3", "4", "5", "6"},
       true},
      {"empty", PlistValue::array({}), {0, 1, 4, 2, 3, 5}, {"1", "2", "3", "4", "5", "6"}, true},
  };
  for (const Case& c : cases) {
    const auto load = loadWindowListOrderItems(c.stored);
    EXPECT_EQ(codesOf(load.items), c.codes) << c.what;
    EXPECT_EQ(numbersOf(load.items), c.numbers) << c.what;
    EXPECT_EQ(load.writeBack, c.writeBack) << c.what;
  }
}

TEST(WLOrderItemsLoad, TheWrittenListKeepsUnknownKeysAndReadsBackAsItWas) {
  PlistValue first = PlistValue::dictionary(
      {{"itemTag", PlistValue::integer(3)}, {"show", PlistValue::boolean(false)}, {"note", PlistValue::string("x")}});
  // An entry without "show" is shown, as the window list reads it.
  PlistValue second = PlistValue::dictionary({{"itemTag", PlistValue::integer(1)}});
  auto load = loadWindowListOrderItems(PlistValue::array({first, second}));
  const PlistValue written = windowListOrderItemsValue(load.items);
  ASSERT_EQ(written.toArray().size(), 6u);
  EXPECT_EQ(written.at(0)["note"].toString(), "x");
  EXPECT_FALSE(written.at(0)["show"].toBool(true));
  EXPECT_TRUE(written.at(1)["show"].toBool(false));
  EXPECT_EQ(written.at(1)["itemTag"].toInt(), 1);
  const auto again = loadWindowListOrderItems(written);
  EXPECT_FALSE(again.writeBack);
  EXPECT_EQ(codesOf(again.items), codesOf(load.items));
  EXPECT_EQ(numbersOf(again.items), numbersOf(load.items));
}

TEST(WLConditionValues, ValidTagsAndIndexesAndTheChosenDesktopsLabel) {
  for (std::int64_t tag : {1, 7, 16}) EXPECT_TRUE(preferences::isValidWindowListSpaceTag(tag)) << tag;
  EXPECT_TRUE(preferences::isValidWindowListSpaceTag(-2));
  for (std::int64_t tag : {0, -1, -3}) EXPECT_FALSE(preferences::isValidWindowListSpaceTag(tag)) << tag;
  for (std::int64_t index : {-1, 0, 1}) EXPECT_TRUE(preferences::isValidWindowListFilterIndex(index)) << index;
  for (std::int64_t index : {-2, 2, 5}) EXPECT_FALSE(preferences::isValidWindowListFilterIndex(index)) << index;

  EXPECT_EQ(preferences::windowListSpaceSegmentLabel(7, 1300), "7  ");
  EXPECT_EQ(preferences::windowListSpaceSegmentLabel(12, 1100), "12 ");
  EXPECT_EQ(preferences::windowListSpaceSegmentLabel(7, 15), "7");
  EXPECT_EQ(preferences::windowListSpaceSegmentLabel(12, 13), "12");
}

TEST(WLConditionKeys, EachSetNamesItsOwnKeys) {
  const auto standard = preferences::windowListConditionKeys(0);
  EXPECT_EQ(standard.spaceSelectedTag, "DefaultWindowListSpaceSelectedTag");
  EXPECT_EQ(standard.excludeUtilityPanel, "FlagDefaultExcludeUtilityPanel");
  const auto second = preferences::windowListConditionKeys(2);
  EXPECT_EQ(second.order, "WindowListAlt2Order");
  EXPECT_EQ(second.minimizedIndex, "WindowListAlt2MinimizedWindowIndex");
  EXPECT_EQ(second.onlyMainWindow, "FlagWindowListAlt2OnlyMainWindow");
}

}  // namespace
