// The mouse operations in the real application delegate on the simulated desktop: a 1440 x 900
// primary (visible frame below the menu bar) with an editor window. A quick double click on the
// window's title bar centres it on its display; a double click elsewhere in it, with the gesture
// switched off or with the master switch off moves nothing; a double click held and dragged shows
// the tooltip after its delay, follows the drag, and the release moves the window to the edge the
// drag pointed to, recorded in the restore history. The title-bar maximise goes through the engine
// and, asked again, restores; a restore the application refuses leaves the history untouched.
#include <gtest/gtest.h>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/move/move_tooltip_panel.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/screens.h"
#include "tests/features/mouse_operations/mouse_operations_sim_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

class MouseOperationControllerSimTest : public mouse_operations_test::MouseOperationsSimTest {
 protected:
  void SetUp() override {
    MouseOperationsSimTest::SetUp();
    scene().app("Editor", {{"Notes", Rect{300, 200, 600, 400}}});
    store->set("FlagMouseGestureOnWindowsTitlebarDoubleClick", PlistValue::boolean(true));
    store->set("FlagWindowOperationMargin", PlistValue::boolean(false));
  }
  void start() { startMouseOperations(); }
  platform::sim::SimEvents& ev() { return platform::sim::simEvents(desk()); }
  void press(Point at) {
    ev().injectMove(at);
    ev().inject(Event::mouse(EventType::LeftMouseDown, at, platform::kMouseButtonLeft));
    rt.drain();
  }
  void release(Point at) {
    ev().inject(Event::mouse(EventType::LeftMouseUp, at, platform::kMouseButtonLeft));
    rt.drain();
  }
  void drag(Point to) {
    ev().injectMove(to);
    ev().inject(Event::mouse(EventType::LeftMouseDragged, to, platform::kMouseButtonLeft));
    rt.drain();
  }
  void doubleClick(Point at) {
    press(at);
    release(at);
    rt.advance(0.2);
    press(at);
    release(at);
  }
  int editorPid() { return desk().appByName("Editor")->pid; }
  platform::WindowNumber notesNumber() { return desk().windowsOf(editorPid()).front(); }
  platform::AXElement notesElement() { return desk().windowElement(notesNumber()); }
  Rect notes() { return MyMethod::getWindowRefRect(notesElement()); }
  Rect visible() { return MyMethod::convertRectFlipped(platform::screens().screens().front().visibleFrame); }
  platform::PlistDictionary history() {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    const auto& list = model->windowRectListDict();
    const auto it = list.find(std::to_string(notesNumber()));
    return it == list.end() ? platform::PlistDictionary{} : it->second.toDictionary();
  }
};

TEST_F(MouseOperationControllerSimTest, AQuickDoubleClickOnTheTitleBarCentresTheWindowAndOnlyThere) {
  struct Case {
    const char* what;
    Point at;
    bool gestureOn, masterOn;
    bool centres;
  };
  const Case cases[] = {
      {"title bar", Point{600, 210}, true, true, true},
      {"content below the title bar", Point{600, 400}, true, true, false},
      {"between the window's buttons", Point{324, 214}, true, true, false},
      {"gesture switched off", Point{600, 210}, false, true, false},
      {"master switch off", Point{600, 210}, true, false, false},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->set("FlagMouseGestureOnWindowsTitlebarDoubleClick", PlistValue::boolean(c.gestureOn));
    mouse->setFlagMouseGestureOnWindowsTitlebar(c.masterOn);
    const Rect before = notes();
    doubleClick(c.at);
    rt.advance(1.0);
    rt.drain();
    const Rect after = notes();
    const Rect v = visible();
    if (c.centres) {
      EXPECT_EQ(after.size, before.size);
      EXPECT_NEAR(after.midX(), v.midX(), 1.0);
      EXPECT_NEAR(after.midY(), v.midY(), 1.0);
      const auto h = history();
      EXPECT_EQ(h.at("type").toInt(), 25);
      EXPECT_EQ(WindowOperation::recordRect(h, "rect"), before);
      EXPECT_FALSE(mouse->mouseOperationMoveWindowTooltipPanel()->isVisible());
    } else {
      EXPECT_EQ(after, before);
      EXPECT_TRUE(history().empty());
    }
    EXPECT_FALSE(mouse->mouseOperationMoveWindowDict().has_value());
    // The next case begins with the window where it was.
    desk().setWindowFrame(notesNumber(), Rect{300, 200, 600, 400});
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    model->windowRectListDict().clear();
  }
}

TEST_F(MouseOperationControllerSimTest, AHeldDoubleClickShowsTheTooltipAndTheReleaseMovesTheWindowWhereItPointed) {
  start();
  const Point at{600, 210};
  press(at);
  release(at);
  rt.advance(0.2);
  press(at);
  ASSERT_TRUE(mouse->mouseOperationMoveWindowDict().has_value());
  auto* tooltip = mouse->mouseOperationMoveWindowTooltipPanel();
  EXPECT_FALSE(tooltip->isVisible());
  rt.advance(0.25);
  rt.drain();
  ASSERT_TRUE(tooltip->isVisible());
  EXPECT_EQ(mouse->mouseOperationMoveWindowTooltipPanelView()->position(), 5);
  // Centred on the press point (screen coordinates: the primary is 900 high).
  const Rect f = tooltip->panel().frame();
  EXPECT_NEAR(f.midX(), 600, 1.0);
  EXPECT_NEAR(f.midY(), 900 - 210, 1.0);
  drag(Point{600, 150});
  EXPECT_EQ(mouse->mouseOperationMoveWindowTooltipPanelView()->position(), 10);  // up, x kept
  drag(Point{660, 150});
  EXPECT_EQ(mouse->mouseOperationMoveWindowTooltipPanelView()->position(), 3);  // up-right
  drag(Point{600, 120});
  release(Point{600, 120});
  const Rect after = notes();
  EXPECT_EQ(after, (Rect{300, visible().minY(), 600, 400}));
  EXPECT_EQ(history().at("type").toInt(), 22);
  EXPECT_FALSE(mouse->mouseOperationMoveWindowDict().has_value());
  rt.advance(0.5);
  rt.drain();
  EXPECT_FALSE(tooltip->isVisible());  // faded out
}

TEST_F(MouseOperationControllerSimTest, ARightPressOrAnotherPressEndsAnArmedMoveWithoutMoving) {
  start();
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right press" : "left press");
    rt.advance(1.0);
    const Rect before = notes();
    press(Point{600, 210});
    release(Point{600, 210});
    rt.advance(0.2);
    press(Point{600, 210});
    ASSERT_TRUE(mouse->mouseOperationMoveWindowDict().has_value());
    if (right) {
      ev().inject(Event::mouse(EventType::RightMouseDown, Point{600, 210}, platform::kMouseButtonRight));
      ev().inject(Event::mouse(EventType::RightMouseUp, Point{600, 210}, platform::kMouseButtonRight));
      rt.drain();
    } else {
      mouse->mouseOperationLeftMouseDown(0, platform::runtime().uptime() + 3, Point{}, 0, 1, 0.5, Point{100, 100},
                                         nullptr);
    }
    EXPECT_FALSE(mouse->mouseOperationMoveWindowDict().has_value());
    EXPECT_FALSE(mouse->mouseOperationMoveWindowTooltipPanel()->isVisible());
    release(Point{600, 210});
    EXPECT_EQ(notes(), before);
  }
}

TEST_F(MouseOperationControllerSimTest, TheTitleBarMaximiseFillsTheVisibleFrameAndAgainGoesBack) {
  start();
  const Rect before = notes();
  mouse_operations::TitleBarHit hit;
  hit.gesture = mouse_operations::kGestureScrollUp;
  hit.windowNumber = static_cast<std::int32_t>(notesNumber());
  hit.pointer = Point{600, 210};
  hit.window = notesElement();
  hit.pid = editorPid();
  hit.windowFrame = before;
  mouse->titleBarMaximizeOrRestore(hit, 10);
  rt.drain();
  // The engine's working area: the visible frame, a point shorter on the Dock's side.
  EXPECT_EQ(notes().origin, visible().origin);
  EXPECT_EQ(notes().size.width, visible().size.width);
  EXPECT_NEAR(notes().size.height, visible().size.height, 1.0);
  // The same gesture again: the window came there by it, so it goes back; but while the
  // application refuses the frame, the history is left as it was, ready for the next try.
  const Rect maximised = notes();
  const platform::PlistDictionary recorded = history();
  platform::sim::Behaviour refusing;
  refusing.refusePosition = refusing.refuseSize = true;
  desk().setBehaviour(editorPid(), refusing);
  hit.windowFrame = maximised;
  mouse->titleBarMaximizeOrRestore(hit, 10);
  rt.drain();
  EXPECT_EQ(notes(), maximised);
  EXPECT_EQ(history(), recorded);
  desk().setBehaviour(editorPid(), platform::sim::Behaviour{});
  mouse->titleBarMaximizeOrRestore(hit, 10);
  rt.drain();
  EXPECT_EQ(notes(), before);
}

}  // namespace
