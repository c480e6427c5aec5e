// The gesture tooltip's timing on virtual time: a quick gesture never shows it, a long one shows it
// after 1.0 s, it stays 3.0 s after the end and fades out in 0.2 s; a new step while closing keeps it.
#include <gtest/gtest.h>

#include "tests/support/sim_scenarios.h"
#include "ui/gesture_tooltip_panel.h"

namespace {

class GestureTooltipPanelTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
  }
};

TEST_F(GestureTooltipPanelTest, ShowsAfterASecondStaysThreeAndFades) {
  const platform::Rect screen(0, 0, 1440, 900);
  ui::MGTooltipPanel quick(10);
  quick.setMouseGestureString(QStringLiteral("←"), screen, false);
  rt.advance(0.5);
  quick.setMouseGestureString(QStringLiteral("← →"), screen, true);
  rt.advance(5);
  EXPECT_FALSE(quick.isVisiblePanel());

  ui::MGTooltipPanel panel(10);
  panel.setMouseGestureString(QStringLiteral("↓"), screen, false);
  rt.advance(0.6);
  panel.setMouseGestureString(QStringLiteral("↓ →"), screen, false);  // does not restart the wait
  rt.advance(0.5);
  ASSERT_TRUE(panel.isVisiblePanel());
  EXPECT_EQ(panel.frame().origin.x, ui::MGTooltipPanel::screenEdgeInset());
  EXPECT_EQ(panel.frame().size.height, 22);
  panel.setMouseGestureString(QStringLiteral("↓ → Close"), screen, true);
  rt.advance(2.9);
  EXPECT_TRUE(panel.isVisiblePanel());
  EXPECT_FALSE(panel.isCloseAnimating());
  rt.advance(0.15);
  EXPECT_TRUE(panel.isCloseAnimating());
  rt.advance(0.1);
  EXPECT_LT(panel.alphaValue(), 1.0);
  rt.advance(0.2);
  EXPECT_FALSE(panel.isVisiblePanel());
  EXPECT_FALSE(panel.isCloseAnimating());

  // A new gesture step during the stay keeps the panel.
  panel.setMouseGestureString(QStringLiteral("↑"), screen, false);
  rt.advance(1.1);
  ASSERT_TRUE(panel.isVisiblePanel());
  EXPECT_EQ(panel.alphaValue(), 1.0);
  panel.setMouseGestureString(QStringLiteral("↑"), screen, true);
  rt.advance(1);
  panel.setMouseGestureString(QStringLiteral("↑ ↓"), screen, false);
  rt.advance(5);
  EXPECT_TRUE(panel.isVisiblePanel());
  panel.reset();
}

}  // namespace
