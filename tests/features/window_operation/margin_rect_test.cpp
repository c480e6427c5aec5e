#include "features/window_operation/engine/margin_rect.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using WindowOperation::marginRect;

const Rect kScreen(0, 0, 1440, 900);

// clang-format off
struct MarginRectCase {
  const char* name; Rect visible; bool inset; double margin; double stageManager; bool fixCenter;
  Rect rect; Point delta; double correction;
};
const MarginRectCase kMarginRectCases[] = {
  {"dock at the bottom, margins off", Rect(0, 25, 1440, 805), false, 10, 0, true,  Rect(0, 25, 1440, 804), {0, 0.5}, 0},
  {"dock at the left",                Rect(70, 25, 1370, 875), false, 10, 0, true, Rect(71, 25, 1369, 875), {-0.5, 0}, 0},
  {"dock at the right",               Rect(0, 25, 1370, 875), false, 10, 0, true,  Rect(0, 25, 1369, 875), {0.5, 0}, 0},
  {"margin 10",                       Rect(0, 25, 1440, 805), true, 10, 0, true,   Rect(10, 35, 1420, 785), {0, 0}, 0},
  {"strip 100 over margin 10",        Rect(0, 25, 1440, 875), true, 10, 100, true, Rect(100, 35, 1330, 855), {0, 0}, -45},
  {"strip 100 within margin 120",     Rect(0, 25, 1440, 875), true, 120, 100, true, Rect(120, 145, 1200, 635), {0, 0}, 0},
  {"strip 80 at the right, fix centre", Rect(0, 25, 1440, 875), false, 0, -80, true, Rect(0, 25, 1360, 875), {0, 0}, 40},
  {"strip without fix centre",        Rect(0, 25, 1440, 875), false, 0, 60, false, Rect(60, 25, 1380, 875), {0, 0}, 0},
};
// clang-format on

TEST(MarginRectTest, DockTrimInsetAndStageManagerStrip) {
  for (const MarginRectCase& c : kMarginRectCases) {
    SCOPED_TRACE(c.name);
    const auto m = marginRect(kScreen, c.visible, c.inset, c.margin, c.stageManager, c.fixCenter);
    EXPECT_EQ(m.rect, c.rect);
    EXPECT_EQ(m.delta.x, c.delta.x);
    EXPECT_EQ(m.delta.y, c.delta.y);
    EXPECT_EQ(m.stageManagerDelta, c.correction);
  }
}

}  // namespace
