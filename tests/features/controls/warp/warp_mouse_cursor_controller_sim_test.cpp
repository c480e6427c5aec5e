// The warp control through the real controller and application delegate on the simulated desktop
// with two displays: its hot key puts the pointer on the centre of the pointer's display under the
// control; a direction key jumps the pointer 35 % of the display's size and closes the control,
// leaving a ripple where it landed for half a second; each display shows its number and a badge
// whose ring marks the control's display; the next-display key moves control and pointer to the
// other display and the ring with them, the wheel moves them back and forth; Escape closes without
// a jump and the hot key toggles; the double press opens it too. The pointer leaves the hub of the
// radius the controller read, which the panel draws.
#include <gtest/gtest.h>

#include <QApplication>

#include "features/controls/warp/warp_control_panel.h"
#include "features/controls/warp/warp_display_panels.h"
#include "features/controls/warp/warp_effect_panel.h"
#include "features/controls/warp_mouse_cursor_controller.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::Point;

class WarpMouseCursorControllerSimTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    warp.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.warpMouseCursorController = warp.get();
    return c;
  }
  void start() {
    makeModel();
    warp = std::make_unique<features::WarpMouseCursorController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
  }
  void pressHotKey() {
    ASSERT_TRUE(hotKeys().press(kHotKey));
    hotKeys().release(kHotKey);
    rt.drain();
    QApplication::processEvents();
  }
  bool open() { return warp->warpMouseCursorPanel() && warp->warpMouseCursorPanel()->isVisible(); }
  Point pointer() { return events().pointerLocation(); }

  std::unique_ptr<features::WarpMouseCursorController> warp;
  const std::string kHotKey = "Zentile.hotkey.warpMouseCursor";
};

TEST_F(WarpMouseCursorControllerSimTest, TheHotKeyCentresThePointerAndAKeyJumps) {
  start();
  events().warpPointer({200, 100});
  pressHotKey();
  ASSERT_TRUE(open());
  // The primary display is 1440 x 900 at the origin.
  EXPECT_EQ(pointer(), (Point{720, 450}));
  EXPECT_EQ(warp->warpScreenRect(), (platform::Rect{0, 0, 1440, 900}));
  // D: right by 0.35 of the width (504 points), the control closes.
  EXPECT_TRUE(warp->warpMouseCursorKeyDown(platform::Event::keyboard(platform::kVK_ANSI_D, true)));
  EXPECT_EQ(pointer(), (Point{1224, 450}));
  EXPECT_FALSE(open());
  // The ripple where it landed closes itself after half a second.
  ASSERT_TRUE(warp->warpMouseCursorEffectPanel());
  EXPECT_TRUE(warp->warpMouseCursorEffectPanel()->isVisible());
  EXPECT_EQ(warp->warpMouseCursorEffectPanel()->frame(), (platform::Rect{1224 - 53, 900 - 450 - 53, 106, 106}));
  rt.advance(0.6);
  rt.drain();
  EXPECT_FALSE(warp->warpMouseCursorEffectPanel());

  // The next-display key: the second display's centre (1920 x 1080 beside it, bottom edges level).
  pressHotKey();
  ASSERT_TRUE(open());
  // A number and a badge on each display, the ring on the first.
  ASSERT_EQ(warp->displayPanels().numbers.size(), 2u);
  EXPECT_EQ(warp->displayPanels().numbers[1]->number(), 2);
  EXPECT_TRUE(warp->displayPanels().badges[1]->isVisible());
  EXPECT_EQ(warp->displayPanels().badges[1]->highlightIndex(), 0u);
  EXPECT_TRUE(warp->warpMouseCursorKeyDown(platform::Event::keyboard(platform::kVK_RightArrow, true)));
  EXPECT_TRUE(open());
  EXPECT_EQ(pointer(), (Point{2400, 360}));
  EXPECT_EQ(warp->displayPanels().badges[0]->highlightIndex(), 1u) << "the ring follows the control";
  // Scrolling the wheel over the control, past the threshold: back to the first display.
  platform::Event wheel = platform::Event::scroll(1.0);
  wheel.scrollingDeltaY = 1.0;
  wheel.windowNumber = warp->warpMouseCursorPanel()->windowNumber();
  wheel.timestamp = 100;
  warp->warpMouseCursorScrollWheel(wheel);
  EXPECT_EQ(pointer(), (Point{720, 450}));
  rt.advance(0.2);
  rt.drain();
  wheel.scrollingDeltaY = -1.0;
  wheel.timestamp = 100.5;
  warp->warpMouseCursorScrollWheel(wheel);
  EXPECT_EQ(pointer(), (Point{2400, 360}));
  // A key the control does not use is not taken; Escape closes without moving the pointer.
  EXPECT_FALSE(warp->warpMouseCursorKeyDown(platform::Event::keyboard(platform::kVK_Space, true)));
  EXPECT_TRUE(warp->warpMouseCursorKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
  EXPECT_FALSE(open());
  EXPECT_EQ(pointer(), (Point{2400, 360}));
  EXPECT_TRUE(warp->displayPanels().numbers.empty()) << "the numbers go with the control";

  // The hot key again closes the open control; the double press's entry opens it.
  pressHotKey();
  ASSERT_TRUE(open());
  pressHotKey();
  EXPECT_FALSE(open());
  warp->showWarpMouseCursorView(nullptr);
  EXPECT_TRUE(open());
}

// Each display key of the open control on two displays: the pointer lands on the centre of the
// display the key names and the control stays open there; a third display's digit is not taken.
TEST_F(WarpMouseCursorControllerSimTest, EachDisplayKeyMovesTheControlToTheDisplayItNames) {
  start();
  events().warpPointer({200, 100});
  pressHotKey();
  ASSERT_TRUE(open());
  const Point first{720, 450}, second{2400, 360};
  struct DisplayKey {
    std::uint16_t key;
    Point lands;
  };
  for (const DisplayKey& k :
       {DisplayKey{platform::kVK_ANSI_F, second}, DisplayKey{platform::kVK_ANSI_R, first},
        DisplayKey{platform::kVK_LeftArrow, second}, DisplayKey{platform::kVK_RightArrow, first},
        DisplayKey{platform::kVK_ANSI_2, second}, DisplayKey{platform::kVK_ANSI_1, first},
        DisplayKey{platform::kVK_ANSI_Keypad2, second}, DisplayKey{platform::kVK_ANSI_Keypad1, first}}) {
    EXPECT_TRUE(warp->warpMouseCursorKeyDown(platform::Event::keyboard(k.key, true))) << k.key;
    EXPECT_EQ(pointer(), k.lands) << k.key;
    EXPECT_TRUE(open()) << k.key;
  }
  EXPECT_FALSE(warp->warpMouseCursorKeyDown(platform::Event::keyboard(platform::kVK_ANSI_3, true)));
  EXPECT_EQ(pointer(), first);
}

TEST_F(WarpMouseCursorControllerSimTest, ThePointerLeavesTheHubOfTheRadiusAsRead) {
  // A stored radius beyond the range reads as its end, 60 points.
  store->set("WarpMouseCursorCenterRadius", platform::PlistValue::real(1e10));
  start();
  pressHotKey();
  ASSERT_TRUE(open());
  EXPECT_DOUBLE_EQ(warp->controlPanel()->look().centerRadius, 60);
  const auto moveTo = [&](Point p) {
    events().warpPointer(p);
    warp->warpMouseCursorMouseEvent(platform::Event::mouse(platform::EventType::MouseMoved, p));
  };
  moveTo({770, 450});
  EXPECT_TRUE(open()) << "50 points out is inside the hub";
  moveTo({790, 450});
  EXPECT_FALSE(open()) << "70 points out leaves it and jumps to the right";
  EXPECT_EQ(pointer(), (Point{1224, 450}));
}

}  // namespace
