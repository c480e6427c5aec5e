// The gesture mark view and the key panel as widgets: redraw only on a change of mark, any button
// closing the hint, and the key panel's window properties.
#include <gtest/gtest.h>

#include <QTest>

#include "tests/support/sim_scenarios.h"
#include "ui/gesture_hint_view.h"
#include "ui/key_panel.h"

namespace {

using platform::Rect;

class WidgetsTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
  }
};

TEST_F(WidgetsTest, MarkViewRedrawsOnlyWhenTheMarkChanges) {
  ui::CMGTooltipPanelView view(QRect(0, 0, 42, 42));
  EXPECT_EQ(view.circularDirection(), 0);
  for (std::int32_t code : {2, 2, 6, 6, 1, 0}) view.setCircularDirection(code);
  EXPECT_EQ(view.circularDirection(), 0);
  EXPECT_EQ(view.redrawRequests(), 4);
  // Every mark draws without trouble.
  for (std::int32_t code = 0; code <= 9; ++code) {
    view.setCircularDirection(code);
    EXPECT_FALSE(view.grab().isNull());
  }
}

TEST_F(WidgetsTest, AnyButtonInTheHintClosesItsPanel) {
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    auto panel = ui::makeCMGTooltipPanel(Rect(100, 100, 42, 42));
    int closed = 0;
    panel->setWillCloseHandler([&] { ++closed; });
    panel->orderFrontRegardless();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame(), Rect(100, 100, 42, 42));
    QTest::mouseClick(ui::cmgTooltipPanelView(*panel), b);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(WidgetsTest, KeyPanelIsInvisibleOnAllSpacesAndCanAlwaysBecomeKey) {
  ui::MyPanel4 plain(Rect(10, 20, 30, 40));
  EXPECT_TRUE(plain.canBecomeKeyWindow());
  EXPECT_TRUE(plain.allowedInDashboardSpace(0));
  EXPECT_EQ(plain.screenFrame(), Rect(10, 20, 30, 40));
  plain.setDidBecomeKeyFlag(true);
  EXPECT_TRUE(plain.didBecomeKeyFlag());

  auto key = ui::makeOrvanKeyPanel(Rect(0, 0, 1, 1));
  EXPECT_TRUE(key->canBecomeKey());
  EXPECT_TRUE(key->ignoresMouseEvents());
  EXPECT_EQ(key->level(), 24);
  key->setFrameOrigin({300, 200});
  EXPECT_EQ(key->frame(), Rect(300, 200, 1, 1));
  key->makeKeyAndOrderFront();
  EXPECT_TRUE(key->isVisible());
  key->close();
  EXPECT_FALSE(key->isVisible());
}

}  // namespace
