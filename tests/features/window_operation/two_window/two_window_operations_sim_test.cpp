// The two-window operations over the two-display scene: Alpha 1 focused on the primary display,
// Alpha 2 right behind it; the working area is (0, 25, 1440, 804) with the Dock below, so
// H1 = (0, 25, 714, 804) and H2 = (726, 25, 714, 804).
#include "features/window_operation/two_window/two_window_operations.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/restore_history.h"
#include "platform/hot_keys.h"
#include "platform/keys.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_ui_services.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::PlistDictionary;
using platform::Rect;
using namespace WindowOperation;

class TwoWindowOperationsTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    MyMethod::setSystemVersion(1300);
    platform::SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);
    model = std::make_unique<core::Model>();
    engine = std::make_unique<WindowOperationController>(*model, *prefs);
    two = std::make_unique<TwoWindowOperations>(*engine, *model, *prefs);
  }
  void TearDown() override {
    two.reset();
    engine.reset();
    model.reset();
    prefs.reset();
    store.reset();
    MyMethod::resetSystemVersionAndMetrics();
    TwoDisplaysDockBottom::TearDown();
  }
  void use(std::uint64_t code) {
    two->preResizeRepositionWindow2(NumberSender{code});
    rt.drain();
  }
  Rect frameOf(platform::WindowNumber n) { return desk().window(n)->frame; }
  int beeps() { return platform::sim::simUiServices(desk()).beepCount(); }

  QTemporaryDir tmp;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<WindowOperationController> engine;
  std::unique_ptr<TwoWindowOperations> two;
};

TEST_F(TwoWindowOperationsTest, SideBySideThenSwappedThenFreshAgain) {
  const Rect h1(0, 25, 714, 804), h2(726, 25, 714, 804);
  use(1);
  EXPECT_EQ(frameOf(windows[0][0]), h1);
  EXPECT_EQ(frameOf(windows[0][1]), h2);
  EXPECT_EQ(engine->resizeReposition2Window1Dict().at("type").toInt(), 4);
  use(1);
  EXPECT_EQ(frameOf(windows[0][0]), h2);
  EXPECT_EQ(frameOf(windows[0][1]), h1);
  use(1);
  EXPECT_EQ(frameOf(windows[0][0]), h1);
  EXPECT_EQ(frameOf(windows[0][1]), h2);
  // Windows of other applications and displays stay where they were.
  EXPECT_EQ(frameOf(windows[1][0]), Rect(1540, 100, 900, 700));
  EXPECT_EQ(beeps(), 0);

  // One above the other.
  use(2);
  EXPECT_EQ(frameOf(windows[0][0]), Rect(0, 25, 1440, 396));
  EXPECT_EQ(frameOf(windows[0][1]), Rect(0, 433, 1440, 396));
}

TEST_F(TwoWindowOperationsTest, MovedWindowsAreDrawnTogether) {
  desk().editWindow(windows[0][0], [](platform::sim::Window& w) { w.frame = Rect(300, 300, 500, 400); });
  desk().editWindow(windows[0][1], [](platform::sim::Window& w) { w.frame = Rect(10, 40, 500, 400); });
  use(11);
  // Centred in their halves at x 107 and 833, then a third of the 107-pt gaps closer.
  EXPECT_EQ(frameOf(windows[0][0]), Rect(143, 227, 500, 400));
  EXPECT_EQ(frameOf(windows[0][1]), Rect(797, 227, 500, 400));
  EXPECT_EQ(engine->resizeReposition2Window1Dict().at("type").toInt(), 104);
}

// With Alpha 2 minimised the window behind is Gamma 2, another application's: it is moved by the
// background job while the main thread moves Alpha 1. Alpha 1, 800 wide, overlaps its half by 86,
// so the second half gives way to (812, 25, 628, 804); Gamma 2, 640 wide, ends at its right edge.
TEST_F(TwoWindowOperationsTest, AnotherApplicationsWindowMovesOnTheBackgroundQueue) {
  desk().setMinimized(windows[0][1], true);
  rt.drain();
  use(11);
  EXPECT_EQ(frameOf(windows[0][0]), Rect(0, 127, 800, 600));
  EXPECT_EQ(frameOf(windows[2][1]), Rect(800, 187, 640, 480));
  core::SemaphoreLock lock(model->semaphore_windowRectListDict());
  const auto entry = model->windowRectListDict().at(std::to_string(windows[2][1])).toDictionary();
  EXPECT_EQ(entry.at("afterType").toInt(), 106);
}

// Resized too, Gamma 2 goes to the background queue: its job, taken off the queue by a thread of
// the test's own once the main thread starts on Alpha 1, is held inside Gamma's first answer to it
// until Alpha 1 stands in its half, so the two run at the same time, and the operation still
// waits for both.
TEST_F(TwoWindowOperationsTest, AnotherApplicationsWindowIsResizedOnTheBackgroundQueue) {
  const Rect h1(0, 25, 714, 804), h2(726, 25, 714, 804);
  desk().setMinimized(windows[0][1], true);
  rt.drain();
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  std::atomic<bool> started{false}, firstPlaced{false}, placedWhileHeld{false};
  std::thread worker;
  const std::thread::id mainThread = std::this_thread::get_id();
  desk().setAnswerHook(gamma, [&] {
    // The walk for the window behind asks Gamma on the main thread first.
    if (std::this_thread::get_id() == mainThread || started.exchange(true)) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!firstPlaced && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    placedWhileHeld = firstPlaced.load();
  });
  desk().setAnswerHook(alpha, [&] {
    if (!worker.joinable() && rt.pendingBackground() > 0) {
      worker = std::thread([&] { rt.runNextBackground(); });
      while (!started) std::this_thread::yield();
    }
    if (worker.joinable() && desk().window(windows[0][0])->frame == h1) firstPlaced = true;
  });
  use(1);
  EXPECT_TRUE(placedWhileHeld) << "Gamma 2 was resized after Alpha 1, not beside it";
  EXPECT_EQ(frameOf(windows[0][0]), h1);
  EXPECT_EQ(frameOf(windows[2][1]), h2) << "the operation returned before the background job ended";
  if (worker.joinable()) worker.join();
  desk().setAnswerHook(gamma, nullptr);
  desk().setAnswerHook(alpha, nullptr);
  EXPECT_EQ(engine->resizeReposition2Window1Dict().at("type").toInt(), 4);
  core::SemaphoreLock lock(model->semaphore_windowRectListDict());
  const auto entry = model->windowRectListDict().at(std::to_string(windows[2][1])).toDictionary();
  EXPECT_EQ(entry.at("afterType").toInt(), 6);
}

// A first window that refuses to move still counts as placed, with its frame from before: the
// next use swaps the pair, and Gamma 2, the window behind, goes to the other half.
TEST_F(TwoWindowOperationsTest, AFirstWindowThatRefusedStillCountsAsPlaced) {
  desk().setMinimized(windows[0][1], true);
  rt.drain();
  platform::sim::Behaviour refusing;
  refusing.refusePosition = true;
  refusing.refuseSize = true;
  desk().setBehaviour(alpha, refusing);
  for (const std::uint64_t code : {11, 1}) {
    SCOPED_TRACE(code);
    engine->setResizeReposition2Window1Dict({});
    use(code);
    EXPECT_EQ(frameOf(windows[0][0]), Rect(100, 100, 800, 600));
    const PlistDictionary placed = engine->resizeReposition2Window1Dict();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.at("pid").toInt(), alpha);
    EXPECT_EQ(placed.at("number").toInt(), static_cast<std::int64_t>(windows[0][0]));
    EXPECT_EQ(placed.at("type").toInt(), code == 1 ? 4 : 104);
    EXPECT_EQ(recordRect(placed, "rect"), Rect(100, 100, 800, 600));
    EXPECT_GE(frameOf(windows[2][1]).origin.x, 726);
    use(code);
    EXPECT_LE(frameOf(windows[2][1]).maxX(), 714) << "the second use swaps";
  }

  // Codes without an operation move nothing; unknown senders beep.
  desk().setBehaviour(alpha, {});
  engine->setResizeReposition2Window1Dict({});
  use(7);
  EXPECT_EQ(frameOf(windows[0][0]), Rect(100, 100, 800, 600));
  EXPECT_TRUE(engine->resizeReposition2Window1Dict().empty());
  EXPECT_EQ(beeps(), 0);
  two->preResizeRepositionWindow2(MenuItemSender{0});
  EXPECT_EQ(beeps(), 1);
}

// The tweak overlay as the two-window guard sees it: shown, key, whether its handler uses a key
// press and whether the panel closes once it used one.
class TwoWindowGuardOverlay : public TweakOverlayHooks {
 public:
  bool windowOperationTweakPanelIsVisible() const override { return visible; }
  TweakPanelTarget windowOperationTweakPanelTarget() const override { return {}; }
  void updateUndoDict(bool) override {}
  void setResizeRepositionType(std::int64_t) override {}
  void setVisibleScreenMarginRect(const Rect&) override {}
  void setManualFlag(bool) override {}
  void setScreenRect(const Rect&) override {}
  void setVisibleScreenRect(const Rect&) override {}
  void setScreenID(std::int32_t) override {}
  void changeWindowOperationTweakView(const Rect&, bool, bool) override {}
  void setAppEnhancedUserInterfaceEnabledState(int) override {}
  bool windowOperationTweakPanelIsKeyWindow() const override { return key; }
  bool keyDownInWOTweakPanel(const platform::Event& event) override {
    pressed.push_back(event.keyCode);
    if (uses && closesOnUse) visible = false;
    return uses;
  }
  bool visible = true, key = true, uses = true, closesOnUse = false;
  std::vector<std::uint16_t> pressed;
};

// The split assist's panel as the guard sees it.
class TwoWindowGuardAssist : public SplitAssistHooks {
 public:
  bool windowOperationAssistPanelIsVisible() const override { return visible; }
  void closeWindowOperationAssistPanel() override {
    visible = false;
    ++closes;
  }
  bool FlagWindowOperationHotKeyAssist() const override { return false; }
  bool FlagWindowOperationWindowSnapAssist() const override { return false; }
  bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t) override { return false; }
  SplitAssistPanelState windowOperationAssistPanelViewState() const override { return {}; }
  void resetParameters() override {}
  void setWindowSnapFlag(bool) override {}
  void preShowWindowOperationAssist(std::int32_t, const Rect&, const Rect&, std::int32_t, bool) override {}
  void windowOperationAssistResizeRepositionWindow1(std::uint64_t, const Rect&, const Rect&, const Rect&, const Rect&,
                                                    platform::Point, double) override {}
  void windowOperationAssistResizeRepositionWindow2(std::uint64_t, std::int64_t, std::int32_t, std::int32_t,
                                                    std::optional<double>) override {}
  bool visible = true;
  int closes = 0;
};

// While the tweak overlay shows, a two-window hot key is a key press for it and moves nothing:
// it beeps when it cannot be one or the overlay does not use it, and stays quiet until the overlay
// closes when the overlay used it and is still open.
TEST_F(TwoWindowOperationsTest, WhileTheTweakOverlayShowsTheHotKeyIsItsKeyPress) {
  const std::string id = "Zentile.hotkey.windowOperationLeftRight";
  const platform::KeyCombo combo{platform::kVK_LeftArrow, platform::kHotKeyControlKey | platform::kHotKeyCmdKey};
  struct Case {
    const char* what;
    bool fromNumber, key, registered, uses, closesOnUse;
    std::size_t pressed;
    int beeps;
    bool disabled;
  };
  // clang-format off
  const Case cases[] = {
      {"a number is no key press",           true,  true,  true,  true,  false, 0, 1, false},
      {"the panel is not the key window",    false, false, true,  true,  false, 0, 1, false},
      {"no combination for the hot key",     false, true,  false, true,  false, 0, 1, false},
      {"the overlay does not use the key",   false, true,  true,  false, false, 1, 1, false},
      {"used, the overlay stays open",       false, true,  true,  true,  false, 1, 0, true},
      {"used, the overlay closed with it",   false, true,  true,  true,  true,  1, 0, false},
  };
  // clang-format on
  const Rect first = frameOf(windows[0][0]), second = frameOf(windows[0][1]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoWindowGuardOverlay overlay;
    overlay.key = c.key;
    overlay.uses = c.uses;
    overlay.closesOnUse = c.closesOnUse;
    engine->tweakOverlay = &overlay;
    std::vector<std::string> disabled;
    engine->temporarilyDisableHotKey = [&disabled](const platform::HotKeyEvent& e) {
      disabled.push_back(e.identifier);
    };
    if (c.registered) platform::hotKeys().registerHotKey(platform::HotKey{id, combo, {}, false});
    const int before = beeps();

    if (c.fromNumber) use(1);
    else two->preResizeRepositionWindow2(HotKeySender{id, true});
    rt.drain();

    EXPECT_EQ(overlay.pressed.size(), c.pressed);
    if (!overlay.pressed.empty()) {
      EXPECT_EQ(overlay.pressed.front(), platform::kVK_LeftArrow);
    }
    EXPECT_EQ(beeps() - before, c.beeps);
    EXPECT_EQ(disabled, c.disabled ? std::vector<std::string>{id} : std::vector<std::string>{});
    EXPECT_EQ(frameOf(windows[0][0]), first);
    EXPECT_EQ(frameOf(windows[0][1]), second);
    platform::hotKeys().unregisterHotKey(id);
    engine->tweakOverlay = nullptr;
  }
}

// The split assist's panel: while the assist runs the operation beeps and leaves it open;
// otherwise the panel closes first and the windows are placed.
TEST_F(TwoWindowOperationsTest, AnOpenSplitAssistBeepsWhileRunningElseClosesFirst) {
  TwoWindowGuardAssist assist;
  engine->splitAssist = &assist;
  model->runningWindowOperationAssist = true;
  use(1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(assist.closes, 0);
  EXPECT_EQ(frameOf(windows[0][0]), Rect(100, 100, 800, 600));

  model->runningWindowOperationAssist = false;
  const double before = platform::runtime().uptime();
  use(1);
  EXPECT_EQ(assist.closes, 1);
  EXPECT_GE(platform::runtime().uptime() - before, 0.01);
  EXPECT_EQ(frameOf(windows[0][0]), Rect(0, 25, 714, 804));
  EXPECT_EQ(frameOf(windows[0][1]), Rect(726, 25, 714, 804));
  EXPECT_EQ(beeps(), 1);
  engine->splitAssist = nullptr;
}

}  // namespace
