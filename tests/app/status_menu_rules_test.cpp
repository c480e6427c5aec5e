// The status menu's rules as tables: enabled states per item and situation, the per-application
// items' titles, check marks and targets, the favourite window's text, and the list toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/status_menu/status_menu_rules.h"
#include "core/localization.h"

namespace {

using app::StatusMenuItem;
using app::StatusMenuKind;
using app::StatusMenuState;
using platform::PlistValue;
using I = StatusMenuItem;

StatusMenuState menuStateWith(void (*change)(StatusMenuState&)) {
  StatusMenuState s;
  change(s);
  return s;
}

class StatusMenuRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setLocalizationTable({
        {"appString", "App"},
        {"addExclusionFormatString_validateMenuItem_OrvanAppDelegate", "add %@"},
        {"removeExclusionFormatString_validateMenuItem_OrvanAppDelegate", "remove %@"},
        {"addONListFormatString_validateMenuItem_OrvanAppDelegate", "addON %@"},
        {"addOFFListFormatString_validateMenuItem_OrvanAppDelegate", "addOFF %@"},
        {"removeONListFormatString_validateMenuItem_OrvanAppDelegate", "removeON %@"},
        {"removeOFFListFormatString_validateMenuItem_OrvanAppDelegate", "removeOFF %@"},
    });
  }
  void TearDown() override { core::resetLocalizationTable(); }
};

TEST_F(StatusMenuRulesTest, EnabledStatesFollowTheSituation) {
  struct Row {
    const char* situation;
    StatusMenuState state;
    std::vector<StatusMenuItem> enabled, disabled;
  };
  const std::vector<Row> rows = {
      // clang-format off
      {"idle", {}, {I::WindowList, I::DesktopWindows, I::WindowOperationAssist, I::Screenshot, I::ScreenshotWithShadow,
                    I::Preferences, I::Quit, I::RecentlyMinimizedWindow, I::Other}, {}},
      {"before start-up finished", menuStateWith([](StatusMenuState& s) { s.launched = false; }), {I::Quit},
       // clang-format on
       {I::WindowList, I::Preferences, I::Screenshot, I::Other, I::DeactivateApp}},
      {"window list open, selection without image",
       menuStateWith([](StatusMenuState& s) { s.runningOpenWindowList = true; }),
       {I::Preferences, I::Quit},
       {I::WindowList, I::RecentlyMinimizedWindow, I::DesktopWindows, I::WindowOperationAssist, I::Screenshot,
        I::ScreenshotWithShadow}},
      {"window list open, selection with image",
       menuStateWith([](StatusMenuState& s) {
         s.runningOpenWindowList = true;
         s.windowListSelectionHasImage = true;
       }),
       // clang-format off
       {I::Screenshot}, {I::ScreenshotWithShadow}},
      {"split assist running", menuStateWith([](StatusMenuState& s) { s.runningWindowOperationAssist = true; }),
       {I::WindowOperationAssist, I::Preferences, I::Screenshot}, {I::WindowList, I::DesktopWindows}},
      {"desktop windows open", menuStateWith([](StatusMenuState& s) { s.runningHotKeyCycleWindows = true; }), {},
       // clang-format on
       {I::WindowOperationAssist, I::DesktopWindows, I::WindowList}},
      {"tweak panel visible",
       menuStateWith([](StatusMenuState& s) { s.tweakPanelVisible = true; }),
       {I::Quit},
       {I::Preferences, I::WindowOperationAssist, I::WindowList}},
      {"warp panel visible",
       menuStateWith([](StatusMenuState& s) { s.warpPanelVisible = true; }),
       {},
       {I::Preferences, I::WindowOperationAssist}},
      {"window being moved",
       menuStateWith([](StatusMenuState& s) { s.changingWindow = true; }),
       {I::WindowList, I::WindowOperationAssist},
       {I::DesktopWindows}},
  };
  for (const auto& row : rows) {
    for (auto item : row.enabled)
      EXPECT_TRUE(app::statusMenuItemEnabled(item, StatusMenuKind::StatusMenu, row.state))
          << row.situation << " item " << static_cast<int>(item);
    for (auto item : row.disabled)
      EXPECT_FALSE(app::statusMenuItemEnabled(item, StatusMenuKind::StatusMenu, row.state))
          << row.situation << " item " << static_cast<int>(item);
  }
}

TEST_F(StatusMenuRulesTest, FavoriteSubmenuSecondMenuAndOtherMenus) {
  struct Row {
    const char* situation;
    StatusMenuKind menu;
    StatusMenuItem item;
    StatusMenuState state;
    bool enabled;
  };
  const auto noElement = menuStateWith([](StatusMenuState& s) { s.favoriteRecordExists = true; });
  const auto found = menuStateWith([](StatusMenuState& s) { s.favoriteRecordExists = s.favoriteHasElement = true; });
  const auto listOpen = menuStateWith([](StatusMenuState& s) { s.runningOpenWindowList = true; });
  const auto listMayReplace = menuStateWith([](StatusMenuState& s) {
    s.runningOpenWindowList = true;
    s.windowListSelectionMayBeFavorite = true;
  });
  const auto notLaunched = menuStateWith([](StatusMenuState& s) { s.launched = false; });
  const auto notBuilt = menuStateWith([](StatusMenuState& s) {
    s.favoriteRecordExists = s.favoriteHasElement = true;
    s.notBuilt = {I::WindowList, I::FavoriteWindow, I::FavoriteWindowClear};
  });
  const std::vector<Row> rows = {
      {"window list not built", StatusMenuKind::StatusMenu, I::WindowList, notBuilt, false},
      {"favourite of a list not built", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindow, notBuilt, false},
      {"clear of a list not built", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindowClear, notBuilt, false},
      {"screenshot beside them", StatusMenuKind::StatusMenu, I::Screenshot, notBuilt, true},
      {"no favourite", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindow, {}, false},
      {"favourite not found", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindow, noElement, false},
      {"favourite found", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindow, found, true},
      {"clear without favourite", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindowClear, {}, false},
      {"clear with favourite", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindowClear, noElement, true},
      {"replace, list closed", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindowReplace, {}, true},
      {"replace, list says no", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindowReplace, listOpen, false},
      {"replace, list says yes", StatusMenuKind::FavoriteSubmenu, I::FavoriteWindowReplace, listMayReplace, true},
      {"second menu idle", StatusMenuKind::SecondStatusItemMenu, I::Other, {}, true},
      {"second menu busy", StatusMenuKind::SecondStatusItemMenu, I::Other, listOpen, false},
      {"other menu busy", StatusMenuKind::Other, I::Other, listOpen, true},
      {"other menu before start-up", StatusMenuKind::Other, I::Other, notLaunched, false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(app::statusMenuItemEnabled(row.item, row.menu, row.state), row.enabled) << row.situation;
}

TEST_F(StatusMenuRulesTest, PerApplicationItems) {
  const std::string home = "/home/me";
  const app::StatusMenuAppTarget editor{"Editor", "/home/me/Apps/Editor.app", std::nullopt};
  const PlistValue listed =
      PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("~/Apps/Editor.app")}})});

  auto v = app::validateExclusionItem("Deactivate", editor, listed, home);
  EXPECT_EQ(v.title, "Deactivate: remove Editor");
  EXPECT_TRUE(v.on && v.enabled);
  EXPECT_EQ(v.target, editor);

  v = app::validateExclusionItem("Deactivate", editor, PlistValue::string("not a list"), home);
  EXPECT_EQ(v.title, "Deactivate: add Editor");
  EXPECT_FALSE(v.on);

  v = app::validateExclusionItem("Resize", std::nullopt, listed, home);
  EXPECT_EQ(v.title, "Resize: add App");
  EXPECT_FALSE(v.enabled || v.target);

  struct DockRow {
    const char* situation;
    PlistValue list;
    bool defaultHide;
    const char* title;
    bool on;
    bool carriedOn;
  };
  auto dockEntry = [](bool on) {
    return PlistValue::array({PlistValue::dictionary(
        {{"path", PlistValue::string("/home/me/Apps/Editor.app")}, {"on", PlistValue::boolean(on)}})});
  };
  const std::vector<DockRow> rows = {
      {"absent, default hides", PlistValue::array(), true, "Dock: addOFF Editor", false, false},
      {"absent, default shows", PlistValue::array(), false, "Dock: addON Editor", false, true},
      {"listed on", dockEntry(true), false, "Dock: removeON Editor", true, true},
      {"listed off", dockEntry(false), true, "Dock: removeOFF Editor", true, false},
  };
  for (const auto& row : rows) {
    const auto d = app::validateDockItem("Dock", editor, row.list, row.defaultHide, home);
    EXPECT_EQ(d.title, row.title) << row.situation;
    EXPECT_EQ(d.on, row.on) << row.situation;
    ASSERT_TRUE(d.enabled && d.target) << row.situation;
    EXPECT_EQ(d.target->on, row.carriedOn) << row.situation;
  }
  const auto noPath =
      app::validateDockItem("Dock", app::StatusMenuAppTarget{"Editor", "", {}}, PlistValue(), false, home);
  EXPECT_EQ(noPath.title, "Dock: addON Editor");
  EXPECT_FALSE(noPath.enabled || noPath.target);
}

TEST_F(StatusMenuRulesTest, FavoriteWindowText) {
  struct Row {
    std::optional<std::string> title;
    std::string app, shown;
  };
  const std::vector<Row> rows = {
      // clang-format off
      {std::nullopt, "Editor", "Editor - (null)"}, {"", "Editor", "Editor - (Untitled)"},
      {"", "", "(Untitled)"},                      {"(Untitled)", "Editor", "Editor - (Untitled)"},
      {"notes.txt", "Editor", "notes.txt"},        {std::nullopt, "", "(null)"},
      // clang-format on
  };
  for (const auto& row : rows) EXPECT_EQ(app::favoriteWindowDisplayText(row.title, row.app), row.shown);
}

TEST_F(StatusMenuRulesTest, ListToggle) {
  using app::AppListKind;
  const std::string home = "/home/me";
  const app::StatusMenuAppTarget inHome{"Editor", "/home/me/Apps/Editor.app", true};
  const app::StatusMenuAppTarget outside{"Tool", "/opt/Tool.app", false};
  auto entry = [](const char* path) { return PlistValue::dictionary({{"path", PlistValue::string(path)}}); };

  // A tilde entry matches the absolute path, and only the first duplicate goes.
  const PlistValue twice = PlistValue::array({entry("~/Apps/Editor.app"), entry("/home/me/Apps/Editor.app")});
  auto list = app::toggledAppList(AppListKind::NotDeactivateApp, twice, inHome, home);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]["path"].toString(), "/home/me/Apps/Editor.app");

  // Adding abbreviates with "~"; outside the home folder the path stays.
  list = app::toggledAppList(AppListKind::NotResizeReposition, PlistValue::string("junk"), inHome, home);
  ASSERT_TRUE(list && list->size() == 1u);
  EXPECT_EQ((*list)[0]["path"].toString(), "~/Apps/Editor.app");
  EXPECT_EQ((*list)[0]["reposition"], PlistValue::boolean(true));
  list = app::toggledAppList(AppListKind::AutoHideDock, PlistValue::array(), outside, home);
  ASSERT_TRUE(list && list->size() == 1u);
  EXPECT_EQ((*list)[0]["path"].toString(), "/opt/Tool.app");
  EXPECT_EQ((*list)[0]["on"], PlistValue::boolean(false));

  // Without a usable target nothing changes.
  EXPECT_FALSE(app::toggledAppList(AppListKind::AutoHideDock, PlistValue::array(),
                                   app::StatusMenuAppTarget{"Tool", "/opt/Tool.app", std::nullopt}, home));
  EXPECT_FALSE(app::toggledAppList(AppListKind::NotDeactivateApp, PlistValue::array(), std::nullopt, home));
}

}  // namespace
