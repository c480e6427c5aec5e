#include <gtest/gtest.h>

#include "tests/features/window_operation/engine_scenario_fixture.h"

namespace {

using namespace window_operation_tests;

// The application's own zoom: the frame it chooses when its zoom button is pressed.
const Rect kZoomed(50, 40, 1000, 700);

// clang-format off
struct FamilyCase { const char* name; const char* hotKey; std::int64_t historyType; Rect frame; };
const FamilyCase kFamilies[] = {
    {"left half",                "Left",                   4,    Rect(0, 25, 714, 804)},
    {"top half",                 "Top",                    2,    Rect(0, 25, 1440, 396)},
    {"top-right quarter",        "TopRight",               3,    Rect(726, 25, 714, 396)},
    {"left third",               "LeftThird",              15,   Rect(0, 25, 472, 804)},
    {"left half, proportional",  "LeftProportionally",     204,  Rect(0, 159, 714, 536)},
    {"move to the left edge",    "MoveLeftEdge",           24,   Rect(0, 100, 800, 600)},
    {"move to the top-right",    "MoveTopRight",           103,  Rect(640, 25, 800, 600)},
    {"maximize",                 "Maximize",               10,   Rect(0, 25, 1440, 804)},
    {"maximize vertically",      "MaximizeVertical",       13,   Rect(100, 25, 800, 804)},
    {"maximize horizontally",    "MaximizeHorizontal",     14,   Rect(0, 100, 1440, 600)},
    {"maximize slim, centred",   "MaximizeSlim",           82,   Rect(184, 25, 1072, 804)},
    {"maximize proportionally",  "MaximizeProportionally", 210,  Rect(184, 25, 1072, 804)},
    {"zoom",                     "Zoom",                   12,   kZoomed},
    {"custom frame (Default)",   "Customize",              1020, Rect(240, 126, 960, 603)},
};
// clang-format on

TEST_F(EngineScenarioTest, EachFamilyPlacesTheFocusedWindowRecordsItAndRestoreBringsItBack) {
  const auto w = windows[0][0];
  desk().setActionHandler(desk().window(w)->zoomButton, "AXZoomWindow", [this, w] {
    desk().setWindowFrame(w, kZoomed);
    return platform::AXError::Success;
  });
  for (const FamilyCase& c : kFamilies) {
    SCOPED_TRACE(c.name);
    desk().setWindowFrame(w, kStart);
    {
      core::SemaphoreLock lock(model->semaphore_windowRectListDict());
      model->windowRectListDict().clear();
    }
    hotKey(c.hotKey);
    EXPECT_EQ(front(), c.frame);
    EXPECT_EQ(historyRect(w, "rect"), kStart);
    EXPECT_EQ(historyRect(w, "afterRect"), c.frame);
    EXPECT_EQ(historyInt(w, "type"), c.historyType);

    hotKey("Restore");
    EXPECT_EQ(front(), kStart);
    hotKey("Restore");  // and forward again
    EXPECT_EQ(front(), c.frame);
  }
  EXPECT_EQ(beeps(), 0);
}

TEST_F(EngineScenarioTest, HotKeyLeftThenRightContinuesTheChainAndRestoreCyclesThroughIt) {
  hotKey("Left");
  hotKey("Right");
  const auto w = windows[0][0];
  EXPECT_EQ(front(), Rect(726, 25, 714, 804));
  EXPECT_EQ(historyRect(w, "rect"), kStart);
  EXPECT_EQ(historyRect(w, "beforeRect"), Rect(0, 25, 714, 804));
  EXPECT_EQ(historyRect(w, "afterRect"), Rect(726, 25, 714, 804));
  EXPECT_EQ(historyInt(w, "type"), 6);
  EXPECT_EQ(historyInt(w, "beforeType"), 4);

  // Right half -> start -> left half -> right half -> start.
  const Rect cycle[] = {kStart, Rect(0, 25, 714, 804), Rect(726, 25, 714, 804), kStart};
  for (const Rect& expected : cycle) {
    hotKey("Restore");
    EXPECT_EQ(front(), expected);
  }
  EXPECT_EQ(beeps(), 0);
}

TEST_F(EngineScenarioTest, AManualMoveStartsANewChainAndRestoreGoesBackThroughIt) {
  const auto w = windows[0][0];
  ASSERT_TRUE(number(4));
  desk().setWindowFrame(w, Rect(300, 200, 500, 400));
  ASSERT_TRUE(number(6));
  EXPECT_EQ(historyRect(w, "rect"), Rect(300, 200, 500, 400));
  EXPECT_FALSE(history(w).count("beforeRect"));
}

TEST_F(EngineScenarioTest, RefusalsAnswerNoWithoutTouchingTheWindow) {
  EXPECT_FALSE(engine->resizeRepositionWindow(MenuItemSender{103}));  // no window recorded yet
  EXPECT_FALSE(number(0));
  ResizeRepositionRequest bad;
  bad.type = 8;
  EXPECT_FALSE(engine->resizeRepositionWindow(&bad));
  bad.type = 0;
  EXPECT_FALSE(engine->resizeRepositionWindow(&bad));

  desk().editWindow(windows[0][0], [](platform::sim::Window& win) { win.fullScreen = true; });
  hotKey("Left");
  EXPECT_EQ(beeps(), 1);
  desk().editWindow(windows[0][0], [](platform::sim::Window& win) { win.fullScreen = false; });

  // A key no longer held does nothing, and makes no sound.
  engine->preResizeRepositionWindow(HotKeySender{"Zentile.hotkey.windowOperationLeft", false});
  EXPECT_EQ(beeps(), 1);
  // The hub may take the key itself.
  engine->windowOperationControllerPre = [](const WindowOperation::OperationSender&) { return false; };
  hotKey("Left");
  EXPECT_EQ(front(), kStart);
  EXPECT_EQ(beeps(), 1);
  engine->windowOperationControllerPre = nullptr;

  // A number without a frame passes every check and moves nothing; a restore without history too.
  EXPECT_TRUE(number(45));
  EXPECT_TRUE(number(11));
  EXPECT_EQ(front(), kStart);
  EXPECT_TRUE(history(windows[0][0]).empty());
}

TEST_F(EngineScenarioTest, WhileTheDesktopWindowsOverlayIsOpenEveryCallGoesToIt) {
  struct CountingOverlay final : WindowOperation::DesktopWindowsOperations {
    bool resizeRepositionWindow(const WindowOperation::OperationSender&) override { return ++handed, true; }
    bool moveWindowBetweenDisplays(const WindowOperation::OperationSender&) override { return false; }
    int handed = 0;
  } overlay;
  int& handed = overlay.handed;
  engine->setDesktopWindows(engine->operationsMenuHooks, &overlay);
  model->runningHotKeyCycleWindows = true;
  EXPECT_TRUE(number(4));
  ResizeRepositionRequest r;
  r.type = 4;
  EXPECT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(front(), kStart);
  model->runningHotKeyCycleWindows = false;
  EXPECT_TRUE(number(4));
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
}

TEST_F(EngineScenarioTest, ASnapRequestForAFixedSizeWindowMovesItAndReportsTheFrame) {
  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(alpha, fixed);
  ResizeRepositionRequest r;
  r.type = 1;
  r.element = desk().windowElement(windows[0][0]);
  r.pid = alpha;
  r.number = static_cast<std::int32_t>(windows[0][0]);
  r.resizeRepositionNumber = 10;
  r.windowScreenRect = Rect(0, 0, 1440, 900);
  r.windowVisibleScreenRect = Rect(0, 25, 1440, 805);
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(320, 127, 800, 600));
  ASSERT_TRUE(r.afterWindowRect.has_value());
  EXPECT_EQ(*r.afterWindowRect, Rect(320, 127, 800, 600));
}

TEST_F(EngineScenarioTest, ARequestWithADegenerateVisibleFrameIsRefusedAndTheWindowKeepsItsFrame) {
  ResizeRepositionRequest r;
  r.type = 4;
  r.element = desk().windowElement(windows[0][0]);
  r.pid = alpha;
  r.number = static_cast<std::int32_t>(windows[0][0]);
  r.resizeRepositionNumber = 4;
  r.windowScreenRect = Rect(0, 0, 1440, 900);
  r.windowVisibleScreenRect = Rect(0, 25, 1440, 0);
  EXPECT_FALSE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), kStart);

  // The split assist's request with a given place gets the frame back.
  r.windowVisibleScreenRect = Rect(0, 25, 1440, 805);
  r.resizeRepositionRect = Rect(0, 25, 700, 400);
  EXPECT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(0, 25, 700, 400));
  ASSERT_TRUE(r.afterWindowRect.has_value());
  EXPECT_EQ(*r.afterWindowRect, Rect(0, 25, 700, 400));
}

TEST_F(EngineScenarioTest, WithTheMarginOnTheGridInsetsButMaximizeAndAdjacentCellsDoNot) {
  set("FlagWindowOperationMargin", PlistValue::boolean(true));
  set("WindowOperationMargin", PlistValue::real(10));
  ASSERT_TRUE(number(4));
  EXPECT_EQ(front(), Rect(10, 35, 704, 785));
  ASSERT_TRUE(number(44));
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
  ASSERT_TRUE(number(10));
  EXPECT_EQ(front(), Rect(0, 25, 1440, 804));
  set("FlagWindowOperationMarginExcludingMaximize", PlistValue::boolean(false));
  ASSERT_TRUE(number(10));
  EXPECT_EQ(front(), Rect(10, 35, 1420, 785));
  // A margin beyond the settings application's 100 is kept where the display holds it.
  set("WindowOperationMargin", PlistValue::real(120));
  ASSERT_TRUE(number(10));
  EXPECT_EQ(front(), Rect(120, 145, 1200, 565));
}

TEST_F(EngineScenarioTest, ApplicationsThatClampOrRefuseSizes) {
  // Clamped: a minimum width larger than the half; the size is asked twice, then the window is
  // placed at the half's edge with the size it kept, inside the visible frame.
  platform::sim::Behaviour clamp;
  clamp.minSize = {900, 0};
  desk().setBehaviour(alpha, clamp);
  log().clear();
  ASSERT_TRUE(number(6));
  EXPECT_EQ(front(), Rect(540, 25, 900, 804));
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(540, 25, 900, 804));
  int sizeWrites = 0;
  for (const auto& t : log().writesAndWaits()) sizeWrites += t.rfind("AXSize", 0) == 0 ? 1 : 0;
  EXPECT_EQ(sizeWrites, 2);  // asked once more, never again

  // Refused: every write fails, the engine answers no (the hot key beeps) and the history stays.
  platform::sim::Behaviour refuse;
  refuse.refusePosition = true;
  refuse.refuseSize = true;
  desk().setBehaviour(alpha, refuse);
  const PlistDictionary before = history(windows[0][0]);
  hotKey("Left");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(front(), Rect(540, 25, 900, 804));
  EXPECT_EQ(history(windows[0][0]), before);
  // A refused restore leaves the history as it was too.
  hotKey("Restore");
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(history(windows[0][0]), before);

  // Not resizable: the window keeps its size and moves to the place.
  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(alpha, fixed);
  desk().setWindowFrame(windows[0][0], kStart);
  model->windowIsResizableDict().clear();
  ASSERT_TRUE(number(10));
  EXPECT_EQ(front(), Rect(320, 127, 800, 600));
}

TEST_F(EngineScenarioTest, RestoreAcrossDisplaysReturnsTheWindowToItsFormerDisplay) {
  // Beta 1 sits on the second display; it is maximized there, then dragged to the primary.
  const auto w = windows[1][0];
  desk().activateApp(beta);
  rt.drain();
  const Rect start = frameOf(w);
  ASSERT_TRUE(number(10));
  const Rect maximized = frameOf(w);
  EXPECT_EQ(maximized.origin.x, 1440);
  desk().setWindowFrame(w, Rect(200, 150, 600, 400));
  desk().moveWindowToSpace(w, desk().currentSpace(0));
  rt.drain();
  // The record is of the second display; the restore goes back to where the chain began.
  ASSERT_TRUE(number(11));
  EXPECT_EQ(frameOf(w), start);
  EXPECT_TRUE(desk().window(w)->spaces.count(desk().currentSpace(1)));
}

TEST_F(EngineScenarioTest, RestoreOntoADisconnectedDisplayStaysOnTheCurrentOne) {
  const auto w = windows[1][0];
  desk().activateApp(beta);
  rt.drain();
  ASSERT_TRUE(number(4));
  // The record's start is on the second display; that display goes away and the window with it.
  desk().removeDisplay(desk().displays().at(1).displayId);
  desk().setWindowFrame(w, Rect(200, 150, 600, 400));
  rt.drain();
  // The start (1540, 100) 900 x 700 lies off the remaining display: it keeps its size at the
  // top-left corner of the visible frame.
  ASSERT_TRUE(number(11));
  EXPECT_EQ(frameOf(w), Rect(0, 25, 900, 700));
}

TEST_F(EngineScenarioTest, APresetPlacesTheWindowOnItsOwnOrTheNamedDisplayAndRestoreBringsItBack) {
  ResizeRepositionRequest r;
  r.type = 7;
  r.element = desk().windowElement(windows[0][0]);
  r.pid = alpha;
  r.windowID = static_cast<std::int32_t>(windows[0][0]);
  r.windowScreenRect = Rect(0, 0, 1440, 900);
  r.windowVisibleScreenRect = Rect(0, 25, 1440, 805);
  r.windowScreenID = static_cast<std::int32_t>(desk().displays().at(0).displayId);
  r.screenListArray = engine->windowOperationWindowDict() ? engine->windowOperationWindowDict()->screenListArray
                                                          : std::vector<WindowOperation::ScreenRecord>{};
  // Half the width and height, centred, with a fixed history type.
  r.presetDict = PlistDictionary{{"modeType", PlistValue::integer(0)},
                                 {"transformType", PlistValue::integer(0)},
                                 {"variableType", PlistValue::boolean(false)},
                                 {"xType", PlistValue::integer(5)},
                                 {"yType", PlistValue::integer(5)},
                                 {"widthType", PlistValue::integer(3)},
                                 {"widthValue", PlistValue::real(50)},
                                 {"heightType", PlistValue::integer(3)},
                                 {"heightValue", PlistValue::real(50)}};
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(360, 226, 720, 402));
  EXPECT_EQ(historyInt(windows[0][0], "type"), 35);
  ASSERT_TRUE(number(11));
  EXPECT_EQ(front(), kStart);

  // A separator (negative mode) applies nothing and records nothing.
  const PlistDictionary before = history(windows[0][0]);
  (*r.presetDict)["modeType"] = PlistValue::integer(-1);
  EXPECT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), kStart);
  EXPECT_EQ(history(windows[0][0]), before);
}

TEST_F(EngineScenarioTest, APresetNamingTheSecondDisplayPutsTheWindowThereAndRemembersTheFirst) {
  const auto record = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
  ASSERT_TRUE(record.has_value());
  ResizeRepositionRequest r;
  r.type = 7;
  r.element = record->element;
  r.pid = alpha;
  r.windowID = record->windowID;
  r.windowScreenRect = record->windowScreenRect;
  r.windowVisibleScreenRect = record->windowVisibleScreenRect;
  r.windowScreenID = record->windowScreenID;
  r.isSeparateSpaces = record->isSeparateSpaces;
  r.screenListArray = record->screenListArray;
  r.presetDict = PlistDictionary{{"modeType", PlistValue::integer(0)},     {"variableType", PlistValue::boolean(false)},
                                 {"xType", PlistValue::integer(5)},        {"yType", PlistValue::integer(5)},
                                 {"widthType", PlistValue::integer(1)},    {"widthValue", PlistValue::real(1000)},
                                 {"heightType", PlistValue::integer(1)},   {"heightValue", PlistValue::real(500)},
                                 {"displayNumber", PlistValue::integer(2)}};
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(1900, 122, 1000, 500));  // centred in (1440, -155) 1920 x 1055
  PlistDictionary memory;
  {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    memory = model->moveDisplayWindowRectListDict().at(std::to_string(windows[0][0])).toDictionary();
  }
  EXPECT_EQ(WindowOperation::recordRect(memory, "rect" + std::to_string(record->windowScreenID)), kStart);
  // A third display does not exist: the frame is laid out on the window's own display.
  (*r.presetDict)["displayNumber"] = PlistValue::integer(3);
  desk().setWindowFrame(windows[0][0], kStart);
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front(), Rect(220, 177, 1000, 500));
}

TEST_F(EngineScenarioTest, ZoomPressesTheZoomButtonADisabledOneDoesNothingARefusedPressBeeps) {
  int zooms = 0;
  const auto button = desk().window(windows[0][0])->zoomButton;
  ASSERT_FALSE(button.isNull());
  desk().setActionHandler(button, "AXZoomWindow", [&zooms] {
    ++zooms;
    return platform::AXError::Success;
  });
  hotKey("Zoom");
  EXPECT_EQ(zooms, 1);
  EXPECT_EQ(beeps(), 0);
  desk().setActionHandler(button, "AXZoomWindow", [] { return platform::AXError::CannotComplete; });
  hotKey("Zoom");
  EXPECT_EQ(beeps(), 1);
  desk().editElement(button, [](platform::sim::Element& e) { e.attributes["AXEnabled"] = platform::AXValue(false); });
  hotKey("Zoom");
  EXPECT_EQ(zooms, 1);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(EngineScenarioTest, TheEnhancedInterfaceIsOffForTheWriteAndOnAgainAfterwards) {
  platform::sim::Behaviour lossy;
  lossy.ignoreWritesWhileEnhancedUI = true;
  desk().setBehaviour(alpha, lossy);
  auto& ax = platform::accessibility();
  const auto app = ax.createApplication(alpha);
  ASSERT_EQ(ax.setAttributeValue(app, "AXEnhancedUserInterface", platform::AXValue(true)), platform::AXError::Success);
  ASSERT_TRUE(number(4));
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
  platform::AXValue on;
  ASSERT_EQ(ax.copyAttributeValue(app, "AXEnhancedUserInterface", on), platform::AXError::Success);
  EXPECT_EQ(on.boolean(), true);
}

TEST_F(EngineScenarioTest, TheFirstWindowOfATwoWindowOperationIsRemembered) {
  ResizeRepositionRequest r;
  r.type = 5;
  r.element = desk().windowElement(windows[0][0]);
  r.pid = alpha;
  r.number = static_cast<std::int32_t>(windows[0][0]);
  r.resizeRepositionNumber = 4;
  r.windowScreenRect = Rect(0, 0, 1440, 900);
  r.windowVisibleScreenRect = Rect(0, 25, 1440, 805);
  r.window1 = true;
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  const PlistDictionary first = engine->resizeReposition2Window1Dict();
  EXPECT_EQ(first.at("number").toInt(), static_cast<std::int64_t>(windows[0][0]));
  EXPECT_EQ(first.at("type").toInt(), 4);
  EXPECT_EQ(WindowOperation::recordRect(first, "rect"), Rect(0, 25, 714, 804));
  // The second window leaves it as it was.
  r.element = desk().windowElement(windows[0][1]);
  r.number = static_cast<std::int32_t>(windows[0][1]);
  r.resizeRepositionNumber = 6;
  r.window1 = false;
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(engine->resizeReposition2Window1Dict(), first);
}

}  // namespace
