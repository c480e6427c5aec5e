// Openings and the open list's group actions on the simulated desktop through the real controller:
// the menu's opening moves the pointer onto the panel and gives the search field the keyboard as
// set; a space switch under way refuses the opening with a beep; an application that quits while
// the list is open loses its rows at once; minimise-all and hide-all act on every listed window
// and leave alone those they must, Zentile's own about panel among them; a minimise takes a gone
// companion window out of the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <algorithm>

#include "app/app_texts.h"
#include "app/panels/qt_about_panel.h"
#include "core/localization.h"
#include "core/stage_manager/stage_manager.h"
#include "features/window_list/window_list_controller.h"
#include "platform/events.h"
#include "platform/sim/sim_stage_manager.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_list/window_list_sim_fixture.h"

namespace {

using platform::PlistValue;

// The list panel as an opening drives it: where it wants the pointer, and what it was told.
class OpeningListPanels final : public window_list_test::ShowingListPanels {
 public:
  std::optional<platform::Point> openingPointerTarget() const override { return target; }
  void closePreviewForOpening() override { ++previewEnds; }
  bool showList(const window_list::OpenedList& list) override {
    firstResponder = list.searchFieldFirstResponder;
    return ShowingListPanels::showList(list);
  }
  void changeWindowListApp() override { ++appControlBuilds; }
  std::optional<BestPointFrames> bestPointFrames() const override { return best; }
  platform::Point target{700, 300};
  std::optional<BestPointFrames> best;
  int previewEnds = 0;
  std::optional<bool> firstResponder;
  int appControlBuilds = 0;
};

// One of Zentile's own windows without a minimise button, where the list can show it.
class PlainOwnPanel final : public app_test::StubPanel {
 public:
  platform::Rect frame() const override { return {600, 500, 300, 200}; }
};

class WindowListOpeningSimTest : public window_list_test::WindowListSimTest<OpeningListPanels> {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{150, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
  }
  // Starts the program with a kept list open from its hot key.
  void openKept() {
    store->set("FlagWindowListKeep", PlistValue::boolean(true));
    makeList();
    ASSERT_NO_FATAL_FAILURE(launchAndOpenList(false));
    ASSERT_TRUE(model->runningOpenWindowList.load());
  }
  std::vector<std::string> listedTitles() {
    std::vector<std::string> titles;
    for (const auto& item : list->shownListModel().items)
      if (item.dict) titles.push_back(item.dict->title);
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  const window_list::WindowListWindowRecord* record(const std::string& title) {
    for (const auto& r : *list->shownListModel().records)
      if (r.title == title) return &r;
    return nullptr;
  }
  platform::WindowNumber number(const std::string& title) {
    for (const platform::sim::Window& w : desk().stack())
      if (w.title == title) return w.number;
    ADD_FAILURE() << "no window " << title;
    return 0;
  }
};

TEST_F(WindowListOpeningSimTest, TheMenusOpeningMovesThePointerAndTheSearchFieldTakesTheKeysAsSet) {
  // A jump, after the opening: no glide.
  store->set("MoveMouseCursorVelocity", PlistValue::real(0));
  store->set("FlagWindowListSearchFieldFirstResponder", PlistValue::boolean(false));
  openKept();
  // The hot key's opening leaves the pointer where it was, and the search field without the keys.
  EXPECT_NE(platform::events().pointerLocation(), panels.target);
  EXPECT_EQ(panels.firstResponder, false);
  EXPECT_EQ(panels.previewEnds, 1) << "each opening ends what the last one left of the preview";
  list->closeWindowList();
  rt.drain();

  store->set("FlagWindowListSearchFieldFirstResponder", PlistValue::boolean(true));
  rt.drain();
  list->openWindowList(true);
  rt.drain();
  ASSERT_TRUE(model->runningOpenWindowList.load());
  EXPECT_EQ(platform::events().pointerLocation(), panels.target);
  EXPECT_EQ(panels.firstResponder, true);
  EXPECT_EQ(panels.previewEnds, 2);
  list->closeWindowList();
  rt.drain();

  // Switched off, the menu's opening leaves the pointer alone.
  store->set("FlagMouseCursorAutoMove", PlistValue::boolean(false));
  platform::events().warpPointer({5, 5});
  rt.drain();
  list->openWindowList(true);
  rt.drain();
  EXPECT_EQ(platform::events().pointerLocation(), (platform::Point{5, 5}));
}

TEST_F(WindowListOpeningSimTest, ASpaceSwitchUnderWayRefusesTheOpeningWithABeep) {
  makeList();
  desk().addSpace(0);
  makeDelegate();
  delegate->applicationDidFinishLaunching();
  rt.drain();
  rt.advance(2.0);
  rt.drain();
  desk().setSpaceSwitchDuration(1.0);
  ASSERT_TRUE(desk().switchToSpace(0, 1));
  ASSERT_TRUE(desk().spaceSwitchInProgress());
  list->openWindowList(true);
  rt.drain();
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_FALSE(panels.panel.visible);
  EXPECT_EQ(beeps(), 1);
  // Once the switch is over the list opens.
  rt.advance(1.5);
  rt.drain();
  list->openWindowList(true);
  rt.drain();
  EXPECT_TRUE(model->runningOpenWindowList.load());
  EXPECT_TRUE(panels.panel.visible);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(WindowListOpeningSimTest, AnApplicationThatQuitsWhileTheListIsOpenLosesItsRowsAtOnce) {
  openKept();
  ASSERT_EQ(listedTitles(), (std::vector<std::string>{"Draft", "Notes", "Photo"}));
  desk().terminateApp(desk().appByName("Viewer")->pid);
  rt.drain();
  EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Draft", "Notes"}));
  EXPECT_EQ(record("Photo"), nullptr);
  EXPECT_GE(panels.appControlBuilds, 1) << "the application control follows";
  EXPECT_TRUE(model->runningOpenWindowList.load());
  // The last application with windows quits: nothing is left to list and the list closes.
  desk().terminateApp(desk().appByName("Editor")->pid);
  rt.drain();
  EXPECT_FALSE(panels.panel.visible);
}

TEST_F(WindowListOpeningSimTest, MinimiseAllAndHideAllActOnEveryListedWindowOnce) {
  openKept();
  list->windowListAllMinimize(true);
  rt.drain();
  for (const char* t : {"Notes", "Draft", "Photo"}) {
    EXPECT_TRUE(desk().window(number(t))->minimized) << t;
    EXPECT_TRUE(record(t)->minimized) << t;
  }
  // Restoring brings every one back; a second restore finds nothing to do.
  list->windowListAllMinimize(false);
  rt.drain();
  for (const char* t : {"Notes", "Draft", "Photo"}) {
    EXPECT_FALSE(desk().window(number(t))->minimized) << t;
    EXPECT_FALSE(record(t)->minimized) << t;
  }
  list->windowListAllMinimize(false);
  rt.drain();
  EXPECT_EQ(beeps(), 0);

  // Hide all hides each application once; its other windows' records follow.
  list->windowListAllHide(true);
  rt.drain();
  EXPECT_TRUE(desk().appByName("Editor")->hidden);
  EXPECT_TRUE(desk().appByName("Viewer")->hidden);
  for (const char* t : {"Notes", "Draft", "Photo"}) EXPECT_TRUE(record(t)->hidden) << t;
  list->windowListAllHide(false);
  rt.drain();
  EXPECT_FALSE(desk().appByName("Editor")->hidden);
  for (const char* t : {"Notes", "Draft", "Photo"}) EXPECT_FALSE(record(t)->hidden) << t;
}

// The real about panel, opened from the program and adopted as its own window, is listed with its
// minimise button: minimise-all minimises and restores it with the other windows, and so does the
// single minimise, and a switch to its row brings it back from minimised. An own window without
// the button (a plain panel) is left alone, and its single minimise beeps.
TEST_F(WindowListOpeningSimTest, MinimiseAllAndTheSingleMinimiseTakeZentilesOwnAboutPanel) {
  // The panel takes its title from the string table.
  core::setLocalizationTable({{std::string(app::texts::kMenuAbout.key), "About Zentile"}});
  struct TableReset {
    ~TableReset() { core::resetLocalizationTable(); }
  } tableReset;
  app::QtAboutPanel about;
  aboutPanelForTest = &about;
  PlainOwnPanel plain;
  plain.number = 4242;
  plain.visible = true;
  store->set("FlagWindowListKeep", PlistValue::boolean(true));
  makeList();
  makeDelegate();
  delegate->applicationDidFinishLaunching();
  rt.drain();
  rt.advance(2.0);
  rt.drain();
  delegate->openAboutPanel();
  ASSERT_NE(about.dialog(), nullptr);
  // Qt makes the dialog active once the offscreen platform has shown it.
  about.dialog()->activateWindow();
  QApplication::processEvents();
  rt.advance(0.2);
  rt.drain();
  const core::OwnWindow* panel = about.window();
  ASSERT_NE(panel, nullptr);
  auto& own = model->orvanWindowListArray();
  ASSERT_EQ(
      std::count_if(own.begin(), own.end(), [&](const core::OwnWindowEntry& e) { return e.orvanWindow == panel; }), 1)
      << "the delegate adopted the about panel";
  own.push_back({&plain, plain.number, 1.0, 999});
  ASSERT_TRUE(hotKeys().press("Zentile.hotkey.windowList"));
  rt.drain();
  ASSERT_TRUE(model->runningOpenWindowList.load());

  const auto ownRecord = [&](const core::OwnWindow* w) -> const window_list::WindowListWindowRecord* {
    for (const auto& r : *list->shownListModel().records)
      if (r.orvanWindow == w) return &r;
    return nullptr;
  };
  ASSERT_NE(ownRecord(panel), nullptr) << "the about panel is listed";
  EXPECT_EQ(ownRecord(panel)->title, "About Zentile");
  EXPECT_TRUE(ownRecord(panel)->minimizeButton);
  ASSERT_NE(ownRecord(&plain), nullptr);
  EXPECT_FALSE(ownRecord(&plain)->minimizeButton);

  list->windowListAllMinimize(true);
  rt.drain();
  EXPECT_TRUE(about.dialog()->isMinimized());
  EXPECT_TRUE(ownRecord(panel)->minimized);
  EXPECT_FALSE(ownRecord(&plain)->minimized) << "a window without the button stays";
  EXPECT_TRUE(plain.visible);
  for (const char* t : {"Notes", "Draft", "Photo"}) EXPECT_TRUE(desk().window(number(t))->minimized) << t;
  list->windowListAllMinimize(false);
  rt.drain();
  EXPECT_FALSE(about.dialog()->isMinimized());
  EXPECT_FALSE(ownRecord(panel)->minimized);
  for (const char* t : {"Notes", "Draft", "Photo"}) EXPECT_FALSE(desk().window(number(t))->minimized) << t;

  // The single minimise, on the selected row.
  const auto select = [&](const core::OwnWindow* w) {
    window_list::ListModel& shown = list->shownListModel();
    for (std::size_t i = 0; i < shown.items.size(); ++i)
      if (shown.items[i].dict && shown.items[i].dict->orvanWindow == w) shown.selection = i;
  };
  select(panel);
  list->windowListMinimizeWindow();
  rt.drain();
  EXPECT_TRUE(about.dialog()->isMinimized());
  EXPECT_TRUE(ownRecord(panel)->minimized);
  list->windowListMinimizeWindow();
  rt.drain();
  EXPECT_FALSE(about.dialog()->isMinimized());
  EXPECT_FALSE(ownRecord(panel)->minimized);
  EXPECT_EQ(beeps(), 0);
  select(&plain);
  list->windowListMinimizeWindow();
  rt.drain();
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(plain.visible);
  // Minimised, the panel's row switched to brings it back.
  select(panel);
  list->windowListMinimizeWindow();
  rt.drain();
  ASSERT_TRUE(about.dialog()->isMinimized());
  list->executeWindowList();
  rt.drain();
  EXPECT_FALSE(about.dialog()->isMinimized()) << "the switch restores it";
  EXPECT_TRUE(about.dialog()->isVisible());
  EXPECT_FALSE(model->runningOpenWindowList.load()) << "and closes the list";
  list->closeWindowList();
  rt.drain();
  own.clear();
}

// Under Stage Manager minimise-all presses the minimise button of the window on stage and leaves
// the windows in the strip alone; the attribute is not written.
TEST_F(WindowListOpeningSimTest, UnderStageManagerMinimiseAllPressesTheButtonOnStageAndSparesTheStrip) {
  scene().separateSpaces(true);
  windowManager->set("GloballyEnabled", PlistValue::boolean(true));
  platform::sim::SimStageManager& stageManager = platform::sim::SimStageManager::attach(desk());
  stageManager.setGroups({{number("Notes")}, {number("Draft")}, {number("Photo")}});
  stageManager.setEnabled(true);
  openKept();
  ASSERT_TRUE(model->WindowManagerGloballyEnabled());
  ASSERT_TRUE(MyMethod::windowManagerWindowIsSideStage(static_cast<std::int32_t>(number("Draft"))));
  ASSERT_FALSE(MyMethod::windowManagerWindowIsSideStage(static_cast<std::int32_t>(number("Notes"))));
  const std::size_t logged = desk().log().size();
  list->windowListAllMinimize(true);
  rt.drain();
  EXPECT_TRUE(desk().window(number("Notes"))->minimized) << "its minimise button was pressed";
  EXPECT_TRUE(record("Notes")->minimized);
  for (const char* t : {"Draft", "Photo"}) {
    EXPECT_FALSE(desk().window(number(t))->minimized) << t << " stays in the strip";
    EXPECT_FALSE(record(t)->minimized) << t;
  }
  const auto entries = desk().log().entries();
  for (std::size_t i = logged; i < entries.size(); ++i)
    EXPECT_EQ(entries[i].text.find("AXMinimized"), std::string::npos) << "the attribute is not written";
}

TEST_F(WindowListOpeningSimTest, AMinimiseTakesAGoneCompanionWindowOutOfTheList) {
  openKept();
  window_list::ListModel& shown = list->shownListModel();
  for (std::size_t i = 0; i < shown.items.size(); ++i)
    if (shown.items[i].dict->title == "Notes") shown.selection = i;
  // Draft goes with Notes, and has gone by the time Notes is minimised.
  const auto draft = static_cast<std::int32_t>(number("Draft"));
  const_cast<window_list::WindowListWindowRecord*>(record("Notes"))->associatedIDSet = {draft};
  desk().closeWindow(number("Draft"));
  list->windowListMinimizeWindow();
  rt.drain();
  EXPECT_TRUE(desk().window(number("Notes"))->minimized);
  EXPECT_EQ(record("Draft"), nullptr);
  ASSERT_NE(record("Notes"), nullptr);
  EXPECT_TRUE(record("Notes")->minimized);
  EXPECT_NE(record("Photo"), nullptr);
  EXPECT_EQ(beeps(), 0);
}

// The move-pointer hot key (destination: the focused window) while the kept list is open: with
// "work with the window list" on, the list switches to its selection and the pointer lands on the
// window's centre; off, the pointer goes into the list, which stays open.
TEST_F(WindowListOpeningSimTest, ThePointerMoveKeySwitchesToTheSelectionOrGoesIntoTheList) {
  store->set("MoveMouseCursorVelocity", PlistValue::real(0));
  openKept();
  window_list::ListModel& shown = list->shownListModel();
  for (std::size_t i = 0; i < shown.items.size(); ++i)
    if (shown.items[i].dict->title == "Photo") shown.selection = i;
  platform::events().warpPointer({5, 5});
  rt.drain();
  delegate->moveMouseCursor(nullptr);
  rt.advance(1.0);
  rt.drain();
  EXPECT_FALSE(model->runningOpenWindowList.load()) << "the list closed with the switch";
  EXPECT_EQ(desk().frontmostPid(), desk().appByName("Viewer")->pid);
  // Photo at (300, 200) 500 x 400.
  EXPECT_EQ(platform::events().pointerLocation(), (platform::Point{550, 400}));

  store->set("FlagMoveMouseCursorWorkWithWindowList", PlistValue::boolean(false));
  // The panel's rows (bottom-left coordinates) on the 1440 x 900 main display.
  panels.best = window_list::WindowListPanels::BestPointFrames{
      platform::Rect{400, 200, 600, 400}, platform::Rect{500, 360, 20, 20}, platform::Rect{0, 0, 600, 350}, 0, 0};
  rt.drain();
  list->openWindowList(true);
  rt.drain();
  ASSERT_TRUE(model->runningOpenWindowList.load());
  platform::events().warpPointer({5, 5});
  rt.drain();
  const platform::Point best = list->windowListBestMousePoint();
  ASSERT_NE(best, (platform::Point{5, 5}));
  delegate->moveMouseCursor(nullptr);
  rt.advance(1.0);
  rt.drain();
  EXPECT_TRUE(model->runningOpenWindowList.load()) << "the list stays open";
  EXPECT_EQ(platform::events().pointerLocation(), best);
  EXPECT_EQ(desk().frontmostPid(), desk().appByName("Viewer")->pid) << "no switch";
}

}  // namespace
