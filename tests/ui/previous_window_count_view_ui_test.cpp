// The previous-window index badge: sizes, the selected dot in both orders, the ring's place and life,
// dots added and removed with the count, and the white dot in pixels.
#include <gtest/gtest.h>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/layer_view.h"
#include "ui/previous_window_count_view.h"

namespace {

using ui::PreviousWindowCountView;

class PreviousWindowCountViewTest : public VirtualRuntimeTest {};

TEST_F(PreviousWindowCountViewTest, SizesSelectionOrderAndRing) {
  EXPECT_EQ(PreviousWindowCountView::countWidthForCount(0), 28);
  EXPECT_EQ(PreviousWindowCountView::countWidthForCount(1), 28);
  EXPECT_EQ(PreviousWindowCountView::countWidthForCount(5), 92);
  EXPECT_EQ(PreviousWindowCountView::countHeight(), 20);

  PreviousWindowCountView view;
  view.setIndexCount(4);
  EXPECT_EQ(view.selectionIndex(), -1);
  view.setSelectionIndex(0);
  EXPECT_TRUE(view.isSelectionForIndex(0));
  EXPECT_EQ(view.dot(0)->backgroundColor(), QColor(Qt::white));
  view.setRightFlag(true);
  EXPECT_EQ(view.selectionIndex(), -1);
  view.setSelectionIndex(0);
  EXPECT_TRUE(view.isSelectionForIndex(3));
  EXPECT_EQ(view.dot(3)->backgroundColor(), QColor(Qt::white));
  EXPECT_NE(view.dot(0)->backgroundColor(), QColor(Qt::white));

  view.setHighlightFlag(true);
  view.setHighlightEnabled(true);
  ASSERT_NE(view.ring(), nullptr);
  EXPECT_EQ(view.ring()->frame(), QRectF(8, 4, 12, 12));
  view.setRightFlag(false);
  EXPECT_EQ(view.ring()->frame(), QRectF(56, 4, 12, 12));
  EXPECT_FALSE(view.ring()->isHidden());
  view.setHighlightFlag(false);
  EXPECT_TRUE(view.ring()->isHidden());
  view.setHighlightEnabled(false);
  EXPECT_EQ(view.ring(), nullptr);
}

TEST_F(PreviousWindowCountViewTest, CountChangesAddAndRemoveDotsAndTheSelectedDotIsWhite) {
  PreviousWindowCountView view;
  view.setIndexCount(5);
  view.setIndexCount(3);
  EXPECT_EQ(view.dot(3), nullptr);
  EXPECT_EQ(view.selectionIndex(), -1);
  view.setIndexCount(5);
  EXPECT_EQ(view.dot(3)->frame().x(), 58);
  EXPECT_EQ(view.dot(4)->frame().x(), 74);
  view.resize(static_cast<int>(PreviousWindowCountView::countWidthForCount(5)), 20);
  view.rootLayer().setFrame(QRectF(view.rect()));
  view.setSelectionIndex(1);
  const QImage out = ui::renderLayerTree(view.rootLayer());
  EXPECT_EQ(out.pixelColor(16 + 14, 10), QColor(Qt::white));  // centre of dot 1
  EXPECT_NE(out.pixelColor(14, 10), QColor(Qt::white));       // centre of dot 0
}

}  // namespace
