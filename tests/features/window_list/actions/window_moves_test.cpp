// The open list's moves as tables: the space a typed or stepped move aims at, and the fixed order's
// target and renumbering, including a move refused onto a window without a place.
#include <gtest/gtest.h>

#include "features/window_list/actions/window_moves.h"

namespace {

using MyMethod::ManagedSpaceRecord;

ManagedSpaceRecord desktop(std::int64_t id, std::int32_t number, std::int32_t index, std::int64_t type = 0) {
  ManagedSpaceRecord s;
  s.id64 = id;
  s.spaceIndex = type == 0 ? number : 0;
  s.index = index;
  s.type = type;
  return s;
}

// Five spaces: desktops 1-4 (ids 11-14, positions 1-4) and a full-screen space at position 5.
const std::vector<ManagedSpaceRecord> kSpaces = {desktop(11, 1, 1), desktop(12, 2, 2), desktop(13, 3, 3),
                                                 desktop(14, 4, 4), desktop(15, 0, 5, 1)};

TEST(WindowMoves, TypedAndSteppedTargets) {
  using window_list::leftRightTarget;
  using window_list::typedMoveStepTarget;
  using window_list::typedMoveToTarget;
  const std::vector<std::uint64_t> onFour = {14};
  EXPECT_EQ(typedMoveToTarget(kSpaces, onFour, false, 2), 12u);
  EXPECT_FALSE(typedMoveToTarget(kSpaces, onFour, false, 4)) << "already there";
  EXPECT_FALSE(typedMoveToTarget(kSpaces, onFour, false, 7));
  // From the fourth space, nine to the left ends at the leftmost; one to the right finds no
  // desktop (the full-screen space is not one) and stays.
  EXPECT_EQ(typedMoveStepTarget(kSpaces, onFour, false, 4, 9, false), 11u);
  EXPECT_EQ(typedMoveStepTarget(kSpaces, onFour, false, 4, 2, false), 12u);
  EXPECT_FALSE(typedMoveStepTarget(kSpaces, onFour, false, 4, 1, true));
  EXPECT_EQ(typedMoveStepTarget(kSpaces, onFour, true, 4, 1, true), 15u) << "an accessory window may go there";
  EXPECT_FALSE(window_list::typedStepAimFits(100, 2147483647, true)) << "the aim overflows";
  EXPECT_FALSE(typedMoveStepTarget(kSpaces, onFour, false, 100, 2147483647, true));
  // A key's step: right from the rightmost wraps on a press, stops while held; the edge steps.
  EXPECT_EQ(leftRightTarget(kSpaces, onFour, false, 4, true, false, false), 11u);
  EXPECT_FALSE(leftRightTarget(kSpaces, onFour, false, 4, true, false, true));
  EXPECT_EQ(leftRightTarget(kSpaces, {12}, false, 2, false, false, false), 11u);
  EXPECT_EQ(leftRightTarget(kSpaces, {12}, false, 2, true, true, false), 14u) << "to the last space";
  EXPECT_FALSE(leftRightTarget(kSpaces, {11}, false, 1, false, true, false)) << "already on the first";
}

TEST(WindowMoves, WhoCanMove) {
  window_list::WindowListWindowRecord r;
  r.spaces = window_list::kPlaceOnScreen;
  r.number = 7;
  EXPECT_TRUE(window_list::windowMovable(r));
  EXPECT_TRUE(window_list::movableToCurrentSpace(r, 0, false));
  EXPECT_FALSE(window_list::movableToCurrentSpace(r, 4, false)) << "a full-screen space: accessory only";
  EXPECT_TRUE(window_list::movableToCurrentSpace(r, 4, true));
  for (auto change : {+[](window_list::WindowListWindowRecord& x) { x.fullscreen = true; },
                      +[](window_list::WindowListWindowRecord& x) { x.child = true; },
                      +[](window_list::WindowListWindowRecord& x) { x.spaces = window_list::kPlaceMinimized; },
                      +[](window_list::WindowListWindowRecord& x) { x.number = 0; }}) {
    window_list::WindowListWindowRecord other = r;
    change(other);
    EXPECT_FALSE(window_list::windowMovable(other));
  }
}

TEST(WindowMoves, FixedOrderTargets) {
  using window_list::FixedOrderMove;
  struct Case {
    const char* what;
    std::vector<std::uint64_t> places;
    std::size_t selection;
    bool desktopLast;
    FixedOrderMove move;
    std::optional<std::size_t> expected;
  };
  const std::vector<std::uint64_t> five = {3, 5, 8, 9, 12};
  const Case cases[] = {
      {"up one", five, 2, false, {-1, false, false}, 1},
      {"the top up wraps to the last", five, 0, false, {-1, false, false}, 4},
      {"the top up, held, stays", five, 0, false, {-1, false, true}, std::nullopt},
      {"the top, to the top, stays", five, 0, false, {-100, true, false}, std::nullopt},
      {"to the top from the fifth", five, 4, false, {-100, true, false}, 0},
      {"down past the end stops at the last", five, 1, false, {7, false, false}, 4},
      {"down from the last real item wraps to the top", {3, 5, 8, 0}, 2, true, {1, false, false}, 0},
      {"down stops before the Show Desktop item", {3, 5, 8, 0}, 0, true, {9, false, false}, 2},
      {"one window and the Show Desktop item", {3, 0}, 0, true, {1, false, false}, std::nullopt},
      {"a window without a place does not move", {3, 0, 8}, 1, false, {1, false, false}, std::nullopt},
      {"nor onto a window without a place", {3, 0, 8}, 2, false, {-1, false, false}, std::nullopt},
      {"a huge step stays in the list", five, 2, false, {2147483647, false, false}, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_list::fixedOrderTarget(c.places, c.selection, c.desktopLast, window_list::kPlaceOnScreen, c.move),
              c.expected)
        << c.what;
  EXPECT_FALSE(window_list::fixedOrderTarget(five, 1, false, window_list::kPlaceShowDesktop, {1, false, false}));
}

TEST(WindowMoves, RenumberingInsertsAndShiftsTheWindowsBetween) {
  // The fifth (place 12) to the top (place 3): it takes 3, the four before it shift down by one.
  std::vector<std::uint64_t> places = {3, 5, 8, 9, 12, 20};
  for (auto& p : places) p = window_list::renumberedPlace(p, 12, 3);
  EXPECT_EQ(places, (std::vector<std::uint64_t>{4, 6, 9, 10, 3, 20}));
  // Down: the window at 5 to 9; 8 and 9 move up by one.
  EXPECT_EQ(window_list::renumberedPlace(5, 5, 9), 9u);
  EXPECT_EQ(window_list::renumberedPlace(9, 5, 9), 8u);
  EXPECT_EQ(window_list::renumberedPlace(0, 5, 9), 0u) << "placeless windows keep no place";
}

}  // namespace
