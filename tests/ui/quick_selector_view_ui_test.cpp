// The quick selector strip's geometry as its owners would drive it: cells, the dot and the marking,
// the index under a point, the tracking rectangle with entry and exit, a re-fit that shrinks the
// strip at its anchored end, the marker rectangle at the grid's edge, and the inert strip.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/quick_selector_view.h"
#include "ui/thumbnail_item_view.h"

namespace {

using ui::MyQuickSelectorView;

struct QuickSelectorCountingDelegate : ui::MyQuickSelectorViewDelegate {
  int entered = 0, exited = 0;
  void mouseEnteredInMyQuickSelectorView(MyQuickSelectorView&, QPointF) override { ++entered; }
  void mouseExitedInMyQuickSelectorView(MyQuickSelectorView&) override { ++exited; }
};

class QuickSelectorViewTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    ui::ThumbnailItemView::setAppearanceType(0);
    ui::ThumbnailItemView::setHighContrastFlag(false);
  }
};

TEST_F(QuickSelectorViewTest, FoldedItemsGoIntoTheDotAtTheFarEnd) {
  // Top-left row: 100 points hold three cells; item 3 folds into the dot at the right.
  MyQuickSelectorView strip(1, 0, QRectF(10, 20, 100, 50), 4, 0);
  EXPECT_EQ(strip.quickSelectorType(), 1);
  EXPECT_EQ(strip.frame(), QRectF(10, 20, 108, 7));
  EXPECT_EQ(strip.autoresizingMask(), 36u);
  EXPECT_EQ(strip.alphaValue(), 0.5);
  ASSERT_EQ(strip.indexLayers().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(strip.indexLayers()[i]->frame(), QRectF(30 * i + 2, 3, 26, 4));
  ASSERT_NE(strip.dotLayer(), nullptr);
  EXPECT_EQ(strip.dotLayer()->frame(), QRectF(92, 3, 16, 4));
  EXPECT_EQ(strip.indexAtPoint({89, 3}), 2);
  EXPECT_EQ(strip.indexAtPoint({90, 3}), -1);
  // The selected cell is filled without a border; the others outlined.
  EXPECT_EQ(strip.indexLayers()[0]->borderWidth(), 0);
  EXPECT_EQ(strip.indexLayers()[0]->backgroundColor(), strip.selectorFillColor());
  EXPECT_EQ(strip.selectorFillColor(), QColor(255, 255, 255, 179));  // default look: white 0.7
  strip.setSelectionIndex(3);                                        // a folded item fills the dot
  EXPECT_EQ(strip.dotLayer()->fillColor(), strip.selectorFillColor());
  for (const auto& cell : strip.indexLayers()) EXPECT_EQ(cell->borderWidth(), 1);
  strip.setSelectionIndex(9);  // beyond the items: nothing marked
  EXPECT_EQ(strip.dotLayer()->fillColor().alpha(), 0);

  // Top-right row: the last items keep their cells, the first fold into the dot at the left.
  MyQuickSelectorView reversed(3, 0, QRectF(0, 0, 100, 50), 5, 4);
  EXPECT_EQ(reversed.quickSelectorType(), 3);
  EXPECT_EQ(reversed.frame(), QRectF(-8, 0, 108, 7));
  EXPECT_EQ(reversed.indexAtPoint({18, 3}), -1);
  EXPECT_EQ(reversed.indexAtPoint({19, 3}), 2);
  EXPECT_EQ(reversed.indexAtPoint({107, 3}), 4);
  EXPECT_EQ(reversed.indexLayers()[0]->frame(), QRectF(80, 3, 26, 4));  // slot 0 at the anchored end
  EXPECT_EQ(reversed.indexLayers()[0]->borderWidth(), 0);               // item 4

  // Centred types are centred (rounded down) only when nothing folds.
  EXPECT_EQ(MyQuickSelectorView(4, 1, QRectF(0, 0, 50, 101), 2, 0).frame(), QRectF(0, 20, 7, 60));
  EXPECT_EQ(MyQuickSelectorView(4, 1, QRectF(0, 0, 50, 101), 9, 0).frame(), QRectF(0, 0, 7, 108));
}

TEST_F(QuickSelectorViewTest, TrackingEntryExitAndARefitThatLeavesThePointerOutside) {
  auto delegate = std::make_shared<QuickSelectorCountingDelegate>();
  MyQuickSelectorView strip(3, 0, QRectF(0, 0, 100, 50), 5, 0);
  strip.setDelegate(delegate);
  strip.mouseEntered({50, 3});  // no tracking area yet
  EXPECT_FALSE(strip.mouseInFlag());
  strip.setTrackingFlag(true);
  ASSERT_TRUE(strip.trackingRect());
  EXPECT_EQ(*strip.trackingRect(), QRectF(16, 0, 92, 7));  // less the dot at the left
  strip.mouseEntered({10, 3});                             // over the dot
  EXPECT_EQ(delegate->entered, 0);
  strip.mouseEntered({20, 3});
  EXPECT_TRUE(strip.mouseInFlag());
  EXPECT_EQ(strip.alphaValue(), 1.0);
  EXPECT_EQ(delegate->entered, 1);
  EXPECT_EQ(strip.mouseMovedChangeSelectionIndex(), -1);

  // Two items now fit: no dot, 60 long, the right edge kept; the pointer at the old left end is out.
  strip.setIndexCount(2);
  strip.updateIndexLayer(QPointF(-8 + 20, 3), 1);
  EXPECT_EQ(strip.frame(), QRectF(40, 0, 60, 7));
  EXPECT_EQ(strip.dotLayer(), nullptr);
  ASSERT_EQ(strip.indexLayers().size(), 2u);
  EXPECT_EQ(strip.indexLayers()[0]->frame(), QRectF(32, 3, 26, 4));
  EXPECT_EQ(strip.indexLayers()[0]->borderWidth(), 0);  // item 1 at slot 0
  EXPECT_FALSE(strip.mouseInFlag());
  EXPECT_EQ(strip.alphaValue(), 0.5);
  EXPECT_EQ(delegate->exited, 1);
  strip.mouseExited({-5, 3});  // not inside: the delegate hears of it even so
  EXPECT_EQ(delegate->exited, 2);
  strip.setTrackingFlag(false);
  EXPECT_FALSE(strip.trackingRect());
}

TEST_F(QuickSelectorViewTest, MarkerRectangleMapsCellsOntoItemPitchesAndIsClamped) {
  MyQuickSelectorView strip(1, 0, QRectF(0, 0, 300, 50), 5, 0);
  strip.setScrollViewRect(QRectF(100, 10, 400, 200));
  strip.setItemSize(QSizeF(110, 150));
  strip.setItemSpacing(10);
  strip.setMousePositionLength(20);
  // pitch 120 / 30 = 4: x 30 on the strip is 100 - 5 + 120 = 215, less half the length.
  EXPECT_EQ(strip.mousePositionRect({30, 3}, std::nullopt), QRectF(205, 10, 20, 2));
  // Scrolled by 50: the marker moves back with the content.
  EXPECT_EQ(strip.mousePositionRect({30, 3}, ui::QuickSelectorScrolledGrid{{100, 10, 400, 200}, {50, 0, 400, 200}}),
            QRectF(255, 10, 20, 2));
  EXPECT_EQ(strip.mousePositionRect({0, 3}, std::nullopt).x(), 100);    // before the start
  EXPECT_EQ(strip.mousePositionRect({140, 3}, std::nullopt).x(), 480);  // past the end: maxX - len
  strip.setScaleFactor(2.0);
  strip.setMousePositionLength(21);
  EXPECT_EQ(strip.mousePositionRect({30, 3}, std::nullopt).x(), 204.5);  // half points on 2x
  // A bottom-right column: y from the bottom, x at the right edge less the marker's thickness.
  MyQuickSelectorView column(9, 1, QRectF(0, 0, 50, 300), 5, 0);
  column.setScrollViewRect(QRectF(0, 0, 200, 600));
  column.setItemSize(QSizeF(150, 110));
  column.setItemSpacing(10);
  column.setMousePositionLength(20);
  EXPECT_EQ(column.quickSelectorType(), 12);
  EXPECT_EQ(column.mousePositionRect({3, 120}, std::nullopt), QRectF(198, 600 + 5 - 30 * 4 - 10, 2, 20));
}

TEST_F(QuickSelectorViewTest, InvalidPlacementGivesTheInertStrip) {
  for (auto [corner, layout] : {std::pair{5, 0}, {4, 0}, {2, 1}, {0, 0}, {10, 1}}) {
    MyQuickSelectorView strip(corner, layout, QRectF(0, 0, 100, 100), 3, 1);
    EXPECT_EQ(strip.quickSelectorType(), 0) << corner << "/" << layout;
    EXPECT_EQ(strip.frame(), QRectF());
    EXPECT_TRUE(strip.indexLayers().empty());
    EXPECT_EQ(strip.indexAtPoint({1, 1}), -1);
    EXPECT_EQ(strip.indexCount(), 0u);
    strip.updateIndexLayer({0, 0}, 2);
    EXPECT_EQ(strip.selectionIndex(), 2u);
  }
  // No items: a zero-length strip with no cells and no dot.
  MyQuickSelectorView empty(1, 0, QRectF(0, 0, 100, 50), 0, 0);
  EXPECT_EQ(empty.frame(), QRectF(0, 0, 0, 7));
  EXPECT_TRUE(empty.indexLayers().empty());
  EXPECT_EQ(empty.dotLayer(), nullptr);
  // A point too far out or not a number has no index (no conversion of it to an integer).
  EXPECT_EQ(empty.indexAtPoint({-1e300, 3}), -1);
  EXPECT_EQ(empty.indexAtPoint({std::nan(""), 3}), -1);
}

}  // namespace
