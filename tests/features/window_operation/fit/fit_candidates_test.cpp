// The candidate step, its minimum sizes and alignment test, and the tooltip's bar layout, as tables
// on a 1440 x 900 display with the menu bar (V = (0, 25, 1440, 875)), padding 6.
#include "features/window_operation/fit/fit_candidates.h"

#include <gtest/gtest.h>

#include <optional>

#include "features/window_operation/fit/fit_driver.h"
#include "features/window_operation/fit/fit_tooltip_layout.h"
#include "features/window_operation/geometry/target_rect.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

const Rect kCandidateArea(0, 25, 1440, 875);

FitFrames candidateFrames(int base, const Rect& visible = kCandidateArea, const Rect& margin = kCandidateArea) {
  FitFrames f;
  f.dockTrimmedVisibleFrame = visible;
  f.marginRect = margin;
  f.normalRect = *resizeRepositionWindowRect(base, margin, f.settings);
  return f;
}

constexpr double kCandidateNoSize = kFitNoSize;

// clang-format off
struct CandidateCase {
  const char* name; int base; int mask; Rect neighbour;
  bool found; bool diagonal = false; double width = 0; double height = 0;
};
const CandidateCase kCandidateCases[] = {
  {"left half, neighbour against the right edge",      4, 1, Rect(864, 25, 576, 875),  true, false, 852, 0},
  {"left half, floating neighbour touches no edge",    4, 1, Rect(800, 300, 300, 300), false},
  {"left half, fit below the minimum width",           4, 1, Rect(200, 25, 1240, 875), false},
  {"left half, neighbour beyond the working area",     4, 1, Rect(1445, 25, 100, 875), false},
  {"top half, neighbour along the bottom",             2, 2, Rect(0, 600, 1440, 300),  true, false, 0, 563},
  {"right half, neighbour against the left edge",      6, 1, Rect(0, 25, 500, 875),    true, false, 928, 0},
  {"top-left, a right column limits the width",        1, 3, Rect(900, 25, 540, 875),  true, false, 888, kCandidateNoSize},
  {"top-left, a bottom row limits the height",         1, 3, Rect(0, 600, 800, 300),   true, false, kCandidateNoSize, 563},
  {"top-left, a corner window limits both",            1, 3, Rect(900, 600, 540, 300), true, true, 888, 563},
  {"top-left, floating window beyond the quarter",     1, 3, Rect(1000, 550, 300, 300), false},
  {"top-left, height asked of a window beside it",     1, 2, Rect(900, 600, 540, 300), false},
  {"top-left, height asked of a window below it",      1, 2, Rect(0, 600, 1440, 300),  true, false, kCandidateNoSize, 563},
  {"bottom-right, a left column limits the width",     9, 3, Rect(0, 25, 500, 875),    true, false, 928, kCandidateNoSize},
};
// clang-format on

TEST(FitCandidatesTest, CandidateStepPerBaseAndNeighbour) {
  for (const CandidateCase& c : kCandidateCases) {
    SCOPED_TRACE(c.name);
    const auto r = subResizeRepositionWindowFitRect1(c.base, c.mask, c.neighbour, candidateFrames(c.base), 42, 3);
    ASSERT_EQ(r.has_value(), c.found);
    if (!r) continue;
    EXPECT_EQ(r->diagonal, c.diagonal);
    EXPECT_EQ(r->width, c.width);
    EXPECT_EQ(r->height, c.height);
    EXPECT_EQ(r->rect, c.neighbour);
    EXPECT_EQ(r->number, 42);
    EXPECT_EQ(r->layer, 3);
  }
}

// A neighbour that touches no edge of the display still counts when it sits against the working
// area its own last operation used; an empty or equal remembered area does not help.
TEST(FitCandidatesTest, NeighbourAlignedToItsOwnRememberedArea) {
  FitFrames f = candidateFrames(4);
  const Rect floating(800, 300, 300, 300);
  f.neighbourMarginRect = [](std::int64_t n) -> std::optional<Rect> {
    if (n == 7) return Rect(100, 100, 1000, 700);
    if (n == 8) return Rect();
    return std::nullopt;
  };
  const auto r = subResizeRepositionWindowFitRect1(4, 1, floating, f, 7, 0);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->width, 788);
  EXPECT_FALSE(subResizeRepositionWindowFitRect1(4, 1, floating, f, 8, 0).has_value());
  EXPECT_FALSE(subResizeRepositionWindowFitRect1(4, 1, floating, f, 0, 0).has_value());
}

TEST(FitCandidatesTest, AlignmentWithDockTrimAndMargin) {
  const Rect screen(0, 0, 1440, 900);
  const Rect visible(0, 25, 1440, 805);  // Dock at the bottom
  const Rect trimmed = fitDockTrimmedVisibleFrame(screen, visible);
  EXPECT_EQ(trimmed, Rect(0, 25, 1440, 804));
  EXPECT_EQ(fitDockTrimmedVisibleFrame(screen, Rect(70, 25, 1370, 875)), Rect(71, 25, 1369, 875));
  EXPECT_EQ(fitDockTrimmedVisibleFrame(screen, Rect(0, 25, 1370, 875)), Rect(0, 25, 1369, 875));
  EXPECT_EQ(fitDockTrimmedVisibleFrame(screen, Rect(0, 25, 1440, 875)), Rect(0, 25, 1440, 875));

  // Margins off: the neighbour's bottom on the visible frame's is 1 pt off the trimmed frame.
  const FitFrames off = candidateFrames(4, trimmed, trimmed);
  EXPECT_TRUE(subResizeRepositionWindowFitRect3(4, 0, Rect(900, 300, 300, 530), off, 0));
  EXPECT_FALSE(subResizeRepositionWindowFitRect3(4, 0, Rect(900, 300, 300, 532), off, 0));
  // Margins on: the margin rect's right edge counts as well.
  const FitFrames on = candidateFrames(4, trimmed, Rect(10, 35, 1420, 785));
  EXPECT_TRUE(subResizeRepositionWindowFitRect3(4, 0, Rect(900, 300, 530, 300), on, 0));
  EXPECT_FALSE(subResizeRepositionWindowFitRect3(4, 0, Rect(900, 300, 530, 300), off, 0));
  // A quarter's parts compare the column half (part 1) and the row half (part 2).
  EXPECT_TRUE(subResizeRepositionWindowFitRect3(1, 1, Rect(900, 25, 300, 300), off, 0));
  EXPECT_FALSE(subResizeRepositionWindowFitRect3(1, 0, Rect(900, 25, 300, 300), off, 0));
  EXPECT_FALSE(subSubResizeRepositionWindowFitRect3(5, trimmed, trimmed, 2.0));
}

TEST(FitCandidatesTest, MinimumSizes) {
  OperationGeometrySettings s;
  const Rect big(0, 25, 3000, 1900);
  EXPECT_EQ(resizeRepositionWindowFitMinSize(2, kCandidateArea, s), 165);
  EXPECT_EQ(resizeRepositionWindowFitMinSize(8, kCandidateArea, s), 165);
  EXPECT_EQ(resizeRepositionWindowFitMinSize(4, kCandidateArea, s), 278);
  EXPECT_EQ(resizeRepositionWindowFitMinSize(6, kCandidateArea, s), 278);
  EXPECT_EQ(resizeRepositionWindowFitMinSize(2, big, s), 300);
  EXPECT_EQ(resizeRepositionWindowFitMinSize(4, big, s), 480);
  s.thirdLeftValue = 10;
  EXPECT_EQ(resizeRepositionWindowFitMinSize(4, big, s), 289);
  EXPECT_EQ(resizeRepositionWindowFitMinSize(1, big, s), kFitNoSize);
}

// clang-format off
struct TooltipEdgesCase { int base; int mask; Rect tip; FitTooltipEdges edges; };
const TooltipEdgesCase kTooltipEdgesCases[] = {
  {4, 0, Rect(), {kFitEdgeRight, kFitEdgeNone}},  {6, 0, Rect(), {kFitEdgeLeft, kFitEdgeNone}},
  {2, 0, Rect(), {kFitEdgeBottom, kFitEdgeNone}}, {8, 0, Rect(), {kFitEdgeTop, kFitEdgeNone}},
  {4, 1, Rect(), {}},
  {1, 0, Rect(0, 0, 12, 300), {kFitEdgeRight, kFitEdgeBottom}},
  {1, 0, Rect(0, 0, 300, 12), {kFitEdgeBottom, kFitEdgeRight}},
  {9, 0, Rect(0, 0, 300, 12), {kFitEdgeTop, kFitEdgeLeft}},
  {3, 1, Rect(), {kFitEdgeBottom, kFitEdgeNone}}, {7, 2, Rect(), {kFitEdgeRight, kFitEdgeNone}},
  {5, 0, Rect(), {}},
};
// clang-format on

TEST(FitTooltipLayoutTest, MovedEdgesTheirBarsAndTheOutlineOnItsDisplay) {
  for (const TooltipEdgesCase& c : kTooltipEdgesCases) {
    SCOPED_TRACE(testing::Message() << "base " << c.base << " mask " << c.mask);
    EXPECT_EQ(fitTooltipEdges(c.base, c.mask, c.tip), c.edges);
  }
  const Rect r(100, 100, 400, 300);
  EXPECT_EQ(resizeRepositionWindowFitTooltipEdgeRect(r, kFitEdgeLeft, kFitEdgeTop), Rect(100, 108, 12, 292));
  EXPECT_EQ(resizeRepositionWindowFitTooltipEdgeRect(r, kFitEdgeRight, kFitEdgeBottom), Rect(488, 100, 12, 292));
  EXPECT_EQ(resizeRepositionWindowFitTooltipEdgeRect(r, kFitEdgeTop, kFitEdgeLeft), Rect(108, 100, 392, 12));
  EXPECT_EQ(resizeRepositionWindowFitTooltipEdgeRect(r, kFitEdgeBottom, kFitEdgeRight), Rect(100, 388, 392, 12));
  EXPECT_EQ(resizeRepositionWindowFitTooltipEdgeRect(r, kFitEdgeRight, kFitEdgeNone), Rect(488, 100, 12, 300));
  EXPECT_EQ(resizeRepositionWindowFitTooltipEdgeRect(r, kFitEdgeNone, kFitEdgeTop), Rect());

  EXPECT_EQ(fitTooltipRectInFrame(Rect(1430, 500, 20, 56), kCandidateArea), Rect(1420, 500, 20, 56));
  EXPECT_EQ(fitTooltipRectInFrame(Rect(-10, 0, 2000, 12), kCandidateArea), Rect(0, 25, 2000, 12));
}

}  // namespace
