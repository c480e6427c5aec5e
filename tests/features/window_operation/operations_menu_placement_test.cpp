#include "features/window_operation/operations_menu_placement.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using WindowOperation::OperationsMenuPlacementInput;
using WindowOperation::OperationsMenuPopUpPlace;
using WindowOperation::OperationsMenuWindowPlace;
using Sender = WindowOperation::OperationsMenuPopUpSender;

// Screen coordinates: a 1440 by 900 main screen with its menu bar (visible frame up to 875), a
// 1920 by 1080 screen to its right; a 200 by 300 menu; the margins of current systems.
const Rect kMainScreen(0, 0, 1440, 900), kMainVisible(0, 0, 1440, 875);
const Rect kRightScreen(1440, 0, 1920, 1080), kRightVisible(1440, 0, 1920, 1080);

OperationsMenuPlacementInput placementScene(Sender sender, std::int64_t position, Point pointer) {
  OperationsMenuPlacementInput in;
  in.sender = sender;
  in.displayPosition = position;
  in.pointer = pointer;
  in.menuSize = {200, 300};
  in.screens = {{kMainScreen, kMainVisible}, {kRightScreen, kRightVisible}};
  in.margins = {6, 5, 7, 11, 1};
  return in;
}

OperationsMenuWindowPlace onMainScreen(const Rect& window) { return {window, kMainScreen, kMainVisible}; }

TEST(OperationsMenuPlacement, PointerAndWindowPlacesWithTheBottomRuleBySenderAndTheScreenEdges) {
  struct Case {
    const char* what;
    Sender sender;
    std::int64_t position;
    Point pointer;
    std::optional<Rect> window;
    Point expected;
  };
  const Rect middle(100, 200, 600, 400);
  // clang-format off
  const Case cases[] = {
      {"pointer, nothing to keep in",               Sender::HotKey,          0, {500, 500},  {},                           {500, 500}},
      {"hot key near the bottom: bottom rule",      Sender::HotKey,          0, {500, 100},  {},                           {500, 301}},
      {"no sender near the bottom: bottom rule",    Sender::None,            0, {500, 100},  {},                           {500, 301}},
      {"double press near the bottom: no rule",     Sender::Number,          0, {500, 100},  {},                           {500, 100}},
      {"tweak gesture: pointer, no bottom rule",    Sender::TweakController, 2, {500, 100},  middle,                      {500, 100}},
      {"right side of the visible frame",           Sender::HotKey,          0, {1400, 500}, {},                           {1233, 500}},
      {"top: the full frame less the margin",       Sender::HotKey,          0, {500, 895},  {},                           {500, 889}},
      {"on the edge between screens: the first",    Sender::HotKey,          0, {1440, 500}, {},                           {1233, 500}},
      {"pointer off every screen: no keeping in",   Sender::HotKey,          0, {5000, 100}, {},                           {5000, 100}},
      {"window centre",                             Sender::HotKey,          1, {0, 0},      middle,                      {299, 562}},
      {"window centre for a double press",          Sender::Number,          1, {0, 0},      middle,                      {299, 562}},
      {"window top-left",                           Sender::HotKey,          2, {0, 0},      middle,                      {100, 594}},
      {"window above the screen top: top rule",     Sender::HotKey,          2, {0, 0},      Rect(100, 500, 600, 500),    {100, 889}},
      {"window at the bottom: bottom rule",         Sender::Number,          2, {0, 0},      Rect(100, 0, 600, 100),      {100, 301}},
      {"window off its screen: at the pointer",     Sender::HotKey,          1, {500, 500},  Rect(1600, 200, 400, 300),   {500, 500}},
      {"no window: at the pointer",                 Sender::HotKey,          2, {500, 100},  {},                           {500, 301}},
  };
  // clang-format on
  for (const Case& c : cases) {
    OperationsMenuPlacementInput in = placementScene(c.sender, c.position, c.pointer);
    if (c.window) in.window = onMainScreen(*c.window);
    const Point at = WindowOperation::operationsMenuLocation(in);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }
}

TEST(OperationsMenuPlacement, ScreenOrderWideMenusAndTheCycleStrip) {
  // The second screen listed first takes the point on the shared edge.
  OperationsMenuPlacementInput edge = placementScene(Sender::HotKey, 0, {1440, 500});
  std::swap(edge.screens[0], edge.screens[1]);
  EXPECT_EQ(WindowOperation::operationsMenuLocation(edge).x, 1445);

  // Wider than the visible frame: the left rule comes last and wins.
  OperationsMenuPlacementInput wide = placementScene(Sender::HotKey, 0, {500, 500});
  wide.menuSize = {1500, 300};
  EXPECT_EQ(WindowOperation::operationsMenuLocation(wide).x, 5);

  // The cycle strip alone puts the menu at the pointer; with the tweak panel's desktop-windows
  // flag the window's place holds again.
  OperationsMenuPlacementInput strip = placementScene(Sender::HotKey, 2, {500, 500});
  strip.window = onMainScreen(Rect(100, 200, 600, 400));
  strip.cycleStripRuns = true;
  EXPECT_EQ(WindowOperation::operationsMenuLocation(strip).x, 500);
  strip.tweakDesktopWindowsFlag = true;
  EXPECT_EQ(WindowOperation::operationsMenuLocation(strip).x, 100);

  // Older systems: the centre's place is a point lower.
  OperationsMenuPlacementInput older = placementScene(Sender::HotKey, 1, {0, 0});
  older.window = onMainScreen(Rect(100, 200, 600, 400));
  older.systemVersion11OrLater = false;
  EXPECT_EQ(WindowOperation::operationsMenuLocation(older).y, 561);
}

TEST(OperationsMenuPlacement, APopUpRequestCentresOverItsPlaceWithinTheWindowWithoutTheBottomRule) {
  struct Case {
    const char* what;
    Point location;
    bool shift;
    Rect screen;
    Point expected;
  };
  const Rect window(400, 300, 300, 250);  // right edge 700, top 550
  // clang-format off
  const Case cases[] = {
      {"centred, top 10 above the place",      {500, 500}, true,  kMainScreen, {400, 510}},
      {"held by the window's right and top",   {650, 545}, true,  kMainScreen, {500, 544}},
      {"held by the window's left",            {410, 400}, true,  kMainScreen, {400, 410}},
      {"unshifted near the bottom: no rule",   {500, 100}, false, kMainScreen, {500, 100}},
      {"no screen given: no keeping in",       {1400, 50}, false, Rect(),      {1400, 50}},
      {"kept inside the visible frame's side", {1400, 50}, false, kMainScreen, {1233, 50}},
  };
  // clang-format on
  for (const Case& c : cases) {
    OperationsMenuPlacementInput in = placementScene(Sender::PopUpRequest, 1, {0, 0});
    in.request = OperationsMenuPopUpPlace{c.location, c.screen, c.screen.size.width > 0 ? kMainVisible : Rect(), window,
                                          c.shift};
    const Point at = WindowOperation::operationsMenuLocation(in);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }
}

TEST(OperationsMenuPlacement, ThePresetMenuKeepsItsBottomOnTheScreenForEverySenderButAMouseRequest) {
  struct Case {
    const char* what;
    Sender sender;
    std::int64_t position;
    Point pointer;
    Point expected;
  };
  const Rect middle(100, 200, 600, 400);
  // clang-format off
  const Case cases[] = {
      {"double press near the bottom: bottom rule",   Sender::Number,          0, {500, 100}, {500, 301}},
      {"hot key near the bottom: bottom rule",        Sender::HotKey,          0, {500, 100}, {500, 301}},
      {"menu item: the pointer, never the window",    Sender::MenuItem,        2, {500, 100}, {500, 301}},
      {"double press at the window's corner",         Sender::Number,          2, {500, 100}, {100, 594}},
  };
  // clang-format on
  for (const Case& c : cases) {
    OperationsMenuPlacementInput in = placementScene(c.sender, c.position, c.pointer);
    in.window = onMainScreen(middle);
    in.presetMenu = true;
    const Point at = WindowOperation::operationsMenuLocation(in);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }

  // A mouse operation's place stays where it asks, below the visible frame's bottom too.
  OperationsMenuPlacementInput request = placementScene(Sender::PopUpRequest, 0, {0, 0});
  request.presetMenu = true;
  request.request = OperationsMenuPopUpPlace{{500, 100}, kMainScreen, kMainVisible, Rect(), false};
  EXPECT_EQ(WindowOperation::operationsMenuLocation(request).y, 100);
}

TEST(OperationsMenuPlacement, AMouseRequestTakesThePointersScreenEdgesIncludedThenWithinOnePoint) {
  const std::vector<std::pair<Rect, Rect>> screens = {{kMainScreen, kMainVisible}, {kRightScreen, kRightVisible}};
  // clang-format off
  struct Case { Point pointer; Rect frame; };
  const Case cases[] = {
      {{100, 100}, kMainScreen},
      {{1440, 500}, kMainScreen},   // the shared edge: the first in system order
      {{2000, 1000}, kRightScreen},
      {{-0.5, 450}, kMainScreen},   // within one point of the main screen
      {{700, 1080.5}, Rect()},      // above the main screen by far more than a point: none
      {{-3, 450}, Rect()},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto [frame, visible] = WindowOperation::operationsMenuRequestScreen(c.pointer, screens);
    EXPECT_EQ(frame, c.frame) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_EQ(visible == Rect(), c.frame == Rect());
  }
}

}  // namespace
