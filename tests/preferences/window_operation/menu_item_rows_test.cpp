// The operations menu's item list as rows: loading drops what the menu could not show, the check
// corrects first items and items after separators, marks clashing alternates, numbers the items
// outside the alternates; the add menu offers what is not listed, by group.
#include <gtest/gtest.h>

#include "preferences/window_operation/menu_item_rows.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using platform::PlistArray;
using platform::PlistValue;
using preferences::OperationMenuItemRow;

PlistValue menuEntry(std::int64_t tag, bool alt = false, bool control = false, bool option = false, bool shift = false,
                     bool command = false) {
  return PlistValue::dictionary({{"tag", PlistValue::integer32(static_cast<std::int32_t>(tag))},
                                 {"alt", PlistValue::boolean(alt)},
                                 {"control", PlistValue::boolean(control)},
                                 {"option", PlistValue::boolean(option)},
                                 {"shift", PlistValue::boolean(shift)},
                                 {"command", PlistValue::boolean(command)}});
}

std::vector<OperationMenuItemRow> menuRows(const PlistArray& list) {
  std::uint64_t id = 0;
  // Every operation tag has a title here; 300 and 0 do not.
  auto looks = [](std::int64_t tag) {
    return preferences::OperationMenuItemLook{tag >= 101 && tag <= 206 ? QString::number(tag) : QString(), QImage()};
  };
  return preferences::operationMenuItemRowsOfList(PlistValue::array(list), looks, [&id] { return ++id; });
}

TEST(OperationMenuItemRows, TheDefaultListShowsThirtyFiveNumberedItemsAndSevenSeparators) {
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  std::vector<OperationMenuItemRow> rows = menuRows(defaults.at("WindowOperationMenuItemList").toArray());
  ASSERT_EQ(rows.size(), 112u);
  EXPECT_FALSE(preferences::checkOperationMenuItemRows(rows)) << "the default needs no correction";
  int separators = 0, numbered = 0;
  for (const OperationMenuItemRow& r : rows) {
    if (r.index == "-") {
      ++separators;
    } else if (!r.index.isEmpty()) {
      EXPECT_EQ(r.index.toInt(), ++numbered);
    }
    EXPECT_FALSE(r.caution) << r.tag;
  }
  EXPECT_EQ(separators, 7);
  EXPECT_EQ(numbered, 35);
  EXPECT_EQ(PlistValue::array(preferences::operationMenuItemListOfRows(rows)),
            defaults.at("WindowOperationMenuItemList"))
      << "saved back, the rows are the default itself";
}

TEST(OperationMenuItemRows, TheCheckCorrectsAndMarksAsTheMenuWouldReadTheList) {
  struct Case {
    const char* what;
    PlistArray list;
    bool corrected;
    std::vector<QString> indexes;
    std::vector<bool> alt, caution;
    std::vector<std::optional<core::TextKey>> altTooltip, cautionTooltip;
  };
  using namespace preferences::texts;
  const Case cases[] = {
      {"a first item after a separator keeps its alternate",
       {menuEntry(-1), menuEntry(101), menuEntry(178, true, false, false, false, true)},
       false,
       {"-", "1", ""},
       {false, false, true},
       {false, false, false},
       {std::nullopt, kMenuItemAltTooltip1, std::nullopt},
       {std::nullopt, std::nullopt, std::nullopt}},
      {"an item right after a separator is no alternate",
       {menuEntry(103), menuEntry(-1), menuEntry(104, true, false, true)},
       true,
       {"1", "-", "2"},
       {false, false, false},
       {false, false, false},
       {kMenuItemAltTooltip1, std::nullopt, kMenuItemAltTooltip2},
       {std::nullopt, std::nullopt, std::nullopt}},
      {"two alternates with the same keys, one without any",
       {menuEntry(103), menuEntry(130, true, false, true), menuEntry(180, true, false, true), menuEntry(142, true)},
       false,
       {"1", "", "", ""},
       {false, true, true, true},
       {false, true, true, true},
       {kMenuItemAltTooltip1, std::nullopt, std::nullopt, std::nullopt},
       {std::nullopt, kMenuItemCautionTooltip2, kMenuItemCautionTooltip2, kMenuItemCautionTooltip1}},
      {"a separator loses its flags",
       {menuEntry(101), menuEntry(-1, true, true)},
       true,
       {"1", "-"},
       {false, false},
       {false, false},
       {kMenuItemAltTooltip1, std::nullopt},
       {std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    std::vector<OperationMenuItemRow> rows = menuRows(c.list);
    ASSERT_EQ(rows.size(), c.indexes.size()) << c.what;
    EXPECT_EQ(preferences::checkOperationMenuItemRows(rows), c.corrected) << c.what;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].index, c.indexes[i]) << c.what << " row " << i;
      EXPECT_EQ(rows[i].alt, c.alt[i]) << c.what << " row " << i;
      EXPECT_EQ(rows[i].caution, c.caution[i]) << c.what << " row " << i;
      EXPECT_EQ(rows[i].altTooltip.has_value(), c.altTooltip[i].has_value()) << c.what << " row " << i;
      if (rows[i].altTooltip && c.altTooltip[i]) {
        EXPECT_EQ(rows[i].altTooltip->key, c.altTooltip[i]->key);
      }
      EXPECT_EQ(rows[i].cautionTooltip.has_value(), c.cautionTooltip[i].has_value()) << c.what << " row " << i;
      if (rows[i].cautionTooltip && c.cautionTooltip[i]) {
        EXPECT_EQ(rows[i].cautionTooltip->key, c.cautionTooltip[i]->key) << c.what << " row " << i;
      }
    }
    EXPECT_FALSE(rows.back().altHidden && rows.back().tag != -1);
  }
}

TEST(OperationMenuItemRows, LoadingLeavesOutRepeatedAndUnknownTags) {
  const std::vector<OperationMenuItemRow> rows =
      menuRows({menuEntry(101), menuEntry(101), menuEntry(0), menuEntry(300), menuEntry(-2), menuEntry(-1)});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].tag, 101);
  EXPECT_EQ(rows[1].tag, -1);
  EXPECT_TRUE(rows[1].altHidden);
  EXPECT_NE(rows[0].id, rows[1].id);
}

TEST(OperationMenuItemRows, TheAddMenuOffersWhatIsNotListedByGroup) {
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  std::vector<std::int64_t> listed;
  for (const PlistValue& e : defaults.at("WindowOperationMenuItemList").toArray())
    if (e["tag"].toInt() > 0) listed.push_back(e["tag"].toInt());
  EXPECT_EQ(preferences::operationMenuAddMenuTags(listed), (std::vector<std::int64_t>{113, 0, -1}))
      << "the default lacks only zoom";

  const std::vector<std::int64_t> empty = preferences::operationMenuAddMenuTags({});
  EXPECT_EQ(std::count(empty.begin(), empty.end(), 0), 9) << "a line after each of the nine groups";
  EXPECT_EQ(empty.size(), 106u + 9 + 1);
  EXPECT_EQ(empty.back(), -1);

  std::vector<std::int64_t> all;
  for (std::int64_t t = 101; t <= 206; ++t) all.push_back(t);
  EXPECT_EQ(preferences::operationMenuAddMenuTags(all), (std::vector<std::int64_t>{0, -1}));

  // Only the last group's operations listed: the menu ends with group 8, one line, the separator.
  const std::vector<std::int64_t> lastListed = preferences::operationMenuAddMenuTags({115, 116, 140, 117, 118, 141});
  ASSERT_GE(lastListed.size(), 3u);
  EXPECT_EQ(lastListed[lastListed.size() - 3], 114);
  EXPECT_EQ(lastListed[lastListed.size() - 2], 0);
}

}  // namespace
