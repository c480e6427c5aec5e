// The row-sized table view: heights per system style, the spare width, and where its right-click
// menu comes from (file rows on the simulated desktop's file set, the owner, the view's own).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_workspace.h"
#include "tests/support/sim_scenarios.h"
#include "ui/my_table_view.h"

namespace {

using platform::sim::LogKind;

class TableViewTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
    core::setLocalizationTable({{"showInFinderString", "Show in File Manager"}});
  }
  void TearDown() override {
    core::resetLocalizationTable();
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }
};

TEST_F(TableViewTest, HeightForARowCountFollowsTheStyle) {
  MyMethod::setSystemVersion(1300);
  ui::MyTableView inset;
  EXPECT_EQ(inset.tableStyle(), 2);
  inset.setVisibleRowCount(9);
  inset.setVisibleRowCount2(5);
  inset.horizontalHeader()->hide();
  inset.awakeFromNib();
  EXPECT_EQ(inset.rowHeight(), 20.0);
  EXPECT_EQ(inset.intercellSpacing(), QSizeF(3, 0));
  EXPECT_EQ(inset.tableViewHeightWithRowCount(0), 5 * 20 + 17);
  EXPECT_EQ(inset.tableViewHeightWithRowCount(3), 3 * 20 + 17);  // asked explicitly

  MyMethod::setSystemVersion(14);
  ui::MyTableView plain;
  EXPECT_EQ(plain.tableStyle(), 0);
  plain.setVisibleRowCount(5);
  plain.setVisibleRowCount2(8);
  plain.setRowHeight(17);
  plain.setIntercellSpacing(QSizeF(3, 2));
  plain.awakeFromNib();  // header 25 high on 10.14
  EXPECT_EQ(plain.horizontalHeader()->height(), 25);
  EXPECT_EQ(plain.tableViewHeightWithRowCount(0), 25 + 1 + 5 * 19);
  plain.horizontalHeader()->hide();
  EXPECT_EQ(plain.tableViewHeightWithRowCount(2), 2 * 19 + 2);
  plain.setVisibleRowCount(-1);  // a negative count leaves the asked number
  EXPECT_EQ(plain.tableViewHeightWithRowCount(0), 2);
}

TEST_F(TableViewTest, WakingSizesColumnsAndConstraints) {
  MyMethod::setSystemVersion(1300);
  QStandardItemModel model(4, 2);
  ui::MyTableView view;
  view.setModel(&model);
  view.resize(300, 200);
  view.setColumnWidth(0, 200);
  view.setColumnWidth(1, 150);
  view.setResizeTableColumn(1);
  view.setVisibleRowCount2(4);
  auto height = std::make_shared<ui::LayoutConstraint>();
  auto width = std::make_shared<ui::LayoutConstraint>(ui::LayoutConstraint{300});
  view.setHeightConstraint(height);
  view.setWidthConstraint(width);
  view.horizontalHeader()->hide();
  view.awakeFromNib();
  EXPECT_EQ(view.columnWidth(1), 150 - (200 + 3 + 150 + 3 - 300));  // shrinks by the excess
  EXPECT_EQ(height->constant, 4 * 20 + 17);
  EXPECT_EQ(width->constant, 320);
}

struct MenuDelegate : ui::MyTableViewDelegate {
  QMenu menu;
  QMenu* contextualMenuInMyTableView(ui::MyTableView&) override { return &menu; }
};

TEST_F(TableViewTest, RightClickMenus) {
  platform::sim::simWorkspace(desk()).addFile("/Users/user/Documents/a b.txt");
  QStandardItemModel model(3, 1);
  auto record = [](const QVariant& path) {
    QVariantMap m;
    if (path.isValid()) m["path"] = path;
    return QVariant(m);
  };
  model.setData(model.index(0, 0), record("/Users/user/Documents/a b.txt"), ui::kArrangedObjectRole);
  model.setData(model.index(1, 0), record("/Users/user/gone.txt"), ui::kArrangedObjectRole);
  model.setData(model.index(2, 0), record(QVariant()), ui::kArrangedObjectRole);
  ui::MyTableView view;
  view.setModel(&model);
  view.resize(200, 200);
  view.show();
  QMenu own;
  view.setMenu(&own);
  auto delegate = std::make_shared<MenuDelegate>();
  view.setMyDelegate(delegate);
  view.setShowsContextualMenu(true);
  view.setShowsPathInFinder(true);
  auto rowPoint = [&](int row) { return QPoint(5, view.rowViewportPosition(row) + 2); };

  std::unique_ptr<QMenu> file(view.menuForClick(rowPoint(0)));
  ASSERT_NE(file.get(), nullptr);
  ASSERT_EQ(file->actions().size(), 1);
  EXPECT_EQ(file->actions()[0]->text(), "Show in File Manager");
  file->actions()[0]->trigger();
  EXPECT_EQ(log().texts({LogKind::Launch}),
            std::vector<std::string>{"show in file viewer /Users/user/Documents/a b.txt"});

  // A missing file, a row without a path or a click below the rows: the view's own menu, even
  // with the owner's menu switched on.
  EXPECT_EQ(view.menuForClick(rowPoint(1)), &own);
  EXPECT_EQ(view.menuForClick(rowPoint(2)), &own);
  EXPECT_EQ(view.menuForClick(QPoint(5, 190)), &own);
  view.setShowsPathInFinder(false);
  EXPECT_EQ(view.menuForClick(rowPoint(0)), &delegate->menu);
  view.setShowsContextualMenu(false);
  EXPECT_EQ(view.menuForClick(rowPoint(0)), &own);

  // The action sent by anything else beeps.
  log().clear();
  view.showInFider(nullptr);
  QAction other("x");
  view.showInFider(&other);
  EXPECT_EQ(log().texts({LogKind::Sound}), (std::vector<std::string>{"beep", "beep"}));
  EXPECT_TRUE(log().texts({LogKind::Launch}).empty());
}

}  // namespace
