// The cycle-windows strip in the real application delegate on the simulated desktop (a 1440 x 900
// primary, three applications of one window each, used in turn): the left-top corner set to the
// strip shows their thumbnails against that corner (the pictures following the strip), the pointer moved into it keeps it open and
// selects the thumbnail under it, an application that quits leaves the strip, a new window joins it,
// and every way of
// closing it (leaving the fade zone, a click elsewhere, a click on a thumbnail, leaving the corner,
// another feature opening) leaves no panel, monitor or timer behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "features/hot_corners/hot_corner_controller.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "tests/app/app_delegate_fixture.h"
#include "ui/thumbnail_grid_view.h"
#include "ui/thumbnail_item_view.h"
#include "ui/thumbnail_metrics.h"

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
    hot_corners::HCCycleWindowsStrip* strip = corners->cornerStrip().widgets();
    const platform::Rect f = strip->panel().frame();
    const ui::ThumbnailItemView* item = strip->grid().item(static_cast<int>(i));
    const QRectF r = item->itemFrame();
    const QPoint inPanel = strip->grid().mapTo(&strip->panel(), r.center().toPoint());
    return Point{f.origin.x + inPanel.x(), 900 - (f.origin.y + f.size.height) + inPanel.y()};
  }
  // A button event on the strip as its monitor gets it.
  Event onStrip(EventType type, Point at) {
    Event e = Event::mouse(type, at);
    const platform::Rect f = corners->cornerStrip().widgets()->panel().frame();
    e.screenLocation = Point{at.x, 900 - at.y};
    e.locationInWindow = Point{at.x - f.origin.x, e.screenLocation.y - f.origin.y};
    e.windowNumber = corners->cornerStrip().widgets()->panel().windowNumber();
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
  ASSERT_EQ(corners->cornerStrip().items().size(), 3u);
  // Front to back, the focused window selected and marked.
  EXPECT_EQ(corners->cornerStrip().items()[0].title.value_or(""), "Mail window");
  EXPECT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(0));
  EXPECT_EQ(corners->cornerStrip().items()[0].active, 1);
  // Against the left-top corner, cut at both of its edges.
  const platform::Rect f = corners->cornerStrip().widgets()->panel().frame();
  EXPECT_EQ(f.origin.x, 0);
  EXPECT_EQ(f.origin.y + f.size.height, 900);
  EXPECT_EQ(corners->cornerStrip().widgets()->grid().count(), 3);
  // The thumbnails came after the strip showed, each into its item.
  EXPECT_EQ(corners->cornerStrip().cycleWindowsPicturesArrived(), 3u);
  for (const auto& item : corners->cornerStrip().items()) EXPECT_FALSE(item.image.isNull()) << item.number;
  // While the strip stays still the refresh timer captures the windows in view again, taking the
  // title of a window renamed meanwhile into its item.
  const double firstDate = corners->cornerStrip().items()[0].date.value_or(0);
  desk().setWindowTitle(static_cast<platform::WindowNumber>(corners->cornerStrip().items()[0].number), "Mail renamed");
  rt.advance(2.0);
  rt.drain();
  EXPECT_GT(corners->cornerStrip().items()[0].date.value_or(0), firstDate);
  EXPECT_EQ(corners->cornerStrip().items()[0].title.value_or(""), "Mail renamed");
  EXPECT_EQ(corners->cornerStrip().widgets()->grid().item(0)->record()->title, "Mail renamed");
  EXPECT_EQ(corners->cornerStrip().items()[1].title.value_or(""), "Viewer window");

  moveTo(onItem(2));
  EXPECT_EQ(corners->hotCornerType(), hot_corners::kActionKeptCycleWindows);
  EXPECT_TRUE(corners->cornerStrip().cycleWindowsMonitorsInstalled());
  EXPECT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(2));
  moveTo(onItem(1));
  EXPECT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(1));
  EXPECT_TRUE(corners->cornerStrip().widgets()->grid().item(1)->selected());

  // Just below the strip it fades, and the selection is put aside until the pointer is back.
  moveTo(Point{onItem(1).x, 900 - f.origin.y + 5});
  EXPECT_LT(corners->cornerStrip().widgets()->panel().alphaValue(), 1.0);
  EXPECT_GT(corners->cornerStrip().widgets()->panel().alphaValue(), 0.2);
  EXPECT_FALSE(corners->cornerStrip().cycleWindowsSelection());
  moveTo(Point{onItem(1).x, 900 - f.origin.y - 2});
  EXPECT_EQ(corners->cornerStrip().widgets()->panel().alphaValue(), 1.0);
  EXPECT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(1));

  // Viewer quits: two thumbnails, the selection on the last one left (the mended place).
  const int viewer = desk().appByName("Viewer")->pid;
  corners->hotCornerDidTerminateApp(viewer);
  rt.drain();
  ASSERT_EQ(corners->cornerStrip().items().size(), 2u);
  EXPECT_EQ(corners->cornerStrip().widgets()->grid().count(), 2);
  // The strip shrinks to its new length in a moment, from its left end.
  EXPECT_EQ(corners->cornerStrip().widgets()->panel().frame().size.width, f.size.width);
  rt.advance(0.1);
  rt.drain();
  const double halfWay = corners->cornerStrip().widgets()->panel().frame().size.width;
  rt.advance(0.3);
  rt.drain();
  const platform::Rect shrunk = corners->cornerStrip().widgets()->panel().frame();
  EXPECT_LT(shrunk.size.width, halfWay);
  EXPECT_LT(halfWay, f.size.width);
  EXPECT_EQ(shrunk.origin.x, 0);
  EXPECT_TRUE(corners->cornerStrip().cycleWindowsSelection().has_value());

  // A new window of Editor joins the strip in front of the other normal windows of its display,
  // the selection staying on its window.
  const std::int32_t selected = corners->cornerStrip().items()[*corners->cornerStrip().cycleWindowsSelection()].number;
  const platform::WindowNumber added =
      desk().addWindow(desk().appByName("Editor")->pid, {"Editor second", platform::Rect{500, 300, 500, 300}});
  rt.drain();
  rt.advance(0.5);
  rt.drain();
  ASSERT_EQ(corners->cornerStrip().items().size(), 3u);
  EXPECT_EQ(corners->cornerStrip().items()[0].number, static_cast<std::int32_t>(added));
  EXPECT_EQ(corners->cornerStrip().widgets()->grid().count(), 3);
  EXPECT_EQ(corners->cornerStrip().items()[*corners->cornerStrip().cycleWindowsSelection()].number, selected);
}

TEST_F(StripPanelSimTest, TheWheelOnTheCornerWalksThroughTheWindowsAndAClickTakesTheLastOne) {
  start();
  intoTheCorner();
  ASSERT_TRUE(stripShown());
  auto wheel = [this](double deltaY, double at) {
    Event e = Event::scroll(deltaY);
    e.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
    e.ownWindow = true;
    e.timestamp = at;
    corners->scrollWheelInMyView(e);
    rt.advance(0.3);
    rt.drain();
  };
  // Each step forward selects the next window and brings it forward; the strip stays.
  wheel(-1, 30);
  EXPECT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(1));
  EXPECT_EQ(frontName(), "Viewer");
  wheel(-1, 31);
  EXPECT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(2));
  EXPECT_EQ(frontName(), "Editor");
  EXPECT_TRUE(stripShown());
  EXPECT_EQ(corners->cornerStrip().items()[2].active, 1) << "the switched window is the focused one";
  // From the last one a fresh step wraps to the first.
  wheel(-1, 33);
  EXPECT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(0));
  EXPECT_EQ(frontName(), "Mail");
  // A click on the corner takes the selection (already in front) and the strip fades out.
  Event click = Event::mouse(EventType::LeftMouseDown, Point{0, 0});
  click.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
  click.ownWindow = true;
  corners->mouseDownInMyView(click);
  click.type = EventType::LeftMouseUp;
  corners->mouseUpInMyView(click);
  rt.advance(1.0);
  rt.drain();
  EXPECT_FALSE(stripShown());
  EXPECT_EQ(frontName(), "Mail");
}

TEST_F(StripPanelSimTest, ALongStripScrollsToItsSelectionAndItsPageButtonsShowWhatLiesBeyond) {
  for (int i = 0; i < 4; ++i)
    scene().app("More" + std::to_string(i), {{"More window " + std::to_string(i), platform::Rect{400, 300, 500, 300}}});
  store->set("FlagThumbnailListLimitLength", PlistValue::boolean(true));
  store->set("ThumbnailListLimitLengthMaximumCount", PlistValue::integer(3));
  store->set("FlagHotCornerCycleWindowSwitchWindowByScrolling", PlistValue::boolean(false));
  start();
  intoTheCorner();
  ASSERT_TRUE(stripShown());
  ASSERT_EQ(corners->cornerStrip().items().size(), 7u);
  hot_corners::HCCycleWindowsStrip* strip = corners->cornerStrip().widgets();
  EXPECT_TRUE(strip->leadingButton().isVisible());
  EXPECT_TRUE(strip->trailingButton().isVisible());
  EXPECT_LT(strip->visibleRect().size.width, strip->documentFrame().size.width);
  // At the start: a plain leading edge, an arrow at the trailing one.
  EXPECT_EQ(strip->leadingButton().image().cacheKey(), strip->view().edgeImage().cacheKey());
  EXPECT_EQ(strip->trailingButton().image().cacheKey(), strip->view().trailingEdgeImage().cacheKey());
  auto wheel = [this](double at) {
    Event e = Event::scroll(-1);
    e.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
    e.ownWindow = true;
    e.timestamp = at;
    corners->scrollWheelInMyView(e);
    rt.advance(0.6);
    rt.drain();
  };
  for (int i = 0; i < 6; ++i) wheel(40 + i);
  ASSERT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(6));
  // The last item scrolled fully into view, the trailing edge plain now, an arrow at the leading one.
  const QRectF last = ui::thumbnailLineItemFrame(strip->grid().line(), 6);
  const platform::Rect v = strip->visibleRect();
  EXPECT_LE(v.origin.x, last.left());
  EXPECT_GE(v.origin.x + v.size.width, last.right());
  EXPECT_EQ(strip->leadingButton().image().cacheKey(), strip->view().leadingEdgeImage().cacheKey());
  EXPECT_EQ(strip->trailingButton().image().cacheKey(), strip->view().edgeImage().cacheKey());
  // The leading page button brings the item before the visible ones flush with the leading edge.
  const double before = strip->scrollOffset();
  strip->leadingButton().click();
  rt.advance(0.6);
  rt.drain();
  EXPECT_LT(strip->scrollOffset(), before);
}

TEST_F(StripPanelSimTest, AWindowLeavingOrJoiningALongStripSlidesTheOthersAndKeepsTheirThumbnails) {
  for (int i = 0; i < 4; ++i)
    scene().app("More" + std::to_string(i), {{"More window " + std::to_string(i), platform::Rect{400, 300, 500, 300}}});
  store->set("FlagThumbnailListLimitLength", PlistValue::boolean(true));
  store->set("ThumbnailListLimitLengthMaximumCount", PlistValue::integer(3));
  start();
  intoTheCorner();
  ASSERT_TRUE(stripShown());
  ASSERT_EQ(corners->cornerStrip().items().size(), 7u);
  hot_corners::HCCycleWindowsStrip* strip = corners->cornerStrip().widgets();
  ui::ThumbnailGridView& grid = strip->grid();
  const double width = strip->panel().frame().size.width;
  std::vector<const ui::ThumbnailItemView*> views;
  for (int i = 0; i < grid.count(); ++i) views.push_back(grid.item(i));
  auto placeOf = [&grid](int i) { return ui::thumbnailLineItemFrame(grid.line(), i).toAlignedRect().x(); };
  const std::int32_t selected = corners->cornerStrip().items()[*corners->cornerStrip().cycleWindowsSelection()].number;

  // The second window's application quits: the views after it stay theirs and slide into the gap.
  corners->hotCornerDidTerminateApp(corners->cornerStrip().items()[1].pid);
  rt.drain();
  ASSERT_EQ(grid.count(), 6);
  EXPECT_EQ(grid.item(0), views[0]);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(grid.item(i), views[i + 1]) << i;
  EXPECT_EQ(grid.item(1)->geometry().x(), placeOf(2));
  rt.advance(0.1);
  rt.drain();
  EXPECT_LT(grid.item(1)->geometry().x(), placeOf(2));
  EXPECT_GT(grid.item(1)->geometry().x(), placeOf(1));
  rt.advance(0.3);
  rt.drain();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(grid.item(i)->geometry().x(), placeOf(i)) << i;
  EXPECT_EQ(strip->panel().frame().size.width, width);
  EXPECT_EQ(corners->cornerStrip().items()[*corners->cornerStrip().cycleWindowsSelection()].number, selected);
  EXPECT_FALSE(corners->cornerStrip().reloadCycleWindowsCollectionView());

  // A new window joins at the front in a view of its own; the others make room.
  const platform::WindowNumber added =
      desk().addWindow(desk().appByName("Editor")->pid, {"Editor second", platform::Rect{500, 300, 500, 300}});
  rt.drain();
  for (int i = 0; i < 100 && corners->cornerStrip().items().size() < 7; ++i) {
    rt.advance(0.01);
    rt.drain();
  }
  ASSERT_EQ(corners->cornerStrip().items().size(), 7u);
  EXPECT_EQ(corners->cornerStrip().items()[0].number, static_cast<std::int32_t>(added));
  ASSERT_EQ(grid.count(), 7);
  // (The view that went may have left its address to the new one.)
  views.erase(views.begin() + 1);
  EXPECT_EQ(std::find(views.begin(), views.end(), grid.item(0)), views.end());
  EXPECT_EQ(grid.item(1), views[0]);
  EXPECT_EQ(grid.item(0)->geometry().x(), placeOf(0));
  EXPECT_LT(grid.item(1)->geometry().x(), placeOf(1));
  rt.advance(0.4);
  rt.drain();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(grid.item(i)->geometry().x(), placeOf(i)) << i;
  EXPECT_EQ(corners->cornerStrip().items()[*corners->cornerStrip().cycleWindowsSelection()].number, selected);
  EXPECT_TRUE(grid.item(static_cast<int>(*corners->cornerStrip().cycleWindowsSelection()))->selected());

  // Two views showing one window are found, and the strip is rebuilt from its records a moment later.
  const ui::ThumbnailGridMetrics& m = grid.metrics();
  grid.item(2)->initialize(m.imageSize, m.imageBlank, m.scaleFactor, m.iconSize, m.fontSize, grid.item(1)->record());
  EXPECT_TRUE(corners->cornerStrip().reloadCycleWindowsCollectionView());
  rt.drain();
  EXPECT_FALSE(corners->cornerStrip().reloadCycleWindowsCollectionView());
  EXPECT_EQ(grid.count(), 7);
  EXPECT_NE(grid.item(2)->record(), grid.item(1)->record());
}

TEST_F(StripPanelSimTest, TheSwitchSpaceCornersRightPressOpensTheStripOnceSettledAndALongPressClosesItOnTheRelease) {
  struct Case {
    const char* what;
    double releaseAfter;  // seconds after the press
    bool spaceChange;     // the space changes right after the release
    bool stripAfter;
  } cases[] = {
      {"a click, released before the strip opened, leaves it open", 0.1, false, true},
      {"a long press closes it on the release", 1.0, false, false},
      {"a space change opens it at once, and the click it waited with still latches", 0.05, true, true},
  };
  store->set("HotCornerLeftTopCorner", PlistValue::integer(1));
  store->set("TagHotCornerSpaceChangeHolding", PlistValue::integer(2));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    intoTheCorner();
    ASSERT_EQ(corners->hotCornerType(), hot_corners::kActionSwitchSpace);
    ASSERT_FALSE(stripShown());
    Event right = Event::mouse(EventType::RightMouseDown, Point{0, 0});
    right.screenLocation = Point{0, 900};
    right.timestamp = rt.uptime();
    corners->hotCornerEventTapRightMouseDown(right);
    rt.drain();
    EXPECT_FALSE(stripShown()) << "it waits for the next look at the spaces";
    rt.advance(c.releaseAfter);
    rt.drain();
    right.type = EventType::RightMouseUp;
    right.timestamp = right.timestamp + c.releaseAfter;
    corners->hotCornerEventTapRightMouseUp(right);
    rt.drain();
    if (c.spaceChange) {
      corners->hotCornerDidSpaceChange();
      rt.drain();
      EXPECT_TRUE(stripShown());
      EXPECT_TRUE(corners->isSpaceChangeHolding());
    }
    rt.advance(0.3);
    rt.drain();
    EXPECT_EQ(corners->cornerStrip().items().size(), 3u) << "the strip was gathered when it opened";
    EXPECT_EQ(stripShown(), c.stripAfter);
    EXPECT_EQ(corners->isSpaceChangeHolding(), c.stripAfter);
    EXPECT_EQ(corners->hotCornerType(), hot_corners::kActionSwitchSpace);
    if (c.stripAfter) {
      // The corner's wheel now walks through the strip.
      const auto before = corners->cornerStrip().cycleWindowsSelection();
      Event e = Event::scroll(-1);
      e.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
      e.ownWindow = true;
      e.timestamp = rt.uptime() + 40;
      corners->scrollWheelInMyView(e);
      rt.advance(0.6);
      rt.drain();
      EXPECT_NE(corners->cornerStrip().cycleWindowsSelection(), before);
      EXPECT_TRUE(stripShown());
      // A left click on the corner takes the selection and the strip goes.
      ASSERT_TRUE(corners->cornerStrip().cycleWindowsSelection().has_value());
      const std::string chosen =
          corners->cornerStrip().items()[*corners->cornerStrip().cycleWindowsSelection()].title.value_or("");
      Event left = Event::mouse(EventType::LeftMouseDown, Point{0, 0});
      left.screenLocation = Point{0, 900};
      left.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
      left.timestamp = rt.uptime();
      corners->mouseDownInMyView(left);
      left.type = EventType::LeftMouseUp;
      corners->mouseUpInMyView(left);
      rt.advance(1.0);
      rt.drain();
      EXPECT_FALSE(stripShown());
      EXPECT_EQ(frontName() + " window", chosen);
    }
    moveTo(Point{900, 600});
    rt.advance(1.0);
    rt.drain();
    EXPECT_FALSE(stripShown());
    delegate.reset();
    corners.reset();
  }
}

TEST_F(StripPanelSimTest, TheSwitchSpaceCornersRightPressInTheCornerOpensTheStripAtOnce) {
  store->set("HotCornerLeftTopCorner", PlistValue::integer(1));
  store->set("TagHotCornerSpaceChangeHolding", PlistValue::integer(2));
  start();
  intoTheCorner();
  ASSERT_EQ(corners->hotCornerType(), hot_corners::kActionSwitchSpace);
  ASSERT_FALSE(corners->spaceIndexPanels().empty());
  // The press as the pointer's stream reports it: the spaces are at rest, so no wait.
  ev().inject(Event::mouse(EventType::RightMouseDown, Point{0, 0}));
  rt.drain();
  EXPECT_TRUE(stripShown());
  EXPECT_EQ(corners->cornerStrip().items().size(), 3u);
  for (const hot_corners::HCOwnPanel* badge : corners->spaceIndexPanels())
    EXPECT_EQ(badge->panel().alphaValue(), 0.0) << "the strip takes the badges' place";
  // A quick release latches it open; a quick click again leaves that.
  ev().inject(Event::mouse(EventType::RightMouseUp, Point{0, 0}));
  rt.drain();
  EXPECT_TRUE(stripShown());
  EXPECT_TRUE(corners->isSpaceChangeHolding());
  ev().inject(Event::mouse(EventType::RightMouseDown, Point{0, 0}));
  rt.drain();
  EXPECT_FALSE(corners->isSpaceChangeHolding());
}

TEST_F(StripPanelSimTest, LeavingTheCornerWhileTheRightPressWaitsLeavesTheEndToTheOpenedStrip) {
  store->set("HotCornerLeftTopCorner", PlistValue::integer(1));
  store->set("TagHotCornerSpaceChangeHolding", PlistValue::integer(2));
  start();
  intoTheCorner();
  Event right = Event::mouse(EventType::RightMouseDown, Point{0, 0});
  right.screenLocation = Point{0, 900};
  right.timestamp = rt.uptime();
  corners->hotCornerEventTapRightMouseDown(right);
  rt.drain();
  ASSERT_FALSE(stripShown()) << "it waits for the next look at the spaces";
  // Off the corner before the look: the visit goes on, marked for the strip to settle.
  moveTo(Point{700, 400});
  EXPECT_TRUE(corners->cornerVisitRuns());
  EXPECT_EQ(corners->hotCornerType(), hot_corners::kActionSwitchSpace);
  EXPECT_TRUE(corners->hotCornerBackgroundPanel()->isVisible());
  // The strip opens, gathered, and the pointer away from it then ends the visit.
  rt.advance(0.3);
  rt.drain();
  EXPECT_FALSE(corners->cornerVisitRuns());
  EXPECT_FALSE(stripShown());
  EXPECT_FALSE(corners->hotCornerBackgroundPanel()->isVisible());
}

TEST_F(StripPanelSimTest, TheOpenStripIsGatheredAgainForTheSpaceSwitchedTo) {
  desk().addSpace(0);
  ASSERT_TRUE(desk().switchToSpace(0, 1));
  scene().app("Notes", {{"Notes elsewhere", platform::Rect{500, 300, 500, 300}}});
  ASSERT_TRUE(desk().switchToSpace(0, 0));
  start();
  intoTheCorner();
  ASSERT_TRUE(stripShown());
  ASSERT_EQ(corners->cornerStrip().items().size(), 3u);
  EXPECT_FALSE(corners->cornerStrip().cycleWindowsShouldReload());
  ASSERT_TRUE(desk().switchToSpace(0, 1));
  rt.drain();
  rt.advance(1.0);
  rt.drain();
  EXPECT_FALSE(corners->cornerStrip().cycleWindowsShouldReload());
  ASSERT_TRUE(stripShown());
  ASSERT_EQ(corners->cornerStrip().items().size(), 1u);
  EXPECT_EQ(corners->cornerStrip().items()[0].title.value_or(""), "Notes elsewhere");
  EXPECT_EQ(corners->cornerStrip().widgets()->grid().count(), 1);
}

TEST_F(StripPanelSimTest, TheFocusMovingOnMarksItsWindowAndDropsTheFormerOneWhenItClosed) {
  start();
  intoTheCorner();
  ASSERT_TRUE(stripShown());
  ASSERT_EQ(corners->cornerStrip().items().size(), 3u);
  ASSERT_EQ(corners->cornerStrip().items()[0].title.value_or(""), "Mail window");
  ASSERT_EQ(corners->cornerStrip().items()[0].active, 1);
  rt.advance(0.6);
  rt.drain();
  desk().closeWindow(desk().windowsOf(desk().appByName("Mail")->pid).front());
  const int viewer = desk().appByName("Viewer")->pid;
  desk().activateApp(viewer);
  desk().focusWindow(desk().windowsOf(viewer).front());
  rt.drain();
  rt.advance(0.5);
  rt.drain();
  ASSERT_EQ(corners->cornerStrip().items().size(), 2u);
  EXPECT_EQ(corners->cornerStrip().widgets()->grid().count(), 2);
  for (const auto& item : corners->cornerStrip().items()) {
    EXPECT_NE(item.title.value_or(""), "Mail window");
    EXPECT_EQ(item.active, item.title.value_or("") == "Viewer window" ? 1 : 0) << item.title.value_or("");
  }
}

TEST_F(StripPanelSimTest, AnOpenStripTakesANewThumbnailListAppearanceAtOnce) {
  start();
  intoTheCorner();
  ASSERT_TRUE(stripShown());
  const QColor dark(38, 38, 40, 242), light(236, 236, 238, 242);
  for (const auto& [appearance, colour] : {std::pair{3, dark}, std::pair{2, light}, std::pair{3, dark}}) {
    store->set("TagThumbnailListAppearance", PlistValue::integer(appearance));
    rt.drain();
    EXPECT_EQ(corners->cornerStrip().widgets()->panel().backgroundColor(), colour) << appearance;
    EXPECT_EQ(ui::ThumbnailItemView::darkModeFlag(), colour == dark) << appearance;
  }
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
    EXPECT_TRUE(corners->cornerStrip().picturesRefreshRuns());
    if (c.keptOpen) {
      moveTo(onItem(1));
      moveTo(onItem(2));
      ASSERT_EQ(corners->hotCornerType(), hot_corners::kActionKeptCycleWindows);
      ASSERT_EQ(corners->cornerStrip().cycleWindowsSelection(), std::optional<std::size_t>(2));
    }
    const std::string how = c.close;
    if (how == "leave") {
      moveTo(Point{900, 600});
    } else if (how == "click elsewhere") {
      ev().injectClick(Point{700, 500});
      rt.drain();
    } else if (how == "click thumbnail") {
      const Point at = onItem(2);
      EXPECT_TRUE(corners->cornerStrip().cycleWindowsLocalButton(onStrip(EventType::LeftMouseDown, at)));
      EXPECT_TRUE(corners->cornerStrip().cycleWindowsLocalButton(onStrip(EventType::LeftMouseUp, at)));
      rt.drain();
      EXPECT_TRUE(corners->cornerStrip().fadingOut());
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
    EXPECT_FALSE(corners->cornerStrip().cycleWindowsMonitorsInstalled());
    EXPECT_FALSE(corners->cornerStrip().picturesRefreshRuns());
    EXPECT_FALSE(corners->cornerStrip().fadingOut());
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
