// window_moves.h: the pure rules of the open list's moves of the selected window: which space a
// move to another space aims at (a typed space number, a typed step left or right, a key's or
// button's step, the first or last space), whether a window can be moved at all, and the
// renumbering of the fixed order when a window moves up or down in it. The controller gathers the
// spaces and records, calls these and applies the result.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_list_record.h"

namespace window_list {

// A window can be moved to another space: one of our panels or a window on a space (not minimised,
// hidden or the Show Desktop item), with a window number, neither full screen nor a child window.
bool windowMovable(const WindowListWindowRecord& record);
// It can be moved to the current space as well: that space is a desktop, or another kind of space
// while the window's application is an accessory one.
bool movableToCurrentSpace(const WindowListWindowRecord& record, std::int32_t nowSpaceType, bool accessory);

// A space the window may go to: not one it is on, a desktop (or any space but a system one for an
// accessory application).
bool spaceEligible(const MyMethod::ManagedSpaceRecord& space, const std::vector<std::uint64_t>& windowSpaces,
                   bool accessory);

// A typed "moveto n" (n above 0): the first eligible space, by position, whose desktop number is n.
std::optional<std::uint64_t> typedMoveToTarget(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                               const std::vector<std::uint64_t>& windowSpaces, bool accessory,
                                               std::int32_t number);

// A typed step of n spaces left or right from the window's position: the eligible space nearest the
// aim on the way there, the outermost one when the aim lies beyond the ends. None also when the aim
// does not fit in 32 bits (the caller beeps for that, see typedStepAimFits).
std::optional<std::uint64_t> typedMoveStepTarget(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                                 const std::vector<std::uint64_t>& windowSpaces, bool accessory,
                                                 std::int32_t position, std::int32_t steps, bool right);
bool typedStepAimFits(std::int32_t position, std::int32_t steps, bool right);

// A key's or button's step one space left or right (edge: to the first or last space): the next
// eligible space past the window's position, wrapping round on a single press but not while
// repeating; none when there is nowhere to go.
std::optional<std::uint64_t> leftRightTarget(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                             const std::vector<std::uint64_t>& windowSpaces, bool accessory,
                                             std::int32_t position, bool right, bool edge, bool repeating);

// ---- the fixed order
struct FixedOrderMove {
  std::int32_t step = 0;  // signed places; 0: nothing
  bool toEnd = false;     // to the top or bottom
  bool repeating = false;
};
// The arranged item the selected one moves to; none when the move is refused (silently). `addIndex`
// of each arranged item, `desktopLast` when the last item is the Show Desktop item. A target item
// without a place (addIndex 0) is refused too: renumbering onto it would give every placeless window
// colliding places and leave the moved one without a place.
std::optional<std::size_t> fixedOrderTarget(const std::vector<std::uint64_t>& addIndices, std::size_t selection,
                                            bool desktopLast, std::int32_t selectedKind, const FixedOrderMove& move);
// The window at `from` takes the place `to`; the places in between shift by one toward `from`.
std::uint64_t renumberedPlace(std::uint64_t place, std::uint64_t from, std::uint64_t to);

}  // namespace window_list
