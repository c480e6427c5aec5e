// The active window's rules: the on-screen rule with and without Stage Manager's strip, the
// recent-order pick and the order in which a window and its parent are stamped.
#include <gtest/gtest.h>

#include <map>

#include "features/window_list/gathering/active_window.h"

namespace {

using platform::Rect;
using window_list::ActiveWindowFacts;
using window_list::ActiveWindowRecord;

// A window server of a few windows: on-screen entries with their listed bounds, the real bounds,
// movement parents and the strip.
struct ActiveWindowServer {
  std::map<std::int32_t, Rect> listed, real;
  std::map<std::int32_t, std::int32_t> parents;
  std::set<std::int32_t> strip;
  int stripReads = 0;
  ActiveWindowFacts facts(bool stageManager) {
    ActiveWindowFacts f;
    f.stageManager = stageManager;
    f.onScreenListBounds = [this](std::int32_t n) -> std::optional<Rect> {
      auto it = listed.find(n);
      if (it == listed.end()) return std::nullopt;
      return it->second;
    };
    f.serverBounds = [this](std::int32_t n) { return real.count(n) ? real[n] : listed[n]; };
    f.movementParent = [this](std::int32_t n) { return parents.count(n) ? parents[n] : 0; };
    f.stageStrip = [this] {
      ++stripReads;
      return strip;
    };
    return f;
  }
};

TEST(ActiveWindowTest, OnScreenRule) {
  ActiveWindowServer ws;
  ws.listed = {{1, {0, 0, 800, 600}}, {2, {10, 10, 400, 300}}, {3, {5, 5, 80, 60}}};
  ws.real = {{3, {100, 100, 800, 600}}};  // window 3 is drawn scaled: a thumbnail
  ws.parents = {{3, 4}, {4, 5}};
  ws.strip = {5};

  // Without Stage Manager only the window list counts; the strip is never read.
  EXPECT_EQ(window_list::onScreenRecord(1, 0, ws.facts(false)), (ActiveWindowRecord{1, true, 0, false}));
  EXPECT_EQ(window_list::onScreenRecord(9, 1, ws.facts(false)), (ActiveWindowRecord{9, false, 1, true}));
  EXPECT_EQ(window_list::onScreenRecord(3, 0, ws.facts(false)), (ActiveWindowRecord{3, true, 0, false}));
  EXPECT_EQ(ws.stripReads, 0);

  // With Stage Manager: unscaled windows need no strip read.
  EXPECT_EQ(window_list::onScreenRecord(2, 1, ws.facts(true)), (ActiveWindowRecord{2, true, 1, true}));
  EXPECT_EQ(ws.stripReads, 0);
  // A scaled window in the strip is not on screen.
  ws.strip = {3};
  EXPECT_EQ(window_list::onScreenRecord(3, 0, ws.facts(true)), (ActiveWindowRecord{3, false, 0, false}));
  // A parent in the strip takes the window with it.
  ws.strip = {1};
  EXPECT_EQ(window_list::onScreenRecord(3, 1, ws.facts(true)), (ActiveWindowRecord{3, false, 1, false}));
  // An ancestor further up the chain (3 -> parent 4 -> 5) does the same.
  ws.strip = {5};
  ws.listed[4] = {0, 0, 10, 10};
  EXPECT_EQ(window_list::onScreenRecord(3, 4, ws.facts(true)), (ActiveWindowRecord{3, false, 4, false}));
  // A scaled window whose family is not in the strip stays on screen.
  ws.strip = {42};
  EXPECT_EQ(window_list::onScreenRecord(3, 4, ws.facts(true)), (ActiveWindowRecord{3, true, 4, true}));
}

TEST(ActiveWindowTest, RecentOrderNamesTheNewestWindowOfTheApplication) {
  using E = window_list::RecentEntry;
  std::vector<E> entries{{10, 101, 5.0}, {20, 201, 9.0}, {10, 102, std::nullopt}, {10, 103, 7.0}};
  EXPECT_EQ(window_list::recentOrderNumber(entries, 20), 201);
  EXPECT_EQ(entries[1].number, 103);  // sorted in place, newest first
  EXPECT_EQ(entries.back().number, 102);
  // Another application's window is newer: the caller asks for the focus.
  EXPECT_EQ(window_list::recentOrderNumber(entries, 10), 0);
  std::vector<E> none;
  EXPECT_EQ(window_list::recentOrderNumber(none, 10), 0);
}

TEST(ActiveWindowTest, ParentIsStampedBeforeTheWindow) {
  EXPECT_EQ(window_list::stampOrder(7, 3, true), (std::vector<std::int32_t>{3, 7}));
  EXPECT_EQ(window_list::stampOrder(7, 3, false), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(window_list::stampOrder(7, 0, true), (std::vector<std::int32_t>{7}));
}

}  // namespace
