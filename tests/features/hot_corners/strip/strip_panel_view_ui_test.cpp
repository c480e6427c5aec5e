// The strip's background view offscreen: where its layers go for each corner and layout (the border
// halved exactly only at scale 2), the close mark's mask on the off-corner dash, and the page images
// made once per size.
#include <gtest/gtest.h>

#include <QApplication>

#include "features/hot_corners/strip/strip_panel.h"

namespace {

using hot_corners::HCCycleWindowsPanelView;

class StripPanelViewUiTest : public testing::Test {
 protected:
  void lay(HCCycleWindowsPanelView& view, int corner, int layout, double scale,
           HCCycleWindowsPanelView::Insets insets) {
    view.resize(400, 120);
    view.setCornerType(corner);
    view.setLayoutType(layout);
    view.setScaleFactor(scale);
    view.setBlankInsets(insets);
    view.layoutLayers();
  }
};

TEST_F(StripPanelViewUiTest, LayersFollowTheCornerAndTheLayout) {
  struct Case {
    const char* what;
    int corner, layout;
    double scale;
    HCCycleWindowsPanelView::Insets insets;
    QRectF corner_, border;
  } cases[] = {
      // A row at the left-top corner: the marker in the view's top-left, the border along the
      // lower edge by the `top` inset (13 / 2 rounded down on 1x, exactly on 2x).
      {"row, left-top, 1x", 1, 0, 1.0, {12, 10, 10, 11}, QRectF(0, 0, 50, 15), QRectF(10, 120 - 6, 400 - 21, 1)},
      {"row, left-top, 2x", 1, 0, 2.0, {12, 10, 10, 11}, QRectF(0, 0, 50, 15), QRectF(10, 120 - 6.5, 400 - 21, 1)},
      {"row, right-bottom", 3, 0, 1.0, {10, 11, 11, 10}, QRectF(350, 105, 50, 15), QRectF(11, 5, 400 - 21, 1)},
      {"column, left-bottom", 2, 1, 2.0, {10, 10, 10, 12}, QRectF(0, 70, 15, 50), QRectF(400 - 6.5, 10, 1, 100)},
      {"an unknown corner draws as right-top",
       0,
       0,
       1.0,
       {10, 10, 10, 10},
       QRectF(350, 0, 50, 15),
       QRectF(10, 120 - 5, 380, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HCCycleWindowsPanelView view;
    lay(view, c.corner, c.layout, c.scale, c.insets);
    EXPECT_EQ(view.cornerLayer()->frame(), c.corner_);
    EXPECT_EQ(view.borderLayer()->frame(), c.border);
    EXPECT_FALSE(view.cornerLayer()->path().isEmpty());
  }
}

TEST_F(StripPanelViewUiTest, FlagsShowTheirLayersAndTheCloseMarkCutsTheDash) {
  HCCycleWindowsPanelView view;
  lay(view, 2, 1, 2.0, {10, 10, 10, 10});
  EXPECT_TRUE(view.borderLayer()->isHidden()) << "the pointer starts on the corner";
  view.setMouseOnCorner(false);
  EXPECT_FALSE(view.borderLayer()->isHidden());
  view.setOffCorner(true);
  EXPECT_FALSE(view.offCornerLayer()->isHidden());
  EXPECT_EQ(view.offCornerLayer()->frame().size(), QSizeF(24, 2));
  view.setShouldClose(true);
  EXPECT_FALSE(view.closeLayer()->isHidden());
  ASSERT_EQ(view.offCornerLayer()->sublayers().size(), 1u) << "the dash keeps 16 of its 24 points";
  EXPECT_EQ(view.offCornerLayer()->sublayers().front()->frame(), QRectF(8, 0, 16, 2));
  view.setShouldClose(false);
  EXPECT_TRUE(view.offCornerLayer()->sublayers().empty());
  EXPECT_TRUE(view.closeLayer()->isHidden());
}

TEST_F(StripPanelViewUiTest, PageImagesAreMadeOncePerSize) {
  HCCycleWindowsPanelView view;
  view.setEdgeType(1);
  view.updateEdgeImage(platform::Size{26, 130}, 10);
  ASSERT_FALSE(view.edgeImage().isNull());
  const qint64 leading = view.leadingEdgeImage().cacheKey();
  view.updateEdgeImage(platform::Size{26, 130}, 10);
  EXPECT_EQ(view.leadingEdgeImage().cacheKey(), leading) << "the same size keeps the same images";
  view.updateEdgeImage(platform::Size{26, 140}, 10);
  EXPECT_NE(view.leadingEdgeImage().cacheKey(), leading);
  EXPECT_NE(view.leadingEdgeImage().cacheKey(), view.trailingEdgeImage().cacheKey());
  view.setEdgeType(0);
  view.updateEdgeImage(platform::Size{26, 140}, 10);
  EXPECT_TRUE(view.edgeImage().isNull());
  EXPECT_TRUE(view.trailingEdgePressedImage().isNull());
}

}  // namespace
