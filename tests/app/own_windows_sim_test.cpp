// Zentile's own windows and panels going away: when the focus goes to the next window's
// application (a table over every trigger and condition), when it goes back to an open overlay, the
// own-window list and the recently minimised own windows, the key look, the window list closing on
// a chosen application, the held Command key of the restart panel, and the menu-bar tools' answers.
#include "tests/app/app_delegate_fixture.h"

namespace app_test {
namespace {

class OwnTestPanel : public StubPanel {
 public:
  bool isKeyWindow() const override { return key; }
  int level() const override { return windowLevel; }
  void makeKeyWindow() override { ++madeKey; }
  core::OwnWindow* sheetParent() const override { return parent; }
  platform::Rect frame() const override { return rect; }
  platform::Rect rect;
  bool key = false;
  int windowLevel = 0, madeKey = 0;
  core::OwnWindow* parent = nullptr;
};

class OwnTestList : public app::NullWindowListController {
 public:
  core::OwnWindow* windowListPanel() const override { return &panel; }
  core::OwnWindow* windowListPreviewPanel() const override { return &preview; }
  platform::Rect windowListWindowImageViewFrame() const override { return {10, 20, 300, 200}; }
  platform::Size windowListWindowImageViewBlankSize() const override { return {6, 4}; }
  int windowListSelectedAppPID() const override { return 4242; }
  void windowListMenuDidClose(int value) override { menusClosed.push_back(value); }
  mutable OwnTestPanel panel, preview;
  std::vector<int> menusClosed;
};
class OwnTestTweak : public app::NullWindowOperationTweakController {
 public:
  core::OwnWindow* windowOperationTweakPanel() const override { return &panel; }
  mutable OwnTestPanel panel;
};
class OwnTestDesktop : public app::NullDesktopWindowsController {
 public:
  core::OwnWindow* hotKeyCycleWindowsPanel() const override { return &panel; }
  mutable OwnTestPanel panel;
};
class OwnTestWarp : public app::NullWarpMouseCursorController {
 public:
  core::OwnWindow* warpMouseCursorPanel() const override { return &panel; }
  mutable OwnTestPanel panel;
};
class OwnTestApplication : public app::NullApplicationController {
 public:
  bool runningRebootApp() const override { return rebooting; }
  const core::OwnWindow* rebootAppWindow() const override { return &rebootWindow; }
  void setCheckRebootHoldCommandKeyState(int state) override { checkbox.push_back(state); }
  mutable OwnTestPanel rebootWindow;
  bool rebooting = false;
  std::vector<int> checkbox;
};
class OwnTestCorners : public app::NullHotCornerController {
 public:
  bool runningHotCornerCycleWindows() const override { return stripRuns; }
  void hotCornerDidChangeFrontmostFocusedWindow() override { ++focusChanges; }
  bool stripRuns = false;
  int focusChanges = 0;
};

class OwnWindowsTest : public AppDelegateTest {
 protected:
  app::OrvanAppDelegate& launch(bool deactivateApp = true) {
    // A second launch in one test: the earlier delegate goes before the state it uses.
    delegate.reset();
    preferences.reset();
    model.reset();
    store->set("FlagDeactivateApp", platform::PlistValue::boolean(deactivateApp));
    make();
    app::FeatureControllers set = rec->set();
    set.windowListController = &list;
    set.windowOperationTweakController = &tweak;
    set.desktopWindowsController = &desktop;
    set.warpMouseCursorController = &warp;
    set.applicationController = &application;
    set.hotCornerController = &corners;
    app::AppDelegateEnvironment environment;
    environment.preferencesDomain = preferencesDomain;
    environment.ownWindows = [this] { return liveOwnWindows; };
    delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, set, environment);
    delegate->applicationDidFinishLaunching();
    delegate->activateNextWindowAppHandler = [this](std::int32_t pid, bool destroyed, int retry) {
      activations.push_back({pid, rt.uptime() - start});
      EXPECT_FALSE(destroyed);
      EXPECT_EQ(retry, 0);
    };
    rt.drain();
    log().clear();
    activations.clear();
    return *delegate;
  }
  void excludeZentile(bool excluded) {
    platform::PlistArray list;
    if (excluded)
      list.push_back(
          platform::PlistValue::dictionary({{"path", platform::PlistValue::string(model->orvanPath.get())}}));
    store->set("NotDeactivateAppList", platform::PlistValue::array(list));
    rt.drain();
  }
  // Runs what the delegate queued; the activations keep their delay from now.
  void settle() {
    start = rt.uptime();
    rt.runFor(1);
  }
  struct Activation {
    std::int32_t pid;
    double after;
  };
  std::vector<Activation> activations;
  std::vector<core::OwnWindow*> liveOwnWindows;  // Zentile's windows that still exist
  double start = 0;
  OwnTestList list;
  OwnTestTweak tweak;
  OwnTestDesktop desktop;
  OwnTestWarp warp;
  OwnTestApplication application;
  OwnTestCorners corners;
};

enum class Trigger {
  MenuBarClose,
  EngineClose,
  ApplicationClose,
  ApplicationMinimize,
  WorkflowClose,
  OwnClose,
  OwnMinimize,
  UpdateAlert
};

struct ActivationCase {
  Trigger trigger;
  bool switchOn = true, active = true, listRuns = false, desktopRuns = false, rebooting = false, excluded = false;
  int level = 0;
  // Expected delay of the activation; negative: none.
  double delay;
};

TEST_F(OwnWindowsTest, TheNextWindowsApplicationIsActivatedOnlyWhenEveryConditionOfItsTriggerHolds) {
  using T = Trigger;
  // clang-format off
  const ActivationCase cases[] = {
      {T::MenuBarClose, true, true, false, false, false, false, 0, 0.1},
      {T::MenuBarClose, true, false, false, false, false, false, 0, -1},     // Zentile not active
      {T::MenuBarClose, true, true, false, true, false, false, 0, -1},       // overlay runs
      {T::MenuBarClose, true, true, false, false, true, false, 0, -1},       // restart panel works
      {T::MenuBarClose, true, true, false, false, false, true, 0, -1},       // Zentile excluded
      {T::MenuBarClose, false, true, false, false, false, false, 0, -1},     // switch off
      {T::EngineClose, true, true, false, false, false, false, 0, 0.1},
      {T::EngineClose, true, true, true, false, false, false, 0, -1},
      {T::ApplicationClose, true, false, false, false, false, false, 0, 0.1},  // active or not
      {T::ApplicationClose, true, true, true, false, false, false, 0, -1},
      {T::ApplicationClose, true, true, false, false, true, false, 0, -1},
      {T::ApplicationMinimize, true, false, false, false, true, false, 0, 0.02},  // restart panel not asked
      {T::ApplicationMinimize, true, true, false, true, false, false, 0, -1},
      {T::WorkflowClose, true, true, true, false, false, false, 0, 0.1},     // the list is not asked
      {T::WorkflowClose, true, false, false, false, false, false, 0, -1},
      {T::OwnClose, true, false, false, false, false, false, 0, 0.1},
      {T::OwnClose, true, true, false, false, false, false, 10, -1},         // a floating level
      {T::OwnClose, true, true, false, false, true, false, 0, -1},
      {T::OwnClose, true, true, false, false, false, true, 0, -1},
      {T::OwnMinimize, true, true, false, false, true, false, 9, 0.02},
      {T::OwnMinimize, true, true, false, false, false, false, -1, -1},
      {T::UpdateAlert, true, false, false, false, true, false, 99, 0.1},
      {T::UpdateAlert, true, true, true, false, false, false, 0, -1},
      {T::UpdateAlert, true, true, false, false, false, true, 0, -1},
      {T::UpdateAlert, false, true, false, false, false, false, 0, -1},
  };
  // clang-format on
  for (bool switchOn : {true, false}) {
    auto& d = launch(switchOn);
    for (const auto& c : cases) {
      if (c.switchOn != switchOn) continue;
      SCOPED_TRACE("trigger " + std::to_string(static_cast<int>(c.trigger)) + " level " + std::to_string(c.level));
      desk().activateApp(c.active ? platform::sim::SimDesktop::kOwnPid : platform::sim::SimDesktop::kFinderPid);
      model->runningOpenWindowList = c.listRuns;
      model->runningHotKeyCycleWindows = c.desktopRuns;
      application.rebooting = c.rebooting;
      excludeZentile(c.excluded);
      OwnTestPanel panel;
      panel.number = 77;
      panel.windowLevel = c.level;
      activations.clear();
      start = rt.uptime();
      switch (c.trigger) {
        case T::MenuBarClose: d.menuBarControllerWindowWillClose(&panel); break;
        case T::EngineClose: d.windowOperationControllerWindowWillClose(&panel); break;
        case T::ApplicationClose: d.applicationControllerWindowWillClose(&panel); break;
        case T::ApplicationMinimize: d.applicationControllerWindowDidMiniaturize(&panel); break;
        case T::WorkflowClose: d.workflowInputControllerWindowWillClose(&panel); break;
        case T::OwnClose: d.windowWillClose(&panel); break;
        case T::OwnMinimize: d.windowDidMiniaturize(&panel); break;
        case T::UpdateAlert: d.updateAlertDidShow(); break;
      }
      rt.runFor(1);
      if (c.delay < 0) {
        EXPECT_TRUE(activations.empty());
      } else {
        ASSERT_EQ(activations.size(), 1u);
        EXPECT_EQ(activations[0].pid, platform::sim::SimDesktop::kOwnPid);
        EXPECT_NEAR(activations[0].after, c.delay, 1e-9);
      }
      d.applicationControllerWindowDidDeminiaturize(&panel);
      d.windowDidDeminiaturize(&panel);
    }
  }
}

TEST_F(OwnWindowsTest, AClosingPanelHandsTheFocusBackToAnOpenOverlayAndIsForgottenInTheIndex) {
  auto& d = launch();
  desk().activateApp(platform::sim::SimDesktop::kOwnPid);
  OwnTestPanel preset;
  preset.number = 31;
  {
    core::SemaphoreLock lock(model->semaphore_windowElementDict());
    model->windowElementDict()["31"] = core::WindowElementEntry{};
  }
  // The preset editor closes while the tweak overlay is open: the overlay is key again.
  tweak.panel.visible = true;
  d.windowOperationControllerWindowWillClose(&preset);
  settle();
  EXPECT_EQ(tweak.panel.madeKey, 1);
  EXPECT_TRUE(activations.empty());
  {
    core::SemaphoreLock lock(model->semaphore_windowElementDict());
    EXPECT_EQ(model->windowElementDict().count("31"), 0u);
  }
  // The overlay runs without its panel on screen: nobody is made key, and nothing is activated.
  tweak.panel.visible = false;
  model->runningHotKeyCycleWindows = true;
  d.windowOperationControllerWindowWillClose(&preset);
  settle();
  EXPECT_EQ(desktop.panel.madeKey, 0);
  EXPECT_TRUE(activations.empty());
  // A menu-bar panel closes while the window list is open: the list is key again.
  model->runningHotKeyCycleWindows = false;
  model->runningOpenWindowList = true;
  list.panel.visible = true;
  d.menuBarControllerWindowWillClose(&preset);
  settle();
  EXPECT_EQ(list.panel.madeKey, 1);
  EXPECT_TRUE(activations.empty());
}

TEST_F(OwnWindowsTest, OwnWindowsAreListedWhenTheyBecomeKeyAndLeaveWhenTheyClose) {
  auto& d = launch();
  desk().activateApp(platform::sim::SimDesktop::kOwnPid);
  OwnTestPanel window, sheet, floating;
  window.number = 41;
  sheet.number = 42;
  sheet.parent = &window;
  floating.number = 43;
  floating.windowLevel = 10;
  const std::uint64_t indexBefore = model->windowListArrayAddIndex;
  corners.stripRuns = true;

  d.windowDidBecomeKey(&sheet);  // the sheet stands for its window
  auto& own = model->orvanWindowListArray();
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].orvanWindow, &window);
  EXPECT_EQ(own[0].number, 41u);
  EXPECT_EQ(own[0].index, indexBefore + 1);
  EXPECT_EQ(corners.focusChanges, 1);
  const double firstDate = own[0].keyDate;
  rt.runFor(5);
  d.windowDidBecomeKey(&window);  // again: only the date moves
  ASSERT_EQ(own.size(), 1u);
  EXPECT_GT(own[0].keyDate, firstDate);
  EXPECT_EQ(own[0].index, indexBefore + 1);

  // Never listed: a floating window, the key panel, anything while a switcher runs, or while
  // another application is active.
  d.windowDidBecomeKey(&floating);
  if (core::KeyPanel* keyPanel = model->orvanKeyPanel()) d.windowDidBecomeKey(keyPanel);
  model->runningOpenWindowList = true;
  OwnTestPanel other;
  other.number = 44;
  d.windowDidBecomeKey(&other);
  EXPECT_EQ(own.size(), 1u);
  // Closed while the list is open: it stays listed; closed afterwards: it goes.
  d.windowWillClose(&window);
  EXPECT_EQ(own.size(), 1u);
  model->runningOpenWindowList = false;
  desk().activateApp(platform::sim::SimDesktop::kFinderPid);
  d.windowDidBecomeKey(&other);
  EXPECT_EQ(own.size(), 1u);
  d.windowWillClose(&window);
  EXPECT_TRUE(own.empty());
}

TEST_F(OwnWindowsTest, AWindowThatBecameMainAndKeyWithoutTheLookAcquiresItAndIsListed) {
  auto& d = launch();
  desk().activateApp(platform::sim::SimDesktop::kOwnPid);
  OwnTestPanel window;
  window.number = 51;
  window.key = true;
  // A window gone before the queued step is left alone.
  OwnTestPanel gone;
  gone.number = 52;
  gone.key = true;
  d.windowDidBecomeMain(&gone);
  liveOwnWindows = {&window};
  d.windowDidBecomeMain(&window);
  rt.drain();
  EXPECT_EQ(log().texts({platform::sim::LogKind::Window}), std::vector<std::string>{"acquireKeyAppearance 51"});
  // Zentile's activation already listed its key panel; the window is listed once beside it.
  const auto& listed = model->orvanWindowListArray();
  ASSERT_EQ(std::count_if(listed.begin(), listed.end(), [](const auto& e) { return e.number == 51; }), 1);
  // Already showing the look, or not key: nothing more.
  d.windowDidBecomeMain(&window);
  window.key = false;
  ui().setOwnKeyAppearanceWindow(0);
  d.windowDidBecomeMain(&window);
  rt.drain();
  EXPECT_EQ(log().texts({platform::sim::LogKind::Window}).size(), 1u);
}

TEST_F(OwnWindowsTest, AMinimisedOwnWindowIsKeptOnceAmongTheRecentlyMinimised) {
  auto& d = launch();
  OwnTestPanel window;
  window.number = 61;
  d.applicationControllerWindowDidMiniaturize(&window);
  rt.runFor(3);
  d.windowDidMiniaturize(&window);  // again without a restore: only the date moves
  const auto& minimized = d.minimizedWindowListArray();
  auto mine = [&] {
    return std::count_if(minimized.begin(), minimized.end(), [&](const auto& r) { return r.orvanWindow == &window; });
  };
  ASSERT_EQ(mine(), 1);
  const auto it =
      std::find_if(minimized.begin(), minimized.end(), [&](const auto& r) { return r.orvanWindow == &window; });
  EXPECT_EQ(it->number, 61u);
  EXPECT_EQ(it->pid, platform::sim::SimDesktop::kOwnPid);
  d.windowDidDeminiaturize(&window);
  EXPECT_EQ(mine(), 0);
  OwnTestPanel numberless;
  d.applicationControllerWindowDidMiniaturize(&numberless);
  EXPECT_EQ(
      std::count_if(minimized.begin(), minimized.end(), [&](const auto& r) { return r.orvanWindow == &numberless; }),
      0);
}

TEST_F(OwnWindowsTest, TheListClosingOnAnApplicationActivatesItOrElseTheNextWindowsApplication) {
  auto& d = launch();
  const int notes = desk().addApp([] {
    platform::sim::AppSpec spec;
    spec.name = "Notes";
    spec.windows.push_back({"Note", platform::Rect{100, 100, 400, 300}});
    return spec;
  }());
  // Zentile itself, nothing, or a hidden application: the next window's application instead.
  std::optional<platform::RunningApplication> zentile =
      platform::workspace().runningApplication(platform::sim::SimDesktop::kOwnPid);
  ASSERT_TRUE(zentile);
  auto hidden = platform::workspace().runningApplication(notes);
  ASSERT_TRUE(hidden);
  hidden->hidden = true;
  for (const auto& chosen : {zentile, std::optional<platform::RunningApplication>{}, hidden}) {
    activations.clear();
    d.windowListControllerPostClose(chosen);
    settle();
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].pid, 0);
  }
  // A shown application is activated; the close-panel wait sees it in front and then asks once for
  // the next window's application on its behalf. A second close replaces the first wait.
  auto shown = platform::workspace().runningApplication(notes);
  activations.clear();
  d.windowListControllerPostClose(shown);
  d.desktopWindowsControllerPostClose(shown);
  settle();
  EXPECT_EQ(desk().frontmostPid(), notes);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].pid, notes);
  // Listed among the applications not to deactivate: no timer.
  store->set("NotDeactivateAppList", platform::PlistValue::array({platform::PlistValue::dictionary(
                                         {{"path", platform::PlistValue::string(shown->bundlePath)}})}));
  rt.drain();
  d.windowListControllerPostClose(shown);
  settle();
  EXPECT_EQ(activations.size(), 1u);
}

TEST_F(OwnWindowsTest, TheRestartPanelsHeldCommandKeyShowsItsIndicatorAndIsReleasedWhenTheWindowCloses) {
  auto& d = launch();
  OwnTestPanel indicator;
  indicator.visible = true;
  d.holdOptionCommandKeyPanel = &indicator;
  std::vector<std::pair<std::string, platform::Rect>> shown;
  d.showHoldCommandKeyIndicator = [&](const std::string& image, const platform::Rect& frame) {
    shown.push_back({image, frame});
  };
  // The pointer on the top edge of the right display (top-left coordinates): that display.
  events().injectMove(platform::Point{1440 + 300, -180});
  rt.drain();
  const auto screens = platform::screens().screens();
  d.applicationControllerReboot(true);
  EXPECT_TRUE(d.executeHoldCommandKey());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "CommandKey");
  EXPECT_EQ(shown[0].second.size, (platform::Size{140, 140}));
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(shown[0].second.origin, (platform::Point{screens[1].frame.origin.x + 20, screens[1].frame.origin.y + 6}));

  // The restart window closes: the key goes up, the checkbox is unticked, the indicator closes, and
  // the next window's application follows even though Zentile is not active.
  desk().activateApp(platform::sim::SimDesktop::kFinderPid);
  d.applicationControllerWindowWillClose(&application.rebootWindow);
  settle();
  EXPECT_FALSE(d.executeHoldCommandKey());
  EXPECT_EQ(application.checkbox, std::vector<int>{0});
  EXPECT_FALSE(indicator.visible);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_NEAR(activations[0].after, 0.1, 1e-9);
  const auto keys = log().texts({platform::sim::LogKind::Event});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0].find("key 55 down"), std::string::npos) << keys[0];
  EXPECT_NE(keys[1].find("key 55 up"), std::string::npos) << keys[1];
}

TEST_F(OwnWindowsTest, TheToolsAskAboutTheListItsPreviewAndTheirMenuItems) {
  auto& d = launch();
  EXPECT_EQ(d.menuBarControllerInShow(), 4242);
  d.menuBarControllerMenuDidClose(3);  // the list is not open: not passed on
  model->runningOpenWindowList = true;
  d.menuBarControllerMenuDidClose(5);
  EXPECT_EQ(list.menusClosed, std::vector<int>{5});

  app::OrvanAppDelegate::WindowListPreviewAnswer answer;
  EXPECT_FALSE(d.menuBarControllerWindowListPreviewIsVisible(nullptr));
  EXPECT_FALSE(d.menuBarControllerWindowListPreviewIsVisible(&answer));
  EXPECT_EQ(answer.rect, (platform::Rect{16, 24, 288, 192}));
  list.preview.visible = true;
  list.preview.rect = {100, 100, 400, 300};
  EXPECT_TRUE(d.menuBarControllerWindowListPreviewIsVisible(nullptr));
  EXPECT_TRUE(d.menuBarControllerWindowListPreviewIsVisible(&answer));
  EXPECT_EQ(answer.rect, (platform::Rect{128, 136, 344, 244}));

  // The application tools' menu items: refused while a switcher, the assist, the tweak overlay or
  // the warp control is up.
  model->runningOpenWindowList = false;
  EXPECT_TRUE(d.applicationControllerValidateMenuItem());
  warp.panel.visible = true;
  EXPECT_FALSE(d.applicationControllerValidateMenuItem());
  warp.panel.visible = false;
  model->runningWindowOperationAssist = true;
  EXPECT_FALSE(d.applicationControllerValidateMenuItem());
}

}  // namespace
}  // namespace app_test
