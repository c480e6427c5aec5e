// quick_selector_geometry.h: the geometry of the quick selector strip, a thin strip of 30-point cells
// along a corner or edge of a thumbnail panel, one cell per item, with the items that do not fit
// folded into a dot at the end away from the anchor. Pure functions; no feature shows the strip yet.
#pragma once

#include <QRectF>

namespace ui {

struct QuickSelectorGeometry {
  int type = 0;         // 1 to 12 by corner or edge and direction; 0 an invalid placement (inert)
  unsigned cells = 0;   // items that keep a cell
  unsigned folded = 0;  // items folded into the dot
  double length = 0;
  QRectF frame;           // in the superview's coordinates (y down)
  bool reversed = false;  // cells counted from the anchored right or bottom end
  bool horizontal = true;
};

// cornerEdge numbers a three-by-three grid in reading order (1 top-left ... 9 bottom-right);
// layoutType 0 lays the strip horizontally, any other value vertically.
QuickSelectorGeometry quickSelectorGeometry(int cornerEdge, int layoutType, const QRectF& validRect,
                                            unsigned indexCount);
// Frame of the cell layer of slot i and of the dot, in the strip's own coordinates (y down).
QRectF quickSelectorCellFrame(const QuickSelectorGeometry& g, unsigned slot);
QRectF quickSelectorDotFrame(const QuickSelectorGeometry& g);
// The slot that marks item `selection` (-1: none); a slot at or beyond `cells` means the dot.
long quickSelectorSlotForSelection(const QuickSelectorGeometry& g, unsigned indexCount, unsigned long selection);

}  // namespace ui
