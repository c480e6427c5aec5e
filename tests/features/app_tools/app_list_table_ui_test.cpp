// The application-list tables of the quit-all and restart windows: adding (panel, menu, file drop),
// removing, moving rows by dragging, and what reaches the settings store. Qt's model tester checks
// every change for consistent model signals.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include "core/model/model.h"
#include "features/app_tools/panels/app_list_table_model.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/support/sim_scenarios.h"

namespace {

using namespace platform;
using app_tools::AppListDragOperation;
using app_tools::AppListTableModel;

class AppListTableTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    desk().addDisplay(Rect{0, 0, 1440, 900});
    sim::simWorkspace(desk()).setHomeDirectory("/Users/me");
    SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = SettingsStore::open("org.zentile.Zentile", o);
    core::ModelEnvironment env;
    env.store = store;
    env.registerDefaults = [](SettingsStore& s) { settings::MyUserRegistrationDefaults::registerDefaults(s); };
    model = std::make_unique<core::Model>(env);
    quitAll = AppListTableModel::notQuitAllApps(*model);
    hidden = AppListTableModel::hiddenRebootApps(*model);
    quitAllTester = std::make_unique<QAbstractItemModelTester>(quitAll.get(),
                                                               QAbstractItemModelTester::FailureReportingMode::Warning);
    view.setModel(quitAll.get());
  }
  void TearDown() override {
    quitAllTester.reset();
    view.setModel(nullptr);
    quitAll.reset();
    hidden.reset();
    model.reset();
    SimDesktopTest::TearDown();
  }
  // Fills the keep-running list with applications named by single letters.
  void fill(const std::string& names) {
    std::vector<std::string> paths;
    for (char c : names) paths.push_back(std::string("/Applications/") + c + ".app");
    quitAll->addAppPaths(paths, std::nullopt);
  }
  std::string names(const AppListTableModel& table) {
    std::string out;
    for (const auto& e : table.entries()) out += e.entry.at("name").toString();
    return out;
  }
  // What the store holds for the keep-running list: the paths in order.
  std::vector<std::string> storedPaths() {
    std::vector<std::string> out;
    for (const PlistValue& v : store->arrayForKey(app_tools::kNotQuitAllAppList)) {
      EXPECT_EQ(v.toDictionary().size(), 1u) << v.debugString();  // no index, name or icon
      out.push_back(v["path"].toString());
    }
    return out;
  }
  static std::unique_ptr<QMimeData> fileDrop(const std::vector<std::string>& paths) {
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const auto& p : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(p)));
    mime->setUrls(urls);
    return mime;
  }
  std::unique_ptr<QMimeData> rowDrag(const std::vector<int>& rows, const std::string& identifier) {
    return std::unique_ptr<QMimeData>(AppListTableModel::makeRowDragData(rows, identifier));
  }

  QTemporaryDir tmp;
  std::shared_ptr<SettingsStore> store;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<AppListTableModel> quitAll, hidden;
  std::unique_ptr<QAbstractItemModelTester> quitAllTester;
  QTableView view;
};

TEST_F(AppListTableTest, AddingAtTheSelectionInsertsBeforeTheSelectedRowAndRenumbers) {
  fill("ABCD");
  // Row 3 (counted from 1) is selected: two new applications become rows 3 and 4, C becomes row 5.
  const auto change = quitAll->addAppPaths({"/Applications/X.app", "/Users/me/Apps/Y.app"}, 2);
  EXPECT_EQ(names(*quitAll), "ABXYCD");
  EXPECT_EQ(change.scrollToRow, 3);
  for (std::size_t i = 0; i < quitAll->entries().size(); ++i)
    EXPECT_EQ(quitAll->entries()[i].entry.at("index").toString(), std::to_string(i + 1));
  // In memory the full path, in the store the home folder as "~".
  EXPECT_EQ(quitAll->entries()[3].entry.at("path").toString(), "/Users/me/Apps/Y.app");
  EXPECT_EQ(storedPaths(),
            (std::vector<std::string>{"/Applications/A.app", "/Applications/B.app", "/Applications/X.app",
                                      "~/Apps/Y.app", "/Applications/C.app", "/Applications/D.app"}));
  EXPECT_EQ(view.model()->rowCount(), 6);
  EXPECT_EQ(view.model()->index(3, 0).data().toString(), "Y");
}

TEST_F(AppListTableTest, ThePanelAddsNothingThatIsListedAndSelectsItInstead) {
  fill("ABC");
  sim::simUiServices(desk()).scriptOpenPanel(std::vector<std::string>{"/Applications/C.app", "/Applications/A.app"});
  const auto change = quitAll->addApp(std::nullopt);
  EXPECT_FALSE(change.changed);
  EXPECT_EQ(change.selectRows, (std::vector<int>{2, 0}));
  EXPECT_EQ(change.scrollToRow, 0);
  EXPECT_EQ(names(*quitAll), "ABC");
  const auto panels = sim::simUiServices(desk()).openPanels();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].allowedExtensions, std::vector<std::string>{"app"});
  EXPECT_TRUE(panels[0].allowsMultipleSelection);

  // Cancelling changes nothing; a menu adds at the end without a selection and selects a known one.
  EXPECT_FALSE(quitAll->addApp(1).changed);
  EXPECT_EQ(quitAll->addAppPath("/Applications/B.app", "B", std::nullopt).selectRows, std::vector<int>{1});
  EXPECT_EQ(quitAll->addAppPath("/Applications/Z.app", "Zed", 99).scrollToRow, 3);
  EXPECT_EQ(names(*quitAll), "ABCZed");
}

TEST_F(AppListTableTest, DraggedRowsMoveWithinTheirOwnTableOnly) {
  struct Case {
    std::vector<int> rows;
    int dropRow;
    const char* after;
  } cases[] = {
      {{1, 2}, 4, "ADBCE"},  // two dragged rows lie above the drop row
      {{1, 2}, 0, "BCADE"},
      {{4}, -1, "ABCDE"},  // dropped below the last row: stays last
      {{0, 4}, 2, "BAECD"},
  };
  for (const Case& c : cases) {
    quitAll->removeApp({0, 1, 2, 3, 4}, std::nullopt);
    fill("ABCDE");
    auto drag = rowDrag(c.rows, app_tools::kNotQuitAllAppList);
    EXPECT_EQ(quitAll->validateDrop(drag.get()), AppListDragOperation::Move);
    EXPECT_TRUE(quitAll->dropMimeData(drag.get(), Qt::MoveAction, c.dropRow, 0, {}));
    EXPECT_EQ(names(*quitAll), c.after) << c.dropRow;
    EXPECT_EQ(storedPaths().size(), 5u);
    EXPECT_EQ(storedPaths()[0], "/Applications/" + std::string(1, c.after[0]) + ".app");
  }
  // Rows of the other table are refused.
  auto foreign = rowDrag({0}, app_tools::kHiddenRebootAppList);
  EXPECT_EQ(quitAll->validateDrop(foreign.get()), AppListDragOperation::None);
  EXPECT_FALSE(quitAll->dropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
  EXPECT_FALSE(quitAll->canDropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
}

TEST_F(AppListTableTest, StaleOrForgedRowIndexesNeverReachOutsideTheList) {
  fill("ABC");
  // Rows that no longer exist are ignored; the one valid row moves.
  auto stale = rowDrag({7, -1, 2, 2}, app_tools::kNotQuitAllAppList);
  EXPECT_TRUE(quitAll->dropMimeData(stale.get(), Qt::MoveAction, 0, 0, {}));
  EXPECT_EQ(names(*quitAll), "CAB");
  // Nothing valid: refused, nothing changes.
  for (const QByteArray& bytes :
       {QByteArray(R"({"rowIndexes":[3,1000000],"identifier":"NotQuitAllAppList"})"),
        QByteArray(R"({"rowIndexes":"1","identifier":"NotQuitAllAppList"})"), QByteArray("not json"), QByteArray()}) {
    QMimeData mime;
    mime.setData(app_tools::kAppListTableViewDataType, bytes);
    EXPECT_FALSE(quitAll->dropMimeData(&mime, Qt::MoveAction, 1, 0, {})) << bytes.toStdString();
  }
  EXPECT_EQ(names(*quitAll), "CAB");
  // A drop row past the end lands at the end.
  auto last = rowDrag({0}, app_tools::kNotQuitAllAppList);
  EXPECT_TRUE(quitAll->dropMimeData(last.get(), Qt::MoveAction, 50, 0, {}));
  EXPECT_EQ(names(*quitAll), "ABC");
}

TEST_F(AppListTableTest, FileDropsAddOnlyApplicationsNotListedYet) {
  // An empty list takes a drop of a new application, also after a refused file.
  auto first = fileDrop({"/Users/me/notes.txt", "/Applications/New.app"});
  EXPECT_EQ(hidden->validateDrop(first.get()), AppListDragOperation::Copy);
  EXPECT_TRUE(hidden->dropMimeData(first.get(), Qt::CopyAction, -1, 0, {}));
  ASSERT_EQ(hidden->entries().size(), 1u);
  EXPECT_EQ(hidden->entries()[0].entry.at("name").toString(), "New");
  EXPECT_FALSE(hidden->entries()[0].icon.isNull());
  EXPECT_EQ(store->arrayForKey(app_tools::kHiddenRebootAppList).size(), 1u);

  // Only applications already listed (or no application at all): refused.
  for (const auto& paths : {std::vector<std::string>{"/Applications/New.app"},
                            std::vector<std::string>{"/Users/me/notes.txt", "/Applications/Folder"}}) {
    auto drop = fileDrop(paths);
    EXPECT_EQ(hidden->validateDrop(drop.get()), AppListDragOperation::None);
  }
  // A mixed drop adds the new applications, once each, at the drop row.
  auto mixed = fileDrop({"/Applications/Two.app", "/Users/me/a.txt", "/Applications/New.app", "/Applications/Two.app",
                         "/Applications/Three.app/"});
  EXPECT_TRUE(hidden->dropMimeData(mixed.get(), Qt::CopyAction, 0, 0, {}));
  EXPECT_EQ(names(*hidden), "TwoThreeNew");
  EXPECT_EQ(hidden->entries()[1].entry.at("path").toString(), "/Applications/Three.app");
}

TEST_F(AppListTableTest, RemovingClearsTheSelectionWhenNoRemovedRowLiesAtOrAboveIt) {
  fill("ABCD");
  EXPECT_TRUE(AppListTableModel::removeButtonEnabled(1));
  EXPECT_FALSE(AppListTableModel::removeButtonEnabled(0));
  // The last row goes; the row above would be selected next: the selection is cleared instead.
  auto change = quitAll->removeApp({3}, 2);
  EXPECT_TRUE(change.selectRows.empty());
  EXPECT_EQ(names(*quitAll), "ABC");
  // Removing row 1 with the next row moving into its place keeps that selection.
  change = quitAll->removeApp({1, 42}, 1);
  EXPECT_EQ(change.selectRows, std::vector<int>{1});
  EXPECT_EQ(names(*quitAll), "AC");
  EXPECT_EQ(quitAll->entries()[1].entry.at("index").toString(), "2");
  // Nothing selected: nothing happens; the emptied list is still written, as an empty array.
  EXPECT_FALSE(quitAll->removeApp({}, std::nullopt).changed);
  quitAll->removeApp({0, 1}, std::nullopt);
  EXPECT_EQ(store->storedObject(app_tools::kNotQuitAllAppList), PlistValue::array());
}

}  // namespace
