// What the overlay's operations ask for: the key table with and without Shift, the numbers the
// overlay places, the display-move codes and the display a move goes to, and the reorder tick.
#include <gtest/gtest.h>

#include "features/desktop_windows/actions/overlay_operations.h"

namespace {

using namespace desktop_windows;

TEST(OverlayOperations, KeysGiveTheirOperationAndShiftItsMoveForm) {
  // Keypad 7 8 9 / 4 5 6 / 1 2 3 for the cells, 0 maximise, period restore (as the defaults).
  const std::array<std::int32_t, 11> keys{89, 91, 92, 86, 87, 88, 83, 84, 85, 82, 65};
  struct Case {
    std::uint16_t key;
    bool shift;
    std::uint64_t number;
  };
  const Case cases[] = {
      {89, false, 1},  {89, true, 101}, {86, false, 4}, {86, true, 104}, {87, false, 5}, {87, true, 5},
      {85, true, 109}, {82, false, 10}, {82, true, 25}, {65, false, 11}, {65, true, 11}, {0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(overlayOperationNumberForKey(c.key, c.shift, keys), c.number);
  }
  // Two assignments on one key: the earlier row wins; an unassigned row (-1) never matches.
  std::array<std::int32_t, 11> twice = keys;
  twice[9] = 89;
  twice[0] = -1;
  EXPECT_EQ(overlayOperationNumberForKey(89, false, twice), 10u);
}

TEST(OverlayOperations, TheOverlayPlacesTheEnginesPlacingNumbersOnly) {
  for (const std::uint64_t n : {1,  4,   9,  15, 19, 61, 70, 201, 209, 216, 270, 5,   10,  210, 13,  14,
                                80, 280, 11, 12, 21, 25, 29, 101, 109, 113, 119, 122, 128, 161, 170, 35})
    EXPECT_TRUE(overlayPlacesOperation(n)) << n;
  for (const std::uint64_t n :
       {0, 20, 30, 31, 39, 41, 49, 51, 59, 105, 110, 111, 120, 121, 123, 205, 211, 300, 10000001})
    EXPECT_FALSE(overlayPlacesOperation(n)) << n;
}

TEST(OverlayOperations, DisplayMoveCodesFromKeysTagsHotKeysAndNumbers) {
  const std::array<std::int32_t, 6> keys{37, 38, 39, 40, 41, 42};
  EXPECT_EQ(overlayDisplayMoveCodeForKey(37, false, keys), 1);
  EXPECT_EQ(overlayDisplayMoveCodeForKey(37, true, keys), 1);
  EXPECT_EQ(overlayDisplayMoveCodeForKey(39, false, keys), 3);
  EXPECT_EQ(overlayDisplayMoveCodeForKey(40, true, keys), 14);
  EXPECT_EQ(overlayDisplayMoveCodeForKey(42, true, keys), 16);
  EXPECT_EQ(overlayDisplayMoveCodeForKey(1, false, keys), 0);
  using namespace WindowOperation;
  EXPECT_EQ(overlayDisplayMoveCode(MenuItemSender{115}), 1);
  EXPECT_EQ(overlayDisplayMoveCode(MenuItemSender{118}), 5);
  EXPECT_EQ(overlayDisplayMoveCode(MenuItemSender{141}), 15);
  EXPECT_EQ(overlayDisplayMoveCode(MenuItemSender{1002}), 1002);
  EXPECT_EQ(overlayDisplayMoveCode(MenuItemSender{120}), 0);
  EXPECT_EQ(overlayDisplayMoveCode(HotKeySender{"Zentile.hotkey.windowOperationPreviousMaximize"}), 5);
  EXPECT_EQ(overlayDisplayMoveCode(NumberSender{14}), 14);
  EXPECT_EQ(overlayDisplayMoveCode(NumberSender{7}), 0);
  EXPECT_EQ(overlayDisplayMoveCode(NumberSender{~0ull}), 0);
}

TEST(OverlayOperations, TheTargetDisplayGoesRoundTheListSkippingFullScreenSpaces) {
  // Displays 10, 20 (a full-screen space), 30; the window on the first.
  const std::vector<OverlayMoveDisplay> d{{10, 0}, {20, 1}, {30, 0}};
  struct Case {
    std::uint32_t index;
    int code;
    bool accessory;
    std::optional<std::size_t> place;
  };
  const Case cases[] = {
      {1, 1, false, 2},                // next skips the full-screen display
      {1, 1, true, 1},                 // an accessory application's window may go there
      {1, 2, false, 2},                // previous wraps to the last
      {3, 4, false, 0},                // next from the last wraps to the first
      {1, 3, false, 2},                // the overlay's own display (30)
      {1, 1001, false, std::nullopt},  // a full-screen display by place
      {1, 1002, false, 2},
      {1, 1003, false, std::nullopt},
      {0, 1, false, std::nullopt},  // the window's display unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.code));
    EXPECT_EQ(overlayDisplayMoveTarget(d, c.index, c.code, 30, c.accessory), c.place);
  }
  // Only the window's own display takes it: that is the answer (the caller refuses it).
  EXPECT_EQ(overlayDisplayMoveTarget({{10, 0}, {20, 4}}, 1, 1, 10, false), 0u);
}

TEST(OverlayOperations, TheReorderTickWaitsForTheWindowAtItsNewPlace) {
  platform::WindowInfo menuBar;
  menuBar.number = 1;
  menuBar.layer = 24;
  platform::WindowInfo strip;
  strip.number = 2;
  strip.ownerName = "WindowManager";
  platform::WindowInfo a, b, below;
  a.number = 11, a.ownerPid = 100;
  b.number = 12, b.ownerPid = 200;
  below.number = 13, below.layer = -1;
  const auto considered = reorderConsideredWindows({menuBar, strip, a, b, below}, 1300);
  ASSERT_EQ(considered.size(), 2u);
  EXPECT_EQ(reorderWindowIndex(considered, 12), 1);
  EXPECT_EQ(reorderWindowIndex(considered, 13), -1);
  EXPECT_EQ(reorderConsideredWindows({strip}, 1200).size(), 1u) << "older systems list the strip";

  const auto none = [](std::int32_t) { return std::vector<std::int32_t>{}; };
  struct Case {
    const char* name;
    ReorderWatch watch;
    bool resorts;
  };
  const Case cases[] = {
      {"raised and in front", {11, 100, 0, true, -1}, true},
      {"raised, not in front yet", {12, 200, 0, true, -1}, false},
      {"restored and listed", {12, 200, 0, false, -1}, true},
      {"still at its old index", {12, 200, 0, false, 1}, false},
      {"moved to another index", {12, 200, 0, false, 0}, true},
      {"not listed", {99, 200, 0, false, -1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(reorderTickResorts(considered, c.watch, none), c.resorts) << c.name;
  std::int32_t layer = -1;
  EXPECT_FALSE(reorderTickResorts(considered, {12, 200, 3, true, -1}, none, &layer));
  EXPECT_EQ(layer, 0) << "the layer it was found on, for the next tick";
  // A sheet of the front window counts as in front.
  const auto sheet = [](std::int32_t n) {
    return n == 11 ? std::vector<std::int32_t>{11, 55} : std::vector<std::int32_t>{};
  };
  EXPECT_TRUE(reorderTickResorts(considered, {55, 100, 0, true, -1}, sheet));
  // A window kept on top of the layer stays in front of the raised one: the raised one is in front
  // of the rest.
  platform::WindowInfo onTop;
  onTop.number = 14, onTop.ownerPid = 300, onTop.keptAbove = true;
  const auto underOnTop = reorderConsideredWindows({onTop, a, b}, 1300);
  EXPECT_TRUE(reorderTickResorts(underOnTop, {11, 100, 0, true, -1}, none));
  EXPECT_FALSE(reorderTickResorts(underOnTop, {12, 200, 0, true, -1}, none));
  EXPECT_TRUE(reorderTickResorts(underOnTop, {14, 300, 0, true, -1}, none));
}

}  // namespace
