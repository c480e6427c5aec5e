// The snap bar's layout as a table: orientation, panel place across and along the edge (clear of
// the corners, inside the half or third), the items kept (unknown tags and stray separators left
// out), and the selection by the pointer's place along the bar.
#include <gtest/gtest.h>

#include <vector>

#include "features/window_operation/snap/snap_bar_layout.h"

namespace {

using namespace WindowOperation;
using platform::Point;
using platform::Rect;

bool snapBarLayoutKnownTag(std::int64_t tag) { return tag >= 101 && tag <= 206; }

TEST(SnapBarLayout, BarsStandOnTheirEdgeAroundThePointer) {
  const Rect screen(0, 0, 1440, 900);
  const std::vector<std::int64_t> three = {103, 101, 104};
  struct Case {
    const char* name;
    int code;
    Point pointer;
    bool horizontal;
    Rect panel;
  } cases[] = {
      // A column: 43 x 39 items, margins 6 across and 7 along: 55 x 131.
      {"left side, centred on the pointer", 1, {0, 450}, false, Rect(-1, 385, 55, 131)},
      {"left side near the bottom corner", 1, {0, 10}, false, Rect(-1, 25, 55, 131)},
      {"right side", 2, {1439, 450}, false, Rect(1386, 385, 55, 131)},
      // A row: 47 x 37 items, margins 8 along and 6 across: 157 x 49.
      {"top side", 3, {700, 899}, true, Rect(622, 852, 157, 49)},
      {"bottom side near the right corner", 4, {1430, 0}, true, Rect(1258, -1, 157, 49)},
      {"top's left half stops at the middle", 9, {710, 899}, true, Rect(563, 852, 157, 49)},
      {"left's upper half stays above the middle", 13, {0, 300}, false, Rect(-1, 450, 55, 131)},
      {"top-left corner, a row on a wide screen", 5, {0, 899}, true, Rect(-1, 852, 157, 49)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SnapBarLayout l = snapBarLayout(c.code, three, screen, 25, c.pointer, snapBarLayoutKnownTag);
    EXPECT_EQ(l.horizontal, c.horizontal);
    EXPECT_EQ(l.panelRect, c.panel);
    EXPECT_EQ(l.entries.size(), 3u);
  }
  EXPECT_TRUE(platform::rectIsEmpty(snapBarLayout(0, three, screen, 25, {0, 0}, snapBarLayoutKnownTag).panelRect));
}

TEST(SnapBarLayout, UnknownItemsAndStraySeparatorsAreLeftOut) {
  const SnapBarLayout l =
      snapBarLayout(1, {-1, 103, 0, -1, -1, 9999, 104, -1}, Rect(0, 0, 1440, 900), 25, {0, 450}, snapBarLayoutKnownTag);
  ASSERT_EQ(l.entries.size(), 3u);
  EXPECT_EQ(l.entries[0].tag, 103);
  EXPECT_TRUE(l.entries[1].separator());
  EXPECT_EQ(l.entries[1].frame.size.height, 13) << "a column's separator pitch";
  EXPECT_EQ(l.entries[2].tag, 104);
  EXPECT_TRUE(platform::rectIsEmpty(
      snapBarLayout(1, {-1, 0}, Rect(0, 0, 1440, 900), 25, {0, 450}, snapBarLayoutKnownTag).panelRect));
}

TEST(SnapBarLayout, ThePointerSelectsTheItemAlongTheBar) {
  const SnapBarLayout l =
      snapBarLayout(3, {103, -1, 101, 104}, Rect(0, 0, 1440, 900), 25, {700, 899}, snapBarLayoutKnownTag);
  const double x = l.panelRect.origin.x;
  struct Case {
    double along;
    int index;
  } cases[] = {{-50, 0}, {10, 0}, {54, 0}, {58, 0}, {63, 2}, {80, 2}, {120, 3}, {400, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.along);
    EXPECT_EQ(snapBarSelectedIndex(l, Point{x + c.along, 899}), c.index);
  }
}

}  // namespace
