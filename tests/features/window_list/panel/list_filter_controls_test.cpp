// The filter bar's space and application controls: their entries, how many segments fit, the
// overflow segment and its menu, the selection with its fallbacks, and stepping through choices.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "features/window_list/panel/list_filter_controls.h"

namespace {

using window_list::FilterEntry;
using window_list::FilterKind;

class ListFilterControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setLocalizationTable({{"desktopFormatString", "Desktop %@"},
                                {"allAppsString_showWindowListPanel_WindowListController", "All Applications"},
                                {"activeAppFormatString_showWindowListPanel_WindowListController", "Active (%@)"},
                                {"fullscreenString", "Full Screen"}});
  }
  void TearDown() override { core::resetLocalizationTable(); }

  static std::vector<MyMethod::ManagedSpaceRecord> desktops(int count, bool fullScreen) {
    std::vector<MyMethod::ManagedSpaceRecord> spaces;
    for (int k = 1; k <= count; ++k) {
      MyMethod::ManagedSpaceRecord r;
      r.spaceIndex = k;
      spaces.push_back(r);
    }
    if (fullScreen) {
      MyMethod::ManagedSpaceRecord r;
      r.type = 4;
      spaces.push_back(r);
    }
    return spaces;
  }
  // All, active, then `count` applications with pids 101...: letters, no icons.
  static std::vector<FilterEntry> apps(int count) {
    std::vector<FilterEntry> e{{{}, "AllIconTemplate", {}, 0, "All"}, {"A", {}, {}, -1, "Active"}};
    for (int i = 0; i < count; ++i) e.push_back({QString(QChar('a' + i)), {}, {}, 101 + i, QString("App %1").arg(i)});
    return e;
  }
  static std::vector<std::int64_t> tags(const window_list::FilterControlModel& c) {
    std::vector<std::int64_t> t;
    for (const auto& s : c.segments) t.push_back(s.shown.tag);
    return t;
  }
};

TEST_F(ListFilterControlsTest, SpaceEntriesAreAllActiveEachDesktopAndFullScreen) {
  const auto four = window_list::spaceFilterEntries(desktops(4, false));
  const auto c = window_list::buildFilterControl(four, std::nullopt, 0, FilterKind::Space, 8, true);
  EXPECT_EQ(tags(c), (std::vector<std::int64_t>{0, -1, 1, 2, 3, 4}));
  EXPECT_EQ(c.width, 179);  // 6 x 29 + 5
  EXPECT_EQ(four[3].label, "2");
  EXPECT_EQ(four[3].toolTip, "Desktop 2");
  EXPECT_EQ(four[0].imageName, "AllIconTemplate");
  const auto withFull = window_list::spaceFilterEntries(desktops(4, true));
  ASSERT_EQ(withFull.size(), 7u);
  EXPECT_EQ(withFull.back().tag, -2);
  EXPECT_EQ(withFull.back().toolTip, "Full Screen");
}

TEST_F(ListFilterControlsTest, ApplicationEntriesOnePerOtherApplicationLatestFirst) {
  auto record = [](std::int32_t pid, const char* owner, double appDate, std::int32_t spaces) {
    window_list::WindowListWindowRecord r;
    r.pid = pid;
    r.owner = owner;
    r.appDate = appDate;
    r.spaces = spaces;
    return r;
  };
  const std::vector records{record(10, "Editor", 5, 2),
                            record(20, "Mail", 9, 2),
                            record(10, "Editor", 5, 3),
                            record(30, "Term", 7, 2),
                            record(40, "Desk", 99, window_list::kPlaceShowDesktop),
                            record(50, "\xF0\x9F\x98\x80Smile", 1, 2)};
  const auto e = window_list::appFilterEntries(records, {30, "TermBundle", {}}, nullptr);
  std::vector<std::int64_t> t;
  for (const auto& x : e) t.push_back(x.tag);
  // The active application (30) only as segment 1; the Show Desktop item never.
  EXPECT_EQ(t, (std::vector<std::int64_t>{0, -1, 20, 10, 50}));
  EXPECT_EQ(e[1].label, "T");
  EXPECT_EQ(e[1].toolTip, "Active (Term)");
  EXPECT_EQ(e[4].label, QString::fromUtf8("\xF0\x9F\x98\x80"));  // a whole character
  // An active application without gathered windows takes its bundle's name.
  const auto none = window_list::appFilterEntries(records, {77, "Viewer", {}}, nullptr);
  EXPECT_EQ(none[1].toolTip, "Active (Viewer)");
  EXPECT_EQ(none.size(), 6u);
}

TEST_F(ListFilterControlsTest, OverflowKeepsWhatFitsAndShowsTheChosenEntry) {
  const auto entries = apps(5);  // 7 entries need 7 x 29 + 5 = 208
  struct Case {
    const char* name;
    double room;
    std::int64_t selected;
    std::vector<std::int64_t> segments;
    std::size_t menu;
    double width;
  };
  // clang-format off
  const Case cases[] = {
    {"exactly fits",              208, 0,   {0, -1, 101, 102, 103, 104, 105}, 0, 208},
    {"one point short",           207, 0,   {0, -1, 101, 102, 103, 104},      2, 187},  // (207-13)/29 = 6
    {"chosen entry in the menu",  207, 105, {0, -1, 101, 102, 103, 105},      2, 187},
    {"two segments",              71,  0,   {0, -1},                          6, 71},
    // Fewer than two would fit: no overflow, the control keeps every choice.
    {"too narrow to overflow",    40,  0,   {0, -1, 101, 102, 103, 104, 105}, 0, 208},
    {"no room at all",            -30, 0,   {0, -1, 101, 102, 103, 104, 105}, 0, 208},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = window_list::buildAppControl(entries, c.room, c.selected, 8, true);
    EXPECT_EQ(tags(m), c.segments);
    EXPECT_EQ(m.menu.size(), c.menu);
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.hasOverflow(), c.menu > 0);
    if (m.hasOverflow()) {
      EXPECT_EQ(m.segments.back().width, 36);
    }
  }
}

TEST_F(ListFilterControlsTest, MenuLabelsArePaddedOnTheNewLookOnly) {
  const auto entries = window_list::spaceFilterEntries(desktops(12, false));  // 14 entries
  const auto padded = window_list::buildFilterControl(entries, 4, 0, FilterKind::Space, 8, true);
  ASSERT_EQ(padded.menu.size(), 11u);
  EXPECT_EQ(padded.menu.front().represented.label, "2  ");  // desktop 2: one character
  EXPECT_EQ(padded.menu.back().represented.label, "12 ");
  EXPECT_EQ(padded.menu.back().title, "Desktop 12");
  // The chosen desktop shows its plain number; the first item its represented label.
  EXPECT_EQ(window_list::buildFilterControl(entries, 4, 12, FilterKind::Space, 8, true).segments.back().shown.label,
            "12");
  EXPECT_EQ(padded.segments.back().shown.label, "2  ");
  const auto old = window_list::buildFilterControl(entries, 4, 0, FilterKind::Space, 10, false);
  EXPECT_EQ(old.menu.back().represented.label, "12");
  EXPECT_EQ(old.width, 4 * 29 + 5 + 10);
}

TEST_F(ListFilterControlsTest, SpaceControlGivesWayOnlyBeyondHalfTheRoom) {
  const auto spaces = window_list::spaceFilterEntries(desktops(4, false));  // 179 points
  const auto many = apps(20);                                               // 22 x 29 + 5 = 643
  // 179 is under half of 400: the space control keeps its six segments, the applications overflow.
  auto bar = window_list::buildFilterBar(spaces, many, 400, 0, 0, 8, true);
  EXPECT_EQ(bar.space.segments.size(), 6u);
  EXPECT_FALSE(bar.space.hasOverflow());
  EXPECT_TRUE(bar.app.hasOverflow());
  EXPECT_LE(bar.space.width + bar.app.width, 400);
  // In 300 points the space control needs more than half: it shrinks to max(300 - 643, 150).
  bar = window_list::buildFilterBar(spaces, many, 300, 0, 0, 8, true);
  EXPECT_EQ(bar.space.segments.size(), 4u);  // (150 - 13) / 29
  EXPECT_TRUE(bar.space.hasOverflow());
}

TEST_F(ListFilterControlsTest, SelectionFallsBackAndAsksForARebuild) {
  const auto space = window_list::buildFilterControl(window_list::spaceFilterEntries(desktops(5, false)), std::nullopt,
                                                     0, FilterKind::Space, 8, true);
  const auto app = window_list::buildAppControl(apps(2), 500, 0, 8, true);
  struct Case {
    const char* name;
    std::int64_t spaceTag, appTag;
    std::size_t space, app;
    bool rebuild;
  };
  // clang-format off
  const Case cases[] = {
    {"both found",                 3, 102, 4, 3, false},
    {"desktop 7 of 5",             7, 102, 0, 3, true},
    {"application now active",     3, 555, 4, 1, false},
    {"application gone",           3, 999, 4, 0, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = window_list::selectFilterSegments(space, app, c.spaceTag, c.appTag, 555);
    EXPECT_EQ(s.spaceSegment, c.space);
    EXPECT_EQ(s.appSegment, c.app);
    EXPECT_EQ(s.rebuild, c.rebuild);
  }
}

TEST_F(ListFilterControlsTest, SteppingWalksThroughTheOverflowMenuAndWraps) {
  auto c = window_list::buildAppControl(apps(5), 207, 0, 8, true);  // segments 0 -1 101 102 103 [104|105]
  std::vector<std::int64_t> forward;
  std::size_t s = 0;
  for (int i = 0; i < 8; ++i) {
    s = window_list::stepFilterControl(c, s, true);
    forward.push_back(c.segments[s].shown.tag);
  }
  EXPECT_EQ(forward, (std::vector<std::int64_t>{-1, 101, 102, 103, 104, 105, 0, -1}));
  std::vector<std::int64_t> back;
  s = 0;
  for (int i = 0; i < 4; ++i) {
    s = window_list::stepFilterControl(c, s, false);
    back.push_back(c.segments[s].shown.tag);
  }
  EXPECT_EQ(back, (std::vector<std::int64_t>{105, 104, 103, 102}));
  // Without a menu, previous from the first segment selects the last.
  auto plain = window_list::buildAppControl(apps(2), 500, 0, 8, true);
  EXPECT_EQ(window_list::stepFilterControl(plain, 0, false), 3u);
  EXPECT_EQ(window_list::stepFilterControl(plain, 3, true), 0u);
  // An overflow segment whose entry is not in the menu does not move.
  c.segments.back().shown.tag = 4242;
  EXPECT_EQ(window_list::stepFilterControl(c, 5, true), 5u);
}

TEST_F(ListFilterControlsTest, SelectingByTagBringsTheEntryOutOfTheMenu) {
  auto c = window_list::buildAppControl(apps(5), 207, 0, 8, true);
  EXPECT_EQ(window_list::selectFilterTag(c, 102), 3u);
  EXPECT_EQ(window_list::selectFilterTag(c, 105), 5u);
  EXPECT_EQ(c.segments[5].shown.tag, 105);
  EXPECT_EQ(c.segments[5].shown.toolTip, "App 4");
  EXPECT_EQ(c.segments[5].shown.label, "e  ");
  EXPECT_FALSE(window_list::selectFilterTag(c, 999));
}

}  // namespace
