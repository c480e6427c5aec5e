// The fit search as tables: a 1440 x 900 display with the menu bar, margins off, padding 6, so
// M = V = (0, 25, 1440, 875); the halves' and quarters' normal rects are the grid's cells.
#include "features/window_operation/fit/fit_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "features/window_operation/geometry/target_rect.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

const Rect kSearchArea(0, 25, 1440, 875);

FitFrames searchFrames(int base) {
  FitFrames f;
  f.marginRect = kSearchArea;
  f.dockTrimmedVisibleFrame = kSearchArea;
  f.normalRect = *resizeRepositionWindowRect(base, kSearchArea, f.settings);
  return f;
}

// A neighbour: its window number, bounds and (quarters) process; layer 0.
struct SearchNeighbour {
  std::int64_t number;
  Rect rect;
  int pid = 0;
  std::vector<std::int64_t> associated = {};
};

// Candidates as the driver builds them: each neighbour in front-to-back order through the
// candidate step; the window list for the quarters.
struct SearchScene {
  std::vector<FitCandidateRecord> candidates;
  std::vector<FitWindowEntry> windows;
};
SearchScene searchScene(int base, const FitFrames& frames, const std::vector<SearchNeighbour>& front,
                        const std::vector<std::int64_t>& notCandidates = {}) {
  SearchScene s;
  const bool quarter = base == 1 || base == 3 || base == 7 || base == 9;
  for (const SearchNeighbour& n : front) {
    const bool skip = std::find(notCandidates.begin(), notCandidates.end(), n.number) != notCandidates.end();
    if (!skip) {
      if (auto r = subResizeRepositionWindowFitRect1(base, quarter ? 3 : (base == 4 || base == 6 ? 1 : 2), n.rect,
                                                     frames, n.number, 0)) {
        s.candidates.push_back(*r);
      }
    }
    FitWindowEntry e{n.pid, n.number, 0, n.rect, false, {n.number}};
    e.windowIDSet.insert(e.windowIDSet.end(), n.associated.begin(), n.associated.end());
    s.windows.push_back(e);
  }
  return s;
}

// clang-format off
struct SearchCase {
  const char* name;
  int base;
  std::vector<SearchNeighbour> neighbours;   // front to back
  std::vector<std::int64_t> notCandidates;   // windows the driver found covered
  Rect rect; int mask;
  Rect bar1; std::int64_t number1; Rect bar2; std::int64_t number2; int layer2;
};
const SearchCase kSearchCases[] = {
  {"left half, neighbour on the right 40 %", 4, {{11, Rect(864, 25, 576, 875)}}, {},
   Rect(0, 25, 852, 875), 0, Rect(872, 33, 12, 859), 11, Rect(), 0, 9},
  {"left half, the nearer of two neighbours decides", 4,
   {{12, Rect(1000, 25, 440, 875)}, {11, Rect(864, 25, 576, 875)}}, {},
   Rect(0, 25, 852, 875), 0, Rect(872, 33, 12, 859), 11, Rect(), 0, 9},
  {"right half anchors on the right edge", 6, {{11, Rect(0, 25, 500, 875)}}, {},
   Rect(512, 25, 928, 875), 0, Rect(480, 33, 12, 859), 11, Rect(), 0, 9},
  {"bottom half anchors on the bottom edge", 8, {{11, Rect(0, 25, 1440, 300)}}, {},
   Rect(0, 337, 1440, 563), 0, Rect(8, 305, 1424, 12), 11, Rect(), 0, 9},
  {"short neighbour: 56-pt bar starting at the inset window's start", 4, {{11, Rect(1000, 25, 440, 40)}}, {},
   Rect(0, 25, 988, 875), 0, Rect(1008, 33, 12, 56), 11, Rect(), 0, 9},
  {"short neighbour at the bottom: bar ends at the inset window's end", 4, {{11, Rect(1000, 870, 440, 30)}}, {},
   Rect(0, 25, 988, 875), 0, Rect(1008, 836, 12, 56), 11, Rect(), 0, 9},
  {"top-left, one window right and one below: width first wins the tie", 1,
   {{11, Rect(900, 25, 540, 875)}, {12, Rect(0, 600, 800, 300)}}, {},
   Rect(0, 25, 888, 563), 0, Rect(908, 33, 12, 547), 11, Rect(8, 608, 784, 12), 12, 0},
  {"bottom-right, one window left and one above", 9,
   {{11, Rect(0, 25, 500, 875)}, {12, Rect(600, 25, 840, 300)}}, {},
   Rect(512, 337, 928, 563), 0, Rect(480, 345, 12, 547), 11, Rect(608, 305, 824, 12), 12, 0},
  {"top-left, only a window below: height alone", 1, {{12, Rect(0, 600, 800, 300)}}, {},
   Rect(0, 25, 714, 563), 1, Rect(8, 608, 698, 12), 12, Rect(), 0, 9},
  {"top-left, only a window to the right: width alone", 1, {{11, Rect(900, 25, 540, 875)}}, {},
   Rect(0, 25, 888, 432), 2, Rect(908, 33, 12, 416), 11, Rect(), 0, 9},
  {"top-left, a lone diagonal window: an L on its corner", 1, {{13, Rect(900, 600, 540, 300)}}, {},
   Rect(0, 25, 888, 563), 0, Rect(908, 556, 12, 56), 13, Rect(856, 608, 56, 12), 13, 0},
  {"top-left, two diagonal windows in a staircase", 1,
   {{14, Rect(1000, 300, 440, 600)}, {15, Rect(700, 700, 740, 200)}}, {},
   Rect(0, 25, 988, 663), 0, Rect(1008, 308, 12, 372), 14, Rect(708, 708, 272, 12), 15, 0},
  {"top-left, the height from a re-scan past another window", 1,
   {{20, Rect(1000, 550, 300, 300), 2}, {11, Rect(900, 25, 540, 875), 1}, {16, Rect(0, 600, 1440, 300), 3}}, {16},
   Rect(0, 25, 888, 563), 0, Rect(908, 33, 12, 547), 11, Rect(8, 608, 872, 12), 16, 0},
  {"re-scan: a window covered by another application's window gives no height", 1,
   {{21, Rect(100, 500, 200, 200), 2}, {11, Rect(900, 25, 540, 875), 1}, {16, Rect(0, 600, 1440, 300), 3}}, {16, 21},
   Rect(0, 25, 888, 432), 2, Rect(908, 33, 12, 416), 11, Rect(), 0, 9},
  {"re-scan: covered only by its own associated window it still counts", 1,
   {{21, Rect(100, 500, 200, 200), 3}, {11, Rect(900, 25, 540, 875), 1}, {16, Rect(0, 600, 1440, 300), 3, {21}}},
   {16, 21},
   Rect(0, 25, 888, 563), 0, Rect(908, 33, 12, 547), 11, Rect(8, 608, 872, 12), 16, 0},
};
// clang-format on

TEST(FitSearchTest, HalvesAndQuartersWithTheirOutlineBars) {
  for (const SearchCase& c : kSearchCases) {
    SCOPED_TRACE(c.name);
    const FitFrames frames = searchFrames(c.base);
    SearchScene scene = searchScene(c.base, frames, c.neighbours, c.notCandidates);
    ASSERT_FALSE(scene.candidates.empty());
    const bool quarter = c.base == 1 || c.base == 3 || c.base == 7 || c.base == 9;
    const int entryMask = quarter ? 3 : (c.base == 4 || c.base == 6 ? 1 : 2);
    const FitSearchResult r = subResizeRepositionWindowFitRect2(entryMask, c.base, scene.candidates,
                                                                quarter ? &scene.windows : nullptr, frames, {});
    EXPECT_EQ(r.rect, c.rect);
    EXPECT_EQ(r.mask, c.mask);
    EXPECT_EQ(r.tooltipRect, c.bar1);
    EXPECT_EQ(r.tooltipWindowNumber, c.number1);
    EXPECT_EQ(r.tooltip2Rect, c.bar2);
    EXPECT_EQ(r.tooltip2WindowNumber, c.number2);
    EXPECT_EQ(r.tooltip2Layer, c.layer2);
  }
}

TEST(FitSearchTest, TooltipOffChangesOnlyTheBars) {
  for (const int base : {4, 1}) {
    SCOPED_TRACE(base);
    const FitFrames frames = searchFrames(base);
    SearchScene scene =
        searchScene(base, frames, {{11, Rect(900, 25, 540, 875)}, {12, Rect(0, 600, 800, 300)}, {13, Rect()}});
    std::vector<FitCandidateRecord> again = scene.candidates;
    const int entry = base == 1 ? 3 : 1;
    const auto* windows = base == 1 ? &scene.windows : nullptr;
    const FitSearchResult on = subResizeRepositionWindowFitRect2(entry, base, scene.candidates, windows, frames, {});
    FitSearchOptions off;
    off.showTooltip = false;
    const FitSearchResult quiet = subResizeRepositionWindowFitRect2(entry, base, again, windows, frames, off);
    EXPECT_EQ(quiet.rect, on.rect);
    EXPECT_EQ(quiet.mask, on.mask);
    EXPECT_EQ(quiet.tooltipRect, Rect());
    EXPECT_EQ(quiet.tooltip2Rect, Rect());
    EXPECT_EQ(quiet.tooltipWindowNumber, 0);
    EXPECT_EQ(quiet.tooltipLayer, 10);
    EXPECT_EQ(quiet.tooltip2Layer, 9);
  }
}

TEST(FitSearchTest, NothingToFitGivesTheNormalRectAndKeepsTheMask) {
  const FitFrames frames = searchFrames(1);
  std::vector<FitWindowEntry> windows;
  std::vector<FitCandidateRecord> none;
  FitSearchResult r = subResizeRepositionWindowFitRect2(3, 1, none, &windows, frames, {});
  EXPECT_EQ(r.rect, frames.normalRect);
  EXPECT_EQ(r.mask, 3);
  EXPECT_EQ(r.tooltipRect, Rect());

  // A record that limits neither dimension within the working area.
  std::vector<FitCandidateRecord> unbounded = {{false, kFitNoSize, kFitNoSize, Rect(0, 0, 10, 10), 5, 0}};
  r = subResizeRepositionWindowFitRect2(3, 1, unbounded, &windows, frames, {});
  EXPECT_EQ(r.rect, frames.normalRect);
  EXPECT_EQ(r.mask, 3);
  EXPECT_EQ(r.tooltipWindowNumber, 0);

  // A quarter's base without a window list: the normal rect.
  std::vector<FitCandidateRecord> one = {{false, 500, 0, Rect(600, 25, 840, 875), 5, 0}};
  r = subResizeRepositionWindowFitRect2(3, 1, one, nullptr, frames, {});
  EXPECT_EQ(r.rect, frames.normalRect);
  EXPECT_EQ(r.mask, 3);
}

// The quarter adjustment bridges a short bar across the gap, from 4 pt inside the window to 4 pt
// inside the neighbour, whichever side the neighbour lies on.
TEST(FitSearchTest, ShortQuarterBarsBridgeTheGap) {
  EXPECT_EQ(fitOutlineEdgeStrip(1, true, Rect(8, 33, 700, 400), Rect(908, 500, 300, 300), true),
            Rect(908, 429, 12, 75));
  EXPECT_EQ(fitOutlineEdgeStrip(1, true, Rect(8, 33, 700, 400), Rect(908, 500, 300, 300), false),
            Rect(908, 377, 12, 56));
  EXPECT_EQ(fitOutlineEdgeStrip(7, true, Rect(8, 500, 700, 392), Rect(908, 33, 300, 300), true),
            Rect(908, 329, 12, 175));
  EXPECT_EQ(fitOutlineCornerStrip(9, false, Rect(600, 500, 832, 392), Rect(8, 33, 400, 300)), Rect(404, 321, 200, 12));
}

}  // namespace
