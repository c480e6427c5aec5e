// window_moves.cpp: the space-move and fixed-order rules of the open list.
#include "features/window_list/actions/window_moves.h"

#include <algorithm>
#include <limits>

#include "core/spaces/space_types.h"

namespace window_list {

namespace {

bool contains(const std::vector<std::uint64_t>& ids, std::uint64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<const MyMethod::ManagedSpaceRecord*> byIndex(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                                         bool ascending) {
  std::vector<const MyMethod::ManagedSpaceRecord*> out;
  for (const auto& s : spaces) out.push_back(&s);
  std::stable_sort(out.begin(), out.end(), [ascending](const auto* a, const auto* b) {
    return ascending ? a->index < b->index : a->index > b->index;
  });
  return out;
}

}  // namespace

bool windowMovable(const WindowListWindowRecord& record) {
  const bool kindOk =
      record.spaces == kPlaceOwnPanel || record.spaces == kPlaceOnScreen || record.spaces == kPlaceOffScreen;
  return kindOk && record.number >= 1 && !record.fullscreen && !record.child;
}

bool movableToCurrentSpace(const WindowListWindowRecord& record, std::int32_t nowSpaceType, bool accessory) {
  if (!windowMovable(record)) return false;
  return nowSpaceType == MyMethod::kSpaceTypeDesktop ||
         ((nowSpaceType == MyMethod::kSpaceTypeFullScreen || nowSpaceType == MyMethod::kSpaceTypeTiled) && accessory);
}

bool spaceEligible(const MyMethod::ManagedSpaceRecord& space, const std::vector<std::uint64_t>& windowSpaces,
                   bool accessory) {
  if (contains(windowSpaces, static_cast<std::uint64_t>(space.id64))) return false;
  return space.type == MyMethod::kSpaceTypeDesktop ||
         (accessory && (space.type == MyMethod::kSpaceTypeFullScreen || space.type == MyMethod::kSpaceTypeTiled));
}

std::optional<std::uint64_t> typedMoveToTarget(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                               const std::vector<std::uint64_t>& windowSpaces, bool accessory,
                                               std::int32_t number) {
  for (const auto* s : byIndex(spaces, true))
    if (spaceEligible(*s, windowSpaces, accessory) && s->spaceIndex == number)
      return static_cast<std::uint64_t>(s->id64);
  return std::nullopt;
}

bool typedStepAimFits(std::int32_t position, std::int32_t steps, bool right) {
  const std::int64_t aim = right ? std::int64_t(position) + steps : std::int64_t(position) - steps;
  return aim >= std::numeric_limits<std::int32_t>::min() && aim <= std::numeric_limits<std::int32_t>::max();
}

std::optional<std::uint64_t> typedMoveStepTarget(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                                 const std::vector<std::uint64_t>& windowSpaces, bool accessory,
                                                 std::int32_t position, std::int32_t steps, bool right) {
  if (!typedStepAimFits(position, steps, right)) return std::nullopt;
  const std::int64_t aim = right ? std::int64_t(position) + steps : std::int64_t(position) - steps;
  // Left with n >= 0 or right with a negative n goes toward lower positions.
  const bool lower = aim <= position;
  std::optional<std::uint64_t> candidate;
  for (const auto* s : byIndex(spaces, lower)) {
    if (!spaceEligible(*s, windowSpaces, accessory)) continue;
    if (lower) {
      if (s->index <= position) candidate = static_cast<std::uint64_t>(s->id64);
      if (s->index >= aim) break;
    } else {
      if (s->index >= position) candidate = static_cast<std::uint64_t>(s->id64);
      if (s->index <= aim) break;
    }
  }
  return candidate;
}

std::optional<std::uint64_t> leftRightTarget(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                             const std::vector<std::uint64_t>& windowSpaces, bool accessory,
                                             std::int32_t position, bool right, bool edge, bool repeating) {
  // Right and the left edge walk up; left and the right edge walk down.
  const bool ascending = right != edge;
  std::optional<std::uint64_t> wrap;
  for (const auto* s : byIndex(spaces, ascending)) {
    const bool eligibleKind = s->type == 0 || (accessory && (s->type == 1 || s->type == 4));
    if (!eligibleKind) continue;
    const bool on = contains(windowSpaces, static_cast<std::uint64_t>(s->id64));
    if (edge) return on ? std::nullopt : std::optional<std::uint64_t>(s->id64);
    if (on) continue;
    if (!wrap) wrap = static_cast<std::uint64_t>(s->id64);
    if (right ? s->index > position : s->index < position) return static_cast<std::uint64_t>(s->id64);
  }
  if (repeating) return std::nullopt;
  return wrap;
}

std::optional<std::size_t> fixedOrderTarget(const std::vector<std::uint64_t>& addIndices, std::size_t selection,
                                            bool desktopLast, std::int32_t selectedKind, const FixedOrderMove& move) {
  const std::size_t n = addIndices.size();
  if (move.step == 0 || n < 2 || selection >= n || (n == 2 && desktopLast)) return std::nullopt;
  const std::uint64_t place = addIndices[selection];
  const bool kindOk = selectedKind == kPlaceOwnPanel || selectedKind == kPlaceOnScreen ||
                      selectedKind == kPlaceOffScreen || selectedKind == kPlaceMinimized;
  if (place == 0 || !kindOk) return std::nullopt;
  const std::int64_t s = static_cast<std::int64_t>(selection);
  const std::int64_t lastReal = static_cast<std::int64_t>(n) - 1 - (desktopLast ? 1 : 0);
  std::int64_t target = 0;
  if (move.step < 0) {
    if (s > 0) {
      target = (!move.toEnd && s + move.step >= 1) ? s + move.step : 0;
    } else {
      if (move.toEnd || move.repeating) return std::nullopt;
      target = lastReal;
    }
  } else {
    if (s >= lastReal) {
      if (move.toEnd || move.repeating) return std::nullopt;
      target = 0;
    } else {
      target = (!move.toEnd && s + move.step < static_cast<std::int64_t>(n) - 1) ? s + move.step : lastReal;
    }
  }
  const std::uint64_t targetPlace = addIndices[static_cast<std::size_t>(target)];
  if (targetPlace == place || targetPlace == 0) return std::nullopt;
  return static_cast<std::size_t>(target);
}

std::uint64_t renumberedPlace(std::uint64_t place, std::uint64_t from, std::uint64_t to) {
  if (place == from) return to;
  const std::uint64_t lo = std::min(from, to), hi = std::max(from, to);
  if (place < lo || place > hi) return place;
  return to < from ? place + 1 : place - 1;
}

}  // namespace window_list
