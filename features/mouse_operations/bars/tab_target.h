// tab_target.h: which tab a scroll over a tab bar selects. Pure.
#pragma once

#include <optional>

namespace mouse_operations {

// The tab a step goes to among `n` tabs from the current `c`, for the delta `d` (positive: an
// earlier tab) and the conversion `k` (the scroll amount per tab, 0 when off): at an end the
// selection wraps to the other end unless the run already reached that end (`atEnd`), where the
// first step stays and a continuation step does nothing. Nothing when c lies outside the list.
std::optional<int> tabTarget(int n, int c, double d, double k, bool atEnd, bool continuation);

// Whether a step in direction `d` that selected `target` reached the end of the list.
inline bool tabStepReachedEnd(int n, int target, double d) {
  return (d > 0 && target == 0) || (d < 0 && target == n - 1);
}

}  // namespace mouse_operations
