// The gathering's pure rules: which read windows are listed, the exclusion list split into whole
// applications and single windows, and the pending application filter matched by name.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "features/window_list/gathering/window_gathering.h"

namespace {

using window_list::ListingFacts;

TEST(WindowGatheringTest, ListingRules) {
  window_list::ListExclusions x;
  x.titles.push_back({"/Applications/Mail.app", "Activity", true});
  const ListingFacts base{{0, 0, 400, 300}, 0, true, false, false, 12, 1.0, "Inbox", "/Applications/Mail.app", false};
  struct Case {
    const char* name;
    std::function<void(ListingFacts&)> edit;
    bool ignoreTitle;
    bool kept;
  };
  using F = ListingFacts&;
  // clang-format off
  const Case cases[] = {
    {"a plain window",                   [](F) {}, false, true},
    {"19 wide",                          [](F f) { f.rect.size.width = 19; }, false, false},
    {"20 x 10",                          [](F f) { f.rect.size = {20, 10}; }, false, true},
    {"9 high",                           [](F f) { f.rect.size.height = 9; }, false, false},
    {"level 9",                          [](F f) { f.layer = 9; }, false, true},
    {"level 10",                         [](F f) { f.layer = 10; }, false, false},
    {"level -1",                         [](F f) { f.layer = -1; }, false, false},
    {"level unset",                      [](F f) { f.layer = window_list::kLayerUnset; }, false, true},
    {"undescribed",                      [](F f) { f.described = false; }, false, false},
    {"undescribed, minimized",           [](F f) { f.described = false; f.minimized = true; }, false, true},
    {"undescribed, hidden",              [](F f) { f.described = false; f.hidden = true; }, false, true},
    {"undescribed, no number",           [](F f) { f.described = false; f.number = 0; }, false, true},
    {"alpha 0",                          [](F f) { f.alpha = 0; }, false, false},
    {"untitled, titles ignored",         [](F f) { f.title = "(Untitled)"; }, true, false},
    {"no title, titles ignored",         [](F f) { f.title = "(null)"; }, true, false},
    {"untitled, titles kept",            [](F f) { f.title = "(Untitled)"; }, false, true},
    {"titled, titles ignored",           [](F) {}, true, true},
    {"excluded title and utility",       [](F f) { f.title = "Activity"; f.utility = true; }, false, false},
    {"excluded title, not utility",      [](F f) { f.title = "Activity"; }, false, true},
    {"excluded title, other app",        [](F f) { f.title = "Activity"; f.utility = true; f.path = "/A.app"; }, false, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    ListingFacts f = base;
    c.edit(f);
    EXPECT_EQ(window_list::keepsWindow(f, c.ignoreTitle, x), c.kept) << c.name;
  }
}

TEST(WindowGatheringTest, ExclusionListSplits) {
  using platform::PlistValue;
  auto item = [](std::initializer_list<std::pair<const std::string, PlistValue>> kv) {
    return PlistValue::dictionary(platform::PlistDictionary(kv));
  };
  const platform::PlistArray list{
      item({{"path", PlistValue::string("~/Apps/Notes.app")}, {"all", PlistValue::boolean(true)}}),
      item({{"path", PlistValue::string("/Applications/Mail.app")},
            {"title", PlistValue::string("Activity")},
            {"utility", PlistValue::boolean(true)}}),
      item({{"path", PlistValue::string("/Applications/Mail.app")}}),  // neither: ignored
      item({{"title", PlistValue::string("No path")}}),                // no path: ignored
      PlistValue::string("not a dictionary"),
  };
  const auto x = window_list::splitExclusions(list, "/home/ann");
  EXPECT_EQ(x.applications, (std::set<std::string>{"/home/ann/Apps/Notes.app"}));
  EXPECT_EQ(x.titles, (std::vector<window_list::TitleExclusion>{{"/Applications/Mail.app", "Activity", true}}));
}

TEST(WindowGatheringTest, PendingApplicationFilterTakesThePidOfTheFirstMatch) {
  std::vector<window_list::WindowListWindowRecord> records(3);
  records[0].owner = "Mail";
  records[0].pid = 10;
  records[1].owner = "Notes";
  records[1].pid = 20;
  records[2].owner = "Notes";
  records[2].pid = 21;
  std::int64_t tag = -2;
  EXPECT_TRUE(window_list::resolveApplicationFilter(records, tag, "Notes"));
  EXPECT_EQ(tag, 20);
  tag = -2;
  EXPECT_FALSE(window_list::resolveApplicationFilter(records, tag, "Music"));
  EXPECT_EQ(tag, -2);
  tag = 0;
  EXPECT_FALSE(window_list::resolveApplicationFilter(records, tag, "Notes"));
  EXPECT_EQ(tag, 0);
}

}  // namespace
