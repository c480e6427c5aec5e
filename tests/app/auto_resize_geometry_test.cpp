// The automatic resize's target frame as a table of numbers: a 1440 x 900 screen whose visible
// frame loses 25 points to the menu bar and, unless a row says otherwise, 75 to a Dock at the
// bottom; each row changes what it tests and names the rule it shows.
#include <gtest/gtest.h>

#include "app/behaviours/auto_resize_geometry.h"

namespace {

using app::AutoResizeGeometryInput;
using platform::Rect;

struct AutoResizeGeometryCase {
  const char* rule;
  std::function<void(AutoResizeGeometryInput&)> setUp;
  Rect window;
  Rect expected;
};

AutoResizeGeometryInput autoResizeBaseInput() {
  AutoResizeGeometryInput in;
  in.screen = {0, 0, 1440, 900};
  in.visible = {0, 25, 1440, 800};
  return in;
}

void autoResizeDockLeft(AutoResizeGeometryInput& in) {
  in.visible = {70, 25, 1370, 875};
  in.dockOrientation = 3;
}

TEST(AutoResizeGeometryTest, TargetFrames) {
  auto none = [](AutoResizeGeometryInput&) {};
  // clang-format off
  const std::vector<AutoResizeGeometryCase> cases = {
    {"wide window fills the width, keeps its height", none, {100, 100, 1400, 700}, {0, 100, 1440, 700}},
    {"narrow window off the right edge moves in", none, {1200, 100, 600, 400}, {840, 100, 600, 400}},
    {"tall window fills the height, one point above the Dock", none, {100, 300, 800, 780}, {100, 25, 800, 799}},
    {"operation 2 locks the height and fits the width", [](auto& in) { in.typeCode = 2; }, {0, 25, 1400, 400}, {0, 25, 1440, 400}},
    {"operation 1 locks both: only moved", [](auto& in) { in.typeCode = 1; }, {1300, 25, 720, 400}, {720, 25, 720, 400}},
    {"operation 1001 counts as 1", [](auto& in) { in.typeCode = 1001; }, {1300, 25, 720, 400}, {720, 25, 720, 400}},
    {"maximised with margins for maximising", [](auto& in) { in.typeCode = 10; in.margin = 10; in.marginEnableType = 7; },
     {5, 30, 1430, 790}, {10, 35, 1420, 780}},
    {"maximised, margins not for maximising", [](auto& in) { in.typeCode = 10; in.margin = 10; in.marginEnableType = 5; },
     {5, 30, 1430, 790}, {0, 25, 1440, 799}},
    {"move-only application", [](auto& in) { in.notResize = true; }, {100, 100, 1400, 700}, {40, 100, 1400, 700}},
    {"window that cannot be resized", [](auto& in) { in.notResizable = true; }, {100, 300, 800, 780}, {100, 44, 800, 780}},
    {"width switch off", [](auto& in) { in.resizeWidth = false; }, {100, 100, 1400, 700}, {40, 100, 1400, 700}},
    {"Stage Manager strip of 51 points on the left",
     [](auto& in) { in.stageManagerMarginType = 11; in.dockOrientation = 2; }, {60, 100, 1350, 700}, {51, 100, 1389, 700}},
    {"strip of 47 points on the right with the Dock on the left",
     [](auto& in) { autoResizeDockLeft(in); in.stageManagerMarginType = 11; }, {100, 100, 1300, 500}, {71, 100, 1322, 500}},
    {"a per-display strip for another screen size changes nothing",
     [](auto& in) { in.stageManagerMarginType = 11; in.dockOrientation = 2; in.stageManagerMarginDisplayList["1920:1080"] = {2, 0, 0}; },
     {60, 100, 1350, 700}, {51, 100, 1389, 700}},
    {"a per-display strip of 10 % for this screen",
     [](auto& in) { in.stageManagerMarginType = 11; in.dockOrientation = 2; in.stageManagerMarginDisplayList["1440:900"] = {10, 1, 10}; },
     {150, 100, 1250, 700}, {144, 100, 1296, 700}},
    {"a strip narrower than the margin changes nothing",
     [](auto& in) { in.typeCode = 30; in.margin = 60; in.marginEnableType = 1; in.stageManagerMarginType = 11; in.dockOrientation = 2; },
     {0, 25, 1400, 650}, {60, 25, 1320, 650}},
    {"a window at the margins counts as placed there: left alone",
     [](auto& in) { in.margin = 10; in.marginEnableType = 1; }, {10, 35, 1420, 780}, {10, 35, 1420, 780}},
    {"a hidden Dock's height lowers the threshold",
     [](auto& in) { in.visible = {0, 25, 1440, 875}; in.dockSize = {1040, 40}; in.dockRect = {200, 860, 1040, 40}; },
     {100, 100, 800, 800}, {100, 25, 800, 875}},
    {"without the Dock's size the same window stays",
     [](auto& in) { in.visible = {0, 25, 1440, 875}; in.dockRect = {200, 860, 1040, 40}; },
     {100, 100, 800, 800}, {100, 100, 800, 800}},
    {"at launch the Dock's side comes from its orientation",
     [](auto& in) { in.visible = {0, 25, 1440, 875}; in.trigger = 1; in.dockSize = {1040, 40}; in.dockOrientation = 2; },
     {100, 100, 800, 800}, {100, 25, 800, 875}},
  };
  // clang-format on
  for (const auto& c : cases) {
    AutoResizeGeometryInput in = autoResizeBaseInput();
    c.setUp(in);
    in.window = c.window;
    EXPECT_EQ(app::autoResizeTarget(in).target, c.expected) << c.rule;
  }
}

TEST(AutoResizeGeometryTest, AreasAndStripForTheHistory) {
  AutoResizeGeometryInput in = autoResizeBaseInput();
  in.margin = 10;
  in.marginEnableType = 7;
  in.window = {100, 100, 1400, 700};
  const auto g = app::autoResizeTarget(in);
  // No history: the working area is the visible frame (Dock side less a point), the full-size area
  // the margin inset the width was stretched to.
  EXPECT_EQ(g.area, (Rect{0, 25, 1440, 799}));
  EXPECT_EQ(g.fullArea, (Rect{10, 35, 1420, 780}));
  EXPECT_TRUE(g.usedFullArea);
  EXPECT_EQ(g.target, (Rect{10, 100, 1420, 700}));
  EXPECT_EQ(g.strip, 0);

  autoResizeDockLeft(in);
  in.stageManagerMarginType = 12;
  EXPECT_EQ(app::autoResizeTarget(in).strip, -83);
}

TEST(AutoResizeGeometryTest, RoundingGoesThroughSinglePrecisionHalvesAwayFromZero) {
  EXPECT_EQ(app::autoResizeRound(1319.55), 1320);
  EXPECT_EQ(app::autoResizeRound(2.5), 3);
  EXPECT_EQ(app::autoResizeRound(-2.5), -3);
  EXPECT_EQ(app::autoResizeRound(1231.2), 1231);
}

}  // namespace
