// The window-list corner in the real application delegate with the real window list on the
// simulated desktop (1440 x 900 primary, four applications of one window each, used in turn): the
// left-top corner shows the previous-window tooltip there, pushing on into the corner steps through
// the previous windows (a table of settings and pushes), and a click on the corner switches to the
// shown window, after which the tooltip comes back with the next previous window; a wheel step
// switches when its direction is new in the visit.
#include <gtest/gtest.h>

#include "features/hot_corners/hot_corner_controller.h"
#include "features/hot_corners/previous/corner_tooltip_panels.h"
#include "features/window_list/order/list_rebuild.h"
#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "tests/features/window_list/window_list_sim_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::PlistValue;
using platform::Point;

// The list panel stub keeping the open list's conditions, so the order a push leaves can be read.
class OrderKeepingListPanels : public window_list_test::ShowingListPanels {
 public:
  void changeConditions(const std::function<window_list::ListTrigger(window_list::ListConditions&)>& change) override {
    change(conditions);
  }
  void magnifySelectedPicture(bool magnify) override { magnified = magnify; }
  bool showList(const window_list::OpenedList& opened) override {
    firstOwner = opened.placement.listed.empty() ? "" : opened.records[opened.placement.listed.front()].owner;
    return ShowingListPanels::showList(opened);
  }
  window_list::ListConditions conditions;
  bool magnified = false;
  std::string firstOwner;  // the application of the list's first row as it opened
};

class CornerPreviousWindowSimTest : public window_list_test::WindowListSimTest<OrderKeepingListPanels> {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    const char* names[] = {"Editor", "Viewer", "Mail", "Shell"};
    for (int i = 0; i < 4; ++i)
      scene().app(names[i],
                  {{std::string(names[i]) + " window", platform::Rect{200.0 + 40 * i, 150.0 + 30 * i, 600, 400}}});
    store->set("FlagHotCornerMouseGesture", PlistValue::boolean(true));
    store->set("HotCornerLeftTopCorner", PlistValue::integer(2));
  }
  void TearDown() override {
    delegate.reset();
    corners.reset();
    WindowListSimTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = WindowListSimTest::controllers();
    c.hotCornerController = corners.get();
    return c;
  }
  void start() {
    makeList();
    corners = std::make_unique<hot_corners::HotCornerController>(*model, *preferences);
    list->setOpeningCorner(corners.get());
    corners->setWindowList(list.get());
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
    // Used in turn: Editor, Viewer, Mail, then Shell in front.
    for (const char* name : {"Editor", "Viewer", "Mail", "Shell"}) use(name);
  }
  void use(const std::string& name) {
    const int pid = desk().appByName(name)->pid;
    desk().activateApp(pid);
    desk().focusWindow(desk().windowsOf(pid).front());
    rt.drain();
    rt.advance(1.0);
    rt.drain();
  }
  platform::sim::SimEvents& ev() { return platform::sim::simEvents(desk()); }
  void intoTheCorner() {
    ev().injectMove(Point{700, 400});
    rt.drain();
    ev().injectMove(Point{0, 0});
    rt.drain();
  }
  // A push on into the left-top corner after a pause: the pointer stays, the movement is reported.
  void push() {
    rt.advance(0.3);
    Event e = Event::mouse(EventType::MouseMoved, Point{0, 0});
    e.deltaX = -8;
    e.deltaY = -8;
    ev().inject(e);
    rt.drain();
  }
  std::string shownOwner() { return desk().app(desk().frontmostPid()) ? desk().app(desk().frontmostPid())->name : ""; }
  std::unique_ptr<hot_corners::HotCornerController> corners;
};

TEST_F(CornerPreviousWindowSimTest, TheTooltipShowsAtTheCornerAndPushesStepThroughThePreviousWindows) {
  struct Case {
    const char* what;
    bool stepping;
    std::int64_t maximum;
    bool matchConditions;
    std::int64_t pushSetting;
    std::size_t listed;
    // After each of three pushes: the selection and the last-entry mark.
    std::size_t selections[3];
    bool marks[3];
  } cases[] = {
      {"three previous windows", true, 3, true, 1, 3, {1, 2, 0}, {false, true, false}},
      {"at most two", true, 2, true, 1, 2, {1, 0, 1}, {true, false, true}},
      {"without the last-entry mark", true, 3, false, 1, 3, {1, 2, 0}, {false, false, false}},
      {"stepping off: one window, no step", false, 3, true, 1, 1, {0, 0, 0}, {false, false, false}},
      {"a push steps only with the right button held", true, 3, true, 2, 3, {0, 0, 0}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->set("FlagHotCornerWindowListSelectNextPreviousWindow", PlistValue::boolean(c.stepping));
    store->set("HotCornerWindowListSelectNextPreviousWindowMaximumCount", PlistValue::integer(c.maximum));
    store->set("FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions",
               PlistValue::boolean(c.matchConditions));
    store->set("TagHotCornerWindowListSelectNextPreviousWindow", PlistValue::integer(c.pushSetting));
    start();
    intoTheCorner();
    ASSERT_EQ(corners->hotCornerType(), hot_corners::kActionWindowList);
    const hot_corners::CornerTooltipPanels* panels = corners->tooltipPanels();
    ASSERT_TRUE(panels);
    ASSERT_TRUE(panels->tooltip().isVisible());
    EXPECT_EQ(corners->previousWindowCount(), c.listed) << "the active window is not a previous one";
    // 2 × 5 pt in from the left and top edges (260 × 130 box for 1440 × 900, area at most that).
    const platform::Rect f = panels->tooltip().frame();
    EXPECT_EQ(f.origin.x, 10);
    EXPECT_EQ(f.origin.y + f.size.height, 890);
    EXPECT_EQ(panels->count().isVisible(), c.maximum >= 2 && c.stepping);
    if (panels->count().isVisible()) {
      EXPECT_LT(panels->count().frame().origin.y + panels->count().frame().size.height, f.origin.y)
          << "a top corner hangs the count under the tooltip";
      EXPECT_TRUE(panels->icon1().isVisible());
      EXPECT_EQ(panels->icon2().isVisible(), c.listed >= 3);
    }
    // Pushing at once after the firing is no step.
    Event early = Event::mouse(EventType::MouseMoved, Point{0, 0});
    early.deltaX = early.deltaY = -8;
    ev().inject(early);
    rt.drain();
    EXPECT_EQ(corners->previousWindowSelection(), 0u);
    rt.advance(0.5);
    for (int i = 0; i < 3; ++i) {
      push();
      EXPECT_EQ(corners->previousWindowSelection(), c.selections[i]) << "push " << i;
      EXPECT_EQ(corners->windowListSelectedLastPreviousWindowFlag(), c.marks[i]) << "push " << i;
    }
    // Off the corner: the tooltip goes with the corner's panel.
    ev().injectMove(Point{700, 400});
    rt.drain();
    EXPECT_FALSE(panels->tooltip().isVisible());
    EXPECT_FALSE(panels->count().isVisible());
    EXPECT_EQ(corners->previousWindowCount(), 0u);
    delegate.reset();
    corners.reset();
    list.reset();
  }
}

TEST_F(CornerPreviousWindowSimTest, AClickSwitchesToTheShownWindowAndTheTooltipComesBack) {
  store->set("TagHotCornerWindowListLeftMouseDown", PlistValue::integer(3));
  store->set("FlagHotCornerMouseCursorAutoMove", PlistValue::boolean(false));
  store->set("FlagHotCornerWindowListSelectNextPreviousWindow", PlistValue::boolean(true));
  start();
  ASSERT_EQ(shownOwner(), "Shell");
  intoTheCorner();
  ASSERT_TRUE(corners->tooltipPanels()->tooltip().isVisible());
  rt.advance(0.6);
  push();  // the second previous window: Viewer
  ASSERT_EQ(corners->previousWindowSelection(), 1u);
  Event click = Event::mouse(EventType::LeftMouseDown, Point{0, 0});
  click.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
  corners->mouseDownInMyView(click);
  rt.advance(0.5);
  rt.drain();
  EXPECT_EQ(shownOwner(), "Viewer");
  EXPECT_EQ(corners->hotCornerSubType(), 2) << "after a switch from the corner";
  EXPECT_TRUE(corners->tooltipPanels()->tooltip().isVisible()) << "the tooltip came back";
  EXPECT_TRUE(corners->tooltipPanels()->arrow().isVisible()) << "with the after-switch arrow";
  EXPECT_EQ(corners->previousWindowSelection(), 0u) << "stepping starts again from the first";

  // A right click back in the tooltip state: the arrow goes, the tooltip stays.
  Event right = Event::mouse(EventType::RightMouseDown, Point{0, 0});
  right.windowNumber = click.windowNumber;
  corners->rightMouseDownInMyView(right);
  right.type = EventType::RightMouseUp;
  corners->rightMouseUpInMyView(right);
  rt.drain();
  EXPECT_EQ(corners->hotCornerSubType(), 0);
  EXPECT_FALSE(corners->tooltipPanels()->arrow().isVisible());
  EXPECT_TRUE(corners->tooltipPanels()->tooltip().isVisible());
  // With right-press stepping, a right press steps at once.
  store->set("TagHotCornerWindowListSelectNextPreviousWindow", PlistValue::integer(0));
  rt.drain();
  right.type = EventType::RightMouseDown;
  corners->rightMouseDownInMyView(right);
  EXPECT_EQ(corners->previousWindowSelection(), 1u);
}

TEST_F(CornerPreviousWindowSimTest, AClickOpensTheListAndPushesToggleItsOrder) {
  store->set("TagHotCornerWindowListLeftMouseDown", PlistValue::integer(2));
  store->set("FlagHotCornerWindowListPressMouseCursor", PlistValue::boolean(true));
  store->set("TagHotCornerWindowListPressMouseCursorOrder1", PlistValue::integer(0));
  store->set("TagHotCornerWindowListPressMouseCursorOrder2", PlistValue::integer(1));
  start();
  intoTheCorner();
  Event click = Event::mouse(EventType::LeftMouseDown, Point{0, 0});
  click.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
  corners->mouseDownInMyView(click);
  rt.drain();
  ASSERT_TRUE(panels.panel.isVisible()) << "the window list opened from the corner";
  EXPECT_EQ(corners->hotCornerSubType(), 1);
  EXPECT_FALSE(corners->tooltipPanels()->tooltip().isVisible()) << "the list takes the tooltip's place";
  panels.conditions.order = 0;
  rt.advance(0.6);
  push();
  EXPECT_EQ(panels.conditions.order, 1);
  push();
  EXPECT_EQ(panels.conditions.order, 0);
}

TEST_F(CornerPreviousWindowSimTest, AClickAtTheCornerOfTheListItOpenedSwitchesToTheListsSelection) {
  struct Case {
    const char* what;
    bool movePointer;
  } cases[] = {{"the pointer goes onto the chosen window", true}, {"the pointer stays at the corner", false}};
  store->set("TagHotCornerWindowListLeftMouseDown", PlistValue::integer(2));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->set("FlagHotCornerWindowListMoveMouseCursorSwitch", PlistValue::boolean(c.movePointer));
    start();
    intoTheCorner();
    // Clicks in the corner as the pointer's stream reports them: nothing of ours lies there.
    auto click = [this] {
      for (EventType type : {EventType::LeftMouseDown, EventType::LeftMouseUp}) {
        ev().inject(Event::mouse(type, Point{0, 0}));
        rt.drain();
      }
    };
    click();
    ASSERT_TRUE(panels.panel.isVisible()) << "the window list opened from the corner";
    ASSERT_EQ(corners->hotCornerSubType(), 1);
    ASSERT_TRUE(model->runningOpenWindowList.load());
    // The press magnifies the list's picture; a right press then takes that back, and the switch.
    ev().inject(Event::mouse(EventType::LeftMouseDown, Point{0, 0}));
    rt.drain();
    EXPECT_TRUE(panels.magnified);
    for (EventType type : {EventType::RightMouseDown, EventType::LeftMouseUp, EventType::RightMouseUp}) {
      ev().inject(Event::mouse(type, Point{0, 0}));
      rt.drain();
    }
    EXPECT_FALSE(panels.magnified);
    EXPECT_TRUE(model->runningOpenWindowList.load()) << "no switch";
    click();
    rt.advance(1.0);
    rt.drain();
    EXPECT_EQ(shownOwner(), "Mail") << "the tooltip's window, the list's selection";
    EXPECT_FALSE(model->runningOpenWindowList.load());
    const platform::Rect mail = desk().window(desk().windowsOf(desk().appByName("Mail")->pid).front())->frame;
    const Point at = platform::events().pointerLocation();
    if (c.movePointer) {
      EXPECT_EQ(at, (Point{mail.origin.x + mail.size.width / 2, mail.origin.y + mail.size.height / 2}));
      EXPECT_FALSE(corners->runningHotCorner());
    } else {
      EXPECT_EQ(at, (Point{0, 0}));
    }
    delegate.reset();
    corners.reset();
    list.reset();
  }
}

TEST_F(CornerPreviousWindowSimTest, AWheelStepDownSwitchesAndOnlyAReversalSwitchesAgain) {
  start();
  intoTheCorner();
  ASSERT_TRUE(corners->tooltipPanels()->tooltip().isVisible());
  auto wheel = [this](double deltaY, double at) {
    Event e = Event::scroll(deltaY);
    e.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
    e.timestamp = at;
    corners->scrollWheelInMyView(e);
    rt.advance(0.5);
    rt.drain();
  };
  wheel(-1, 20);
  EXPECT_EQ(shownOwner(), "Mail") << "the previous window";
  EXPECT_EQ(corners->hotCornerSubType(), 2);
  EXPECT_TRUE(corners->tooltipPanels()->arrow().isVisible()) << "the tooltip is back with its arrow";
  wheel(-1, 20.3);
  EXPECT_EQ(shownOwner(), "Mail") << "the same direction switches no further";
  wheel(1, 21.5);
  EXPECT_EQ(shownOwner(), "Shell") << "a reversal switches back";
  wheel(-1, 22.5);
  ASSERT_EQ(shownOwner(), "Mail");
  // The next visit starts with no direction: its first step down switches, as the last one did.
  ev().injectMove(Point{700, 400});
  rt.advance(1.0);
  rt.drain();
  ASSERT_FALSE(corners->hotCornerBackgroundPanel()->isVisible()) << "the visit ended";
  intoTheCorner();
  ASSERT_TRUE(corners->tooltipPanels()->tooltip().isVisible());
  wheel(-1, 30);
  EXPECT_EQ(shownOwner(), "Shell") << "the new visit's first step";
}

// The press that opens the list at the corner may switch windows on its own as well: a manager's
// toolbar lying in the corner gets it too (fluxbox's switches windows by the wheel). The list still
// starts from the window in use when the corner fired, and closing it with the visit leaves the
// focus there.
TEST_F(CornerPreviousWindowSimTest, TheWheelsListStartsFromTheWindowInUseWhenTheCornerFired) {
  start();
  intoTheCorner();
  ASSERT_TRUE(corners->tooltipPanels()->tooltip().isVisible());
  // The switch is made as the wheel's press comes: Zentile hears of it only after the wheel.
  const int editor = desk().appByName("Editor")->pid;
  desk().activateApp(editor);
  desk().focusWindow(desk().windowsOf(editor).front());
  Event up = Event::scroll(1);
  up.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
  up.timestamp = 20;
  corners->scrollWheelInMyView(up);
  rt.drain();
  ASSERT_TRUE(panels.panel.isVisible()) << "the window list opened from the corner";
  EXPECT_EQ(panels.firstOwner, "Shell");
  ev().injectMove(Point{700, 400});
  rt.advance(1.0);
  rt.drain();
  EXPECT_FALSE(model->runningOpenWindowList.load()) << "the list closed with the visit";
  EXPECT_EQ(shownOwner(), "Shell");
}

}  // namespace
