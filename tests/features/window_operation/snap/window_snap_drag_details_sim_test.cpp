// The window snap's drag in detail on the simulated desktop: gestures and modifiers during the
// drag, small moves, waits at the press, moves across displays and spaces, and assigned presets.
#include <gtest/gtest.h>

#include "tests/features/window_operation/snap/window_snap_drag_fixture.h"

namespace {

using namespace window_snap_tests;

// A circle drawn clockwise with the dragged window on the primary sends the pointer, and with it
// the window, to the same place on the next display; that step chooses no target. With the gesture
// switched off the same circle does nothing.
TEST_F(WindowSnapDragTest, ACircleDrawnWhileDraggingGoesToTheNextDisplay) {
  const auto pointer = [] { return platform::events().pointerLocation(); };
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "gesture on" : "gesture off");
    set("FlagWindowOperationWindowSnapCircularMove", PlistValue::boolean(on));
    desk().setWindowFrame(win(), kStart);
    press({300, 110});
    dragTo({320, 130});
    bool crossed = false;
    // Clockwise from the top of a circle about the primary's middle (y up), in top-left points.
    for (int i = 0; i <= 30 && !crossed; ++i) {
      const double a = (90 - 15.0 * i) * M_PI / 180;
      dragTo({std::round(720 + 150 * std::cos(a)), std::round(900 - (450 + 150 * std::sin(a)))});
      crossed = pointer().x >= 1440;
    }
    EXPECT_EQ(crossed, on) << "pointer at " << pointer();
    if (on) {
      EXPECT_EQ(edge(), 0);
      EXPECT_TRUE(engine->windowOperationWindowSnapFlag());
      EXPECT_EQ(engine->windowOperationWindowSnapDict.load().at("nowWindowScreenID").toInt(),
                static_cast<std::int64_t>(platform::screens().screens()[1].displayId));
    }
    releaseAt(pointer());
  }
  EXPECT_EQ(beeps(), 0);
}

TEST_F(WindowSnapDragTest, SmallMovesResizesAndOtherWindowsStartNoSnap) {
  // Half a point is no move yet.
  press({300, 110});
  dragTo({300.5, 110.5});
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  dragTo({301, 110});
  EXPECT_TRUE(engine->windowOperationWindowSnapFlag());
  releaseAt({301, 110});

  // Both sizes changing is a resize, and the rest of that drag is ignored, moves included.
  desk().setWindowFrame(win(), kStart);
  press({899, 699});
  resizeTo({950, 750}, Rect(100, 100, 850, 650));
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  resizeTo({0, 450}, Rect(0, 300, 850, 650));
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  releaseAt({0, 450});
  EXPECT_EQ(front(), Rect(0, 300, 850, 650));

  // A drag step of another window leaves the record alone; the snap switched off records nothing.
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  Event other = Event::mouse(EventType::LeftMouseDragged, {0, 450});
  engine->windowOperationWindowSnapLeftMouseDragged(windows[1][0], other);
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  EXPECT_FALSE(engine->windowOperationWindowSnapDict.load().empty());
  engine->setFlagWindowOperationWindowSnap(false);
  EXPECT_TRUE(engine->windowOperationWindowSnapDict.load().empty());  // switching it off ends the drag
  press({300, 110});
  dragTo({0, 450});
  releaseAt({0, 450});
  EXPECT_EQ(front(), Rect(-200, 440, 800, 600));
}

TEST_F(WindowSnapDragTest, APressOnASideWaitsForTheApplicationToResize) {
  // The first drag step comes before the application has moved its bottom side.
  press({300, 698});
  resizeTo({300, 720}, kStart);
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  desk().setWindowFrame(win(), Rect(100, 100, 800, 620));
  rt.advance(0.2);  // the check runs again
  EXPECT_TRUE(engine->windowOperationWindowSnapFlag());
  EXPECT_EQ(engine->windowOperationWindowSnapDict.load()["snapType"].toInt(), 4);
  releaseAt({300, 720});

  // Nothing changes within five looks, 0.2 s apart: the drag is left alone.
  desk().setWindowFrame(win(), kStart);
  press({300, 698});
  resizeTo({300, 720}, kStart);
  rt.advance(1.2);
  desk().setWindowFrame(win(), Rect(100, 100, 800, 620));
  rt.advance(1);
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  releaseAt({300, 720});
}

TEST_F(WindowSnapDragTest, ThePointersLeadAtThePressIsTakenOffTheStartFrame) {
  press({300, 110}, {6, 4});
  dragTo({320, 130});
  PlistDictionary record = engine->windowOperationWindowSnapDict.load();
  EXPECT_EQ(WindowOperation::recordRect(record, "rect0"), kStart);
  EXPECT_EQ(WindowOperation::recordRect(record, "rect"), Rect(94, 96, 800, 600));
  releaseAt({320, 130});

  // Without the restore, a window still standing where the last operation put it keeps that frame.
  set("FlagWindowOperationWindowSnapRestore", PlistValue::boolean(false));
  ASSERT_TRUE(number(4));
  const Rect half = front();
  press({300, 110}, {6, 4});
  dragTo({320, 130});
  record = engine->windowOperationWindowSnapDict.load();
  EXPECT_EQ(WindowOperation::recordRect(record, "rect"), half);
  releaseAt({320, 130});
}

TEST_F(WindowSnapDragTest, ASideDraggedToTheDisplaysEdgeMaximisesAlongIt) {
  // The right side pulled to the primary's right edge: the window takes the display's width.
  press({899, 400});
  resizeTo({1000, 400}, Rect(100, 100, 900, 600));
  EXPECT_TRUE(engine->windowOperationWindowSnapFlag());
  EXPECT_EQ(engine->windowOperationWindowSnapDict.load()["snapType"].toInt(), 5);
  resizeTo({1439, 400}, Rect(100, 100, 1339, 600));
  rt.advance(0.25);  // the second display lies beyond: the dwell
  EXPECT_EQ(edge(), 2);
  releaseAt({1439, 400});
  EXPECT_EQ(front().origin.x, 0);
  EXPECT_EQ(front().size.width, 1440);
  EXPECT_EQ(front().origin.y, 100);
  EXPECT_EQ(front().size.height, 600);

  // The same side at the top edge: no target, the window keeps its new size.
  desk().setWindowFrame(win(), kStart);
  press({899, 400});
  resizeTo({1000, 400}, Rect(100, 100, 900, 600));
  resizeTo({1000, 0}, Rect(100, 100, 900, 600));
  EXPECT_EQ(edge(), 0);
  releaseAt({1000, 0});
  EXPECT_EQ(front(), Rect(100, 100, 900, 600));
}

TEST_F(WindowSnapDragTest, TheSplitAssistFollowsAPlacementItsSwitchAsksFor) {
  core::setLocalizationTable({{"leftString_windowOperationTitle", "Left"}});
  SnapReleaseRecordingAssist assist;
  assist.frameNow = [this] { return front(); };
  engine->splitAssist = &assist;
  auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  const Rect dropped = front();
  ASSERT_NE(snap->previewPanel(), nullptr);
  EXPECT_EQ(snap->previewPanel()->view().assistType(), 2) << "the preview announces the assist at the left";
  EXPECT_EQ(snap->previewPanel()->view().label(), "Left") << "and names the operation";
  releaseAt({0, 450});
  const std::vector<std::string> expected = {"reset",
                                             "alongEdge 1",
                                             "preShow (0, 0, 1440, 900) window at " + snapDragRectText(dropped),
                                             "edge 4 (0, 0, 1440, 900)",
                                             "placed 4 " + snapDragRectText(front()),
                                             "show"};
  EXPECT_EQ(assist.calls, expected);

  // The top side maximises: no assist; a left half whose switch is off neither.
  assist.calls.clear();
  press({300, 110});
  dragTo({320, 130});
  dragTo({700, 0});
  releaseAt({700, 0});
  set("FlagWindowOperationWindowSnapAssistWithLeft", PlistValue::boolean(false));
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  EXPECT_EQ(snap->previewPanel()->view().assistType(), 0);
  releaseAt({0, 450});
  EXPECT_TRUE(assist.calls.empty());
  engine->splitAssist = nullptr;
  core::resetLocalizationTable();
}

// A side assigned the application's custom frame previews the frame the release then gives it.
TEST_F(WindowSnapDragTest, ASideAssignedTheCustomFramePreviewsWhereTheReleasePutsTheWindow) {
  PlistDictionary entry{{"path", PlistValue::string("Default")},    {"modeType", PlistValue::integer(1)},
                        {"xGrid", PlistValue::integer(2)},          {"widthGrid", PlistValue::integer(2)},
                        {"horizontalGrid", PlistValue::integer(3)}, {"yGrid", PlistValue::integer(1)},
                        {"heightGrid", PlistValue::integer(1)},     {"verticalGrid", PlistValue::integer(2)}};
  set("WindowOperationCustomizeAppList", PlistValue::array({PlistValue::dictionary(entry)}));
  set("WindowOperationWindowSnapLeftEdge", PlistValue::integer(5));
  auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  ASSERT_NE(snap->previewPanel(), nullptr);
  rt.advance(1.5);
  const Rect previewed = MyMethod::convertRectFlipped(snap->previewPanel()->frame());
  EXPECT_NEAR(previewed.size.width, 960, 8) << "two of three columns, less the padding";
  releaseAt({0, 450});
  EXPECT_EQ(front(), previewed);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(WindowSnapDragTest, AModifierHeldOnTheSideChoosesItsOwnDivisionAndAssignment) {
  set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  ASSERT_TRUE(number(15));  // where Control's upper half of the left side puts the window
  const Rect expected = front();
  desk().setWindowFrame(win(), kStart);

  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 200});
  EXPECT_EQ(edge(), 1);  // without a modifier the left side is whole
  input().injectFlags(platform::kModifierControl);
  rt.drain();
  EXPECT_EQ(edge(), 13);  // Control halves it: the upper half
  input().injectFlags(0);
  rt.drain();
  EXPECT_EQ(edge(), 1);  // let go without moving: the whole side again
  input().injectFlags(platform::kModifierControl);
  rt.drain();
  releaseAt({0, 200});
  EXPECT_EQ(front(), expected);
  input().injectFlags(0);
  rt.drain();
}

// The release applies what the last step previewed: a key let go just before the button, whose
// change no step has handled yet, does not change the assignment.
TEST_F(WindowSnapDragTest, TheReleaseAppliesTheModifierKeysTheLastStepPreviewed) {
  set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  ASSERT_TRUE(number(15));  // where Control's upper half of the left side puts the window
  const Rect expected = front();
  desk().setWindowFrame(win(), kStart);

  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 200});
  input().injectFlags(platform::kModifierControl);
  rt.drain();
  ASSERT_EQ(edge(), 13);
  // Control goes up; the button follows before the change reaches the snap.
  input().injectFlags(0);
  step(EventType::LeftMouseUp, {0, 200});
  input().inject(Event::mouse(EventType::LeftMouseUp, {0, 200}));
  rt.drain();
  EXPECT_EQ(front(), expected);
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
}

TEST_F(WindowSnapDragTest, ASpaceChangeWithTheButtonHeldLooksAgainAndTheSnapGoesOn) {
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  engine->snapState.windowOperationWindowSnapEdge = 0;  // as if the last step had found nothing
  engine->windowOperationDidSpaceChange();
  EXPECT_TRUE(engine->windowOperationWindowSnapFlag());
  EXPECT_EQ(edge(), 1);
}

TEST_F(WindowSnapDragTest, CrossingOntoTheNextDisplayQuicklyIsNoAimAtTheSharedSide) {
  press({300, 110});
  dragTo({320, 130});
  dragTo({1439, 450});  // a long step onto the side the second display lies beyond
  EXPECT_EQ(edge(), 0);
  dragTo({1600, 450});  // and on across it
  rt.advance(0.5);
  EXPECT_EQ(edge(), 0);
  const Rect dropped = front();
  releaseAt({1600, 450});
  EXPECT_EQ(front(), dropped);

  // Slowing down on the side shows it at once; staying there shows it after the dwell.
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  dragTo({320, 130});
  dragTo({1438, 450});
  EXPECT_EQ(edge(), 0);
  dragTo({1439, 450});
  EXPECT_EQ(edge(), 2);
  dragTo({700, 450});
  dragTo({1439, 450});
  EXPECT_EQ(edge(), 0);
  rt.advance(0.19);
  EXPECT_EQ(edge(), 0);
  rt.advance(0.02);
  EXPECT_EQ(edge(), 2);
  releaseAt({1439, 450});
  EXPECT_NE(front(), Rect(kStart.origin.x + 1139, kStart.origin.y + 340, 800, 600));

  // The left side of the primary has no display beyond: no dwell.
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  EXPECT_EQ(edge(), 1);
  releaseAt({0, 450});
}

TEST_F(WindowSnapDragTest, ThePointerCanFollowTheSnappedWindowToItsCentre) {
  set("FlagWindowOperationWindowSnapMouseCursorAutoMove", PlistValue::boolean(true));
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  releaseAt({0, 450});
  rt.advance(1);  // the glide
  const Rect placed = front();
  EXPECT_EQ(input().pointerLocation(), (Point{std::round(placed.origin.x + placed.size.width / 2),
                                              std::round(placed.origin.y + placed.size.height / 2)}));

  // Released mid-screen: nothing moved, the pointer stays.
  press({300, 110});
  dragTo({320, 130});
  dragTo({600, 400});
  releaseAt({600, 400});
  rt.advance(1);
  EXPECT_EQ(input().pointerLocation(), (Point{600, 400}));
}

TEST_F(WindowSnapDragTest, AMoveOntoAnotherDisplayLeavesWhereTheWindowWasOnTheFirst) {
  const std::string primary = std::to_string(platform::screens().screens().front().displayId);
  press({300, 110});
  dragTo({320, 130});
  dragTo({2000, 450});  // mid-screen on the second display: no target, the window just moves
  releaseAt({2000, 450});
  const PlistDictionary moved = model->moveDisplayWindowRectListDict()[std::to_string(win())].toDictionary();
  EXPECT_EQ(WindowOperation::recordRect(moved, "rect"), kStart);
  EXPECT_EQ(WindowOperation::recordRect(moved, "rect" + primary), kStart);
  EXPECT_EQ(WindowOperation::recordRect(moved, "screenRect" + primary), Rect(0, 0, 1440, 900));
  EXPECT_EQ(WindowOperation::recordRect(moved, "afterRect"), front());
  EXPECT_EQ(moved.at("pid").toInt(), alpha);
  EXPECT_FALSE(moved.at("manual" + primary).toBool());

  // Moved within one display: no entry.
  model->moveDisplayWindowRectListDict().clear();
  desk().setWindowFrame(win(), kStart);
  press({300, 110});
  dragTo({320, 130});
  dragTo({700, 450});
  releaseAt({700, 450});
  EXPECT_TRUE(model->moveDisplayWindowRectListDict().empty());
}

TEST_F(WindowSnapDragTest, AnAssignedPresetThatIsGoneAppliesNothing) {
  set("WindowOperationWindowSnapLeftEdge", PlistValue::integer(10000042));
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  const Rect dropped = front();
  releaseAt({0, 450});
  EXPECT_EQ(front(), dropped);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(WindowSnapDragTest, AListedPresetOffersTheSplitAssistByTheAreaItLeaves) {
  platform::PlistDictionary preset;
  preset["presetAllID"] = PlistValue::integer(42);
  preset["title"] = PlistValue::string("Left");
  preset["modeType"] = PlistValue::integer(0);
  for (const char* k : {"xType", "yType"}) preset[k] = PlistValue::integer(1);
  for (const char* k : {"widthType", "heightType"}) preset[k] = PlistValue::integer(3);
  preset["widthValue"] = PlistValue::real(50);
  preset["heightValue"] = PlistValue::real(100);
  model->windowOperationPresetDict()["all"] = PlistValue::array({PlistValue::dictionary(preset)});
  set("WindowOperationWindowSnapLeftEdge", PlistValue::integer(10000042));
  SnapReleaseRecordingAssist assist;
  assist.frameNow = [this] { return front(); };
  assist.areas = {4};
  engine->splitAssist = &assist;
  int previewedAssist = -1;
  auto snapLeft = [this, &previewedAssist] {
    desk().setWindowFrame(win(), kStart);
    press({300, 110});
    dragTo({320, 130});
    dragTo({0, 450});
    const Rect dropped = front();
    auto* snap = static_cast<WindowOperation::WindowSnap*>(engine->windowSnap);
    previewedAssist = snap->previewPanel() ? snap->previewPanel()->view().assistType() : -1;
    releaseAt({0, 450});
    return dropped;
  };

  // Not listed: the preset applies, without the assist.
  snapLeft();
  const Rect placed = front();
  EXPECT_EQ(placed, Rect(0, 25, 720, 804));  // the left half of the visible frame
  EXPECT_TRUE(assist.calls.empty());

  // Listed, leaving one area on the side the window was dragged to: along that edge. The preview
  // asks for the areas too, and announces the assist at the left (type 2).
  set("WindowOperationWindowSnapAssistWithPresetItemList", PlistValue::array({PlistValue::integer(42)}));
  Rect dropped = snapLeft();
  const std::string areas = "areas beside " + snapDragRectText(placed) + " window " + snapDragRectText(placed);
  const std::vector<std::string> expected = {areas,
                                             areas,
                                             "reset",
                                             "alongEdge 1",
                                             "preShow (0, 0, 1440, 900) window at " + snapDragRectText(dropped),
                                             "edge 35 (0, 0, 1440, 900)"};
  ASSERT_GE(assist.calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(assist.calls.begin(), assist.calls.begin() + 6), expected);
  EXPECT_EQ(assist.calls.back(), "show");
  EXPECT_EQ(front(), placed);
  EXPECT_EQ(previewedAssist, 2);

  // Two areas: the assist, not along the edge (announced vertical); none: no assist.
  assist.calls.clear();
  assist.areas = {6, 8};
  dropped = snapLeft();
  EXPECT_EQ(assist.calls.at(3), "alongEdge 0");
  EXPECT_EQ(previewedAssist, 6);
  assist.calls.clear();
  assist.areas.clear();
  snapLeft();
  ASSERT_FALSE(assist.calls.empty());
  EXPECT_EQ(assist.calls.front().rfind("areas beside", 0), 0u);
  EXPECT_EQ(std::count(assist.calls.begin(), assist.calls.end(), "reset"), 0);
  EXPECT_EQ(std::count(assist.calls.begin(), assist.calls.end(), "show"), 0);
  engine->splitAssist = nullptr;
}

TEST_F(WindowSnapDragTest, TheWindowListOpeningDuringADragAbandonsIt) {
  press({300, 110});
  dragTo({320, 130});
  model->runningOpenWindowList = true;
  dragTo({0, 450});
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  EXPECT_TRUE(engine->windowOperationWindowSnapDict.load().empty());
  model->runningOpenWindowList = false;
  const Rect dropped = front();
  releaseAt({0, 450});
  EXPECT_EQ(front(), dropped);
}

TEST_F(WindowSnapDragTest, ASpaceChangeWithTheButtonUpEndsTheSnap) {
  press({300, 110});
  dragTo({320, 130});
  dragTo({0, 450});
  input().inject(Event::mouse(EventType::LeftMouseUp, {0, 450}));  // the release never reached the snap
  rt.drain();
  engine->windowOperationDidSpaceChange();
  EXPECT_FALSE(engine->windowOperationWindowSnapFlag());
  EXPECT_TRUE(engine->windowOperationWindowSnapDict.load().empty());
  EXPECT_EQ(engine->windowOperationWindowSnapWindowID(), 0u);
}

}  // namespace
