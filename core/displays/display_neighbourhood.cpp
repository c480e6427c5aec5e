#include "core/displays/display_neighbourhood.h"

#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/displays/dock_clearance.h"
#include "platform/platform.h"
#include "platform/screens.h"

namespace MyMethod {

using platform::Rect;

namespace {

bool sameWithinOnePoint(const Rect& a, const Rect& b) {
  return std::fabs(a.origin.x - b.origin.x) < 1 && std::fabs(a.origin.y - b.origin.y) < 1 &&
         std::fabs(a.size.width - b.size.width) < 1 && std::fabs(a.size.height - b.size.height) < 1;
}

}  // namespace

DisplayNeighbourhood computeDisplayNeighbourhood(const Rect& screen, const Rect& window,
                                                 const std::vector<Rect>& displays, bool separateSpaces) {
  DisplayNeighbourhood n;
  if (displays.size() < 2) return n;
  n.separateSpaces = separateSpaces;

  // Screen coordinates: "below" is towards smaller y.
  const Rect probeLeft(screen.origin.x - (screen.size.width + 1), screen.origin.y, screen.size.width,
                       screen.size.height);
  const Rect probeRight(screen.origin.x + (screen.size.width + 1), screen.origin.y, screen.size.width,
                        screen.size.height);
  const Rect probeBelow(screen.origin.x, screen.origin.y - (screen.size.height + 1), screen.size.width,
                        screen.size.height);

  for (const Rect& d : displays) {
    if (sameWithinOnePoint(d, screen)) continue;
    if (!separateSpaces) {
      if (d.minX() < screen.minX()) n.displayBeyondLeft = true;
      if (d.maxX() > screen.maxX()) n.displayBeyondRight = true;
      if (d.minY() < screen.minY()) n.displayBeyondBelow = true;
    }
    if (platform::rectIntersectsRect(d, probeLeft)) n.displayAdjacentLeft = true;
    if (platform::rectIntersectsRect(d, probeRight)) n.displayAdjacentRight = true;
    if (platform::rectIntersectsRect(d, probeBelow)) n.displayAdjacentBelow = true;
    if (platform::rectIntersectsRect(d, window)) n.windowOnOtherDisplay = true;
  }
  if (n.displayAdjacentBelow) n.displayBeyondBelow = true;
  return n;
}

FrameLimits computeFrameLimits(const Rect& screen, const Rect& visible, const DisplayNeighbourhood& around) {
  FrameLimits limits;
  const double screenRight = screen.origin.x + screen.size.width, visibleRight = visible.origin.x + visible.size.width;
  const double screenBottom = screen.origin.y + screen.size.height;
  const double visibleBottom = visible.origin.y + visible.size.height;
  const bool dock = dockKeptClear();
  limits.dockAtRight = dock && std::fabs(screenRight - visibleRight) > 1;
  limits.dockAtBottom = dock && !limits.dockAtRight && std::fabs(screenBottom - visibleBottom) > 1;
  limits.rightLimit = around.displayBeyondRight ? visibleRight - 24
                      : limits.dockAtRight      ? visibleRight - 1
                                                : visibleRight;
  limits.bottomLimit = around.displayBelow() ? visibleBottom - 24
                       : limits.dockAtBottom ? visibleBottom - 1
                                             : visibleBottom;
  return limits;
}

DisplayNeighbourhood currentDisplayNeighbourhood(const Rect& screenRect, const Rect& windowRect, int* displayCount) {
  platform::Screens& screens = platform::screens();
  // Called before every frame write: the visible frames, which may cost a read, play no part.
  const std::vector<Rect> frames = screens.screenFrames();
  if (displayCount) *displayCount = static_cast<int>(frames.size());
  if (frames.size() < 2) return DisplayNeighbourhood{};
  return computeDisplayNeighbourhood(convertRectFlipped(screenRect), convertRectFlipped(windowRect), frames,
                                     screens.screensHaveSeparateSpaces());
}

}  // namespace MyMethod
