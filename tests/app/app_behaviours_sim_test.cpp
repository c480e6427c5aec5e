// The application behaviours on the simulated desktop: the Dock following the frontmost
// application (newest request only, full-screen spaces, Mission Control), the automatic resize of
// an application's windows with its restore history, the next window's application after a
// minimised or closed window, and the recently minimised windows' menu and hot key.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "core/model/model.h"
#include "platform/platform.h"
#include "tests/app/app_delegate_fixture.h"
#include "ui/menu_item_keys.h"

namespace {

using app_test::AppDelegateTest;
using platform::PlistValue;

class AppBehavioursSimTest : public AppDelegateTest {
 protected:
  app::OrvanAppDelegate& launchWith(const std::vector<std::pair<std::string, PlistValue>>& values) {
    for (const auto& [key, value] : values) store->set(key, value);
    app::OrvanAppDelegate& d = make();
    d.applicationDidFinishLaunching();
    rt.advance(1);
    return d;
  }
  int addBehavioursApp(const std::string& name, std::vector<std::pair<std::string, platform::Rect>> windows) {
    scene().app(name, std::move(windows));
    return desk().appByName(name)->pid;
  }
  static PlistValue behavioursAppList(const std::string& name, const std::string& key, bool value) {
    return PlistValue::array({PlistValue::dictionary(
        {{"path", PlistValue::string("/Applications/" + name + ".app")}, {key, PlistValue::boolean(value)}})});
  }
  std::vector<std::string> dockChanges() {
    std::vector<std::string> out;
    for (const auto& text : log().texts({platform::sim::LogKind::Other}))
      if (text.rfind("Dock auto-hide", 0) == 0) out.push_back(text);
    return out;
  }
  platform::WindowNumber behavioursWindow(const std::string& title) {
    for (const auto& w : desk().stack())
      if (w.title == title) return w.number;
    return 0;
  }
  platform::Rect frameOf(const std::string& title) { return desk().window(behavioursWindow(title))->frame; }
  platform::Rect primaryVisible() { return desk().toTopLeft(desk().screenInfos()[0].visibleFrame); }
};

TEST_F(AppBehavioursSimTest, DockFollowsTheNewestFrontmostApplication) {
  const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  const int beta = addBehavioursApp("Beta", {{"Beta 1", {200, 150, 600, 400}}});
  desk().activateApp(alpha);
  launchWith({{"FlagDock", PlistValue::boolean(true)},
              {"FlagDefaultAutomaticallyHideTheDock", PlistValue::boolean(true)},
              {"AutoHideDockAppList", behavioursAppList("Beta", "on", false)}});
  EXPECT_EQ(dockChanges(), (std::vector<std::string>{"Dock auto-hide on"}));  // the start-up request

  desk().activateApp(beta);  // listed: shows the Dock
  rt.advance(1);
  EXPECT_EQ(dockChanges(), (std::vector<std::string>{"Dock auto-hide on", "Dock auto-hide off"}));

  // Two activations at once: only the second is carried out (Alpha would have hidden the Dock).
  desk().activateApp(alpha);
  desk().activateApp(beta);
  rt.advance(1);
  EXPECT_EQ(dockChanges().size(), 2u);

  // While Mission Control shows, the request waits and then goes through.
  const auto missionControl = desk().addWindow(platform::sim::SimDesktop::kDockPid,
                                               {"Mission Control", {0, 0, 1440, 900}, false, 27, 27, false});
  desk().activateApp(alpha);
  rt.advance(2);
  EXPECT_EQ(dockChanges().size(), 2u);
  desk().closeWindow(missionControl);
  rt.advance(1);
  EXPECT_EQ(dockChanges().back(), "Dock auto-hide on");
}

TEST_F(AppBehavioursSimTest, FullScreenSpaceLeavesTheDockAloneUntilTheSpaceChangesBack) {
  const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  const int beta = addBehavioursApp("Beta", {{"Beta 1", {200, 150, 600, 400}}});
  desk().setSeparateSpaces(false);
  desk().activateApp(alpha);
  app::OrvanAppDelegate& d = launchWith({{"FlagDock", PlistValue::boolean(true)},
                                         {"FlagDefaultAutomaticallyHideTheDock", PlistValue::boolean(true)},
                                         {"AutoHideDockAppList", behavioursAppList("Beta", "on", false)}});
  ASSERT_EQ(dockChanges().size(), 1u);

  desk().addSpace(0, platform::kCGSSpaceTypeFullscreen);
  desk().switchToSpace(0, desk().spaces()[0].spaces.size() - 1);
  rt.advance(2);
  desk().activateApp(beta);
  rt.advance(1);
  EXPECT_EQ(d.beforeFullScreenAppPID(), beta);
  EXPECT_EQ(dockChanges().size(), 1u);

  // Back on the desktop, the space change re-evaluates the Dock for Beta once the spaces settle.
  desk().switchToSpace(0, 0);
  rt.advance(2);
  EXPECT_EQ(dockChanges().back(), "Dock auto-hide off");
  EXPECT_EQ(d.beforeFullScreenAppPID(), 0);
}

TEST_F(AppBehavioursSimTest, SpaceChangeClosesTheOldSpacesPanelsEvenAHiddenOne) {
  launchWith({});
  app_test::StubPanel listPanel;  // open but not on screen: closed through its controller
  rec->windowList.panel = &listPanel;
  model->runningOpenWindowList = true;
  desk().addSpace(0);
  log().clear();
  desk().switchToSpace(0, 1);
  rt.advance(1);
  const auto calls = shellCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "windowList windowWillClose"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "windowOperation windowOperationDidSpaceChange"), calls.end());
}

TEST_F(AppBehavioursSimTest, ActivationFitsTheWindowsAndWritesTheirHistory) {
  const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  const int gamma = addBehavioursApp(
      "Gamma", {{"Wide", {100, 100, 1400, 700}}, {"Off", {-200, 300, 600, 300}}, {"Fits", {300, 200, 500, 300}}});
  desk().activateApp(alpha);
  app::OrvanAppDelegate& d = launchWith({{"FlagAutoResizeReposition", PlistValue::boolean(true)}});
  (void)d;
  const platform::Rect fitsBefore = frameOf("Fits");
  desk().activateApp(gamma);
  rt.advance(2);
  const platform::Rect V = primaryVisible();
  EXPECT_EQ(frameOf("Wide"), (platform::Rect{V.origin.x, 100, V.size.width, 700}));
  EXPECT_EQ(frameOf("Off"), (platform::Rect{V.origin.x, 300, 600, 300}));
  EXPECT_EQ(frameOf("Fits"), fitsBefore);
  core::SemaphoreLock lock(model->semaphore_windowRectListDict());
  const auto& history = model->windowRectListDict();
  const auto wide = history.find(std::to_string(behavioursWindow("Wide")));
  ASSERT_NE(wide, history.end());
  EXPECT_EQ(wide->second["type"].toInt(), 14);  // only the width changed
  EXPECT_EQ(wide->second["rect"]["X"].toDouble(), 100);
  EXPECT_EQ(wide->second["pid"].toInt(), gamma);
  EXPECT_EQ(history.count(std::to_string(behavioursWindow("Fits"))), 0u);  // nothing written, nothing recorded
}

TEST_F(AppBehavioursSimTest, ResizeRidingOnTheDockRequestFitsTheFramesTheDockLeaves) {
  const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  const int gamma = addBehavioursApp("Gamma", {{"Tall", {100, 100, 800, 800}}});
  desk().activateApp(alpha);
  launchWith({{"FlagDock", PlistValue::boolean(true)},
              {"FlagAutoResizeReposition", PlistValue::boolean(true)},
              {"FlagDefaultAutomaticallyHideTheDock", PlistValue::boolean(false)},
              {"AutoHideDockAppList", behavioursAppList("Gamma", "on", true)}});
  const platform::Rect withDock = primaryVisible();
  desk().activateApp(gamma);
  rt.advance(3);
  // The Dock hid first; the window was fitted to the visible frame it left: too short now to be
  // stretched (it would have been against the frame before), it is only moved up inside it.
  const platform::Rect V = primaryVisible();
  ASSERT_GT(V.size.height, withDock.size.height);
  EXPECT_EQ(dockChanges().back(), "Dock auto-hide on");
  EXPECT_EQ(frameOf("Tall"), (platform::Rect{100, V.origin.y + V.size.height - 800, 800, 800}));
}

TEST_F(AppBehavioursSimTest, ExclusionListMovesOnlyOrLeavesAlone) {
  for (const bool leaveAlone : {false, true}) {
    SCOPED_TRACE(leaveAlone ? "reposition YES" : "reposition NO");
    TearDown();
    SetUp();
    const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
    const int gamma = addBehavioursApp("Gamma", {{"Wide", {100, 100, 1400, 700}}});
    desk().activateApp(alpha);
    launchWith({{"FlagAutoResizeReposition", PlistValue::boolean(true)},
                {"NotResizeRepositionAppList", behavioursAppList("Gamma", "reposition", leaveAlone)}});
    desk().activateApp(gamma);
    rt.advance(2);
    const platform::Rect V = primaryVisible();
    const platform::Rect expected = leaveAlone ? platform::Rect{100, 100, 1400, 700}
                                               : platform::Rect{V.origin.x + V.size.width - 1400, 100, 1400, 700};
    EXPECT_EQ(frameOf("Wide"), expected);
  }
}

TEST_F(AppBehavioursSimTest, NextWindowsApplicationComesForwardThenTheFinder) {
  const int beta = addBehavioursApp("Beta", {{"Beta 1", {200, 150, 600, 400}}});
  const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  desk().activateApp(beta);
  desk().activateApp(alpha);
  launchWith({{"FlagDeactivateApp", PlistValue::boolean(true)}});
  ASSERT_EQ(desk().frontmostPid(), alpha);

  // Alpha's only window minimised: Beta, owner of the next window, comes to the front.
  desk().setMinimized(behavioursWindow("Alpha 1"), true);
  rt.advance(1);
  EXPECT_EQ(desk().frontmostPid(), beta);

  // Beta's last window closed: no other window is left, so the Finder comes forward.
  desk().closeWindow(behavioursWindow("Beta 1"));
  rt.advance(1);
  EXPECT_EQ(desk().frontmostPid(), platform::sim::SimDesktop::kFinderPid);
}

TEST_F(AppBehavioursSimTest, OldApplicationShowingANewWindowSoonGetsTheFrontBack) {
  const int beta = addBehavioursApp("Beta", {{"Beta 1", {200, 150, 600, 400}}});
  const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  desk().activateApp(beta);
  desk().activateApp(alpha);
  launchWith({{"FlagDeactivateApp", PlistValue::boolean(true)}});
  desk().closeWindow(behavioursWindow("Alpha 1"));
  rt.advance(0.5);
  ASSERT_EQ(desk().frontmostPid(), beta);
  // Within the watch's 5 s Alpha opens a new window (a document replacing the closed one).
  desk().addWindow(alpha, {"Alpha 2", {120, 120, 600, 400}});
  rt.advance(1);
  EXPECT_EQ(desk().frontmostPid(), alpha);

  // After the watch has ended, a new window no longer takes the front back.
  desk().closeWindow(behavioursWindow("Alpha 2"));
  rt.advance(0.5);
  ASSERT_EQ(desk().frontmostPid(), beta);
  rt.advance(6);
  desk().addWindow(alpha, {"Alpha 3", {120, 120, 600, 400}});
  rt.advance(1);
  EXPECT_EQ(desk().frontmostPid(), beta);
}

TEST_F(AppBehavioursSimTest, ApplicationInTheExclusionListKeepsTheFront) {
  const int beta = addBehavioursApp("Beta", {{"Beta 1", {200, 150, 600, 400}}});
  const int alpha = addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  desk().activateApp(beta);
  desk().activateApp(alpha);
  launchWith({{"FlagDeactivateApp", PlistValue::boolean(true)},
              {"NotDeactivateAppList", behavioursAppList("Alpha", "on", true)}});
  desk().setMinimized(behavioursWindow("Alpha 1"), true);
  rt.advance(1);
  EXPECT_EQ(desk().frontmostPid(), alpha);
}

TEST_F(AppBehavioursSimTest, RecentlyMinimisedMenuAndHotKey) {
  const int alpha =
      addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}, {"Tom & Jerry", {150, 150, 600, 400}}});
  addBehavioursApp("Beta", {{"Beta 1", {200, 150, 600, 400}}});
  desk().activateApp(alpha);
  app::OrvanAppDelegate& d = launchWith({{"FlagRecentlyMinimizedWindowMenuNumberShortCut", PlistValue::boolean(true)}});
  for (const char* title : {"Alpha 1", "Beta 1", "Tom & Jerry"}) {
    desk().setMinimized(behavioursWindow(title), true);
    rt.advance(1);
  }
  ASSERT_EQ(d.minimizedWindowListArray().size(), 3u);

  QMenu menu;
  EXPECT_EQ(d.updateRecentlyMinimizedWindowMenu(menu, alpha, false), 3);
  std::vector<std::string> items, keys;
  for (QAction* a : menu.actions()) {
    items.push_back(ui::menuItemTitle(*a).toStdString());
    keys.push_back(ui::shownMenuItemKeys(*a).toStdString());
  }
  // Newest first; a title is plain text, so its "&" is not a mnemonic.
  EXPECT_EQ(items, (std::vector<std::string>{"Tom && Jerry", "Beta 1", "Alpha 1"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "3"}));

  // The hot key restores the newest through the window list's switch.
  rec->windowList.onWindowChange = [this](const app::MinimizedWindowCandidate& c) -> std::optional<std::uint32_t> {
    desk().setMinimized(c.number, false);
    return c.number;
  };
  d.recentlyMinimizedWindow(nullptr, app::OrvanAppDelegate::RecentlyMinimizedSender::HotKey);
  rt.advance(1);
  EXPECT_FALSE(desk().window(behavioursWindow("Tom & Jerry"))->minimized);
  ASSERT_EQ(d.minimizedWindowListArray().size(), 2u);

  // A window restored behind Zentile's back leaves at the next gathering; an empty list beeps.
  desk().editWindow(behavioursWindow("Beta 1"), [](platform::sim::Window& w) { w.minimized = false; });
  QMenu second;
  EXPECT_EQ(d.updateRecentlyMinimizedWindowMenu(second, alpha, false), 2);
  EXPECT_EQ(d.minimizedWindowListArray().size(), 1u);
}

TEST_F(AppBehavioursSimTest, ZentileBecomingActiveStampsItsKeyPanelOnce) {
  struct BehavioursKeyPanel : app_test::StubPanel {
    bool isKeyWindow() const override { return true; }
  } panel;
  panel.number = 4242;
  panel.visible = true;
  ownWindowsList = {&panel};
  addBehavioursApp("Alpha", {{"Alpha 1", {100, 100, 600, 400}}});
  launchWith({});
  for (int i = 0; i < 2; ++i) {
    desk().activateApp(platform::sim::SimDesktop::kOwnPid);
    rt.advance(1);
    desk().activateApp(desk().appByName("Alpha")->pid);
    rt.advance(1);
  }
  const auto& own = model->orvanWindowListArray();
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].number, 4242u);
  EXPECT_GE(own[0].keyDate, rt.wallClock() - 2.5);  // stamped again at the second activation
  EXPECT_GT(own[0].index, 0u);
}

TEST_F(AppBehavioursSimTest, EmptyListGivesTheNoWindowsItem) {
  app::OrvanAppDelegate& d = launchWith({});
  QMenu menu;
  EXPECT_EQ(d.updateRecentlyMinimizedWindowMenu(menu, 0, false), 0);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_FALSE(menu.actions().front()->data().toBool());  // the "no windows" item, no window behind it
  d.recentlyMinimizedWindow(nullptr, app::OrvanAppDelegate::RecentlyMinimizedSender::HotKey);
  EXPECT_EQ(ui().beepCount(), 1);
}

}  // namespace
