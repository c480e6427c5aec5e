// The strip's candidates and order as tables: the layer, size and pass filters, the display a window
// belongs to, the strip order with and without Stage Manager (inverted too), the thumbnail size, the
// first selection with the focused item, the renumbering by stacking and the move duration.
#include "features/hot_corners/strip/strip_candidates.h"

#include "core/stacking/strip_order.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using hot_corners::CycleWindowsItem;
using platform::Rect;

std::string stripNames(const std::vector<CycleWindowsItem>& items) {
  std::string out;
  for (const auto& i : items) out += *i.title;
  return out;
}

CycleWindowsItem stripItem(const char* name, std::int32_t number, std::int64_t count, bool minimized = false,
                           bool hidden = false) {
  CycleWindowsItem i;
  i.title = name;
  i.number = number;
  i.pid = 100 + number;
  i.count = count;
  i.minimized = minimized;
  i.hidden = hidden;
  return i;
}

TEST(StripCandidates, TheFiltersOfBothPasses) {
  EXPECT_TRUE(hot_corners::stripLayerPasses(1, true));
  EXPECT_FALSE(hot_corners::stripLayerPasses(3, true)) << "a floating window with normal windows only";
  EXPECT_TRUE(hot_corners::stripLayerPasses(9, false));
  EXPECT_FALSE(hot_corners::stripLayerPasses(10, false));
  EXPECT_FALSE(hot_corners::stripLayerPasses(-1, false));

  struct Case {
    const char* what;
    hot_corners::StripScreenEntry entry;
    std::int32_t version;
    bool considered;
  } cases[] = {
      {"a window", {10, 0, 5, 1.0, "Editor"}, 1300, true},
      {"no owner", {0, 0, 5, 1.0, "Editor"}, 1300, false},
      {"transparent", {10, 0, 5, 0.0, "Editor"}, 1300, false},
      {"a full-screen window's companion", {10, 0, 7, 1.0, "Editor"}, 1300, false},
      {"the Stage Manager's own", {10, 0, 5, 1.0, "WindowManager"}, 1300, false},
      {"a WindowManager before 13", {10, 0, 5, 1.0, "WindowManager"}, 1200, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hot_corners::stripConsidersOnScreen(c.entry, false, {7}, c.version), c.considered) << c.what;

  EXPECT_TRUE(hot_corners::stripOffScreenPassRuns(false, false, true));
  EXPECT_FALSE(hot_corners::stripOffScreenPassRuns(false, true, false));
  EXPECT_TRUE(hot_corners::stripOffScreenPassRuns(true, true, false));
  EXPECT_FALSE(hot_corners::stripOffScreenPassRuns(true, false, true));
  // Off screen without Stage Manager: only minimised ones and those of hidden applications.
  EXPECT_FALSE(hot_corners::stripOffScreenKeeps(false, false, false, false, false));
  EXPECT_TRUE(hot_corners::stripOffScreenKeeps(false, false, false, false, true));
  EXPECT_FALSE(hot_corners::stripOffScreenKeeps(true, false, false, false, true)) << "own windows are never hidden";
  EXPECT_TRUE(hot_corners::stripOffScreenKeeps(false, true, false, false, false)) << "another stage's window";
  EXPECT_FALSE(hot_corners::stripOffScreenKeeps(false, true, true, true, false));

  EXPECT_TRUE(hot_corners::stripWindowFits(Rect{0, 0, 20, 10}));
  EXPECT_FALSE(hot_corners::stripWindowFits(Rect{0, 0, 19, 10}));
  EXPECT_FALSE(hot_corners::stripWindowFits(Rect{0, 0, 20, 9}));
}

TEST(StripCandidates, AWindowBelongsToTheDisplayItOverlapsMostElseTheNearest) {
  const std::vector<Rect> displays{{0, 0, 1440, 900}, {1440, 0, 1920, 1080}};
  struct Case {
    const char* what;
    Rect window;
    std::optional<std::size_t> display;
  } cases[] = {
      {"inside the first", {100, 100, 400, 300}, 0},
      {"mostly on the second", {1300, 100, 400, 300}, 1},
      {"a tie keeps the first", {1240, 100, 400, 300}, 0},
      {"off every display, nearest origin", {1500, 2000, 100, 100}, 1},
      {"touching only (no area)", {1440, 900, 10, 10}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(hot_corners::stripWindowDisplay(c.window, displays), c.display) << c.what;
  EXPECT_FALSE(hot_corners::stripWindowDisplay(Rect{0, 0, 10, 10}, {}));

  const Rect corner{0, 0, 1440, 900}, other{1440, 0, 1920, 1080};
  EXPECT_EQ(hot_corners::stripOtherDisplay(1, other, corner, true), std::optional<bool>(false)) << "one display";
  EXPECT_EQ(hot_corners::stripOtherDisplay(2, corner, corner, true), std::optional<bool>(false));
  EXPECT_EQ(hot_corners::stripOtherDisplay(2, other, corner, false), std::optional<bool>(true));
  EXPECT_FALSE(hot_corners::stripOtherDisplay(2, other, corner, true)) << "left out";
}

TEST(StripCandidates, TheStripOrder) {
  // On screen A (frontmost) and B; off screen, newest first: E (hidden application), D and C
  // (minimised); n = 2 on-screen windows.
  auto scene = [] {
    return std::vector<CycleWindowsItem>{stripItem("C", 3, 2 + 2, true), stripItem("A", 1, 0),
                                         stripItem("E", 5, 2 + 0, false, true), stripItem("B", 2, 1),
                                         stripItem("D", 4, 2 + 1, true)};
  };
  struct Case {
    const char* what;
    bool stageManager, invert;
    const char* order;
  } cases[] = {
      {"plain", false, false, "ABDCE"},
      {"inverted", false, true, "ECDBA"},
  };
  for (const auto& c : cases) {
    auto items = scene();
    hot_corners::sortCycleWindows(items, c.stageManager, c.invert);
    EXPECT_EQ(stripNames(items), c.order) << c.what;
  }
  auto items = scene();
  hot_corners::sortCycleWindows(items, false, true);
  EXPECT_EQ(*items[hot_corners::stripRank(0, 5, true) == 0 ? 0 : 4].title, "A") << "rank 0 is A either way";

  // Stage Manager with all stages: the centre stage first, then the side strip by last use.
  std::vector<CycleWindowsItem> stages{stripItem("S", 1, 0), stripItem("T", 2, 1), stripItem("U", 3, 2),
                                       stripItem("O", 4, 5)};
  stages[1].onCenterStage = stages[2].onCenterStage = false;
  stages[1].countDate = 100;
  stages[2].countDate = 200;
  stages[3].onCenterStage = false;  // no date: after the dated ones
  stages.push_back(stripItem("M", 5, 3, true));
  hot_corners::sortCycleWindows(stages, true, false);
  EXPECT_EQ(stripNames(stages), "SUTOM");
  hot_corners::sortCycleWindows(stages, true, true);
  EXPECT_EQ(stripNames(stages), "MOTUS");
  // Another display's windows come last.
  std::vector<CycleWindowsItem> two{stripItem("X", 1, 0), stripItem("Y", 2, 1)};
  two[0].otherDisplay = true;
  hot_corners::sortCycleWindows(two, false, false);
  EXPECT_EQ(stripNames(two), "YX");
}

TEST(StripCandidates, TheThumbnailNeverOutgrowsTheWindow) {
  EXPECT_EQ(MyMethod::stripThumbnailSize({2000, 1000}, {200, 150}), (platform::Size{200, 100}));
  EXPECT_EQ(MyMethod::stripThumbnailSize({100, 50}, {200, 150}), (platform::Size{100, 50}));
  EXPECT_EQ(MyMethod::stripThumbnailSize({333, 1000}, {200, 150}), (platform::Size{50, 150}));
}

TEST(StripCandidates, TheFirstSelectionAndTheFocusedItem) {
  // Arranged: 1 (pid 101), 2 (pid 102, minimised), 3 (pid 103), 4 (pid 104); a layer-3 panel 5 first
  // in the floating case.
  std::vector<CycleWindowsItem> items{stripItem("a", 1, 0), stripItem("b", 2, 1, true), stripItem("c", 3, 2),
                                      stripItem("d", 4, 3)};
  using F = hot_corners::StripFocus;
  struct Case {
    const char* what;
    F focus;
    bool invert;
    std::size_t selection;
    std::int32_t focused;
    bool temp, settled, recheck;
  } cases[] = {
      {"the focused window is in the strip", {3, 0, true, false, true, 103, false}, false, 2, 3, false, true, false},
      {"inverted: the same window, another index",
       {3, 0, true, false, true, 103, false},
       true,
       1,
       3,
       false,
       true,
       false},
      {"a sheet left out: its parent", {9, 4, true, false, true, 104, false}, false, 3, 4, false, true, false},
      {"the desktop has the focus", {0, 0, false, true, false, 0, false}, false, 4, 0, false, true, false},
      {"the desktop with focus-next", {0, 0, false, true, false, 0, true}, false, 0, 0, false, true, false},
      {"on screen but not in the strip", {9, 0, true, false, true, 104, false}, false, 4, 0, false, true, false},
      {"no answer: the application's first window",
       {0, 0, false, false, false, 101, false},
       false,
       0,
       1,
       true,
       false,
       true},
      {"an answer for a window nowhere: the first",
       {9, 0, true, false, false, 104, false},
       false,
       0,
       0,
       false,
       false,
       true},
      {"focus-next from rank 2", {3, 0, true, false, true, 103, true}, false, 3, 3, false, true, false},
      {"focus-next at the last rank stays", {4, 0, true, false, true, 104, true}, false, 3, 4, false, true, false},
      {"focus-next on a minimised one stays", {2, 0, true, false, true, 102, true}, false, 1, 2, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An inverted strip is arranged the other way round.
    auto arranged = items;
    if (c.invert) std::reverse(arranged.begin(), arranged.end());
    const auto s = hot_corners::chooseStripSelection(arranged, c.invert, c.focus);
    EXPECT_EQ(s.selection, c.selection);
    EXPECT_EQ(s.focusedWindowID, c.focused);
    EXPECT_EQ(s.tempFlag, c.temp);
    EXPECT_EQ(s.settled, c.settled);
    EXPECT_EQ(s.recheck, c.recheck);
  }
  // Without an answer an application's search stops at another application's normal window.
  std::vector<CycleWindowsItem> others{stripItem("a", 1, 0), stripItem("c", 3, 1)};
  others[0].layer = 0;
  const auto none = hot_corners::chooseStripSelection(others, false, F{0, 0, false, false, false, 103, false});
  EXPECT_EQ(none.selection, 2u);
  EXPECT_TRUE(none.recheck);
}

TEST(StripCandidates, AnOpenStripRenumbersByStackingAndItsMovesTakeLonger) {
  std::vector<CycleWindowsItem> items{stripItem("a", 1, 0), stripItem("b", 2, 1), stripItem("c", 3, 2)};
  items[2].countDate = 5;
  const std::vector<hot_corners::StripScreenEntry> list{
      {100, 0, 2, 1, "B"}, {100, 0, 99, 1, "WindowManager"}, {100, 20, 1, 1, "A"}, {100, 0, 3, 1, "C"}};
  auto renumbered = items;
  hot_corners::stripRenumber(renumbered, list, false, 1300, nullptr);
  EXPECT_EQ(renumbered[0].count, 4) << "above layer 9: not listed, moved back by the list's length";
  EXPECT_EQ(renumbered[1].count, 0);
  EXPECT_EQ(renumbered[2].count, 3);
  EXPECT_TRUE(renumbered[2].onCenterStage);
  renumbered = items;
  hot_corners::stripRenumber(renumbered, list, true, 1300, [](std::int32_t n) { return n == 3; });
  EXPECT_FALSE(renumbered[2].onCenterStage) << "in the side strip";
  EXPECT_FALSE(renumbered[2].countDate) << "its last use is read again";
  EXPECT_TRUE(renumbered[1].onCenterStage);
  hot_corners::sortCycleWindows(renumbered, false, false);
  EXPECT_EQ(stripNames(renumbered), "bca");

  const double L = 0.9 * 1920;
  EXPECT_DOUBLE_EQ(hot_corners::stripMoveDuration(L, 0.05 * L), 0.25);
  EXPECT_NEAR(hot_corners::stripMoveDuration(L, 0.5 * L), 0.361, 0.001);
  EXPECT_DOUBLE_EQ(hot_corners::stripMoveDuration(L, 1.2 * L), 0.5);
}

}  // namespace
