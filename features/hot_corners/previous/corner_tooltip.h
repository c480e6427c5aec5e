// corner_tooltip.h: the previous-window tooltip a window-list corner shows: the image box for the
// corner's display, the capture limit, the tooltip panel's frame inside the corner, the places of
// its arrow, count and next-icon panels beside it, and the stepping through the previous windows
// with its last-entry mark. Screen coordinates (origin bottom left, y up). Pure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"

namespace hot_corners {

// The largest image area (points) for a display of `screen` at the thumbnail scale `sizeScale`:
// a base height of 900 × 2^scale, at most half the display's height; a width of at least twice the
// height, following the display's proportions beyond 2 : 1, at most two thirds of its width.
platform::Size tooltipImageBox(platform::Size screen, double sizeScale);

// The largest capture (pixels): 1.5 times the box, 3 times on a 2x corner display, once some
// display reaches 144 dpi; otherwise no limit (both sides the largest finite double).
platform::Size tooltipNominalSize(platform::Size box, bool someHighResolution, double cornerScaleFactor);

// The tooltip panel for an image area on the corner's display `screen`: `margin` around the area,
// the title strip under it, 2 × `gap` in from both edges of corner `corner` (1-4; any other: at 0, 0).
platform::Rect tooltipPanelFrame(const platform::Rect& screen, std::int32_t corner, platform::Size area, double margin,
                                 double gap, double titleHeight);

// The arrow panel over the tooltip's top corner on the corner's side.
platform::Point tooltipArrowOrigin(std::int32_t corner, const platform::Rect& panel, platform::Size arrow);
// The count panel on the side away from the display edge, aligned to the corner's side.
platform::Point tooltipCountOrigin(std::int32_t corner, const platform::Rect& panel, platform::Size count, double gap);
// A next-entry icon panel level with `anchor` (the count panel, or the first icon panel), on the side
// away from the corner, `spacing` from it.
platform::Point tooltipIconOrigin(bool rightSide, const platform::Rect& anchor, double width, double spacing);

// The step through n previous windows from selection s: `toFirst` returns to the first entry and
// clears the mark; otherwise the next entry, wrapping, with the last-entry mark maintained when
// `matchConditions` is on (a single entry only toggles it).
struct TooltipStep {
  std::size_t selection = 0;
  bool mark = false;
};
TooltipStep stepTooltip(std::size_t s, std::size_t n, bool toFirst, bool matchConditions, bool mark);

// The arrow of the after-switch state by the last scroll's sign: 1 down, -1 up, 0 both ways.
int tooltipArrow(double beforeScrollDelta);

}  // namespace hot_corners
