// The strip's geometry settings as tables: the show mask, the aspect ratio with and without the menu
// bar and the Dock, the screen sizes, the spacing and the inverted corners.
#include "features/hot_corners/strip/strip_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

TEST(StripLayout, TheShowMaskAndTheInvertedCorners) {
  const hot_corners::StripShowSettings all;
  EXPECT_EQ(hot_corners::stripShowMask(all, 2), 1u | 2 | 4 | 8 | 32);
  EXPECT_EQ(hot_corners::stripShowMask(all, 1), 1u | 2 | 8 | 32) << "no other-display badge on one display";
  hot_corners::StripShowSettings none{false, false, false, false, false};
  EXPECT_EQ(hot_corners::stripShowMask(none, 2), 0u);

  const bool horizontal[] = {false, false, true, true}, vertical[] = {false, true, true, false};
  for (std::int32_t corner = 1; corner <= 4; ++corner) {
    SCOPED_TRACE(corner);
    EXPECT_EQ(hot_corners::stripOrderInverted(true, corner, false), horizontal[corner - 1]);
    EXPECT_EQ(hot_corners::stripOrderInverted(true, corner, true), vertical[corner - 1]);
    EXPECT_FALSE(hot_corners::stripOrderInverted(false, corner, false));
    EXPECT_FALSE(hot_corners::stripOrderInverted(false, corner, true));
  }
}

TEST(StripLayout, TheAspectRatioLeavesOutTheMenuBarAndTheDock) {
  // 1440 × 900 with a 25 pt menu bar and a 70 pt Dock at the bottom.
  const Rect screen{0, 0, 1440, 900}, visible{0, 70, 1440, 805};
  struct Case {
    const char* what;
    Rect screen, visible;
    bool menuBar, dock;
    double ratio;
  } cases[] = {
      {"both left out", screen, visible, true, true, 1440.0 / 805},
      {"the menu bar left out", screen, visible, true, false, 1440.0 / 875},
      {"the Dock left out", screen, visible, false, true, 1440.0 / 830},
      {"neither", screen, visible, false, false, 1.6},
      {"wider than 10", {0, 0, 5000, 400}, {0, 0, 5000, 400}, false, false, 10},
      {"narrower than 0.1", {0, 0, 30, 400}, {0, 0, 30, 400}, false, false, 0.1},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(hot_corners::stripAspectRatio(c.screen, c.visible, c.menuBar, c.dock, 0.1, 10), c.ratio) << c.what;
}

TEST(StripLayout, TheScreenSizesAndTheSpacing) {
  const auto sizes = hot_corners::stripScreenSizes(Rect{0, 0, 1440, 900}, 5);
  EXPECT_EQ(sizes.valid, (platform::Size{1431, 891}));
  EXPECT_EQ(sizes.valid2, (platform::Size{1442, 902}));
  EXPECT_EQ(hot_corners::stripSpacing(false, 12, 0, 0), 10) << "9.6 rounded";
  EXPECT_EQ(hot_corners::stripSpacing(false, 10, 0, 0), 8);
  EXPECT_EQ(hot_corners::stripSpacing(true, 12, 15, 3), 15) << "the title's offset with titles";
  EXPECT_EQ(hot_corners::stripSpacing(true, 12, 0, 3), 12);
}

}  // namespace
