// The window snap on the simulated desktop: a press on Alpha's front window, drag steps that move
// it as the window manager would, and the release, all through the engine's handlers.
#include <gtest/gtest.h>

#include "tests/features/window_operation/snap/window_snap_drag_fixture.h"

namespace {

using namespace window_snap_tests;

TEST_F(WindowSnapDragTest, AMoveToASideOrTheTopPlacesTheWindowOnRelease) {
  struct Case {
    const char* name;
    Point to;
    int edge;
    std::uint64_t number;  // the operation the same place's hot key runs; 0: the window stays where dropped
  } cases[] = {
      {"left side", {0, 450}, 1, 4},
      {"top side", {700, 0}, 3, 10},
      {"top-left corner", {0, 0}, 5, 1},
      {"right side of the primary, shared with the second display", {1439, 450}, 2, 6},
      {"mid-screen", {700, 450}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    desk().setWindowFrame(win(), kStart);
    // Where the hot key of the same operation puts the window.
    Rect expected;
    if (c.number != 0) {
      ASSERT_TRUE(number(c.number));
      expected = front();
      desk().setWindowFrame(win(), kStart);
    }
    press({300, 110});
    EXPECT_EQ(engine->windowOperationWindowSnapWindowID(), static_cast<std::uint32_t>(win()));
    dragTo({320, 130});
    EXPECT_TRUE(engine->windowOperationWindowSnapFlag());
    dragTo(c.to);
    rt.advance(0.25);  // past the dwell at a side shared with another display
    EXPECT_EQ(edge(), c.edge);
    const Rect dropped = front();
    if (c.number) {
      EXPECT_NE(expected, dropped);
    }
    releaseAt(c.to);
    EXPECT_EQ(front(), c.number ? expected : dropped);
    EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
    EXPECT_TRUE(engine->windowOperationWindowSnapDict.load().empty());
    EXPECT_EQ(edge(), 0);
  }
  EXPECT_EQ(beeps(), 0);
}

// A window whose application refuses to be placed: the drop at the left side leaves it where the
// drag left it, beeps once and says in the log which window the snap could not place.
TEST_F(WindowSnapDragTest, ADropWhosePlacementIsRefusedBeepsAndIsLogged) {
  platform::sim::Behaviour refuse;
  refuse.refusePosition = true;
  refuse.refuseSize = true;
  desk().setBehaviour(alpha, refuse);
  desk().setWindowFrame(win(), kStart);
  zentile_test::LogCapture log("zentile.features.window_operation");
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  rt.advance(0.25);
  ASSERT_EQ(edge(), 1);
  const Rect dropped = front();
  releaseAt({0, 450});
  rt.advance(0.5);
  rt.drain();
  EXPECT_EQ(front(), dropped);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(log.count("the snap could not place window " + std::to_string(win())), 1) << log.text();
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
}

// The preview comes up at the window's size around the pointer, fades in and grows into the left
// half, glides on to the top-left quarter without fading, fades out off the sides, and the release
// leaves the window exactly where the preview stood.
TEST_F(WindowSnapDragTest, ThePreviewGlidesToEachTargetAndTheReleaseLandsOnIt) {
  auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
  press({300, 110});
  dragTo({320, 130});
  EXPECT_EQ(snap->previewPanel(), nullptr) << "no target yet";
  dragTo({0, 450});
  ASSERT_EQ(edge(), 1);
  WindowOperation::SnapPreviewPanel* preview = snap->previewPanel();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->alpha(), 0);
  EXPECT_EQ(preview->frame().size, platform::rectIntersection(front(), Rect(0, 25, 1440, 875)).size)
      << "it starts as a copy of the window's part below the menu bar";
  EXPECT_EQ(MyMethod::convertRectFlipped(preview->frame()).origin.x, 0) << "held inside the display";
  rt.advance(0.125);
  EXPECT_GT(preview->alpha(), 0.5);
  EXPECT_LT(preview->alpha(), 1);
  rt.advance(1.5);
  EXPECT_EQ(preview->alpha(), 1);
  EXPECT_FALSE(preview->animating());
  const Rect leftHalf = MyMethod::convertRectFlipped(preview->frame());
  EXPECT_EQ(leftHalf.origin, (platform::Point{0, 25}));
  EXPECT_LT(leftHalf.size.width, 721);

  dragTo({0, 0});
  ASSERT_EQ(edge(), 5);
  EXPECT_EQ(preview->alpha(), 1) << "a visible preview glides without fading";
  EXPECT_EQ(MyMethod::convertRectFlipped(preview->frame()), leftHalf) << "from where it stood";
  rt.advance(1.5);
  const Rect quarter = MyMethod::convertRectFlipped(preview->frame());
  EXPECT_EQ(quarter.size.width, leftHalf.size.width);
  EXPECT_LT(quarter.size.height, leftHalf.size.height / 2 + 1);

  dragTo({700, 450});
  EXPECT_EQ(edge(), 0);
  EXPECT_TRUE(preview->fadingOut());
  rt.advance(0.1);
  EXPECT_TRUE(preview->isVisible());
  rt.advance(0.1);
  EXPECT_FALSE(preview->isVisible()) << "gone after its 0.15 s fade";

  dragTo({0, 0});
  rt.advance(1.5);
  EXPECT_EQ(MyMethod::convertRectFlipped(preview->frame()), quarter);
  releaseAt({0, 0});
  EXPECT_EQ(front(), quarter);
  rt.advance(0.3);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(beeps(), 0);
}

// With fit to neighbours the left half stops at the window lying at the right: the preview shows
// it, marks the fitted right edge, and the release puts the window there. Leaving the side and
// coming back at once turns the fit off for that target; the next target gained turns it on.
TEST_F(WindowSnapDragTest, FitToNeighboursStopsThePreviewAndTheWindowAtTheNextWindow) {
  WindowOperation::WindowOperationFit fit(*model, *prefs,
                                          [] { return std::optional<WindowOperation::FitWindowRecord>(); });
  engine->fit = &fit;
  set("FlagWindowOperationFit", PlistValue::boolean(true));
  desk().setWindowFrame(windows[2][1], Rect(300, 250, 500, 400));
  desk().setWindowFrame(windows[1][1], Rect(1000, 25, 440, 804));
  auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  rt.advance(1.5);
  WindowOperation::SnapPreviewPanel* preview = snap->previewPanel();
  ASSERT_NE(preview, nullptr);
  const Rect fitted = MyMethod::convertRectFlipped(preview->frame());
  EXPECT_EQ(fitted.origin, (platform::Point{0, 25}));
  EXPECT_GT(fitted.maxX(), 980);
  EXPECT_LE(fitted.maxX(), 1000) << "stops at the neighbour";
  EXPECT_EQ(preview->view().fitMask(), ui::SnapPreviewView::kFitRight);

  dragTo({700, 450});
  dragTo({0, 452});
  rt.advance(1.5);
  EXPECT_LT(MyMethod::convertRectFlipped(preview->frame()).maxX(), 721) << "back at once: the plain half";
  EXPECT_EQ(preview->view().fitMask(), 0);

  dragTo({700, 450});
  dragTo({0, 452});
  rt.advance(1.5);
  EXPECT_EQ(MyMethod::convertRectFlipped(preview->frame()), fitted) << "the next target fits again";
  releaseAt({0, 452});
  EXPECT_EQ(front(), fitted);
  engine->fit = nullptr;
  EXPECT_EQ(beeps(), 0);
}

// The left side assigned the snap bar with three items: the bar comes up along the side with its
// first item under the pointer and fades in, and the preview shows that item's frame; once the
// pointer moves along the bar it selects the item under it, and the release applies that one.
TEST_F(WindowSnapDragTest, ASideAssignedTheSnapBarAppliesTheItemUnderThePointer) {
  core::setLocalizationTable(
      {{"rightString_windowOperationTitle", "Right"}, {"leftString_windowOperationTitle", "Left"}});
  set("WindowOperationWindowSnapLeftEdge", PlistValue::integer(500));
  set("WindowOperationWindowSnapLeftEdgeSnapBarList",
      PlistValue::array({PlistValue::integer(103), PlistValue::integer(101), PlistValue::integer(104)}));
  ASSERT_TRUE(number(4));
  const Rect leftHalf = front();
  ASSERT_TRUE(number(6));
  const Rect rightHalf = front();
  desk().setWindowFrame(win(), kStart);
  auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  ASSERT_EQ(edge(), 1);
  WindowOperation::SnapBarPanel* bar = snap->barPanel();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->alpha(), 0) << "a bar on a fresh target fades in";
  const Rect panel = bar->model().panelRect();
  EXPECT_EQ(panel.origin.x, -1) << "along the left side";
  EXPECT_FALSE(bar->model().horizontal());
  EXPECT_EQ(bar->model().items().size(), 3u);
  EXPECT_EQ(bar->selectedTag(), 103) << "the first item comes up under the pointer";
  rt.advance(0.3);
  EXPECT_EQ(bar->alpha(), 1);
  rt.advance(1.5);
  EXPECT_EQ(MyMethod::convertRectFlipped(snap->previewPanel()->frame()), leftHalf);
  ASSERT_TRUE(bar->tooltipVisible()) << "a tooltip names the selected item";
  const Rect tip = bar->tooltipFrame();
  EXPECT_GT(tip.origin.x, panel.origin.x + panel.size.width) << "beside the bar, away from the edge";

  // Down the bar to its last item, off the side's zone but over the bar: the right half.
  const Rect last = bar->model().items().back().frame;
  const double topOfBar = 900 - (panel.origin.y + panel.size.height);
  dragTo({30, topOfBar + last.origin.y + last.size.height / 2});
  EXPECT_EQ(edge(), 1);
  EXPECT_EQ(bar->selectedTag(), 104);
  EXPECT_LT(bar->tooltipFrame().origin.y, tip.origin.y) << "the tooltip follows the selection down";
  ASSERT_TRUE(bar->view().mouseBar()) << "the mouse bar marks the pointer";
  set("FlagWindowOperationWindowSnapBarShowMouseBar", PlistValue::boolean(false));
  dragTo({31, topOfBar + last.origin.y + last.size.height / 2});
  EXPECT_FALSE(bar->view().mouseBar()) << "switched off, it goes at once";
  rt.advance(1.5);
  EXPECT_EQ(MyMethod::convertRectFlipped(snap->previewPanel()->frame()), rightHalf);
  releaseAt({30, topOfBar + last.origin.y + last.size.height / 2});
  EXPECT_EQ(front(), rightHalf);
  rt.advance(0.3);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(bar->tooltipVisible());
  EXPECT_EQ(beeps(), 0);
  core::resetLocalizationTable();
}

// On a system before macOS 11 the bar the drag shows takes that system's smaller items.
TEST_F(WindowSnapDragTest, OnASystemBeforeMacOS11TheSnapBarTakesItsSmallerItems) {
  const std::int32_t version = MyMethod::systemVersion();
  MyMethod::setSystemVersion(15);
  set("WindowOperationWindowSnapLeftEdge", PlistValue::integer(500));
  set("WindowOperationWindowSnapLeftEdgeSnapBarList",
      PlistValue::array({PlistValue::integer(103), PlistValue::integer(101), PlistValue::integer(104)}));
  auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  WindowOperation::SnapBarPanel* bar = snap->barPanel();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  // A column of three 41 x 37 items with margins 5 across and 6 along.
  EXPECT_EQ(bar->model().panelRect().size, (platform::Size{51, 123}));
  releaseAt({0, 450});
  MyMethod::setSystemVersion(version);
}

// A bar offering a preset first: the preset's title in the tooltip and its frame in the preview.
// Off the side but near the bar, the bar stays with nothing selected and fades with the distance;
// back on it the item under the pointer is selected again and the release applies the preset. Far
// from the bar it goes. The direction setting turns the column to start at the bottom.
TEST_F(WindowSnapDragTest, TheSnapBarStaysNearItsSideAndCarriesPresets) {
  platform::PlistDictionary preset;
  preset["presetAllID"] = PlistValue::integer(42);
  preset["title"] = PlistValue::string("Centre");
  preset["modeType"] = PlistValue::integer(0);
  for (const char* k : {"xType", "yType"}) preset[k] = PlistValue::integer(5);
  for (const char* k : {"widthType", "heightType"}) preset[k] = PlistValue::integer(3);
  preset["widthValue"] = PlistValue::real(50);
  preset["heightValue"] = PlistValue::real(50);
  model->windowOperationPresetDict()["all"] = PlistValue::array({PlistValue::dictionary(preset)});
  set("WindowOperationWindowSnapLeftEdge", PlistValue::integer(500));
  set("WindowOperationWindowSnapLeftEdgeSnapBarList",
      PlistValue::array({PlistValue::integer(10000042), PlistValue::integer(-1), PlistValue::integer(103)}));
  set("TagWindowOperationWindowSnapBarLeftEdgeLayout", PlistValue::integer(4));
  desk().setWindowFrame(win(), kStart);
  auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  WindowOperation::SnapBarPanel* bar = snap->barPanel();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->model().start(), WindowOperation::SnapBarStart::BottomLeft) << "bottom to top";
  EXPECT_EQ(bar->selectedTag(), 10000042) << "the preset comes first";
  EXPECT_EQ(bar->model().separators().size(), 1u);
  rt.advance(1.5);
  ASSERT_TRUE(bar->tooltipVisible());
  EXPECT_EQ(bar->tooltipView()->shownTitle(), "Centre");
  const Rect previewed = MyMethod::convertRectFlipped(snap->previewPanel()->frame());

  // Off the side, 26 pt right of the bar: it stays, fading, with nothing selected.
  dragTo({80, 450});
  EXPECT_EQ(edge(), 0);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_NEAR(bar->alpha(), 1 - 0.8 * 26 / 55, 1e-6);
  EXPECT_EQ(bar->selectedTag(), 0);
  // Back over it.
  dragTo({30, 450});
  EXPECT_EQ(edge(), 1);
  EXPECT_EQ(bar->alpha(), 1);
  EXPECT_EQ(bar->selectedTag(), 10000042);
  rt.advance(1.5);
  EXPECT_EQ(MyMethod::convertRectFlipped(snap->previewPanel()->frame()), previewed);
  releaseAt({30, 450});
  EXPECT_EQ(front(), previewed) << "the preset, where the preview showed it";

  // Far from the bar it goes, and a release there applies nothing.
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  rt.advance(0.5);
  dragTo({200, 450});
  rt.advance(0.3);
  EXPECT_FALSE(bar->isVisible());
  const Rect dropped = front();
  releaseAt({200, 450});
  EXPECT_EQ(front(), dropped);
  EXPECT_EQ(beeps(), 0);
}

// A window placed by an operation gets its earlier size back at the first step of a drag away, at
// its top-left corner; the next drag restores nothing and drops the remembered frame. Windows the
// user resized after the operation, or dragged with Shift held, keep their size.
TEST_F(WindowSnapDragTest, DraggingASnappedWindowAwayGivesItsEarlierSizeBack) {
  struct Case {
    const char* name;
    bool resizedAfter;
    bool shift;
    bool restored;
  } cases[] = {
      {"placed in the left half", false, false, true},
      {"resized by the user afterwards", true, false, false},
      {"Shift held", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    desk().setWindowFrame(win(), kStart);
    ASSERT_TRUE(number(4));
    Rect half = front();
    if (c.resizedAfter) {
      // Its left side, the one the left half holds to, pulled in.
      half.origin.x += 50;
      half.size.width -= 50;
      desk().setWindowFrame(win(), half);
    }
    if (c.shift) input().injectFlags(platform::kModifierShift);
    rt.drain();
    press({half.origin.x + 100, half.origin.y + 10});
    dragKeepingSize({half.origin.x + 130, half.origin.y + 40});
    const Rect dragged = front();
    EXPECT_EQ(dragged.size, c.restored ? kStart.size : half.size);
    if (c.restored) {
      EXPECT_TRUE(MyMethod::pointInRectInclusive(dragged, Point{half.origin.x + 130, half.origin.y + 40}));
      EXPECT_EQ(historyRect(win(), "snapRect").size, half.size) << "the snapped frame is remembered";
    }
    releaseAt({half.origin.x + 300, half.origin.y + 240});
    input().injectFlags(0);
    rt.drain();
    EXPECT_TRUE(history(win())["snapRestore"].toBool()) << "the drag marks the record either way";

    // A second drag finds the mark: nothing changes, the remembered frame goes.
    const Rect second = front();
    press({second.origin.x + 100, second.origin.y + 10});
    dragKeepingSize({second.origin.x + 140, second.origin.y + 30});
    EXPECT_EQ(front().size, second.size);
    EXPECT_EQ(history(win()).count("snapRect"), 0u);
    releaseAt({second.origin.x + 300, second.origin.y + 240});
  }
  EXPECT_EQ(beeps(), 0);
}

TEST_F(WindowSnapDragTest, ShiftPressedDuringTheDragKeepsTheWindowWhereItIsDropped) {
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  EXPECT_EQ(edge(), 1);
  input().injectFlags(platform::kModifierShift);
  rt.drain();  // the modifier monitor looks again at once
  EXPECT_EQ(edge(), 0);
  const Rect dropped = front();
  releaseAt({0, 450});
  EXPECT_EQ(front(), dropped);

  // Shift let go before the release: the side counts again.
  input().injectFlags(0);
  rt.drain();
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  input().injectFlags(platform::kModifierShift);
  rt.drain();
  input().injectFlags(0);
  rt.drain();
  EXPECT_EQ(edge(), 1);
}

// A busy window manager moves the window only after the drag's last step was heard: every step
// finds the window where it was pressed, and the release, heard once the manager is done, is the
// step that finds it at the left side. It places the window there unless Shift was held at the
// release (the keys the release carries, whatever the keyboard holds by then).
TEST_F(WindowSnapDragTest, AWindowTheManagerMovedAfterTheLastStepSnapsAtTheRelease) {
  ASSERT_TRUE(number(4));
  const Rect half = front();
  struct Case {
    const char* name;
    platform::ModifierFlags flags;
    bool snaps;
  } cases[] = {{"no keys", 0, true}, {"Shift held at the release", platform::kModifierShift, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    desk().setWindowFrame(win(), kStart);
    press({300, 110});
    for (const Point to : {Point{200, 300}, Point{0, 450}}) {
      input().injectMove(to);
      rt.drain();
      step(EventType::LeftMouseDragged, to);
    }
    EXPECT_FALSE(engine->windowOperationWindowSnapFlag()) << "no step saw the window move";
    const Rect dropped = MyMethod::offsetRect(kStart, true, -300, 340);
    desk().setWindowFrame(win(), dropped);
    input().inject(Event::mouse(EventType::LeftMouseUp, {0, 450}));
    rt.drain();
    Event up = Event::mouse(EventType::LeftMouseUp, {0, 450});
    up.windowNumber = static_cast<std::uint32_t>(win());
    up.timestamp = rt.uptime();
    up.modifierFlags = c.flags;
    engine->windowOperationWindowSnapLeftMouseUp(win(), up);
    rt.advance(1);
    EXPECT_EQ(front(), c.snaps ? half : dropped);
    EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
    EXPECT_TRUE(engine->windowOperationWindowSnapDict.load().empty());
  }
  // A click that moved nothing starts nothing.
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  releaseAt({300, 110});
  EXPECT_EQ(front(), kStart);
  EXPECT_EQ(beeps(), 0);
}

// The Function key pressed with the window at the primary's left side moves it to the neighbouring
// Space at once: from the first desktop round to the last one, or, without cycling, the move waits
// armed until the key is let go. Pressed away from the sides, the key arms nothing.
TEST_F(WindowSnapDragTest, TheFunctionKeyAtALeftSideMovesToTheNeighbouringSpace) {
  desk().addSpace(0);
  const platform::SpaceId last = desk().addSpace(0);
  const platform::SpaceId first = desk().currentSpace(0);
  struct Case {
    const char* name;
    bool cycle;
    Point keyAt;  // where the key goes down; the drag then goes on to the left side
    platform::SpaceId after;
    bool armed;
  } cases[] = {
      {"round to the last desktop", true, {0, 450}, last, false},
      {"no cycling: waits armed", false, {0, 450}, first, true},
      {"pressed mid-screen", true, {700, 450}, first, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set("FlagWindowOperationWindowSnapMoveSpaceCycle", PlistValue::boolean(c.cycle));
    desk().setWindowFrame(win(), kStart);
    press({300, 110});
    dragTo({320, 130});
    dragTo(c.keyAt);
    input().injectFlags(platform::kModifierFunction);
    rt.drain();
    dragTo({0, 452});
    rt.advance(1);
    EXPECT_EQ(desk().currentSpace(0), c.after);
    EXPECT_EQ(engine->snapState.windowOperationWindowSnapMoveSpaceFlag, c.armed);
    input().injectFlags(0);
    rt.drain();
    EXPECT_FALSE(engine->snapState.windowOperationWindowSnapMoveSpaceFlag) << "the key let go disarms";
    releaseAt({0, 452});
    if (desk().currentSpace(0) != first) {
      ASSERT_TRUE(MyMethod::hotKeyMoveSpace(1, false, false));
      rt.advance(1);
    }
  }
  EXPECT_EQ(beeps(), 0);
}

// A window pushed against the top of the primary (no display above it, separate Spaces) holds the
// pointer one point below the top for the set delay, so that Mission Control stays shut and the top
// remains the target; after the delay the pointer may reach the top. Leaving the top side and coming
// back starts a new delay; without the switch the pointer is never held.
TEST_F(WindowSnapDragTest, PushingAgainstTheTopHoldsThePointerBelowItForTheDelay) {
  const auto pointer = [] { return platform::events().pointerLocation(); };
  press({300, 110});
  dragTo({320, 130});
  dragTo({700, 0});
  EXPECT_EQ(edge(), 3);
  EXPECT_TRUE(engine->snapState.windowOperationWindowSnapMissionControlDelayFlag);
  EXPECT_EQ(pointer(), (Point{700, 1})) << "held below the top";
  rt.advance(0.5);
  dragTo({702, 0});
  EXPECT_EQ(pointer(), (Point{702, 1})) << "still within the delay";
  rt.advance(0.6);
  dragTo({704, 0});
  EXPECT_EQ(pointer(), (Point{704, 0})) << "the delay is over";
  EXPECT_EQ(edge(), 3);

  dragTo({700, 450});
  EXPECT_FALSE(engine->snapState.windowOperationWindowSnapMissionControlDelayFlag);
  dragTo({700, 0});
  EXPECT_EQ(pointer(), (Point{700, 1})) << "a new arrival, a new delay";
  releaseAt({700, 1});
  EXPECT_FALSE(engine->snapState.windowOperationWindowSnapMissionControlDelayFlag);

  set("FlagWindowOperationWindowSnapDelayMissionControl", PlistValue::boolean(false));
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  dragTo({320, 130});
  dragTo({700, 0});
  EXPECT_EQ(pointer(), (Point{700, 0}));
  releaseAt({700, 0});
}

}  // namespace
