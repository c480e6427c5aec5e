// The scroll gestures and the control-button right click in the real application delegate on the
// simulated desktop: an editor window with a tab group of three tabs below its title bar. A wheel
// step down over the tabs selects the next one, up on the first wraps to the last; a right click on
// the zoom button set to maximise (11) fills the visible frame and a second one restores it, a
// release dragged off the button does nothing, and the minimise button set to hide (1) hides the
// application. The background panel a tab step or a menu-bar desktop switch leaves steps on, and a
// wheel step over the close button pops up the menu-bar copy or the presets.
#include <gtest/gtest.h>

#include "app/controllers/minimized_window_candidate.h"
#include "app/controllers/window_list.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/screens.h"
#include "platform/sim/sim_ui_services.h"
#include "tests/features/mouse_operations/mouse_operations_sim_fixture.h"

namespace {

using platform::AXElement;
using platform::Event;
using platform::EventType;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

// The split assist as the right click reaches it: the windows it is asked to fill around.
class RecordingSplitAssist : public app::NullWindowOperationAssistController, public split_assist::SplitAssistAccess {
 public:
  core::OwnWindow* windowOperationAssistPanel() const override { return nullptr; }
  void windowOperationAssistForWindow(const app::NamedWindowRequest& r) override { requests.push_back(r); }
  std::vector<app::NamedWindowRequest> requests;
};

// The menu-bar copy as the control-button scroll reaches it: the requests it is asked to pop up.
class RecordingMenuBar : public app::NullMenuBarController, public menu_bar::MenuBarPopup {
 public:
  void showPopupMenuBarContextMenuRequest(const app::MenuBarPopupRequest& r) override { requests.push_back(r); }
  std::vector<app::MenuBarPopupRequest> requests;
};

// The window list as a switch to a full-screen space reaches it: the windows it is asked to bring
// forward.
class FullScreenSwitchWindowList : public app::NullWindowListController, public window_list::WindowListAccess {
 public:
  core::OwnWindow* windowListPanel() const override { return nullptr; }
  void openWindowList(bool) override {}
  std::optional<std::uint32_t> windowChange(const app::MinimizedWindowCandidate& r) override {
    changes.push_back(r);
    return r.number;
  }
  std::vector<app::MinimizedWindowCandidate> changes;
};

class ScrollAndRightClickSimTest : public mouse_operations_test::MouseOperationsSimTest {
 protected:
  void SetUp() override {
    MouseOperationsSimTest::SetUp();
    scene().app("Editor", {{"Notes", Rect{300, 200, 600, 400}}});
    store->set("FlagWindowOperationMargin", PlistValue::boolean(false));
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = MouseOperationsSimTest::controllers();
    c.windowOperationAssistController = &assist;
    c.menuBarController = &menuBar;
    c.windowListController = &windowList;
    return c;
  }
  void wireMouse() override {
    mouse->setSplitAssist(&assist);
    mouse->setMenuBarPopup(&menuBar);
    mouse->setWindowList(&windowList);
  }
  void start() { startMouseOperations(); }
  platform::sim::SimEvents& ev() { return platform::sim::simEvents(desk()); }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      rt.drain();
      rt.advance(0.05);
    }
  }
  void wheel(Point at, double dy) {
    ev().injectMove(at);
    Event e = Event::scroll(dy);
    e.location = at;
    ev().inject(e);
    settle();
    rt.advance(2.5);  // past the repeat window
    settle();
  }
  void rightClick(Point down, Point up) {
    ev().injectMove(down);
    ev().inject(Event::mouse(EventType::RightMouseDown, down, platform::kMouseButtonRight));
    settle();
    ev().injectMove(up);
    ev().inject(Event::mouse(EventType::RightMouseUp, up, platform::kMouseButtonRight));
    settle();
  }
  int editorPid() { return desk().appByName("Editor")->pid; }
  platform::WindowNumber notesNumber() { return desk().windowsOf(editorPid()).front(); }
  AXElement notesElement() { return desk().windowElement(notesNumber()); }
  Rect notes() { return MyMethod::getWindowRefRect(notesElement()); }
  Rect button(const char* attribute) {
    AXElement b;
    platform::axCopyElement(platform::accessibility(), notesElement(), attribute, b);
    return MyMethod::getWindowRefRect(b);
  }
  Rect visible() { return MyMethod::convertRectFlipped(platform::screens().screens().front().visibleFrame); }
  RecordingSplitAssist assist;
  RecordingMenuBar menuBar;
  FullScreenSwitchWindowList windowList;
};

TEST_F(ScrollAndRightClickSimTest, AWheelStepOverTheTabsSelectsTheNextAndWrapsAtTheFirst) {
  start();
  const AXElement group = desk().addTabGroup(notesNumber(), {"One", "Two", "Three"});
  std::vector<AXElement> tabs;
  ASSERT_EQ(platform::axCopyElements(platform::accessibility(), group, "AXTabs", tabs), platform::AXError::Success);
  const Rect first = MyMethod::getWindowRefRect(tabs[0]);
  auto selected = [&] {
    AXElement e;
    platform::axCopyElement(platform::accessibility(), group, "AXValue", e);
    return std::find(tabs.begin(), tabs.end(), e) - tabs.begin();
  };
  const Point at{first.midX(), first.midY()};
  wheel(at, -1);
  EXPECT_EQ(selected(), 1) << "a step down: the next tab";
  wheel(Point{at.x + 1, at.y}, 1);
  EXPECT_EQ(selected(), 0) << "a step up: the one before";
  wheel(Point{at.x + 2, at.y}, 1);
  EXPECT_EQ(selected(), 2) << "up on the first wraps to the last";
}

// After a tab step the background panel waits under the pointer and steps the same tab group on;
// at the end of the list the run stops until the scrolling pauses, then wraps. A pointer that moved
// on before the step gets the tab but no panel.
TEST_F(ScrollAndRightClickSimTest, TheBackgroundPanelAfterATabStepStepsFurtherTabsAndStopsAtTheEnd) {
  start();
  const AXElement group = desk().addTabGroup(notesNumber(), {"One", "Two", "Three", "Four"});
  std::vector<AXElement> tabs;
  ASSERT_EQ(platform::axCopyElements(platform::accessibility(), group, "AXTabs", tabs), platform::AXError::Success);
  auto selected = [&] {
    AXElement e;
    platform::axCopyElement(platform::accessibility(), group, "AXValue", e);
    return std::find(tabs.begin(), tabs.end(), e) - tabs.begin();
  };
  const Rect first = MyMethod::getWindowRefRect(tabs[0]);
  const Point at{first.midX(), first.midY()};
  ev().injectMove(at);
  Event down = Event::scroll(-1);
  down.location = at;
  ev().inject(down);
  settle();
  ASSERT_EQ(selected(), 1);
  const core::OwnWindow* panel = mouse->mouseOperationBackgroundPanel();
  ASSERT_TRUE(panel && panel->isVisible());
  EXPECT_EQ(mouse->mouseOperationBackgroundType(), 2);
  // The panel's own wheel steps, as its view reports them.
  auto overPanel = [&](double dy) {
    Event e = Event::scroll(dy);
    e.location = at;
    e.timestamp = rt.uptime();
    mouse->scrollWheelInMOBackgroundView(e);
    rt.drain();
  };
  overPanel(-1);
  EXPECT_EQ(selected(), 2);
  rt.advance(0.05);
  overPanel(-1);
  EXPECT_EQ(selected(), 3) << "the last tab";
  rt.advance(0.05);
  overPanel(-1);
  EXPECT_EQ(selected(), 3) << "the same run stops at the end";
  EXPECT_TRUE(panel->isVisible());
  rt.advance(0.3);
  overPanel(-1);
  EXPECT_EQ(selected(), 0) << "after a pause it wraps";
  overPanel(1);
  EXPECT_EQ(selected(), 3) << "up from the first";
  mouse->closeMouseOperationBackgroundPanel();
  rt.advance(2.5);
  settle();

  // The pointer moved on before the step (the hit test had it 4 points back): the tab, no panel.
  ev().injectMove(Point{at.x + 6, at.y});
  mouse->mouseOperationTabBarScrollWheel(tabs[3], "AXRadioButton", editorPid(), 1, 0, Point{at.x + 2, at.y}, false);
  rt.drain();
  EXPECT_EQ(selected(), 2);
  EXPECT_FALSE(panel->isVisible());
}

// A wheel step over the close button set to the menu-bar copy asks for it at the window's top-left
// corner (all items, or the favourites only); set to the presets menu it reaches the presets, which
// refuse with a beep while the desktop-windows strip runs.
TEST_F(ScrollAndRightClickSimTest, AWheelStepOverACloseButtonPopsUpTheMenuBarCopyOrThePresets) {
  start();
  engine->awakeFromOrvan();
  rt.drain();
  store->set("FlagMouseOperationControlButtonScrollWheelUp", PlistValue::boolean(true));
  const Rect close = button("AXCloseButton");
  ASSERT_FALSE(platform::rectIsEmpty(close));
  const Point on{close.midX(), close.midY()};
  for (const std::int64_t value : {1, 2}) {
    SCOPED_TRACE(value);
    store->set("TagMouseOperationControlButtonRedButtonScrollWheelUp", PlistValue::integer(value));
    rt.drain();
    menuBar.requests.clear();
    wheel(on, 1);
    ASSERT_EQ(menuBar.requests.size(), 1u);
    const app::MenuBarPopupRequest& r = menuBar.requests.front();
    EXPECT_EQ(r.pid, editorPid());
    EXPECT_EQ(r.onlyFavorite, value == 2);
    const Point corner = MyMethod::convertPointFlipped(notes().origin);
    EXPECT_EQ(r.location.x, corner.x);
    EXPECT_EQ(r.location.y, corner.y - MyMethod::popUpMenuLocationOffsetY());
    EXPECT_EQ(r.screenRect, platform::screens().screens().front().frame);
  }
  store->set("TagMouseOperationControlButtonRedButtonScrollWheelUp", PlistValue::integer(12));
  rt.drain();
  menuBar.requests.clear();
  model->runningHotKeyCycleWindows = true;
  const int before = platform::sim::simUiServices(desk()).beepCount();
  wheel(Point{on.x + 1, on.y}, 1);
  model->runningHotKeyCycleWindows = false;
  EXPECT_EQ(platform::sim::simUiServices(desk()).beepCount(), before + 1);
  EXPECT_TRUE(menuBar.requests.empty());
}

TEST_F(ScrollAndRightClickSimTest, ARightClickOnTheZoomButtonMaximisesAndRestoresOnlyWhenReleasedOnIt) {
  store->set("TagMouseOperationControlButtonGreenButtonRightMouseClick", PlistValue::integer(11));
  store->set("TagMouseOperationControlButtonYellowButtonRightMouseClick", PlistValue::integer(1));
  start();
  const Rect before = notes();
  const Rect zoom = button("AXZoomButton");
  ASSERT_FALSE(platform::rectIsEmpty(zoom));
  const Point on{zoom.midX(), zoom.midY()};
  rightClick(on, Point{zoom.maxX() + 30, zoom.midY()});
  EXPECT_EQ(notes(), before) << "released off the button";
  rightClick(on, on);
  EXPECT_TRUE(MyMethod::rectsNearlyEqual(notes(), visible(), 1, 2)) << "maximised";
  const Rect zoomNow = button("AXZoomButton");
  rightClick(Point{zoomNow.midX(), zoomNow.midY()}, Point{zoomNow.midX(), zoomNow.midY()});
  EXPECT_EQ(notes(), before) << "restored";

  const Rect minimise = button("AXMinimizeButton");
  rightClick(Point{minimise.midX(), minimise.midY()}, Point{minimise.midX(), minimise.midY()});
  EXPECT_TRUE(desk().appByName("Editor")->hidden);
}

// A window that cannot be resized is moved by the maximise (to the middle of the display), and the
// next right click brings it back.
TEST_F(ScrollAndRightClickSimTest, ARightClickMovesAFixedSizeWindowAndTheNextRestoresIt) {
  store->set("TagMouseOperationControlButtonGreenButtonRightMouseClick", PlistValue::integer(11));
  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(editorPid(), fixed);
  start();
  const Rect before = notes();
  const Rect zoom = button("AXZoomButton");
  rightClick(Point{zoom.midX(), zoom.midY()}, Point{zoom.midX(), zoom.midY()});
  const Rect moved = notes();
  EXPECT_EQ(moved.size, before.size);
  EXPECT_NE(moved.origin, before.origin) << "in the middle of the display";
  const Rect zoomNow = button("AXZoomButton");
  rightClick(Point{zoomNow.midX(), zoomNow.midY()}, Point{zoomNow.midX(), zoomNow.midY()});
  EXPECT_EQ(notes(), before) << "restored";
}

// A right press in the buttons' corner that is on no button, released off the window (as when the
// application's own menu opened there), leaves nothing behind: the next right click on the zoom
// button acts at once.
TEST_F(ScrollAndRightClickSimTest, ARightPressOnNoButtonLeavesNothingThatTakesTheNextClick) {
  store->set("TagMouseOperationControlButtonGreenButtonRightMouseClick", PlistValue::integer(11));
  start();
  const Rect zoom = button("AXZoomButton");
  ASSERT_FALSE(platform::rectIsEmpty(zoom));
  // Right of the buttons, in the title bar's corner: the window itself, no button.
  const Point beside{zoom.maxX() + 12, zoom.midY()};
  rightClick(beside, Point{notes().maxX() + 40, notes().maxY() + 40});
  rightClick(Point{zoom.midX(), zoom.midY()}, Point{zoom.midX(), zoom.midY()});
  EXPECT_TRUE(MyMethod::rectsNearlyEqual(notes(), visible(), 1, 2)) << "maximised at the first click";
}

// A right click on the close button set to the custom frame's size only (16): the window takes the
// custom size (two thirds of the width, half the height) with its top-left corner where it was; a
// second click gives back the size from before.
TEST_F(ScrollAndRightClickSimTest, ARightClickForTheCustomSizeOnlyKeepsTheCornerAndASecondGivesTheSizeBack) {
  const PlistDictionary entry{{"path", PlistValue::string("Default")},    {"modeType", PlistValue::integer(1)},
                              {"xGrid", PlistValue::integer(2)},          {"widthGrid", PlistValue::integer(2)},
                              {"horizontalGrid", PlistValue::integer(3)}, {"yGrid", PlistValue::integer(1)},
                              {"heightGrid", PlistValue::integer(1)},     {"verticalGrid", PlistValue::integer(2)}};
  store->set("WindowOperationCustomizeAppList", PlistValue::array({PlistValue::dictionary(entry)}));
  store->set("TagMouseOperationControlButtonRedButtonRightMouseClick", PlistValue::integer(16));
  start();
  const Rect close = button("AXCloseButton");
  const Point on{close.midX(), close.midY()};
  rightClick(on, on);
  const Rect sized = notes();
  EXPECT_NEAR(sized.size.width, visible().size.width * 2 / 3, 10.0);
  EXPECT_NEAR(sized.size.height, visible().size.height / 2, 10.0);
  EXPECT_EQ(sized.origin, (Point{300, 200}));
  const Rect again = button("AXCloseButton");
  rightClick(Point{again.midX(), again.midY()}, Point{again.midX(), again.midY()});
  EXPECT_EQ(notes().size, (platform::Size{600, 400}));
}

TEST_F(ScrollAndRightClickSimTest, WithTheDefaultsARightClickOnTheZoomButtonOpensTheSplitAssistForItsWindow) {
  start();
  const Rect zoom = button("AXZoomButton");
  const Point on{zoom.midX(), zoom.midY()};
  const Rect red = button("AXCloseButton");
  rightClick(Point{red.midX(), red.midY()}, Point{red.midX(), red.midY()});
  EXPECT_TRUE(assist.requests.empty()) << "the close button does nothing by default";
  rightClick(on, on);
  ASSERT_EQ(assist.requests.size(), 1u);
  const app::NamedWindowRequest& r = assist.requests.front();
  EXPECT_EQ(r.windowID, static_cast<std::int32_t>(notesNumber()));
  EXPECT_EQ(r.pid, editorPid());
  EXPECT_EQ(r.windowRect, notes());
  EXPECT_EQ(r.windowScreenRect, MyMethod::convertRectFlipped(platform::screens().screens().front().frame));
  EXPECT_EQ(r.windowVisibleScreenRect, visible());
  EXPECT_FALSE(r.child);
  // With the assist already open: a beep, and nothing asked of it.
  model->runningWindowOperationAssist = true;
  rightClick(on, on);
  EXPECT_EQ(assist.requests.size(), 1u);
  model->runningWindowOperationAssist = false;
}

TEST_F(ScrollAndRightClickSimTest, AMenuBarScrollSwitchesOneDesktopAndARunStopsAtTheFirst) {
  store->set("TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow", PlistValue::integer(2));
  for (int i = 0; i < 2; ++i) desk().addSpace(0);
  start();
  const Rect bar = MyMethod::convertRectFlipped(platform::screens().screens().front().frame);
  const Rect menuBar{bar.minX(), bar.minY(), bar.size.width, 24};
  auto current = [&] { return desk().spaces().front().current; };
  auto scroll = [&](double delta, Point at) {
    mouse->mouseOperationMenuBarGesture(delta > 0 ? 1 : 3, rt.uptime(), delta, false, at, menuBar);
    rt.advance(1.0);
    settle();
  };
  const Point middle{bar.midX(), bar.minY() + 10};
  ASSERT_EQ(current(), 0u);
  scroll(-1, Point{bar.minX() + 20, bar.minY() + 10});
  EXPECT_EQ(current(), 0u) << "the menu bar's leftmost 45 points do nothing";
  scroll(-1, middle);
  EXPECT_EQ(current(), 1u) << "down: the next desktop";
  scroll(1, middle);
  EXPECT_EQ(current(), 0u) << "up: the one before";
  scroll(1, middle);
  EXPECT_EQ(current(), 0u) << "the same run does not wrap past the first";
}

// Wrapping round from the first desktop reaches a full-screen space at the end through its window:
// the window list is asked to bring that window forward, and no desktop is switched to.
TEST_F(ScrollAndRightClickSimTest, AMenuBarScrollWrappingRoundReachesAFullScreenSpaceThroughItsWindow) {
  store->set("TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow", PlistValue::integer(2));
  desk().addSpace(0);
  scene().app("Player", {{"Film", Rect{100, 100, 400, 300}}});
  const int player = desk().appByName("Player")->pid;
  const platform::WindowNumber film = desk().windowsOf(player).front();
  desk().addFullScreenSpace(0, film);
  start();
  const Rect bar = MyMethod::convertRectFlipped(platform::screens().screens().front().frame);
  const Point middle{bar.midX(), bar.minY() + 10};
  ASSERT_EQ(desk().spaces().front().current, 0u);
  mouse->mouseOperationMenuBarGesture(1, rt.uptime(), 1, false, middle,
                                      Rect{bar.minX(), bar.minY(), bar.size.width, 24});
  rt.advance(1.0);
  settle();
  ASSERT_EQ(windowList.changes.size(), 1u);
  const app::MinimizedWindowCandidate& r = windowList.changes.front();
  EXPECT_EQ(r.number, film);
  EXPECT_EQ(r.pid, player);
  EXPECT_TRUE(r.element);
  EXPECT_EQ(r.spaces, 3);
  EXPECT_EQ(r.screenID, -1);
  EXPECT_EQ(desk().spaces().front().current, 0u) << "no desktop switched to";
}

// A desktop switch from the menu bar leaves the background panel at the pointer: the scroll over it
// switches on one desktop a step, a step while a switch is under way is swallowed, the run stops at
// the last desktop, and the panel goes once the pointer has left it.
TEST_F(ScrollAndRightClickSimTest, TheBackgroundPanelOfAMenuBarSwitchSwitchesOnUntilThePointerLeaves) {
  store->set("TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow", PlistValue::integer(2));
  for (int i = 0; i < 3; ++i) desk().addSpace(0);
  start();
  const Rect bar = MyMethod::convertRectFlipped(platform::screens().screens().front().frame);
  const Rect menuBar{bar.minX(), bar.minY(), bar.size.width, 24};
  auto current = [&] { return desk().spaces().front().current; };
  const Point middle{bar.midX(), bar.minY() + 10};
  ev().injectMove(middle);
  mouse->mouseOperationMenuBarGesture(3, rt.uptime(), -1, false, middle, menuBar);
  rt.drain();
  ASSERT_EQ(current(), 1u);
  const core::OwnWindow* panel = mouse->mouseOperationBackgroundPanel();
  ASSERT_TRUE(panel && panel->isVisible());
  EXPECT_EQ(mouse->mouseOperationBackgroundType(), 3);
  EXPECT_EQ(mouse->mouseOperationBackgroundSubType(), 2);
  auto overPanel = [&](double dy) {
    Event e = Event::scroll(dy);
    e.location = middle;
    e.timestamp = rt.uptime();
    mouse->scrollWheelInMOBackgroundView(e);
    rt.drain();
  };
  rt.advance(0.02);
  overPanel(-1);
  EXPECT_EQ(current(), 1u) << "the first switch is still under way";
  rt.advance(0.15);
  rt.drain();
  overPanel(-1);
  EXPECT_EQ(current(), 2u);
  rt.advance(0.15);
  rt.drain();
  overPanel(-1);
  EXPECT_EQ(current(), 3u) << "the last desktop";
  rt.advance(0.15);
  rt.drain();
  overPanel(-1);
  EXPECT_EQ(current(), 3u) << "the same run stops there";
  rt.advance(0.15);
  rt.drain();
  overPanel(1);
  EXPECT_EQ(current(), 2u) << "and turns back";
  EXPECT_TRUE(panel->isVisible());
  // A tick the shell reports for the window below still reaches the panel while the pointer is on it.
  rt.advance(0.15);
  rt.drain();
  Event below = Event::scroll(1);
  below.location = middle;
  below.windowNumber = notesNumber();
  ev().inject(below);
  rt.drain();
  EXPECT_EQ(current(), 1u);
  EXPECT_TRUE(panel->isVisible());
  ev().injectMove(Point{middle.x, middle.y + 40});
  rt.advance(0.6);
  rt.drain();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(mouse->mouseOperationBackgroundType(), 0);
}

}  // namespace
