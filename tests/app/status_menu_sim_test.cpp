// The status menu and status items on the simulated desktop: the switches bound to the store show
// and remove the two status items and give the system shortcuts back; the menu's opening hands
// the frontmost application to the per-application items, whose toggle writes the list; the
// commands reach their features; the screenshot of the frontmost window becomes a file, named in a notice; the
// settings application opens on a page; the about panel is shown and adopted.
#include <gtest/gtest.h>

#include <utility>

#include <QAction>
#include <QDir>
#include <QMenu>

#include "app/app_texts.h"
#include "app/panels/about_panel.h"
#include "app/settings_link/settings_link_texts.h"
#include "core/localization.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_dock.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using app::StatusMenuItem;
using platform::PlistValue;
using platform::sim::LogKind;

class StatusMenuAboutPanel : public app::AboutPanel, public app_test::StubPanel {
 public:
  void showAboutPanel(const app::AboutPanelContents& c) override {
    contents = c;
    ++shown;
    visible = true;
    if (focusedAtOnce) becomeKey();
  }
  void whenKey(std::function<void()> run) override {
    if (key) run();
    else pendingKey = std::move(run);
  }
  // The window manager's focus reaching the panel.
  void becomeKey() {
    const bool hadDelegate = hasWindowDelegate();
    key = true;
    if (auto run = std::exchange(pendingKey, {})) run();
    if (hadDelegate) delegate.didBecomeKey();
  }
  core::OwnWindow* window() override { return shown ? this : nullptr; }
  void setWindowDelegate(app::OwnWindowDelegate d) override { delegate = std::move(d); }
  bool hasWindowDelegate() const override { return static_cast<bool>(delegate.didBecomeKey); }
  bool isKeyWindow() const override { return key; }
  bool isMiniaturized() const override { return minimized; }
  std::string title() const override { return "About Zentile"; }
  app::AboutPanelContents contents;
  app::OwnWindowDelegate delegate;
  std::function<void()> pendingKey;
  int shown = 0;
  bool key = false, minimized = false, focusedAtOnce = true;
};

class StatusMenuDelegateTest : public app_test::AppDelegateTest {
 protected:
  app::OrvanAppDelegate& launched() {
    app::OrvanAppDelegate& d = make();
    d.applicationDidFinishLaunching();
    rt.drain();
    log().clear();
    return d;
  }
  // Stores a switch as the settings application would, and lets the binding deliver it.
  void setSwitch(const char* key, bool on) {
    store->set(key, PlistValue::boolean(on));
    store->synchronize();
    rt.drain();
  }
  void choose(app::OrvanAppDelegate& d, StatusMenuItem item) {
    emit d.statusMenu()->menu()->aboutToShow();
    d.statusMenu()->action(item)->trigger();
    emit d.statusMenu()->menu()->aboutToHide();
    rt.advance(0.1);  // sending a window to the back waits until the menu is gone
  }
};

TEST_F(StatusMenuDelegateTest, SwitchesShowAndRemoveTheStatusItemsAndFollowTheStoreOnlyOnChange) {
  // Both keys hold values at start, so both are followed.
  store->set("FlagMenuDoNotShowInMenuBar", PlistValue::boolean(false));
  store->set("FlagRecentlyMinimizedWindowMenuShowInMenuBar", PlistValue::boolean(true));
  store->set("FlagDisableSystemKeyboardShortcut", PlistValue::boolean(false));
  app::OrvanAppDelegate& d = launched();
  ASSERT_TRUE(d.statusItem() && d.recentlyMinimizedWindowStatusItem());
  QMenu* statusMenu = d.statusItem()->menu();
  QMenu* firstRecentMenu = d.recentlyMinimizedWindowStatusItem()->menu();
  EXPECT_EQ(firstRecentMenu->minimumWidth(), 100);
  EXPECT_EQ(ui().statusItems().size(), 2u);

  setSwitch("FlagMenuDoNotShowInMenuBar", true);
  EXPECT_EQ(d.statusItem(), nullptr);
  EXPECT_EQ(ui().statusItems().size(), 1u);
  setSwitch("FlagMenuDoNotShowInMenuBar", false);
  ASSERT_NE(d.statusItem(), nullptr);
  EXPECT_EQ(d.statusItem()->menu(), statusMenu) << "a new item carries the same status menu";

  setSwitch("FlagRecentlyMinimizedWindowMenuShowInMenuBar", false);
  EXPECT_EQ(d.recentlyMinimizedWindowStatusItem(), nullptr);
  setSwitch("FlagRecentlyMinimizedWindowMenuShowInMenuBar", true);
  ASSERT_NE(d.recentlyMinimizedWindowStatusItem(), nullptr);
  EXPECT_TRUE(d.recentlyMinimizedWindowStatusItem()->menu()->isEmpty()) << "a new, empty menu";
  EXPECT_EQ(d.recentlyMinimizedWindowStatusItem()->menu()->minimumWidth(), 100);

  setSwitch("FlagDisableSystemKeyboardShortcut", true);
  EXPECT_FALSE(platform::windowServer().isSymbolicHotKeyEnabled(1));
  EXPECT_FALSE(platform::windowServer().isSymbolicHotKeyEnabled(2));
  log().clear();
  setSwitch("FlagDisableSystemKeyboardShortcut", true);
  EXPECT_TRUE(log().texts({LogKind::HotKey}).empty()) << "an equal value does nothing";
  setSwitch("FlagDisableSystemKeyboardShortcut", false);
  EXPECT_TRUE(platform::windowServer().isSymbolicHotKeyEnabled(1));

  setSwitch("FlagDeactivateApp", true);
  EXPECT_TRUE(d.FlagDeactivateApp());
  EXPECT_TRUE(d.windowListControllerPreClose()) << "the deactivation copy follows its switch";
}

TEST_F(StatusMenuDelegateTest, OpeningHandsTheFrontmostApplicationToThePerApplicationItemsWhoseToggleWritesTheList) {
  auto editorScene = scene();
  editorScene.app("Editor", {{"Doc", platform::Rect{100, 100, 600, 400}}});
  app::OrvanAppDelegate& d = launched();
  desk().activateApp(editorScene.pids().front());
  model->orvanPreferencesPID = 0;
  emit d.statusMenu()->menu()->aboutToShow();
  const auto& target = d.statusMenu()->target(StatusMenuItem::DeactivateAppExclusion);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->name, "Editor");
  EXPECT_EQ(target->path, "/Applications/Editor.app");
  QAction* item = d.statusMenu()->action(StatusMenuItem::DeactivateAppExclusion);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  emit d.statusMenu()->menu()->aboutToHide();
  rt.drain();
  const auto list = store->storedObject("NotDeactivateAppList").toArray();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["path"].toString(), "/Applications/Editor.app");
  EXPECT_TRUE(center.postsNamed("Zentile.reinitializeInDeactivateApp").empty()) << "no settings application known";
  // The next opening shows the application as listed; choosing again removes it.
  emit d.statusMenu()->menu()->aboutToShow();
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  emit d.statusMenu()->menu()->aboutToHide();
  EXPECT_TRUE(store->storedObject("NotDeactivateAppList").toArray().empty());
}

// The Dock's per-application submenu shows only where the platform has a Dock (not on X11).
TEST_F(StatusMenuDelegateTest, TheDockSubmenuShowsOnlyWhereThereIsADock) {
  app::OrvanAppDelegate& d = launched();
  QAction* dock = d.statusMenu()->action(StatusMenuItem::Dock);
  ASSERT_TRUE(dock);
  emit d.statusMenu()->menu()->aboutToShow();
  EXPECT_TRUE(dock->isVisible());
  emit d.statusMenu()->menu()->aboutToHide();
  platform::sim::simDock(desk()).setPresent(false);
  emit d.statusMenu()->menu()->aboutToShow();
  EXPECT_FALSE(dock->isVisible());
  EXPECT_TRUE(d.statusMenu()->action(StatusMenuItem::DeactivateApp)->isVisible()) << "the others stay";
  emit d.statusMenu()->menu()->aboutToHide();
}

TEST_F(StatusMenuDelegateTest, CommandsReachTheirFeatures) {
  app::OrvanAppDelegate& d = launched();
  rec->windowList.favorite = app::FavoriteWindowRecord{"", std::string("Notes"), true, 0};
  struct Case {
    StatusMenuItem item;
    bool windowListOpen;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {StatusMenuItem::WindowList, false, {"windowList openWindowList menu"}},
      {StatusMenuItem::FavoriteWindow, false, {"windowList showFavoriteWindow"}},
      {StatusMenuItem::FavoriteWindowReplace, false, {"windowList replaceFavoriteWindow"}},
      {StatusMenuItem::FavoriteWindowClear, false, {"windowList clearFavoriteWindow"}},
      // While the list is open the plain screenshot is the list's, and closing the menu tells it.
      {StatusMenuItem::Screenshot, true, {"windowList windowListScreenShot", "windowList windowListMenuDidClose 0"}},
      {StatusMenuItem::SendWindowToBack, false, {"mouseOperation sendWindowToBackmost"}},
  };
  for (const auto& c : cases) {
    model->runningOpenWindowList = c.windowListOpen;
    // The open list lets the screenshot item through when its selection has an image; the stand-in
    // says no, so the command is sent directly.
    if (c.windowListOpen) {
      emit d.statusMenu()->menu()->aboutToShow();
      d.performStatusMenuCommand(c.item, std::nullopt);
      emit d.statusMenu()->menu()->aboutToHide();
      rt.drain();
    } else {
      choose(d, c.item);
    }
    EXPECT_EQ(shellCalls(), c.calls) << static_cast<int>(c.item);
    log().clear();
  }
  // The with-shadow screenshot does nothing while the list is open.
  model->runningOpenWindowList = true;
  d.screenshot(StatusMenuItem::ScreenshotWithShadow);
  EXPECT_TRUE(shellCalls().empty());
  EXPECT_EQ(ui().beepCount(), 0);
}

TEST_F(StatusMenuDelegateTest, ScreenshotOfTheFrontmostWindowBecomesAFileOrBeeps) {
  QTemporaryDir home;
  const std::string desktop = home.path().toStdString() + "/Desktop";
  QDir().mkpath(QString::fromStdString(desktop));
  workspace().setHomeDirectory(home.path().toStdString());
  workspace().addFile(desktop, true);
  auto editorScene = scene();
  editorScene.app("Editor", {{"Doc", platform::Rect{100, 100, 600, 400}}});
  app::OrvanAppDelegate& d = launched();
  desk().activateApp(editorScene.pids().front());
  core::setLocalizationTable({{std::string(app::texts::kScreenshotSavedInformativeFormat.key), "%@ in %@"}});
  d.screenshotWindow(false);
  core::resetLocalizationTable();
  const QStringList files = QDir(QString::fromStdString(desktop)).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1) << "one file for the frontmost window";
  EXPECT_TRUE(files[0].startsWith("Editor")) << files[0].toStdString();
  QImage image(QDir(QString::fromStdString(desktop)).filePath(files[0]));
  EXPECT_EQ(image.size(), QSize(600, 400));
  EXPECT_EQ(ui().beepCount(), 0);
  // A notice names the file and its folder, and leaves the focus where it was.
  rt.drain();
  ASSERT_EQ(ui().alerts().size(), 1u);
  const platform::AlertRequest notice = ui().alerts().front();
  EXPECT_NE(notice.informativeText.find(files[0].toStdString()), std::string::npos) << notice.informativeText;
  EXPECT_NE(notice.informativeText.find(desktop), std::string::npos) << notice.informativeText;
  EXPECT_FALSE(notice.takesFocus);

  // Without screen-recording access the capture gives nothing: a beep, no file.
  desk().setScreenRecordingAllowed(false);
  d.screenshotWindow(true);
  EXPECT_EQ(ui().beepCount(), 1);
  EXPECT_EQ(QDir(QString::fromStdString(desktop)).entryList(QDir::Files).size(), 1);
  rt.drain();
  EXPECT_EQ(ui().alerts().size(), 1u) << "no notice without a file";
}

TEST_F(StatusMenuDelegateTest, SettingsApplicationOpensOnAPage) {
  app::OrvanAppDelegate& d = launched();
  // Not running: the selection keys are written before the launch; nothing is posted.
  d.openPreferences(app::PreferencesNavigationRequest::windowListExclusion());
  EXPECT_EQ(preferencesDomain->storedObject("SelectedIndex").toInt(), 1);
  EXPECT_EQ(preferencesDomain->storedObject("WindowListSelectedIndex").toInt(), 4);
  EXPECT_TRUE(center.postsNamed("Zentile.openPreferences").empty());
  EXPECT_FALSE(log().texts({LogKind::Launch}).empty());

  // Running: one message naming the page, then the application comes forward; nothing launches.
  auto settingsScene = scene();
  settingsScene.app("ZentilePreferences", {{"Settings", platform::Rect{200, 200, 600, 400}}});
  const int pid = settingsScene.pids().back();
  model->orvanPreferencesPID = pid;
  log().clear();
  d.openPreferences(app::PreferencesNavigationRequest::modifierFlagDoublePress());
  const auto posts = center.postsNamed("Zentile.openPreferences");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].object, std::to_string(pid));
  EXPECT_EQ(posts[0].userInfo,
            (platform::PlistDictionary{{"mainName", PlistValue::string("PModifierFlagDoublePressViewController")}}));
  EXPECT_TRUE(log().texts({LogKind::Launch}).empty());
  EXPECT_FALSE(log().texts({LogKind::Activation}).empty());
}

TEST_F(StatusMenuDelegateTest, AboutPanelIsShownAndAdoptedOnce) {
  StatusMenuAboutPanel about;
  about.number = 77;
  aboutPanelForTest = &about;
  app::OrvanAppDelegate& d = launched();
  d.performStatusMenuCommand(StatusMenuItem::About, std::nullopt);
  EXPECT_EQ(about.shown, 1);
  EXPECT_EQ(about.contents.frameworks.size(), 4u);
  EXPECT_TRUE(model->orvanWindowListArray().empty()) << "adopted only a moment later";
  rt.advance(0.1);
  ASSERT_EQ(model->orvanWindowListArray().size(), 1u);
  EXPECT_EQ(model->orvanWindowListArray()[0].number, 77u);
  const double firstDate = model->orvanWindowListArray()[0].keyDate;
  rt.advance(5);
  d.openAboutPanel();
  rt.advance(0.1);
  ASSERT_EQ(model->orvanWindowListArray().size(), 1u) << "the second opening adopts nothing new";
  EXPECT_GT(model->orvanWindowListArray()[0].keyDate, firstDate) << "becoming key again stamps the entry";
}

// A busy window manager focuses the panel only after the moment the delegate waits: it is adopted
// when the focus comes, once.
TEST_F(StatusMenuDelegateTest, AnAboutPanelFocusedLateIsAdoptedWhenItBecomesKey) {
  StatusMenuAboutPanel about;
  about.number = 77;
  about.focusedAtOnce = false;
  aboutPanelForTest = &about;
  app::OrvanAppDelegate& d = launched();
  d.openAboutPanel();
  rt.advance(2);
  EXPECT_TRUE(model->orvanWindowListArray().empty()) << "not key yet";
  about.becomeKey();
  ASSERT_EQ(model->orvanWindowListArray().size(), 1u);
  EXPECT_EQ(model->orvanWindowListArray()[0].number, 77u);
  EXPECT_TRUE(about.hasWindowDelegate());
  EXPECT_FALSE(about.pendingKey) << "the wait is over";
}

// Once adopted, the panel's minimising and closing reach the delegate like those of every own window.
TEST_F(StatusMenuDelegateTest, AnAdoptedAboutPanelIsListedWhileMinimisedAndHandsTheFocusOnWhenItCloses) {
  StatusMenuAboutPanel about;
  about.number = 77;
  aboutPanelForTest = &about;
  ownWindowsList = {&about};
  app::OrvanAppDelegate& d = launched();
  setSwitch("FlagDeactivateApp", true);
  std::vector<std::int32_t> asked;
  d.activateNextWindowAppHandler = [&](std::int32_t pid, bool, int) { asked.push_back(pid); };
  d.openAboutPanel();
  rt.advance(0.1);
  ASSERT_TRUE(about.delegate.didMiniaturize && about.delegate.willClose);

  // Minimised: listed under its own title, and the focus passes on.
  about.minimized = true;
  about.key = false;
  about.delegate.didMiniaturize();
  ASSERT_EQ(d.minimizedWindowListArray().size(), 1u);
  QMenu menu;
  EXPECT_EQ(d.updateRecentlyMinimizedWindowMenu(menu, 0, false), 2);
  QStringList titles;
  for (QAction* a : menu.actions()) titles << a->text();
  EXPECT_TRUE(titles.filter("About Zentile").size() == 1) << titles.join(" | ").toStdString();
  rt.advance(0.05);
  EXPECT_EQ(asked, std::vector<std::int32_t>{model->orvanPID.load()});

  // Restored without a word: the next pruning drops the record, since the panel is no longer minimised.
  about.minimized = false;
  d.scheduledRemoveMutableWindowList(false);
  EXPECT_TRUE(d.minimizedWindowListArray().empty());

  // Closed: it leaves the own-window list and the focus passes on 0.1 s later.
  ASSERT_EQ(model->orvanWindowListArray().size(), 1u);
  about.delegate.willClose();
  EXPECT_TRUE(model->orvanWindowListArray().empty());
  rt.advance(0.1);
  EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
