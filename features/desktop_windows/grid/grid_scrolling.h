// grid_scrolling.h: where the desktop-windows grid scrolls when the selection moves, as pure
// functions of the grid's visible part, its document and the item's frame: just into view at the
// nearer edge, centred (a sideways step looks half a row ahead), to the start of a display's
// section, and the small slide when the pointer leaves a sideways grid beside a cut-off thumbnail;
// and how long the travel takes. The controller gathers the rectangles and applies the point.
// All rectangles are in the document's coordinates, origin top left, y down.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/geometry.h"

namespace desktop_windows {

// Seconds a scroll of `delta` points takes in a visible rectangle: 0.25 up to a tenth of its
// larger side, 0.5 from the whole side on, linear between (55 % of the side: 0.375).
double gridScrollDuration(double delta, const platform::Rect& visible);

// A scroll: the document point to bring to the visible rectangle's origin and the travel.
struct GridScrollTarget {
  platform::Point point;
  double delta = 0;
  bool operator==(const GridScrollTarget&) const = default;
};

struct GridScrollView {
  platform::Rect visible;   // V, the visible part of the document
  platform::Rect document;  // D
  bool horizontal = false;
  std::int64_t layoutColumn = 1;
};

// To the start of a section: `target` is the section's header frame (with separate display
// sections) or the item's frame. Nothing when all is visible, the target is empty or the travel
// is below a point.
std::optional<GridScrollTarget> gridScrollToSection(const GridScrollView& grid, const platform::Rect& target);

struct GridScrollItem {
  platform::Rect frame;  // F
  std::int64_t item = 0;
  std::int64_t section = 0;
  std::int64_t sectionCount = 0;  // items in the item's section
  bool separateSections = false;  // display sections with headers
  // The frame of another item of the same section (empty when it has none).
  std::function<platform::Rect(std::int64_t item)> frameInSection;
};

// To one item, centred or just into view, for a selection step of -1, 0 or +1; nothing when the
// grid shows everything or the item is already in view (centring in a sectioned grid still
// uncovers the first header for the first row of the first section).
std::optional<GridScrollTarget> gridScrollToItem(const GridScrollView& grid, const GridScrollItem& item, bool center,
                                                 int step, bool animate);

// The slide when the pointer leaves a sideways grid at `pointX` (grid coordinates, already known
// to lie in the document's height): the new x of the visible rectangle, or nothing. `selected`
// is the selected item's frame and `spacing` the layout's inter-item spacing.
std::optional<double> gridExitSlideX(const platform::Rect& document, const platform::Rect& visible,
                                     const platform::Rect& selected, double spacing, double pointX);

}  // namespace desktop_windows
