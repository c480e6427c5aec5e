// panel_geometry.h: one step of the overlay's layout pass for one panel, as a pure function: how
// many columns the grid uses (balanced for the column layout), how large the visible part of the
// grid is and whether it scrolls, where the panel goes on its display, and for the reorder
// animation the content size and the selected item's centre. The layout pass applies the result.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/desktop_windows/desktop_windows_records.h"
#include "features/desktop_windows/grid/grid_geometry.h"

namespace desktop_windows {

struct PanelGeometryInput {
  DWPanelGeometry panel;  // row type, screen rectangle, valid size, maximum rows and columns
  DWFlowLayout layout;    // item size, spacings, header, insets, first-header decrease, label height
  double imageBlank = 0;  // the grid's blank
  double fontSize = 0;    // the grid's label font size
  std::uint64_t itemCount = 0;
  // Item counts of the per-display sections, when the grid has them.
  std::optional<std::vector<std::int64_t>> sections;
  std::optional<DWIndexPath> selection;  // only for the reorder animation
  // The scroll view's scrollers.
  double horizontalScrollerHeight = 15;
  double verticalScrollerWidth = 15;
  bool overlayScrollers = true;
  // Settings read at every pass.
  bool limitLength = false;
  std::int64_t limitLengthCount = 12;
  bool limitHeight = false;
  std::int64_t limitHeightCount = 10;
  std::int32_t verticalPosition = 3;  // "HotKeyCycleWindowsVerticalPosition": 1 bottom ... 5 top
  double displayNumberPanelHeight = 0;
  std::int32_t systemVersion = MyMethod::kSystemVersion10_13;
};

struct HotKeyCycleWindowsPanelGeometry {
  std::uint64_t layoutColumn = 1;  // the column count now in use
  platform::Rect scrollViewFrame;  // in the panel view (origin top left)
  platform::Rect panelFrame;       // screen coordinates, origin bottom left
  bool horizontal = false;         // the scroll axis
  bool scrollerShown = false;      // the scroller on that axis (also: it may bounce)
  EdgeInsets contentInsets;
  platform::Size contentSize;  // zero unless scrolling with a selection
  platform::Point selectionCenter;
};

// The balanced column count for `count` items of at most `columns` per row: the fewest rows, then
// the items spread evenly (5 columns: 6 items give 3, 7 give 4, 11 give 4).
std::uint64_t balancedColumnCount(std::uint64_t count, std::uint64_t columns);

HotKeyCycleWindowsPanelGeometry computeHotKeyCycleWindowsPanelGeometry(const PanelGeometryInput& input);

}  // namespace desktop_windows
