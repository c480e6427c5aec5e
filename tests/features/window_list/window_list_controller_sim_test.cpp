// The window list controller in the real application delegate on the simulated desktop: its wake-up
// (the six hot keys, the saved state, the favourite), an opening from a hot key, a double press and
// the menu (every window gathered and handed to the panels), the hot keys set aside while its
// panel shows and the recording that arrives meanwhile, the state written at quit and read after an
// import, and the settings application's favourite message.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/instance/instance_names.h"
#include "tests/features/window_list/window_list_controller_sim_fixture.h"

namespace {

using namespace window_list_controller_tests;

TEST_F(WindowListControllerSimTest, WakingRegistersTheHotKeysAndLoadsTheSavedState) {
  setHotKey("windowListAlt1", 18, platform::kModifierControl);
  setHotKey("favoriteWindow", 19, platform::kModifierControl);
  store->set("WindowListMinimizedWindowIndex", PlistValue::integer(2));  // no such segment
  store->set("WindowListHiddenWindowIndex", PlistValue::integer(1));
  store->set("WindowListOrder", PlistValue::integer(3));
  store->set("FlagOnlyMainWindow", PlistValue::boolean(true));
  store->set("WindowListAppSelectedTag", PlistValue::integer(-2));
  store->set("TagWindowListAppearance", PlistValue::integer(3));
  store->set("FavoriteWindowDict", PlistValue::dictionary({{"path", PlistValue::string(favoritePath)},
                                                           {"title", PlistValue::string("Notes")}}));
  start();

  // The main hot key (Option-Tab by default) and the two switched on; the others stay off.
  EXPECT_TRUE(registered(kList));
  EXPECT_TRUE(registered(kAlt1));
  EXPECT_TRUE(registered("Zentile.hotkey.favoriteWindow"));
  EXPECT_FALSE(registered("Zentile.hotkey.windowListAlt2"));
  EXPECT_TRUE(registered("Zentile.hotkey.hotKeyPreviousWindow"));  // on by default
  EXPECT_EQ(hotKeys().hotKeyWithIdentifier(kList)->modifiers, platform::kHotKeyOptionKey);
  // The favourite's key is never set aside; one that is switched off has nothing to set aside and
  // nothing comes back for it.
  list->unregisterWindowListHotKey("Zentile.hotkey.favoriteWindow");
  list->unregisterWindowListHotKey("Zentile.hotkey.windowListAlt2");
  EXPECT_TRUE(registered("Zentile.hotkey.favoriteWindow"));
  list->registerWindowListHotKey();
  EXPECT_FALSE(registered("Zentile.hotkey.windowListAlt2"));

  const auto& bar = list->filterBar();
  EXPECT_EQ(bar.minimizedIndex, -1);
  EXPECT_EQ(bar.hiddenIndex, 1);
  EXPECT_EQ(bar.orderTag, 3);
  EXPECT_TRUE(bar.onlyMainWindow);
  EXPECT_EQ(list->selection().appSelectedTag, -2);
  EXPECT_EQ(list->selection().appSelectedName, "");
  EXPECT_EQ(panels.appearance, 3);
  EXPECT_EQ(panels.orderPopUp.tags, (std::vector<std::int64_t>{0, 1, 4, 2, 3, 5}));
  ASSERT_TRUE(list->favoriteWindow());
  EXPECT_EQ(list->favoriteWindow()->title, "Notes");
  EXPECT_EQ(list->rowHeight(), 36);

  // Its own settings follow the settings application: the appearance, the order items and, once
  // the first recent-use arrangement made them, the sections.
  store->set("TagWindowListAppearance", PlistValue::integer(2));
  store->set(
      "WindowListOrderItemList",
      PlistValue::array(
          {PlistValue::dictionary({{"itemTag", PlistValue::integer(5)}, {"show", PlistValue::boolean(true)}}),
           PlistValue::dictionary({{"itemTag", PlistValue::integer(3)}, {"show", PlistValue::boolean(false)}})}));
  rt.drain();
  EXPECT_EQ(panels.appearance, 2);
  EXPECT_EQ(panels.orderPopUp.tags, (std::vector<std::int64_t>{5, 3, 0, 1, 4, 2}));
  EXPECT_EQ(panels.orderPopUp.hidden, (std::vector<std::int64_t>{3}));
  EXPECT_EQ(panels.orderPopUp.selected, 5) << "the stored order's item is hidden now";
  EXPECT_EQ(list->filterBar().orderTag, 5);
  EXPECT_FALSE(list->orderActiveSeparateArray());
  list->makeWindowListOrderActiveSeparateArray();
  rt.drain();
  ASSERT_TRUE(list->orderActiveSeparateArray());
  EXPECT_EQ(list->orderActiveSeparateArray()->size(), 12u);
  store->set("FlagWindowListOrderActiveSeparate1min", PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(list->orderActiveSeparateArray()->size(), 11u);
  EXPECT_EQ(list->orderActiveSeparateArray()->front().timeInterval, 180);

  // An import naming a favourite whose application is gone drops it.
  QFile::remove(QString::fromStdString(favoritePath));
  store->set("FavoriteWindowDict", PlistValue::dictionary({{"path", PlistValue::string(favoritePath)},
                                                           {"title", PlistValue::string("Draft")}}));
  list->initializeUserDefaults(*store);
  EXPECT_FALSE(list->favoriteWindow());
}

TEST_F(WindowListControllerSimTest, AHotKeyTheMenuAndADoublePressGatherEveryWindow) {
  store->set("FlagModifierFlagDoublePress", PlistValue::boolean(true));
  store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(1));
  start();
  events().injectFlags(platform::kModifierOption);  // held: the list shows rather than switching
  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  ASSERT_EQ(panels.openings.size(), 1u);
  EXPECT_EQ(panels.openings[0].senderCode, window_list::kSenderHotKey);
  events().injectFlags(0);
  auto titles = panels.openings[0].titles;
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Draft", "Notes", "Photo"}));
  // No panel showed: the opening is over and the key stays registered.
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_TRUE(registered(kList));
  EXPECT_TRUE(list->windowListArray().empty());

  list->openWindowList(true);
  ASSERT_EQ(panels.openings.size(), 2u);
  EXPECT_EQ(panels.openings[1].senderCode, window_list::kSenderMenu);

  // Left Control twice.
  const auto control = [this](platform::ModifierFlags f) {
    rt.advance(0.1);
    platform::Event e;
    e.type = platform::EventType::FlagsChanged;
    e.modifierFlags = f;
    e.keyCode = 59;
    events().inject(e);
    rt.drain();
  };
  const platform::ModifierFlags left = platform::kModifierControl | platform::kModifierDeviceLeftControl;
  control(left);
  control(0);
  control(left);
  rt.advance(0.05);
  rt.drain();
  ASSERT_EQ(panels.openings.size(), 3u);
  EXPECT_EQ(panels.openings[2].senderCode, window_list::kSenderDoublePress);
}

TEST_F(WindowListControllerSimTest, KeptHotKeysStepAsideWhileThePanelShows) {
  store->set("FlagWindowListKeep", PlistValue::boolean(true));
  setHotKey("windowListAlt1", 18, platform::kModifierControl);
  start();
  panels.shows = true;
  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  ASSERT_EQ(panels.openings.size(), 1u);
  EXPECT_EQ(panels.openings[0].senderCode, window_list::kSenderHotKeyKeep);
  EXPECT_TRUE(model->runningOpenWindowList.load());
  EXPECT_FALSE(registered(kList)) << "its presses go to the panel";
  EXPECT_TRUE(list->hotKeys().isSetAside(kList));

  // A new alternative key recorded meanwhile waits for the panel to go.
  list->updateHotKeyRegister("beginRecording", kAlt1);
  store->set("windowListAlt1HotKey",
             settings::HotKeyRecord::withKey(20, platform::kModifierControl, "k", "k").toPlist());
  list->updateHotKeyRegister("endRecording", kAlt1);
  EXPECT_FALSE(registered(kAlt1));

  // Another program took Option-Tab meanwhile: the key is not registered, and its switch stays on
  // (the user switched nothing off), so it is tried again later.
  hotKeys().holdElsewhere(platform::KeyCombo{48, platform::kHotKeyOptionKey});
  panels.panel.visible = false;
  list->windowWillClose(&panels.panel, app::CloseReason::SelfWindowWillClose);
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_FALSE(registered(kList));
  EXPECT_TRUE(store->boolForKey("FlagWindowListShortCut"));
  ASSERT_TRUE(registered(kAlt1));
  EXPECT_EQ(hotKeys().hotKeyWithIdentifier(kAlt1)->keyCode, 20);
}

TEST_F(WindowListControllerSimTest, QuitWritesTheStateAndTheDefaultSetComesBack) {
  start();
  const auto nothingWaits = [this](const char* when) {
    list->updateUserDefaults();
    EXPECT_EQ(store->unwrittenKeys(), std::vector<std::string>{}) << when;
    for (const char* key : {"WindowListOrder", "FlagOnlyMainWindow", "WindowListSpaceSelectedTag",
                            "WindowListAppSelectedName", "WindowListMinimizedWindowIndex", "FavoriteWindowDict"})
      EXPECT_TRUE(store->storedObject(key).isNone()) << when << ": " << key;
  };
  nothingWaits("nothing changed");
  // An opening takes the default set (its order 1 over the current set's 0): the list shows it, but
  // the user changed nothing, so the quit writes nothing.
  list->openWindowList(true);
  EXPECT_EQ(list->filterBar().orderTag, 1);
  nothingWaits("after an opening");

  auto& bar = list->mutableFilterBar();
  bar.orderTag = 4;
  bar.excludeChildWindow = false;
  bar.spaceTags = {0, -1, 1};
  bar.spaceSelected = 2;
  list->saveWindowListConditionDefault();
  list->updateUserDefaults();
  EXPECT_EQ(store->storedObject("WindowListOrder").toInt(), 4);
  EXPECT_EQ(store->storedObject("DefaultWindowListOrder").toInt(), 4);
  EXPECT_EQ(store->storedObject("DefaultWindowListSpaceIndex").toInt(), 2);
  EXPECT_FALSE(store->storedObject("FlagDefaultExcludeChildWindow").toBool(true));

  bar = window_list::FilterBar{};
  bar.spaceTags = {0, -1, 1};
  list->restoreWindowListConditionDefault();
  EXPECT_EQ(list->filterBar().orderTag, 4);
  EXPECT_EQ(list->filterBar().spaceSelected, 2);
  EXPECT_FALSE(list->filterBar().excludeChildWindow);
  // From the menu item: the open list is rebuilt afterwards, a closed one not.
  list->restoreWindowListConditionDefault(true);
  model->runningOpenWindowList = true;
  list->restoreWindowListConditionDefault(true);
  model->runningOpenWindowList = false;
  list->restoreWindowListConditionDefault(true);
  rt.drain();
  EXPECT_EQ(panels.rebuilds, 0) << "the list closed before the rebuild ran";
  model->runningOpenWindowList = true;
  list->restoreWindowListConditionDefault(true);
  rt.drain();
  EXPECT_EQ(panels.rebuilds, 1);
  model->runningOpenWindowList = false;

  // The fixed order stored at the last quit numbers the shared list's new windows after it.
  using Fixed = window_list::WindowListController::FixedOrderEntry;
  EXPECT_EQ(list->initializeWindowListArrayAddIndexList(), 0u);
  EXPECT_TRUE(list->windowListArrayAddIndexList().value_or(std::vector<Fixed>{}).empty());
  const auto entry = [](const char* owner, const char* title) {
    platform::PlistDictionary d{{"owner", PlistValue::string(owner)}};
    if (title) d["title"] = PlistValue::string(title);
    return PlistValue::dictionary(d);
  };
  store->set("WindowListArrayAddIndexList",
             PlistValue::array({entry("Editor", "Notes"), entry("Viewer", nullptr), entry("Viewer", "Photo")}));
  EXPECT_EQ(list->initializeWindowListArrayAddIndexList(), 3u);
  EXPECT_EQ(*list->windowListArrayAddIndexList(), (std::vector<Fixed>{{"Editor", "Notes", 1}, {"Viewer", "Photo", 3}}));

  // An import brings the saved current set back.
  store->set("WindowListHiddenWindowIndex", PlistValue::integer(0));
  list->initializeUserDefaults(*store);
  EXPECT_EQ(list->filterBar().hiddenIndex, 0);
}

TEST_F(WindowListControllerSimTest, TheFavouriteMessageIsHeardFromTheSettingsApplicationWithAGoodPayload) {
  store->set("FavoriteWindowDict", PlistValue::dictionary({{"path", PlistValue::string(favoritePath)},
                                                           {"title", PlistValue::string("Notes")}}));
  start();
  model->orvanPreferencesPID = static_cast<int>(::getpid());
  center.setNameOwner(platform::preferencesBusName(), ":peer");
  const int editor = desk().appByName("Editor")->pid;
  const auto notes = desk().windowsOf(editor)[0];
  const auto send = [&](platform::PlistDictionary info, const std::string& connection = ":peer") {
    center.inject("ZentilePreferences.updateFavoriteWindowDict", std::to_string(::getpid()), info, ::getpid(),
                  connection);
    rt.drain();
  };
  const platform::PlistDictionary good{{"sender", PlistValue::string("setFavoriteWindow")},
                                       {"path", PlistValue::string(favoritePath)},
                                       {"title", PlistValue::string("Notes")},
                                       {"pid", PlistValue::integer(editor)},
                                       {"windowID", PlistValue::integer(notes)}};
  // Another connection, then malformed payloads: nothing changes.
  send(good, ":intruder");
  EXPECT_EQ(list->favoriteWindow()->pid, 0);
  platform::PlistDictionary badPid = good;
  badPid["pid"] = PlistValue::integer(-1);
  send(badPid);
  platform::PlistDictionary otherTitle = good;
  otherTitle["title"] = PlistValue::string("Draft");
  send(otherTitle);
  EXPECT_EQ(list->favoriteWindow()->pid, 0);

  // The element cached for the window is dead (the window number was reused): it is dropped and
  // the window looked up afresh.
  const auto draft = desk().windowsOf(editor)[1];
  const platform::AXElement dead = desk().windowElement(draft);
  desk().closeWindow(draft);
  model->windowElementDict()[std::to_string(notes)] = core::WindowElementEntry{dead, editor};
  send(good);
  ASSERT_TRUE(list->favoriteWindow());
  EXPECT_EQ(list->favoriteWindow()->pid, editor);
  EXPECT_EQ(list->favoriteWindow()->number, notes);
  EXPECT_EQ(list->favoriteWindow()->element, desk().windowElement(notes));
  EXPECT_EQ(model->windowElementDict()[std::to_string(notes)].element, desk().windowElement(notes));

  send({{"sender", PlistValue::string("clearFavoriteWindow")}});
  EXPECT_FALSE(list->favoriteWindow());
}

// ---- switching and closing

TEST_F(WindowListControllerSimTest, AQuickReleaseSwitchesWithoutThePanelAndAHeldKeyShowsItAfterTheDelay) {
  store->set("FlagWindowListDelay", PlistValue::boolean(true));
  store->set("DelayWindowList", PlistValue::real(0.2));
  start();
  panels.shows = true;
  const int viewer = desk().appByName("Viewer")->pid;

  // Released before the windows were gathered: the selection is switched to, no panel shows.
  const int before = desk().frontmostPid();
  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  EXPECT_TRUE(panels.openings.empty());
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_TRUE(model->changingWindow.load()) << "the retry timer runs until the window shows";
  EXPECT_EQ(desk().log().texts({LogKind::Event}), (std::vector<std::string>{"grab keyboard", "ungrab keyboard"}));
  EXPECT_EQ(desk().log().texts({LogKind::Action}).size(), 1u) << "one raise";
  rt.advance(0.1);
  rt.drain();
  EXPECT_FALSE(model->changingWindow.load());
  EXPECT_NE(desk().frontmostPid(), before) << "the previously used window's application came forward";
  hotKeys().release(kList);
  log().clear();

  // Held: nothing shows within the delay, the panel after it; the keyboard is the list's all along.
  events().injectFlags(platform::kModifierOption);
  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  rt.advance(0.1);
  rt.drain();
  EXPECT_TRUE(panels.openings.empty());
  EXPECT_TRUE(list->delayTimerRunning());
  EXPECT_TRUE(list->keyboardGrabbed());
  rt.advance(0.2);
  rt.drain();
  ASSERT_EQ(panels.openings.size(), 1u);
  EXPECT_FALSE(list->delayTimerRunning());
  EXPECT_TRUE(list->monitorsInstalled());
  EXPECT_FALSE(registered(kList)) << "its presses go to the list now";
  const std::size_t selected = list->listModel().selection;
  ASSERT_TRUE(list->listModel().hasSelection());
  const int chosenPid = list->listModel().selectedItem()->dict->pid;

  // Releasing Option reaches the list through its grab and switches to the selection.
  log().clear();
  events().injectFlags(0);
  rt.drain();
  EXPECT_FALSE(panels.panel.visible) << "closed at once: the default fade-out setting fades no list";
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_FALSE(list->keyboardGrabbed());
  EXPECT_FALSE(list->monitorsInstalled());
  EXPECT_TRUE(registered(kList));
  EXPECT_TRUE(list->listModel().items.empty());
  rt.advance(0.2);
  rt.drain();
  EXPECT_EQ(desk().frontmostPid(), chosenPid);
  (void)selected;
  (void)viewer;
}

TEST_F(WindowListControllerSimTest, TheHotKeyAgainDuringTheDelayAdvancesAndShowsThePanelAtOnce) {
  store->set("FlagWindowListDelay", PlistValue::boolean(true));
  store->set("DelayWindowList", PlistValue::real(0.5));
  start();
  panels.shows = true;
  events().injectFlags(platform::kModifierOption);
  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  ASSERT_TRUE(list->delayTimerRunning());
  const std::size_t first = list->listModel().selection;
  const std::size_t n = list->listModel().items.size();
  ASSERT_EQ(n, 3u);
  hotKeys().release(kList);
  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  ASSERT_EQ(panels.openings.size(), 1u) << "shown before the delay ran out";
  EXPECT_EQ(list->listModel().selection, (first + 1) % n);
  list->closeWindowList();
  events().injectFlags(0);
}

TEST_F(WindowListControllerSimTest, EachKindOfSwitchEndsTheListItsOwnWay) {
  start();
  const int editor = desk().appByName("Editor")->pid;
  const auto editorWindows = desk().windowsOf(editor);
  ASSERT_FALSE(editorWindows.empty());
  window_list::WindowListWindowRecord base;
  base.pid = editor;
  base.number = static_cast<std::int32_t>(editorWindows.front());
  base.element = desk().windowElement(editorWindows.front());
  base.rect = platform::Rect{100, 100, 600, 400};
  base.onCurrentSpace = true;

  struct Case {
    const char* name;
    std::int32_t spaces;
    std::int32_t spaceIndex;
    bool panelOpenAfter;  // another space: the list waits for the space switch
    std::int32_t changingSpaces;
    bool changing;  // a retry timer runs
    bool minimized = false;
  };
  // clang-format off
  const Case cases[] = {
    {"nothing to do",        -1, 0, false, -1, false},
    {"show desktop",          1, 0, false,  1, false},
    {"same space",            2, 0, false,  2, true},
    {"another space, 2",      3, 2, true,   3, true},
    {"another space, 17",     3, 17, true,  3, true},
    {"minimised",             4, 0, false,  4, true},
    // Comes back on the space shown: no keystroke to the space it was minimised on, no wait.
    {"minimised on space 2",  3, 2, false,  4, true, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panels.panel.visible = true;
    model->runningOpenWindowList = true;
    log().clear();
    window_list::WindowListWindowRecord record = base;
    record.spaces = c.spaces;
    record.spaceIndex = c.spaceIndex;
    record.onCurrentSpace = c.spaces == 2;
    record.minimized = c.minimized;
    const auto result = list->windowChange(&record);
    EXPECT_EQ(result.rect, base.rect) << "the frame comes back whether or not the switch worked";
    EXPECT_EQ(result.number, base.number);
    EXPECT_EQ(model->changingWindowSpaces.load(), c.changingSpaces);
    EXPECT_EQ(model->changingWindow.load(), c.changing);
    EXPECT_EQ(panels.panel.visible, c.panelOpenAfter);
    const auto actions = log().texts({LogKind::Action});
    EXPECT_EQ(actions.size(), c.spaces >= 2 ? 1u : 0u) << "the raise";
    const auto others = log().texts({LogKind::Other});
    EXPECT_EQ(std::count(others.begin(), others.end(), "application hideAllApp"), c.spaces == 1 ? 1 : 0)
        << "the desktop entry hides the others through the application tools";
    const auto posted = log().texts({LogKind::Event});
    const bool keystroke = std::find(posted.begin(), posted.end(), "post key down 202") != posted.end();
    EXPECT_EQ(keystroke, c.spaceIndex == 2 && !c.minimized) << "desktop 2's keystroke; 17 has none";
    if (c.panelOpenAfter) {
      // Its hot keys work again meanwhile. No space change is reported here: the tenth tick of the
      // watch, 1.175 s after the switch, closes it.
      EXPECT_TRUE(registered(kList));
      rt.advance(1.1);
      rt.drain();
      EXPECT_TRUE(panels.panel.visible);
      rt.advance(0.1);
      rt.drain();
      EXPECT_FALSE(panels.panel.visible);
    }
    rt.advance(6);
    rt.drain();
    EXPECT_FALSE(model->changingWindow.load()) << "the retry timers end within about 5 s";
  }
}

TEST_F(WindowListControllerSimTest, SwitchingToAHiddenApplicationBringsItBackWholeFirst) {
  start();
  const int editor = desk().appByName("Editor")->pid;
  ASSERT_TRUE(platform::workspace().hide(editor));
  log().clear();
  window_list::WindowListWindowRecord record;
  record.pid = editor;
  const auto windows = desk().windowsOf(editor);
  record.number = static_cast<std::int32_t>(windows.front());
  record.element = desk().windowElement(windows.front());
  record.spaces = window_list::kPlaceMinimized;
  record.hidden = true;
  list->windowChange(&record);
  const auto order = log().texts({LogKind::Activation, LogKind::Action});
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front().rfind("unhide", 0), 0u) << order.front();
  rt.advance(1);
  rt.drain();
  EXPECT_FALSE(platform::workspace().runningApplication(editor)->hidden);
}

// The closed list is drawn ahead for the last opening's sender once things are quiet: after the
// close, and once after a burst of new windows however long it runs, with all of them; never while
// the list is open or before a first opening, and not again while nothing changes.
TEST_F(WindowListControllerSimTest, TheClosedListIsDrawnAheadOnceAfterEachQuietSpell) {
  store->set("FlagWindowListKeep", PlistValue::boolean(true));
  start();
  panels.shows = true;
  const int editor = desk().appByName("Editor")->pid;
  desk().addWindow(editor, {"Before", {120, 120, 600, 400}});
  rt.advance(2.0);
  EXPECT_TRUE(panels.drawnAhead.empty()) << "no opening yet to draw for";

  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  ASSERT_EQ(panels.openings.size(), 1u);
  desk().addWindow(editor, {"While open", {120, 120, 600, 400}});
  rt.advance(2.0);
  panels.panel.close();
  rt.drain();
  EXPECT_TRUE(panels.drawnAhead.empty()) << "the close's quiet spell is still running";
  rt.advance(0.5);
  ASSERT_EQ(panels.drawnAhead.size(), 1u);
  EXPECT_FALSE(panels.drawnAheadWhileOpen);
  EXPECT_EQ(panels.drawnAhead[0].senderCode, window_list::kSenderHotKeyKeep);
  EXPECT_EQ(panels.drawnAhead[0].titles, (std::vector<std::string>{"Before", "Draft", "Notes", "Photo", "While open"}));

  // Twenty windows, one every 50 ms: one drawing, after the last, with all of them.
  std::vector<std::string> burst;
  for (int i = 0; i < 20; ++i) {
    burst.push_back("Burst " + std::to_string(10 + i));
    desk().addWindow(editor, {burst.back(), {120, 120, 600, 400}});
    rt.advance(0.05);
  }
  EXPECT_EQ(panels.drawnAhead.size(), 1u) << "not within the burst";
  rt.advance(3.0);
  ASSERT_EQ(panels.drawnAhead.size(), 2u);
  for (const std::string& title : burst)
    EXPECT_TRUE(std::ranges::count(panels.drawnAhead[1].titles, title) == 1) << title;
  rt.advance(600.0);
  EXPECT_EQ(panels.drawnAhead.size(), 2u) << "nothing changed";
  EXPECT_FALSE(model->runningOpenWindowList.load());

  // While the desktop-windows grid or the split assist is open, the list waits for its close.
  for (std::atomic<bool>* overlay : {&model->runningHotKeyCycleWindows, &model->runningWindowOperationAssist}) {
    const std::size_t before = panels.drawnAhead.size();
    *overlay = true;
    desk().addWindow(editor, {"Under an overlay", {120, 120, 600, 400}});
    rt.advance(5.0);
    EXPECT_EQ(panels.drawnAhead.size(), before) << "drawn while an overlay is open";
    *overlay = false;
    rt.advance(0.5);
    EXPECT_EQ(panels.drawnAhead.size(), before + 1) << "drawn once the overlay closed";
  }
}

TEST_F(WindowListControllerSimTest, ClosingWithoutASwitchGivesTheFocusBack) {
  start();
  const int editor = desk().appByName("Editor")->pid;
  platform::workspace().activate(editor, false);
  rt.drain();
  model->activeApp.set(platform::workspace().runningApplication(editor));
  // The list's panel took the focus: Zentile is frontmost, the tracking keeps the editor as active.
  panels.panel.visible = true;
  model->runningOpenWindowList = true;
  platform::workspace().activate(model->orvanPID.load(), false);
  rt.drain();
  ASSERT_NE(desk().frontmostPid(), editor);
  EXPECT_EQ(model->activeApp.get()->pid, editor) << "the panel's focus is no application switch";
  list->closeWindowList();
  rt.drain();
  EXPECT_FALSE(panels.panel.visible);
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_EQ(desk().frontmostPid(), editor);

  // Closed while the application is still frontmost: nothing to give back.
  panels.panel.visible = true;
  model->runningOpenWindowList = true;
  log().clear();
  list->closeWindowList();
  rt.drain();
  EXPECT_TRUE(log().texts({LogKind::Activation}).empty());
}

TEST_F(WindowListControllerSimTest, AWindowWithoutANumberEndsWithARefreshOfItsApplication) {
  start();
  const int viewer = desk().appByName("Viewer")->pid;
  std::vector<int> refreshed;
  window_list::WindowListWindowRecord record;
  record.pid = viewer;
  record.number = 0;
  record.element = desk().windowElement(desk().windowsOf(viewer).front());
  record.spaces = window_list::kPlaceOnScreen;
  record.onCurrentSpace = true;
  list->windowChange(&record);
  rt.advance(0.2);
  rt.drain();
  EXPECT_FALSE(model->changingWindow.load());
  EXPECT_EQ(desk().frontmostPid(), viewer);
}

// A clock that takes no focus, chosen: it comes to the front at once and the switch ends there; the
// focus, the focused window's record and the order of use stay as they were, so quick presses of the
// list's key go back and forth between the two windows used last, not to the clock again.
TEST_F(WindowListControllerSimTest, AWindowThatTakesNoFocusIsRaisedWithoutBeingRecordedAsUsed) {
  start();
  platform::sim::WindowSpec face{"Clock", platform::Rect{700, 100, 160, 160}};
  face.takesFocus = false;
  const int clock = desk().addApp({"Clock", {}, {}, platform::ActivationPolicy::Regular, {}, {face}});
  const int editor = desk().appByName("Editor")->pid;
  const int viewer = desk().appByName("Viewer")->pid;
  rt.advance(1.0);
  rt.drain();
  for (int pid : {editor, viewer}) {
    platform::workspace().activate(pid, false);
    rt.advance(0.5);
    rt.drain();
  }
  const platform::WindowNumber face_ = desk().windowsOf(clock).front();
  // Listed (the outer optional) and never used (undated), as it appeared.
  const auto dateOf = [&](platform::WindowNumber number) -> std::optional<std::optional<double>> {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (const core::WindowEntry& e : model->mutableWindowListArray())
      if (e.number == number) return e.date;
    return std::nullopt;
  };
  const std::optional<std::optional<double>> clockDate = dateOf(face_);
  ASSERT_TRUE(clockDate) << "the clock is listed";
  EXPECT_FALSE(*clockDate) << "a window that takes no focus is never dated as used";
  const core::FrontmostFocusedWindowRecord focused = model->frontmostFocusedWindowDict();
  ASSERT_EQ(focused.pid, viewer);

  window_list::WindowListWindowRecord record;
  record.pid = clock;
  record.number = static_cast<std::int32_t>(face_);
  record.element = desk().windowElement(face_);
  record.spaces = window_list::kPlaceOnScreen;
  record.onCurrentSpace = true;
  log().clear();
  list->windowChange(&record);
  const auto front = [&] {
    for (const platform::sim::Window& w : desk().stack())
      if (w.layer == 0 && !w.desktopElement) return w.number;
    return platform::WindowNumber{0};
  };
  EXPECT_EQ(front(), face_) << "raised";
  EXPECT_TRUE(log().texts({LogKind::Activation}).empty()) << "its application is not asked to the front";
  rt.advance(0.05);
  rt.drain();
  EXPECT_FALSE(model->changingWindow.load()) << "the switch ends once it is in front";
  EXPECT_EQ(desk().frontmostPid(), viewer);
  EXPECT_EQ(model->frontmostFocusedWindowDict(), focused);
  EXPECT_EQ(dateOf(face_), clockDate) << "not stamped as used";

  // Quick presses: the editor, then the viewer again.
  for (int expected : {editor, viewer}) {
    ASSERT_TRUE(hotKeys().press(kList));
    rt.drain();
    hotKeys().release(kList);
    rt.advance(0.5);
    rt.drain();
    EXPECT_EQ(desk().frontmostPid(), expected) << desk().appByName("Clock")->pid;
    EXPECT_FALSE(model->changingWindow.load());
  }
}

TEST_F(WindowListControllerSimTest, AManagerHoldingTheListsKeyIsToldWhereToFreeIt) {
  // Option-Tab, the list's default, held by the window manager.
  hotKeys().holdElsewhere(platform::KeyCombo{48, platform::kHotKeyOptionKey});
  core::setLocalizationTable({{std::string(app::texts::kRefusedHotKeysMessage.key), "Keys in use"},
                              {std::string(app::texts::kRefusedHotKeysInformativeFormat.key), "Held: %@"},
                              {std::string(app::texts::kRefusedHotKeysManagerNote.key), "Free Alt-Tab"}});
  start();
  std::vector<std::string> texts;
  for (const auto& alert : ui().alerts())
    if (alert.messageText == "Keys in use") texts.push_back(alert.informativeText);
  core::resetLocalizationTable();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\n\nFree Alt-Tab"), std::string::npos) << texts[0];
}

}  // namespace
