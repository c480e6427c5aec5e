// The split assist's list view as data: the separator line a snap-opened list draws on its side
// away from the screen edge, centred in the blank there; the strip's glides from a step or an edge
// button, and the strip held while the panels glide.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWheelEvent>

#include "features/split_assist/panels/assist_panels.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

class AssistPanelsViewTest : public VirtualRuntimeTest {};

// Ten thumbnails in a row that shows three, the strip at its start.
void assistPanelsTenInARow(split_assist::WOAssistPanelView& view) {
  view.resize(700, 170);
  split_assist::AssistItemMetrics m;
  m.item = split_assist::Size{200, 150};
  m.image = m.item;
  m.blank = 20;
  m.horizontalMax = m.verticalMax = m.maximum = 3;
  view.setItems(std::vector<split_assist::AssistListItem>(10));
  view.setListGeometry(0, 16, split_assist::Rect(52, 10, 632, 150), m, 1440);
  view.setEdgeType(1, 1);
  view.setSelection(0);
}

TEST_F(AssistPanelsViewTest, ASnapOpenedListDrawsItsSeparatorOnTheSideAwayFromTheScreenEdge) {
  split_assist::WOAssistPanelView view(nullptr);
  view.resize(200, 400);
  const split_assist::AssistInsets insets{10, 10, 10, 10};
  struct Case {
    int edge;
    QRectF line;
  } cases[] = {
      {1, QRectF(195, 10, 1, 380)},  // dragged to the left edge: the line on the right
      {2, QRectF(4, 10, 1, 380)},   {3, QRectF(10, 4, 180, 1)}, {4, QRectF(10, 395, 180, 1)}, {0, QRectF()},
  };
  for (const Case& c : cases) {
    view.setSnapSeparator(c.edge, insets);
    EXPECT_EQ(view.separatorRect(), c.line) << c.edge;
  }
}

}  // namespace

namespace {

TEST_F(AssistPanelsViewTest, ThePreviewFitsTheWindowsShapeNeverLargerAndFillsTheAreaWhenMagnified) {
  split_assist::WOAssistOppositeSidePanelView view(nullptr);
  view.resize(800, 600);  // inner area 784 x 584, the picture's box 752 x 552 from (24, 24)
  EXPECT_EQ(view.imageRect(QSizeF(400, 300)), QRectF(200, 150, 400, 300));  // its own size, centred
  const QRectF wide = view.imageRect(QSizeF(1504, 552));                    // halved to fit the width
  EXPECT_EQ(wide.size(), QSizeF(752, 276));
  EXPECT_EQ(wide.left(), 24);
  EXPECT_TRUE(view.imageRect(QSizeF()).isEmpty());
  view.setMagnified(true);
  EXPECT_EQ(view.imageRect(QSizeF(400, 300)), QRectF(8, 8, 784, 584));
}

}  // namespace

namespace {

TEST_F(AssistPanelsViewTest, AStepGlidesTheStripToTheSelectionByTheDistance) {
  using split_assist::WOAssistPanelView;
  EXPECT_EQ(WOAssistPanelView::assistScrollDuration(100, 1440), 0.25);  // within a tenth of 0.9 x 1440
  EXPECT_EQ(WOAssistPanelView::assistScrollDuration(1296, 1440), 0.5);
  EXPECT_NEAR(WOAssistPanelView::assistScrollDuration(129.6 + 0.45 * 1166.4, 1440), 0.3625, 1e-9);

  WOAssistPanelView view(nullptr);
  assistPanelsTenInARow(view);
  ASSERT_EQ(view.scrollOffset(), 0);
  view.setSelectionAnimated(9, true, 0, 1440);
  EXPECT_EQ(view.selection(), 9);
  EXPECT_TRUE(view.scrollAnimating());
  rt.advance(0.1);
  const double midway = view.scrollOffset();
  EXPECT_GT(midway, 0);
  rt.advance(0.6);
  EXPECT_FALSE(view.scrollAnimating());
  EXPECT_GT(view.scrollOffset(), midway);
  EXPECT_EQ(view.scrollOffset(), view.strip().maxOffset());
}

}  // namespace

namespace {

// An edge button glides the strip; a second press during the glide goes on from where the first
// was heading, so two quick presses end where two slow ones do.
TEST_F(AssistPanelsViewTest, TheEdgeButtonsGlideAndAQuickSecondPressGoesOnFromTheFirstsEnd) {
  split_assist::WOAssistPanelView slow(nullptr), quick(nullptr);
  assistPanelsTenInARow(slow);
  assistPanelsTenInARow(quick);
  ASSERT_FALSE(slow.trailingEdgeRect().isEmpty());
  slow.setSelectionAnimated(0, true, 0, 1440);
  slow.scrollFromEdge(false);
  EXPECT_TRUE(slow.scrollAnimating());
  EXPECT_EQ(slow.scrollOffset(), 0) << "not a jump";
  rt.advance(0.6);
  const double one = slow.scrollOffset();
  EXPECT_GT(one, 0);
  slow.scrollFromEdge(false);
  rt.advance(0.6);
  const double two = slow.scrollOffset();
  EXPECT_GT(two, one);

  quick.setSelectionAnimated(0, true, 0, 1440);
  quick.scrollFromEdge(false);
  rt.advance(0.05);
  ASSERT_TRUE(quick.scrollAnimating());
  quick.scrollFromEdge(false);
  rt.advance(0.6);
  EXPECT_EQ(quick.scrollOffset(), two);
  quick.scrollFromEdge(true);
  rt.advance(0.6);
  EXPECT_LT(quick.scrollOffset(), two);
}

// While the panels glide to another area the strip stays: no step, edge button or wheel scrolls
// it, though a step still selects.
TEST_F(AssistPanelsViewTest, WhileThePanelsGlideTheStripStays) {
  split_assist::WOAssistPanelView view(nullptr);
  assistPanelsTenInARow(view);
  bool gliding = true;
  split_assist::WOAssistPanelView::PointerHandlers handlers;
  handlers.scrollHeld = [&gliding] { return gliding; };
  view.setPointerHandlers(std::move(handlers));
  view.setSelectionAnimated(9, true, 0, 1440);
  EXPECT_EQ(view.selection(), 9);
  view.scrollFromEdge(false);
  QWheelEvent wheel(QPointF(300, 80), QPointF(300, 80), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&view, &wheel);
  rt.advance(0.6);
  EXPECT_FALSE(view.scrollAnimating());
  EXPECT_EQ(view.scrollOffset(), 0);
  gliding = false;
  view.setSelectionAnimated(9, true, 0, 1440);
  rt.advance(0.6);
  EXPECT_EQ(view.scrollOffset(), view.strip().maxOffset());
}

}  // namespace
