// The wheel and the trackpad's scrolling in the open overlay: sequences of scroll events against
// the selection they leave (thresholds, conversion into several steps, the stop at an end and the
// wrap after a pause or a click, forgiven reversals, the horizontal flick, rows and displays).
#include <gtest/gtest.h>

#include <vector>

#include "features/desktop_windows/input/overlay_wheel.h"
#include "platform/events.h"

namespace {

using desktop_windows::DWScrollEvent;
using desktop_windows::DWScrollSettings;
using desktop_windows::DWScrollState;
using desktop_windows::SelectionMoveGrid;
using desktop_windows::SelectionMoveItem;

// n items in one section of `columns` columns, the first `onFirst` on display 1, the rest on 2.
std::vector<SelectionMoveItem> wheelItems(std::size_t n, std::size_t onFirst = 1000) {
  std::vector<SelectionMoveItem> items;
  for (std::size_t i = 0; i < n; ++i)
    items.push_back({i < onFirst ? 1u : 2u, desktop_windows::DWIndexPath{0, static_cast<std::int64_t>(i)}});
  return items;
}

DWScrollSettings wheelSettings() { return {}; }  // the wheel's defaults: threshold 0.1, second axis on
DWScrollSettings trackpadSettings() {
  DWScrollSettings s;
  s.threshold = 30;
  s.invert = true;  // the trackpad's default
  return s;
}

struct WheelStep {
  double dy = 0, dx = 0;
  double t = 0;
  std::uint32_t momentum = 0;
};

struct WheelRun {
  std::size_t selection;
  std::vector<bool> taken;
};

WheelRun runWheel(const DWScrollSettings& s, const std::vector<WheelStep>& steps, std::size_t start, std::size_t n,
                  bool precise = false, double clickAt = -1, bool vertical = false, bool display = false,
                  std::size_t onFirst = 1000, std::int64_t columns = 4) {
  DWScrollState st;
  const std::vector<SelectionMoveItem> items = wheelItems(n, onFirst);
  const SelectionMoveGrid grid{false, columns, {static_cast<std::int64_t>(n)}};
  WheelRun run{start, {}};
  for (const WheelStep& w : steps) {
    DWScrollEvent e;
    e.deltaY = w.dy, e.deltaX = w.dx, e.timestamp = w.t, e.momentumPhase = w.momentum, e.precise = precise;
    const auto out = desktop_windows::dwScrollWheelStep(st, s, e, clickAt >= 0 && clickAt <= w.t ? clickAt : -1,
                                                        vertical, display, items, run.selection, grid);
    run.taken.push_back(out.taken);
    if (out.selection) run.selection = *out.selection;
  }
  return run;
}

TEST(OverlayWheel, SequencesTable) {
  struct Case {
    const char* what;
    DWScrollSettings settings;
    bool precise;
    std::vector<WheelStep> steps;
    std::size_t start, n;
    std::size_t want;
    std::vector<bool> taken;
    double clickAt = -1;
  };
  DWScrollSettings converting = trackpadSettings();
  converting.conversionValue = 50;
  DWScrollSettings flick = trackpadSettings();
  flick.horizontalMode = 2;
  const std::uint32_t began = platform::kEventPhaseBegan, later = platform::kEventPhaseChanged;
  // Negative (towards the user) steps forward; the trackpad's default inverts it.
  // clang-format off
  const Case cases[] = {
      {"one notch down steps forward",        wheelSettings(), false, {{-1, 0, 1}},                      2, 10, 3, {true}},
      {"one notch up steps back",             wheelSettings(), false, {{1, 0, 1}},                       2, 10, 1, {true}},
      {"trackpad 10 pt below 30 moves nothing, the third one moves one",
                                              trackpadSettings(), true, {{10, 0, 1}, {10, 0, 1.1}, {10, 0, 1.2}}, 2, 10, 3,
                                                                                                          {false, false, true}},
      {"events 2 s apart never add up",       trackpadSettings(), true, {{20, 0, 1}, {20, 0, 3.5}},      2, 10, 2, {false, false}},
      {"conversion 50: 120 pt moves three",   converting, true, {{120, 0, 1}},                           2, 10, 5, {true}},
      {"conversion stops on the last item",   converting, true, {{400, 0, 1}},                           2, 10, 9, {true}},
      {"a turn past the end stops there",     wheelSettings(), false, {{-1, 0, 1}, {-1, 0, 1.1}, {-1, 0, 1.2}}, 7, 10, 9,
                                                                                                          {true, true, true}},
      {"after a 0.25 s pause it wraps",       wheelSettings(), false, {{-1, 0, 1}, {-1, 0, 1.1}, {-1, 0, 1.5}}, 7, 10, 0,
                                                                                                          {true, true, true}},
      {"after a click it wraps",              wheelSettings(), false, {{-1, 0, 1}, {-1, 0, 1.1}, {-1, 0, 1.2}}, 7, 10, 0,
                                                                                                          {true, true, true}, 1.15},
      {"back from the first item wraps",      wheelSettings(), false, {{1, 0, 1}},                       0, 10, 9, {true}},
      {"one reversed event is forgiven",      trackpadSettings(), true, {{20, 0, 1}, {-5, 0, 1.1}, {20, 0, 1.2}}, 2, 10, 3,
                                                                                                          {false, false, true}},
      {"two reversed events drop the amount", trackpadSettings(), true, {{20, 0, 1}, {-5, 0, 1.1}, {-5, 0, 1.2}, {15, 0, 1.3}},
                                                                                                      2, 10, 2, {false, false, false, false}},
      {"a later momentum event is ignored",   wheelSettings(), false, {{-1, 0, 1, later}},               2, 10, 2, {false}},
      {"horizontal axis: right steps back",   wheelSettings(), false, {{0, 1, 1}},                       2, 10, 1, {true}},
      {"a flick's start moves one",           flick, true, {{0, 40, 1, began}},                          2, 10, 3, {true}},
      {"the flick's other events do not",     flick, true, {{0, -40, 1}, {0, -40, 1.1, later}},          2, 10, 2, {false, false}},
      {"no selection: the first item",        wheelSettings(), false, {{-1, 0, 1}},                      10, 10, 0, {true}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const WheelRun run = runWheel(c.settings, c.steps, c.start, c.n, c.precise, c.clickAt);
    EXPECT_EQ(run.selection, c.want) << c.what;
    EXPECT_EQ(run.taken, c.taken) << c.what;
  }
}

TEST(OverlayWheel, RowsAndDisplaysStopAtTheirEnds) {
  // 10 items in rows of 4: 0-3, 4-7, 8-9.
  EXPECT_EQ(runWheel(wheelSettings(), {{-1, 0, 1}}, 1, 10, false, -1, true).selection, 5u);
  // Down into the last row, then held there; a pause lets it wrap to the first row.
  EXPECT_EQ(runWheel(wheelSettings(), {{-1, 0, 1}, {-1, 0, 1.1}}, 5, 10, false, -1, true).selection, 9u);
  EXPECT_EQ(runWheel(wheelSettings(), {{-1, 0, 1}, {-1, 0, 1.5}}, 5, 10, false, -1, true).selection, 1u);
  // Displays: items 0-4 on the first, 5-9 on the second.
  EXPECT_EQ(runWheel(wheelSettings(), {{-1, 0, 1}}, 1, 10, false, -1, false, true, 5).selection, 5u);
  // In the last display the turn is held; after a pause the next display is the first again.
  EXPECT_EQ(runWheel(wheelSettings(), {{-1, 0, 1}, {-1, 0, 1.1}}, 1, 10, false, -1, false, true, 5).selection, 5u);
  EXPECT_EQ(runWheel(wheelSettings(), {{-1, 0, 1}, {-1, 0, 1.5}}, 1, 10, false, -1, false, true, 5).selection, 0u);
}

TEST(OverlayWheel, AMenuBarPauseIgnoresTheWheelAndItsPrimedTurnHoldsTheEnd) {
  DWScrollState st;
  st.disabled = true;
  const std::vector<SelectionMoveItem> items = wheelItems(5);
  const SelectionMoveGrid grid{false, 4, {5}};
  DWScrollEvent e;
  e.deltaY = 1, e.timestamp = 1;
  EXPECT_FALSE(desktop_windows::dwScrollWheelStep(st, wheelSettings(), e, -1, false, false, items, 0, grid).taken);
  // Primed as a turn up already under way at the first item: no wrap to the last.
  st.disabled = false;
  st.running = true, st.beforeDelta = 0.001, st.beforeTimestamp = 0.95;
  const auto out = desktop_windows::dwScrollWheelStep(st, wheelSettings(), e, -1, false, false, items, 0, grid);
  EXPECT_TRUE(out.taken);
  EXPECT_FALSE(out.selection);
}

}  // namespace
