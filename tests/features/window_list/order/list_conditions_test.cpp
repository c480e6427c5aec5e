// The list conditions an opening of the window list applies: which source wins, how a stored set
// becomes the filter bar's values, and the whole current set loaded back after a restart.
#include <gtest/gtest.h>

#include "features/window_list/order/list_conditions.h"
#include "tests/settings/preferences_fixture.h"

namespace {

using window_list::ConditionSource;
using window_list::ListConditions;
using window_list::OpeningFacts;

struct SourceCase {
  const char* name;
  OpeningFacts facts;
  ConditionSource expected;
};

OpeningFacts conditionFacts(bool panel, bool match, int sender, long id, int alt, bool a1, bool a2, bool def) {
  OpeningFacts f;
  f.fromPreviousWindowPanel = panel;
  f.previousWindowMatchListConditions = match;
  f.senderCode = sender;
  f.previousWindowSelectedWindowID = id;
  f.altType = alt;
  f.alt1ListConditions = a1;
  f.alt2ListConditions = a2;
  f.returnDefaultValues = def;
  return f;
}

TEST(ListConditionsTest, FirstApplyingSourceWins) {
  // clang-format off
  const SourceCase cases[] = {
    {"panel with a chosen window and matching on", conditionFacts(true, true, 0, 12, 1, true, false, true), ConditionSource::PreviousWindow},
    {"panel with matching off",                  conditionFacts(true, false, 0, 12, 0, false, false, true), ConditionSource::Default},
    {"panel without a chosen window",            conditionFacts(true, true, 0, 0, 0, false, false, false), ConditionSource::KeepLast},
    {"hot corner 4 with a chosen window",        conditionFacts(false, false, 4, 7, 0, false, false, true), ConditionSource::PreviousWindow},
    {"hot corner 7 with a chosen window",        conditionFacts(false, false, 7, 7, 2, false, true, true), ConditionSource::PreviousWindow},
    {"hot corner without a chosen window",       conditionFacts(false, false, 4, 0, 0, false, false, true), ConditionSource::Default},
    {"alt 1 with its own set",                   conditionFacts(false, false, 0, 0, 1, true, true, true), ConditionSource::Alt1},
    {"alt 2 with its own set",                   conditionFacts(false, false, 0, 0, 2, true, true, true), ConditionSource::Alt2},
    {"alt 1 without its set falls to default",   conditionFacts(false, false, 0, 0, 1, false, true, true), ConditionSource::Default},
    {"alt 1 without its set, no default",        conditionFacts(false, false, 0, 0, 1, false, true, false), ConditionSource::KeepLast},
    {"main hot key never takes an alt set",      conditionFacts(false, false, 0, 0, 0, true, true, false), ConditionSource::KeepLast},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(window_list::chooseConditionSource(c.facts), c.expected) << c.name;
}

TEST(ListConditionsTest, PreviousWindowFlagsBecomeConditions) {
  window_list::PreviousWindowFlags off;
  ListConditions expectedOff;
  expectedOff.excludeChildWindow = expectedOff.excludeUtilityPanel = false;
  EXPECT_EQ(window_list::previousWindowConditions(off), expectedOff);

  const window_list::PreviousWindowFlags on{true, true, true, true, true, true, true, true};
  const ListConditions c = window_list::previousWindowConditions(on);
  EXPECT_EQ(c, (ListConditions{true, true, true, true, 1, 1, 0, -1, -1, ""}));
}

TEST(ListConditionsTest, StoredSetBecomesFilterValues) {
  struct SetCase {
    const char* name;
    int spaceKind;
    long spaceTag;
    int appKind;
    const char* path;
    long expectedSpaceTag;
    long expectedAppTag;
    const char* expectedName;
  };
  // clang-format off
  const SetCase cases[] = {
    {"all spaces, all applications",        0, 3, 0, "/Applications/Mail.app", 0, 0, ""},
    {"current space, active application",   1, 3, 1, "/Applications/Mail.app", -1, -1, ""},
    {"desktop 3, application by path",      2, 3, 2, "/Applications/Mail.app", 3, -2, "Mail"},
    {"full-screen spaces, home path",       2, -2, 2, "~/Apps/Notes.app", -2, -2, "Notes"},
    {"kind 2 with an empty path",           2, 1, 2, "", 1, 0, ""},
    {"unknown kinds",                       5, 3, 7, "/Applications/Mail.app", 0, 0, ""},
  };
  // clang-format on
  std::vector<std::string> asked;
  auto appName = [&asked](const std::string& path) {
    asked.push_back(path);
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    return path.substr(slash + 1, dot - slash - 1);
  };
  for (const auto& c : cases) {
    window_list::ConditionSet set;
    set.onlyMainWindow = true;
    set.minimizedIndex = 0;
    set.hiddenIndex = 5;  // no such segment: none is selected
    set.order = 4;
    set.spaceKind = c.spaceKind;
    set.spaceTag = c.spaceTag;
    set.appKind = c.appKind;
    set.appPath = c.path;
    const ListConditions got = window_list::applyConditionSet(set, "/home/ann", appName);
    EXPECT_TRUE(got.onlyMainWindow) << c.name;
    EXPECT_EQ(got.minimizedIndex, 0) << c.name;
    EXPECT_EQ(got.hiddenIndex, -1) << c.name;
    EXPECT_EQ(got.order, 4) << c.name;
    EXPECT_EQ(got.spaceSelectedTag, c.expectedSpaceTag) << c.name;
    EXPECT_EQ(got.appSelectedTag, c.expectedAppTag) << c.name;
    EXPECT_EQ(got.appSelectedName, c.expectedName) << c.name;
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"/Applications/Mail.app", "/home/ann/Apps/Notes.app"}));
}

class ListConditionsSettingsTest : public PreferencesTest {};

TEST_F(ListConditionsSettingsTest, OpeningReadsTheChosenSetFromTheSettings) {
  registered();
  auto name = [](const std::string& p) { return p; };
  OpeningFacts main;
  // Registered defaults: return to the default set, which leaves out child and utility windows.
  auto got = window_list::conditionsAtOpening(main, prefs(), "/home/ann", name);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->order, 1);
  EXPECT_TRUE(got->excludeChildWindow);

  store->set("FlagWindowListAlt2ListConditions", platform::PlistValue::boolean(true));
  store->set("WindowListAlt2SpaceIndex", platform::PlistValue::integer(2));
  store->set("WindowListAlt2SpaceSelectedTag", platform::PlistValue::integer(2));
  store->set("WindowListAlt2AppIndex", platform::PlistValue::integer(2));
  store->set("WindowListAlt2AppSelectedPath", platform::PlistValue::string("~/A.app"));
  store->set("FlagWindowListAlt2OnlyNormalWindow", platform::PlistValue::boolean(true));
  prefs_.reset();  // a settings object that reads the changed values
  OpeningFacts alt2;
  alt2.altType = 2;
  got = window_list::conditionsAtOpening(alt2, prefs(), "/home/ann", name);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (ListConditions{false, true, true, true, -1, -1, 1, 2, -2, "/home/ann/A.app"}));

  store->set("FlagWindowListReturnDefaultValues", platform::PlistValue::boolean(false));
  prefs_.reset();
  EXPECT_FALSE(window_list::conditionsAtOpening(main, prefs(), "/home/ann", name));
}

TEST_F(ListConditionsSettingsTest, CurrentSetLoadsWholeWithIndexesChecked) {
  registered();
  EXPECT_EQ(window_list::loadCurrentSet(*store), ListConditions{});

  store->set("FlagOnlyMainWindow", platform::PlistValue::boolean(true));
  store->set("FlagExcludeChildWindow", platform::PlistValue::boolean(false));
  store->set("WindowListOrder", platform::PlistValue::integer(3));
  store->set("WindowListMinimizedWindowIndex", platform::PlistValue::integer(0));
  store->set("WindowListHiddenWindowIndex", platform::PlistValue::integer(7));
  store->set("WindowListSpaceSelectedTag", platform::PlistValue::integer(-2));
  store->set("WindowListAppSelectedTag", platform::PlistValue::integer(-2));
  store->set("WindowListAppSelectedName", platform::PlistValue::string("Mail"));
  EXPECT_EQ(window_list::loadCurrentSet(*store), (ListConditions{true, false, false, true, 0, -1, 3, -2, -2, "Mail"}));
}

}  // namespace
