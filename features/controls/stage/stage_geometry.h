// stage_geometry.h: the numbers of the stage switch panel, as pure functions of the strip entries'
// frames and the main screen's frame (both screen coordinates, y up): whether the strip is out,
// where the marker and the badges go, where the pointer rests on an entry or pushes against the
// edge to bring the strip out, and how the selection moves. The controller gathers the inputs.
#pragma once

#include <cstddef>

#include "platform/geometry.h"

namespace controls {

// The strip shows when its first entry starts within 32 pt of the screen's left edge (strip at the
// left) or ends within 32 pt of its right edge (strip at the right).
bool stageStripInPlace(const platform::Rect& firstEntry, const platform::Rect& screen);

// The middle of an entry's height, rounded up to a whole point (y up).
double stageEntryMiddleY(const platform::Rect& entry);
// The pointer's rest on an entry (y up): 1 pt inside its outer edge, at its middle height.
platform::Point stagePointerOnEntry(const platform::Rect& entry, bool right);
// The x the pointer pushes against to bring the strip out: the screen's edge on the strip's side.
double stageRevealEdgeX(const platform::Rect& screen, bool right);
// The origin of the 8 by 28 pt marker panel (y up): flush with the screen's edge, centred on the entry.
platform::Point stageMarkerOrigin(const platform::Rect& entry, const platform::Rect& screen, bool right);
// The origin of an entry's 28 by 28 pt number badge (y up), over the thumbnail's top corner:
// at the left 12 pt from the edge, at the right 8 + 28 pt from it, lowered with the thumbnail's
// slant as far as 10 pt. Example: an entry (20, 645, 120, 90) on a 1440-wide screen at the left:
// x 12, d = |20 - 12| * 90 / 120 = 6, y = 735 - 28 + 6 = 713.
platform::Point stageBadgeOrigin(const platform::Rect& entry, const platform::Rect& screen, bool right);

// The selection after next (forward) or previous among `count` entries from `current`: wraps at
// the ends, except that a key repeat stays on the last (first) entry. An index beyond the list goes
// to the first entry. With no entries: 0.
std::size_t stageSelectionStep(std::size_t count, std::size_t current, bool forward, bool repeat);

// Rounded to the nearest whole point, halves away from zero.
double stageRound(double value);

}  // namespace controls
