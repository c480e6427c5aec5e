// The snap bar's model as tables: where the bar stands for each kind of target and direction
// setting, which items it keeps (merging, separators, presets, the placeholder, the fit to the
// edge's length), and its pointer feedback: the initial phase, the hit test, leaving the bar, the
// opacity across the valid area, the tooltip's place and the mouse bar.
#include <gtest/gtest.h>

#include <vector>

#include "features/window_operation/snap/snap_bar_layout.h"

namespace {

using namespace WindowOperation;
using platform::Point;
using platform::Rect;

const Rect kSnapBarScreen(0, 0, 1440, 900);

SnapBarLayoutInput snapBarInput(int code, std::vector<std::int64_t> list, Point pointer,
                                const Rect& screen = kSnapBarScreen) {
  SnapBarLayoutInput in;
  in.code = code;
  in.list = std::move(list);
  in.screen = screen;
  in.cornerLength = 25;
  in.pointer = pointer;
  // Operation tags have icons, and so has the one preset that exists (id 7).
  in.hasItem = [](std::int64_t v) { return (v >= 101 && v <= 206) || v == 10000007; };
  return in;
}

SnapBarModel snapBarLaidOut(const SnapBarLayoutInput& in) {
  SnapBarModel m;
  m.layout(in);
  return m;
}

TEST(SnapBarLayout, BarsStandOnTheirEdgeWithTheFirstItemUnderThePointer) {
  const std::vector<std::int64_t> three = {103, 101, 104};
  struct Case {
    const char* name;
    int code;
    int layoutValue;
    Point pointer;
    bool horizontal;
    Rect panel;
    double firstItemX;  // in the bar
    Rect screen = kSnapBarScreen;
  } cases[] = {
      // A column: 43 x 39 items, margins 6 across and 7 along: 55 x 131; it starts at the top, so its
      // top is the first item's half (26.5) above the pointer.
      {"left side", 1, 0, {0, 450}, false, Rect(-1, 346, 55, 131), 6},
      {"left side near the bottom corner", 1, 0, {0, 10}, false, Rect(-1, 25, 55, 131), 6},
      {"left side from the bottom", 1, 4, {0, 450}, false, Rect(-1, 424, 55, 131), 6},
      {"left side: right to left does not apply", 1, 2, {0, 450}, false, Rect(-1, 346, 55, 131), 6},
      {"right side", 2, 0, {1439, 450}, false, Rect(1386, 346, 55, 131), 6},
      // A row: 47 x 37 items, margins 8 along and 6 across: 157 x 49.
      {"top side", 3, 0, {700, 899}, true, Rect(669, 852, 157, 49), 8},
      {"top side right to left", 3, 2, {700, 899}, true, Rect(575, 852, 157, 49), 102},
      {"top side: top to bottom does not apply", 3, 3, {700, 899}, true, Rect(669, 852, 157, 49), 8},
      {"bottom side near the right corner", 4, 0, {1430, 0}, true, Rect(1258, -1, 157, 49), 8},
      {"top's left half stops at the middle", 9, 0, {710, 899}, true, Rect(563, 852, 157, 49), 8},
      {"left's upper half stays above the middle", 13, 0, {0, 300}, false, Rect(-1, 450, 55, 131), 6},
      {"top-left corner, a row on a wide screen", 5, 0, {0, 899}, true, Rect(-1, 852, 157, 49), 8},
      {"top-left corner, a column on a tall screen",
       5,
       0,
       {0, 1439},
       false,
       Rect(-1, 1310, 55, 131),
       6,
       Rect(0, 0, 900, 1440)},
      {"bottom-right corner as a column from the bottom", 8, 4, {1439, 0}, false, Rect(1386, -1, 55, 131), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SnapBarLayoutInput in = snapBarInput(c.code, three, c.pointer, c.screen);
    in.layoutValue = c.layoutValue;
    const SnapBarModel m = snapBarLaidOut(in);
    EXPECT_EQ(m.horizontal(), c.horizontal);
    EXPECT_EQ(m.panelRect(), c.panel);
    ASSERT_EQ(m.items().size(), 3u);
    EXPECT_EQ(m.items()[0].frame.origin.x, c.firstItemX);
    EXPECT_EQ(m.selectedTag(), 103);
  }
  EXPECT_TRUE(platform::rectIsEmpty(snapBarLaidOut(snapBarInput(0, three, {0, 0})).panelRect()));
  EXPECT_EQ(snapBarLayoutKey(34), "TagWindowOperationWindowSnapBarTop12EdgeLayout");
  EXPECT_EQ(snapBarLayoutKey(16), "TagWindowOperationWindowSnapBarRight2EdgeLayout");
  EXPECT_EQ(snapBarLayoutKey(6), "TagWindowOperationWindowSnapBarBottomLeftCornerLayout");
  EXPECT_EQ(snapBarLayoutKey(20), "");
}

TEST(SnapBarLayout, TheListBecomesItemsSeparatorsOrThePlaceholder) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> list;
    bool merge;
    std::vector<std::int64_t> tags;
    std::size_t separators;
    double width;  // of a top-side row
  } cases[] = {
      {"empty: the placeholder", {}, false, {0}, 0, 63},
      {"separators only: the placeholder alone", {-1, -1}, false, {0}, 0, 63},
      {"separators at both ends are shown", {-1, 103, -1}, false, {103}, 2, 93},
      {"five separators merged: one line, 4 pt shorter", {103, -1, -1, -1, -1, -1, 104}, true, {103, 104}, 1, 181},
      {"five separators apart", {103, -1, -1, -1, -1, -1, 104}, false, {103, 104}, 5, 185},
      {"equal items merged", {103, 103, 104}, true, {103, 104}, 0, 157},
      {"equal items apart", {103, 103, 104}, false, {103, 103, 104}, 0, 157},
      {"a skipped value does not break a run", {103, 0, 103}, true, {103}, 0, 110},
      {"a missing preset is skipped, the next item comes first",
       {10000009, 104, 10000007},
       false,
       {104, 10000007},
       0,
       110},
      {"unknown tags and other negatives are skipped", {99, -5, 207, 104}, false, {104}, 0, 63},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SnapBarLayoutInput in = snapBarInput(3, c.list, {700, 899});
    in.mergeSame = c.merge;
    const SnapBarModel m = snapBarLaidOut(in);
    std::vector<std::int64_t> tags;
    for (const SnapBarEntry& e : m.items()) tags.push_back(e.tag);
    EXPECT_EQ(tags, c.tags);
    EXPECT_EQ(m.separators().size(), c.separators);
    EXPECT_EQ(m.panelRect().size.width, c.width);
    EXPECT_EQ(m.selectedTag(), c.tags.front());
  }
  // The merged item spans two slots; the merged gap keeps one 1-pt line.
  SnapBarLayoutInput merged = snapBarInput(3, {103, 103, 104}, {700, 899});
  merged.mergeSame = true;
  EXPECT_EQ(snapBarLaidOut(merged).items()[0].frame, Rect(8, 6, 94, 37));
  SnapBarLayoutInput gap = snapBarInput(3, {103, -1, -1, -1, -1, -1, 104}, {700, 899});
  gap.mergeSame = true;
  EXPECT_EQ(snapBarLaidOut(gap).separators()[0], Rect(90, 7, 1, 35));
}

TEST(SnapBarLayout, TheEdgesLengthLimitsTheItemsAndARebuildKeepsItsPlace) {
  // On a 1440-pt top edge (1390 pt usable) the 29th item is the last: 2 x 8 + 30 x 47 > 1390.
  std::vector<std::int64_t> many;
  for (std::int64_t t = 101; t <= 140; ++t) many.push_back(t);
  const SnapBarModel top = snapBarLaidOut(snapBarInput(3, many, {720, 899}));
  EXPECT_EQ(top.items().size(), 29u);
  EXPECT_EQ(top.panelRect().origin.x, 36) << "held clear of the right corner";
  EXPECT_EQ(top.panelRect().origin.y + top.panelRect().size.height, 901) << "1 pt beyond the screen's edge";

  // Rebuilt in place with the pointer within its extent: the start end stays exactly where it was.
  SnapBarLayoutInput again = snapBarInput(3, {103, 101, 104}, {700, 899});
  again.initial = false;
  again.previousPanel = Rect(600.25, 852, 157, 49);
  const SnapBarModel kept = snapBarLaidOut(again);
  EXPECT_EQ(kept.panelRect().origin.x, 600.25);
  EXPECT_EQ(kept.selectedIndex(), 1) << "a rebuilt bar selects under the pointer at once";
  // With the pointer beyond it, the bar moves just far enough to hold it.
  again.pointer = Point{900, 899};
  EXPECT_EQ(snapBarLaidOut(again).panelRect().origin.x, 751);
}

// Before macOS 11 the items are smaller: a row's 45 x 35 with margins 7 along and 5 across, a
// 13-pt separator pitch whose line stands 2 pt in from each side; a column's 41 x 37 with margins
// 5 across and 6 along; the mouse bar 13 pt long in a row.
TEST(SnapBarLayout, BeforeMacOS11TheItemsMarginsAndSeparatorsAreSmaller) {
  SnapBarLayoutInput row = snapBarInput(3, {103, -1, 104}, {700, 899});
  row.systemVersion = 15;
  SnapBarModel top = snapBarLaidOut(row);
  EXPECT_EQ(top.panelRect().size, (platform::Size{7 + 45 + 13 + 45 + 7, 5 + 35 + 5}));
  EXPECT_EQ(top.panelRect().origin.y, 900 + 1 - 45) << "1 pt beyond the screen's top";
  ASSERT_EQ(top.items().size(), 2u);
  EXPECT_EQ(top.items()[0].frame, Rect(7, 5, 45, 35));
  EXPECT_EQ(top.items()[1].frame, Rect(7 + 45 + 13, 5, 45, 35));
  ASSERT_EQ(top.separators().size(), 1u);
  EXPECT_EQ(top.separators()[0], Rect(7 + 45 + 6, 5 + 2, 1, 35 - 4));
  const auto mouseBar = top.mouseBarFrame({top.panelRect().origin.x + 60, 890});
  ASSERT_TRUE(mouseBar);
  EXPECT_EQ(mouseBar->size.width, 13);

  SnapBarLayoutInput column = snapBarInput(1, {103, 101, 104}, {0, 450});
  column.systemVersion = 15;
  const SnapBarModel left = snapBarLaidOut(column);
  EXPECT_EQ(left.panelRect().size, (platform::Size{5 + 41 + 5, 6 + 3 * 37 + 6}));
  EXPECT_EQ(left.panelRect().origin.x, -1);
  EXPECT_EQ(left.items()[1].frame, Rect(5, 6 + 37, 41, 37));
  // From macOS 11 on the same list takes the newer sizes (55 x 131, as above).
  column.systemVersion = 1100;
  EXPECT_EQ(snapBarLaidOut(column).panelRect().size, (platform::Size{55, 131}));
}

TEST(SnapBarPointer, TheInitialPhaseHoldsTheFirstItemUntilThePointerClearlyMoves) {
  // A top row [103 | 101 104] at (669, 852, 172, 49); the anchor is (700, 900).
  const auto bar = [] { return snapBarLaidOut(snapBarInput(3, {103, -1, 101, 104}, {700, 899})); };
  using E = SnapBarPointerEvent;
  {
    SnapBarModel m = bar();
    EXPECT_FALSE(m.updateSelectedItem({705, 897}, true, E{0.5, 5, -2}, 0.5)) << "small moves keep the first";
    EXPECT_FALSE(m.updateSelectedItem({760, 897}, true, E{0.5, 20, 0}, 0.5)) << "along: the first such move marks";
    EXPECT_EQ(m.selectedIndex(), 0);
    EXPECT_TRUE(m.updateSelectedItem({770, 897}, true, E{0.6, 10, 0}, 0.6)) << "the next ends the phase";
    EXPECT_EQ(m.selectedIndex(), 1);
    EXPECT_EQ(m.initialState(), 0);
  }
  {
    SnapBarModel m = bar();
    EXPECT_TRUE(m.updateSelectedItem({760, 893}, true, E{0.2, 0, 2}, 0.2)) << "moving away from the edge ends it";
    EXPECT_EQ(m.selectedTag(), 101);
  }
  {
    SnapBarModel m = bar();
    EXPECT_TRUE(m.updateSelectedItem({760, 899}, true, E{1.0, 0, 0}, 1.0)) << "after a second it hit-tests";
  }
  {
    SnapBarModel m = bar();
    EXPECT_FALSE(m.updateSelectedItem({900, 899}, true, E{0.05, 10, 0}, 0.05)) << "leaving at once changes nothing";
    EXPECT_TRUE(m.updateSelectedItem({900, 899}, true, E{0.2, 10, 0}, 0.2));
    EXPECT_EQ(m.selectedIndex(), 2) << "left toward the far end: the last";
    EXPECT_TRUE(m.updateSelectedItem({700, 840}, true, E{0.3, 0, 10}, 0.3));
    EXPECT_EQ(m.selectedIndex(), 0) << "left sideways: the first";
    EXPECT_TRUE(m.updateSelectedItem({700, 700}, false, std::nullopt, 0.4));
    EXPECT_EQ(m.selectedIndex(), 3) << "off the target: nothing";
    EXPECT_EQ(m.selectedTag(), 0);
    EXPECT_FALSE(m.updateSelectedItem({700, 700}, false, std::nullopt, 0.5));
  }
}

TEST(SnapBarPointer, TheHitTestSplitsGapsAtTheirMiddle) {
  // Two merged separators leave a 30-pt gap between 55 and 85: its middle, 70, goes to the first.
  SnapBarLayoutInput in = snapBarInput(3, {103, -1, -1, 101}, {700, 899});
  in.mergeSame = true;
  SnapBarModel m = snapBarLaidOut(in);
  const double x = m.panelRect().origin.x;
  struct Case {
    double along;
    int index;
  } cases[] = {{10, 0}, {55, 0}, {70, 0}, {71, 1}, {85, 1}, {140, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.along);
    m.updateSelectedItem({x + c.along, 899}, true, std::nullopt, 5.0);
    EXPECT_EQ(m.selectedIndex(), c.index);
  }
  SnapBarModel one = snapBarLaidOut(snapBarInput(3, {103}, {700, 899}));
  one.updateSelectedItem({one.panelRect().origin.x + 60, 870}, true, std::nullopt, 5.0);
  EXPECT_EQ(one.selectedIndex(), 0) << "a single item stays selected anywhere on the bar";
}

TEST(SnapBarPointer, OpacityTooltipAndMouseBarFollowThePointer) {
  // Left side, (-1, 346, 55, 131); the valid area reaches 55 pt to the right of it.
  const SnapBarModel left = snapBarLaidOut(snapBarInput(1, {103, 101, 104}, {0, 450}));
  EXPECT_DOUBLE_EQ(left.panelAlpha({54, 400}), 1.0) << "on the bar's border";
  EXPECT_NEAR(left.panelAlpha({81.5, 400}), 0.6, 1e-9);
  EXPECT_NEAR(left.panelAlpha({109, 400}), 0.2, 1e-9) << "at the valid area's far side";
  EXPECT_DOUBLE_EQ(left.panelAlpha({110, 400}), 0.0) << "beyond it";
  EXPECT_DOUBLE_EQ(left.panelAlpha({-1, 200}), 0.0) << "along the screen's edge below the bar";
  const double corner = left.panelAlpha({64, 487});
  EXPECT_GT(corner, 0.2);
  EXPECT_LT(corner, 1.0);
  EXPECT_EQ(left.tooltipRect({116, 29}), Rect(60, 436, 116, 29)) << "6 pt right of a left column";

  const SnapBarModel bottom = snapBarLaidOut(snapBarInput(4, {103, 101, 104}, {700, 0}));
  EXPECT_EQ(bottom.tooltipRect({116, 29}), Rect(642, 54, 116, 29)) << "6 pt above a bottom row";
  const SnapBarModel corner5 = snapBarLaidOut(snapBarInput(5, {103, 101, 104}, {0, 899}));
  EXPECT_EQ(corner5.tooltipRect({116, 29}), Rect(6, 817, 116, 29)) << "at least 6 pt inside the screen";

  // The mouse bar of a top row at (669, 852, 157, 49): 15 pt long, never nearer the ends than 2 pt.
  SnapBarModel top = snapBarLaidOut(snapBarInput(3, {103, 101, 104}, {700, 899}));
  struct Case {
    double x;
    Rect frame;
  } cases[] = {{700, Rect(23, 3, 15, 2)},
               {669, Rect(2, 3, 6, 2)},
               {672, Rect(2, 3, 8, 2)},
               {826, Rect(149, 3, 6, 2)},
               {830, Rect(149, 3, 6, 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const auto frame = top.mouseBarFrame({c.x, 890});
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, c.frame);
  }
  EXPECT_FALSE(top.mouseBarFrame({830, 890})) << "the same place again moves nothing";
}

}  // namespace
