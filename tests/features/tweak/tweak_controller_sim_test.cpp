// The tweak overlay with the real engine on the two-display scene (Alpha 1 at (100, 100, 800, 600)
// in front, the primary's visible frame (0, 25, 1440, 805)): the hot key opens it over the focused
// window and takes the keyboard; keys step the window; Return and Escape close it, give the keyboard
// back and enter the result into the restore history; undo and redo go through the engine; a
// window that refuses a size keeps the edge the step meant to keep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>

#include "core/operations/operation_numbers.h"
#include "features/tweak/geometry/tweak_grid.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "platform/keys.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_events.h"
#include "platform/sim/sim_ui_services.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/gesture_tooltip_panel.h"

namespace window_operation_tests {
namespace {

using platform::Event;

class TweakControllerSimTest : public EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    model->orvanLaunched.store(true);
    tweak = std::make_unique<tweak::WindowOperationTweakController>(*model, *prefs);
    tweak->setEngine(engine.get());
    engine->tweakOverlay = tweak.get();
    engine->displayMoveTweakOverlay = tweak.get();
    tweak->awakeFromOrvan();
    rt.drain();
  }
  void TearDown() override {
    engine->tweakOverlay = nullptr;
    engine->displayMoveTweakOverlay = nullptr;
    tweak.reset();
    EngineScenarioTest::TearDown();
  }
  platform::sim::SimEvents& events() { return *static_cast<platform::sim::SimEvents*>(desk().backend().events); }
  void open() {
    ASSERT_TRUE(platform::hotKeys().hotKeyWithIdentifier("Zentile.hotkey.windowOperationTweak").has_value());
    tweak->showWindowOperationTweakView(tweak::TweakHotKeySender{"Zentile.hotkey.windowOperationTweak", true});
    rt.drain();
  }
  // A key typed while the overlay is open, through the keyboard it took.
  void key(std::uint16_t code, platform::ModifierFlags flags = 0) {
    events().injectKey(code, true, flags);
    rt.drain();
    events().injectKey(code, false, flags);
    rt.drain();
  }
  bool shown() { return tweak->windowOperationTweakPanel()->isVisible(); }
  std::unique_ptr<tweak::WindowOperationTweakController> tweak;
};

TEST_F(TweakControllerSimTest, KeysStepTheWindowAndReturnCommitsTheResultAndGivesTheKeyboardBack) {
  open();
  ASSERT_TRUE(shown());
  EXPECT_TRUE(events().keyboardGrabbed());
  EXPECT_EQ(tweak->target().beforeWindowRect, kStart);
  // The view covers the primary display: y up from its bottom (900 - 700 = 200).
  EXPECT_EQ(tweak->view().windowRect, Rect(100, 200, 800, 600));
  EXPECT_EQ(tweak->view().dockOrientation, 2);

  for (int i = 0; i < 4; ++i) key(platform::kVK_RightArrow);
  key(platform::kVK_DownArrow, platform::kModifierShift);
  key(platform::kVK_DownArrow, platform::kModifierShift);
  EXPECT_EQ(front(), Rect(104, 120, 800, 600));
  key(platform::kVK_ANSI_L);                             // the right edge one point out
  key(platform::kVK_ANSI_J, platform::kModifierOption);  // top and bottom one point out
  EXPECT_EQ(front(), Rect(104, 119, 801, 602));
  EXPECT_EQ(history(windows[0][0]), PlistDictionary{}) << "nothing recorded while open";

  key(platform::kVK_Return);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(events().keyboardGrabbed());
  EXPECT_EQ(historyRect(windows[0][0], "rect"), kStart);
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(104, 119, 801, 602));
  EXPECT_TRUE(history(windows[0][0])["afterManual"].toBool());
  EXPECT_EQ(historyInt(windows[0][0], "type"), 20) << "a free frame touching no edge";

  // The engine's restore now brings the frame from before the tweak back.
  EXPECT_TRUE(number(MyMethod::kOperationRestore));
  EXPECT_EQ(front(), kStart);
}

TEST_F(TweakControllerSimTest, EscapeClosesLikeReturnAndTheHotKeyTogglesTheOverlay) {
  open();
  key(platform::kVK_LeftArrow);
  tweak->showWindowOperationTweakView(tweak::TweakHotKeySender{"Zentile.hotkey.windowOperationTweak", true});
  EXPECT_FALSE(shown()) << "the hot key again closes it";
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(99, 100, 800, 600));

  open();
  EXPECT_EQ(tweak->target().beforeWindowRect, Rect(99, 100, 800, 600));
  key(platform::kVK_UpArrow);
  key(platform::kVK_Escape);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(events().keyboardGrabbed());
  EXPECT_EQ(front(), Rect(99, 99, 800, 600)) << "Escape keeps the step, as Return does";
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(99, 99, 800, 600));
  EXPECT_EQ(historyRect(windows[0][0], "rect"), kStart) << "the record goes on from the first tweak";

  // Closed without a change: no record is touched.
  const PlistDictionary before = history(windows[0][0]);
  open();
  key(platform::kVK_Return);
  EXPECT_EQ(history(windows[0][0]), before);
}

TEST_F(TweakControllerSimTest, APressInAnotherWindowClosesTheOverlayAndGivesTheKeyboardBack) {
  open();
  key(platform::kVK_RightArrow);
  events().injectClick(platform::Point{1700, 400});  // on Beta 1, on the right display
  rt.drain();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(events().keyboardGrabbed());
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(101, 100, 800, 600)) << "committed as any close is";
  // The monitors went with the overlay: a later press changes nothing.
  events().injectClick(platform::Point{1700, 400});
  rt.drain();
  EXPECT_FALSE(shown());
}

TEST_F(TweakControllerSimTest, UndoAndRedoGoThroughTheEngineAndAHeldKeyIsOneStep) {
  open();
  key(platform::kVK_RightArrow);
  // A held key: the first press and its repeats make one undo step.
  events().injectKey(platform::kVK_DownArrow, true);
  rt.drain();
  for (int i = 0; i < 3; ++i) {
    Event repeat = Event::keyboard(platform::kVK_DownArrow, true);
    repeat.isARepeat = true;
    repeat.timestamp = 10.0 + i;
    EXPECT_TRUE(tweak->keyDownInWOTweakPanel(repeat));
  }
  events().injectKey(platform::kVK_DownArrow, false);
  rt.drain();
  EXPECT_EQ(front(), Rect(101, 104, 800, 600));

  tweak->undo();
  rt.drain();
  EXPECT_EQ(front(), Rect(101, 100, 800, 600)) << "the repeats go with their press";
  tweak->undo();
  rt.drain();
  EXPECT_EQ(front(), kStart);
  EXPECT_FALSE(tweak->undoManager().canUndo());
  tweak->redo();
  rt.drain();
  EXPECT_EQ(front(), Rect(101, 100, 800, 600));
  ASSERT_TRUE(tweak->undoManager().canRedo());
  tweak->redo();
  rt.drain();
  EXPECT_EQ(front(), Rect(101, 104, 800, 600));
  key(platform::kVK_Return);
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(101, 104, 800, 600));
}

TEST_F(TweakControllerSimTest, TheOverlayClosesWhenItsWindowGoes) {
  open();
  ASSERT_TRUE(shown());
  desk().closeWindow(windows[0][0]);
  rt.drain();
  EXPECT_FALSE(shown()) << "no overlay over a window that is gone";
  EXPECT_FALSE(events().keyboardGrabbed());
  // The next opening, on the application's other window, is an ordinary one.
  desk().focusWindow(windows[0][1]);
  rt.drain();
  open();
  EXPECT_TRUE(shown());
  key(platform::kVK_Escape);
  EXPECT_FALSE(shown());
}

TEST_F(TweakControllerSimTest, TheEngineActsOnTheOverlaysWindowWhileItIsOpen) {
  open();
  key(platform::kVK_RightArrow);
  // An operation by number: the overlay's window, not the focused one, and its type is kept.
  ASSERT_TRUE(number(MyMethod::kOperationLeft));
  EXPECT_EQ(front().origin, (platform::Point{0, 25}));
  EXPECT_EQ(tweak->target().windowRect, front());
  EXPECT_EQ(tweak->target().resizeRepositionType, MyMethod::kOperationLeft);
  // Option-Command-Z: the frame the overlay opened on.
  key(platform::kVK_ANSI_Z, platform::kModifierOption | platform::kModifierCommand);
  EXPECT_EQ(front(), kStart);
  // F: the next display, the overlay going with the window.
  const std::int32_t first = tweak->target().screenID;
  key(platform::kVK_ANSI_F);
  EXPECT_GE(front().origin.x, 1440);
  EXPECT_NE(tweak->target().screenID, first);
  EXPECT_EQ(tweak->windowOperationTweakPanel()->frame().origin.x, 1440) << "the panel covers the new display";
  key(platform::kVK_Return);
  {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    EXPECT_EQ(model->moveDisplayWindowRectListDict().count(std::to_string(windows[0][0])), 1u);
  }
  EXPECT_EQ(historyInt(windows[0][0], "afterScreenID"), tweak->target().screenID);
}

TEST_F(TweakControllerSimTest, TheGridHotKeyOpensGridModeWhereTheCountKeysWriteTheGridSize) {
  ASSERT_TRUE(platform::hotKeys().hotKeyWithIdentifier("Zentile.hotkey.windowOperationGrid").has_value());
  tweak->showWindowOperationTweakView(tweak::TweakHotKeySender{"Zentile.hotkey.windowOperationGrid", true});
  ASSERT_TRUE(shown());
  EXPECT_TRUE(tweak->gridButtonState());
  EXPECT_TRUE(tweak->view().gridMode);
  // Q one column more, S one row fewer, written as the steppers would.
  key(platform::kVK_ANSI_Q);
  key(platform::kVK_ANSI_S);
  EXPECT_EQ(prefs->WindowOperationTweakGridWidth(), 7);
  EXPECT_EQ(prefs->WindowOperationTweakGridHeight(), 3);
  EXPECT_EQ(store->storedObject("WindowOperationTweakGridWidth").toInt(), 7);
  // In grid mode an arrow steps onto the next cell's left edge: seven columns over the grid area.
  key(platform::kVK_RightArrow);
  const auto& widths = *tweak->view().gridWidthArray;
  ASSERT_EQ(widths.size(), 7u);
  EXPECT_EQ(front().origin.x,
            tweak::gridStops(tweak->view().gridScreenRect.origin.x, widths, tweak->view().gridPadding).L(1))
      << front();
  // 2 puts it on the second column, all rows.
  key(platform::kVK_ANSI_2);
  {
    const auto stops = tweak::gridStops(tweak->view().gridScreenRect.origin.x, widths, tweak->view().gridPadding);
    EXPECT_EQ(front().origin.x, stops.L(1));
    EXPECT_EQ(front().size.width, stops.E(1) - stops.L(1));
    EXPECT_EQ(front().size.height, tweak->view().gridScreenRect.size.height);
  }
  EXPECT_TRUE(tweak->gridCountPanel().panel().isVisible());
  EXPECT_EQ(tweak->gridCountPanel().view().heightTextField->text(), "3") << "the count panel follows";
  // The count keys stop where the panel's steppers stop: ten columns, one row.
  for (int i = 0; i < 12; ++i) key(platform::kVK_ANSI_Q);
  for (int i = 0; i < 5; ++i) key(platform::kVK_ANSI_S);
  EXPECT_EQ(prefs->WindowOperationTweakGridWidth(), 10);
  EXPECT_EQ(prefs->WindowOperationTweakGridHeight(), 1);
  EXPECT_EQ(tweak->gridCountPanel().view().widthStepper->value(), 10) << "the count panel shows the grid's count";
  // The first Space ends the grid mode the overlay opened in, the second leaves grid mode; the
  // arrows then step by points, and the count keys mean nothing.
  key(platform::kVK_Space);
  EXPECT_TRUE(tweak->gridButtonState());
  EXPECT_FALSE(tweak->view().gridMode);
  key(platform::kVK_Space);
  EXPECT_FALSE(tweak->gridButtonState());
  const Rect inGrid = front();
  EXPECT_FALSE(tweak->keyDownInWOTweakPanel(Event::keyboard(platform::kVK_ANSI_Q, true)));
  key(platform::kVK_RightArrow);
  EXPECT_EQ(front(), Rect(inGrid.origin.x + 1, inGrid.origin.y, inGrid.size.width, inGrid.size.height));
  key(platform::kVK_Return);
  // A number opens the normal overlay, the menu's grid item the grid mode.
  tweak->showWindowOperationTweakView(false);
  EXPECT_FALSE(tweak->gridButtonState());
  key(platform::kVK_Escape);
  engine->setWindowOperationWindowDict(std::nullopt);
  tweak->showWindowOperationTweakViewFromMenu(127);
  ASSERT_TRUE(shown()) << "without the menu's window, the focused one";
  EXPECT_TRUE(tweak->gridButtonState());
  key(platform::kVK_Escape);
}

// Where nothing composites the screen the grid is opaque: it shows each display as it was when the
// grid covered it, not a plain fill. A step on the same display unmarks the other grids' hovered cell.
TEST_F(TweakControllerSimTest, AnOpaqueGridShowsTheScreenUnderItAndAStepUnmarksTheOtherGridsCell) {
  platform::sim::simUiServices(desk()).setTranslucentWindowsAvailable(false);
  tweak->showWindowOperationTweakView(tweak::TweakHotKeySender{"Zentile.hotkey.windowOperationGrid", true});
  ASSERT_TRUE(shown());
  tweak->view().display();
  auto named = [](const tweak::WOTweakPanelView& v, const std::string& name) {
    for (const auto& l : v.rootLayer().sublayers())
      if (l->name() == name) return true;
    return false;
  };
  EXPECT_FALSE(tweak->view().screenPicture.isNull());
  EXPECT_TRUE(named(tweak->view(), "gridScreenPicture"));
  EXPECT_FALSE(named(tweak->view(), "gridBackground"));
  ASSERT_EQ(tweak->backgroundViews().size(), 1u);
  tweak::WOTweakPanelView& other = *tweak->backgroundViews()[0];
  other.display();
  EXPECT_FALSE(other.screenPicture.isNull()) << "the other display's grid shows that display";
  EXPECT_TRUE(named(other, "gridScreenPicture"));

  const Rect g = other.gridScreenRect;
  other.gridMouseMoved(platform::Point{g.origin.x + 20, g.origin.y + 20});
  ASSERT_FALSE(platform::rectIsEmpty(other.moveRect)) << "the other grid marks the hovered cell";
  key(platform::kVK_RightArrow);
  EXPECT_TRUE(platform::rectIsEmpty(other.moveRect));
  key(platform::kVK_Escape);

  // Out of grid mode, no picture is kept.
  platform::sim::simUiServices(desk()).setTranslucentWindowsAvailable(true);
  tweak->showWindowOperationTweakView(tweak::TweakHotKeySender{"Zentile.hotkey.windowOperationGrid", true});
  EXPECT_TRUE(tweak->view().screenPicture.isNull()) << "a compositor shows the screen through the grid";
  key(platform::kVK_Escape);
}

TEST_F(TweakControllerSimTest, CommandStepsJumpToOtherWindowsEdgesAndADragPutsTheWindowOnCells) {
  open();
  ASSERT_TRUE(shown());
  // Behind Alpha 1 on the primary: Alpha 2 (150 to 850), Beta 2 (200 to 800), Gamma 2 (300 to 940).
  ASSERT_TRUE(tweak->view().leftRectArray.has_value());
  EXPECT_FALSE(tweak->view().leftRectArray->empty());
  // The nearest line ahead of a move right: Gamma 2's right edge, 40 points past the right edge.
  key(platform::kVK_RightArrow, platform::kModifierCommand);
  EXPECT_EQ(front(), Rect(140, 100, 800, 600));
  // From there on to the next line ahead.
  key(platform::kVK_RightArrow, platform::kModifierCommand);
  EXPECT_GT(front().origin.x, 140);

  // Grid mode, and a drag over the first two cells of the top row (view coordinates, y up).
  key(platform::kVK_Space);
  ASSERT_TRUE(tweak->gridButtonState());
  tweak::WOTweakPanelView& v = tweak->view();
  v.display();
  ASSERT_TRUE(v.showGrid);
  const Rect g = v.gridScreenRect;
  const std::vector<double> w = *v.gridWidthArray;  // copies: the close clears the view
  const std::vector<double> h = *v.gridHeightArray;
  const double padding = v.gridPadding;
  const double y = g.maxY() - h[0] / 2;
  v.gridMouseDown(platform::Point{g.minX() + w[0] / 2, y});
  v.gridMouseDragged(platform::Point{g.minX() + w[0] + 1 + w[1] / 2, y});
  v.gridMouseUp(platform::Point{g.minX() + w[0] + 1 + w[1] / 2, y});
  rt.drain();
  EXPECT_FALSE(shown()) << "a drag in grid mode commits and closes";
  // The cells in accessibility coordinates: the grid area's top-left corner, two columns less the
  // padding at their inner edge, one row.
  const tweak::GridStops columns = tweak::gridStops(0, w, padding);
  EXPECT_EQ(front().origin.x, g.minX());
  EXPECT_EQ(front().origin.y, 900 - g.maxY());
  EXPECT_EQ(front().size.width, columns.E(1) - columns.L(0));
}

TEST_F(TweakControllerSimTest, OpenedOnTheDesktopWindowsSelectionItHandsTheWindowBackWhenItCloses) {
  model->runningHotKeyCycleWindows.store(true);
  // No selection to hand over: the beep, nothing opens.
  const int beepsBefore = beeps();
  tweak->showWindowOperationTweakView(true);
  EXPECT_FALSE(shown());
  EXPECT_EQ(beeps(), beepsBefore + 1);

  // The overlay's selection: Alpha 1, as the desktop-windows overlay builds its record.
  const auto selection = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
  ASSERT_TRUE(selection);
  // The overlay's side, as the tweak reaches it: the selection it hands over, what it is given back.
  struct HandingOverlay final : tweak::TweakDesktopWindows {
    std::optional<WindowOperation::OperationWindowRecord> takeSelectionForTweak() override { return selection; }
    void takeBackFromTweak(std::uint32_t id, const Rect& r, std::int32_t screen) override {
      givenBack.push_back(std::to_string(id) + " " + std::to_string(int(r.origin.x)) + " " + std::to_string(screen));
    }
    bool panelVisibleForTweak() const override { return false; }
    bool hasPanelForTweak(std::uint32_t) const override { return false; }
    std::optional<WindowOperation::OperationWindowRecord> selection;
    std::vector<std::string> givenBack;
  } overlay;
  overlay.selection = selection;
  const std::vector<std::string>& givenBack = overlay.givenBack;
  tweak->setDesktopWindows(&overlay);
  tweak->showWindowOperationTweakView(false);
  ASSERT_TRUE(shown());
  EXPECT_TRUE(tweak->windowOperationTweakDesktopWindowsFlag());
  EXPECT_FALSE(tweak->gridButtonState()) << "the number says the mode";
  key(platform::kVK_RightArrow);
  key(platform::kVK_Return);
  EXPECT_EQ(givenBack, (std::vector<std::string>{std::to_string(windows[0][0]) + " 101 -1"}));
  EXPECT_FALSE(tweak->windowOperationTweakDesktopWindowsFlag());
  tweak->setDesktopWindows(nullptr);
}

TEST_F(TweakControllerSimTest, AWindowThatRefusesTheSizeKeepsTheEdgeTheStepKept) {
  platform::sim::Behaviour minimum;
  minimum.minSize = platform::Size{800, 0};
  desk().setBehaviour(alpha, minimum);
  open();
  key(platform::kVK_ANSI_H);  // the left edge in: the right edge is to stay at 900
  EXPECT_EQ(front(), kStart) << "the application keeps its width, so the window stays put";
  key(platform::kVK_ANSI_O, platform::kModifierOption);  // both side edges in, the centre kept
  EXPECT_EQ(front(), kStart);
  key(platform::kVK_Return);
}

TEST_F(TweakControllerSimTest, EdgeKeysOfAWindowSizedInCellsStepByTheCell) {
  // Cells of 7 x 2 above a base of 2 x 2, as a terminal sizes itself: 800 x 600 is a whole number of them.
  platform::sim::Behaviour cells;
  cells.minSize = platform::Size{2, 2};
  cells.sizeIncrement = platform::Size{7, 2};
  desk().setBehaviour(alpha, cells);
  open();
  ASSERT_TRUE(shown());
  EXPECT_EQ(tweak->target().resizeIncrement, (platform::Size{7, 2}));
  struct Step {
    std::uint16_t key;
    Rect after;
  } steps[] = {
      {platform::kVK_ANSI_L, Rect(100, 100, 807, 600)},  // the right edge a cell out
      {platform::kVK_ANSI_Y, Rect(93, 100, 814, 600)},   // the left edge a cell out
      {platform::kVK_ANSI_H, Rect(100, 100, 807, 600)},  // and back in
      {platform::kVK_ANSI_O, Rect(100, 100, 800, 600)},  // the right edge a cell in
      {platform::kVK_ANSI_J, Rect(100, 100, 800, 602)},  // the bottom edge a cell out
      {platform::kVK_ANSI_I, Rect(100, 98, 800, 604)},   // the top edge a cell out
  };
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(front(), s.after) << s.key;
  }
  // Moves still go by points.
  key(platform::kVK_RightArrow);
  EXPECT_EQ(front(), Rect(101, 98, 800, 604));
  key(platform::kVK_Return);
}

TEST_F(TweakControllerSimTest, EdgeKeysMeanNothingOnAWindowThatCannotBeResized) {
  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(alpha, fixed);
  open();
  ASSERT_TRUE(shown());
  EXPECT_FALSE(tweak->target().isResizable);
  EXPECT_FALSE(tweak->keyDownInWOTweakPanel(Event::keyboard(platform::kVK_ANSI_L, true)));
  EXPECT_TRUE(tweak->keyDownInWOTweakPanel(Event::keyboard(platform::kVK_LeftArrow, true)));
  EXPECT_EQ(front(), Rect(99, 100, 800, 600));
  EXPECT_FALSE(tweak->keyDownInWOTweakPanel(Event::keyboard(platform::kVK_Tab, true)));
  key(platform::kVK_Return);
}

// Draws `gesture` with the right button held from the window's middle (view coordinates, y up),
// 30 points a stroke and a tenth of a second apart, then releases the button.
void drawTweakGesture(tweak::WOTweakPanelView& v, const std::string& gesture, double* clock) {
  platform::Point p{v.windowRect.midX(), v.windowRect.midY()};
  v.rightMouseDown(p, ui::kRightMouseButton);
  for (char c : gesture) {
    for (int i = 0; i < 3; ++i) {
      p.x += c == 'R' ? 10.5 : c == 'L' ? -10.5 : 0;
      p.y += c == 'U' ? 10.5 : c == 'D' ? -10.5 : 0;
      *clock += 0.1;
      v.rightMouseDragged(p, *clock, ui::kRightMouseButton);
    }
  }
  *clock += 0.1;
  v.rightMouseUp(p, *clock, 0);
}

TEST_F(TweakControllerSimTest, RightButtonGesturesUndoRedoAndRunTheirOperations) {
  set("FlagWindowOperationTweakMouseGesture", PlistValue::boolean(true));
  int menus = 0;
  engine->popUpWindowOperationTweakContextMenu = [&](QMenu&, QPoint) { ++menus; };
  open();
  ASSERT_TRUE(shown());
  tweak::WOTweakPanelView& v = tweak->view();
  ASSERT_TRUE(v.enableMouseGesture) << "the setting reaches the view at opening";
  double clock = 100;

  const int beepsBefore = beeps();
  drawTweakGesture(v, "DUDL", &clock);
  EXPECT_EQ(beeps(), beepsBefore + 1) << "nothing to undo";
  key(platform::kVK_RightArrow);
  key(platform::kVK_RightArrow);
  ASSERT_EQ(front(), Rect(102, 100, 800, 600));
  drawTweakGesture(v, "DUDL", &clock);
  EXPECT_EQ(front(), Rect(101, 100, 800, 600)) << "undo takes back the last step";
  drawTweakGesture(v, "DUDL", &clock);
  EXPECT_EQ(front(), kStart);
  drawTweakGesture(v, "DUDR", &clock);
  EXPECT_EQ(front(), Rect(101, 100, 800, 600)) << "and redo does it again";
  EXPECT_TRUE(v.mouseGestureString().isEmpty());

  // The tooltip shows the gesture as it is drawn (its words come from the string table).
  EXPECT_TRUE(tweak->gestureTooltip().text().contains(QString::fromUtf8(": ↓↑↓→")))
      << tweak->gestureTooltip().text().toStdString();
  // The release table's operations: ↑ maximises in the working area, as one undo step.
  drawTweakGesture(v, "U", &clock);
  EXPECT_EQ(front(), Rect(0, 25, 1440, 804));
  EXPECT_EQ(tweak->view().windowRect.size.width, 1440) << "the overlay follows the window";
  drawTweakGesture(v, "DUDL", &clock);
  EXPECT_EQ(front(), Rect(101, 100, 800, 600));
  const int beepsNow = beeps();
  drawTweakGesture(v, "LRLR", &clock);  // bound to nothing
  EXPECT_EQ(front(), Rect(101, 100, 800, 600));
  EXPECT_EQ(beeps(), beepsNow);
  drawTweakGesture(v, "RL", &clock);
  EXPECT_EQ(beeps(), beepsNow + 1) << "the grid fit needs grid mode";

  // A right click without a stroke opens the context menu at the release, not at the press.
  v.rightMouseDown(platform::Point{300, 300}, ui::kRightMouseButton);
  EXPECT_EQ(menus, 0);
  v.rightMouseDragged(platform::Point{304, 300}, clock += 0.1, ui::kRightMouseButton);
  v.rightMouseUp(platform::Point{304, 300}, clock += 0.1, 0);
  EXPECT_EQ(menus, 1);
  // A release 5 s after the last stroke performs nothing.
  platform::Point p{v.windowRect.midX(), v.windowRect.midY()};
  v.rightMouseDown(p, ui::kRightMouseButton);
  v.rightMouseDragged(platform::Point{p.x, p.y + 20}, clock += 0.1, ui::kRightMouseButton);
  v.rightMouseUp(platform::Point{p.x, p.y + 20}, clock += 5.0, 0);
  EXPECT_EQ(front(), Rect(101, 100, 800, 600));
  EXPECT_EQ(menus, 1);

  // The left button pressed while the right is held: alone it toggles grid mode, after ↑ it centres.
  v.rightMouseDown(p, ui::kRightMouseButton);
  v.gridMouseDown(p, ui::kLeftMouseButton | ui::kRightMouseButton);
  EXPECT_TRUE(tweak->gridButtonState());
  v.gridMouseUp(p);
  v.rightMouseUp(p, clock += 0.1, 0);
  EXPECT_EQ(menus, 1) << "that right release is no click";
  drawTweakGesture(v, "RL", &clock);
  const Rect fitted = front();
  EXPECT_NE(fitted, Rect(101, 100, 800, 600)) << "in grid mode →← fits the window to the grid";
  EXPECT_GE(fitted.minX(), 0);
  EXPECT_LE(fitted.maxY(), 25 + 805);
  drawTweakGesture(v, "DUDL", &clock);
  EXPECT_EQ(front(), Rect(101, 100, 800, 600)) << "the fit is one undo step";

  // ↓ closes the overlay, which commits.
  drawTweakGesture(v, "D", &clock);
  rt.drain();
  EXPECT_FALSE(shown());
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(101, 100, 800, 600));
}

TEST_F(TweakControllerSimTest, WithGesturesOffTheRightPressOpensTheMenuAndStrokesDoNothing) {
  int menus = 0;
  engine->popUpWindowOperationTweakContextMenu = [&](QMenu&, QPoint) { ++menus; };
  open();
  tweak::WOTweakPanelView& v = tweak->view();
  ASSERT_FALSE(v.enableMouseGesture);
  key(platform::kVK_RightArrow);
  double clock = 50;
  drawTweakGesture(v, "DUDL", &clock);
  EXPECT_EQ(menus, 1) << "at the press";
  EXPECT_EQ(front(), Rect(101, 100, 800, 600));
  EXPECT_TRUE(shown());
}

TEST_F(TweakControllerSimTest, ARightButtonHoldShowsTheControlPanelWhoseButtonsStepTheWindow) {
  set("FlagWindowOperationTweakMouseGesture", PlistValue::boolean(true));
  // No alignment lines: a hold never pauses on one.
  set("FlagWindowOperationTweakAlignmentEdgeAssist", PlistValue::boolean(false));
  int menus = 0;
  engine->popUpWindowOperationTweakContextMenu = [&](QMenu&, QPoint) { ++menus; };
  open();
  tweak::WOTweakPanelView& v = tweak->view();
  tweak::WOTweakControlPanel& c = tweak->controlPanel();
  using B = tweak::TweakControlButton;
  ASSERT_FALSE(c.panel().isVisible()) << "an opening does not show it";
  // Held near the display's bottom-left corner: placed under the pointer, kept in the visible frame.
  v.rightMouseDown(platform::Point{5, 5}, ui::kRightMouseButton);
  rt.advance(2.0);
  ASSERT_TRUE(c.panel().isVisible());
  const Rect placed = c.panel().frame();
  EXPECT_EQ(placed.origin, (platform::Point{0, 900 - 830})) << placed << ": above the Dock, at the left edge";
  v.rightMouseUp(platform::Point{5, 5}, 200, 0);
  EXPECT_EQ(menus, 0) << "the hold's release is no click";
  // A press that moves before the long-press time is no hold.
  c.panel().orderOut();
  v.rightMouseDown(platform::Point{300, 300}, ui::kRightMouseButton);
  v.rightMouseDragged(platform::Point{300, 290}, 201, ui::kRightMouseButton);
  rt.advance(2.0);
  EXPECT_FALSE(c.panel().isVisible());
  v.rightMouseUp(platform::Point{300, 290}, 202, 0);
  v.rightMouseDown(platform::Point{5, 5}, ui::kRightMouseButton);
  rt.advance(2.0);
  v.rightMouseUp(platform::Point{5, 5}, 210, 0);
  ASSERT_TRUE(c.panel().isVisible());

  // A click steps a point, a right click ten; with Alternate an edge button moves both edges.
  c.button(B::Right).click();
  EXPECT_EQ(front(), Rect(101, 100, 800, 600));
  tweak->rightMouseClickInMyButton(c.button(B::Right), false);
  EXPECT_EQ(front(), Rect(111, 100, 800, 600));
  c.alternate().setChecked(true);
  tweak->rightMouseClickInMyButton(c.button(B::LeftWidthIncrease), false);
  EXPECT_EQ(front(), Rect(101, 100, 820, 600));
  c.alternate().setChecked(false);

  // A held right click repeats; the hold is one undo step.
  for (int i = 0; i < 3; ++i) {
    tweak->rightMouseClickInMyButton(c.button(B::Right), true);
    rt.advance(0.1);
  }
  EXPECT_EQ(front(), Rect(131, 100, 820, 600));
  rt.advance(1.0);
  tweak->undo();
  EXPECT_EQ(front(), Rect(101, 100, 820, 600));
  // Outside grid mode the grid button's right click does nothing and is switched off.
  tweak->rightMouseClickInMyButton(c.button(B::Grid), false);
  EXPECT_EQ(front(), Rect(101, 100, 820, 600));
  EXPECT_FALSE(c.button(B::Grid).rightMouseClickEnable());
  // The grid button switches grid mode, and the move buttons' right click goes off with it.
  c.button(B::Grid).click();
  EXPECT_TRUE(tweak->gridButtonState());
  EXPECT_TRUE(c.button(B::Grid).isChecked());
  EXPECT_FALSE(c.button(B::Right).rightMouseClickEnable());
  EXPECT_FALSE(c.jump().isEnabled());

  // A left click on the overlay closes the control panel first; a Control-click opens the menu.
  c.button(B::Grid).click();
  rt.advance(1.0);
  v.gridMouseDown(platform::Point{600, 500});
  v.gridMouseUp(platform::Point{602, 500});
  EXPECT_FALSE(c.panel().isVisible());
  EXPECT_TRUE(shown());
  v.controlMouseDown(platform::Point{600, 500});
  EXPECT_EQ(menus, 1);
  v.rightMouseDown(platform::Point{5, 5}, ui::kRightMouseButton);
  rt.advance(2.0);
  v.rightMouseUp(platform::Point{5, 5}, 220, 0);
  ASSERT_TRUE(c.panel().isVisible());
  key(platform::kVK_Return);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(c.panel().isVisible()) << "it goes with the overlay";
  // Open again: the next click closes the overlay itself, and commits.
  open();
  key(platform::kVK_LeftArrow);
  rt.advance(1.0);
  v.gridMouseDown(platform::Point{600, 500});
  v.gridMouseUp(platform::Point{600, 500});
  rt.drain();
  EXPECT_FALSE(shown());
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(100, 100, 820, 600));
}

TEST_F(TweakControllerSimTest, WhenTheOverlaysDisplayGoesItFollowsTheWindowOrCommitsAndCloses) {
  open();
  ASSERT_EQ(desk().displays().size(), 2u);
  const std::uint32_t primary = desk().displays()[0].displayId, second = desk().displays()[1].displayId;
  // To the second display while open: the overlay goes with the window, a background panel covers
  // the primary.
  ASSERT_TRUE(engine->moveWindowBetweenDisplays(NumberSender{1}));
  rt.drain();
  ASSERT_EQ(tweak->target().screenID, static_cast<std::int32_t>(second));
  EXPECT_EQ(tweak->backgroundViews().size(), 1u);
  const Rect there = front();
  ASSERT_GE(there.origin.x, 1440);

  // The second display goes, and the window manager puts the window on the primary.
  desk().removeDisplay(second);
  desk().setWindowFrame(windows[0][0], Rect(200, 150, 800, 600));
  rt.drain();
  tweak->windowOperationTweakDidChangeScreen(platform::screens().screens());
  ASSERT_TRUE(shown());
  EXPECT_EQ(tweak->target().screenID, static_cast<std::int32_t>(primary));
  EXPECT_EQ(tweak->view().windowRect, Rect(200, 150, 800, 600)) << "view coordinates on the primary";
  EXPECT_TRUE(tweak->backgroundViews().empty()) << "no other display is left";
  key(platform::kVK_RightArrow);
  EXPECT_EQ(front(), Rect(201, 150, 800, 600)) << "steps go on there";

  // Where no display holds the window any more, the overlay commits and closes.
  const std::uint32_t again = desk().addDisplay(Rect(1440, 0, 1920, 1080));
  rt.drain();
  tweak->windowOperationTweakDidChangeScreen(platform::screens().screens());
  ASSERT_TRUE(engine->moveWindowBetweenDisplays(NumberSender{1}));
  rt.drain();
  ASSERT_EQ(tweak->target().screenID, static_cast<std::int32_t>(again));
  const Rect moved = front();
  desk().removeDisplay(again);
  rt.drain();
  tweak->windowOperationTweakDidChangeScreen(platform::screens().screens());
  EXPECT_FALSE(shown());
  EXPECT_FALSE(events().keyboardGrabbed());
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), moved);
  // A screen change with no overlay open does nothing.
  tweak->windowOperationTweakDidChangeScreen(platform::screens().screens());
  EXPECT_FALSE(shown());
}

TEST_F(TweakControllerSimTest, TheOverlayTakesTheFocusBackButAModalWindowClosesIt) {
  open();
  ASSERT_TRUE(shown());
  QApplication::processEvents();
  ASSERT_TRUE(tweak->panel().isKeyWindow());
  // Another window of Zentile's takes the focus: a moment later the overlay has it again.
  QWidget other;
  other.setGeometry(50, 50, 200, 100);
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  ASSERT_FALSE(tweak->panel().isKeyWindow());
  rt.advance(0.2);
  QApplication::processEvents();
  EXPECT_TRUE(tweak->panel().isKeyWindow());
  key(platform::kVK_RightArrow);
  EXPECT_EQ(front(), Rect(101, 100, 800, 600)) << "the keys go on working";

  // Lost again at once: left alone, as a window fighting for the focus would make them swap.
  other.activateWindow();
  QApplication::processEvents();
  rt.advance(0.2);
  QApplication::processEvents();
  EXPECT_FALSE(tweak->panel().isKeyWindow());
  EXPECT_TRUE(shown());

  // A modal window keeps the focus: the overlay commits and closes.
  rt.advance(1.0);
  QDialog modal;
  modal.setModal(true);
  modal.show();
  modal.activateWindow();
  tweak->panel().makeKeyWindow();
  QApplication::processEvents();
  modal.activateWindow();
  QApplication::processEvents();
  rt.advance(0.2);
  QApplication::processEvents();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(events().keyboardGrabbed());
  EXPECT_EQ(historyRect(windows[0][0], "afterRect"), Rect(101, 100, 800, 600));
}

TEST_F(TweakControllerSimTest, ASystemColourChangeRedrawsTheOpenOverlayInTheNewAppearance) {
  open();
  ASSERT_FALSE(tweak->view().darkModeFlag);
  tweak->view().display();
  const int passes = tweak->view().passCount();
  platform::sim::simUiServices(desk()).setAppearance({.dark = true, .accentColor = 0xFFFF9500});
  tweak->windowOperationTweakDidChangeSystemColors();
  tweak->view().display();
  EXPECT_TRUE(tweak->view().darkModeFlag);
  EXPECT_EQ(tweak->view().accentColor, QColor::fromRgba(0xFFFF9500));
  EXPECT_GT(tweak->view().passCount(), passes);
}
}  // namespace
}  // namespace window_operation_tests
