// The split assist's and the tweak overlay's calls into the engine on the simulated desktop: the
// questions before opening (a snap drag, an open split assist), the assist's show delay behind the
// snap's closing panels, the pointer glide after the assist closes, and the overlay's questions
// about the preset editor above it.
#include <gtest/gtest.h>

#include "features/window_operation/controller_panels.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using WindowOperation::SnapPanelClosing;

// The window snap as far as the callbacks reach it.
class CallbacksSnap : public WindowOperation::WindowSnapHooks {
 public:
  void windowOperationWindowSnapResetParameters() override { ++resets; }
  int resets = 0;
};

// One of Zentile's own windows with the relations the preset editor's questions read.
class CallbacksWindow : public core::OwnWindow {
 public:
  explicit CallbacksWindow(int level = 0) : windowLevel(level) {}
  std::uint32_t windowNumber() const override { return 0; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return key; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return windowLevel; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override {
    visible = false;
    ++closes;
  }
  core::OwnWindow* attachedSheet() const override { return sheet; }
  core::OwnWindow* parentWindow() const override { return parent; }
  int windowLevel;
  bool visible = true, key = false;
  int closes = 0;
  core::OwnWindow* sheet = nullptr;
  core::OwnWindow* parent = nullptr;
};

// The split assist as the engine's questions see it: its panel, which the test holds.
class CallbacksAssist : public WindowOperation::SplitAssistHooks {
 public:
  core::OwnWindow* windowOperationAssistPanel() const override { return panel; }
  bool windowOperationAssistPanelIsVisible() const override { return panel && panel->isVisible(); }
  void closeWindowOperationAssistPanel() override {}
  bool FlagWindowOperationHotKeyAssist() const override { return false; }
  bool FlagWindowOperationWindowSnapAssist() const override { return false; }
  bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t) override { return false; }
  WindowOperation::SplitAssistPanelState windowOperationAssistPanelViewState() const override { return {}; }
  void resetParameters() override {}
  void setWindowSnapFlag(bool) override {}
  void preShowWindowOperationAssist(std::int32_t, const platform::Rect&, const platform::Rect&, std::int32_t,
                                    bool) override {}
  void windowOperationAssistResizeRepositionWindow1(std::uint64_t, const platform::Rect&, const platform::Rect&,
                                                    const platform::Rect&, const platform::Rect&, platform::Point,
                                                    double) override {}
  void windowOperationAssistResizeRepositionWindow2(std::uint64_t, std::int64_t, std::int32_t, std::int32_t,
                                                    std::optional<double>) override {}
  core::OwnWindow* panel = nullptr;
};

class EngineCallbacksScenario : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    engine.reset();
    AppDelegateTest::TearDown();
  }
  app::OrvanAppDelegate& wake() {
    make();
    // The engine with a split assist whose panel the test holds.
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *preferences);
    engine->splitAssist = &assist;
    engine->setShellServices(delegate->shellServices());
    engine->awakeFromOrvan();
    engine->windowSnap = &snap;
    rt.drain();
    return *delegate;
  }
  void dragForSnap(bool buttonDown) {
    engine->snapState.windowOperationWindowSnapFlag = true;
    engine->windowOperationWindowSnapDict =
        platform::PlistDictionary{{"rect", platform::PlistValue::string("{{0, 0}, {100, 100}}")}};
    platform::Event e;
    e.type = buttonDown ? platform::EventType::LeftMouseDown : platform::EventType::LeftMouseUp;
    e.location = {700, 500};
    events().inject(e);
    rt.drain();
  }
  int beeps() { return ui().beepCount(); }

  CallbacksSnap snap;
  CallbacksAssist assist;
  std::unique_ptr<WindowOperation::WindowOperationController> engine;
};

TEST_F(EngineCallbacksScenario, ThePointerGlidesToTheClosedAssistsCentreOrTheSnapPreviewsUnlessNeitherHasAnArea) {
  wake();
  engine->windowOperationAssistControllerInCloseAssist(platform::Rect(100, 100, 301, 100));
  rt.drain();
  EXPECT_EQ(events().pointerLocation(), (platform::Point{251, 150}));

  // The preview's frame is in screen coordinates: on a 900 point high primary display,
  // (200, 500, 400, 300) has its top-left origin at (200, 100).
  engine->panels().windowOperationWindowSnapPanel->setFrame(platform::Rect(200, 500, 400, 300));
  engine->windowOperationAssistControllerInCloseAssist(platform::Rect(0, 0, 0, 50));
  rt.drain();
  EXPECT_EQ(events().pointerLocation(), (platform::Point{400, 250}));

  // Without a preview panel an empty area moves nothing.
  engine->panels().windowOperationWindowSnapPanel.reset();
  events().warpPointer(platform::Point{10, 10});
  engine->windowOperationAssistControllerInCloseAssist(platform::Rect());
  rt.drain();
  EXPECT_EQ(events().pointerLocation(), (platform::Point{10, 10}));
}

TEST_F(EngineCallbacksScenario, QuestionsBeforeOpeningPassWhenNothingIsOpen) {
  wake();
  const WindowOperation::OperationSender sender = WindowOperation::NumberSender{0};
  EXPECT_FALSE(engine->windowOperationAssistControllerPreAssist(sender));
  EXPECT_FALSE(engine->windowOperationTweakControllerPre(sender));
  EXPECT_EQ(beeps(), 0);
}

TEST_F(EngineCallbacksScenario, ASnapDragRefusesBothPanelsWhileTheButtonIsDownAndIsCancelledOnceItIsUp) {
  wake();
  const WindowOperation::OperationSender sender = WindowOperation::NumberSender{0};
  for (bool tweak : {false, true}) {
    SCOPED_TRACE(tweak ? "tweak overlay" : "split assist");
    const auto ask = [&] {
      return tweak ? engine->windowOperationTweakControllerPre(sender)
                   : engine->windowOperationAssistControllerPreAssist(sender);
    };
    const int beepsBefore = beeps(), resetsBefore = snap.resets;
    dragForSnap(true);
    EXPECT_TRUE(ask());
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_EQ(snap.resets, resetsBefore);
    dragForSnap(false);
    EXPECT_FALSE(ask());
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_EQ(snap.resets, resetsBefore + 1);
  }
  // A set flag without a drag record is no drag.
  engine->windowOperationWindowSnapDict = platform::PlistDictionary{};
  dragForSnap(true);
  engine->windowOperationWindowSnapDict = platform::PlistDictionary{};
  EXPECT_FALSE(engine->windowOperationAssistControllerPreAssist(sender));
}

TEST_F(EngineCallbacksScenario, TheTweakOverlayWaitsForARunningSplitAssistAndClosesAFinishedOne) {
  wake();
  CallbacksWindow panel;
  assist.panel = &panel;
  const WindowOperation::OperationSender sender = WindowOperation::NumberSender{0};

  model->runningWindowOperationAssist = true;
  EXPECT_TRUE(engine->windowOperationTweakControllerPre(sender));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(panel.closes, 0);

  model->runningWindowOperationAssist = false;
  const double before = rt.uptime();
  EXPECT_FALSE(engine->windowOperationTweakControllerPre(sender));
  EXPECT_EQ(panel.closes, 1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_NEAR(rt.uptime() - before, 0.01, 1e-9);  // the run loop ran once before the answer
}

TEST(EngineCallbacksShowDelay, WaitsUntilAClosingSnapPanelHasMostlyFadedAndNeverLowers) {
  // clang-format off
  struct Case { std::optional<SnapPanelClosing> closing; double start, delay; };
  const Case cases[] = {
      {SnapPanelClosing{true, true, 0.4, 0.25}, 0, 0.1},
      {SnapPanelClosing{true, true, 0.9, 0.25}, 0, 0},      // past 80 %: no wait
      {SnapPanelClosing{true, true, 0.4, 0.25}, 0.3, 0.3},  // never lowered
      {SnapPanelClosing{false, true, 0, 0.25}, 0, 0},       // panel hidden
      {SnapPanelClosing{true, false, 0, 0.25}, 0, 0},       // not animating
      {std::nullopt, 0.2, 0.2},                             // no panel or no fade-out
  };
  // clang-format on
  for (const Case& c : cases) {
    double delay = c.start;
    WindowOperation::waitForClosingSnapPanel(delay, c.closing);
    EXPECT_NEAR(delay, c.delay, 1e-9) << "start " << c.start;
  }
}

TEST_F(EngineCallbacksScenario, TheAssistsShowDelayFollowsTheSnapPanelsOwnFadeOuts) {
  wake();
  double delay = 0;
  engine->windowOperationAssistControllerInShowAssist(delay);
  EXPECT_EQ(delay, 0) << "nothing fades yet";

  WindowOperation::WindowOperationPanels& p = engine->panels();
  p.windowOperationWindowSnapPanel->orderFront();
  p.windowOperationWindowSnapCloseAnimation->setDuration(0.25);
  p.windowOperationWindowSnapCloseAnimation->startAnimation();
  rt.advance(0.1);  // 40 % of the fade
  engine->windowOperationAssistControllerInShowAssist(delay);
  EXPECT_NEAR(delay, 0.1, 0.02);
}

TEST_F(EngineCallbacksScenario, ThePresetEditorAboveTheOverlayKeepsItsEventsAndTheOverlayOpen) {
  wake();
  CallbacksWindow editor(8), item(8), itemChild(3), itemSheet(8), editorChild(9), editorSheet(8), other(9);
  itemChild.parent = &item;
  item.sheet = &itemSheet;
  editorChild.parent = &editor;
  editor.sheet = &editorSheet;
  engine->setEditWindowOperationPresetItemPanel(&editor);
  engine->windowOperationPresetItemWindow = &item;

  // Not editing with the overlay: every event is the overlay's.
  editor.windowLevel = 9;
  EXPECT_TRUE(engine->windowOperationTweakControllerInLocalEventMonitor(&item));

  engine->runningEditWindowOperationPresetItemTweak = true;
  // clang-format off
  struct Case { const core::OwnWindow* window; int editorLevel; bool overlayTakesIt; };
  const Case cases[] = {
      {&item, 8, true},          {&item, 9, false},
      {&itemChild, 9, false},    {&itemSheet, 9, false},  {&editorSheet, 9, false},
      {&editor, 8, true},        {&editor, 10, false},
      {&editorChild, 8, false},  // the editor's own windows by their own level
      {&other, 9, true},         {nullptr, 9, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    editor.windowLevel = c.editorLevel;
    EXPECT_EQ(engine->windowOperationTweakControllerInLocalEventMonitor(c.window), c.overlayTakesIt)
        << "window level " << (c.window ? c.window->level() : -1) << ", editor level " << c.editorLevel;
  }

  // Losing key status: kept open only while the lifted editor, its sheet or the sheet's sheet is key.
  CallbacksWindow sheetOfSheet(8);
  editorSheet.sheet = &sheetOfSheet;
  editor.windowLevel = 9;
  EXPECT_TRUE(engine->windowOperationTweakControllerInWindowDidResignKey());
  for (CallbacksWindow* key : {&editor, &editorSheet, &sheetOfSheet}) {
    key->key = true;
    EXPECT_FALSE(engine->windowOperationTweakControllerInWindowDidResignKey());
    key->key = false;
  }
  editor.key = true;
  editor.windowLevel = 8;
  EXPECT_TRUE(engine->windowOperationTweakControllerInWindowDidResignKey());
  editor.windowLevel = 9;
  editor.visible = false;
  EXPECT_TRUE(engine->windowOperationTweakControllerInWindowDidResignKey());
}

TEST_F(EngineCallbacksScenario, ClosingTheOverlayClosesTheVisibleEditorOrEndsTheEditing) {
  wake();
  CallbacksWindow editor(9);
  engine->setEditWindowOperationPresetItemPanel(&editor);

  engine->windowOperationTweakControllerInWindowWillClose();  // not editing with the overlay
  EXPECT_EQ(editor.closes, 0);

  engine->runningEditWindowOperationPresetItemTweak = true;
  engine->windowOperationTweakControllerInWindowWillClose();
  EXPECT_EQ(editor.closes, 1);
  EXPECT_TRUE(engine->runningEditWindowOperationPresetItemTweak);  // the presets end it as their panel closes

  engine->windowOperationTweakControllerInWindowWillClose();  // the editor is hidden now
  EXPECT_EQ(editor.closes, 1);
  EXPECT_FALSE(engine->runningEditWindowOperationPresetItemTweak);
}

TEST_F(EngineCallbacksScenario, GivingBorrowedHotKeysBackReachesTheHub) {
  wake();
  delegate->temporarilyDisableHotKey(platform::HotKeyEvent{"windowListHotKey", {}, true});
  ASSERT_EQ(delegate->temporarilyDisabledHotKeyIdentifierArray().size(), 1u);
  engine->reEnableTemporarilyDisabledHotKeys();
  EXPECT_TRUE(delegate->temporarilyDisabledHotKeyIdentifierArray().empty());
}

}  // namespace
