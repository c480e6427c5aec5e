// The application-list pane base over the simulated desktop: loading and writing back (home folder
// as "~", unknown keys kept), adding from the open panel, the running applications and dropped
// files (duplicates selected, not added; insertion at the selection), removing, moving rows by a
// drag of the same table only, and the reload only Zentile may ask for.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include "platform/sim/sim_areas.h"
#include "preferences/framework/app_list_pane.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;

class TestAppListPane : public preferences::PTableListViewController {
 public:
  TestAppListPane() : PTableListViewController("PTestAppListViewController", "Apps") {
    canDragged = true;
    canDropped = true;
    listString = "NotDeactivateAppList";
    initialize();
    viewDidLoad();
  }
};

class AppListPaneTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene().primary(1440, 900).app("Alpha", {{"a", {{100, 100}, {400, 300}}}}).app("beta", {}).app("Gamma", {});
    auto& ws = platform::sim::simWorkspace(desk());
    for (const char* app : {"/Applications/Alpha.app", "/Applications/beta.app", "/Applications/Gamma.app",
                            "/Applications/Delta.app", "/Users/user/Apps/Local.app"})
      ws.addFile(app, true);
    ws.addFile("/Users/user/notes.txt");
  }
  // The stored list's paths, in order.
  std::vector<std::string> storedPaths() const {
    std::vector<std::string> paths;
    for (const PlistValue& e : zentile->arrayForKey("NotDeactivateAppList")) paths.push_back(e["path"].toString());
    return paths;
  }
  void store(const std::vector<std::string>& paths) {
    platform::PlistArray list;
    for (const auto& p : paths) list.push_back(PlistValue::dictionary({{"path", PlistValue::string(p)}}));
    zentile->set("NotDeactivateAppList", PlistValue::array(list));
  }
};

TEST_F(AppListPaneTest, TheListLoadsExpandedAndIsWrittenBackAsStored) {
  zentile->set("NotDeactivateAppList",
               PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("~/Apps/Local.app")}}),
                                  PlistValue::dictionary({{"path", PlistValue::string("/Applications/Gone.app")},
                                                          {"reposition", PlistValue::boolean(true)}})}));
  TestAppListPane pane;
  ASSERT_EQ(pane.listArray().size(), 2U);
  EXPECT_EQ(pane.listArray()[0].entry.at("path").toString(), "/Users/user/Apps/Local.app");
  EXPECT_EQ(pane.listArray()[0].entry.at("name").toString(), "Local");
  EXPECT_EQ(pane.listArray()[1].entry.at("index").toString(), "2");
  EXPECT_EQ(pane.listArrayController->data(pane.listArrayController->index(0, 1), Qt::DisplayRole).toString(),
            "/Users/user/Apps/Local.app");
  pane.reorderList();
  // "~" again, keys the pane does not know kept, display keys gone; an application that no longer
  // exists stays listed.
  EXPECT_EQ(zentile->arrayForKey("NotDeactivateAppList"),
            (platform::PlistArray{PlistValue::dictionary({{"path", PlistValue::string("~/Apps/Local.app")}}),
                                  PlistValue::dictionary({{"path", PlistValue::string("/Applications/Gone.app")},
                                                          {"reposition", PlistValue::boolean(true)}})}));
}

TEST_F(AppListPaneTest, AddingSkipsWhatIsListedAndInsertsAtTheSelection) {
  store({"/Applications/Alpha.app"});
  TestAppListPane pane;
  // The open panel starts in the applications folder and may choose several; a document is skipped.
  platform::sim::simUiServices(desk()).scriptOpenPanel(std::vector<std::string>{
      "/Applications/Alpha.app", "/Applications/beta.app", "/Users/user/notes.txt", "/Applications/Gamma.app"});
  pane.addApp();
  const auto panels = platform::sim::simUiServices(desk()).openPanels();
  ASSERT_EQ(panels.size(), 1U);
  EXPECT_EQ(panels[0].directory, "/Applications");
  EXPECT_TRUE(panels[0].allowsMultipleSelection);
  EXPECT_EQ(panels[0].prompt, "Add");
  EXPECT_EQ(storedPaths(),
            (std::vector<std::string>{"/Applications/Alpha.app", "/Applications/beta.app", "/Applications/Gamma.app"}));
  EXPECT_EQ(pane.selectedRows(), (std::vector<int>{0, 1, 2})) << "the one listed and the two added";

  // With row 1 selected, new entries go before it.
  pane.selectRows({1});
  pane.addAppFiles({"/Applications/Delta.app", "/Users/user/Apps/Local.app"});
  EXPECT_EQ(storedPaths(),
            (std::vector<std::string>{"/Applications/Alpha.app", "/Applications/Delta.app", "~/Apps/Local.app",
                                      "/Applications/beta.app", "/Applications/Gamma.app"}));
  EXPECT_EQ(pane.listArray()[4].entry.at("index").toString(), "5");
  // Cancelling the panel changes nothing.
  platform::sim::simUiServices(desk()).scriptOpenPanel(std::nullopt);
  pane.addApp();
  EXPECT_EQ(storedPaths().size(), 5U);
}

TEST_F(AppListPaneTest, TheRunningApplicationsMenuIsSortedAndAddsOnce) {
  store({"/Applications/Gamma.app"});
  TestAppListPane pane;
  auto menu = pane.makeRunningAppMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> titles;
  for (QAction* a : menu->actions()) titles.push_back(a->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"Alpha", "beta", "Finder", "Gamma"})) << "by name, ignoring case";
  pane.executeRunningAppItem(menu->actions()[1]);
  EXPECT_EQ(storedPaths(), (std::vector<std::string>{"/Applications/Gamma.app", "/Applications/beta.app"}));
  // Already listed: selected, not added.
  pane.executeRunningAppItem(menu->actions()[3]);
  EXPECT_EQ(storedPaths().size(), 2U);
  EXPECT_EQ(pane.selectedRows(), std::vector<int>{0});
  // An item without its application: a beep.
  QAction bare("Nothing");
  pane.executeRunningAppItem(&bare);
  EXPECT_EQ(beeps, 1);
}

TEST_F(AppListPaneTest, RemovingKeepsTheSelectionInsideTheListAndEmptiesToAnEmptyArray) {
  store({"/Applications/Alpha.app", "/Applications/beta.app", "/Applications/Gamma.app"});
  TestAppListPane pane;
  EXPECT_FALSE(pane.removeButton->isEnabled());
  pane.selectRows({0});
  EXPECT_TRUE(pane.removeButton->isEnabled());
  pane.removeItem();
  EXPECT_EQ(storedPaths(), (std::vector<std::string>{"/Applications/beta.app", "/Applications/Gamma.app"}));
  EXPECT_EQ(pane.selectedRows(), std::vector<int>{0}) << "the entry now at the removed row";
  pane.selectRows({1});
  pane.removeItem();
  EXPECT_TRUE(pane.selectedRows().empty()) << "removing the last row selects nothing else";
  pane.selectRows({0});
  pane.removeItem();
  EXPECT_TRUE(zentile->storedObject("NotDeactivateAppList").toArray().empty());
  EXPECT_FALSE(zentile->storedObject("NotDeactivateAppList").isNone()) << "stored as an empty array";
}

TEST_F(AppListPaneTest, RowsMoveOnlyByADragOfThisTableAndFilesOnlyWhenOneIsAnApplication) {
  store({"/Applications/Alpha.app", "/Applications/beta.app", "/Applications/Gamma.app", "/Applications/Delta.app"});
  TestAppListPane pane, other;
  auto* model = pane.listArrayController;
  std::unique_ptr<QMimeData> drag(model->rowDragData({0, 1}));
  EXPECT_FALSE(model->dropMimeData(drag.get(), Qt::MoveAction, 3, 0, {}));  // moved here, "not dropped" for the view
  EXPECT_EQ(storedPaths(), (std::vector<std::string>{"/Applications/Gamma.app", "/Applications/Alpha.app",
                                                     "/Applications/beta.app", "/Applications/Delta.app"}));
  EXPECT_EQ(pane.selectedRows(), (std::vector<int>{1, 2}));
  // The other list's drag is refused, as is a stale one.
  std::unique_ptr<QMimeData> foreign(other.listArrayController->rowDragData({0}));
  EXPECT_FALSE(model->canDropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
  std::unique_ptr<QMimeData> stale(model->rowDragData({7}));
  EXPECT_FALSE(model->canDropMimeData(stale.get(), Qt::MoveAction, 0, 0, {}));

  // Files: documents alone are refused; with one application only the application is added, at
  // the drop row.
  QMimeData documents;
  documents.setUrls({QUrl::fromLocalFile("/Users/user/notes.txt")});
  EXPECT_FALSE(model->canDropMimeData(&documents, Qt::CopyAction, 0, 0, {}));
  other.reinitialize();
  QMimeData mixed;
  mixed.setUrls({QUrl::fromLocalFile("/Users/user/notes.txt"), QUrl::fromLocalFile("/Users/user/Apps/Local.app")});
  EXPECT_TRUE(model->canDropMimeData(&mixed, Qt::CopyAction, 1, 0, {}));
  EXPECT_TRUE(model->dropMimeData(&mixed, Qt::CopyAction, 1, 0, {}));
  EXPECT_EQ(storedPaths()[1], "~/Apps/Local.app");
  EXPECT_EQ(storedPaths().size(), 5U);
  // A pane that takes no files refuses them.
  pane.canDropped = false;
  EXPECT_FALSE(model->canDropMimeData(&mixed, Qt::CopyAction, 0, 0, {}));
}

TEST_F(AppListPaneTest, OnlyZentileCanAskForAReload) {
  TestAppListPane pane;
  pane.observeReload("Zentile.reinitializeInDeactivateApp");
  store({"/Applications/Alpha.app"});
  center.inject("Zentile.reinitializeInDeactivateApp", std::to_string(delegate->orvanPreferencesPID()), {}, 1, ":1.99");
  rt.drain();
  EXPECT_TRUE(pane.listArray().empty()) << "another process is not heard";
  pane.reinitialize();  // as the checked handler does
  ASSERT_EQ(pane.listArray().size(), 1U);
  EXPECT_TRUE(pane.selectedRows().empty());
  EXPECT_EQ(storedPaths().size(), 1U) << "a reload writes nothing";
}

}  // namespace
