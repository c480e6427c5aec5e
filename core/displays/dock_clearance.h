// dock_clearance.h: the one point a window placed against the Dock keeps clear of it. Every
// computation that trims a display's visible frame for the Dock (window operations, snapping and its
// tracking, fitting, presets and their editor, the tweak overlay) asks here which side that is, so
// the rule holds in one place: the Dock's side is where the visible frame stops more than 10 points
// short of the display's frame (left, else right, else bottom), and only where there is a Dock. A
// platform without one reserves its edges for panels, which a window may touch. Any thread.
#pragma once

#include "platform/geometry.h"

namespace MyMethod {

// The side codes, the platform's Dock orientation numbers; None where nothing is kept clear.
enum DockClearanceSide : int {
  kDockClearanceNone = 0,
  kDockClearanceBottom = 2,
  kDockClearanceLeft = 3,
  kDockClearanceRight = 4
};

// Whether windows keep clear of a Dock at all: false where the platform has none.
bool dockKeptClear();

// The side that keeps the point, from the display's frame and visible frame in one convention;
// `bottomIsMaxY` for y down (accessibility coordinates), else y up (the bottom is the origin).
int dockClearanceSide(const platform::Rect& frame, const platform::Rect& visible, bool bottomIsMaxY = true);

// `visible` with the point taken off `side` (y down: the bottom is maxY).
platform::Rect dockClearedRect(const platform::Rect& visible, int side);

}  // namespace MyMethod
