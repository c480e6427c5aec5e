// Moves between displays on the two-display scene: the primary (0, 0, 1440, 900) with the Dock at
// its bottom (visible frame (0, 25, 1440, 805)) and a 1920 x 1080 display on its right, bottom
// edges aligned: (1440, -180, 1920, 1080) in accessibility coordinates, visible (1440, -155, 1920,
// 1055) under its own menu bar (the displays have separate spaces).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/display_move_tweak_overlay.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/window_server.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::HotKeySender;
using WindowOperation::MenuItemSender;
using WindowOperation::NumberSender;

// The tweak overlay as the moves see it: open on one window, taking the updates.
class RecordingMoveOverlay : public WindowOperation::DisplayMoveTweakOverlay {
 public:
  bool displayMovePanelVisible() const override { return true; }
  std::optional<WindowOperation::OperationWindowRecord> displayMoveWindow() const override { return window; }
  void setAppEnhancedUserInterfaceEnabledState(int state) override { enhancedState = state; }
  void displayMoveDidMoveWindow(const WindowOperation::DisplayMoveOverlayUpdate& u) override { updates.push_back(u); }

  std::optional<WindowOperation::OperationWindowRecord> window;
  int enhancedState = 0;
  std::vector<WindowOperation::DisplayMoveOverlayUpdate> updates;
};

class DisplayMoveScenarioTest : public TwoDisplaysDockBottom {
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
    core::ModelEnvironment environment;
    environment.store = store;
    model = std::make_unique<core::Model>(environment);
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *prefs);
    const auto screens = platform::backend().screens->screens();
    primaryID = static_cast<std::int32_t>(screens[0].displayId);
    secondID = static_cast<std::int32_t>(screens[1].displayId);
    log().clear();
  }
  void TearDown() override {
    engine.reset();
    model.reset();
    prefs.reset();
    store.reset();
    MyMethod::resetSystemVersionAndMetrics();
    TwoDisplaysDockBottom::TearDown();
  }

  Rect frameOf(platform::WindowNumber w) { return desk().window(w)->frame; }
  Rect front() { return frameOf(windows[0][0]); }
  int beeps() { return platform::sim::simUiServices(desk()).beepCount(); }
  PlistDictionary recordIn(platform::PlistDictionary& list, platform::WindowNumber w) {
    const auto it = list.find(std::to_string(w));
    return it == list.end() ? PlistDictionary{} : it->second.toDictionary();
  }
  PlistDictionary history(platform::WindowNumber w) {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    return recordIn(model->windowRectListDict(), w);
  }
  PlistDictionary memory(platform::WindowNumber w) { return recordIn(model->moveDisplayWindowRectListDict(), w); }

  QTemporaryDir tmp;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<WindowOperation::WindowOperationController> engine;
  std::int32_t primaryID = 0, secondID = 0;
};

const Rect kMoveStart(100, 100, 800, 600);

// clang-format off
struct DisplayMoveWayCase { const char* name; std::uint64_t code; Rect frame; std::int64_t type; };
const DisplayMoveWayCase kDisplayMoveWays[] = {
    // Its centre keeps its proportional offset from the visible frame's centre.
    {"plain, no history",  1,  Rect(1707, 36, 800, 600),     0},
    {"maximise",           4,  Rect(1440, -155, 1920, 1055), 10},
    {"centre",             14, Rect(2000, 72, 800, 600),     25},
    {"relative",           11, Rect(1707, 36, 800, 600),     0},
    // Two displays: the previous one is the next one too.
    {"previous, centre",   15, Rect(2000, 72, 800, 600),     25},
};
// clang-format on

TEST_F(DisplayMoveScenarioTest, EachWayOfMovingPlacesTheWindowOnTheOtherDisplayAndRecordsIt) {
  for (const DisplayMoveWayCase& c : kDisplayMoveWays) {
    SCOPED_TRACE(c.name);
    // Back on the primary display's space and frame.
    auto& server = platform::windowServer();
    server.removeWindowsFromSpaces({windows[0][0]}, server.copySpacesForWindows(5, {windows[0][0]}));
    server.addWindowsToSpaces({windows[0][0]}, {desk().currentSpace(0)});
    desk().setWindowFrame(windows[0][0], kMoveStart);
    {
      core::SemaphoreLock lock(model->semaphore_windowRectListDict());
      model->windowRectListDict().clear();
    }
    model->moveDisplayWindowRectListDict().clear();
    ASSERT_TRUE(engine->moveWindowBetweenDisplays(NumberSender{c.code}));
    EXPECT_EQ(front(), c.frame);
    const PlistDictionary h = history(windows[0][0]);
    EXPECT_EQ(WindowOperation::recordRect(h, "rect"), kMoveStart);
    EXPECT_EQ(h.at("screenID").toInt(), primaryID);
    EXPECT_EQ(WindowOperation::recordRect(h, "afterRect"), c.frame);
    EXPECT_EQ(h.at("afterScreenID").toInt(), secondID);
    EXPECT_EQ(h.at("type").toInt(), c.type);
    const PlistDictionary m = memory(windows[0][0]);
    EXPECT_EQ(WindowOperation::recordRect(m, "rect" + std::to_string(primaryID)), kMoveStart);
    EXPECT_EQ(WindowOperation::recordRect(m, "afterRect"), c.frame);
    // The window now belongs to the other display's current space.
    const auto spaces = platform::windowServer().copySpacesForWindows(5, {windows[0][0]});
    EXPECT_NE(std::find(spaces.begin(), spaces.end(), desk().currentSpace(1)), spaces.end());
  }
  EXPECT_EQ(beeps(), 0);
}

TEST_F(DisplayMoveScenarioTest, NextAndBackBringsTheWindowToItsFrameOnEachDisplay) {
  const HotKeySender next{"Zentile.hotkey.windowOperationNext", true};
  const HotKeySender previous{"Zentile.hotkey.windowOperationPrevious", true};
  engine->preMoveWindowBetweenDisplays(next);
  EXPECT_EQ(front(), Rect(1707, 36, 800, 600));
  // Same size: one position write.
  EXPECT_EQ(log().writesAndWaits(), (std::vector<std::string>{"AXPosition (1707, 36)", "wait 0.02 s"}));
  engine->preMoveWindowBetweenDisplays(previous);
  EXPECT_EQ(front(), kMoveStart);
  // Moved by hand on the primary, then over and back: each display gives its own frame back.
  desk().setWindowFrame(windows[0][0], Rect(300, 200, 800, 600));
  engine->preMoveWindowBetweenDisplays(next);
  EXPECT_EQ(front(), Rect(1707, 36, 800, 600)) << "remembered from the first visit";
  engine->preMoveWindowBetweenDisplays(next);
  EXPECT_EQ(front(), Rect(300, 200, 800, 600));
  EXPECT_EQ(beeps(), 0);
  // A released key does nothing.
  engine->preMoveWindowBetweenDisplays(HotKeySender{"Zentile.hotkey.windowOperationNext", false});
  EXPECT_EQ(front(), Rect(300, 200, 800, 600));
}

// The fit as a display move reaches it: where the window stood when the tooltip was closed.
class DisplayMoveClosingFit : public WindowOperation::FitHooks {
 public:
  Rect resizeRepositionWindowFitRect(const WindowOperation::FitDriverArguments&) override { return {}; }
  void showWindowOperationFitTooltip(const Rect&) override {}
  void closeWindowOperationFitTooltip() override { closedWith.push_back(frameNow()); }
  std::function<Rect()> frameNow;
  std::vector<Rect> closedWith;
};

// Every move closes the fit tooltip before the window leaves, also one the desktop-windows overlay
// takes over and one that is refused.
TEST_F(DisplayMoveScenarioTest, AMoveClosesTheFitTooltipFirst) {
  DisplayMoveClosingFit fit;
  fit.frameNow = [this] { return front(); };
  engine->fit = &fit;
  ASSERT_TRUE(engine->moveWindowBetweenDisplays(NumberSender{1}));
  EXPECT_EQ(fit.closedWith, std::vector<Rect>{kMoveStart});
  EXPECT_FALSE(engine->moveWindowBetweenDisplays(NumberSender{3}));
  model->runningHotKeyCycleWindows = true;
  EXPECT_FALSE(engine->moveWindowBetweenDisplays(NumberSender{1}));
  model->runningHotKeyCycleWindows = false;
  EXPECT_EQ(fit.closedWith.size(), 3u);
  engine->fit = nullptr;
}

TEST_F(DisplayMoveScenarioTest, AMenuItemMovesTheWindowItsMenuWasOpenedFor) {
  // Beta's window stands on the second display; the next display wraps round to the primary.
  engine->setWindowOperationWindowDict(
      WindowOperation::windowOperationFrontmostFocusedWindowDict(beta, engine->windowContext));
  ASSERT_TRUE(engine->moveWindowBetweenDisplays(MenuItemSender{116}));
  EXPECT_EQ(frameOf(windows[1][0]), Rect(0, 25, 1440, 804)) << "maximised above the Dock";
  EXPECT_EQ(front(), kMoveStart);
  EXPECT_FALSE(engine->moveWindowBetweenDisplays(MenuItemSender{119}));
  EXPECT_FALSE(engine->moveWindowBetweenDisplays(NumberSender{3}));
}

TEST_F(DisplayMoveScenarioTest, AMaximiseTheApplicationCannotTakeIsCentred) {
  platform::sim::Behaviour capped;
  capped.maxSize = {1000, 700};
  desk().setBehaviour(alpha, capped);
  ASSERT_TRUE(engine->moveWindowBetweenDisplays(NumberSender{4}));
  // Asked twice for (1440, -155, 1920, 1055), kept 1000 x 700 and centred in that area.
  EXPECT_EQ(front(), Rect(1900, 22, 1000, 700));
  EXPECT_EQ(history(windows[0][0]).at("type").toInt(), 10);
}

TEST_F(DisplayMoveScenarioTest, RefusalsBeepAndLeaveTheWindowAlone) {
  platform::sim::Behaviour refuse;
  refuse.refusePosition = true;
  desk().setBehaviour(alpha, refuse);
  engine->preMoveWindowBetweenDisplays(NumberSender{1});
  EXPECT_EQ(beeps(), 1) << "a window that cannot be placed fails";
  EXPECT_EQ(front(), kMoveStart);
  EXPECT_TRUE(history(windows[0][0]).empty());
  EXPECT_TRUE(memory(windows[0][0]).empty());

  desk().setBehaviour(alpha, {});
  desk().removeDisplay(static_cast<std::uint32_t>(secondID));
  rt.drain();
  engine->preMoveWindowBetweenDisplays(NumberSender{1});
  EXPECT_EQ(beeps(), 2) << "one display";
  EXPECT_EQ(front(), kMoveStart);
}

TEST_F(DisplayMoveScenarioTest, WithTheTweakOverlayOpenTheOverlayTakesTheNewPlace) {
  RecordingMoveOverlay overlay;
  overlay.window = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
  engine->displayMoveTweakOverlay = &overlay;
  // The overlay's window moves whatever the sender names.
  ASSERT_TRUE(engine->moveWindowBetweenDisplays(NumberSender{14}));
  EXPECT_EQ(front(), Rect(2000, 72, 800, 600));
  ASSERT_EQ(overlay.updates.size(), 1u);
  EXPECT_EQ(overlay.updates[0].type, 25);
  EXPECT_EQ(overlay.updates[0].screenID, secondID);
  EXPECT_EQ(overlay.updates[0].windowRect, Rect(2000, 72, 800, 600));
  EXPECT_EQ(overlay.updates[0].visibleScreenRect, Rect(1440, -155, 1920, 1055));
  EXPECT_TRUE(history(windows[0][0]).empty());
  EXPECT_TRUE(memory(windows[0][0]).empty());

  overlay.window.reset();
  EXPECT_FALSE(engine->moveWindowBetweenDisplays(NumberSender{14})) << "an overlay without a window";
  engine->displayMoveTweakOverlay = nullptr;
}

}  // namespace
