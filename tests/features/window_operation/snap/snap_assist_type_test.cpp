// Which split assist the snap preview announces: by the operation's side and the target's edge for
// halves and thirds, by the room left beside a corner or sixth, and for a preset by the free areas
// the assist finds beside it.
#include <gtest/gtest.h>

#include <vector>

#include "features/window_operation/snap/snap_preview_frame.h"

namespace {

using namespace WindowOperation;
using platform::Rect;

TEST(SnapAssistType, HalvesAndThirdsFollowTheirSideAndCornersTheRoomLeft) {
  const Rect m(0, 25, 1440, 804);
  const Rect topHalf(0, 25, 1440, 402), leftHalf(0, 25, 720, 804), quarter(0, 25, 720, 402);
  struct Case {
    const char* name;
    std::uint64_t number;
    int code;
    Rect frame, margin, own;
    bool switchOn, along;
    int type;
  } cases[] = {
      {"top half on the top side", 2, 3, topHalf, m, {}, true, true, 1},
      {"top half moved, on the top side", 102, 3, topHalf, m, {}, true, true, 1},
      {"top half from a corner", 2, 5, topHalf, m, {}, true, true, 5},
      {"top half, not along the edge", 2, 3, topHalf, m, {}, true, false, 5},
      {"top half with its switch off", 2, 3, topHalf, m, {}, false, true, 0},
      {"bottom half on the bottom side", 8, 4, topHalf, m, {}, true, true, 4},
      {"left half on the left's upper half", 4, 13, leftHalf, m, {}, true, true, 2},
      {"left half from the top side", 4, 3, leftHalf, m, {}, true, true, 6},
      {"right third kept in proportion, right side", 217, 2, leftHalf, m, {}, true, true, 3},
      {"centre third", 16, 3, leftHalf, m, {}, true, true, 6},
      {"centre third, switch off", 16, 3, leftHalf, m, {}, false, true, 0},
      {"a square quarter: as much room below as beside", 1, 5, quarter, m, quarter, true, true, 6},
      {"a wide quarter: more room below", 1, 5, Rect(0, 0, 500, 300), Rect(0, 0, 1000, 1000), Rect(0, 0, 500, 300),
       true, true, 5},
      {"bottom-right corner with the room above", 9, 8, Rect(500, 700, 500, 300), Rect(0, 0, 1000, 1000),
       Rect(500, 700, 500, 300), true, true, 5},
      {"a corner with its switch off", 1, 5, quarter, m, quarter, false, true, 0},
      {"maximize brings none", 10, 3, m, m, {}, true, true, 0},
      {"no frame, no assist", 4, 1, Rect(), m, {}, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SnapAssistTypeInput in;
    in.number = c.number;
    in.code = c.code;
    in.frame = c.frame;
    in.margin = c.margin;
    in.operationFrame = c.own;
    in.switchOn = c.switchOn;
    in.alongDisplayEdge = c.along;
    EXPECT_EQ(snapAssistType(in), c.type);
  }
}

TEST(SnapAssistType, APresetFollowsTheAreasBesideIt) {
  struct Case {
    std::vector<std::uint64_t> areas;
    int code;
    bool along;
    int type;
  } cases[] = {{{}, 1, true, 0},     {{4}, 1, true, 2},    {{4}, 3, true, 6},  {{2}, 3, true, 1},
               {{2}, 1, true, 5},    {{8}, 4, true, 4},    {{6}, 2, true, 3},  {{9}, 1, true, 6},
               {{6, 8}, 2, true, 6}, {{8, 6}, 4, true, 5}, {{4}, 1, false, 6}, {{2}, 3, false, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.areas) + " at " + std::to_string(c.code));
    EXPECT_EQ(snapPresetAssistType(c.areas, c.code, c.along), c.type);
  }
}

}  // namespace
