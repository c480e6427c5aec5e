// Space placement and filtering of gathered windows: where a window lands among the managed spaces,
// the stale filters that fall back to all spaces, the application date, and every list condition.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "features/window_list/order/space_placement.h"

namespace {

using MyMethod::ManagedSpaceRecord;
using window_list::WindowListWindowRecord;

ManagedSpaceRecord placementSpace(std::int64_t id, std::int32_t desktop, bool current, std::int32_t display,
                                  std::int32_t index, std::int64_t type = 0, std::vector<std::int64_t> pids = {}) {
  ManagedSpaceRecord s;
  s.id64 = id;
  s.spaceIndex = desktop;
  s.currentSpace = current;
  s.displayID = display;
  s.index = index;
  s.type = type;
  if (type == 1 && !pids.empty()) s.pid = pids.front();
  if (type == 4) s.pidArray = pids;
  return s;
}

// Display 1: desktops 1 (current) and 2, a full-screen space of pid 70; display 2: desktop 3
// (current) and a split full-screen space of pids 80 and 81.
std::vector<ManagedSpaceRecord> placementSpaces() {
  return {placementSpace(11, 1, true, 1, 0), placementSpace(12, 2, false, 1, 1),
          placementSpace(13, 0, false, 1, 2, 1, {70}), placementSpace(21, 3, true, 2, 3),
          placementSpace(22, 0, false, 2, 4, 4, {80, 81})};
}

TEST(SpacePlacementTest, StaleSpaceFiltersFallBackToAllSpaces) {
  const auto spaces = placementSpaces();
  const std::vector<ManagedSpaceRecord> desktopsOnly{placementSpace(11, 1, true, 1, 0)};
  EXPECT_EQ(window_list::checkedSpaceTag(2, spaces), 2);
  EXPECT_EQ(window_list::checkedSpaceTag(4, spaces), 0);  // a removed desktop
  EXPECT_EQ(window_list::checkedSpaceTag(-2, spaces), -2);
  EXPECT_EQ(window_list::checkedSpaceTag(-2, desktopsOnly), 0);  // no full-screen space left
  EXPECT_EQ(window_list::checkedSpaceTag(-1, desktopsOnly), -1);
  EXPECT_EQ(window_list::checkedSpaceTag(0, desktopsOnly), 0);
  EXPECT_EQ(window_list::checkedSpaceTag(-5, desktopsOnly), 0);
}

TEST(SpacePlacementTest, WindowsLandOnTheirSpaces) {
  struct Case {
    const char* name;
    std::int32_t number;
    std::int32_t spaces;
    bool minimized;
    std::vector<std::uint64_t> reported;
    std::int32_t expectedSpaces, spaceIndex, spacePID, spacePID2, screenID;
    std::uint64_t spaceID;
    bool current;
    std::int32_t indexNumber;
  };
  // clang-format off
  const Case cases[] = {
    {"on the current desktop",            5, 2, false, {11},     2, 1, 0, 0, 1, 11, true, 0},
    {"on another desktop",                5, 3, false, {12},     3, 2, 0, 0, 1, 12, false, 1},
    {"minimized, placed on current",      5, 4, true,  {11},     2, 1, 0, 0, 1, 11, true, 0},
    {"minimized, placed elsewhere",       5, 4, true,  {12},     3, 2, 0, 0, 1, 12, false, 1},
    {"minimized, on no space",            5, 4, true,  {},       4, 0, 0, 0, -1, 0, false, 100},
    {"full screen",                       5, 3, false, {13},     3, 0, 70, 0, 1, 13, false, 2},
    {"split full screen",                 5, 3, false, {22},     3, 0, 80, 81, 2, 22, false, 4},
    {"on all spaces, one current",        5, 4, false, {12, 21}, 2, 3, 0, 0, 2, 21, true, 3},
    {"on all spaces, none current",       5, 3, false, {12, 13}, 3, 2, 0, 0, 1, 12, false, 1},
    {"a space not in the list",           5, 3, false, {99},     3, 0, 0, 0, -1, 99, false, 100},
    {"no number, on screen",              0, 2, false, {11},     2, 0, 0, 0, -1, 0, true, 100},
    {"no number, elsewhere",              0, 3, false, {11},     3, 0, 0, 0, -1, 0, false, 100},
  };
  // clang-format on
  const auto spaces = placementSpaces();
  for (const auto& c : cases) {
    WindowListWindowRecord r;
    r.number = c.number;
    r.spaces = c.spaces;
    r.minimized = c.minimized;
    r.minimizeButton = true;
    window_list::placeOnSpace(r, c.reported, spaces, 11, false);
    EXPECT_EQ(r.spaces, c.expectedSpaces) << c.name;
    EXPECT_EQ(r.spaceIndex, c.spaceIndex) << c.name;
    EXPECT_EQ(r.spacePID, c.spacePID) << c.name;
    EXPECT_EQ(r.spacePID2, c.spacePID2) << c.name;
    EXPECT_EQ(r.screenID, c.screenID) << c.name;
    EXPECT_EQ(r.onCurrentSpace, c.current) << c.name;
    EXPECT_EQ(r.spaceIndexNumber, c.indexNumber) << c.name;
    EXPECT_TRUE(r.minimizeButton) << c.name;
    EXPECT_EQ(r.spaceID, c.spaceID) << c.name;
  }
}

TEST(SpacePlacementTest, ShowDesktopAndStageManager) {
  const auto spaces = placementSpaces();
  WindowListWindowRecord desktop;
  desktop.number = -1;
  desktop.spaces = window_list::kPlaceShowDesktop;
  window_list::placeOnSpace(desktop, {}, spaces, 21, false);
  EXPECT_TRUE(desktop.onCurrentSpace);
  EXPECT_EQ(desktop.spaceIndex, 3);
  EXPECT_EQ(desktop.screenID, 2);
  EXPECT_EQ(desktop.spaceIndexNumber, 3);
  EXPECT_EQ(desktop.spaceID, 21u);

  // Stage Manager: a window on another stage's space loses its minimize button; a minimized one and
  // one on the current space keep it.
  for (auto [spaces_, minimized, reported, keeps] :
       {std::tuple{3, false, 12u, false}, std::tuple{4, true, 12u, true}, std::tuple{2, false, 11u, true}}) {
    WindowListWindowRecord r;
    r.number = 9;
    r.spaces = spaces_;
    r.minimized = minimized;
    r.minimizeButton = true;
    window_list::placeOnSpace(r, {reported}, spaces, 11, true);
    EXPECT_EQ(r.minimizeButton, keeps) << spaces_;
  }
}

TEST(SpacePlacementTest, ApplicationDate) {
  WindowListWindowRecord window;
  window.spaces = 2;
  window.date = 500;
  WindowListWindowRecord panel;
  panel.spaces = window_list::kPlaceOwnPanel;
  panel.date = 100.6;

  auto d = window_list::applicationDate(window, 100, 50, 10);
  EXPECT_EQ(d.date, 100);
  EXPECT_FALSE(d.ownDateMovedTo);
  d = window_list::applicationDate(window, std::nullopt, 50, 10);
  EXPECT_EQ(d.date, 50);
  d = window_list::applicationDate(window, std::nullopt, std::nullopt, 10);
  EXPECT_EQ(d.date, 10);
  // An own panel used more than 0.5 s after Zentile's last activation moves that date forward.
  d = window_list::applicationDate(panel, 100, 50, 10);
  EXPECT_EQ(d.date, 100.6);
  EXPECT_EQ(d.ownDateMovedTo, 100.6);
  panel.date = 100.5;
  d = window_list::applicationDate(panel, 100, 50, 10);
  EXPECT_EQ(d.date, 100);
  EXPECT_FALSE(d.ownDateMovedTo);
}

TEST(SpacePlacementTest, ListConditionsFilterWindows) {
  // A main window at level 0 of pid 7 on desktop 2 (not current), neither minimized nor hidden.
  WindowListWindowRecord base;
  base.pid = 7;
  base.canBecomeMain = true;
  base.layer = 0;
  base.spaceIndex = 2;
  base.onCurrentSpace = false;

  struct Case {
    const char* name;
    std::function<void(WindowListWindowRecord&)> window;
    std::function<void(window_list::ListConditions&)> conditions;
    bool passes;
  };
  using R = WindowListWindowRecord&;
  using C = window_list::ListConditions&;
  // clang-format off
  const Case cases[] = {
    {"plain window, plain conditions", [](R) {}, [](C) {}, true},
    {"not main, only main",      [](R r) { r.canBecomeMain = false; }, [](C c) { c.onlyMainWindow = true; }, false},
    {"not main, any",            [](R r) { r.canBecomeMain = false; }, [](C) {}, true},
    {"floating, only normal",    [](R r) { r.layer = 3; }, [](C c) { c.onlyNormalWindow = true; }, false},
    {"level 1, only normal",     [](R r) { r.layer = 1; }, [](C c) { c.onlyNormalWindow = true; }, true},
    {"child, excluded",          [](R r) { r.child = true; }, [](C) {}, false},
    {"child, allowed",           [](R r) { r.child = true; }, [](C c) { c.excludeChildWindow = false; }, true},
    {"utility, excluded",        [](R r) { r.utility = true; }, [](C) {}, false},
    {"utility, allowed",         [](R r) { r.utility = true; }, [](C c) { c.excludeUtilityPanel = false; }, true},
    {"minimized, only minimized",[](R r) { r.minimized = true; }, [](C c) { c.minimizedIndex = 0; }, true},
    {"normal, only minimized",   [](R) {}, [](C c) { c.minimizedIndex = 0; }, false},
    {"minimized, no minimized",  [](R r) { r.minimized = true; }, [](C c) { c.minimizedIndex = 1; }, false},
    {"hidden, no hidden",        [](R r) { r.hidden = true; }, [](C c) { c.hiddenIndex = 1; }, false},
    {"hidden, only hidden",      [](R r) { r.hidden = true; }, [](C c) { c.hiddenIndex = 0; }, true},
    {"desktop 2, tag 2",         [](R) {}, [](C c) { c.spaceSelectedTag = 2; }, true},
    {"desktop 2, tag 1",         [](R) {}, [](C c) { c.spaceSelectedTag = 1; }, false},
    {"elsewhere, active space",  [](R) {}, [](C c) { c.spaceSelectedTag = -1; }, false},
    {"current, active space",    [](R r) { r.onCurrentSpace = true; }, [](C c) { c.spaceSelectedTag = -1; }, true},
    {"desktop, full screen",     [](R) {}, [](C c) { c.spaceSelectedTag = -2; }, false},
    {"full screen, full screen", [](R r) { r.spaceIndex = 0; r.spacePID = 70; }, [](C c) { c.spaceSelectedTag = -2; }, true},
    {"active application",       [](R) {}, [](C c) { c.appSelectedTag = -1; }, true},
    {"other application",        [](R r) { r.pid = 8; }, [](C c) { c.appSelectedTag = -1; }, false},
    {"pid 7",                    [](R) {}, [](C c) { c.appSelectedTag = 7; }, true},
    {"pid 8",                    [](R) {}, [](C c) { c.appSelectedTag = 8; }, false},
    {"unmatched name passes",    [](R) {}, [](C c) { c.appSelectedTag = -2; }, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    WindowListWindowRecord r = base;
    c.window(r);
    window_list::ListConditions conditions;
    c.conditions(conditions);
    EXPECT_EQ(window_list::passesListConditions(r, conditions, 7), c.passes) << c.name;
  }
}

}  // namespace
