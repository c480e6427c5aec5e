// The display-order badges' numbers and places: each display's position under each order code, a
// badge that would lie under the open list moved beside it, the list's area, and the badges' look.
#include <gtest/gtest.h>

#include "preferences/framework/display_number_badges.h"

namespace {

using preferences::displayBadgeFrames;
using preferences::displayBadgeLook;
using preferences::displayBadgeMenuArea;
using preferences::displayBadgeNumbers;

TEST(DisplayNumberBadges, EachCodeNumbersTheDisplaysInItsOrder) {
  // System order: the primary at 0,0; one to its left and lower; one above the primary. Screen
  // coordinates, y down.
  const std::vector<QRect> displays = {{0, 0, 1440, 900}, {-1920, 300, 1920, 1080}, {0, -1080, 1920, 1080}};
  struct Case {
    std::int64_t code;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {0, {1, 2, 3}},  // the system's order
      {1, {3, 1, 2}},  // left to right; at equal x top to bottom: the upper one before the primary
      {2, {2, 1, 3}},  // left to right; at equal x bottom to top
      {3, {2, 3, 1}},  // right to left; at equal x top to bottom
      {4, {1, 3, 2}},  // right to left; at equal x bottom to top
      {5, {2, 3, 1}},  // top to bottom: the upper one, the primary, then the lower left one
      {7, {2, 1, 3}},  // bottom to top
      {9, {1, 2, 3}},  // no such item: the system's order
  };
  for (const auto& c : cases) EXPECT_EQ(displayBadgeNumbers(displays, c.code, displays[0]), c.numbers) << c.code;

  // Side by side at the same height: code 1 reads left to right, code 3 swaps them.
  const std::vector<QRect> pair = {{1440, 0, 1440, 900}, {0, 0, 1440, 900}};
  EXPECT_EQ(displayBadgeNumbers(pair, 1, pair[1]), (std::vector<int>{2, 1}));
  EXPECT_EQ(displayBadgeNumbers(pair, 3, pair[1]), (std::vector<int>{1, 2}));
  EXPECT_EQ(displayBadgeNumbers(pair, 0, pair[1]), (std::vector<int>{1, 2})) << "the system's order";
  // Edges a few points apart sort as aligned (multiples of 10): tops 0 and 4 are level, so top to
  // bottom falls back on left to right.
  const std::vector<QRect> nearly = {{1435, 0, 1440, 900}, {-5, 4, 1440, 900}};
  EXPECT_EQ(displayBadgeNumbers(nearly, 5, nearly[1]), (std::vector<int>{2, 1}));
  // Top edges are read upwards from the primary's bottom: 5 below the primary's top is 895 up,
  // which rounds to 900, level with the primary; bottom to top then falls back on left to right.
  const std::vector<QRect> halfway = {{0, 0, 1440, 900}, {1440, 5, 1440, 900}};
  EXPECT_EQ(displayBadgeNumbers(halfway, 7, halfway[0]), (std::vector<int>{1, 2}));
  EXPECT_EQ(displayBadgeNumbers(halfway, 8, halfway[0]), (std::vector<int>{2, 1}));
}

TEST(DisplayNumberBadges, ABadgeUnderTheOpenListMovesBesideIt) {
  const std::vector<QRect> displays = {{0, 0, 1440, 900}, {1440, 0, 1440, 900}};
  const QSize badge(200, 150);
  // Centred: x = floor(720 - 100), y = ceil(450 - 75).
  EXPECT_EQ(displayBadgeFrames(displays, badge, QRect()),
            (std::vector<QRect>{{620, 375, 200, 150}, {2060, 375, 200, 150}}));
  // A list over the first display's middle, its centre right of the badge's: the badge goes left
  // of it; a list left of the second badge's centre puts that badge on its right.
  EXPECT_EQ(displayBadgeFrames(displays, badge, QRect(700, 100, 300, 700)).front(), QRect(500, 375, 200, 150));
  EXPECT_EQ(displayBadgeFrames(displays, badge, QRect(2000, 100, 150, 700)).back(), QRect(2150, 375, 200, 150));
  // An odd height: the bottom edge, y upwards, is rounded up (450 + 75.5 down with y down).
  EXPECT_EQ(displayBadgeFrames(displays, QSize(201, 151), QRect()).front(), QRect(619, 374, 201, 151));
  // Touching the list's edge is not lying under it.
  EXPECT_EQ(displayBadgeFrames(displays, badge, QRect(820, 0, 100, 900)).front(), QRect(620, 375, 200, 150));
}

TEST(DisplayNumberBadges, TheListsAreaIsThePopUpsColumnsOverItsScreensVisibleHeight) {
  const QRect popUp(600, 300, 180, 24);
  struct Case {
    int listWidth;
    std::optional<QRect> visible;
    QRect area;
  };
  const Case cases[] = {
      {150, std::nullopt, {600, 300, 180, 24}},             // narrower list: the pop-up's own frame
      {260, std::nullopt, {520, 300, 260, 24}},             // wider: grows leftwards, right edge kept
      {260, QRect(0, 25, 1440, 875), {520, 25, 260, 875}},  // and over the visible frame's height
  };
  for (const auto& c : cases) EXPECT_EQ(displayBadgeMenuArea(popUp, c.listWidth, c.visible), c.area) << c.listWidth;
}

TEST(DisplayNumberBadges, TheLookFollowsDarkAndHighContrast) {
  struct Case {
    bool dark, highContrast;
    QColor fill, stroke;
    double alpha;
  };
  const Case cases[] = {
      {false, false, Qt::white, Qt::black, 0.7},
      {false, true, Qt::white, Qt::black, 1.0},
      {true, false, QColor::fromRgbF(0.2f, 0.2f, 0.2f), QColor::fromRgbF(0.8f, 0.8f, 0.8f), 0.7},
      {true, true, QColor::fromRgbF(0.2f, 0.2f, 0.2f), Qt::white, 1.0},
  };
  for (const auto& c : cases) {
    const auto look = displayBadgeLook(c.dark, c.highContrast);
    EXPECT_EQ(look.fill, c.fill) << c.dark << c.highContrast;
    EXPECT_EQ(look.stroke, c.stroke) << c.dark << c.highContrast;
    EXPECT_DOUBLE_EQ(look.alpha, c.alpha) << c.dark << c.highContrast;
  }
}

}  // namespace
