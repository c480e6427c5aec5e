// The operations menus' delegate as a menu closes, with the shell's recording controllers: a
// top-level menu tells the desktop-windows strip, and 50 ms later hands the tweak overlay its keys
// while its panel is still key; a submenu's close does neither.
#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>

#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

class MenuDelegateCloseScenario : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    engine.reset();
    AppDelegateTest::TearDown();
  }
  void wake() {
    app::OrvanAppDelegate& d = make();
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *preferences);
    engine->setDelegate(&d);
    model->orvanLaunched = true;
    engine->awakeFromOrvan();
    rt.drain();
  }
  int noted(const std::string& text) {
    const auto texts = log().textsSinceMark({platform::sim::LogKind::Other});
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }

  std::unique_ptr<WindowOperation::WindowOperationController> engine;
};

TEST_F(MenuDelegateCloseScenario, ATopLevelMenuTellsTheStripAndLaterHandsTheKeyTweakPanelItsModifierKeys) {
  wake();
  QMenu statusMenu;
  QMenu* submenu = statusMenu.addMenu("Window Operation");
  engine->outlets.windowOperationMenu = submenu;
  app_test::StubPanel tweakPanel;
  tweakPanel.visible = true;
  tweakPanel.key = true;
  rec->tweak.panel = &tweakPanel;
  model->runningHotKeyCycleWindows = true;
  log().mark();

  engine->menuDidClose(submenu);
  rt.advance(0.1);
  EXPECT_EQ(noted("desktopWindows hotKeyCycleWindowsMenuDidClose"), 0) << "a submenu";
  EXPECT_EQ(noted("windowOperationTweak handOverModifierFlags"), 0);

  engine->menuDidClose(engine->windowOperationContextMenu());
  EXPECT_EQ(noted("desktopWindows hotKeyCycleWindowsMenuDidClose"), 1);
  rt.advance(0.049);
  EXPECT_EQ(noted("windowOperationTweak handOverModifierFlags"), 0);
  rt.advance(0.002);
  EXPECT_EQ(noted("windowOperationTweak handOverModifierFlags"), 1);

  // The panel lost key status meanwhile: nothing is handed over.
  engine->menuDidClose(engine->windowOperationContextMenu());
  tweakPanel.key = false;
  rt.advance(0.1);
  EXPECT_EQ(noted("windowOperationTweak handOverModifierFlags"), 1);
  rec->tweak.panel = nullptr;
}

}  // namespace
