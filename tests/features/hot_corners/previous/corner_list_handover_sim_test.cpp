// The window list the corner's tooltip opens, seen from the list's side (a recording stand-in for the
// window list on the simulated desktop, three previous windows): opened after the tooltip stepped to
// its last entry it is told that entry's window first; a list opened from the corner to be driven
// from it takes the corner's wheel, by sections while the right button is held.
#include <gtest/gtest.h>

#include "features/hot_corners/hot_corner_controller.h"
#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::PlistValue;
using platform::Point;

class HandOverListPanel : public core::OwnWindow {
 public:
  std::uint32_t windowNumber() const override { return 9000; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return false; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return platform::Rect{400, 300, 500, 300}; }
  void close() override { visible = false; }
  bool visible = false;
};

// Records what the corner asks of the window list.
class HandOverWindowList : public app::WindowListController, public window_list::CornerListAccess {
 public:
  void setDelegate(app::OrvanAppDelegate*) override {}
  void awakeFromOrvan() override {}
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  app::HotKeyClaims hotKeyClaims() override { return {}; }
  core::OwnWindow* windowListPanel() const override { return const_cast<HandOverListPanel*>(&panel); }
  core::OwnWindow* windowListPreviousWindowPanel() const override { return nullptr; }
  void updateUserDefaults() override {}
  void initializeUserDefaults(platform::SettingsStore&) override {}
  std::uint64_t initializeWindowListArrayAddIndexList() override { return 0; }
  void windowWillClose(core::OwnWindow*, app::CloseReason) override {}
  void setHotCornerPreviousWindowFlag(bool flag) override { previousFlag = flag; }
  bool hotCornerPreviousWindowFlag() const override { return previousFlag; }
  void updatePreviousWindowCandidates(std::size_t limit, bool) override {
    shown = candidates;
    if (shown.size() > limit) shown.resize(limit);
    selection = 0;
  }
  std::vector<app::PreviousWindowCandidate> previousWindowCandidates() const override { return shown; }
  std::size_t previousWindowSelection() const override { return selection; }
  void selectPreviousWindowCandidate(std::size_t index) override { selection = index; }
  void setWindowListPreviousWindowSelectedWindowID(std::uint32_t id) override {
    calls.push_back("id " + std::to_string(id));
  }
  void openWindowListFromHotCorner(bool drive) override {
    calls.push_back(drive ? "open driven" : "open");
    panel.visible = true;
  }
  bool windowListScrollWheelFromHotCorner(const Event& e, bool category) override {
    calls.push_back(std::string("wheel ") + (e.scrollingDeltaY < 0 ? "down" : "up") + (category ? " by section" : ""));
    return true;
  }
  // What the corner may ask besides, which this test does not look at.
  void openWindowList(bool) override {}
  std::optional<std::uint32_t> windowChange(const app::MinimizedWindowCandidate&) override { return std::nullopt; }
  void switchToPreviousWindow(const Event&) override {}
  void toggleWindowListOrder(std::int32_t, std::int32_t) override {}
  void windowListHotCornerRightMouseDown() override {}
  void windowListHotCornerScrollWheel(double, double) override {}
  std::pair<platform::Rect, std::uint32_t> windowListSwitchFromHotCorner() override { return {}; }
  void magnifyWindowListImage(bool) override {}
  void closeWindowListFromHotCorner() override {}
  std::vector<app::PreviousWindowCandidate> candidates, shown;
  std::size_t selection = 0;
  bool previousFlag = false;
  std::vector<std::string> calls;
  HandOverListPanel panel;
};

class CornerListHandOverSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    const char* names[] = {"Editor", "Viewer", "Mail", "Shell"};
    for (int i = 0; i < 4; ++i)
      scene().app(names[i],
                  {{std::string(names[i]) + " window", platform::Rect{200.0 + 40 * i, 150.0 + 30 * i, 600, 400}}});
    store->set("FlagHotCornerMouseGesture", PlistValue::boolean(true));
    store->set("HotCornerLeftTopCorner", PlistValue::integer(2));
    store->set("FlagHotCornerWindowListSelectNextPreviousWindow", PlistValue::boolean(true));
    store->set("HotCornerWindowListSelectNextPreviousWindowMaximumCount", PlistValue::integer(3));
    store->set("FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions", PlistValue::boolean(true));
  }
  void TearDown() override {
    delegate.reset();
    corners.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.hotCornerController = corners.get();
    c.windowListController = &list;
    return c;
  }
  void start() {
    makeModel();
    corners = std::make_unique<hot_corners::HotCornerController>(*model, *preferences);
    corners->setWindowList(&list);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
    for (const char* name : {"Mail", "Viewer", "Editor"}) {
      const int pid = desk().appByName(name)->pid;
      const platform::WindowNumber w = desk().windowsOf(pid).front();
      const platform::Rect f = desk().window(w)->frame;
      list.candidates.push_back({pid, static_cast<std::int32_t>(w), std::string(name) + " window", name, "", f, false});
    }
  }
  platform::sim::SimEvents& ev() { return platform::sim::simEvents(desk()); }
  void intoTheCorner() {
    ev().injectMove(Point{700, 400});
    rt.drain();
    ev().injectMove(Point{0, 0});
    rt.drain();
  }
  void push() {
    rt.advance(0.3);
    Event e = Event::mouse(EventType::MouseMoved, Point{0, 0});
    e.deltaX = e.deltaY = -8;
    ev().inject(e);
    rt.drain();
  }
  Event onCorner(EventType type) {
    Event e = type == EventType::ScrollWheel ? Event::scroll(-1) : Event::mouse(type, Point{0, 0});
    e.windowNumber = corners->hotCornerBackgroundPanel()->windowNumber();
    e.ownWindow = true;
    e.timestamp = rt.uptime();
    return e;
  }
  HandOverWindowList list;
  std::unique_ptr<hot_corners::HotCornerController> corners;
};

TEST_F(CornerListHandOverSimTest, TheListOpenedFromTheTooltipStartsOnTheWindowItShowed) {
  store->set("TagHotCornerWindowListLeftMouseDown", PlistValue::integer(1));
  start();
  intoTheCorner();
  ASSERT_EQ(corners->previousWindowCount(), 3u);
  rt.advance(0.6);
  push();
  push();
  ASSERT_EQ(corners->previousWindowSelection(), 2u);
  ASSERT_TRUE(corners->windowListSelectedLastPreviousWindowFlag());
  corners->mouseDownInMyView(onCorner(EventType::LeftMouseDown));
  rt.drain();
  const std::string editor = "id " + std::to_string(list.candidates[2].number);
  ASSERT_GE(list.calls.size(), 2u);
  EXPECT_EQ(list.calls[0], editor) << "told before the list opens";
  EXPECT_EQ(list.calls[1], "open");
}

TEST_F(CornerListHandOverSimTest, AListDrivenFromTheCornerTakesItsWheel) {
  store->set("TagHotCornerWindowListLeftMouseDown", PlistValue::integer(2));
  start();
  intoTheCorner();
  ASSERT_EQ(corners->previousWindowCount(), 3u);
  corners->mouseDownInMyView(onCorner(EventType::LeftMouseDown));
  rt.drain();
  ASSERT_EQ(corners->hotCornerSubType(), 1);
  ASSERT_TRUE(list.panel.visible);
  EXPECT_EQ(list.calls.front(), "open driven") << "the first entry was shown: nothing to hand over";
  list.calls.clear();
  corners->scrollWheelInMyView(onCorner(EventType::ScrollWheel));
  ev().inject(Event::mouse(EventType::RightMouseDown, Point{0, 0}));
  rt.drain();
  corners->scrollWheelInMyView(onCorner(EventType::ScrollWheel));
  ev().inject(Event::mouse(EventType::RightMouseUp, Point{0, 0}));
  rt.drain();
  EXPECT_EQ(list.calls, (std::vector<std::string>{"wheel down", "wheel down by section"}));

  // Closed from the list itself (its keys) with the pointer still there: the corner's next click
  // opens it again rather than taking a selection no list shows.
  list.panel.visible = false;
  list.calls.clear();
  corners->mouseDownInMyView(onCorner(EventType::LeftMouseDown));
  rt.drain();
  ASSERT_FALSE(list.calls.empty());
  EXPECT_EQ(list.calls.front(), "open driven");
  EXPECT_EQ(corners->hotCornerSubType(), 1);
}

}  // namespace
