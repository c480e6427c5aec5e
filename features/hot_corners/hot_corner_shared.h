// hot_corner_shared.h: what the controller's files share: the mouse buttons' bits, the corner's hit
// test (edges included), whether the right button is held now, a wheel event as the scroll-step
// rule reads it and the record a strip item view shows for one strip window. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/scrolling/scroll_steps.h"
#include "features/hot_corners/strip/strip_candidates.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "ui/thumbnail_item_view.h"

namespace hot_corners {

inline constexpr std::uint32_t kHCRightButton = 1u << platform::kMouseButtonRight;
inline constexpr std::uint32_t kHCLeftButton = 1u << platform::kMouseButtonLeft;

inline bool cornerContains(const platform::Rect& r, platform::Point p) {
  return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}

inline bool stripRightHeld() { return (platform::events().pressedMouseButtons() & kHCRightButton) != 0; }

// A wheel event as the scroll-step rule reads it.
inline MyMethod::ScrollStepEvent scrollStepEventOf(const platform::Event& event) {
  MyMethod::ScrollStepEvent in;
  in.deltaY = event.scrollingDeltaY;
  in.deltaX = event.scrollingDeltaX;
  in.precise = event.hasPreciseScrollingDeltas;
  in.momentumBegan = event.momentumPhase == platform::kEventPhaseBegan;
  in.momentumLater = event.momentumPhase != platform::kEventPhaseNone && !in.momentumBegan;
  in.timestamp = event.timestamp;
  return in;
}

ui::ThumbnailItemRecord stripRecordOf(const CycleWindowsItem& item);

// The areas of our own panels on screen now (top-left coordinates). Where no compositing manager
// keeps whole window images, a window's picture is what the screen shows over it: one taken where
// these lie shows our panel.
std::vector<platform::Rect> ownPanelAreasNow();
bool coveredByOwnPanel(const platform::Rect& window, const std::vector<platform::Rect>& panels);

}  // namespace hot_corners
