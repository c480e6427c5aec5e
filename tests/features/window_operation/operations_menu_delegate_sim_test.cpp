// The operations menus' delegate with recording doubles of the features it tells: a closing
// top-level menu tells the desktop-windows strip, and 50 ms later hands the tweak overlay its keys
// while its panel is still key (a submenu's close does neither); a menu opened over the tweak
// overlay acts on its window.
#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>

#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_operation/quiet_tweak_overlay.h"

namespace {

// The tweak overlay as the menus' delegate sees it: shown, holding one window.
class ShownTweakOverlay : public window_operation_tests::QuietTweakOverlay {
 public:
  ShownTweakOverlay() { shown = true; }
};

// The tweak overlay whose panel the test holds, noting the modifiers handed to it.
class KeyTweakOverlay : public ShownTweakOverlay {
 public:
  explicit KeyTweakOverlay(platform::sim::SimLog& log) : log_(log) {}
  core::OwnWindow* windowOperationTweakPanel() const override { return panel; }
  void windowOperationTweakPanelHandOverModifierFlags() override {
    log_.append(platform::sim::LogKind::Other, 0, "windowOperationTweak", "windowOperationTweak handOverModifierFlags");
  }
  core::OwnWindow* panel = nullptr;

 private:
  platform::sim::SimLog& log_;
};

// The desktop-windows strip as the menus see it, noting a closed menu.
class NotedCycleStrip : public WindowOperation::OperationsMenuHooks {
 public:
  explicit NotedCycleStrip(platform::sim::SimLog& log) : log_(log) {}
  std::optional<WindowOperation::CycleStripMenuItem> cycleStripFirstSelectedItem() const override {
    return std::nullopt;
  }
  bool cycleStripPanelVisible() const override { return false; }
  void cycleStripMenuDidClose() override {
    log_.append(platform::sim::LogKind::Other, 0, "desktopWindows", "desktopWindows hotKeyCycleWindowsMenuDidClose");
  }

 private:
  platform::sim::SimLog& log_;
};

class OperationsMenuDelegateScenario : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    engine.reset();
    AppDelegateTest::TearDown();
  }
  void wake() {
    app::OrvanAppDelegate& d = make();
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *preferences);
    engine->setShellServices(d.shellServices());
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

TEST_F(OperationsMenuDelegateScenario, ATopLevelMenuTellsTheStripAndLaterHandsTheKeyTweakPanelItsModifierKeys) {
  wake();
  QMenu statusMenu;
  QMenu* submenu = statusMenu.addMenu("Window Operation");
  engine->outlets.windowOperationMenu = submenu;
  app_test::StubPanel tweakPanel;
  tweakPanel.visible = true;
  tweakPanel.key = true;
  KeyTweakOverlay tweak(log());
  tweak.panel = &tweakPanel;
  engine->tweakOverlay = &tweak;
  NotedCycleStrip strip(log());
  engine->operationsMenuHooks = &strip;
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
  engine->tweakOverlay = nullptr;
  engine->operationsMenuHooks = nullptr;
}

TEST_F(OperationsMenuDelegateScenario, AMenuOpenedOverTheTweakOverlayActsOnItsWindow) {
  wake();
  QMenu menu;
  engine->outlets.windowOperationMenu = &menu;
  store->set(
      "WindowOperationMenuItemList",
      platform::PlistValue::array({platform::PlistValue::dictionary({{"tag", platform::PlistValue::integer(113)}}),
                                   platform::PlistValue::dictionary({{"tag", platform::PlistValue::integer(121)}}),
                                   platform::PlistValue::dictionary({{"tag", platform::PlistValue::integer(103)}})}));
  rt.drain();
  auto built = scene();
  built.app("Editor", {{"Doc", platform::Rect(100, 100, 600, 400)}});
  const int pid = built.pids().front();
  const platform::WindowNumber w = desk().windowsOf(pid).front();
  ShownTweakOverlay overlay;
  overlay.target.windowElement = desk().windowElement(w);
  overlay.target.pid = pid;
  overlay.target.windowID = static_cast<std::int32_t>(w);
  overlay.target.windowRect = desk().window(w)->frame;
  engine->tweakOverlay = &overlay;

  engine->menuWillOpen(&menu);
  ASSERT_TRUE(engine->windowOperationWindowDict());
  EXPECT_EQ(engine->windowOperationWindowDict()->windowID, static_cast<std::int32_t>(w));
  EXPECT_EQ(engine->windowOperationWindowDict()->windowRect, desk().window(w)->frame);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_FALSE(menu.actions()[0]->isEnabled()) << "zoom, while the overlay shows";
  EXPECT_FALSE(menu.actions()[1]->isEnabled()) << "tweak, while the overlay shows";
  EXPECT_TRUE(menu.actions()[2]->isEnabled());
  engine->menuDidClose(&menu);
  engine->tweakOverlay = nullptr;
}

}  // namespace
