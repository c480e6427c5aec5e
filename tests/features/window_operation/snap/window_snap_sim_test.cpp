// The window snap on the simulated desktop: a press on Alpha's front window, drag steps that move
// it as the window manager would, and the release, all through the engine's handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/window_operation/fit/window_operation_fit.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_events.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/panels.h"
#include "ui/snap_bar_tooltip_view.h"
#include "ui/snap_bar_view.h"
#include "ui/snap_preview_view.h"

namespace {

using namespace window_operation_tests;
using platform::Event;
using platform::EventType;
using platform::Point;

std::string snapDragRectText(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.origin.x)) + ", " + std::to_string(static_cast<int>(r.origin.y)) +
         ", " + std::to_string(static_cast<int>(r.size.width)) + ", " +
         std::to_string(static_cast<int>(r.size.height)) + ")";
}

// The split assist as far as the snap's release drives it.
class SnapReleaseRecordingAssist : public WindowOperation::SplitAssistHooks {
 public:
  bool windowOperationAssistPanelIsVisible() const override { return false; }
  void closeWindowOperationAssistPanel() override {}
  bool FlagWindowOperationHotKeyAssist() const override { return true; }
  bool FlagWindowOperationWindowSnapAssist() const override { return true; }
  bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t) override { return false; }
  WindowOperation::SplitAssistPanelState windowOperationAssistPanelViewState() const override { return {}; }
  void resetParameters() override { calls.push_back("reset"); }
  void setWindowSnapFlag(bool flag) override { calls.push_back("alongEdge " + std::to_string(flag)); }
  void preShowWindowOperationAssist(std::int32_t, const Rect& screen, const Rect&, std::int32_t, bool) override {
    calls.push_back("preShow " + snapDragRectText(screen) + " window at " + snapDragRectText(frameNow()));
  }
  void windowOperationAssistResizeRepositionWindow1(std::uint64_t n, const Rect&, const Rect&, const Rect& frame,
                                                    const Rect&, Point, double) override {
    calls.push_back("placed " + std::to_string(n) + " " + snapDragRectText(frame));
  }
  void windowOperationAssistResizeRepositionWindow2(std::uint64_t, std::int64_t, std::int32_t, std::int32_t,
                                                    std::optional<double>) override {}
  void windowOperationAssistWindowOperationWindowSnap1(std::uint64_t n, const Rect& screen) override {
    calls.push_back("edge " + std::to_string(n) + " " + snapDragRectText(screen));
  }
  bool showWindowOperationAssist(bool, std::int32_t, std::int32_t, double) override {
    calls.push_back("show");
    return true;
  }
  std::vector<std::uint64_t> windowOperationAssistResizeRepositionNumberArray(const Rect& frame, const Rect& fitted,
                                                                              const Rect&, double) override {
    calls.push_back("areas beside " + snapDragRectText(frame) + " window " + snapDragRectText(fitted));
    return areas;
  }
  std::function<Rect()> frameNow;
  std::vector<std::uint64_t> areas;  // the free areas a preset's frame leaves
  std::vector<std::string> calls;
};

class WindowSnapDragTest : public EngineScenarioTest {
 protected:
  platform::WindowNumber win() const { return windows[0][0]; }
  platform::sim::SimEvents& input() { return platform::sim::simEvents(desk()); }

  // The press at `at` (top-left) on the front window, as the shell hands it on.
  // `lead`: how far the pointer has gone on since the press event by the time the snap hears of it.
  void press(Point at, Point lead = {0, 0}) {
    grab_ = at;
    last_ = at;
    start_ = front();
    input().inject(Event::mouse(EventType::LeftMouseDown, at));
    rt.drain();
    // The location in the window counts from its bottom left.
    const Point inWindow{at.x - start_.origin.x, start_.origin.y + start_.size.height - at.y};
    engine->windowOperationWindowSnapLeftMouseDown(win(), alpha, inWindow, Point{at.x + lead.x, at.y + lead.y}, nullptr,
                                                   false);
  }
  // The pointer goes to `to` (top-left) and the window follows it, kept by the grabbed point.
  void dragTo(Point to) {
    input().injectMove(to);
    rt.drain();
    Rect moved = start_;
    moved.origin.x += to.x - grab_.x;
    moved.origin.y += to.y - grab_.y;
    desk().setWindowFrame(win(), moved);
    step(EventType::LeftMouseDragged, to);
  }
  // A side drag: the window's frame becomes `frame` with the pointer at `to`.
  void resizeTo(Point to, const Rect& frame) {
    input().injectMove(to);
    rt.drain();
    desk().setWindowFrame(win(), frame);
    step(EventType::LeftMouseDragged, to);
  }
  // The pointer goes to `to` and the window keeps whatever size it has now.
  void dragKeepingSize(Point to) {
    input().injectMove(to);
    rt.drain();
    desk().setWindowFrame(win(), Rect(start_.origin.x + to.x - grab_.x, start_.origin.y + to.y - grab_.y,
                                      front().size.width, front().size.height));
    step(EventType::LeftMouseDragged, to);
  }
  void releaseAt(Point at) {
    input().inject(Event::mouse(EventType::LeftMouseUp, at));
    rt.drain();
    step(EventType::LeftMouseUp, at);
  }
  void step(EventType type, Point at) {
    Event e = Event::mouse(type, at);
    e.deltaX = at.x - last_.x;
    e.deltaY = at.y - last_.y;
    last_ = at;
    e.windowNumber = static_cast<std::uint32_t>(win());
    e.timestamp = rt.uptime();
    if (type == EventType::LeftMouseUp) {
      engine->windowOperationWindowSnapLeftMouseUp(win(), e);
    } else {
      engine->windowOperationWindowSnapLeftMouseDragged(win(), e);
    }
  }
  std::int64_t edge() const { return engine->snapState.windowOperationWindowSnapEdge; }

  Point grab_, last_;
  Rect start_;
};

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
