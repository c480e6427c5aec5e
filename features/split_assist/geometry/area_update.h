// area_update.h: what a placement leaves of each free area of the open split assist. The window
// placed with choice `e` at rectangle X, from the area on side P, may fill part of another area:
// the area's thirds flags, the parts filled from a neighbouring area (executedRect1/2) and its
// choices follow; choices that no longer fit go, and an area without a choice is exhausted.
// Pure; any thread.
#pragma once

#include <vector>

#include "features/split_assist/geometry/opposite_choices.h"

namespace split_assist {

struct AssistPlacement {
  int areaEdge = 0;  // P: the side of the area the window was placed into
  int choice = 0;    // e: the area code of the choice it went to
  Rect rect;         // X: what the window takes now (top-left coordinates)
};

// Updates `area` and its `choices` after `placement`; false when no choice is left (the area is
// exhausted). `geometry` holds the windows placed so far, this one included.
bool assistUpdateAreaAfterPlacement(AssistEdgeRecord& area, std::vector<AssistOppositeRecord>& choices,
                                    const AssistPlacement& placement, const AssistGeometry& geometry);

}  // namespace split_assist
