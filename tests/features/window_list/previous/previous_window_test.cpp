// The previous-window switchers' rules: which windows are candidates and which are listed, the
// thumbnail panel's sizes and frames, the stepping with its three ends and the icon panels' places.
#include <gtest/gtest.h>

#include <limits>

#include "features/window_list/previous/previous_window.h"

namespace {

using window_list::PreviousWindowStep;
using window_list::WindowListWindowRecord;

WindowListWindowRecord candidateRecord(std::int32_t number, std::int32_t spaces = window_list::kPlaceOnScreen) {
  WindowListWindowRecord r;
  r.number = number;
  r.spaces = spaces;
  return r;
}

TEST(PreviousWindowRules, TheActiveWindowIsListedOnlyWhenNothingElseQualifies) {
  const std::vector<WindowListWindowRecord> records{candidateRecord(10), candidateRecord(20), candidateRecord(30)};
  struct Case {
    window_list::ActiveWindowRecord active;
    std::size_t limit;
    std::vector<std::size_t> listed;
  } cases[] = {
      {{10, true, 0, false}, 1, {1}},     // the active window first: the second is the previous one
      {{10, false, 0, false}, 1, {0}},    // an active window off screen is an ordinary candidate
      {{20, true, 10, true}, 3, {2}},     // the window and its movement parent are put aside
      {{10, true, 0, false}, 3, {1, 2}},  // at most the limit, newest first
      {{0, false, 0, false}, 2, {0, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_list::chooseCandidates(records, c.active, c.limit), c.listed) << c.active.number;
  const std::vector<WindowListWindowRecord> alone{candidateRecord(10)};
  EXPECT_EQ(window_list::chooseCandidates(alone, {10, true, 0, false}, 1), (std::vector<std::size_t>{0}));
  const std::vector<WindowListWindowRecord> parentOnly{candidateRecord(7)};
  EXPECT_EQ(window_list::chooseCandidates(parentOnly, {10, true, 7, true}, 1), (std::vector<std::size_t>{0}));
  EXPECT_TRUE(window_list::chooseCandidates({}, {10, true, 0, false}, 1).empty());
}

TEST(PreviousWindowRules, TheConditionsAndTheSpacesDecideACandidate) {
  MyMethod::ManagedSpaceRecord shown, other;
  shown.id64 = 11, shown.spaceIndex = 1, shown.currentSpace = true, shown.displayID = 1, shown.index = 0;
  other.id64 = 12, other.spaceIndex = 2, other.currentSpace = false, other.displayID = 1, other.index = 1;
  const std::vector<MyMethod::ManagedSpaceRecord> spaces{shown, other};
  window_list::PreviousWindowConditions onlyShown;
  onlyShown.onlyActiveSpace = true;

  // On two spaces, one of them shown: on a shown space.
  auto both = candidateRecord(5, window_list::kPlaceOffScreen);
  EXPECT_TRUE(window_list::placePreviousWindowCandidate(both, onlyShown, {12, 11}, spaces));
  EXPECT_EQ(both.spaces, window_list::kPlaceOnScreen);
  // Minimised on a space that is not shown: off screen, and out with the shown-space condition.
  auto minimized = candidateRecord(6, window_list::kPlaceMinimized);
  minimized.minimized = true;
  EXPECT_TRUE(window_list::placePreviousWindowCandidate(minimized, {}, {12}, spaces));
  EXPECT_EQ(minimized.spaces, window_list::kPlaceOffScreen);
  EXPECT_EQ(minimized.spaceIndex, 2);
  auto again = candidateRecord(6, window_list::kPlaceMinimized);
  EXPECT_FALSE(window_list::placePreviousWindowCandidate(again, onlyShown, {12}, spaces));
  // Without a space the window stays "not on screen".
  auto nowhere = candidateRecord(8, window_list::kPlaceOffScreen);
  EXPECT_TRUE(window_list::placePreviousWindowCandidate(nowhere, {}, {}, spaces));
  EXPECT_EQ(nowhere.spaces, window_list::kPlaceMinimized);
  EXPECT_EQ(nowhere.screenID, -1);

  // Each state condition, on a window that has that state.
  struct Case {
    const char* what;
    std::function<void(window_list::PreviousWindowConditions&, WindowListWindowRecord&)> set;
  } cases[] = {
      {"minimised", [](auto& c, auto& r) { c.excludeMinimized = true, r.minimized = true; }},
      {"not main", [](auto& c, auto& r) { c.onlyMainWindow = true, r.canBecomeMain = false; }},
      {"layer 3", [](auto& c, auto& r) { c.onlyNormalWindow = true, r.layer = 3; }},
      {"child", [](auto&, auto& r) { r.child = true; }},
      {"utility", [](auto&, auto& r) { r.utility = true; }},
  };
  for (const Case& c : cases) {
    window_list::PreviousWindowConditions conditions;
    auto r = candidateRecord(9);
    c.set(conditions, r);
    EXPECT_FALSE(window_list::placePreviousWindowCandidate(r, conditions, {11}, spaces)) << c.what;
  }
  window_list::PreviousWindowConditions keepAll;
  keepAll.excludeChildWindow = keepAll.excludeUtilityPanel = false;
  auto childUtility = candidateRecord(9);
  childUtility.child = childUtility.utility = true;
  EXPECT_TRUE(window_list::placePreviousWindowCandidate(childUtility, keepAll, {11}, spaces));

  window_list::PreviousWindowConditions apps;
  apps.onlyActiveApp = apps.excludeHidden = true;
  EXPECT_TRUE(window_list::passesPreviousWindowApp(apps, 5, 5, false));
  EXPECT_FALSE(window_list::passesPreviousWindowApp(apps, 6, 5, false));
  EXPECT_FALSE(window_list::passesPreviousWindowApp(apps, 5, 5, true));
  EXPECT_TRUE(window_list::passesPreviousWindowApp({}, 6, 5, true));
}

TEST(PreviousWindowRules, PanelSizesFollowTheScreen) {
  struct Case {
    platform::Size screen;
    bool highResolution;
    double scaleFactor;
    double height, width;
    platform::Size capture;
  } cases[] = {
      {{1440, 900}, false, 1, 149, 298, {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}},
      {{320, 200}, false, 1, 100, 200, {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}},
      {{2560, 900}, true, 2, 149, 424, {1272, 447}},  // wider than twice the height: the screen's proportion
      {{1440, 900}, true, 1, 149, 298, {447, 223.5}},
      {{300, 900}, false, 1, 149, 200, {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}},
  };
  for (const Case& c : cases) {
    const auto s = window_list::previousWindowSizes(-2.6, c.screen, c.highResolution, c.scaleFactor);
    EXPECT_EQ(s.base, 149);
    EXPECT_EQ(s.height, c.height) << c.screen.width << "x" << c.screen.height;
    EXPECT_EQ(s.width, c.width) << c.screen.width << "x" << c.screen.height;
    EXPECT_EQ(s.captureLimit.width, c.capture.width) << c.screen.width;
    EXPECT_EQ(s.captureLimit.height, c.capture.height) << c.screen.width;
  }

  // Three candidates on 1440 x 900: a 60 x 20 strip 2G above the visible bottom, the panel G above it.
  const double gap = window_list::previousWindowGap(1300);
  EXPECT_EQ(gap, 5);
  EXPECT_EQ(window_list::previousWindowGap(1015), 4);
  EXPECT_EQ(window_list::previousWindowStripWidth(3), 60);
  EXPECT_EQ(window_list::previousWindowStripWidth(0), 28);
  const auto f = window_list::previousWindowFrames({0, 25, 1440, 850}, {298, 149}, 60, gap, 6, 0);
  EXPECT_EQ(f.strip, (platform::Rect{690, 35, 60, 20}));
  EXPECT_EQ(f.panel, (platform::Rect{565, 60, 310, 161}));
  const auto odd = window_list::previousWindowFrames({0, 0, 1441, 900}, {200, 100}, 28, gap, 6, 20);
  EXPECT_EQ(odd.strip.origin.x, 706);
  EXPECT_EQ(odd.panel.size.height, 132);

  // The icon never below 16 points nor wider than the image area.
  EXPECT_EQ(window_list::previousWindowIconSide(0.4, {1440, 900}, 149, 298), 60);
  EXPECT_EQ(window_list::previousWindowIconSide(0.4, {1440, 900}, 149, 40), 40);
  EXPECT_EQ(window_list::previousWindowIconSide(0.05, {1440, 900}, 149, 298), 16);
  EXPECT_EQ(window_list::previousWindowIconSide(0.4, {450, 900}, 149, 298), 30);

  EXPECT_EQ(window_list::previousWindowTitle("(Untitled)", "Editor"), "Editor - (Untitled)");
  EXPECT_EQ(window_list::previousWindowTitle("(null)", ""), "(null)");
  EXPECT_EQ(window_list::previousWindowTitle("Notes", "Editor"), "Notes");
}

TEST(PreviousWindowRules, SteppingAndItsThreeEnds) {
  using K = PreviousWindowStep::Kind;
  struct Case {
    std::size_t s, n;
    std::int32_t d, tag;
    K kind;
    std::size_t index;
  } cases[] = {
      {0, 3, 0, 1, K::Select, 1},   {1, 3, 0, 1, K::Select, 2}, {2, 3, 0, 0, K::Select, 0},
      {2, 3, 0, 1, K::OpenList, 0}, {2, 3, 0, 2, K::Close, 0},  {0, 3, -1, 1, K::Select, 0},
      {2, 3, -1, 1, K::Select, 1},  {2, 3, 1, 2, K::Select, 0}, {0, 3, 2, 1, K::Select, 2},
      {1, 3, 2, 1, K::Select, 0},   {2, 3, 2, 1, K::Select, 1}, {0, 1, 2, 1, K::Select, 0},
      {0, 0, 0, 2, K::Close, 0},
  };
  for (const Case& c : cases) {
    const auto step = window_list::stepPreviousWindow(c.s, c.n, c.d, c.tag);
    EXPECT_EQ(step.kind, c.kind) << c.s << " of " << c.n << " by " << c.d << " tag " << c.tag;
    if (c.kind == K::Select) {
      EXPECT_EQ(step.index, c.index) << c.s << " of " << c.n << " by " << c.d;
    }
  }
}

TEST(PreviousWindowRules, IconPanelsSitBesideTheStrip) {
  // Strip at x 100, 60 wide; panels 30 and 24 wide; gap 5.
  struct Case {
    std::size_t s, n;
    std::optional<std::size_t> icon1, icon2;
    double x1, x2;
  } cases[] = {
      {0, 3, 1, 2, 164, 195},                   // both right of the strip, panel 2 right of panel 1
      {1, 3, 2, 0, 164, 72},                    // the one after wraps: panel 2 left of the strip
      {2, 3, 0, 1, 100 - 4 - 24 - 1 - 30, 72},  // the last selected: both left, panel 2 next to the strip
      {0, 2, 1, std::nullopt, 164, 72},
      {1, 2, 0, std::nullopt, 66, 97},
      {0, 1, std::nullopt, std::nullopt, 66, 72},
  };
  for (const Case& c : cases) {
    const auto p = window_list::iconPanelPlaces(c.s, c.n, 100, 60, 30, 24, 5);
    EXPECT_EQ(p.icon1, c.icon1) << c.s << " of " << c.n;
    EXPECT_EQ(p.icon2, c.icon2) << c.s << " of " << c.n;
    EXPECT_EQ(p.x1, c.x1) << c.s << " of " << c.n;
    EXPECT_EQ(p.x2, c.x2) << c.s << " of " << c.n;
  }
}

}  // namespace
