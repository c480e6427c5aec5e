// The display a gesture acts on: under the pointer (edges included, then within a point), else
// the first display the window overlaps; the current one is the largest overlap, else the nearest.
#include "features/mouse_operations/targets/window_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace mouse_operations;
using platform::Point;
using platform::Rect;

const std::vector<DisplayFrames> kTwo = {
    {1, Rect{0, 0, 1440, 900}, Rect{0, 25, 1440, 875}},
    {2, Rect{1440, -180, 1920, 1080}, Rect{1440, -180, 1920, 1080}},
};

TEST(WindowScreenTest, TargetAndCurrentDisplays) {
  struct Case {
    const char* what;
    Rect window;
    Point pointer;
    std::optional<std::int32_t> space;
    std::int32_t target, current;
  };
  const Case cases[] = {
      {"pointer on the second display, window mostly there", Rect{1400, 100, 600, 400}, Point{1500, 110}, std::nullopt,
       2, 2},
      {"pointer on the primary's right edge", Rect{1000, 100, 600, 400}, Point{1440, 110}, std::nullopt, 1, 1},
      {"pointer a point beyond every display", Rect{100, 100, 600, 400}, Point{-1, 300}, std::nullopt, 1, 1},
      {"pointer nowhere, window mostly on the second", Rect{1300, 100, 600, 400}, Point{-50, -50}, std::nullopt, 1, 2},
      {"the window's space on the second display", Rect{100, 100, 600, 400}, Point{200, 110}, 2, 2, 2},
      {"off every display: the nearest", Rect{5000, 5000, 100, 100}, Point{-50, -50}, std::nullopt, 1, 2},
  };
  for (const Case& c : cases) {
    const auto s = windowScreen(kTwo, c.window, c.pointer, c.space);
    ASSERT_TRUE(s) << c.what;
    EXPECT_EQ(s->targetID, c.target) << c.what;
    EXPECT_EQ(s->currentID, c.current) << c.what;
  }
  EXPECT_FALSE(windowScreen({}, Rect{0, 0, 10, 10}, Point{1, 1}, std::nullopt));
}

}  // namespace
