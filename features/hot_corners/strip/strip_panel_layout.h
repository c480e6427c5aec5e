// strip_panel_layout.h: the geometry of the open cycle-windows strip as pure functions: the panel
// against its corner with its margins, scrolling mode, rounded free corner, scroll area and page
// buttons; the fade of a kept-open strip as the pointer moves away from it; one wheel step of the
// selection with its end-stop latch; the selection after windows left the strip; where a new
// window goes. Screen coordinates have the origin bottom left; the panel's inner frames are in its
// flipped space (origin top left, y down).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/system/system_version_codes.h"
#include "platform/geometry.h"

namespace hot_corners {

struct StripPanelInput {
  std::int32_t corner = 0;      // 1 left-top, 2 left-bottom, 3 right-bottom, 4 right-top
  std::int32_t layoutType = 0;  // 0 a row along the upper or lower edge, else a column
  platform::Rect screen;        // the corner's display
  std::size_t count = 0;        // windows in the strip
  platform::Size cell;          // one item with its title
  double spacing = 0, blank = 0, textFieldHeight = 0, textFieldOffset = 0;
  unsigned maxCount = 3, maximumCount = ~0u;
  double scaleFactor = 1;
  std::int32_t systemVersion = MyMethod::kSystemVersion13;
};

struct StripPanelLayout {
  double upper = 0, left = 0, lower = 0, right = 0;  // margins as seen on screen
  platform::Size content;
  int edgeType = 0;  // 0 everything fits, 1 scrolls along x, 2 along y
  bool edgeToEdge = false;
  platform::Rect panel;           // screen coordinates
  std::uint32_t rectCorner = 15;  // rounded corners: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right
  double cornerRadius = 0;
  platform::Rect scroll;             // flipped, in the panel
  platform::Rect leading, trailing;  // the page buttons (flipped); empty without scrolling
  platform::Size edgeImageSize;      // the page buttons' image size
};

StripPanelLayout stripPanelLayout(const StripPanelInput& in);

// The layout with its panel cut to `area` (screen coordinates): the point it lies past each edge of
// its display, or what reaches past a work area, goes; the margins on the cut sides shrink by it and
// the inner frames move with the panel's top-left, so the cells stay where they were on screen.
// A strip at the left-bottom corner of 0,0 1440 x 900 from -1,-1: from 0,0, one narrower and lower.
StripPanelLayout stripPanelCutTo(StripPanelLayout layout, const platform::Rect& area);

// The kept-open strip's alpha for a pointer at `p` beyond it: 1 on the strip `r`, falling to 0.2 at
// the outer edge of the bands around it (a quarter item thick across the strip, a whole item along
// it) and along ellipses in their corners; none once the pointer left that zone.
std::optional<double> stripFadeAlpha(const platform::Rect& r, platform::Size item, bool vertical, platform::Point p);

// One wheel step of the selection: `n` items, `selection` (none), the step's delta (negative:
// forward), the step size. `latch` is the end-stop: reaching an end sets it, and while it is set a
// step past that end stays there instead of wrapping. None when the selection does not move.
std::optional<std::size_t> stripWheelSelection(std::size_t n, std::optional<std::size_t> selection, double delta,
                                               std::size_t step, bool invert, bool* latch);

// The step size for a delta with the conversion (0: off).
std::size_t stripWheelStepSize(double delta, double conversion);

// Where the selection goes after the selected window left: by index (the old index plus the
// offset, kept within the `remaining` items) or onto the focused window (index in the remaining
// items). A choice that would fall past the end (the focused window gone too) lands on the last item.
std::size_t stripSelectionAfterRemoval(std::size_t remaining, std::size_t oldIndex, int offset,
                                       std::optional<std::size_t> focused, bool byIndex);

// A new window's place among `otherDisplay`/`layer`/`onCenterStage` of the arranged items.
struct StripInsertKey {
  bool otherDisplay = false;
  std::int32_t layer = 0;
  bool onCenterStage = true;
};
std::size_t stripInsertIndex(const std::vector<StripInsertKey>& items, const StripInsertKey& added, bool invert);

}  // namespace hot_corners
