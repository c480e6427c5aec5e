// The pure pieces of the recently minimised windows: the order of candidates, item titles, the
// number keys and where the pop-up menu opens.
#include <gtest/gtest.h>

#include "app/recently_minimised/recently_minimised.h"

namespace {

app::MinimizedWindowCandidate minimisedCandidate(std::uint32_t number, double date, bool current, bool active) {
  app::MinimizedWindowCandidate c;
  c.number = number;
  c.date = date;
  c.onCurrentSpace = current;
  c.activeApp = active;
  return c;
}

std::vector<std::uint32_t> minimisedOrder(int spaceTag, int appTag) {
  std::vector<app::MinimizedWindowCandidate> list = {
      minimisedCandidate(1, 10, false, true), minimisedCandidate(2, 40, false, false),
      minimisedCandidate(3, 20, true, false), minimisedCandidate(4, 30, true, true)};
  app::sortMinimizedWindowCandidates(list, spaceTag, appTag);
  std::vector<std::uint32_t> numbers;
  for (const auto& c : list) numbers.push_back(c.number);
  return numbers;
}

TEST(RecentlyMinimisedTest, CandidatesRankByTheConditionTagsThenNewestFirst) {
  EXPECT_EQ(minimisedOrder(0, 0), (std::vector<std::uint32_t>{2, 4, 3, 1}));
  EXPECT_EQ(minimisedOrder(2, 0), (std::vector<std::uint32_t>{4, 3, 2, 1}));
  EXPECT_EQ(minimisedOrder(0, 1), (std::vector<std::uint32_t>{4, 1, 2, 3}));
  EXPECT_EQ(minimisedOrder(1, 2), (std::vector<std::uint32_t>{4, 3, 1, 2}));
}

TEST(RecentlyMinimisedTest, ItemTitlesAndKeys) {
  EXPECT_EQ(app::minimizedWindowItemTitle(std::string(), "Editor"), "Editor - (Untitled)");
  EXPECT_EQ(app::minimizedWindowItemTitle(std::string(), ""), "(Untitled)");
  EXPECT_EQ(app::minimizedWindowItemTitle(std::nullopt, "Editor"), "Editor - (null)");
  EXPECT_EQ(app::minimizedWindowItemTitle(std::string("(Untitled)"), "Editor"), "Editor - (Untitled)");
  EXPECT_EQ(app::minimizedWindowItemTitle(std::string("Report"), "Editor"), "Report");
  // A title is text, never a format.
  EXPECT_EQ(app::minimizedWindowItemTitle(std::string("100%@ & %d"), "Editor"), "100%@ & %d");
  EXPECT_EQ(app::minimizedWindowItemKey(1), "1");
  EXPECT_EQ(app::minimizedWindowItemKey(9), "9");
  EXPECT_EQ(app::minimizedWindowItemKey(10), "0");
  EXPECT_EQ(app::minimizedWindowItemKey(11), "");
}

TEST(RecentlyMinimisedTest, MenuPlacement) {
  platform::ScreenInfo screen;
  screen.frame = {0, 0, 1440, 900};
  screen.visibleFrame = {0, 70, 1440, 805};
  screen.displayId = 1;
  app::MinimizedMenuPlacement p;
  p.menuSize = {200, 120};
  p.screens = {screen};
  p.mainScreen = screen;
  p.offsetY = 6;
  p.marginRight = 5;
  p.marginTop = 25;

  // Centre of the main screen on macOS 11 or later.
  p.position = 1;
  EXPECT_EQ(app::minimizedMenuOrigin(p), (platform::Point{620, 613}));
  // Top left of the visible frame; 19 points instead of 22 before macOS 11.
  p.position = 2;
  EXPECT_EQ(app::minimizedMenuOrigin(p), (platform::Point{1, 70 + 805 - 6 - 22}));
  p.systemVersion = 1015;
  EXPECT_EQ(app::minimizedMenuOrigin(p), (platform::Point{1, 70 + 805 - 6 - 19}));
  // At the pointer near the right edge: kept inside.
  p.position = 0;
  p.pointer = {1400, 600};
  EXPECT_EQ(app::minimizedMenuOrigin(p), (platform::Point{1440 - 5 - 200, 600 + 9}));
  // No screen at all: the pointer's place, unclamped.
  p.screens.clear();
  p.mainScreen.reset();
  EXPECT_EQ(app::minimizedMenuOrigin(p), (platform::Point{1399, 609}));
}

}  // namespace
