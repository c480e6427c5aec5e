// Adjacent-window tracking as tables of numbers: position codes, which neighbours may follow, the
// frame a neighbour takes, the catch of the moving side, and the choice of neighbours at the start
// of a drag on a 1440 x 900 display whose visible frame starts at y 25.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/window_operation/snap/snap_tracking_rules.h"

namespace {

using namespace WindowOperation;
using platform::Rect;

const Rect kTrackScreen(0, 0, 1440, 900);
const Rect kTrackVisible(0, 25, 1440, 875);

TEST(SnapTrackingRules, PositionCodesOfTheDraggedWindowAndOfItsNeighbours) {
  const Rect a(0, 0, 1000, 800);
  struct Case {
    int type;
    Rect w;
    bool neighbour, sameSide;
    int code;
  } cases[] = {
      {2, a, false, false, 8},  // the whole area, by each side
      {3, a, false, false, 6},
      {4, a, false, false, 2},
      {5, a, false, false, 4},
      {2, Rect(0, 0, 1000, 300), false, false, 17},    // top band by its top
      {2, Rect(300, 0, 200, 200), false, false, 12},   // only the top edge
      {3, Rect(300, 300, 200, 200), false, false, 0},  // no edge
      {3, Rect(500, 0, 500, 800), false, false, 6},    // right half by its left side
      {3, Rect(333, 0, 333, 800), false, false, 19},   // middle third by its left side
      {3, Rect(0, 0, 500, 800), true, false, 4},       // left half in line on its left
      {5, Rect(500, 400, 500, 400), true, false, 9},   // bottom-right corner
      {5, Rect(500, 400, 500, 400), true, true, 38},   // the same on the dragged side
      {5, Rect(0, 0, 300, 800), true, false, 39},      // left band
      {5, Rect(0, 0, 300, 800), true, true, 4},
      {5, Rect(1.9, 1.9, 300, 300), false, false, 1},  // 1.9 pt off still touches
      {5, Rect(2, 2, 300, 300), false, false, 0},      // 2 pt does not
      {5, Rect(300, 300, 200, 500), true, false, 38},  // bottom edge only
  };
  for (const Case& c : cases) {
    const int got =
        c.neighbour ? trackingNeighbourCode(c.type, c.w, a, c.sameSide) : trackingDraggedCode(c.type, c.w, a);
    EXPECT_EQ(got, c.code) << "side " << c.type << " " << c.w.origin.x << "," << c.w.origin.y << " " << c.w.size.width
                           << "x" << c.w.size.height << (c.neighbour ? " neighbour" : "");
  }
  EXPECT_TRUE(trackingDraggedCodeAllowed(2, 17));
  EXPECT_FALSE(trackingDraggedCodeAllowed(2, 12));
  EXPECT_FALSE(trackingDraggedCodeAllowed(5, 0));
}

TEST(SnapTrackingRules, AcceptanceByRelationTwinsAndTheInvalidMark) {
  struct Case {
    int type;
    TrackingRelation rel;
    int dragged, code;
    bool accepted;
  } cases[] = {
      {5, TrackingRelation::InLine, 1, 3, true},
      {5, TrackingRelation::InLine, 1, 43, true},  // twin of 3
      {5, TrackingRelation::InLine, 1, 59, true},  // twin of 39
      {5, TrackingRelation::InLine, 1, 1, false},
      {5, TrackingRelation::Adjacent, 1, 9, true},
      {5, TrackingRelation::Adjacent, 4, 9, false},  // a left band has no adjacent neighbours
      {5, TrackingRelation::Parallel, 1, 7, true},
      {5, TrackingRelation::ParallelOtherSide, 1, 7, true},
      {5, TrackingRelation::InLineOtherSide, 14, 31, true},
      {5, TrackingRelation::InLineOtherSide, 11, 34, true},
      {5, TrackingRelation::InLineOtherSide, 1, 34, false},
      {2, TrackingRelation::AdjacentOtherSide, 16, 38, true},
      {2, TrackingRelation::AdjacentOtherSide, 8, 38, false},
      {3, TrackingRelation::Parallel, 16, 32, true},
      {4, TrackingRelation::InLine, 1, 37, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trackingCodeAccepted(c.type, c.rel, c.dragged, c.code), c.accepted)
        << "side " << c.type << " relation " << int(c.rel) << " dragged " << c.dragged << " code " << c.code;
  }
  // Top-left quarter by its right side: a window from its centre line down, centred below it, is
  // invalid; one starting exactly on the centre line is not (the rule, not the worked example).
  const Rect w(0, 0, 400, 400);
  EXPECT_TRUE(trackingInvalidMark(5, 1, w, Rect(420, 201, 300, 500)));
  EXPECT_FALSE(trackingInvalidMark(5, 1, w, Rect(420, 200, 300, 500)));
  EXPECT_FALSE(trackingInvalidMark(5, 1, w, Rect(420, 150, 300, 500)));
  EXPECT_FALSE(trackingInvalidMark(5, 4, w, Rect(420, 201, 300, 500)));  // a left band never marks
  EXPECT_TRUE(trackingParallelDropsOtherSide(5, 34));
  EXPECT_FALSE(trackingParallelDropsOtherSide(5, 38));
}

TEST(SnapTrackingRules, TheFrameANeighbourTakesForTheDraggedWindow) {
  const Rect m(10, 35, 1420, 855), d(0, 25, 1439, 875);
  const Rect t(100, 50, 300, 200);
  const Rect w(500, 400, 400, 300);
  auto edges = [](const Rect& r) {
    return std::to_string(int(r.origin.x)) + " " + std::to_string(int(r.origin.y)) + " " +
           std::to_string(int(r.origin.x + r.size.width)) + " " + std::to_string(int(r.origin.y + r.size.height));
  };
  struct Case {
    int type, code;
    bool parallel, otherSide;
    double padding;
    std::string want;  // left top right bottom
  } cases[] = {
      {2, 1, false, false, 5, "10 35 400 390"},     // above: bottom = W's top - 10
      {2, 1, false, false, 0.5, "10 35 400 399"},   // padding off: 1 pt
      {4, 33, false, false, 5, "100 50 400 250"},   // below does not take 33: unchanged
      {4, 37, false, false, 5, "10 710 1430 250"},  // below: top = W's bottom + g (empty: past its far edge)
      {3, 38, true, true, 5, "500 50 900 890"},     // both of W's sides, the area's bottom
      {2, 47, false, true, 5, "0 710 400 900"},     // 47 measured against the Dock-side rect
      {3, 54, false, false, 5, "0 50 490 250"},     // 54 as 34 against it: right = W's left - g
      {5, 1, true, false, 5, "10 35 900 250"},      // parallel: shares the right side
      {6, 1, false, false, 5, "100 50 400 250"},    // no side drag
      {1, 1, false, false, 5, "100 50 400 250"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edges(trackingRect(c.type, c.code, t, c.parallel, c.otherSide, w, d, m, c.padding)), c.want)
        << "side " << c.type << " code " << c.code;
  }
  // The size test: at least the smallest window side inside the visible frame across the drag.
  EXPECT_TRUE(trackingRectEmpty(trackingRectSized(5, Rect(1420, 100, 300, 300), kTrackVisible, 24)));
  EXPECT_FALSE(trackingRectEmpty(trackingRectSized(5, Rect(1416, 100, 300, 300), kTrackVisible, 24)));
  EXPECT_TRUE(trackingRectEmpty(trackingRectSized(2, Rect(100, 100, 300, -5), kTrackVisible, 24)));
}

TEST(SnapTrackingRules, TheMovingSideCatchesANeighbour) {
  const Rect start(0, 25, 720, 437.5);
  const double p = 0.5;
  struct Case {
    const char* name;
    Rect now;
    double pointer;
    Rect c;
    TrackingRoles roles;
    bool caught;
    TrackingRoles left;
    int edge;
  } cases[] = {
      {"touching at the press", start, 1000, Rect(721, 25, 719, 437.5), {}, true, {}, 0},
      {"not yet reached", Rect(0, 25, 760, 437.5), 765, Rect(850, 25, 590, 437.5), {}, false, {}, 0},
      {"side lags: the pointer counts", Rect(0, 25, 760, 437.5), 849.4, Rect(850, 25, 590, 437.5), {}, true, {}, 0},
      {"side within 10 pt: its edge counts", Rect(0, 25, 840, 437.5), 849, Rect(850, 25, 590, 437.5), {}, false, {}, 0},
      {"both roles, both reached: adjacent",
       Rect(0, 25, 900, 437.5),
       900,
       Rect(800, 470, 100, 400),
       {true, true},
       true,
       {true, false},
       1},
      {"both roles, parallel only",
       Rect(0, 25, 860, 437.5),
       860,
       Rect(700, 470, 150, 400),
       {true, true},
       true,
       {false, true},
       2},
      {"parallel role", Rect(0, 25, 700, 437.5), 700, Rect(0, 470, 702, 400), {false, true}, true, {false, true}, 0},
  };
  for (const Case& c : cases) {
    const TrackingCatch got = trackingCatchTest(5, c.now, c.pointer, start, c.c, c.roles, p);
    EXPECT_EQ(got.caught, c.caught) << c.name;
    if (!c.caught) continue;
    EXPECT_EQ(got.roles.adjacent, c.left.adjacent) << c.name;
    EXPECT_EQ(got.roles.parallel, c.left.parallel) << c.name;
    EXPECT_EQ(got.edge, c.edge) << c.name;
  }
  EXPECT_EQ(trackingHandOverEdge(true, 5, 5), 2);
  EXPECT_EQ(trackingHandOverEdge(false, 7, 4), 3);
  EXPECT_EQ(trackingHandOverEdge(true, 6, 5), 0);
}

// The input of a drag on the test display, padding off (neighbours 1 pt apart), no margin.
TrackingSetUpInput trackingDrag(int type, const Rect& w, std::vector<Rect> frames) {
  TrackingSetUpInput in;
  in.snapType = type;
  in.screen = kTrackScreen;
  in.visible = kTrackVisible;
  in.window = w;
  in.paddingOn = false;
  std::uint32_t number = 10;
  for (const Rect& f : frames) {
    TrackingWindow win;
    win.pid = static_cast<std::int32_t>(100 + number);
    win.number = number++;
    win.frame = f;
    in.windows.push_back(win);
  }
  return in;
}

std::string describeSetUp(const TrackingSetUp& s) {
  std::string out;
  for (const TrackingCandidate& c : s.chosen) {
    out += std::to_string(c.index) + ":" + std::to_string(c.type) + (c.adjacent ? "a" : "") + (c.parallel ? "p" : "") +
           (c.otherSide ? "o" : "") + (c.tracking ? "T" : "") + "e" + std::to_string(c.edge) + " ";
  }
  return out;
}

TEST(SnapTrackingRules, NeighboursChosenAtTheStartOfADrag) {
  const Rect tl(0, 25, 720, 437.5), tr(720, 25, 720, 437.5), bl(0, 462.5, 720, 437.5), br(720, 462.5, 720, 437.5);
  struct Case {
    const char* name;
    TrackingSetUpInput in;
    std::string want;  // index:code, marks, T tracking, edge code
  };
  std::vector<Case> cases;
  cases.push_back({"four quarters", trackingDrag(5, tl, {tr, br, bl}), "0:3Te1 1:9aTe1 2:7pTe2 "});
  {
    auto in = trackingDrag(5, tl, {tr, br, bl});
    in.noParallel = true;
    cases.push_back({"no parallel", in, "0:3Te1 1:9aTe1 "});
  }
  {
    auto in = trackingDrag(5, tl, {tr, br, bl});
    in.adjacent = false;
    cases.push_back({"beside off", in, "0:3Te1 "});
  }
  {
    auto in = trackingDrag(5, tl, {tr, br, bl});
    in.option = true;
    cases.push_back({"Option", in, "0:3Te1 1:9aTe1 2:7poTe6 "});
  }
  const Rect c1(0, 25, 480, 875), c2(480, 25, 480, 875), c3(960, 25, 480, 875);
  cases.push_back({"three columns", trackingDrag(5, c1, {c2, c3}), "0:39Te1 "});
  cases.push_back({"three columns, the right one in front", trackingDrag(5, c1, {c3, c2}), "1:39Te1 "});
  {
    auto in = trackingDrag(5, c2, {c3, c1});
    in.option = true;
    cases.push_back({"middle column with Option", in, "0:6Te1 1:4oTe2 "});
  }
  const Rect left(0, 25, 720, 875);
  for (const double x : {716.0, 725.0, 726.0, 960.0}) {
    const Rect n(x, 25, 1440 - x, 875);
    cases.push_back({"a neighbour from x", trackingDrag(5, left, {n}), x == 725.0 ? "0:6Te1 " : "0:6e1 "});
  }
  cases.push_back({"no edge of the area", trackingDrag(5, left, {Rect(800, 200, 300, 300)}), ""});
  cases.push_back({"parallel 20 pt short", trackingDrag(5, tl, {Rect(0, 462.5, 700, 437.5)}), "0:7pe2 "});
  cases.push_back({"7.5 pt below", trackingDrag(5, tl, {Rect(0, 470, 720, 430)}), ""});
  {
    auto in = trackingDrag(5, Rect(10, 35, 700, 855), {Rect(720, 35, 710, 855)});
    in.marginOn = true;
    in.margin = 10;
    in.paddingOn = true;
    in.padding = 5;
    cases.push_back({"margin 10 padding 5", in, "0:6Te1 "});
  }
  cases.push_back({"the dragged window touches no edge", trackingDrag(5, Rect(100, 100, 300, 300), {tr}), ""});
  for (const Case& c : cases) EXPECT_EQ(describeSetUp(trackingSetUp(c.in)), c.want) << c.name;

  // The delta and overlap of the neighbours from x 716 to 960.
  struct Distance {
    double x, delta;
    bool overlap;
  } distances[] = {{716, 5, true}, {725, 0, false}, {726, 5, false}, {960, 239, false}};
  for (const Distance& d : distances) {
    const TrackingSetUp s = trackingSetUp(trackingDrag(5, left, {Rect(d.x, 25, 1440 - d.x, 875)}));
    ASSERT_EQ(s.chosen.size(), 1u) << d.x;
    EXPECT_EQ(s.chosen[0].delta, d.delta) << d.x;
    EXPECT_EQ(s.chosen[0].overlap, d.overlap) << d.x;
  }

  // A neighbour that cannot be resized is left out and the next one is the first.
  const TrackingSetUp s =
      trackingSetUp(trackingDrag(5, tl, {tr, br, bl}), [](const TrackingWindow& w) { return w.number != 10; });
  EXPECT_EQ(describeSetUp(s), "1:9aTe1 2:7pTe2 ");
  // A window in front of a neighbour covering the part that matters hides it.
  EXPECT_EQ(describeSetUp(trackingSetUp(trackingDrag(5, tl, {Rect(700, 100, 200, 200), tr}))), "");
}

}  // namespace
