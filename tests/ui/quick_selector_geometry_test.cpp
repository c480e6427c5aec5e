// The quick selector strip's geometry: type by corner or edge and direction, length and folding,
// frames in the valid rectangle, cell and dot frames, and the slot of a selection in reversed types.
#include <gtest/gtest.h>

#include "ui/quick_selector_geometry.h"

namespace {

TEST(QuickSelectorGeometry, PlacementLengthAndFolding) {
  const QRectF valid(100, 50, 400, 300);
  struct Row {
    int cornerEdge, layoutType;
    unsigned count;
    int type;
    unsigned cells, folded;
    QRectF frame;
  };
  const Row rows[] = {
      {1, 0, 5, 1, 5, 0, {100, 50, 150, 7}},
      {2, 0, 5, 2, 5, 0, {225, 50, 150, 7}},          // centred: 100 + 200 - 75
      {3, 0, 20, 3, 13, 7, {500 - 408, 50, 408, 7}},  // 13 cells + the 18-point dot, past V
      {8, 0, 3, 5, 3, 0, {255, 343, 90, 7}},
      {4, 1, 4, 9, 4, 0, {100, 140, 7, 120}},
      {9, 2, 11, 12, 10, 1, {493, 350 - 318, 7, 318}},
      {5, 0, 3, 0, 0, 0, {}},  // centre cell: inert
      {2, 1, 3, 0, 0, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cornerEdge * 10 + r.layoutType);
    const auto g = ui::quickSelectorGeometry(r.cornerEdge, r.layoutType, valid, r.count);
    EXPECT_EQ(g.type, r.type);
    EXPECT_EQ(g.cells, r.cells);
    EXPECT_EQ(g.folded, r.folded);
    EXPECT_EQ(g.frame, r.frame);
  }
  const auto negative = ui::quickSelectorGeometry(1, 0, QRectF(0, 0, -40, 10), 3);
  EXPECT_EQ(negative.cells, 0u);  // a negative length keeps no cell
  EXPECT_EQ(negative.folded, 3u);
}

TEST(QuickSelectorGeometry, CellsDotAndReversedSlots) {
  const auto top = ui::quickSelectorGeometry(1, 0, QRectF(0, 0, 100, 100), 5);  // 3 cells, 2 folded
  EXPECT_EQ(ui::quickSelectorCellFrame(top, 1), QRectF(32, 3, 26, 4));
  EXPECT_EQ(ui::quickSelectorDotFrame(top), QRectF(108 - 16, 3, 16, 4));
  EXPECT_EQ(ui::quickSelectorSlotForSelection(top, 5, 4), 4);  // beyond the cells: the dot
  const auto right = ui::quickSelectorGeometry(3, 0, QRectF(0, 0, 100, 100), 5);
  EXPECT_EQ(ui::quickSelectorCellFrame(right, 0), QRectF(108 - 30 + 2, 3, 26, 4));
  EXPECT_EQ(ui::quickSelectorDotFrame(right), QRectF(0, 3, 16, 4));
  EXPECT_EQ(ui::quickSelectorSlotForSelection(right, 5, 4), 0);  // the last item at the anchor
  EXPECT_EQ(ui::quickSelectorSlotForSelection(right, 5, 5), -1);
  const auto bottomLeft = ui::quickSelectorGeometry(7, 1, QRectF(0, 0, 100, 100), 2);
  EXPECT_EQ(ui::quickSelectorCellFrame(bottomLeft, 0), QRectF(3, 60 - 30 + 2, 4, 26));
}

}  // namespace
