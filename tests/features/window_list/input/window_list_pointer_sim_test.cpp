// The open list's pointer through the real controller on the simulated desktop: the release
// gestures reach their actions (close without a switch, the filters, the preview, a filter by the
// selected window's application with -1 for the active one, a beep with nothing selected), hovering
// rests for 0.2 s after a gesture, and the wheel steps the selection (with the right button held,
// as the scroll setting says). A switch to a window of the shown space hands the preview over to it,
// and a raise the window refuses stops the hand-over. The wheel over the rest of the list panel steps
// the list; pinches and rotations in the panel reach the preview and the space moves, and trackpad
// gestures over the preview's background panels reach the list as over its own. The preview
// key reaches the preview with its release; the left press before any stroke selects the favourite.
// The "LR" gesture and a press on the application icon pop up the menu bar of the selected
// window's application through the real menu-bar tools, wired as the program wires them.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_list_controls.h"
#include "features/window_list/window_list_controller.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_list/window_list_sim_fixture.h"
#include "ui/gesture_tooltip_panel.h"
#include "ui/screen_rects.h"

namespace {

using platform::PlistValue;
using platform::sim::LogKind;

// The list panel as the pointer sees it: it shows, and records what the gestures ask of it.
class PointerListPanels final : public window_list_test::ShowingListPanels {
 public:
  bool toggleFilterSegment(bool application) override {
    calls.push_back(application ? "toggle application" : "toggle space");
    return true;
  }
  bool selectFilterControlTag(window_list::FilterKind kind, std::int64_t tag) override {
    calls.push_back((kind == window_list::FilterKind::Space ? "space " : "application ") + std::to_string(tag));
    return tag != 999;
  }
  void expandWindowImage(bool closeOnly) override { calls.push_back(closeOnly ? "collapse" : "expand"); }
  bool expandButtonEnabled() const override { return expandEnabled; }
  bool windowListPreviewClose(const window_list::PreviewHandOver& h) override {
    handOvers.push_back(h);
    return true;
  }
  void stopPreviewHandOver() override { calls.push_back("stop hand-over"); }
  PanelPart panelPartAt(const platform::Event& e) const override {
    return e.windowNumber == 77 ? part : PanelPart::Outside;
  }
  std::uint32_t listPanelNumber() const override { return 77; }
  bool previewBackgroundPanel(std::uint32_t n) const override { return previewUp && n == 88; }
  bool previewShown() const override { return previewUp; }
  void previewKey(bool repeat) override { calls.push_back(repeat ? "preview key again" : "preview key"); }
  void previewKeyUp() override { calls.push_back("preview key up"); }
  void refreshSelectedPicture(bool detail) override { calls.push_back(detail ? "refresh detail" : "refresh picture"); }
  window_list::ListModel* shownList() override { return shown; }
  window_list::ListModel* shown = nullptr;
  PanelPart part = PanelPart::Rest;
  bool previewUp = false;
  std::vector<window_list::PreviewHandOver> handOvers;
  std::vector<std::string> calls;
  bool expandEnabled = false;
};

class WindowListPointerSimTest : public window_list_test::WindowListSimTest<PointerListPanels> {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{150, 150, 600, 400}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
  }
  void open() {
    store->set("FlagWindowListKeep", PlistValue::boolean(true));
    store->set("FlagWindowListLocalMouseGestureShowTooltip", PlistValue::boolean(false));
    makeList();
    ASSERT_NO_FATAL_FAILURE(launchAndOpenList(false));
    ASSERT_TRUE(model->runningOpenWindowList.load());
  }
  void select(const std::string& title) {
    window_list::ListModel& shown = list->shownListModel();
    for (std::size_t i = 0; i < shown.items.size(); ++i)
      if (shown.items[i].dict->title == title) shown.selection = i;
  }
  std::string selectedTitle() {
    const auto* item = list->shownListModel().selectedItem();
    return item ? item->dict->title : "";
  }
  static window_list::ListScrollEvent wheel(double dy) {
    window_list::ListScrollEvent e;
    e.deltaY = dy;
    return e;
  }
};

TEST_F(WindowListPointerSimTest, ReleaseGesturesReachTheirActions) {
  open();
  struct Case {
    const char* gesture;
    const char* select;
    std::vector<std::string> calls;
    int beeps;
  };
  model->activeApp.set(platform::workspace().runningApplication(desk().appByName("Editor")->pid));
  const auto active = model->activeApp.get();
  ASSERT_TRUE(active);
  // A window of an application that is not the active one, and one of the active application.
  std::string other, own;
  int otherPid = 0;
  for (const auto& item : list->shownListModel().items) {
    if (item.dict->number <= 0) continue;
    if (item.dict->pid == active->pid) own = item.dict->title;
    else other = item.dict->title, otherPid = item.dict->pid;
  }
  ASSERT_FALSE(other.empty() || own.empty()) << "active pid " << active->pid << " other " << other << " own " << own
                                             << " items " << list->shownListModel().items.size();
  const Case cases[] = {
      {"L", "Notes", {"toggle space"}, 0},
      {"R", "Notes", {"toggle application"}, 0},
      {"U", "Notes", {}, 0},  // the expand button is off
      {"RU", other.c_str(), {"application " + std::to_string(otherPid)}, 0},
      {"RU", own.c_str(), {"application -1"}, 0},
      {"RU", "", {}, 1},  // nothing selected
      {"UDUD", "Notes", {}, 0},
  };
  for (const Case& c : cases) {
    panels.calls.clear();
    const int before = beeps();
    if (*c.select) select(c.select);
    else list->shownListModel().selection = list->shownListModel().items.size();
    list->performMouseGesture(c.gesture, 10);
    rt.drain();
    EXPECT_EQ(panels.calls, c.calls) << c.gesture;
    EXPECT_EQ(beeps() - before, c.beeps) << c.gesture;
  }
  panels.expandEnabled = true;
  panels.calls.clear();
  list->performMouseGesture("U", 12);
  EXPECT_EQ(panels.calls, std::vector<std::string>{"expand"});
  // Hovering rests for 0.2 s after a performed gesture.
  EXPECT_FALSE(list->hoverMaySelect(12.1));
  EXPECT_TRUE(list->hoverMaySelect(12.25));
  EXPECT_TRUE(list->hoverMaySelect(11.9)) << "an earlier event time";

  // "D" without a preview closes the list without a switch; later gestures do nothing.
  const std::int32_t activePid = active->pid;
  list->performMouseGesture("D", 13);
  rt.drain();
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_EQ(model->activeApp.get()->pid, activePid);
  panels.calls.clear();
  list->performMouseGesture("L", 14);
  EXPECT_TRUE(panels.calls.empty());
}

// The list with the real menu-bar tools behind its pop-up hooks; the menus the tools pop up are
// recorded by their entries' titles instead of being run.
class WindowListMenuBarPopUpSimTest : public WindowListPointerSimTest {
 protected:
  void TearDown() override {
    delegate.reset();
    list.reset();
    controls.reset();
    menuBar.reset();
    WindowListPointerSimTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = WindowListPointerSimTest::controllers();
    c.menuBarController = menuBar.get();
    return c;
  }
  void openWithMenuBar() {
    platform::sim::MenuItemSpec item;
    item.title = "Entry";
    desk().setMenuBar(desk().appByName("Editor")->pid, {{"File", {item}}, {"View", {item}}});
    desk().setMenuBar(desk().appByName("Viewer")->pid, {{"Image", {item}}});
    store->set("FlagWindowListKeep", PlistValue::boolean(true));
    store->set("FlagWindowListLocalMouseGesture", PlistValue::boolean(true));
    store->set("FlagWindowListLocalMouseGestureShowTooltip", PlistValue::boolean(false));
    makeList();
    menuBar = std::make_unique<menu_bar::MenuBarController>(*model, *preferences);
    menuBar->popUpMenu = [this](QMenu& menu, const QPoint& at) {
      std::vector<std::string> titles;
      for (const QAction* a : menu.actions())
        if (!a->isSeparator()) titles.push_back(a->text().toStdString());
      popUps.push_back(titles);
      popUpAt = at;
    };
    controls = std::make_unique<menu_bar::MenuBarListControls>(*menuBar);
    window_list::WindowListControlHooks hooks = list->controlHooks();
    hooks.menuBar = controls.get();
    hooks.menuBarPopup = controls.get();
    list->setControlHooks(hooks);
    list->setFavoriteEditorWindow(menuBar.get());
    menuBar->setWindowList(list.get());
    ASSERT_NO_FATAL_FAILURE(launchAndOpenList(false));
    ASSERT_TRUE(model->runningOpenWindowList.load());
  }
  static bool holds(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  }
  std::unique_ptr<menu_bar::MenuBarController> menuBar;
  std::unique_ptr<menu_bar::MenuBarListControls> controls;
  std::vector<std::vector<std::string>> popUps;
  QPoint popUpAt;
};

TEST_F(WindowListMenuBarPopUpSimTest, TheLRGestureShowsTheSelectedApplicationsMenuBarAndNothingWithoutASelection) {
  openWithMenuBar();
  select("Photo");
  list->performMouseGesture("LR", 10);
  EXPECT_TRUE(popUps.empty()) << "the pop-up opens on a later turn of the main queue";
  rt.drain();
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_TRUE(holds(popUps[0], "Image")) << ::testing::PrintToString(popUps[0]);
  EXPECT_FALSE(holds(popUps[0], "File")) << "the viewer's menu bar, not the editor's";
  EXPECT_TRUE(model->runningOpenWindowList.load()) << "the list stays open under its pop-up";
  // The tools take another pop-up once the last one's close has passed.
  rt.advance(0.2);
  rt.drain();

  select("Notes");
  list->performMouseGesture("LR", 11);
  rt.drain();
  ASSERT_EQ(popUps.size(), 2u);
  EXPECT_TRUE(holds(popUps[1], "File")) << ::testing::PrintToString(popUps[1]);
  rt.advance(0.2);
  rt.drain();

  const int before = beeps();
  list->shownListModel().selection = list->shownListModel().items.size();
  list->performMouseGesture("LR", 12);
  rt.drain();
  EXPECT_EQ(popUps.size(), 2u) << "no menu without a selection";
  EXPECT_EQ(beeps(), before + 1);
}

TEST_F(WindowListMenuBarPopUpSimTest, ThePressOnTheApplicationIconPopsUpItsMenuBarAtThePointer) {
  openWithMenuBar();
  select("Photo");
  platform::events().warpPointer({400, 300});
  rt.drain();
  list->detailButtonInput(window_list::DetailButton::AppIcon, window_list::DetailButtonInput::MouseDown);
  rt.drain();
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_TRUE(holds(popUps[0], "Image")) << ::testing::PrintToString(popUps[0]);
  EXPECT_FALSE(holds(popUps[0], "File"));
  // Just left of and below the pointer, on the list's display.
  const platform::Point pointer = platform::events().mouseLocation();
  EXPECT_LE(std::abs(popUpAt.x() - ui::qtPointFromScreen(platform::Point{pointer.x - 1, pointer.y - 5}).x()), 1);
  EXPECT_TRUE(model->runningOpenWindowList.load());
  // A click on the icon pops up nothing more: the press did.
  list->detailButtonInput(window_list::DetailButton::AppIcon, window_list::DetailButtonInput::Click);
  rt.drain();
  EXPECT_EQ(popUps.size(), 1u);
}

TEST_F(WindowListPointerSimTest, TheGestureTooltipTakesTheListsLightAndDarkLooksAndElseTheSystems) {
  const struct {
    std::int64_t tag;
    core::OwnWindowAppearance expected;
  } cases[] = {{1, core::OwnWindowAppearance::System},
               {2, core::OwnWindowAppearance::Light},
               {3, core::OwnWindowAppearance::Dark},
               {0, core::OwnWindowAppearance::System}};  // the list's own darkest look
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    store->set("TagWindowListAppearance", PlistValue::integer(c.tag));
    if (!list) open();
    rt.advance(0.1);  // the setting reaches the open list
    store->set("FlagWindowListLocalMouseGestureShowTooltip", PlistValue::boolean(true));
    list->appendedMouseGesture("U", ui::MouseGestureState::Appended);
    ASSERT_TRUE(list->gestureTooltip());
    EXPECT_EQ(list->gestureTooltip()->appearance(), c.expected);
  }
}

TEST_F(WindowListPointerSimTest, TheWheelStepsTheSelectionAndTheRightButtonScrollFollowsItsSetting) {
  store->set("ScrollThresholdValue", PlistValue::real(1));
  open();
  select("Notes");
  const std::size_t at = list->shownListModel().selection;
  const std::size_t count = list->shownListModel().items.size();
  ASSERT_GE(count, 3u);
  EXPECT_TRUE(list->scrollWheelMouseGesture(false, wheel(-1)));
  EXPECT_EQ(list->shownListModel().selection, (at + 1) % count);
  // The right button held: the slider's setting (the default) swallows the scroll.
  const std::size_t now = list->shownListModel().selection;
  rt.advance(1);
  EXPECT_TRUE(list->scrollWheelMouseGesture(true, wheel(-1)));
  EXPECT_EQ(list->shownListModel().selection, now);
}

TEST_F(WindowListPointerSimTest, WithTheListScrollSettingTheRightButtonWheelJumpsBySections) {
  store->set("ScrollThresholdValue", PlistValue::real(1));
  store->set("TagWindowListLocalMouseGestureScroll", PlistValue::integer(2));
  open();
  // The recent-use order puts all three windows in one section: from the second item a jump
  // forward finds no further head and wraps to the first, which holds.
  ASSERT_TRUE(list->shownListModel().sections);
  list->shownListModel().selection = 1;
  EXPECT_TRUE(list->scrollWheelMouseGesture(true, wheel(-1)));
  EXPECT_EQ(list->shownListModel().selection, 0u);
  EXPECT_TRUE(list->scrollState().endHold);
}

}  // namespace

namespace {

TEST_F(WindowListPointerSimTest, ASwitchOnTheShownSpaceHandsThePreviewOverAndAFailedRaiseStopsIt) {
  open();
  select("Photo");
  const window_list::WindowListWindowRecord photo = *list->shownListModel().selectedItem()->dict;
  list->executeWindowList();
  rt.drain();
  ASSERT_EQ(panels.handOvers.size(), 1u);
  const window_list::PreviewHandOver& h = panels.handOvers[0];
  EXPECT_EQ(h.pid, photo.pid);
  EXPECT_EQ(h.number, photo.number);
  EXPECT_EQ(h.rect, (platform::Rect{300, 200, 500, 400}));
  EXPECT_TRUE(h.showPreviewSwitch) << "the setting's default";
  EXPECT_TRUE(panels.calls.empty());

  // The window is gone by the raise: the hand-over stops.
  panels.handOvers.clear();
  rt.advance(1.0);
  list->windowWillClose(&panels.panel, app::CloseReason::SelfWindowWillClose);  // the stand-in's tear-down
  rt.drain();
  ASSERT_TRUE(hotKeys().press("Zentile.hotkey.windowList"));
  rt.drain();
  select("Notes");
  const auto number = static_cast<platform::WindowNumber>(list->shownListModel().selectedItem()->dict->number);
  desk().setActionHandler(desk().windowElement(number), "AXRaise", [] { return platform::AXError::InvalidUIElement; });
  list->executeWindowList();
  rt.drain();
  EXPECT_EQ(panels.handOvers.size(), 1u);
  EXPECT_EQ(panels.calls, std::vector<std::string>{"stop hand-over"});
}

}  // namespace

namespace {

TEST_F(WindowListPointerSimTest, TheWheelOverTheRestOfThePanelStepsTheListAndTheViewsScrollThemselves) {
  store->set("ScrollThresholdValue", PlistValue::real(1));
  open();
  using Part = window_list::WindowListPanels::PanelPart;
  struct Case {
    Part part;
    bool steps;  // the list steps and the event goes no further
  } cases[] = {{Part::Rest, true},
               {Part::Rows, false},
               {Part::WindowImage, false},
               {Part::Slider, false},
               {Part::Outside, false}};
  for (const Case& c : cases) {
    select("Notes");
    const std::size_t at = list->shownListModel().selection;
    panels.part = c.part;
    rt.advance(3);  // a fresh scroll each time
    const std::size_t delivered = events().deliveredToOwnApplication().size();
    platform::Event e = platform::Event::scroll(-1);
    e.windowNumber = 77;
    e.targetPid = platform::sim::SimDesktop::kOwnPid;
    events().inject(e);
    rt.drain();
    EXPECT_EQ(list->shownListModel().selection != at, c.steps) << static_cast<int>(c.part);
    EXPECT_EQ(events().deliveredToOwnApplication().size() == delivered, c.steps) << static_cast<int>(c.part);
  }

  // A click below the window's picture takes a fresh one, one in the controls' area also refreshes
  // the detail area; elsewhere neither. The click goes on.
  const std::pair<Part, std::vector<std::string>> clicks[] = {{Part::BelowImage, {"refresh picture"}},
                                                              {Part::ControlsArea, {"refresh detail"}},
                                                              {Part::Control, {}},
                                                              {Part::Rest, {}}};
  for (const auto& [part, calls] : clicks) {
    panels.part = part;
    panels.calls.clear();
    platform::Event e = platform::Event::mouse(platform::EventType::LeftMouseDown, platform::Point{500, 400});
    e.windowNumber = 77;
    e.targetPid = platform::sim::SimDesktop::kOwnPid;
    events().inject(e);
    rt.drain();
    EXPECT_EQ(panels.calls, calls) << static_cast<int>(part);
  }
}

TEST_F(WindowListPointerSimTest, PinchesAndRotationsInThePanelReachThePreviewAndTheSpaceMoves) {
  store->set("FlagWindowListLocalTrackpadGesture", PlistValue::boolean(true));
  open();
  ASSERT_TRUE(list->trackpadMonitorInstalled());
  panels.expandEnabled = true;
  const auto gesture = [this](platform::EventType type, double amount) {
    platform::Event e;
    e.type = type;
    (type == platform::EventType::Magnify ? e.magnification : e.rotation) = amount;
    e.windowNumber = 77;
    e.targetPid = platform::sim::SimDesktop::kOwnPid;
    events().inject(e);
    rt.drain();
  };
  gesture(platform::EventType::Magnify, 0.15);
  EXPECT_TRUE(panels.calls.empty());
  gesture(platform::EventType::Magnify, 0.15);
  EXPECT_EQ(panels.calls, std::vector<std::string>{"expand"});
  panels.previewUp = true;
  gesture(platform::EventType::Magnify, -0.5);
  EXPECT_EQ(panels.calls.size(), 1u) << "the burst took its step";
  rt.advance(1.0);
  gesture(platform::EventType::Magnify, -0.5);
  EXPECT_EQ(panels.calls, (std::vector<std::string>{"expand", "expand"}))
      << "a second later the pinch in takes it back";
  // A rotation is off by default.
  panels.calls.clear();
  gesture(platform::EventType::Rotate, 0.5);
  EXPECT_TRUE(panels.calls.empty());
}

TEST_F(WindowListPointerSimTest, TrackpadGesturesOverThePreviewsBackgroundsReachTheList) {
  store->set("FlagWindowListLocalTrackpadGesture", PlistValue::boolean(true));
  open();
  panels.expandEnabled = true;
  struct Case {
    const char* gesture;
    platform::EventType type;
    double magnification, deltaX, deltaY;
    const char* call;
  };
  const Case cases[] = {
      {"pinch in", platform::EventType::Magnify, -0.5, 0, 0, "expand"},
      {"swipe down", platform::EventType::Swipe, 0, 0, -1, "expand"},
      {"swipe sideways", platform::EventType::Swipe, 0, 1, 0, "toggle space"},
  };
  for (const Case& c : cases) {
    for (const std::uint32_t over : {88u, 99u}) {
      SCOPED_TRACE(std::string(c.gesture) + " over " + std::to_string(over));
      panels.previewUp = true;
      panels.calls.clear();
      platform::Event e;
      e.type = c.type;
      e.magnification = c.magnification;
      e.deltaX = c.deltaX;
      e.deltaY = c.deltaY;
      e.windowNumber = over;
      e.targetPid = platform::sim::SimDesktop::kOwnPid;
      events().inject(e);
      rt.drain();
      EXPECT_EQ(panels.calls, over == 88 ? std::vector<std::string>{c.call} : std::vector<std::string>{})
          << "the preview's background panel is the list's; another window is not";
      rt.advance(1.1);  // past the pinch's burst
    }
  }
  // Once the preview is gone its background's number is nobody's.
  panels.previewUp = false;
  panels.calls.clear();
  platform::Event e;
  e.type = platform::EventType::Swipe;
  e.deltaX = 1;
  e.windowNumber = 88;
  e.targetPid = platform::sim::SimDesktop::kOwnPid;
  events().inject(e);
  rt.drain();
  EXPECT_TRUE(panels.calls.empty());
}

}  // namespace

namespace {

TEST_F(WindowListPointerSimTest, ThePreviewKeyAndItsReleaseReachThePreviewAndTheLeftPressSelectsTheFavourite) {
  store->set("FlagWindowListKeyAssignPreview", PlistValue::boolean(true));
  open();
  const auto key = [this](bool down, bool repeat) {
    platform::Event e = platform::Event::keyboard(49, down);
    e.isARepeat = repeat;
    e.windowNumber = 77;
    e.targetPid = platform::sim::SimDesktop::kOwnPid;
    events().inject(e);
    rt.drain();
  };
  const int before = beeps();
  key(true, false);
  EXPECT_TRUE(panels.calls.empty()) << "the expand button is off";
  EXPECT_EQ(beeps(), before + 1);
  panels.expandEnabled = true;
  key(true, false);
  key(true, true);
  key(false, false);
  EXPECT_EQ(panels.calls, (std::vector<std::string>{"preview key", "preview key again", "preview key up"}));

  // The favourite: none yet, a beep; made of "Photo", a left press before any stroke selects it.
  const int now = beeps();
  list->performMouseGesture2("");
  EXPECT_EQ(beeps(), now + 1);
  panels.shown = &list->shownListModel();  // the list the panel shows
  select("Photo");
  list->replaceFavoriteWindow(window_list::SwitcherSender{});
  rt.drain();
  ASSERT_TRUE(list->favoriteWindow()) << "beeps " << beeps() - now;
  select("Notes");
  list->performMouseGesture2("");
  EXPECT_EQ(selectedTitle(), "Photo");
}

}  // namespace
