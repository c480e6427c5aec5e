// The title-bar gestures' own actions in the real application delegate on the simulated desktop:
// three overlapping windows of three applications, Notes (Editor) in front. A right press while
// the left button holds Notes's title bar sends Notes one step back and leaves the background
// panel under the pointer, where a further right press pushes it on; while the window list is
// open nothing moves and no panel shows. A scroll set to minimise or zoom presses that button; while
// the split assist runs a framing scroll beeps and the minimise still works. A size-only restore
// takes the remembered size with the pointer at the same share of the width, and the full restore
// that follows returns to the frame before it. The background panel after a scroll action closes
// at its second tick, or at once when the pointer has left it. Each scroll action is also reached from a
// real wheel step through the scroll entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/screens.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/ui_services.h"
#include "tests/features/mouse_operations/mouse_operations_sim_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;
using ::testing::ElementsAre;

constexpr std::uint32_t kEveryGesture = 0x7fff;

class TitleBarActionsSimTest : public mouse_operations_test::MouseOperationsSimTest {
 protected:
  void SetUp() override {
    MouseOperationsSimTest::SetUp();
    scene().app("Reader", {{"Page", Rect{400, 300, 600, 400}}});
    scene().app("Viewer", {{"Photo", Rect{350, 250, 600, 400}}});
    scene().app("Editor", {{"Notes", Rect{300, 200, 600, 400}}});
    store->set("FlagWindowOperationMargin", PlistValue::boolean(false));
  }
  void start() {
    startMouseOperations();
    ASSERT_TRUE(desk().activateApp(pid("Editor")));
    rt.drain();
    ASSERT_THAT(order(), ElementsAre("Notes", "Photo", "Page"));
  }
  platform::sim::SimEvents& ev() { return platform::sim::simEvents(desk()); }
  int pid(const char* name) { return desk().appByName(name)->pid; }
  platform::WindowNumber notesNumber() { return desk().windowsOf(pid("Editor")).front(); }
  Rect notes() { return MyMethod::getWindowRefRect(desk().windowElement(notesNumber())); }
  Rect visible() { return MyMethod::convertRectFlipped(platform::screens().screens().front().visibleFrame); }
  std::vector<std::string> order() {
    std::vector<std::string> out;
    for (const platform::sim::Window& w : desk().stack())
      if (w.layer == 0 && w.pid != platform::sim::SimDesktop::kOwnPid && !w.minimized) out.push_back(w.title);
    return out;
  }
  int beeps() { return static_cast<platform::sim::SimUiServices&>(platform::uiServices()).beepCount(); }
  // A scroll gesture on Notes's title bar, as the scroll entry hands it to the hit test.
  void scrollOnTitleBar(std::int32_t code, Point at) {
    ev().injectMove(at);
    mouse->mouseOperationGesture(code, static_cast<std::int32_t>(notesNumber()), rt.uptime(), at, kEveryGesture);
    rt.drain();
  }
  void settle() {
    rt.advance(0.5);
    rt.drain();
  }
  // A wheel step over the title bar as the shell's scroll monitor hands it to the scroll entry;
  // then past the repeat window, so that the next step in the same direction counts again.
  void wheelOnTitleBar(Point at, double dy) {
    ev().injectMove(at);
    Event e = Event::scroll(dy);
    e.location = at;
    ev().inject(e);
    for (int i = 0; i < 5; ++i) {
      rt.drain();
      rt.advance(0.05);
    }
    mouse->closeMouseOperationBackgroundPanel();
    rt.advance(2.5);
    rt.drain();
  }
  // Every application's custom frame: the grid's second column of three, two wide, the top half.
  void useTwoThirdsCustomFrame() {
    const PlistDictionary entry{{"path", PlistValue::string("Default")},    {"modeType", PlistValue::integer(1)},
                                {"xGrid", PlistValue::integer(2)},          {"widthGrid", PlistValue::integer(2)},
                                {"horizontalGrid", PlistValue::integer(3)}, {"yGrid", PlistValue::integer(1)},
                                {"heightGrid", PlistValue::integer(1)},     {"verticalGrid", PlistValue::integer(2)}};
    store->set("WindowOperationCustomizeAppList", PlistValue::array({PlistValue::dictionary(entry)}));
  }
};

TEST_F(TitleBarActionsSimTest, ARightPressWhileDraggingTheTitleBarSendsTheWindowBackAndTheNextPushesItOn) {
  start();
  const Point at{600, 210};
  ev().injectMove(at);
  ev().inject(Event::mouse(EventType::LeftMouseDown, at, platform::kMouseButtonLeft));
  rt.drain();
  ev().inject(Event::mouse(EventType::RightMouseDown, at, platform::kMouseButtonRight));
  rt.drain();
  settle();
  EXPECT_THAT(order(), ElementsAre("Photo", "Notes", "Page"));
  ASSERT_NE(mouse->mouseOperationBackgroundPanel(), nullptr);
  EXPECT_TRUE(mouse->mouseOperationBackgroundPanel()->isVisible());
  EXPECT_EQ(mouse->mouseOperationBackgroundSubType(), 1);
  const Rect panel = MyMethod::convertRectFlipped(mouse->mouseOperationBackgroundPanel()->frame());
  EXPECT_EQ(panel, (Rect{598, 208, 5, 5})) << "centred on the pointer";
  ASSERT_TRUE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  EXPECT_EQ(mouse->windowToBackState().windowToBackWindowDict()->windowNumber,
            static_cast<std::int32_t>(notesNumber()));
  // A further right press in the panel, the left button still down: Notes goes under Page.
  ev().inject(Event::mouse(EventType::RightMouseUp, at, platform::kMouseButtonRight));
  rt.drain();
  mouse->rightMouseDownInMOBackgroundView();
  settle();
  EXPECT_THAT(order(), ElementsAre("Page", "Photo", "Notes"));
  // Closing the panel ends the sequence.
  mouse->closeMouseOperationBackgroundPanel();
  EXPECT_FALSE(mouse->windowToBackState().windowToBackWindowDict().has_value());
  EXPECT_EQ(mouse->mouseOperationBackgroundSubType(), 0);
}

// The double click that arms the move takes the drag from the window snap, which recorded the
// second press: the snap lets it go, so that only the move acts on the release.
TEST_F(TitleBarActionsSimTest, ArmingTheDoubleClickMoveTakesTheDragFromTheWindowSnap) {
  store->set("FlagWindowOperationWindowSnap", PlistValue::boolean(true));
  start();
  WindowOperation::WindowSnap snap(*engine);
  engine->windowSnap = &snap;
  const Point at{600, 210};
  ev().injectMove(at);
  snap.leftMouseDown(static_cast<std::int64_t>(notesNumber()), pid("Editor"), Point{300, 10}, at, nullptr, false);
  ASSERT_EQ(snap.windowID(), notesNumber());
  mouse->mouseOperationGesture(6, static_cast<std::int32_t>(notesNumber()), rt.uptime(), at, kEveryGesture);
  rt.drain();
  EXPECT_EQ(snap.windowID(), 0u);
  engine->windowSnap = nullptr;
}

// The same hold on the menu bar sends the front window back and leaves the panel (menu bar, send to
// back) under the pointer; with the window list open nothing moves.
TEST_F(TitleBarActionsSimTest, ARightPressOnTheMenuBarWhileTheLeftIsHeldSendsTheFrontWindowBack) {
  start();
  desk().setMenuBar(pid("Editor"), {});
  const Rect screen = MyMethod::convertRectFlipped(platform::screens().screens().front().frame);
  const Point at{screen.midX(), screen.minY() + 5};
  ev().injectMove(at);
  ev().inject(Event::mouse(EventType::LeftMouseDown, at, platform::kMouseButtonLeft));
  rt.drain();
  model->runningOpenWindowList = true;
  mouse->mouseOperationGesture(8, 0, rt.uptime(), at, kEveryGesture);
  settle();
  model->runningOpenWindowList = false;
  EXPECT_THAT(order(), ElementsAre("Notes", "Photo", "Page"));
  mouse->mouseOperationGesture(8, 0, rt.uptime(), at, kEveryGesture);
  settle();
  EXPECT_THAT(order(), ElementsAre("Photo", "Notes", "Page"));
  const core::OwnWindow* panel = mouse->mouseOperationBackgroundPanel();
  ASSERT_TRUE(panel && panel->isVisible());
  EXPECT_EQ(mouse->mouseOperationBackgroundType(), 3);
  EXPECT_EQ(mouse->mouseOperationBackgroundSubType(), 1);
  mouse->closeMouseOperationBackgroundPanel();
}

TEST_F(TitleBarActionsSimTest, ARightPressWhileTheWindowListIsOpenSendsNothingBack) {
  start();
  model->runningOpenWindowList = true;
  const Point at{600, 210};
  ev().injectMove(at);
  ev().inject(Event::mouse(EventType::LeftMouseDown, at, platform::kMouseButtonLeft));
  rt.drain();
  ev().inject(Event::mouse(EventType::RightMouseDown, at, platform::kMouseButtonRight));
  rt.drain();
  settle();
  model->runningOpenWindowList = false;
  EXPECT_THAT(order(), ElementsAre("Notes", "Photo", "Page"));
  const core::OwnWindow* panel = mouse->mouseOperationBackgroundPanel();
  EXPECT_TRUE(!panel || !panel->isVisible());
}

TEST_F(TitleBarActionsSimTest, AScrollPressesTheMinimiseOrZoomButtonAndOnlyFramingBeepsWhileTheAssistRuns) {
  start();
  struct Case {
    const char* what;
    std::int64_t action;
    bool assistRuns;
    bool minimised, zoomed, beeped;
  };
  const Case cases[] = {
      {"minimise", 21, false, true, false, false},
      {"zoom", 6, false, false, true, false},
      {"maximise while the assist runs", 1, true, false, false, true},
      {"minimise while the assist runs", 21, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk().setMinimized(notesNumber(), false);
    desk().setWindowFrame(notesNumber(), Rect{300, 200, 600, 400});
    rt.drain();
    store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(c.action));
    rt.drain();
    model->runningWindowOperationAssist = c.assistRuns;
    const int before = beeps();
    scrollOnTitleBar(1, Point{600, 210});
    model->runningWindowOperationAssist = false;
    EXPECT_EQ(desk().window(notesNumber())->minimized, c.minimised);
    EXPECT_EQ(notes().size.width == visible().size.width, c.zoomed) << notes();
    EXPECT_EQ(beeps() - before, c.beeped ? 1 : 0);
    mouse->closeMouseOperationBackgroundPanel();
  }
}

TEST_F(TitleBarActionsSimTest, ASizeOnlyRestoreKeepsThePointersShareOfTheWidthAndAFullRestoreReturns) {
  start();
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(1));
  rt.drain();
  scrollOnTitleBar(1, Point{600, 210});
  mouse->closeMouseOperationBackgroundPanel();
  const Rect maximised = notes();
  ASSERT_EQ(maximised.size.width, visible().size.width);
  // The pointer at three quarters of the width keeps three quarters of the remembered 600.
  store->set("TagMouseOperationTitleBarScrollWheelDown", PlistValue::integer(3));
  rt.drain();
  const Point at{maximised.minX() + maximised.size.width * 0.75, maximised.minY() + 10};
  scrollOnTitleBar(3, at);
  mouse->closeMouseOperationBackgroundPanel();
  const Rect sized = notes();
  EXPECT_EQ(sized.size, (platform::Size{600, 400}));
  EXPECT_NEAR(sized.minX() + 0.75 * sized.size.width, at.x, 1.0);
  EXPECT_EQ(sized.minY(), maximised.minY());
  // The full restore returns to the frame before the size-only one.
  store->set("TagMouseOperationTitleBarScrollWheelDown", PlistValue::integer(2));
  rt.drain();
  scrollOnTitleBar(3, Point{sized.midX(), sized.minY() + 10});
  mouse->closeMouseOperationBackgroundPanel();
  EXPECT_EQ(notes(), maximised);
}

// The size-only restore in both of its forms, as the zoom button's right click and the scroll ask
// for it: the left edge kept, or the pointer's share of the width kept; the top edge stays in both,
// and the full restore that follows returns to the maximised frame.
TEST_F(TitleBarActionsSimTest, ASizeOnlyRestoreKeepsTheLeftEdgeOrThePointersShare) {
  start();
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(1));
  store->set("TagMouseOperationTitleBarScrollWheelDown", PlistValue::integer(2));
  rt.drain();
  for (const bool keepPosition : {true, false}) {
    SCOPED_TRACE(keepPosition ? "left edge kept" : "pointer's share kept");
    desk().setWindowFrame(notesNumber(), Rect{300, 200, 600, 400});
    {
      core::SemaphoreLock lock(model->semaphore_windowRectListDict());
      model->windowRectListDict().clear();
    }
    scrollOnTitleBar(1, Point{600, 210});
    mouse->closeMouseOperationBackgroundPanel();
    const Rect maximised = notes();
    ASSERT_EQ(maximised.size.width, visible().size.width);
    const Point at{maximised.minX() + maximised.size.width * 0.75, maximised.minY() + 10};
    mouse_operations::TitleBarHit hit;
    hit.windowNumber = static_cast<std::int32_t>(notesNumber());
    hit.pointer = at;
    hit.window = desk().windowElement(notesNumber());
    hit.pid = pid("Editor");
    hit.windowFrame = maximised;
    mouse_operations::WindowScreen screen;
    const platform::ScreenInfo main = platform::screens().screens().front();
    screen.targetID = screen.currentID = static_cast<std::int32_t>(main.displayId);
    screen.targetFrame = screen.currentFrame = MyMethod::convertRectFlipped(main.frame);
    screen.targetVisible = screen.currentVisible = visible();
    ASSERT_TRUE(mouse->titleBarSizeOnlyRestore(hit, screen, false, keepPosition));
    const Rect sized = notes();
    EXPECT_EQ(sized.size, (platform::Size{600, 400}));
    EXPECT_EQ(sized.minY(), maximised.minY());
    if (keepPosition) EXPECT_EQ(sized.minX(), maximised.minX());
    else EXPECT_NEAR(sized.minX() + 0.75 * sized.size.width, at.x, 1.0);
    // Already of the remembered size: nothing more to restore.
    hit.windowFrame = sized;
    EXPECT_FALSE(mouse->titleBarSizeOnlyRestore(hit, screen, false, keepPosition));
    scrollOnTitleBar(3, Point{sized.midX(), sized.minY() + 10});
    mouse->closeMouseOperationBackgroundPanel();
    EXPECT_EQ(notes(), maximised);
  }
}

// The custom frame's size only: the size the whole custom frame gives (two thirds of the width,
// half the height), the pointer a quarter across before and after, the top edge kept, recorded in
// the history.
TEST_F(TitleBarActionsSimTest, TheCustomFramesSizeOnlyKeepsTheTopEdgeAndThePointersShare) {
  start();
  useTwoThirdsCustomFrame();
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(4));
  rt.drain();
  const Point at{450, 210};
  scrollOnTitleBar(1, at);
  mouse->closeMouseOperationBackgroundPanel();
  const platform::Size whole = notes().size;
  ASSERT_NEAR(whole.width, visible().size.width * 2 / 3, 10.0);
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(5));
  rt.drain();
  // Already at the whole custom frame: nothing moves, and the history still records it.
  {
    const Rect before = notes();
    {
      core::SemaphoreLock lock(model->semaphore_windowRectListDict());
      model->windowRectListDict().clear();
    }
    // Past the repeat window of the step before.
    rt.advance(2.5);
    rt.drain();
    scrollOnTitleBar(1, Point{before.midX(), before.minY() + 10});
    mouse->closeMouseOperationBackgroundPanel();
    EXPECT_EQ(notes(), before);
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    const auto& list = model->windowRectListDict();
    const auto it = list.find(std::to_string(notesNumber()));
    ASSERT_NE(it, list.end());
    EXPECT_GE(it->second.toDictionary().at("type").toInt(), 1000);
  }
  desk().setWindowFrame(notesNumber(), Rect{300, 200, 600, 400});
  {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    model->windowRectListDict().clear();
  }
  scrollOnTitleBar(1, at);
  const Rect f = notes();
  EXPECT_EQ(f.size, whole);
  EXPECT_EQ(f.minY(), 200);
  EXPECT_NEAR(f.minX() + 0.25 * f.size.width, at.x, 1.0);
  core::SemaphoreLock lock(model->semaphore_windowRectListDict());
  const auto& list = model->windowRectListDict();
  const auto it = list.find(std::to_string(notesNumber()));
  ASSERT_NE(it, list.end());
  EXPECT_GE(it->second.toDictionary().at("type").toInt(), 1000);
}

TEST_F(TitleBarActionsSimTest, TheBackgroundPanelAfterAScrollActionClosesAtItsSecondTickOrWhenThePointerLeft) {
  start();
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(21));
  rt.drain();
  const Point at{600, 210};
  scrollOnTitleBar(1, at);
  const core::OwnWindow* panel = mouse->mouseOperationBackgroundPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(mouse->mouseOperationBackgroundType(), 1);
  EXPECT_TRUE(mouse->runningMouseOperationScrollWheel());
  rt.advance(0.55);
  rt.drain();
  EXPECT_TRUE(panel->isVisible()) << "the first tick with the pointer inside";
  rt.advance(0.5);
  rt.drain();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(mouse->mouseOperationBackgroundType(), 0);

  desk().setMinimized(notesNumber(), false);
  rt.drain();
  scrollOnTitleBar(1, at);
  ASSERT_TRUE(panel->isVisible());
  ev().injectMove(Point{at.x + 3, at.y});
  rt.advance(0.55);
  rt.drain();
  EXPECT_FALSE(panel->isVisible()) << "3 points away";
}

// Every scroll action reached from a real wheel step through the scroll entry and its hit test:
// the size-only restore, the custom frame's size only, zoom, minimise and both pop-up menus (these
// refuse with a beep while the desktop-windows strip runs, so that no menu takes the test over).
TEST_F(TitleBarActionsSimTest, EachScrollActionIsReachedFromAWheelStepOverTheTitleBar) {
  start();
  // The engine's own parts (the presets among them), as the running program wakes it.
  engine->awakeFromOrvan();
  rt.drain();
  useTwoThirdsCustomFrame();
  const Rect home{300, 200, 600, 400};
  struct Case {
    const char* what;
    std::int64_t action;
    bool maximiseFirst;
    bool menu;
  };
  const Case cases[] = {
      {"size-only restore", 3, true, false},
      {"custom frame, size only", 5, false, false},
      {"zoom", 6, false, false},
      {"window operations menu", 11, false, true},
      {"presets menu", 12, false, true},
      {"minimise", 21, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk().setMinimized(notesNumber(), false);
    desk().setWindowFrame(notesNumber(), home);
    {
      core::SemaphoreLock lock(model->semaphore_windowRectListDict());
      model->windowRectListDict().clear();
    }
    rt.drain();
    Point at{450, 210};
    if (c.maximiseFirst) {
      store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(1));
      rt.drain();
      wheelOnTitleBar(at, 1);
      ASSERT_EQ(notes().size.width, visible().size.width) << "the wheel step up maximised";
      at = Point{notes().minX() + notes().size.width / 4, notes().minY() + 10};
    }
    store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(c.action));
    rt.drain();
    model->runningHotKeyCycleWindows = c.menu;
    const int before = beeps();
    wheelOnTitleBar(at, 1);
    model->runningHotKeyCycleWindows = false;
    EXPECT_EQ(beeps() - before, c.menu ? 1 : 0);
    const Rect f = notes();
    switch (c.action) {
      case 3: EXPECT_EQ(f.size, home.size); break;
      case 5:
        EXPECT_NEAR(f.size.width, visible().size.width * 2 / 3, 10.0);
        EXPECT_EQ(f.minY(), home.minY());
        break;
      case 6: EXPECT_EQ(f.size.width, visible().size.width); break;
      case 11:
        ASSERT_TRUE(engine->windowOperationWindowDict());
        EXPECT_EQ(engine->windowOperationWindowDict()->windowID, static_cast<std::int32_t>(notesNumber()));
        break;
      case 21: EXPECT_TRUE(desk().window(notesNumber())->minimized); break;
      default: EXPECT_EQ(f, home); break;
    }
    if (c.action != 21) {
      EXPECT_FALSE(desk().window(notesNumber())->minimized);
    }
  }
}

}  // namespace

// A full restore that goes back to the other display: refused while that display shows a full-screen
// space the application cannot join; else the window goes back there, into that display's current
// space and out of the one it was in, and the display it left remembers the frame.
TEST_F(TitleBarActionsSimTest, AFullRestoreOntoTheOtherDisplayTakesItsCurrentSpaceUnlessItIsFullScreen) {
  start();
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(1));
  store->set("TagMouseOperationTitleBarScrollWheelDown", PlistValue::integer(2));
  rt.drain();
  const Rect there{1600, 200, 600, 400}, here{300, 200, 600, 400};
  const platform::SpaceId rightDesktop = desk().currentSpace(1), mainDesktop = desk().currentSpace(0);
  desk().setWindowFrame(notesNumber(), there);
  desk().moveWindowToSpace(notesNumber(), rightDesktop);
  rt.drain();
  scrollOnTitleBar(1, Point{1700, 210});
  mouse->closeMouseOperationBackgroundPanel();
  ASSERT_GT(notes().size.width, there.size.width) << "maximised on the right display";
  // Moved back onto the main display by hand.
  desk().setWindowFrame(notesNumber(), here);
  desk().moveWindowToSpace(notesNumber(), mainDesktop);
  rt.drain();
  const std::int32_t mainID = static_cast<std::int32_t>(platform::screens().screens().front().displayId);

  desk().addSpace(1, platform::kCGSSpaceTypeFullscreen);
  ASSERT_TRUE(desk().switchToSpace(1, desk().spaces()[1].spaces.size() - 1));
  rt.advance(1.0);
  rt.drain();
  scrollOnTitleBar(3, Point{400, 210});
  mouse->closeMouseOperationBackgroundPanel();
  EXPECT_EQ(notes(), here) << "a full-screen space takes no window of a regular application";

  ASSERT_TRUE(desk().switchToSpace(1, 0));
  rt.advance(1.0);
  rt.drain();
  rt.advance(2.5);
  scrollOnTitleBar(3, Point{400, 210});
  mouse->closeMouseOperationBackgroundPanel();
  EXPECT_EQ(notes(), there);
  EXPECT_EQ(desk().window(notesNumber())->spaces, (std::set<platform::SpaceId>{rightDesktop}));
  core::SemaphoreLock lock(model->semaphore_windowRectListDict());
  const auto& memory = model->moveDisplayWindowRectListDict();
  const auto it = memory.find(std::to_string(notesNumber()));
  ASSERT_NE(it, memory.end());
  EXPECT_EQ(WindowOperation::recordRect(it->second.toDictionary(), "rect" + std::to_string(mainID)), here);
  EXPECT_EQ(WindowOperation::recordRect(it->second.toDictionary(), "afterRect"), there);
}

// With separate spaces, a window in the other display's space maximises on that display, though the
// title bar it is scrolled on lies on the main display.
TEST_F(TitleBarActionsSimTest, AWindowMaximisesOnTheDisplayThatHoldsItsSpaceNotTheOneUnderThePointer) {
  start();
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(1));
  rt.drain();
  const Rect mainFrame = MyMethod::convertRectFlipped(platform::screens().screens().front().frame);
  const Rect across{mainFrame.maxX() - 200, 200, 600, 400};
  desk().setWindowFrame(notesNumber(), across);
  desk().moveWindowToSpace(notesNumber(), desk().currentSpace(1));
  rt.drain();
  scrollOnTitleBar(1, Point{mainFrame.maxX() - 100, 210});
  mouse->closeMouseOperationBackgroundPanel();
  const Rect other = MyMethod::convertRectFlipped(platform::screens().screens()[1].visibleFrame);
  EXPECT_EQ(notes(), other);
}

// The size-only forms off the display that holds the window's space: the custom frame's size puts
// the window into the current space of the display whose frames it was given, out of the other's; the size-only restore made on the display the
// window stands on leaves the frame it had in the display memory of the other.
TEST_F(TitleBarActionsSimTest, SizeOnlyFramesOffTheWindowsSpaceTakeTheCurrentSpaceAndTheDisplayMemory) {
  start();
  useTwoThirdsCustomFrame();
  rt.drain();
  // In the other display's current space, with the main display's frames.
  desk().moveWindowToSpace(notesNumber(), desk().currentSpace(1));
  rt.drain();
  const std::vector<platform::ScreenInfo> displays = platform::screens().screens();
  mouse_operations::TitleBarHit hit;
  hit.windowNumber = static_cast<std::int32_t>(notesNumber());
  hit.window = desk().windowElement(notesNumber());
  hit.pid = pid("Editor");
  hit.windowFrame = notes();
  hit.pointer = Point{hit.windowFrame.minX() + 150, hit.windowFrame.minY() + 10};
  mouse_operations::WindowScreen screen;
  screen.targetID = screen.currentID = static_cast<std::int32_t>(displays[0].displayId);
  screen.targetFrame = screen.currentFrame = MyMethod::convertRectFlipped(displays[0].frame);
  screen.targetVisible = screen.currentVisible = visible();
  ASSERT_TRUE(mouse->titleBarSizeOnlyCustomFrame(hit, screen, false, false));
  EXPECT_EQ(desk().window(notesNumber())->spaces, (std::set<platform::SpaceId>{desk().currentSpace(0)}));

  // A remembered size, restored with the frames of the display the window stands on, which is not
  // the one holding its space.
  const Rect sized = notes();
  {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    model->windowRectListDict()[std::to_string(notesNumber())] =
        PlistValue::dictionary({{"rect", WindowOperation::rectValue(Rect{300, 200, 600, 400})},
                                {"screenID", PlistValue::integer(screen.targetID)},
                                {"afterRect", WindowOperation::rectValue(sized)},
                                {"afterScreenID", PlistValue::integer(screen.targetID)},
                                {"afterType", PlistValue::integer(5)}});
  }
  hit.windowFrame = sized;
  screen.currentID = static_cast<std::int32_t>(displays[1].displayId);
  ASSERT_TRUE(mouse->titleBarSizeOnlyRestore(hit, screen, false, true));
  EXPECT_EQ(notes().size, (platform::Size{600, 400}));
  core::SemaphoreLock lock(model->semaphore_windowRectListDict());
  const auto& memory = model->moveDisplayWindowRectListDict();
  const auto it = memory.find(std::to_string(notesNumber()));
  ASSERT_NE(it, memory.end());
  const PlistDictionary& m = it->second.toDictionary();
  const std::string id = std::to_string(screen.targetID);
  EXPECT_EQ(WindowOperation::recordRect(m, "rect" + id), sized);
  EXPECT_EQ(WindowOperation::recordRect(m, "afterRect"), notes());
  EXPECT_EQ(m.at("type" + id).toInt(), 5);
  EXPECT_FALSE(m.at("manual" + id).toBool()) << "a custom frame's type keeps its manual flag off";
  const PlistDictionary& record = model->windowRectListDict().at(std::to_string(notesNumber())).toDictionary();
  EXPECT_TRUE(record.at("snapRestore").toBool());
  EXPECT_EQ(WindowOperation::recordRect(record, "snapRect"), sized);
}

// The same custom frame twice: the second scroll writes nothing and does nothing more (no
// background panel), but the history records the frame the window stands at.
TEST_F(TitleBarActionsSimTest, TheSameCustomFrameTwiceWritesNothingButIsRecorded) {
  start();
  useTwoThirdsCustomFrame();
  store->set("TagMouseOperationTitleBarScrollWheelUp", PlistValue::integer(4));
  rt.drain();
  scrollOnTitleBar(1, Point{450, 210});
  const core::OwnWindow* panel = mouse->mouseOperationBackgroundPanel();
  ASSERT_TRUE(panel && panel->isVisible());
  mouse->closeMouseOperationBackgroundPanel();
  const Rect custom = notes();
  ASSERT_NE(custom, (Rect{300, 200, 600, 400}));
  {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    model->windowRectListDict().clear();
  }
  rt.advance(2.5);
  rt.drain();
  log().mark();
  scrollOnTitleBar(1, Point{custom.midX(), custom.minY() + 10});
  EXPECT_EQ(notes(), custom);
  EXPECT_FALSE(panel->isVisible());
  for (const std::string& write : log().textsSinceMark({platform::sim::LogKind::Write}))
    EXPECT_EQ(write.find("AXPosition"), std::string::npos) << write;
  core::SemaphoreLock lock(model->semaphore_windowRectListDict());
  const auto& list = model->windowRectListDict();
  const auto it = list.find(std::to_string(notesNumber()));
  ASSERT_NE(it, list.end());
  EXPECT_EQ(WindowOperation::recordRect(it->second.toDictionary(), "afterRect"), custom);
}
