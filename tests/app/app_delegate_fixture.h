// app_delegate_fixture.h: the application delegate on the simulated desktop with the real Model and
// settings object over private settings domains, and recording stand-ins for every feature
// controller: each call the shell makes lands in the desktop's one ordered log (kind Other, "<feature>
// <call>"), so wake order, close order and teardown order are asserted together with the platform's
// own entries (hot keys, launches, activations).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QTemporaryDir>

#include "app/controllers/feature_controllers.h"
#include "app/orvan_app_delegate.h"
#include "app/panels/accessibility_alert_window.h"
#include "app/settings_link/window_screenshot_writer.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/system/system_version.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/notifications/peer_link.h"
#include "platform/notifications/process_identity.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace app_test {

// Wraps a do-nothing controller so the shell's calls are logged under the feature's name.
template <class Base>
class Recording : public Base {
 public:
  Recording(platform::sim::SimLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void setDelegate(app::OrvanAppDelegate* delegate) override {
    Base::setDelegate(delegate);
    note("delegate");
  }
  void awakeFromOrvan() override { note("awakeFromOrvan"); }
  void note(const std::string& call) { log_.append(platform::sim::LogKind::Other, 0, name_, name_ + " " + call); }
  // The hot keys the real controller registers (names after "Zentile.hotkey."), which the hub
  // routes to it; a name ending in '*' is a family: every name it begins.
  app::HotKeyClaims hotKeyClaims() override {
    app::HotKeyClaims claims;
    for (const std::string& served : serves) {
      if (served.back() == '*') claims.families.push_back("Zentile.hotkey." + served.substr(0, served.size() - 1));
      else claims.identifiers.push_back("Zentile.hotkey." + served);
    }
    return claims;
  }
  std::vector<std::string> serves;

 private:
  platform::sim::SimLog& log_;
  std::string name_;
};

// One of Zentile's own panels, as far as the shell looks at it.
class StubPanel : public core::OwnWindow {
 public:
  std::uint32_t windowNumber() const override { return number; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return key; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override { visible = false; }
  std::uint32_t number = 0;
  bool visible = false;
  bool key = false;
};

class RecordingWindowList : public Recording<app::NullWindowListController> {
 public:
  using Recording::Recording;
  void updateUserDefaults() override { note("updateUserDefaults"); }
  core::OwnWindow* windowListPanel() const override { return panel; }
  void windowWillClose(core::OwnWindow*, app::CloseReason) override { note("windowWillClose"); }
  void initializeUserDefaults(platform::SettingsStore&) override { note("initializeUserDefaults"); }
  // The status menu's calls.
  void openWindowList(bool menu) override { note(menu ? "openWindowList menu" : "openWindowList"); }
  void showFavoriteWindow() override { note("showFavoriteWindow"); }
  void replaceFavoriteWindow() override { note("replaceFavoriteWindow"); }
  void clearFavoriteWindow() override { note("clearFavoriteWindow"); }
  void windowListScreenShot() override { note("windowListScreenShot"); }
  void windowListMenuDidClose(int code) override { note("windowListMenuDidClose " + std::to_string(code)); }
  bool withFavoriteWindowDict(const std::function<void(app::FavoriteWindowRecord&)>& use) override {
    if (!favorite) return false;
    use(*favorite);
    return true;
  }
  // Registrar commands, kept apart from the log: "<command> <identifier>".
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override {
    hotKeyCommands.push_back(command + " " + identifier);
    return std::nullopt;
  }
  core::OwnWindow* panel = nullptr;
  std::optional<app::FavoriteWindowRecord> favorite;
  std::vector<std::string> hotKeyCommands;
  std::optional<std::uint32_t> windowChange(const app::MinimizedWindowCandidate& c) override {
    note("windowChange " + std::to_string(c.number));
    return onWindowChange ? onWindowChange(c) : std::nullopt;
  }
  std::function<std::optional<std::uint32_t>(const app::MinimizedWindowCandidate&)> onWindowChange;
};

class RecordingHotCorner : public Recording<app::NullHotCornerController> {
 public:
  using Recording::Recording;
  void updateHotCornerTriggerPanel() override { note("updateHotCornerTriggerPanel"); }
  std::int32_t hotCornerType() const override { return type; }
  // What the window list tells the corners after a previous-window switch.
  void setHotCornerWindowListWindowID(std::uint32_t id) override {
    note("setHotCornerWindowListWindowID " + std::to_string(id));
  }
  void hotCornerWindowListControllerPostOpen(const platform::Rect&, std::uint32_t id) override {
    note("hotCornerWindowListControllerPostOpen " + std::to_string(id));
  }
  std::int32_t type = 0;
};

class RecordingTweak : public Recording<app::NullWindowOperationTweakController> {
 public:
  using Recording::Recording;
  void windowOperationTweakDidChangeScreen(const std::vector<platform::ScreenInfo>& screens) override {
    note("windowOperationTweakDidChangeScreen " + std::to_string(screens.size()));
  }
  core::OwnWindow* windowOperationTweakPanel() const override { return panel; }
  void windowOperationTweakPanelHandOverModifierFlags() override { note("handOverModifierFlags"); }
  core::OwnWindow* panel = nullptr;
};

class RecordingFocusWindow : public Recording<app::NullFocusWindowController> {
 public:
  using Recording::Recording;
  void focusWindow(const platform::HotKeyEvent*, std::int64_t number) override {
    note("focusWindow " + std::to_string(number));
  }
  void focusWindowDisplay(const platform::HotKeyEvent*, std::int64_t number) override {
    note("focusWindowDisplay " + std::to_string(number));
  }
};

class RecordingWarpMouseCursor : public Recording<app::NullWarpMouseCursorController> {
 public:
  using Recording::Recording;
  void showWarpMouseCursorView(const platform::HotKeyEvent*) override { note("showWarpMouseCursorView"); }
};

class RecordingApplication : public Recording<app::NullApplicationController> {
 public:
  using Recording::Recording;
  void hideAllApp() override { note("hideAllApp"); }
};

class RecordingDesktopWindows : public Recording<app::NullDesktopWindowsController> {
 public:
  using Recording::Recording;
  void hotKeyCycleWindowsMenuDidClose() override { note("hotKeyCycleWindowsMenuDidClose"); }
};

// The engine wakes the split assist and the tweak overlay inside its own wake-up, assist first.
class RecordingWindowOperation : public Recording<app::NullWindowOperationController> {
 public:
  RecordingWindowOperation(platform::sim::SimLog& log, app::FeatureController& assist, app::FeatureController& tweak)
      : Recording(log, "windowOperation"), assist_(assist), tweak_(tweak) {}
  void awakeFromOrvan() override {
    note("awakeFromOrvan");
    assist_.setDelegate(nullptr);
    assist_.awakeFromOrvan();
    tweak_.setDelegate(nullptr);
    tweak_.awakeFromOrvan();
  }
  void windowOperationWindowSnapLeftMouseDown(std::int64_t windowNumber, std::int32_t pid, platform::Point,
                                              platform::Point, core::OwnWindow*, bool windowManager) override {
    note("snap down " + std::to_string(windowNumber) + " pid " + std::to_string(pid) +
         (windowManager ? " windowManager" : ""));
  }
  void windowOperationWindowSnapLeftMouseUp(std::int64_t windowNumber, const platform::Event&) override {
    note("snap up " + std::to_string(windowNumber));
  }
  void windowOperationDidSpaceChange() override { note("windowOperationDidSpaceChange"); }

 private:
  app::FeatureController& assist_;
  app::FeatureController& tweak_;
};

class RecordingMouseOperation : public Recording<app::NullMouseOperationController> {
 public:
  using Recording::Recording;
  void mouseOperationLeftMouseUp(std::int32_t windowNumber, double) override {
    note("left up " + std::to_string(windowNumber));
  }
  void mouseOperationScrollWheel(const platform::Event&, bool global) override {
    note(global ? "scroll global" : "scroll local");
  }
  void sendWindowToBackmost() override { note("sendWindowToBackmost"); }
};

class RecordingWorkflowInput : public Recording<app::NullWorkflowInputController> {
 public:
  using Recording::Recording;
  core::OwnWindow* workflowInputPanel() const override { return panel; }
  void openWorkflowInputPanel(const std::string& workflowPath) override {
    note("openWorkflowInputPanel " + workflowPath);
  }
  core::OwnWindow* panel = nullptr;
};

class RecordingQuickTimePlayer : public Recording<app::NullQuickTimePlayerController> {
 public:
  using Recording::Recording;
  bool FlagQuickTimePlayer() const override { return on; }
  void quickTimePlayerPlayPause(platform::Point, std::int32_t windowNumber) override {
    note("playPause " + std::to_string(windowNumber));
  }
  void quickTimePlayerFullscreen(platform::Point) override { note("fullscreen"); }
  bool on = false;
};

// A scripted accessibility alert: the test presses its buttons on virtual time.
class ScriptedAlertWindow : public app::AccessibilityAlertWindow {
 public:
  void setInformativeText(const std::string& text) override { informativeText = text; }
  void setOpenButtonTitle(const std::string& title) override { openButtonTitle = title; }
  void setOneShot(bool o) override { oneShot = o; }
  platform::Size size() const override { return {420, 180}; }
  void setFrameOrigin(platform::Point o) override { origin = o; }
  void makeKeyAndOrderFront() override {
    visible = true;
    ++shown;
  }
  void close() override { visible = false; }
  bool isVisible() const override { return visible; }

  std::string informativeText, openButtonTitle;
  bool oneShot = false, visible = false;
  int shown = 0;
  platform::Point origin;
};

// The recording controllers of one test, logging into its desktop's log.
struct Recorders {
  explicit Recorders(platform::sim::SimLog& log)
      : mouseOperation(log, "mouseOperation"),
        hotCorner(log, "hotCorner"),
        windowList(log, "windowList"),
        menuBar(log, "menuBar"),
        assist(log, "windowOperationAssist"),
        tweak(log, "windowOperationTweak"),
        windowOperation(log, assist, tweak),
        desktopWindows(log, "desktopWindows"),
        focusWindow(log, "focusWindow"),
        stageManager(log, "stageManager"),
        warpMouseCursor(log, "warpMouseCursor"),
        quickTimePlayer(log, "quickTimePlayer"),
        application(log, "application"),
        workflowInput(log, "workflowInput") {
    windowList.serves = {"windowList",     "windowListAlt1",       "windowListAlt2",
                         "favoriteWindow", "hotKeyPreviousWindow", "windowListPreviousWindow"};
    desktopWindows.serves = {"hotKeyCycleWindows", "hotKeyCycleWindowsAlt1", "hotKeyCycleWindowsAlt2"};
    mouseOperation.serves = {"sendWindowToBack", "sendWindowToBackmost"};
    focusWindow.serves = {"focusWindow*"};
    warpMouseCursor.serves = {"warpMouseCursor"};
    menuBar.serves = {"popupMenuBarContextMenu"};
    quickTimePlayer.serves = {"quickTimePlayerBackward", "quickTimePlayerForward"};
    stageManager.serves = {"stageManager*"};
    assist.serves = {"windowOperationAssist"};
    tweak.serves = {"windowOperationTweak", "windowOperationGrid"};
    windowOperation.serves = {"windowOperation*"};
  }
  app::FeatureControllers set() {
    return app::FeatureControllers{&mouseOperation,  &hotCorner,       &windowList,     &menuBar,      &windowOperation,
                                   &assist,          &tweak,           &desktopWindows, &focusWindow,  &stageManager,
                                   &warpMouseCursor, &quickTimePlayer, &application,    &workflowInput};
  }
  RecordingMouseOperation mouseOperation;
  RecordingHotCorner hotCorner;
  RecordingWindowList windowList;
  Recording<app::NullMenuBarController> menuBar;
  Recording<app::NullWindowOperationAssistController> assist;
  RecordingTweak tweak;
  RecordingWindowOperation windowOperation;
  RecordingDesktopWindows desktopWindows;
  RecordingFocusWindow focusWindow;
  Recording<app::NullStageManagerController> stageManager;
  RecordingWarpMouseCursor warpMouseCursor;
  RecordingQuickTimePlayer quickTimePlayer;
  RecordingApplication application;
  RecordingWorkflowInput workflowInput;
};

class AppDelegateTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    MyMethod::setSystemVersion(1300);
    desk().setSystemVersion({13, 0, 0});
    platform::installDistributedCenter(&center);
    scene().primary(1440, 900).right(1920, 1080);
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    preferencesDomain = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
    windowManager = platform::SettingsStore::open("com.apple.WindowManager", o);
    rec = std::make_unique<Recorders>(log());
  }
  void TearDown() override {
    delegate.reset();
    preferences.reset();
    model.reset();
    rec.reset();
    platform::installDistributedCenter(nullptr);
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }

  // Twenty regular applications with one window each.
  void twentyApplications() {
    for (int i = 0; i < 20; ++i) {
      const double x = 20.0 * i;
      scene().app("App" + std::to_string(i), {{"Window", platform::Rect{x, 40 + x / 2, 600, 400}}});
    }
  }

  // Model, the settings object and the delegate, as main.cpp makes them.
  app::OrvanAppDelegate& make() {
    makeModel();
    return makeDelegate();
  }

  // Model and the settings object alone, for a test that makes a real controller with them before
  // the delegate (makeDelegate()).
  void makeModel() {
    core::ModelEnvironment env;
    env.store = store;
    env.windowManagerDomain = windowManager;
    env.registerDefaults = [](platform::SettingsStore& s) {
      settings::MyUserRegistrationDefaults::registerDefaults(s);
    };
    env.makeKeyPanel = makeKeyPanel;
    model = std::make_unique<core::Model>(env);
    preferences = std::make_unique<settings::PreferencesController>(store);
    screenshots = std::make_unique<app::WindowScreenshotWriter>(*preferences);
    preferences->setWindowScreenshots(screenshots.get());
    preferences->attachModel(*model);
  }

  app::OrvanAppDelegate& makeDelegate() {
    app::AppDelegateEnvironment environment;
    environment.accessibilityAlertWindow = &alertWindow;
    environment.preferencesDomain = preferencesDomain;
    environment.terminate = [this] { ++terminateRequests; };
    environment.preferencesExecutable = preferencesExecutable;
    environment.preferencesLink = preferencesLink;
    environment.aboutPanel = aboutPanelForTest;
    environment.ownWindows = [this] { return ownWindowsList; };
    environment.checkForUpdates = checkForUpdatesForTest;
    delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, controllers(), environment);
    log().clear();
    return *delegate;
  }

  virtual app::FeatureControllers controllers() { return rec->set(); }
  // Model's key panel, for a test that sets one before makeModel(); none by default.
  std::function<std::unique_ptr<core::KeyPanel>(const platform::Rect&)> makeKeyPanel;

  platform::sim::SimUiServices& ui() {
    return *static_cast<platform::sim::SimUiServices*>(desk().backend().uiServices);
  }
  platform::sim::SimEvents& events() { return *static_cast<platform::sim::SimEvents*>(desk().backend().events); }
  platform::sim::SimWorkspace& workspace() {
    return *static_cast<platform::sim::SimWorkspace*>(desk().backend().workspace);
  }
  platform::sim::SimHotKeys& hotKeys() { return *static_cast<platform::sim::SimHotKeys*>(desk().backend().hotKeys); }
  platform::sim::SimPermissions& permissions() {
    return *static_cast<platform::sim::SimPermissions*>(desk().backend().permissions);
  }
  // The recorders' entries alone: "<feature> <call>" under the feature's name.
  std::vector<std::string> shellCalls() const {
    std::vector<std::string> out;
    for (const auto& e : desk_->log().entries())
      if (e.kind == platform::sim::LogKind::Other && !e.subject.empty() && e.text.rfind(e.subject + " ", 0) == 0)
        out.push_back(e.text);
    return out;
  }

  platform::InProcessNotificationCenter center;
  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store, preferencesDomain, windowManager;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<settings::PreferencesController> preferences;
  std::unique_ptr<app::WindowScreenshotWriter> screenshots;
  std::unique_ptr<app::OrvanAppDelegate> delegate;
  ScriptedAlertWindow alertWindow;
  int terminateRequests = 0;
  // This test process stands in for the settings application: its pid, its executable, and the key
  // it gave over the link Zentile started it with.
  void standInForThePreferences(std::unique_ptr<platform::PeerLinkServer>& link, platform::PeerLinkClient& client) {
    preferencesExecutable = platform::executableOfProcess(::getpid()).value_or("");
    link = std::make_unique<platform::PeerLinkServer>(preferencesExecutable);
    preferencesLink = link.get();
    const int childEnd = link->openLaunchChannel();
    link->launchStarted(-1, ::getpid());
    EXPECT_TRUE(client.linkOver(childEnd));
  }
  std::string preferencesExecutable;                    // empty: the copy inside the bundle
  platform::PeerLinkServer* preferencesLink = nullptr;  // where the settings application proves its key
  app::AboutPanel* aboutPanelForTest = nullptr;
  std::function<void()> checkForUpdatesForTest;
  std::vector<core::OwnWindow*> ownWindowsList;  // Zentile's own windows, front to back

  std::unique_ptr<Recorders> rec;
};

}  // namespace app_test
