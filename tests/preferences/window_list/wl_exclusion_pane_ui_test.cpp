// The Window List's two application lists over the simulated desktop. Exclusion: each row shows its
// kind (all windows, utility panel, "-"); an all-windows entry shows and is written back with the
// title "-" whatever was stored; only an all-windows entry makes an application a duplicate, so an
// application with single windows excluded gets an all-windows entry beside them; every addition
// is an all-windows entry; the display keys are never stored and an emptied list is stored empty.
// Controller: its description, its list shown while the controls are on, duplicates selected; and
// neither page hears a reload notice that is not Zentile's.
#include <gtest/gtest.h>

#include "platform/sim/sim_areas.h"
#include "preferences/window_list/wl_controller_pane.h"
#include "preferences/window_list/wl_exclusion_pane.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PWLControllerViewController;
using preferences::PWLExclusionViewController;

PlistValue exclusionEntry(const char* path, const char* title, bool all, bool utility) {
  return PlistValue::dictionary({{"path", PlistValue::string(path)},
                                 {"title", PlistValue::string(title)},
                                 {"all", PlistValue::boolean(all)},
                                 {"utility", PlistValue::boolean(utility)}});
}

class WLApplicationListsTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene().primary(1440, 900).app("Alpha", {{"a", {{100, 100}, {400, 300}}}}).app("beta", {});
    auto& ws = platform::sim::simWorkspace(desk());
    for (const char* app : {"/Applications/Alpha.app", "/Applications/beta.app", "/Users/user/Apps/Local.app"})
      ws.addFile(app, true);
  }
  // A row's cell as the table shows it.
  static std::string shown(const preferences::PTableListViewController& page, int row, int column) {
    auto* model = page.listArrayController;
    return model->data(model->index(row, column), Qt::DisplayRole).toString().toStdString();
  }
  static std::string header(const preferences::PTableListViewController& page, int column) {
    return page.listArrayController->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
  }
  // The running applications' menu item named `name`.
  static QAction* runningItem(QMenu& menu, const char* name) {
    for (QAction* a : menu.actions())
      if (a->text() == QLatin1String(name)) return a;
    return nullptr;
  }
};

TEST_F(WLApplicationListsTest, ExclusionRowsShowTheirKindAndAllWindowEntriesTheTitleDash) {
  zentile->set("NotWindowListAppTitleList",
               PlistValue::array({exclusionEntry("~/Apps/Local.app", "Old title", true, true),
                                  exclusionEntry("/Applications/Alpha.app", "Inspector", false, true),
                                  exclusionEntry("/Applications/Alpha.app", "Notes", false, false)}));
  PWLExclusionViewController page("Exclusion");
  ASSERT_EQ(page.listArray().size(), 3U);
  EXPECT_EQ(header(page, 2), "Window Title");
  EXPECT_EQ(header(page, 3), "Excluded");
  struct Row {
    const char *name, *path, *title, *kind;
  } rows[] = {
      {"Local", "/Users/user/Apps/Local.app", "-", "All Windows"},
      {"Alpha", "/Applications/Alpha.app", "Inspector", "Utility Panel"},
      {"Alpha", "/Applications/Alpha.app", "Notes", "-"},
  };
  for (int i = 0; i < 3; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(shown(page, i, 0), r.name) << i;
    EXPECT_EQ(shown(page, i, 1), r.path) << i;
    EXPECT_EQ(shown(page, i, 2), r.title) << i;
    EXPECT_EQ(shown(page, i, 3), r.kind) << i;
    EXPECT_EQ(page.listArray()[static_cast<std::size_t>(i)].entry.at("index").toString(), std::to_string(i + 1));
  }
  // The next write stores "-" for the all-windows entry, "~" again, and none of the shown keys.
  page.reorderList();
  EXPECT_EQ(zentile->arrayForKey("NotWindowListAppTitleList"),
            (platform::PlistArray{exclusionEntry("~/Apps/Local.app", "-", true, true),
                                  exclusionEntry("/Applications/Alpha.app", "Inspector", false, true),
                                  exclusionEntry("/Applications/Alpha.app", "Notes", false, false)}));
}

TEST_F(WLApplicationListsTest, OnlyAnAllWindowsEntryMakesADuplicateAndEveryAdditionExcludesAllWindows) {
  zentile->set("NotWindowListAppTitleList",
               PlistValue::array({exclusionEntry("~/Apps/Local.app", "-", true, false),
                                  exclusionEntry("/Applications/Alpha.app", "Notes", false, false)}));
  PWLExclusionViewController page("Exclusion");
  auto menu = page.makeRunningAppMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(runningItem(*menu, "Alpha"), nullptr);
  // Alpha has only a single window excluded: it gets an all-windows entry beside it, at the end.
  page.executeRunningAppItem(runningItem(*menu, "Alpha"));
  EXPECT_EQ(zentile->arrayForKey("NotWindowListAppTitleList"),
            (platform::PlistArray{exclusionEntry("~/Apps/Local.app", "-", true, false),
                                  exclusionEntry("/Applications/Alpha.app", "Notes", false, false),
                                  exclusionEntry("/Applications/Alpha.app", "-", true, false)}));
  EXPECT_EQ(shown(page, 2, 3), "All Windows");
  // Now Alpha and Local are listed: adding them again selects their all-windows entries; beta is
  // added before the selection.
  page.selectRows({});
  page.executeRunningAppItem(runningItem(*menu, "Alpha"));
  EXPECT_EQ(page.selectedRows(), std::vector<int>{2});
  page.addAppFiles({"/Users/user/Apps/Local.app", "/Applications/beta.app"});
  const auto stored = zentile->arrayForKey("NotWindowListAppTitleList");
  ASSERT_EQ(stored.size(), 4U);
  EXPECT_EQ(stored[2], exclusionEntry("/Applications/beta.app", "-", true, false));
  EXPECT_EQ(page.selectedRows(), (std::vector<int>{0, 2})) << "the entry found and the one added";

  // Removing every row stores an empty list, not the default.
  page.selectRows({0, 1, 2, 3});
  page.removeItem();
  EXPECT_TRUE(zentile->storedObject("NotWindowListAppTitleList").toArray().empty());
  EXPECT_FALSE(zentile->storedObject("NotWindowListAppTitleList").isNone());
}

TEST_F(WLApplicationListsTest, TheControllerListShowsWhileTheControlsAreOnAndSelectsItsDuplicates) {
  zentile->set("NotWindowListControllerAppList",
               PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("/Applications/beta.app")}})}));
  PWLControllerViewController page("Controller");
  rt.drain();
  EXPECT_EQ(page.windowListControllerDescriptionString.toStdString(),
            core::localizedString("descriptionString1300_PWLControllerViewController"));
  EXPECT_EQ(page.listArrayController->columnCount(), 2) << "name and path";
  EXPECT_FALSE(page.tableListView->isVisibleTo(&page)) << "controls off by default";
  page.checkEnable->click();
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagWindowListEnableController"));
  EXPECT_TRUE(page.tableListView->isVisibleTo(&page));

  page.addAppFiles({"/Applications/beta.app"});
  EXPECT_EQ(page.listArray().size(), 1U);
  EXPECT_EQ(page.selectedRows(), std::vector<int>{0});
  page.selectRows({});
  page.addAppFiles({"/Applications/Alpha.app"});
  EXPECT_EQ(zentile->arrayForKey("NotWindowListControllerAppList"),
            (platform::PlistArray{PlistValue::dictionary({{"path", PlistValue::string("/Applications/beta.app")}}),
                                  PlistValue::dictionary({{"path", PlistValue::string("/Applications/Alpha.app")}})}));
}

TEST_F(WLApplicationListsTest, AReloadNoticeFromAnotherProcessIsIgnored) {
  PWLExclusionViewController exclusion("Exclusion");
  PWLControllerViewController controller("Controller");
  zentile->set("NotWindowListAppTitleList",
               PlistValue::array({exclusionEntry("/Applications/Alpha.app", "Notes", false, true)}));
  zentile->set("NotWindowListControllerAppList",
               PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("/Applications/beta.app")}})}));
  const std::string self = std::to_string(delegate->orvanPreferencesPID());
  center.inject("Zentile.reinitializeInWLExclusion", self, {}, 1, ":1.99");
  center.inject("Zentile.reinitializeInWLController", self, {}, 1, ":1.99");
  rt.drain();
  EXPECT_TRUE(exclusion.listArray().empty());
  EXPECT_TRUE(controller.listArray().empty());
  // What the checked notice runs: the rows again, with their kind.
  exclusion.reinitializeFromZentile();
  ASSERT_EQ(exclusion.listArray().size(), 1U);
  EXPECT_EQ(shown(exclusion, 0, 3), "Utility Panel");
}

TEST_F(WLApplicationListsTest, ZentilesNoticeReadsTheListZentileJustWroteToTheFile) {
  PWLExclusionViewController page("Exclusion");
  // Zentile, another process, writes its file and tells the page at once, before any file watch.
  platform::SettingsStore::Options o;
  o.directory = dir.path().toStdString();
  o.watch = false;
  o.shared = false;
  auto zentileProcess = platform::SettingsStore::open("org.zentile.Zentile", o);
  zentileProcess->set("NotWindowListAppTitleList",
                      PlistValue::array({exclusionEntry("/Applications/beta.app", "Mail", false, false)}));
  ASSERT_TRUE(zentileProcess->synchronize());
  page.reinitializeFromZentile();
  ASSERT_EQ(page.listArray().size(), 1U);
  EXPECT_EQ(shown(page, 0, 2), "Mail");
}

}  // namespace
