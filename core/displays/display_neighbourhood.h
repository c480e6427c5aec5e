// display_neighbourhood.h: what lies around the display a window is being moved onto (displays to
// its left, right and below, by position and by adjacency), the Dock's side and the right and bottom
// limits a moved window keeps from them. The frame primitives compute these afresh at every call;
// the computations here are pure so that they can be checked with numbers alone.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace MyMethod {

struct DisplayNeighbourhood {
  // Each display has its own spaces; with a single display it counts as true.
  bool separateSpaces = true;
  // By position, only while the displays share spaces.
  bool displayBeyondLeft = false;
  bool displayBeyondRight = false;
  bool displayBeyondBelow = false;  // also set whenever displayAdjacentBelow is
  // By a probe of the display's size placed just beyond the edge.
  bool displayAdjacentLeft = false;
  bool displayAdjacentRight = false;
  bool displayAdjacentBelow = false;
  // The window's current frame overlaps a display other than this one.
  bool windowOnOtherDisplay = false;

  bool displayToLeft() const { return displayBeyondLeft || displayAdjacentLeft; }
  bool displayToRight() const { return displayBeyondRight || displayAdjacentRight; }
  bool displayBelow() const { return displayBeyondBelow; }
  bool operator==(const DisplayNeighbourhood&) const = default;
};

// All rectangles in screen coordinates (y up): `screen` is the target display's frame, `window` the
// window's current frame, `displays` every display's frame. The display equal to `screen` within
// 1 point in all four values is not a neighbour. With fewer than two displays every flag is false
// and separateSpaces is true.
DisplayNeighbourhood computeDisplayNeighbourhood(const platform::Rect& screen, const platform::Rect& window,
                                                 const std::vector<platform::Rect>& displays, bool separateSpaces);

// The Dock side and the limits, in accessibility coordinates (`screenRect` the display's frame,
// `visibleRect` its visible frame). A display to the right keeps a window 24 points inside the
// visible frame, so that the window cannot be pushed over onto the neighbour; a Dock at the side
// keeps it 1 point inside (where there is a Dock: see dock_clearance.h).
struct FrameLimits {
  bool dockAtRight = false;
  bool dockAtBottom = false;
  double rightLimit = 0;
  double bottomLimit = 0;
  bool operator==(const FrameLimits&) const = default;
};

FrameLimits computeFrameLimits(const platform::Rect& screenRect, const platform::Rect& visibleRect,
                               const DisplayNeighbourhood& n);

// The neighbourhood of `screenRect` for the displays attached now: reads the screens and the spaces
// setting through the platform and flips both rectangles (accessibility coordinates) for the survey.
DisplayNeighbourhood currentDisplayNeighbourhood(const platform::Rect& screenRect, const platform::Rect& windowRect,
                                                 int* displayCount = nullptr);

}  // namespace MyMethod
