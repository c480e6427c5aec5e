// The engine with the features it drives around an operation: the fit, the split assist and the
// tweak overlay, each a recording stand-in behind the engine's hooks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/features/window_operation/engine_scenario_fixture.h"

namespace {

using namespace window_operation_tests;
using WindowOperation::OperationWindowRecord;

std::string followUpsRectText(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
  return s.str();
}

class FollowUpsScriptedFit : public WindowOperation::FitHooks {
 public:
  Rect resizeRepositionWindowFitRect(const WindowOperation::FitDriverArguments& a) override {
    ++asked;
    lastNumber = a.number;
    return answer;
  }
  void showWindowOperationFitTooltip(const Rect& visible) override { shownIn.push_back(visible); }
  void closeWindowOperationFitTooltip() override { ++closed; }

  Rect answer;
  int asked = 0, closed = 0;
  std::uint64_t lastNumber = 0;
  std::vector<Rect> shownIn;
};

class FollowUpsRecordingAssist : public WindowOperation::SplitAssistHooks {
 public:
  bool windowOperationAssistPanelIsVisible() const override { return panelVisible; }
  void closeWindowOperationAssistPanel() override {
    panelVisible = false;
    calls.push_back("close");
  }
  bool FlagWindowOperationHotKeyAssist() const override { return hotKeyAssist; }
  bool FlagWindowOperationWindowSnapAssist() const override { return windowSnapAssist; }
  bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t n) override {
    calls.push_back("pre " + std::to_string(n));
    return n == accepted;
  }
  WindowOperation::SplitAssistPanelState windowOperationAssistPanelViewState() const override { return {}; }
  void resetParameters() override { calls.push_back("reset"); }
  void setWindowSnapFlag(bool flag) override { calls.push_back("snapFlag " + std::to_string(flag)); }
  void preShowWindowOperationAssist(std::int32_t, const Rect& screen, const Rect& visible, std::int32_t,
                                    bool) override {
    // The candidates are gathered while the window still stands where it was.
    calls.push_back("preShow " + followUpsRectText(screen) + " " + followUpsRectText(visible) + " window at " +
                    followUpsRectText(frameNow()));
  }
  void windowOperationAssistResizeRepositionWindow1(std::uint64_t n, const Rect& target, const Rect& area,
                                                    const Rect& frame, const Rect& margin, platform::Point,
                                                    double) override {
    calls.push_back("window1 " + std::to_string(n) + " " + followUpsRectText(target) + " " + followUpsRectText(area) +
                    " " + followUpsRectText(frame) + " " + followUpsRectText(margin));
  }
  void windowOperationAssistResizeRepositionWindow2(std::uint64_t n, std::int64_t preset, std::int32_t, std::int32_t,
                                                    std::optional<double> date) override {
    calls.push_back("window2 " + std::to_string(n) + " " + std::to_string(preset) + (date ? " date" : " no date"));
  }

  bool panelVisible = false, hotKeyAssist = true, windowSnapAssist = true;
  std::uint64_t accepted = 0;
  std::function<Rect()> frameNow;
  std::vector<std::string> calls;
};

class FollowUpsRecordingTweak : public WindowOperation::TweakOverlayHooks {
 public:
  bool windowOperationTweakPanelIsVisible() const override { return visible; }
  WindowOperation::TweakPanelTarget windowOperationTweakPanelTarget() const override { return target; }
  void updateUndoDict(bool flag) override { calls.push_back("undo " + std::to_string(flag)); }
  void setResizeRepositionType(std::int64_t type) override { calls.push_back("type " + std::to_string(type)); }
  void setVisibleScreenMarginRect(const Rect& r) override { calls.push_back("margin " + followUpsRectText(r)); }
  void setManualFlag(bool manual) override { calls.push_back("manual " + std::to_string(manual)); }
  void setScreenRect(const Rect& r) override { calls.push_back("screen " + followUpsRectText(r)); }
  void setVisibleScreenRect(const Rect& r) override { calls.push_back("visible " + followUpsRectText(r)); }
  void setScreenID(std::int32_t) override { calls.push_back("screenID"); }
  void changeWindowOperationTweakView(const Rect& frame, bool moveDisplay, bool display) override {
    calls.push_back("change " + followUpsRectText(frame) + " " + std::to_string(moveDisplay) + " " +
                    std::to_string(display));
  }
  void setAppEnhancedUserInterfaceEnabledState(int state) override {
    calls.push_back("enhanced " + std::to_string(state));
  }

  bool visible = true;
  WindowOperation::TweakPanelTarget target;
  std::vector<std::string> calls;
};

class EngineFollowUpsTest : public EngineScenarioTest {
 protected:
  // A request of the window snap for Alpha's front window, dragged from its starting frame.
  ResizeRepositionRequest snapRequest(std::int64_t type, std::uint64_t number) {
    const auto record = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
    ResizeRepositionRequest r;
    r.type = type;
    r.element = record->element;
    r.pid = alpha;
    r.number = record->windowID;
    r.resizeRepositionNumber = number;
    r.windowScreenRect = record->windowScreenRect;
    r.windowVisibleScreenRect = record->windowVisibleScreenRect;
    r.windowScreenID = record->windowScreenID;
    r.screenListArray = record->screenListArray;
    engine->windowOperationWindowSnapDict = {
        {"rect", WindowOperation::rectValue(kStart)},
        {"windowScreenID", PlistValue::integer(record->windowScreenID)},
        {"windowVisibleScreenRect", WindowOperation::rectValue(record->windowVisibleScreenRect)}};
    return r;
  }
};

TEST_F(EngineFollowUpsTest, QuickRepeatsOfAFittedHotKeyAlternateAndALaterPressFitsAgain) {
  FollowUpsScriptedFit fit;
  fit.answer = Rect(0, 25, 900, 804);
  engine->fit = &fit;
  const Rect half(0, 25, 714, 804);

  hotKey("Left");
  EXPECT_EQ(front(), fit.answer);
  ASSERT_TRUE(engine->resizeRepositionFitWindowDict().has_value());
  EXPECT_EQ(engine->resizeRepositionFitWindowDict()->resizeRepositionNumber, 4u);
  EXPECT_EQ(engine->resizeRepositionFitWindowDict()->rect, fit.answer);
  EXPECT_EQ(fit.shownIn, std::vector<Rect>{Rect(0, 25, 1440, 805)});
  rt.advance(1);
  hotKey("Left");  // the same press on the untouched window: the ordinary half, record cleared
  EXPECT_EQ(front(), half);
  EXPECT_FALSE(engine->resizeRepositionFitWindowDict().has_value());
  hotKey("Left");
  EXPECT_EQ(front(), fit.answer);
  EXPECT_EQ(fit.asked, 2);
  rt.advance(2.5);
  hotKey("Left");  // too late to count as a repeat: fitted again
  EXPECT_EQ(fit.asked, 3);
  EXPECT_EQ(front(), fit.answer);
  EXPECT_EQ(fit.closed, 4);  // every press closes the last tooltip first

  // Numbers without a free edge never fit, and clear the record.
  hotKey("Maximize");
  EXPECT_EQ(fit.asked, 3);
  EXPECT_FALSE(engine->resizeRepositionFitWindowDict().has_value());
  set("FlagWindowOperationFit", PlistValue::boolean(false));
  hotKey("Right");
  EXPECT_EQ(fit.asked, 3);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(EngineFollowUpsTest, AHotKeyStartsTheSplitAssistBeforeTheMoveAndShowsItAfterwards) {
  FollowUpsRecordingAssist assist;
  assist.frameNow = [this] { return front(); };
  engine->splitAssist = &assist;

  hotKey("Left");
  const std::vector<std::string> expected = {
      "reset", "snapFlag 0", "preShow (0, 0, 1440, 900) (0, 25, 1440, 805) window at (100, 100, 800, 600)",
      "window1 4 (0, 0, 0, 0) (0, 25, 714, 804) (0, 25, 714, 804) (0, 25, 1440, 804)", "window2 4 0 date"};
  EXPECT_EQ(assist.calls, expected);

  // The same place again: the window does not move, the assist is told so.
  assist.calls.clear();
  hotKey("Left");
  ASSERT_FALSE(assist.calls.empty());
  EXPECT_EQ(assist.calls.back(), "window2 4 0 no date");

  // Maximize has no place to offer the rest of the screen; a place switched off neither.
  assist.calls.clear();
  hotKey("Maximize");
  set("FlagWindowOperationHotKeyAssistWithRight", PlistValue::boolean(false));
  hotKey("Right");
  EXPECT_TRUE(assist.calls.empty());

  // A preset starts it when its identifier is listed; nothing starts it while its master switch is off.
  set("WindowOperationHotKeyAssistWithPresetItemList", PlistValue::array({PlistValue::integer(9)}));
  ResizeRepositionRequest preset = snapRequest(7, 0);
  preset.windowID = preset.number;
  preset.presetDict = PlistDictionary{{"presetAllID", PlistValue::integer(9)}, {"modeType", PlistValue::integer(0)},
                                      {"widthType", PlistValue::integer(1)},   {"widthValue", PlistValue::real(600)},
                                      {"heightType", PlistValue::integer(1)},  {"heightValue", PlistValue::real(400)}};
  ASSERT_TRUE(engine->resizeRepositionWindow(&preset));
  ASSERT_FALSE(assist.calls.empty());
  EXPECT_EQ(assist.calls.front(), "reset");
  EXPECT_EQ(assist.calls.back(), "window2 35 9 date");
  assist.calls.clear();
  assist.hotKeyAssist = false;
  hotKey("LeftThird");
  ASSERT_TRUE(engine->resizeRepositionWindow(&preset));
  EXPECT_TRUE(assist.calls.empty());
}

TEST_F(EngineFollowUpsTest, WhileTheSplitAssistRunsAHotKeyChoosesAmongItsPlaces) {
  FollowUpsRecordingAssist assist;
  assist.panelVisible = true;
  assist.accepted = 4;
  engine->splitAssist = &assist;
  model->runningWindowOperationAssist = true;

  hotKey("Left");
  hotKey("Right");                                       // means nothing to the assist
  engine->preResizeRepositionWindow(MenuItemSender{0});  // no operation at all
  EXPECT_EQ(assist.calls, (std::vector<std::string>{"pre 4", "pre 6"}));
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(front(), kStart);

  // A panel left open without a running assist is closed, then the operation runs.
  model->runningWindowOperationAssist = false;
  assist.hotKeyAssist = false;
  hotKey("Left");
  EXPECT_EQ(assist.calls.back(), "close");
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
}

TEST_F(EngineFollowUpsTest, ASnapPlacingIsRecordedFromTheDragStartAndHandedToTheAssistWhenItsPlaceAsks) {
  FollowUpsRecordingAssist assist;
  engine->splitAssist = &assist;
  const auto w = windows[0][0];
  // The user dragged the window before the snap placed it.
  desk().setWindowFrame(w, Rect(400, 300, 800, 600));
  ResizeRepositionRequest r = snapRequest(1, 4);
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
  EXPECT_EQ(r.afterWindowRect, Rect(0, 25, 714, 804));
  EXPECT_EQ(historyRect(w, "rect"), kStart);  // where the drag began, not where it was let go
  EXPECT_EQ(
      assist.calls,
      (std::vector<std::string>{"window1 4 (0, 0, 0, 0) (0, 25, 714, 804) (0, 25, 714, 804) (0, 25, 1440, 804)"}));

  // With the place's switch off nothing is handed over; a preset only when it is listed.
  assist.calls.clear();
  set("FlagWindowOperationWindowSnapAssistWithLeft", PlistValue::boolean(false));
  r = snapRequest(1, 4);
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  r = snapRequest(1, 35);
  r.presetDict = PlistDictionary{{"presetAllID", PlistValue::integer(7)},
                                 {"modeType", PlistValue::integer(0)},
                                 {"widthType", PlistValue::integer(1)},
                                 {"widthValue", PlistValue::real(600)}};
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_TRUE(assist.calls.empty());
  set("WindowOperationWindowSnapAssistWithPresetItemList", PlistValue::array({PlistValue::integer(7)}));
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  ASSERT_EQ(assist.calls.size(), 1u);
  EXPECT_EQ(assist.calls[0].rfind("window1 35 ", 0), 0u);

  // The snap placing is recorded even when the application refuses it: the drag moved the window.
  platform::sim::Behaviour refuse;
  refuse.refusePosition = true;
  refuse.refuseSize = true;
  desk().setBehaviour(alpha, refuse);
  desk().setWindowFrame(w, Rect(300, 200, 800, 600));
  r = snapRequest(1, 6);
  EXPECT_FALSE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(historyRect(w, "afterRect"), Rect(300, 200, 800, 600));
}

TEST_F(EngineFollowUpsTest, SlimAndPresetsPlacedByTheSnapKeepWhereTheWindowStoodBeforeTheDrag) {
  const auto w = windows[0][0];
  set("TagWindowOperationMaximizeSlimXPosition", PlistValue::integer(0));  // slim at the window's x
  desk().setWindowFrame(w, Rect(600, 300, 800, 600));                      // let go here
  ResizeRepositionRequest r = snapRequest(1, 80);
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(100, 25, 1072, 804));
  EXPECT_EQ(historyInt(w, "type"), 80);

  // A preset that sets only the size keeps the origin from before the drag.
  desk().setWindowFrame(w, Rect(600, 300, 800, 600));
  r = snapRequest(2, 35);
  r.presetDict = PlistDictionary{{"modeType", PlistValue::integer(0)},
                                 {"widthType", PlistValue::integer(1)},
                                 {"widthValue", PlistValue::real(600)},
                                 {"heightType", PlistValue::integer(1)},
                                 {"heightValue", PlistValue::real(400)}};
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(100, 100, 600, 400));
}

TEST_F(EngineFollowUpsTest, WithTheTweakOverlayShownOperationsActOnItsWindowAndKeepItInStep) {
  FollowUpsRecordingTweak tweak;
  engine->tweakOverlay = &tweak;
  const auto w = windows[0][1];  // not the focused window
  const Rect opened = frameOf(w);
  OperationWindowRecord record =
      *WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
  tweak.target.windowElement = desk().windowElement(w);
  tweak.target.pid = alpha;
  tweak.target.windowID = static_cast<std::int32_t>(w);
  tweak.target.screenListArray = record.screenListArray;
  tweak.target.screenRect = record.windowScreenRect;
  tweak.target.visibleScreenRect = record.windowVisibleScreenRect;
  tweak.target.screenID = record.windowScreenID;
  tweak.target.beforeWindowRect = opened;
  tweak.target.beforeScreenID = record.windowScreenID;
  // The desktop-windows overlay does not take calls while the tweak overlay shows.
  model->runningHotKeyCycleWindows = true;

  // The overlay's application has its enhanced interface on: the overlay turns it back on itself.
  auto& ax = platform::accessibility();
  ASSERT_EQ(ax.setAttributeValue(ax.createApplication(alpha), "AXEnhancedUserInterface", platform::AXValue(true)),
            platform::AXError::Success);
  hotKey("Left");
  EXPECT_EQ(frameOf(w), Rect(0, 25, 714, 804));
  EXPECT_EQ(front(), kStart);
  const std::vector<std::string> placed = {
      "enhanced 1", "undo 0", "type 4", "margin (0, 25, 1440, 804)", "manual 0", "change (0, 25, 714, 804) 0 1"};
  EXPECT_EQ(tweak.calls, placed);
  EXPECT_TRUE(history(w).empty());  // the overlay writes the history when it closes

  // Zoom means nothing on the overlay's window.
  hotKey("Zoom");
  EXPECT_EQ(beeps(), 1);

  // Restoring the initial frame goes back to where the window stood when the overlay opened.
  tweak.calls.clear();
  engine->preResizeRepositionWindow(NumberSender{111});
  EXPECT_EQ(frameOf(w), opened);
  EXPECT_EQ(tweak.calls, (std::vector<std::string>{"undo 0", "type 0", "margin (0, 25, 1440, 805)", "manual 0",
                                                   "change " + followUpsRectText(opened) + " 0 1"}));

  // The overlay's undo goes back to its record and hands over the record's type and mark.
  tweak.calls.clear();
  ResizeRepositionRequest undo;
  undo.type = 6;
  undo.windowRect = Rect(200, 200, 500, 400);
  undo.screenID = record.windowScreenID;
  undo.resizeRepositionType = 15;
  undo.manual = true;
  ASSERT_TRUE(engine->resizeRepositionWindow(&undo));
  EXPECT_EQ(frameOf(w), Rect(200, 200, 500, 400));
  ASSERT_EQ(tweak.calls.size(), 5u);
  EXPECT_EQ(tweak.calls[1], "type 15");
  EXPECT_EQ(tweak.calls[3], "manual 1");
  EXPECT_TRUE(history(w).empty());

  // Without the overlay the undo has no window to act on.
  tweak.visible = false;
  model->runningHotKeyCycleWindows = false;
  EXPECT_FALSE(engine->resizeRepositionWindow(&undo));
}

}  // namespace
