// Hostile stored values against the real controllers on the simulated desktop (two displays, 1440x900
// and 1920x1080 beside it): every size, ratio, scale and count the desktop-windows grid, the window
// list and snapping read is set to each value of a table (huge, negative, zero, tiny, not finite,
// beyond 32 bits, of the wrong kind), then the feature opens and works. The grid and the list show
// centred on a display with a frame of whole, finite numbers of a sensible size, with their items;
// a snapped window lands inside the display. Sanitizers (CI's clang pass) also abort on any
// conversion of a double that does not fit.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QWidget>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/panels/overlay_panels.h"
#include "features/window_list/panel/list_panel.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_operation/snap/window_snap.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/sim/sim_events.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/panels.h"

namespace {

using platform::PlistValue;
using platform::Rect;

struct Hostile {
  const char* what;
  PlistValue value;
};

// Values a number setting may hold after an edit by hand, a bad import or another program's write.
std::vector<Hostile> hostileNumbers() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {"1e18", PlistValue::real(1e18)},
      {"-1e18", PlistValue::real(-1e18)},
      {"1e300", PlistValue::real(1e300)},
      {"-1", PlistValue::integer32(-1)},
      {"0", PlistValue::integer32(0)},
      {"1e-300", PlistValue::real(1e-300)},
      {"NaN", PlistValue::real(nan)},
      {"infinity", PlistValue::real(inf)},
      {"NaN as text", PlistValue::string("NaN")},
      {"largest 32-bit integer", PlistValue::integer32(std::numeric_limits<std::int32_t>::max())},
      {"largest 64-bit integer", PlistValue::integer(std::numeric_limits<std::int64_t>::max())},
      {"smallest 64-bit integer", PlistValue::integer(std::numeric_limits<std::int64_t>::min())},
      {"a Boolean", PlistValue::boolean(true)},
      {"an array", PlistValue::array({PlistValue::real(1e18)})},
  };
}

// The displays of the scene, in screen coordinates.
const Rect kPrimary(0, 0, 1440, 900);
const Rect kRight(1440, 0, 1920, 1080);

bool whole(double v) { return std::isfinite(v) && std::trunc(v) == v; }

// A panel's frame is centred on one of the displays, with a size of a few displays at most: the
// list keeps its picture 480 points wide and the grid a whole thumbnail, so at the ends of their
// ranges a panel may be larger than its display, never of a size a setting's value ran away with.
::testing::AssertionResult onADisplay(const Rect& f) {
  constexpr double kLargest = 8192;
  if (!(std::isfinite(f.origin.x) && std::isfinite(f.origin.y) && f.size.width > 0 && f.size.height > 0 &&
        f.size.width <= kLargest && f.size.height <= kLargest))
    return ::testing::AssertionFailure() << "frame (" << f.origin.x << ", " << f.origin.y << ", " << f.size.width
                                         << ", " << f.size.height << ") not finite, empty or runaway";
  for (const Rect& d : {kPrimary, kRight}) {
    const double cx = f.origin.x + f.size.width / 2, cy = f.origin.y + f.size.height / 2;
    if (cx >= d.origin.x && cx <= d.origin.x + d.size.width && cy >= d.origin.y && cy <= d.origin.y + d.size.height)
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "frame (" << f.origin.x << ", " << f.origin.y << ", " << f.size.width << ", "
                                       << f.size.height << ") on no display";
}

// Every scroll area of a panel lies inside it.
::testing::AssertionResult scrollAreasInside(const QWidget& panel) {
  for (const QAbstractScrollArea* area : panel.findChildren<QAbstractScrollArea*>()) {
    const QRect inPanel(area->mapTo(&panel, QPoint(0, 0)), area->size());
    if (!panel.rect().contains(inPanel) && !inPanel.isEmpty())
      return ::testing::AssertionFailure() << "a scroll area at (" << inPanel.x() << ", " << inPanel.y() << ", "
                                           << inPanel.width() << ", " << inPanel.height() << ") outside the panel";
  }
  return ::testing::AssertionSuccess();
}

class StoredValuesFuzzTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{1600, 200, 500, 400}}});
  }
  void TearDown() override {
    delegate.reset();
    list.reset();
    listPanels.reset();
    overlay.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.desktopWindowsController = overlay.get();
    c.windowListController = list.get();
    return c;
  }
  void start() {
    makeModel();
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
    listPanels = std::make_unique<window_list::ListPanels>(*model, *preferences, 1300);
    listPanels->setCanShow(true);
    list = std::make_unique<window_list::WindowListController>(*model, *preferences, listPanels.get());
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
  }
  void setAll(const std::vector<const char*>& keys, const PlistValue& value) {
    for (const char* key : keys) store->set(key, value);
    rt.drain();
  }

  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
  std::unique_ptr<window_list::ListPanels> listPanels;
  std::unique_ptr<window_list::WindowListController> list;
};

TEST_F(StoredValuesFuzzTest, TheGridAndTheListOpenOnADisplayWhateverTheirSizesRatiosAndCountsHold) {
  start();
  // The limits only count while they are switched on.
  store->set("FlagThumbnailListLimitLength", PlistValue::boolean(true));
  store->set("FlagThumbnailListLimitHeight", PlistValue::boolean(true));
  const std::vector<const char*> gridKeys = {
      "HotKeyCycleWindowsThumbnailSizeScale",
      "ThumbnailSizeAspectRatioMinimum",
      "ThumbnailSizeAspectRatioMaximum",
      "HotKeyCycleWindowsAppIconSize",
      "HotKeyCycleWindowsMinimumColumns",
      "ThumbnailListLimitLengthMaximumCount",
      "ThumbnailListLimitHeightMaximumCount",
      "HotKeyCycleWindowsVerticalPosition",
      "HotKeyCycleWindowsShowBlurBackgroundRadius",
      "HotKeyCycleWindowsShowDarkBackgroundAlpha",
  };
  const std::vector<const char*> listKeys = {
      "WindowListSizeScale",
      "WindowListListWidth",
      "WindowListSizeAspectRatioMinimum",
      "WindowListSizeAspectRatioMaximum",
  };
  for (const Hostile& h : hostileNumbers()) {
    SCOPED_TRACE(h.what);
    setAll(gridKeys, h.value);
    setAll(listKeys, h.value);

    // The grid, opened and held as its hot key does.
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    rt.drain();
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyCycleWindows"));
    rt.drain();
    rt.advance(0.1);
    rt.drain();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
    EXPECT_EQ(overlay->items().size(), 3u);
    ui::Panel* grid = overlay->panels().gridPanel();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    const Rect g = grid->frame();
    EXPECT_TRUE(onADisplay(g));
    EXPECT_TRUE(whole(g.size.width) && whole(g.size.height)) << g.size.width << " x " << g.size.height;
    EXPECT_TRUE(scrollAreasInside(*grid));
    events().injectFlags(0);
    rt.drain();
    rt.advance(1.0);
    rt.drain();
    EXPECT_FALSE(model->runningHotKeyCycleWindows.load());

    // The list, from its menu item.
    list->openWindowList(true);
    rt.drain();
    core::OwnWindow* panel = listPanels->listPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(onADisplay(panel->frame()));
    listPanels->hideList();
    model->runningOpenWindowList = false;
    rt.advance(1.0);
    rt.drain();
  }
}

class StoredValuesSnapFuzzTest : public window_operation_tests::EngineScenarioTest {};

TEST_F(StoredValuesSnapFuzzTest, ASnappedWindowLandsInsideItsDisplayWhateverTheMarginsAndSharesHold) {
  using platform::Event;
  using platform::EventType;
  using platform::Point;
  const std::vector<const char*> keys = {
      "WindowOperationMargin",          "WindowOperationPadding",           "WindowOperationStageManagerMarginWidth",
      "WindowOperationLeftRightValue",  "WindowOperationTopBottomValue",    "WindowOperationThirdLeftValue",
      "WindowOperationThirdRightValue", "WindowOperationMaximizeSlimWidth",
  };
  const platform::WindowNumber win = windows[0][0];
  auto& input = platform::sim::simEvents(desk());
  for (const Hostile& h : hostileNumbers()) {
    SCOPED_TRACE(h.what);
    for (const char* key : keys) set(key, h.value);
    desk().setWindowFrame(win, window_operation_tests::kStart);
    // Pressed on the title bar, dragged to the left side of the primary display and released there.
    const Point grab{300, 110};
    input.inject(Event::mouse(EventType::LeftMouseDown, grab));
    rt.drain();
    const Rect start = front();
    engine->windowOperationWindowSnapLeftMouseDown(
        win, alpha, Point{grab.x - start.origin.x, start.origin.y + start.size.height - grab.y}, grab, nullptr, false);
    Point last = grab;
    for (const Point to : {Point{320, 130}, Point{0, 450}}) {
      input.injectMove(to);
      rt.drain();
      desk().setWindowFrame(win, Rect(start.origin.x + to.x - grab.x, start.origin.y + to.y - grab.y, start.size.width,
                                      start.size.height));
      Event e = Event::mouse(EventType::LeftMouseDragged, to);
      e.deltaX = to.x - last.x;
      e.deltaY = to.y - last.y;
      e.windowNumber = static_cast<std::uint32_t>(win);
      e.timestamp = rt.uptime();
      engine->windowOperationWindowSnapLeftMouseDragged(win, e);
      last = to;
    }
    rt.advance(0.25);
    input.inject(Event::mouse(EventType::LeftMouseUp, last));
    rt.drain();
    Event up = Event::mouse(EventType::LeftMouseUp, last);
    up.windowNumber = static_cast<std::uint32_t>(win);
    up.timestamp = rt.uptime();
    engine->windowOperationWindowSnapLeftMouseUp(win, up);
    rt.advance(1.0);
    rt.drain();
    const Rect f = front();
    EXPECT_TRUE(std::isfinite(f.origin.x) && std::isfinite(f.origin.y) && f.size.width > 0 && f.size.height > 0);
    EXPECT_GE(f.origin.x, 0);
    EXPECT_LE(f.origin.x + f.size.width, 1440);
    EXPECT_GE(f.origin.y, 0);
    EXPECT_LE(f.origin.y + f.size.height, 900);
  }
}

}  // namespace
