// The window list controller in the real application delegate on the simulated desktop: its wake-up
// (the six hot keys, the saved state, the favourite), an opening from a hot key, a double press and
// the menu (every window gathered and handed to the panels), the hot keys set aside while its
// panel shows and the recording that arrives meanwhile, the state written at quit and read after an
// import, and the settings application's favourite message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <array>

#include "app/app_texts.h"
#include "core/localization.h"
#include "features/window_list/window_list_controller.h"
#include "platform/bundle_identity.h"
#include "platform/events.h"
#include "platform/notifications/peer_check.h"
#include "settings/hot_key_record.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_list/window_list_sim_fixture.h"

namespace {

using platform::PlistValue;
using platform::sim::LogKind;

// The list's panels as the controller sees them: each opening is recorded and the panel shows
// when asked to.
// The list panel: closing it runs its close handler, as the real panel's closing does.
class ClosingListPanel final : public app_test::StubPanel {
 public:
  void close() override {
    visible = false;
    if (onClose) onClose();
  }
  std::function<void()> onClose;
};

// A background, collapse, strip or icon panel: closing it hides it and tells its handler.
class ClosingFadingPanel final : public window_list::FadingPanel {
 public:
  std::uint32_t windowNumber() const override { return number; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return false; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override {
    visible = false;
    if (onClose) onClose();
  }
  double alphaValue() const override { return alpha; }
  void setAlphaValue(double a) override { alpha = a; }
  std::uint32_t number = 0;
  bool visible = false;
  double alpha = 1;
  std::function<void()> onClose;
};

class RecordedListPanels final : public window_list::WindowListPanels {
 public:
  core::OwnWindow* listPanel() const override { return const_cast<ClosingListPanel*>(&panel); }
  core::OwnWindow* previousWindowPanel() const override { return const_cast<ClosingListPanel*>(&previous); }
  std::uint32_t listPanelNumber() const override { return panel.visible ? panel.number : 0; }
  double listAlpha() const override { return alpha; }
  void setListAlpha(double a) override { alpha = a; }
  std::vector<window_list::FadingPanel*> backgroundPanels() const override {
    std::vector<window_list::FadingPanel*> out;
    for (const auto& b : backgrounds) out.push_back(const_cast<ClosingFadingPanel*>(&b));
    return out;
  }
  window_list::FadingPanel* expandOffPanel() const override { return const_cast<ClosingFadingPanel*>(&expandOff); }
  void removeBackgroundPanels() override { backgrounds.clear(); }
  double previousWindowAlpha() const override { return previousAlpha; }
  void setPreviousWindowAlpha(double a) override { previousAlpha = a; }
  std::vector<window_list::FadingPanel*> previousWindowSidePanels() const override {
    std::vector<window_list::FadingPanel*> out;
    for (const auto& side : sides) out.push_back(const_cast<ClosingFadingPanel*>(&side));
    return out;
  }
  bool toggleFilterSegment(bool application) override {
    toggled.push_back(application ? "application" : "space");
    return true;
  }
  bool showList(const window_list::OpenedList& list) override {
    std::vector<std::string> titles;
    for (std::size_t i : list.placement.listed) titles.push_back(list.records[i].title);
    openings.push_back({list.senderCode, titles});
    panel.visible = shows;
    return shows;
  }
  void setAppearance(std::int32_t tag) override { appearance = tag; }
  void setOrderPopUp(const window_list::OrderPopUp& popUp) override { orderPopUp = popUp; }
  void changeList() override { ++rebuilds; }
  bool showPreviousWindow(window_list::ListModel& candidates) override {
    previousShown.push_back(candidates.items.size());
    previous.visible = true;
    previousSelection = candidates.selection;
    return true;
  }
  void previousWindowSelectionChanged(window_list::ListModel& candidates) override {
    previousSelection = candidates.selection;
  }
  std::vector<std::size_t> previousShown;  // the candidates' count at each showing
  std::size_t previousSelection = 0;

  struct Opening {
    std::int32_t senderCode;
    std::vector<std::string> titles;
  };
  std::vector<Opening> openings;
  bool shows = false;
  ClosingListPanel panel, previous;
  double alpha = 1, previousAlpha = 1;
  std::vector<ClosingFadingPanel> backgrounds;
  ClosingFadingPanel expandOff;
  std::array<ClosingFadingPanel, 3> sides;  // the count strip and the two icon panels
  std::vector<std::string> toggled;
  std::int32_t appearance = 0;
  window_list::OrderPopUp orderPopUp;
  int rebuilds = 0;
};

class WindowListControllerSimTest : public window_list_test::WindowListSimTest<RecordedListPanels> {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
    favoritePath = dir.filePath("Editor.app").toStdString();
    QFile(QString::fromStdString(favoritePath)).open(QIODevice::WriteOnly);
  }
  // The delegate with the real list controller, woken as at start-up.
  void start() {
    // The controller is made with the settings object the delegate gets, before the delegate.
    makeList();
    panels.panel.onClose = [this] { list->windowWillClose(&panels.panel, app::CloseReason::SelfWindowWillClose); };
    panels.previous.onClose = [this] {
      list->windowWillClose(&panels.previous, app::CloseReason::SelfWindowWillClose);
    };
    preferencesExecutable = platform::executableOfProcess(::getpid()).value_or("");
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    // The window tracking's first build of the shared window list.
    rt.advance(2.0);
    rt.drain();
    log().clear();
  }
  std::vector<std::string> hotKeyLog() const { return desk_->log().texts({LogKind::HotKey}); }
  bool registered(const std::string& id) { return hotKeys().hotKeyWithIdentifier(id).has_value(); }
  void setHotKey(const std::string& name, int keyCode, platform::ModifierFlags flags) {
    store->set("Flag" + std::string(1, static_cast<char>(std::toupper(name[0]))) + name.substr(1) + "ShortCut",
               PlistValue::boolean(true));
    store->set(name + "HotKey", settings::HotKeyRecord::withKey(keyCode, flags, "k", "k").toPlist());
  }

  std::string favoritePath;
  const std::string kList = "Zentile.hotkey.windowList", kAlt1 = "Zentile.hotkey.windowListAlt1";
};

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
  list->updateUserDefaults();
  for (const char* key : {"WindowListOrder", "FlagOnlyMainWindow", "WindowListSpaceSelectedTag",
                          "WindowListAppSelectedName", "WindowListMinimizedWindowIndex", "FavoriteWindowDict"})
    EXPECT_TRUE(store->storedObject(key).isNone()) << key;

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
  center.setNameOwner(platform::bundle::kPreferencesIdentifier, ":peer");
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
  };
  // clang-format off
  const Case cases[] = {
    {"nothing to do",        -1, 0, false, -1, false},
    {"show desktop",          1, 0, false,  1, false},
    {"same space",            2, 0, false,  2, true},
    {"another space, 2",      3, 2, true,   3, true},
    {"another space, 17",     3, 17, true,  3, true},
    {"minimised",             4, 0, false,  4, true},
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
    EXPECT_EQ(keystroke, c.spaceIndex == 2) << "desktop 2's keystroke; 17 has none";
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

TEST_F(WindowListControllerSimTest, AManagerHoldingTheListsKeyIsNamedAsItsOwnSwitcher) {
  // Option-Tab, the list's default, held by the window manager.
  hotKeys().holdElsewhere(platform::KeyCombo{48, platform::kHotKeyOptionKey});
  core::setLocalizationTable({{std::string(app::texts::kRefusedHotKeysMessage.key), "Keys in use"},
                              {std::string(app::texts::kRefusedHotKeysInformativeFormat.key), "Held: %@"},
                              {std::string(app::texts::kRefusedWindowListHotKeyNote.key), "Free Alt-Tab"}});
  start();
  std::vector<std::string> texts;
  for (const auto& alert : ui().alerts())
    if (alert.messageText == "Keys in use") texts.push_back(alert.informativeText);
  core::resetLocalizationTable();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\n\nFree Alt-Tab"), std::string::npos) << texts[0];
}

}  // namespace

namespace {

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
