// The fit tooltip's panels on virtual time: where the bars go, how long they stay and what closes
// them. A 1440 x 900 display in screen coordinates flips at y = 900.
#include "features/window_operation/fit/fit_tooltip.h"

#include <gtest/gtest.h>

#include "core/displays/coordinate_flips.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

const Rect kTooltipVisible(0, 25, 1440, 875);

class FitTooltipTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
  }
  // A left half fitted against a window on the right: one outline bar on the neighbour's left
  // edge and one edge bar along the fitted window's right edge.
  void fitLeftHalf(FitTooltip& tip) {
    tip.state().rect = Rect(872, 33, 12, 859);
    tip.state().windowNumber = 11;
    tip.state().layer = 0;
    tip.state().edge = kFitEdgeRight;
    tip.show(Rect(0, 25, 852, 875), kTooltipVisible, 0);
  }
  Rect topLeftFrame(const ui::Panel* p) { return MyMethod::convertRectFlipped(p->frame()); }
};

TEST_F(FitTooltipTest, LeftHalfBarsShownThenFadedAfterTwoSeconds) {
  FitTooltip tip(8.0);
  fitLeftHalf(tip);
  ASSERT_TRUE(tip.outlinePanel(0)->isVisiblePanel());
  EXPECT_EQ(topLeftFrame(tip.outlinePanel(0)), Rect(872, 33, 12, 859));
  EXPECT_EQ(tip.outlinePanel(0)->level(), 0);
  EXPECT_FALSE(tip.outlinePanel(1)->isVisiblePanel());
  ASSERT_TRUE(tip.edgePanel(0)->isVisiblePanel());
  // The fitted frame inset by 8: (8, 33, 836, 859); its right strip is 12 wide.
  EXPECT_EQ(topLeftFrame(tip.edgePanel(0)), Rect(832, 33, 12, 859));
  EXPECT_FALSE(tip.edgePanel(1)->isVisiblePanel());

  rt.advance(1.79);
  EXPECT_TRUE(tip.anyVisible());
  EXPECT_EQ(tip.outlinePanel(0)->alphaValue(), 1.0);
  rt.advance(0.1);
  EXPECT_TRUE(tip.anyVisible());
  EXPECT_LT(tip.outlinePanel(0)->alphaValue(), 1.0);
  rt.advance(0.15);
  EXPECT_FALSE(tip.anyVisible());
  EXPECT_EQ(tip.state(), FitTooltipState{});
}

TEST_F(FitTooltipTest, QuarterBarsShortenAtTheSharedCornerAndOutlinesStayOnTheDisplay) {
  FitTooltip tip(8.0);
  tip.state().rect = Rect(1430, 33, 12, 400);  // reaches past the visible frame's right edge
  tip.state().rect2 = Rect(8, 608, 784, 12);
  tip.state().edge = kFitEdgeRight;
  tip.state().edge2 = kFitEdgeBottom;
  tip.show(Rect(0, 25, 888, 563), kTooltipVisible, 0);
  EXPECT_EQ(tip.state().rect, Rect(1428, 33, 12, 400));
  EXPECT_EQ(topLeftFrame(tip.outlinePanel(0)), Rect(1428, 33, 12, 400));
  EXPECT_EQ(topLeftFrame(tip.outlinePanel(1)), Rect(8, 608, 784, 12));
  // Inset fitted frame (8, 33, 872, 547): both bars 8 pt shorter at the bottom-right corner.
  EXPECT_EQ(topLeftFrame(tip.edgePanel(0)), Rect(868, 33, 12, 539));
  EXPECT_EQ(topLeftFrame(tip.edgePanel(1)), Rect(8, 568, 864, 12));
}

TEST_F(FitTooltipTest, AnotherShowRestartsTheTimeAndClosingResets) {
  FitTooltip tip(8.0);
  fitLeftHalf(tip);
  rt.advance(1.5);
  tip.close();
  EXPECT_FALSE(tip.anyVisible());
  EXPECT_EQ(tip.state(), FitTooltipState{});
  fitLeftHalf(tip);
  rt.advance(1.5);
  EXPECT_TRUE(tip.anyVisible());  // a fresh 1.8 s
  rt.advance(0.6);
  EXPECT_FALSE(tip.anyVisible());

  // Without a first outline bar there is no tooltip.
  tip.show(Rect(0, 25, 852, 875), kTooltipVisible, 0);
  EXPECT_FALSE(tip.anyVisible());
}

TEST_F(FitTooltipTest, TheSettingBuildsAndDropsThePanels) {
  FitTooltip tip(8.0);
  fitLeftHalf(tip);
  tip.setShowSetting(0);
  EXPECT_EQ(tip.outlinePanel(0), nullptr);
  EXPECT_EQ(tip.edgePanel(0), nullptr);
  EXPECT_EQ(tip.state(), FitTooltipState{});
  fitLeftHalf(tip);
  EXPECT_EQ(tip.outlinePanel(0), nullptr);
  rt.advance(3);

  // Any value other than 1 shows the outline bars only.
  tip.setShowSetting(2);
  ASSERT_NE(tip.outlinePanel(0), nullptr);
  EXPECT_EQ(tip.edgePanel(0), nullptr);
  fitLeftHalf(tip);
  EXPECT_TRUE(tip.outlinePanel(0)->isVisiblePanel());
  tip.setShowSetting(1);
  EXPECT_FALSE(tip.anyVisible());
  ASSERT_NE(tip.edgePanel(0), nullptr);
}

}  // namespace
