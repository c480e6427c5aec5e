// The hot corners in the real application delegate on the simulated desktop: a 1440 x 900 primary
// with four desktops and a taller display to its right. The primary's left-top corner switches
// desktops; it fires as the pointer reaches it unless its modifier keys, the frontmost application,
// the mouse buttons or another open feature keep it quiet (a table of cases); a fired corner shows
// one badge per desktop and the wheel on it switches desktops, wrapping at the end on a fresh
// scroll; leaving the corner closes its panel and the badges; the settings act live.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "core/spaces/spaces.h"
#include "features/hot_corners/hot_corner_controller.h"
#include "platform/events.h"
#include "platform/screens.h"
#include "platform/sim/sim_areas.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::PlistValue;
using platform::Point;

class HotCornerControllerSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor", {{"Notes", platform::Rect{300, 200, 600, 400}}});
    for (int i = 0; i < 3; ++i) desk().addSpace(0);
    store->set("FlagHotCornerMouseGesture", PlistValue::boolean(true));
    store->set("HotCornerLeftTopCorner", PlistValue::integer(1));
  }
  void TearDown() override {
    delegate.reset();
    corners.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.hotCornerController = corners.get();
    return c;
  }
  void start() {
    makeModel();
    corners = std::make_unique<hot_corners::HotCornerController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
  }
  platform::sim::SimEvents& ev() { return platform::sim::simEvents(desk()); }
  // From the middle of the primary to its left-top corner (top-left coordinates 0, 0).
  void intoTheCorner() {
    ev().injectMove(Point{700, 400});
    rt.drain();
    ev().injectMove(Point{0, 0});
    rt.drain();
  }
  bool fired() const {
    const core::OwnWindow* panel = corners->hotCornerBackgroundPanel();
    return corners->runningHotCorner() && panel && panel->isVisible();
  }
  void wheel(double deltaY, double at) {
    Event e = Event::scroll(deltaY);
    e.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
    e.timestamp = at;
    corners->scrollWheelInMyView(e);
    rt.drain();
  }
  std::unique_ptr<hot_corners::HotCornerController> corners;
};

TEST_F(HotCornerControllerSimTest, TheCornerFiresUnderItsModifierApplicationAndButtonRules) {
  const platform::ModifierFlags shift = platform::kModifierShift, option = platform::kModifierOption,
                                command = platform::kModifierCommand;
  struct Case {
    const char* what;
    std::int64_t setting;
    std::int64_t disable;
    platform::ModifierFlags held;
    const char* excluded;  // "": none; "always" or "fullscreen": the frontmost application (the Finder) listed
    int button;            // -1 none held
    bool windowListOpen;
    bool fires;
  } cases[] = {
      {"plain", 1, 0, 0, "", -1, false, true},
      {"with Command required, Command held", 0x100001, 0, command, "", -1, false, true},
      {"with Command required, Command and Shift held", 0x100001, 0, command | shift, "", -1, false, false},
      {"with Command required, none held", 0x100001, 0, 0, "", -1, false, false},
      {"Option disables, Option held", 1, 0x80000, option, "", -1, false, false},
      {"Option disables, Option and Shift held", 1, 0x80000, option | shift, "", -1, false, true},
      {"the frontmost application is excluded", 1, 0, 0, "always", -1, false, false},
      {"excluded in full screen only, on a desktop", 1, 0, 0, "fullscreen", -1, false, true},
      {"the left button held, no drag and drop", 1, 0, 0, "", platform::kMouseButtonLeft, false, false},
      {"the right button held", 1, 0, 0, "", platform::kMouseButtonRight, false, false},
      {"the window list is open from a hot key", 1, 0, 0, "", -1, true, false},
      {"a strip corner: the strip, no badges", 3, 0, 0, "", -1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->set("HotCornerLeftTopCorner", PlistValue::integer(c.setting));
    store->set("HotCornerLeftTopCornerDisableModifierFlags", PlistValue::integer(c.disable));
    platform::PlistArray excluded;
    if (*c.excluded)
      excluded.push_back(
          PlistValue::dictionary({{"path", PlistValue::string("/System/Library/CoreServices/Finder.app")},
                                  {"fullscreen", PlistValue::boolean(std::string(c.excluded) == "fullscreen")}}));
    store->set("NotHotCornerAppList", PlistValue::array(excluded));
    start();
    ASSERT_EQ(corners->triggerAreas().size(), 2u) << "the left-top corner of each display";
    if (c.windowListOpen) model->runningOpenWindowList = true;
    ev().injectMove(Point{700, 400});
    rt.drain();
    if (c.held) ev().injectFlags(c.held);
    if (c.button >= 0)
      ev().inject(
          Event::mouse(c.button == platform::kMouseButtonLeft ? EventType::LeftMouseDown : EventType::RightMouseDown,
                       Point{700, 400}));
    rt.drain();
    ev().injectMove(Point{0, 0});
    rt.drain();
    EXPECT_EQ(fired(), c.fires);
    EXPECT_EQ(corners->spaceIndexPanels().size(), c.fires && c.setting != 3 ? 4u : 0u) << "one badge per desktop";
    if (c.button >= 0)
      ev().inject(Event::mouse(
          c.button == platform::kMouseButtonLeft ? EventType::LeftMouseUp : EventType::RightMouseUp, Point{0, 0}));
    if (c.held) ev().injectFlags(0);
    rt.drain();
    delegate.reset();
    corners.reset();
  }
}

TEST_F(HotCornerControllerSimTest, TheWheelOnTheCornerSwitchesDesktopsAndWrapsOnAFreshScroll) {
  start();
  const platform::SpaceId first = desk().currentSpace(0);
  intoTheCorner();
  ASSERT_TRUE(fired());
  EXPECT_EQ(corners->hotCornerCorner(), hot_corners::kCornerLeftTop);
  EXPECT_EQ(corners->hotCornerBackgroundPanel()->frame(), (platform::Rect{-1, 897, 4, 4}));
  const auto badges = corners->spaceIndexPanels();
  ASSERT_EQ(badges.size(), 4u);
  EXPECT_EQ(badges.front()->frame(), (platform::Rect{5, 900 - 5 - 46, 52, 46})) << "the gap from both edges";

  // A wheel notch down: the next desktop, once its switch has animated.
  double t = 10;
  wheel(-1, t);
  EXPECT_NE(desk().currentSpace(0), first);
  rt.advance(1);
  for (int i = 0; i < 2; ++i) {
    wheel(-1, t += 0.1);
    rt.advance(1);
  }
  const platform::SpaceId last = desk().currentSpace(0);
  EXPECT_EQ(corners->spaceStepState().spaceChangeSpaceIndex, 3);
  // The same scroll at the last desktop goes nowhere; a fresh one after a pause wraps to the first.
  wheel(-1, t += 0.1);
  rt.advance(1);
  EXPECT_EQ(desk().currentSpace(0), last);
  wheel(-1, t += 5);
  rt.advance(1);
  EXPECT_EQ(desk().currentSpace(0), first);
  EXPECT_EQ(corners->spaceStepState().spaceChangeSpaceIndex, -1);
  // The switch goes to the display directly: no key is posted for it.
  for (const auto& entry : log().entries()) EXPECT_EQ(entry.text.find("post key"), std::string::npos) << entry.text;

  // Off the corner: the visit ends, the panel and the badges close.
  ev().injectMove(Point{300, 300});
  rt.drain();
  EXPECT_FALSE(fired());
  EXPECT_FALSE(corners->cornerVisitRuns());
  EXPECT_TRUE(corners->spaceIndexPanels().empty());
  EXPECT_EQ(corners->hotCornerType(), 0);
}

TEST_F(HotCornerControllerSimTest, AQuickRightClickLatchesJumpsAndALeftClickTakesThePointerToTheMiddle) {
  start();
  const platform::SpaceId first = desk().currentSpace(0);
  intoTheCorner();
  ASSERT_TRUE(fired());
  Event right = Event::mouse(EventType::RightMouseDown, Point{0, 0});
  right.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
  right.timestamp = 20;
  corners->rightMouseDownInMyView(right);
  right.type = EventType::RightMouseUp;
  right.timestamp = 20.1;
  corners->rightMouseUpInMyView(right);
  EXPECT_TRUE(corners->isSpaceChangeHolding()) << "released within 0.35 s: a click";
  for (const auto* badge : corners->spaceIndexPanels()) {
    const auto* view = hot_corners::spaceIndexViewOf(badge->panel());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->showBorder()) << "the held mode shows on every badge";
  }
  // Held: the wheel jumps, by default to the last desktop.
  wheel(-1, 21);
  rt.advance(1);
  const auto records = MyMethod::managedDisplaySpacesArray();
  std::int64_t last = 0;
  for (const auto& r : records)
    if (r.displayID == static_cast<std::int32_t>(platform::screens().screens().front().displayId)) last = r.id64;
  EXPECT_EQ(static_cast<std::int64_t>(desk().currentSpace(0)), last);
  EXPECT_NE(desk().currentSpace(0), first);

  // A left click takes the pointer to the middle of the corner's display and ends the visit.
  Event left = Event::mouse(EventType::LeftMouseDown, Point{0, 0});
  left.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
  corners->mouseDownInMyView(left);
  rt.advance(1);
  rt.drain();
  EXPECT_EQ(platform::events().pointerLocation(), (Point{720, 450}));
  EXPECT_FALSE(fired());
}

// Counts the system-colour notices the shell hands on.
class ColourCountingCorners : public hot_corners::HotCornerController {
 public:
  using HotCornerController::HotCornerController;
  void hotCornerDidChangeSystemColors() override {
    ++changes;
    HotCornerController::hotCornerDidChangeSystemColors();
  }
  int changes = 0;
};

TEST_F(HotCornerControllerSimTest, ASystemColourChangeReachesTheBadges) {
  makeModel();
  auto* counting = new ColourCountingCorners(*model, *preferences);
  corners.reset(counting);
  makeDelegate();
  delegate->applicationDidFinishLaunching();
  rt.drain();
  rt.advance(2.0);
  rt.drain();
  intoTheCorner();
  ASSERT_FALSE(corners->spaceIndexPanels().empty());
  const QPalette before = QApplication::palette();
  QApplication::setPalette(QPalette(Qt::darkBlue));
  rt.drain();
  EXPECT_EQ(counting->changes, 1);
  QApplication::setPalette(before);
  EXPECT_EQ(counting->changes, 2);
}

TEST_F(HotCornerControllerSimTest, TheSettingsActLive) {
  start();
  ASSERT_EQ(corners->triggerAreas().size(), 2u) << "the left-top corner of each display";
  // Another action keeps the areas; a corner on adds its areas (not where the second display's
  // left-bottom corner meets the primary); the master switch off takes all.
  store->set("HotCornerLeftTopCorner", PlistValue::integer(0x100001));
  rt.drain();
  EXPECT_EQ(corners->triggerAreas().size(), 2u);
  store->set("HotCornerLeftBottomCorner", PlistValue::integer(1));
  rt.drain();
  EXPECT_EQ(corners->triggerAreas().size(), 3u);
  store->set("FlagHotCornerMouseGesture", PlistValue::boolean(false));
  rt.drain();
  EXPECT_TRUE(corners->triggerAreas().empty());
  intoTheCorner();
  EXPECT_FALSE(fired());
}

}  // namespace
