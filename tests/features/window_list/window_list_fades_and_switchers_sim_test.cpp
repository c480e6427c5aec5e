// The window list controller in the real application delegate on the simulated desktop: what fades
// after a switch, the trackpad gestures of kept lists, the previous-window switchers, the favourite
// and the hot corners' hand-over.
#include <gtest/gtest.h>

#include "tests/features/window_list/window_list_controller_sim_fixture.h"

namespace {

using namespace window_list_controller_tests;

// An open list over a shown panel; `background` gives the alphas of the background panels shown
// behind an expanded preview (none: no preview).
void openOverPanels(RecordedListPanels& panels, core::Model& model, const std::vector<double>& background) {
  panels.panel.visible = true;
  panels.alpha = 1;
  model.runningOpenWindowList = true;
  panels.backgrounds.clear();
  for (double a : background) {
    ClosingFadingPanel b;
    b.visible = true;
    b.alpha = a;
    panels.backgrounds.push_back(b);
  }
  panels.expandOff.visible = !background.empty();
  panels.expandOff.alpha = 1;
}

}  // namespace

TEST_F(WindowListControllerSimTest, AfterASwitchTheFadeSettingDecidesWhatFadesAndForHowLong) {
  start();
  struct Case {
    const char* name;
    std::int64_t setting;
    bool preview;
    double listGoneAfter;         // seconds after the switch
    double backgroundsGoneAfter;  // the backgrounds' fade outlives the list
  };
  // clang-format off
  const Case cases[] = {
    {"at once",                       0, true,  0,   0},
    {"the default: backgrounds fade", -1, true,  0,   0.28},
    {"everything fades",              1, true,  0.2, 0.28},
    {"no preview: the list fades",    1, false, 0.2, 0},
    {"no preview, default: at once",  -1, false, 0,   0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->set("StateWindowListFadeOut", PlistValue::integer(c.setting));
    rt.drain();
    // A background panel already transparent closes at once; the others fade from where they are.
    openOverPanels(panels, *model, c.preview ? std::vector<double>{1.0, 0.5, 0.0} : std::vector<double>{});
    list->closeWindowListWithFadeOut();
    const auto backgroundsShown = [&] {
      std::size_t n = 0;
      for (const auto& b : panels.backgrounds) n += b.visible ? 1 : 0;
      return n;
    };
    EXPECT_EQ(panels.panel.visible, c.listGoneAfter > 0);
    EXPECT_EQ(backgroundsShown(), c.backgroundsGoneAfter > 0 ? 2u : 0u);
    if (c.preview && c.setting == 1) {
      EXPECT_EQ(panels.alpha, 0.0) << "the list hides behind its collapse panel";
    }
    rt.advance(0.1);
    rt.drain();
    if (c.backgroundsGoneAfter > 0) {
      ASSERT_EQ(panels.backgrounds.size(), 3u);
      EXPECT_GT(panels.backgrounds[0].alpha, 0.0);
      EXPECT_LT(panels.backgrounds[0].alpha, 1.0);
      EXPECT_LT(panels.backgrounds[1].alpha, panels.backgrounds[0].alpha) << "each from its own alpha";
    }
    if (c.listGoneAfter > 0) {
      EXPECT_TRUE(panels.panel.visible);
      const double fading = c.preview ? panels.expandOff.alpha : panels.alpha;
      EXPECT_GT(fading, 0.0);
      EXPECT_LT(fading, 1.0);
    }
    rt.advance(0.15);
    rt.drain();
    EXPECT_FALSE(panels.panel.visible);
    EXPECT_FALSE(model->runningOpenWindowList.load());
    EXPECT_FALSE(panels.expandOff.visible) << "the tear-down closes the collapse panel";
    EXPECT_EQ(backgroundsShown(), c.backgroundsGoneAfter > 0.25 ? 2u : 0u);
    rt.advance(0.1);
    rt.drain();
    EXPECT_TRUE(panels.backgrounds.empty()) << "closed and forgotten";
    EXPECT_FALSE(list->backgroundCloseAnimationRuns());
  }
}

TEST_F(WindowListControllerSimTest, ThePreviousWindowPanelFadesWithItsStripAndIcons) {
  start();
  const auto show = [this](double alpha) {
    panels.previous.visible = true;
    panels.previousAlpha = alpha;
    model->runningOpenWindowList = true;
    // The strip at another alpha fades from the panel's; an icon panel nearly gone closes at once.
    panels.sides[0].visible = true;
    panels.sides[0].alpha = 0.6;
    panels.sides[1].visible = true;
    panels.sides[1].alpha = 0.05;
    panels.sides[2].visible = false;
  };
  show(1.0);
  list->closeWindowListPreviousWindowWithFadeOut();
  EXPECT_EQ(panels.sides[0].alpha, 1.0);
  EXPECT_FALSE(panels.sides[1].visible);
  rt.advance(0.1);
  rt.drain();
  EXPECT_TRUE(panels.previous.visible);
  EXPECT_GT(panels.previousAlpha, 0.0);
  EXPECT_LT(panels.previousAlpha, 1.0);
  EXPECT_EQ(panels.sides[0].alpha, panels.previousAlpha);
  rt.advance(0.15);
  rt.drain();
  EXPECT_FALSE(panels.previous.visible);
  EXPECT_FALSE(panels.sides[0].visible) << "its tear-down closes the strip";
  EXPECT_FALSE(model->runningOpenWindowList.load());

  // Half faded already: the rest of the fade takes the rest of the time.
  show(0.5);
  list->closeWindowListPreviousWindowWithFadeOut();
  rt.advance(0.12);
  rt.drain();
  EXPECT_TRUE(panels.previous.visible);
  rt.advance(0.05);
  rt.drain();
  EXPECT_FALSE(panels.previous.visible);

  // Nearly transparent: closed at once.
  show(0.05);
  list->closeWindowListPreviousWindowWithFadeOut();
  EXPECT_FALSE(panels.previous.visible);
}

TEST_F(WindowListControllerSimTest, KeptListsTakeTrackpadGesturesInTheirPanelsWhileTheSettingIsOn) {
  store->set("FlagWindowListKeep", PlistValue::boolean(true));
  start();
  panels.shows = true;
  panels.panel.number = 4242;
  const auto gesture = [this](platform::EventType type, double deltaX, double deltaY, std::uint32_t window) {
    platform::Event e;
    e.type = type;
    e.deltaX = deltaX;
    e.deltaY = deltaY;
    e.windowNumber = window;
    e.targetPid = platform::sim::SimDesktop::kOwnPid;
    events().inject(e);
    rt.drain();
  };
  const auto openBy = [this](bool menu) {
    if (menu) list->openWindowList(true);
    else ASSERT_TRUE(hotKeys().press(kList));
    rt.drain();
  };
  // clang-format off
  struct Case { const char* name; bool settingOn; bool menu; bool monitor; };
  const Case cases[] = {
    {"menu, setting on",        true,  true,  true},
    {"kept hot key, setting on", true, false, true},
    {"menu, setting off",       false, true,  false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->set("FlagWindowListLocalTrackpadGesture", PlistValue::boolean(c.settingOn));
    rt.drain();
    openBy(c.menu);
    ASSERT_TRUE(panels.panel.visible);
    EXPECT_EQ(list->trackpadMonitorInstalled(), c.monitor);
    // Sideways in the panel switches a filter; gestures elsewhere are not the list's.
    panels.toggled.clear();
    gesture(platform::EventType::Swipe, 1, 0, panels.panel.number);
    gesture(platform::EventType::Swipe, -1, 0, panels.panel.number);
    gesture(platform::EventType::Swipe, 0, -1, 777);
    EXPECT_TRUE(panels.panel.visible);
    EXPECT_EQ(panels.toggled,
              c.monitor ? (std::vector<std::string>{"space", "application"}) : std::vector<std::string>{});
    // Down in the panel closes the list.
    gesture(platform::EventType::Swipe, 0, -1, panels.panel.number);
    EXPECT_EQ(panels.panel.visible, !c.monitor);
    if (panels.panel.visible) panels.panel.close();
    EXPECT_FALSE(list->trackpadMonitorInstalled()) << "the tear-down removes it";
    EXPECT_FALSE(model->runningOpenWindowList.load());
  }
  // A hot-key list that switches on the modifiers' release takes none.
  store->set("FlagWindowListKeep", PlistValue::boolean(false));
  store->set("FlagWindowListLocalTrackpadGesture", PlistValue::boolean(true));
  rt.drain();
  events().injectFlags(platform::kModifierOption);
  openBy(false);
  ASSERT_TRUE(panels.panel.visible);
  EXPECT_TRUE(list->monitorsInstalled());
  EXPECT_FALSE(list->trackpadMonitorInstalled());
  list->closeWindowList();
  events().injectFlags(0);
  rt.drain();
}

// ---- the previous-window switchers and the favourite

// The title of the front window of another application.
std::string frontWindowTitle(platform::sim::SimDesktop& d) {
  for (const auto& w : d.stack())
    if (w.pid == d.frontmostPid()) return w.title;
  return {};
}

TEST_F(WindowListControllerSimTest, ThePreviousWindowKeyGoesBackAndForthAndHeldAlternates) {
  setHotKey("hotKeyPreviousWindow", 49, platform::kModifierOption);
  start();
  const std::string kPrevious = "Zentile.hotkey.hotKeyPreviousWindow";
  ASSERT_TRUE(registered(kPrevious));
  const int editor = desk().appByName("Editor")->pid, viewer = desk().appByName("Viewer")->pid;
  // Photo used before Notes.
  desk().activateApp(viewer);
  rt.advance(0.5);
  rt.drain();
  desk().activateApp(editor);
  rt.advance(0.5);
  rt.drain();
  ASSERT_EQ(frontWindowTitle(desk()), "Notes");

  auto tap = [&] {
    ASSERT_TRUE(hotKeys().press(kPrevious));
    rt.drain();
    hotKeys().release(kPrevious);
    rt.advance(0.3);
    rt.drain();
  };
  tap();
  EXPECT_EQ(frontWindowTitle(desk()), "Photo");
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_FALSE(list->previousWindowRepeatRunning()) << "the release stopped the key repeat";
  EXPECT_TRUE(panels.openings.empty() && panels.previousShown.empty()) << "no panel shows";
  tap();
  EXPECT_EQ(frontWindowTitle(desk()), "Notes") << "a second press goes back";

  // Held: a switch at the press, after the repeat delay and at every repeat interval.
  events().setKeyRepeat(0.4, 0.25);
  std::vector<std::string> fronts;
  ASSERT_TRUE(hotKeys().press(kPrevious));
  rt.drain();
  for (int i = 0; i < 16; ++i) {
    rt.advance(0.1);
    rt.drain();
    const std::string now = frontWindowTitle(desk());
    if (fronts.empty() || fronts.back() != now) fronts.push_back(now);
  }
  EXPECT_TRUE(list->previousWindowRepeatRunning());
  hotKeys().release(kPrevious);
  rt.drain();
  EXPECT_FALSE(list->previousWindowRepeatRunning());
  ASSERT_GE(fronts.size(), 4u) << "switched at the press and repeatedly while held";
  for (std::size_t i = 0; i < fronts.size(); ++i) EXPECT_EQ(fronts[i], i % 2 ? "Notes" : "Photo") << i;
}

// The switch walks the windows newest first and stops at the first candidate: the applications of
// windows used long ago are not asked at all.
TEST_F(WindowListControllerSimTest, ThePreviousWindowKeyAsksOnlyAboutTheNewestWindows) {
  setHotKey("hotKeyPreviousWindow", 49, platform::kModifierOption);
  for (int i = 0; i < 12; ++i)
    scene().app("Old" + std::to_string(i),
                {{"Old " + std::to_string(i), platform::Rect{400.0 + 10 * i, 300, 400, 300}}});
  start();
  // Used in turn: the old ones first, then Photo, then Notes.
  std::vector<std::string> order;
  for (int i = 0; i < 12; ++i) order.push_back("Old" + std::to_string(i));
  order.push_back("Viewer");
  order.push_back("Editor");
  for (const std::string& name : order) {
    desk().activateApp(desk().appByName(name)->pid);
    rt.advance(0.5);
    rt.drain();
  }
  ASSERT_EQ(frontWindowTitle(desk()), "Notes");
  std::map<int, int> asked;
  for (int i = 0; i < 4; ++i) {
    const int pid = desk().appByName("Old" + std::to_string(i))->pid;
    desk().setAnswerHook(pid, [&asked, pid] { ++asked[pid]; });
  }
  ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyPreviousWindow"));
  rt.drain();
  hotKeys().release("Zentile.hotkey.hotKeyPreviousWindow");
  rt.drain();
  EXPECT_EQ(frontWindowTitle(desk()), "Photo");
  EXPECT_TRUE(asked.empty()) << asked.size() << " of the oldest applications were asked";
}

TEST_F(WindowListControllerSimTest, TheThumbnailSwitcherStepsWithItsKeysAndSwitchesOnTheRelease) {
  setHotKey("windowListPreviousWindow", 49, platform::kModifierOption | platform::kModifierShift);
  start();
  const std::string kPanel = "Zentile.hotkey.windowListPreviousWindow";
  ASSERT_TRUE(registered(kPanel));
  desk().activateApp(desk().appByName("Viewer")->pid);
  rt.advance(0.5);
  rt.drain();
  desk().activateApp(desk().appByName("Editor")->pid);
  rt.advance(0.5);
  rt.drain();

  // Let go before the candidates were gathered: the previous window, no panel.
  ASSERT_TRUE(hotKeys().press(kPanel));
  rt.drain();
  hotKeys().release(kPanel);
  rt.advance(0.3);
  rt.drain();
  EXPECT_TRUE(panels.previousShown.empty());
  EXPECT_EQ(frontWindowTitle(desk()), "Photo");

  // Held: the panel with every candidate but the active window; Tab steps, Shift-Tab back, the
  // hot key again steps; the release switches to the selection.
  events().injectFlags(platform::kModifierOption | platform::kModifierShift);
  ASSERT_TRUE(hotKeys().press(kPanel));
  rt.drain();
  ASSERT_EQ(panels.previousShown, (std::vector<std::size_t>{2}));
  EXPECT_TRUE(panels.previous.visible);
  EXPECT_TRUE(list->windowListPreviousWindowKeyDownLocalEventMonitorInstalled());
  EXPECT_EQ(panels.previousSelection, 0u);
  EXPECT_TRUE(list->windowListPreviousWindowKeyDown(platform::Event::keyboard(48, true, 0)));
  EXPECT_EQ(panels.previousSelection, 1u);
  EXPECT_TRUE(list->windowListPreviousWindowKeyDown(platform::Event::keyboard(48, true, platform::kModifierShift)));
  EXPECT_EQ(panels.previousSelection, 0u);
  hotKeys().release(kPanel);
  ASSERT_TRUE(hotKeys().press(kPanel));
  rt.drain();
  EXPECT_EQ(panels.previousSelection, 1u) << "the hot key again steps the open panel";
  EXPECT_FALSE(list->windowListPreviousWindowKeyDown(platform::Event::keyboard(0, true, 0))) << "not its key";
  const std::string chosen = list->previousWindowCandidates()[1].title;
  events().injectFlags(0);
  rt.drain();
  rt.advance(0.3);
  rt.drain();
  EXPECT_FALSE(panels.previous.visible);
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_FALSE(list->windowListPreviousWindowKeyDownLocalEventMonitorInstalled());
  EXPECT_EQ(frontWindowTitle(desk()), chosen);

  // Past the last candidate the end setting decides: 2 closes the switcher.
  store->set("TagWindowListPreviousWindowSelectNext", PlistValue::integer(2));
  list->showWindowListPreviousWindow(
      window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Controller));
  rt.drain();
  ASSERT_TRUE(panels.previous.visible);
  list->selectNextWindowListPreviousWindow(0);
  list->selectNextWindowListPreviousWindow(0);
  EXPECT_FALSE(panels.previous.visible);
  EXPECT_FALSE(model->runningOpenWindowList.load());
  // 1 (the default) opens the window list in its place.
  store->set("TagWindowListPreviousWindowSelectNext", PlistValue::integer(1));
  panels.shows = true;
  list->showWindowListPreviousWindow(
      window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Controller));
  rt.drain();
  list->selectNextWindowListPreviousWindow(0);
  list->selectNextWindowListPreviousWindow(0);
  rt.drain();
  EXPECT_FALSE(panels.previous.visible);
  ASSERT_EQ(panels.openings.size(), 1u) << "the list opened";
  EXPECT_EQ(panels.openings[0].titles.size(), 3u);
  EXPECT_TRUE(panels.panel.visible);
  list->closeWindowList();
}

TEST_F(WindowListControllerSimTest, TheFavouriteSetFromTheMenuComesForwardByItsHotKey) {
  setHotKey("favoriteWindow", 19, platform::kModifierControl);
  start();
  const std::string kFavorite = "Zentile.hotkey.favoriteWindow";
  ASSERT_TRUE(registered(kFavorite));
  // Without a favourite the key beeps.
  log().clear();
  ASSERT_TRUE(hotKeys().press(kFavorite));
  rt.drain();
  hotKeys().release(kFavorite);
  EXPECT_EQ(desk().log().texts({LogKind::Sound}), (std::vector<std::string>{"beep"}));

  desk().activateApp(desk().appByName("Viewer")->pid);
  rt.advance(0.5);
  rt.drain();
  list->replaceFavoriteWindow();
  ASSERT_TRUE(list->favoriteWindow());
  EXPECT_EQ(list->favoriteWindow()->title, "Photo");
  EXPECT_EQ(store->object("FavoriteWindowDict")["title"].toString(), "Photo") << "kept for the next start";

  desk().activateApp(desk().appByName("Editor")->pid);
  rt.advance(0.5);
  rt.drain();
  ASSERT_EQ(frontWindowTitle(desk()), "Notes");
  ASSERT_TRUE(hotKeys().press(kFavorite));
  rt.drain();
  hotKeys().release(kFavorite);
  rt.advance(0.3);
  rt.drain();
  EXPECT_EQ(frontWindowTitle(desk()), "Photo");

  // Its application quit: a beep, and the path and title stay for the next window of that name.
  desk().terminateApp(desk().appByName("Viewer")->pid);
  rt.advance(0.5);
  rt.drain();
  log().clear();
  ASSERT_TRUE(hotKeys().press(kFavorite));
  rt.drain();
  EXPECT_EQ(desk().log().texts({LogKind::Sound}), (std::vector<std::string>{"beep"}));
  ASSERT_TRUE(list->favoriteWindow());
  EXPECT_EQ(list->favoriteWindow()->title, "Photo");
  EXPECT_FALSE(list->favoriteWindow()->element);
}

TEST_F(WindowListControllerSimTest, TheHotCornersGatherSelectSwitchAndTakeTheListOver) {
  start();
  panels.shows = true;
  desk().activateApp(desk().appByName("Viewer")->pid);
  rt.advance(0.5);
  rt.drain();
  desk().activateApp(desk().appByName("Editor")->pid);
  rt.advance(0.5);
  rt.drain();

  // The corner gathers its candidates itself, selects the second and takes it with a click.
  list->setHotCornerPreviousWindowFlag(true);
  list->updatePreviousWindowCandidates(3, false);
  const auto candidates = list->previousWindowCandidates();
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(list->previousWindowSelection(), 0u);
  list->selectPreviousWindowCandidate(1);
  list->selectPreviousWindowCandidate(7);  // out of range: nothing changes
  EXPECT_EQ(list->previousWindowSelection(), 1u);
  log().clear();
  list->switchToPreviousWindow(platform::Event::mouse(platform::EventType::LeftMouseDown, {5, 5}));
  rt.advance(0.3);
  rt.drain();
  EXPECT_EQ(frontWindowTitle(desk()), candidates[1].title);
  EXPECT_FALSE(list->hotCornerPreviousWindowFlag()) << "used once";
  EXPECT_TRUE(list->previousWindowCandidates().empty());
  EXPECT_EQ(model->wlSenderName.load(), window_list::kSenderHotCornerPreviousWindow);
  const auto calls = log().texts({LogKind::Other});
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      "hotCorner setHotCornerWindowListWindowID " + std::to_string(candidates[1].number)),
            calls.end())
      << "the corner is told the window it switched to";

  // A scroll on the corner opens the list and blocks its own scrolling until 0.1 s after the last.
  list->windowListHotCornerScrollWheel(1.0, 10.0);
  rt.drain();
  ASSERT_EQ(panels.openings.size(), 1u);
  EXPECT_EQ(panels.openings[0].senderCode, window_list::kSenderHotCorner);
  EXPECT_TRUE(list->monitorsInstalled()) << "its keys and a click elsewhere are the list's";
  EXPECT_TRUE(list->listScrollState().disabled);
  rt.advance(0.05);
  rt.drain();
  list->windowListHotCornerScrollWheel(0.0, 10.05);
  list->windowListHotCornerScrollWheel(-1.0, 10.06);
  rt.advance(0.07);
  rt.drain();
  EXPECT_TRUE(list->listScrollState().disabled) << "a newer scroll holds the block";
  rt.advance(0.05);
  rt.drain();
  EXPECT_FALSE(list->listScrollState().disabled);

  // The right button's hand-over: the list becomes the controller's own, its monitors installed and
  // the pointer moved into it at once (the default glide speed is above 0).
  const platform::Point before = events().pointerLocation();
  list->windowListHotCornerRightMouseDown();
  rt.drain();
  EXPECT_EQ(model->wlSenderName.load(), window_list::kSenderController);
  EXPECT_TRUE(list->monitorsInstalled());
  rt.advance(1.0);
  rt.drain();
  EXPECT_NE(events().pointerLocation(), before) << "moved to the best point";
  list->closeWindowList();
}
