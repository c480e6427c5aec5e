// The focus keys' geometry with numbers: the regions of each direction (bounded by the focused
// window's edges, the bands by its visible part), the scores a candidate gets in the search and
// the wrap region, the occlusion rule, and the two rankings.
#include "features/controls/focus/focus_scoring.h"

#include <gtest/gtest.h>

#include "features/controls/focus/focus_display_choice.h"

namespace {

using controls::FocusCandidateRecord;
using controls::FocusOccluderEntry;
using controls::FocusRegions;
using controls::FocusScore;
using platform::Rect;

// A 1000 x 800 area; the focused window F at (300, 200) 400 x 300 reaches 50 points off the area's
// top (its visible part V starts at y 200 only because the area does).
const Rect kArea{0, 0, 1000, 800};
const Rect kF{300, 200, 400, 300};
const Rect kV{300, 250, 400, 250};

TEST(FocusSearchRegions, EachDirectionCutsTheAreaBeyondTheFocusedWindowsEdge) {
  struct Case {
    int direction;
    bool cycle;
    FocusRegions expected;
  };
  // clang-format off
  const Case cases[] = {
      {1, false, {Rect(0, 0, 300, 800), Rect(0, 250, 300, 250), Rect(), Rect()}},
      {1, true,  {Rect(0, 0, 300, 800), Rect(0, 250, 300, 250), Rect(700, 0, 300, 800), Rect(700, 250, 300, 250)}},
      {2, true,  {Rect(700, 0, 300, 800), Rect(700, 250, 300, 250), Rect(0, 0, 300, 800), Rect(0, 250, 300, 250)}},
      {3, false, {Rect(0, 0, 1000, 200), Rect(300, 0, 400, 200), Rect(), Rect()}},
      {3, true,  {Rect(0, 0, 1000, 200), Rect(300, 0, 400, 200), Rect(0, 500, 1000, 300), Rect(300, 500, 400, 300)}},
      {4, true,  {Rect(0, 500, 1000, 300), Rect(300, 500, 400, 300), Rect(0, 0, 1000, 200), Rect(300, 0, 400, 200)}},
      {5, true,  {kV, Rect(), Rect(), Rect()}},
      {6, true,  {}},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(controls::focusSearchRegions(c.direction, kF, kV, kArea, c.cycle, c.cycle), c.expected)
        << "direction " << c.direction << " cycle " << c.cycle;
  // Each axis has its own wrap switch; a window at the area's edge has no region on that side.
  EXPECT_EQ(controls::focusSearchRegions(1, kF, kV, kArea, false, true).wrap, Rect());
  EXPECT_EQ(controls::focusSearchRegions(3, kF, kV, kArea, true, false).wrap, Rect());
  const Rect atLeft{0, 200, 400, 300};
  EXPECT_EQ(controls::focusSearchRegions(1, atLeft, atLeft, kArea, false, false), FocusRegions{});
}

TEST(FocusCandidateScore, TheScoreKeysOfEachDirectionAndRegion) {
  struct Case {
    const char* what;
    int direction;
    bool wrap;
    Rect K;
    std::optional<FocusScore> expected;
  };
  const FocusRegions left = controls::focusSearchRegions(1, kF, kV, kArea, true, true);
  const FocusRegions right = controls::focusSearchRegions(2, kF, kV, kArea, true, true);
  const FocusRegions top = controls::focusSearchRegions(3, kF, kV, kArea, true, true);
  const FocusRegions bottom = controls::focusSearchRegions(4, kF, kV, kArea, true, true);
  // clang-format off
  const Case cases[] = {
      // Level, 50 points left of F, covering 100 of the band's rows.
      {"left level",       1, false, Rect(100, 300, 150, 100), FocusScore{true, false, false, 50, 100}},
      // Higher than V's rows: not level, nothing of the band.
      {"left above band",  1, false, Rect(100, 20, 150, 100),  FocusScore{false, false, false, 50, 0}},
      // Behind F and reaching across it: overlap and intersect, its part in the region touches F.
      {"left across",      1, false, Rect(200, 260, 600, 100), FocusScore{true, true, true, 0, 100}},
      {"right level",      2, false, Rect(760, 300, 100, 100), FocusScore{true, false, false, 60, 100}},
      {"top level",        3, false, Rect(350, 40, 100, 100),  FocusScore{true, false, false, 60, 100}},
      {"bottom level",     4, false, Rect(320, 600, 80, 100),  FocusScore{true, false, false, 100, 80}},
      // In the wrap region the distance runs to the area's far edge.
      {"left wrap",        1, true,  Rect(850, 300, 100, 100), FocusScore{true, false, false, 50, 100}},
      {"right wrap",       2, true,  Rect(20, 300, 100, 100),  FocusScore{true, false, false, 20, 100}},
      {"top wrap",         3, true,  Rect(350, 700, 100, 60),  FocusScore{true, false, false, 40, 100}},
      {"bottom wrap",      4, true,  Rect(350, 10, 100, 60),   FocusScore{true, false, false, 10, 100}},
      // Sharing only the region's border: nothing in it.
      {"touching",         1, false, Rect(300, 300, 100, 100), std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    const FocusRegions& r = c.direction == 1 ? left : c.direction == 2 ? right : c.direction == 3 ? top : bottom;
    const Rect R = c.wrap ? r.wrap : r.search, B = c.wrap ? r.wrapBand : r.band;
    EXPECT_EQ(controls::scoreFocusCandidate(c.direction, c.wrap, kV, c.K, R, B, nullptr, {}), c.expected) << c.what;
  }
}

TEST(FocusCandidateScore, AWindowInFrontCoveringItsPartInTheRegionHidesItUnlessItIsItsOwn) {
  const FocusRegions r = controls::focusSearchRegions(1, kF, kV, kArea, false, false);
  const Rect K{100, 300, 150, 100};
  const std::vector<FocusOccluderEntry> corner{{7, Rect(240, 390, 30, 30)}};
  EXPECT_FALSE(controls::scoreFocusCandidate(1, false, kV, K, r.search, r.band, nullptr, corner));
  const std::set<std::uint32_t> own{7};
  EXPECT_TRUE(controls::scoreFocusCandidate(1, false, kV, K, r.search, r.band, &own, corner));
  // Covering only the part outside the region does not count.
  const Rect across{200, 300, 400, 100};
  const std::vector<FocusOccluderEntry> insideF{{8, Rect(320, 300, 50, 50)}};
  EXPECT_TRUE(controls::scoreFocusCandidate(1, false, kV, across, r.search, r.band, nullptr, insideF));
}

FocusCandidateRecord rankRecord(std::uint32_t number, FocusScore s, bool otherDisplay = false) {
  FocusCandidateRecord r;
  r.number = number;
  r.score = s;
  r.otherDisplay = otherDisplay;
  return r;
}

std::vector<std::uint32_t> rankedNumbers(std::vector<FocusCandidateRecord> records, bool wrap) {
  controls::rankFocusCandidates(records, wrap);
  std::vector<std::uint32_t> out;
  for (const auto& r : records) out.push_back(r.number);
  return out;
}

TEST(FocusCandidateRanking, SearchAndWrapListsOrderTheirKeysDifferently) {
  // clang-format off
  const std::vector<FocusCandidateRecord> records = {
      rankRecord(1, {false, false, false, 10, 0}),    // nearest, not level
      rankRecord(2, {true, false, false, 200, 50}),   // level, far
      rankRecord(3, {true, false, true, 5, 100}),     // level, reaches across
      rankRecord(4, {true, false, false, 200, 80}),   // as 2, more of the band
      rankRecord(5, {true, true, false, 30, 100}),    // level, overlapping F
      rankRecord(6, {true, false, false, 1, 100}, true),  // on another display
  };
  // clang-format on
  EXPECT_EQ(rankedNumbers(records, false), (std::vector<std::uint32_t>{4, 2, 3, 5, 1, 6}));
  // Wrap: primary, intersect, distance before overlap; the display key is not used.
  EXPECT_EQ(rankedNumbers(records, true), (std::vector<std::uint32_t>{6, 5, 4, 2, 3, 1}));
  // Equal records keep the scan order.
  EXPECT_EQ(rankedNumbers({rankRecord(9, {}), rankRecord(8, {})}, false), (std::vector<std::uint32_t>{9, 8}));
}

TEST(FocusRoundedCentre, HalvesRoundAwayFromZero) {
  EXPECT_EQ(controls::focusRoundedCentre(Rect(100, -101, 1, 1)), (platform::Point{101, -101}));
  EXPECT_EQ(controls::focusRoundedCentre(Rect(-101, 0, 1, 3)), (platform::Point{-101, 2}));
}

TEST(FocusDisplayCandidates, DirectNeighboursThenTheWrapWalk) {
  // Three displays in a row, top-left coordinates: A (0..1440), B (1440..3360, 180 higher), C left
  // of A (-1280..0), and D below A.
  const std::vector<Rect> displays = {Rect(0, 0, 1440, 900), Rect(1440, -180, 1920, 1080), Rect(-1280, 0, 1280, 800),
                                      Rect(0, 900, 1440, 900)};
  struct Case {
    const char* what;
    int number;
    std::size_t current;
    bool cycle, fallback;
    std::vector<std::size_t> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"right of A",               7, 0, false, false, {1}},
      {"left of A",                6, 0, false, false, {2}},
      {"left of C, none",          6, 2, false, false, {}},
      {"left of C, wrapping",      6, 2, true,  false, {0, 1}},
      // D touches B only at a corner: distance 0 counts.
      {"right of D",               7, 3, false, false, {1}},
      {"below A",                  9, 0, false, false, {3}},
      {"above D: nearest, widest", 8, 3, false, false, {0, 1, 2}},
      {"below D, wrapping",        9, 3, true,  false, {0}},
      {"primary from B",           10, 1, false, false, {0}},
      {"primary from A",           10, 0, false, false, {}},
      {"no focus: main first",     7, 0, false, true,  {0, 1}},
      {"no focus, primary key",    10, 1, false, true, {0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    controls::FocusDisplayChoiceInput in;
    in.number = c.number;
    in.displays = displays;
    in.current = c.current;
    in.cycleLeftRight = in.cycleTopBottom = c.cycle;
    in.currentIsFallback = c.fallback;
    EXPECT_EQ(controls::focusDisplayCandidates(in), c.expected) << c.what;
  }
}

}  // namespace
