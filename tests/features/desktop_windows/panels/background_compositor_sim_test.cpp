// The grid's background on the simulated desktop as compositing ends and starts under the open
// grid: a composited opening's see-through background, which an uncomposited screen would show
// bare, becomes an opaque one showing the display as held at the opening, darkened; compositing
// that starts again leaves it so.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/panels/overlay_panels.h"
#include "platform/events.h"
#include "platform/screens.h"
#include "platform/sim/sim_window_server.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

class DWBackgroundCompositorSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor", {{"Notes", platform::Rect{100, 100, 600, 400}}});
  }
  void TearDown() override {
    delegate.reset();
    overlay.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.desktopWindowsController = overlay.get();
    return c;
  }
  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
};

TEST_F(DWBackgroundCompositorSimTest, ASeeThroughBackgroundShowsTheHeldDisplayOnceCompositingEnds) {
  makeModel();
  overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
  makeDelegate();
  delegate->applicationDidFinishLaunching();
  rt.drain();
  rt.advance(2.0);  // the window tracking's first build of the shared window list
  rt.drain();
  auto& server = dynamic_cast<platform::sim::SimWindowServer&>(platform::windowServer());
  ASSERT_TRUE(platform::uiServices().translucentWindowsAvailable());
  const platform::Rect frame = platform::screens().screens().front().frame;
  const QImage screen = server.windowListCreateImage(platform::Rect(0, 0, frame.size.width, frame.size.height),
                                                     platform::kCGWindowListOptionOnScreenOnly, 0, 0);
  events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
  rt.drain();
  ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyCycleWindows"));
  rt.drain();
  const auto background = [&]() -> ui::Panel* { return overlay->panels().displays()[0].background.get(); };
  ASSERT_TRUE(background() && background()->isVisible());
  ASSERT_TRUE(background()->testAttribute(Qt::WA_TranslucentBackground)) << "only a dim where alpha shows";

  ui().setTranslucentWindowsAvailable(false);
  rt.drain();
  for (const char* step : {"compositing ended", "compositing started again"}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(background() && background()->isVisible());
    EXPECT_FALSE(background()->testAttribute(Qt::WA_TranslucentBackground));
    const QImage shown = server.backgroundOf(background()->windowNumber());
    ASSERT_EQ(shown.size(), screen.size());
    // Inside Notes: the display as it was at the opening, darker.
    const QColor was = screen.pixelColor(300, 300), now = shown.pixelColor(300, 300);
    EXPECT_LT(now.red() + now.green() + now.blue(), was.red() + was.green() + was.blue());
    EXPECT_GT(now.red() + now.green() + now.blue(), 0) << "not black";
    ui().setTranslucentWindowsAvailable(true);
    rt.drain();
  }
}

}  // namespace
