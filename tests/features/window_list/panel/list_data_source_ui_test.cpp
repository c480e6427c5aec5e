// The window list's data source over a real collection view offscreen: counts while open and
// closed, rows filled from items (marks by the display mask, the favourite, a blank row for a
// missing item), headers from sections, the reload's sizes, the observer that ignores selection
// changes made by a reload, one row refreshed after its window changed, and the buttons' tooltips.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/panel/list_data_source.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

using namespace window_list;

WindowListWindowRecord sourceRecord(const std::string& owner, const std::string& title, std::int32_t pid,
                                    std::int32_t number, std::int32_t space) {
  WindowListWindowRecord r;
  r.owner = owner;
  r.title = title;
  r.pid = pid;
  r.number = number;
  r.date = 1000 - number;
  r.spaces = kPlaceOnScreen;
  r.spaceIndex = space;
  r.spaceIndexNumber = space;
  r.onCurrentSpace = space == 1;
  r.addIndex = static_cast<std::uint64_t>(number);
  return r;
}

struct SilentListHooks : ListViewHooks {
  void reloadCollection(std::size_t) override {}
  void selectionDidChange() override {}
};

class ListDataSourceTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    core::setLocalizationTable({{"desktopFormatString", "Desktop %@"},
                                {"currentSpaceString_awakeFromOrvan_WindowListController", "Current"},
                                {"orderUpTooltipString1_stringForToolTip_WindowListController", "Up"},
                                {"orderUpTooltipString2_stringForToolTip_WindowListController", "Up or top"}});
    ui::WLCollectionViewItemView::setShowMask(kShowActiveSpaceMark | kShowMinimizedHiddenMark | kShowFavoriteMark);
    for (int i = 0; i < 10; ++i)
      records.push_back(sourceRecord(i % 2 ? "Editor" : "Browser", "Window " + std::to_string(i), 5 + i % 2, i + 1,
                                     i < 4   ? 1
                                     : i < 7 ? 2
                                             : 3));
    records[1].minimized = true;
    model.open(&records);
    view = std::make_unique<ui::WLCollectionView>(1300);
    view->resize(320, 600);
    view->show();
    icons = std::make_unique<CollectionIconSource>(*view, [](const WindowListWindowRecord&) {
      QImage i(32, 32, QImage::Format_ARGB32_Premultiplied);
      i.fill(Qt::red);
      return i;
    });
    env.icons = icons.get();
    env.item = {ui::WLCollectionViewItemView::showMask(), 0, 5};
    controls.conditions.order = kOrderSpace;
    source = std::make_unique<ListDataSource>(model);
    source->listOpen = [this] { return open; };
    view->setDataSource(source.get());
    rebuildList(model, ListTrigger::Controller, controls, field, env, hooks);
  }
  void TearDown() override {
    view.reset();
    core::resetLocalizationTable();
    ui::WLCollectionViewItemView::setShowMask(0);
    VirtualRuntimeTest::TearDown();
  }
  std::vector<WindowListWindowRecord> records;
  ListModel model;
  ListEnvironment env;
  FilterControls controls;
  SearchField field;
  SilentListHooks hooks;
  std::unique_ptr<ui::WLCollectionView> view;
  std::unique_ptr<CollectionIconSource> icons;
  std::unique_ptr<ListDataSource> source;
  bool open = true;
};

TEST_F(ListDataSourceTest, ReloadSizesTheListAndFillsItsRows) {
  ASSERT_EQ(model.sections->size(), 3u);
  source->reload(*view, model.items.size());
  // Three sections, ten rows: 10 x 36 + 3 x 20 + 2 x 10 fits into 600 points.
  EXPECT_FALSE(source->isVisibleScroller);
  EXPECT_EQ(view->layout().itemSize(), QSizeF(320, 36));
  EXPECT_EQ(view->layout().headerReferenceSize(), QSizeF(320, 20));
  EXPECT_EQ(view->layout().contentSize().height(), 2 * 10 - 2 + 440);  // the margins around the content
  ui::WLCollectionViewItemView* first = view->itemView({0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->title(), "Window 0");
  EXPECT_EQ(first->spaceIndexText(), "1");
  EXPECT_FALSE(first->activeSpaceView().isHidden());
  EXPECT_TRUE(first->selected());
  EXPECT_EQ(view->selectionIndexPath(), (ui::ListIndexPath{0, 0}));
  EXPECT_EQ(view->itemView({0, 3})->frameType(), 2);  // the minimised window, last of its space
  EXPECT_TRUE(view->itemView({1, 0})->activeSpaceView().isHidden());
  EXPECT_EQ(view->headerView(1)->title(), "Desktop 2");
  EXPECT_FALSE(view->itemView({0, 1})->favoriteIconShown());
  // The favourite window gets its mark at the next fill.
  source->favoriteWindow = &records[2];
  source->reload(*view, model.items.size());
  EXPECT_TRUE(view->itemView({0, 1})->favoriteIconShown());
  // An index path without an item: a blank, unselected row without marks.
  ui::WLCollectionViewItemView blank(1300);
  blank.setTitle("stale");
  source->fillItem(*view, blank, {7, 0});
  EXPECT_EQ(blank.title(), "");
  EXPECT_TRUE(blank.activeSpaceView().isHidden());
  EXPECT_FALSE(blank.favoriteIconShown());
  EXPECT_FALSE(blank.selected());
  // Closed, the list shows nothing whatever its arrays hold.
  open = false;
  EXPECT_EQ(source->numberOfSections(*view), 0u);
  EXPECT_EQ(source->numberOfItems(*view, 0), 0u);
}

TEST_F(ListDataSourceTest, SelectionChangesOfAReloadDoNotReachTheDetailArea) {
  int detail = 0, rebuilt = 0;
  view->selectionIndexPathsChanged = [&] {
    source->selectionIndexPathsChanged(
        *view, [&detail] { ++detail; }, [&rebuilt] { ++rebuilt; });
  };
  source->reload(*view, model.items.size());
  EXPECT_EQ(detail, 0);
  view->setSelectionIndexPath(ui::ListIndexPath{0, 1});
  EXPECT_EQ(detail, 1);
  EXPECT_EQ(rebuilt, 0);
  model.changeListDelayFlag = true;
  view->setSelectionIndexPath(ui::ListIndexPath{0, 2});
  EXPECT_EQ(detail, 2);
  EXPECT_EQ(rebuilt, 1);
  source->panelVisible = [] { return false; };
  view->setSelectionIndexPath(ui::ListIndexPath{0, 3});
  EXPECT_EQ(detail, 2);
}

TEST_F(ListDataSourceTest, UpdatingAnItemRefreshesOnlyAVisibleRow) {
  view->resize(320, 120);
  source->reload(*view, model.items.size());
  WindowListItem& shown = model.items[0];
  records[0].hidden = true;
  records[0].title = "(Untitled)";
  source->updateItem(*view, shown, env.item, icons.get());
  EXPECT_EQ(view->itemView({0, 0})->frameType(), 1);
  EXPECT_EQ(view->itemView({0, 0})->title(), "Browser - (Untitled)");
  WindowListItem& hidden = model.items.back();
  ASSERT_FALSE(view->itemView({hidden.indexPath->section, hidden.indexPath->item}));
  hidden.dict->minimized = true;
  source->updateItem(*view, hidden, env.item, icons.get());
  EXPECT_EQ(hidden.frameType, 2u);
}

TEST_F(ListDataSourceTest, ButtonToolTipsFollowTheirRightClickSwitch) {
  EXPECT_EQ(listButtonToolTip(ListButton::OrderUp, false), "Up");
  EXPECT_EQ(listButtonToolTip(ListButton::OrderUp, true), "Up or top");
  EXPECT_EQ(listButtonToolTip(ListButton::Other, true), "");
}

}  // namespace
