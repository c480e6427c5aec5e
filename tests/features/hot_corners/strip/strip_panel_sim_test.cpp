// The cycle-windows strip in the real application delegate on the simulated desktop (a 1440 x 900
// primary, three applications of one window each, used in turn): the left-top corner set to the
// strip shows their thumbnails against that corner (the pictures following the strip), the pointer moved into it keeps it open and
// selects the thumbnail under it, an application that quits leaves the strip, and every way of
// closing it (leaving the fade zone, a click elsewhere, a click on a thumbnail, leaving the corner,
// another feature opening) leaves no panel, monitor or timer behind.
#include <gtest/gtest.h>

#include "features/hot_corners/hot_corner_controller.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::PlistValue;
using platform::Point;

class StripPanelSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    const char* names[] = {"Editor", "Viewer", "Mail"};
    for (int i = 0; i < 3; ++i)
      scene().app(names[i],
                  {{std::string(names[i]) + " window", platform::Rect{300.0 + 60 * i, 250.0 + 40 * i, 600, 400}}});
    store->set("FlagHotCornerMouseGesture", PlistValue::boolean(true));
    store->set("HotCornerLeftTopCorner", PlistValue::integer(3));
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
    for (const char* name : {"Editor", "Viewer", "Mail"}) {
      const int pid = desk().appByName(name)->pid;
      desk().activateApp(pid);
      desk().focusWindow(desk().windowsOf(pid).front());
      rt.drain();
      rt.advance(1.0);
      rt.drain();
    }
  }
  platform::sim::SimEvents& ev() { return platform::sim::simEvents(desk()); }
  void moveTo(Point p) {
    ev().injectMove(p);
    rt.drain();
  }
  void intoTheCorner() {
    moveTo(Point{700, 400});
    moveTo(Point{0, 0});
  }
  bool stripShown() const {
    const core::OwnWindow* strip = corners->hotCornerCycleWindowsPanel();
    return strip && strip->isVisible();
  }
  // The middle of thumbnail `i` (top-left coordinates of the 900 pt high primary).
  Point onItem(std::size_t i) {
    hot_corners::HCCycleWindowsStrip* strip = corners->cycleWindowsStrip();
    const platform::Rect f = strip->panel().frame();
    const ui::ThumbnailItemView* item = strip->grid().item(static_cast<int>(i));
    const QRectF r = item->itemFrame();
    const QPoint inPanel = strip->grid().mapTo(&strip->panel(), r.center().toPoint());
    return Point{f.origin.x + inPanel.x(), 900 - (f.origin.y + f.size.height) + inPanel.y()};
  }
  // A button event on the strip as its monitor gets it.
  Event onStrip(EventType type, Point at) {
    Event e = Event::mouse(type, at);
    const platform::Rect f = corners->cycleWindowsStrip()->panel().frame();
    e.screenLocation = Point{at.x, 900 - at.y};
    e.locationInWindow = Point{at.x - f.origin.x, e.screenLocation.y - f.origin.y};
    e.windowNumber = corners->cycleWindowsStrip()->panel().windowNumber();
    e.ownWindow = true;
    e.timestamp = rt.uptime();
    return e;
  }
  std::string frontName() { return desk().app(desk().frontmostPid()) ? desk().app(desk().frontmostPid())->name : ""; }
  std::unique_ptr<hot_corners::HotCornerController> corners;
};

TEST_F(StripPanelSimTest, TheCornerShowsTheStripAndThePointerInItSelectsAndKeepsItOpen) {
  start();
  intoTheCorner();
  ASSERT_TRUE(stripShown());
  EXPECT_EQ(corners->hotCornerType(), hot_corners::kActionCycleWindows);
  ASSERT_EQ(corners->cycleWindowsItems().size(), 3u);
  // Front to back, the focused window selected and marked.
  EXPECT_EQ(corners->cycleWindowsItems()[0].title.value_or(""), "Mail window");
  EXPECT_EQ(corners->cycleWindowsSelection(), std::optional<std::size_t>(0));
  EXPECT_EQ(corners->cycleWindowsItems()[0].active, 1);
  // Against the left-top corner, a point past both of its edges.
  const platform::Rect f = corners->cycleWindowsStrip()->panel().frame();
  EXPECT_EQ(f.origin.x, -1);
  EXPECT_EQ(f.origin.y + f.size.height, 901);
  EXPECT_EQ(corners->cycleWindowsStrip()->grid().count(), 3);
  // The thumbnails came after the strip showed, each into its item.
  EXPECT_EQ(corners->cycleWindowsPicturesArrived(), 3u);
  for (const auto& item : corners->cycleWindowsItems()) EXPECT_FALSE(item.image.isNull()) << item.number;

  moveTo(onItem(2));
  EXPECT_EQ(corners->hotCornerType(), hot_corners::kActionKeptCycleWindows);
  EXPECT_TRUE(corners->cycleWindowsMonitorsInstalled());
  EXPECT_EQ(corners->cycleWindowsSelection(), std::optional<std::size_t>(2));
  moveTo(onItem(1));
  EXPECT_EQ(corners->cycleWindowsSelection(), std::optional<std::size_t>(1));
  EXPECT_TRUE(corners->cycleWindowsStrip()->grid().item(1)->selected());

  // Just below the strip it fades, and the selection is put aside until the pointer is back.
  moveTo(Point{onItem(1).x, 900 - f.origin.y + 5});
  EXPECT_LT(corners->cycleWindowsStrip()->panel().alphaValue(), 1.0);
  EXPECT_GT(corners->cycleWindowsStrip()->panel().alphaValue(), 0.2);
  EXPECT_FALSE(corners->cycleWindowsSelection());
  moveTo(Point{onItem(1).x, 900 - f.origin.y - 2});
  EXPECT_EQ(corners->cycleWindowsStrip()->panel().alphaValue(), 1.0);
  EXPECT_EQ(corners->cycleWindowsSelection(), std::optional<std::size_t>(1));

  // Viewer quits: two thumbnails, the selection on the last one left (the mended place).
  const int viewer = desk().appByName("Viewer")->pid;
  corners->hotCornerDidTerminateApp(viewer);
  rt.drain();
  ASSERT_EQ(corners->cycleWindowsItems().size(), 2u);
  EXPECT_EQ(corners->cycleWindowsStrip()->grid().count(), 2);
  EXPECT_LT(corners->cycleWindowsStrip()->panel().frame().size.width, f.size.width);
  EXPECT_TRUE(corners->cycleWindowsSelection().has_value());
}

TEST_F(StripPanelSimTest, EveryWayOfClosingTheStripLeavesNoPanelMonitorOrTimer) {
  struct Case {
    const char* what;
    bool keptOpen;      // the pointer went into the strip first
    const char* close;  // how it ends
    const char* frontAfter;
  } cases[] = {
      {"the pointer leaves the corner", false, "leave", "Mail"},
      {"the pointer leaves the fade zone", true, "leave", "Mail"},
      {"a click in another application", true, "click elsewhere", "Mail"},
      {"a click on a thumbnail switches and fades out", true, "click thumbnail", "Editor"},
      {"another feature opens", true, "feature", "Mail"},
      {"another feature opens before the pointer left the corner", false, "feature", "Mail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    const std::size_t timersBefore = rt.activeTimers();
    intoTheCorner();
    ASSERT_TRUE(stripShown());
    EXPECT_TRUE(corners->cycleWindowsImageTimerRuns());
    if (c.keptOpen) {
      moveTo(onItem(1));
      moveTo(onItem(2));
      ASSERT_EQ(corners->hotCornerType(), hot_corners::kActionKeptCycleWindows);
      ASSERT_EQ(corners->cycleWindowsSelection(), std::optional<std::size_t>(2));
    }
    const std::string how = c.close;
    if (how == "leave") {
      moveTo(Point{900, 600});
    } else if (how == "click elsewhere") {
      ev().injectClick(Point{700, 500});
      rt.drain();
    } else if (how == "click thumbnail") {
      const Point at = onItem(2);
      EXPECT_TRUE(corners->cycleWindowsLocalButton(onStrip(EventType::LeftMouseDown, at)));
      EXPECT_TRUE(corners->cycleWindowsLocalButton(onStrip(EventType::LeftMouseUp, at)));
      rt.drain();
      EXPECT_TRUE(corners->cycleWindowsFadesOut());
    } else {
      // The window list opening from its hot key closes what the corners show.
      model->wlSenderName = 0;
      delegate->windowListControllerInOpen(1);
      rt.drain();
    }
    rt.advance(1.0);
    rt.drain();
    EXPECT_FALSE(stripShown());
    const core::OwnWindow* background = corners->hotCornerBackgroundPanel();
    EXPECT_FALSE(background && background->isVisible());
    EXPECT_FALSE(corners->cycleWindowsMonitorsInstalled());
    EXPECT_FALSE(corners->cycleWindowsImageTimerRuns());
    EXPECT_FALSE(corners->cycleWindowsFadesOut());
    EXPECT_FALSE(corners->runningHotCornerCycleWindows());
    EXPECT_EQ(corners->hotCornerType(), hot_corners::kActionNone);
    if (how != "feature") {
      EXPECT_FALSE(corners->cornerVisitRuns());
    }
    EXPECT_EQ(rt.activeTimers(), timersBefore);
    EXPECT_EQ(frontName(), c.frontAfter);
    moveTo(Point{900, 600});
    delegate.reset();
    corners.reset();
  }
}

}  // namespace
