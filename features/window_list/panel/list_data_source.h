// list_data_source.h: the window list as its collection view sees it: the data source that fills
// rows, section headers and footers from the list's items and sections, the reload that sizes them
// (scroller room, header and footer heights by system version) and scrolls to the selection, the
// refresh of one row after its window changed, the icon caches as the items' icon source, the
// tooltips of the list's space and order buttons, and the selection observer that tells the detail
// area. The controller owns one and wires it. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "features/window_list/order/list_item.h"
#include "features/window_list/order/list_rebuild.h"
#include "ui/list_collection_view.h"
#include "ui/list_rows.h"

namespace window_list {

// The items' icons from the collection view's caches. An application's icon is read from the
// window server once per opening, also when it has none: reading it costs a round trip per window
// of the application, and a list of 100 windows asks for it for each of them.
class CollectionIconSource : public ListIconSource {
 public:
  // `recordIcon`: the application icon of a record's window (null when none); it depends on the
  // record's application (pid) only.
  CollectionIconSource(ui::WLCollectionView& view, std::function<QImage(const WindowListWindowRecord&)> recordIcon)
      : view_(view), icon_(std::move(recordIcon)) {}
  QImage itemIcon(const WindowListWindowRecord& r) override;
  QImage itemMiniIcon(const WindowListWindowRecord& r) override;
  QImage itemSpaceIcon(std::int32_t spacePID, std::int32_t spacePID2) override;
  QImage itemSpaceMiniIcon(std::int32_t spacePID, std::int32_t spacePID2) override;
  QImage recordIcon(const WindowListWindowRecord& r) override;
  // The icon of the application `pid`, as recordIcon reads it for that application's windows.
  QImage applicationIcon(std::int32_t pid);
  // The next opening reads the applications' icons afresh.
  void forgetRecordIcons() { read_.clear(); }

 private:
  ui::WLCollectionView& view_;
  std::function<QImage(const WindowListWindowRecord&)> icon_;
  std::unordered_map<std::int32_t, QImage> read_;  // by pid, null where the application has none
};

// The panel's look as the rows and headers take it.
using ListAppearance = ui::ListLook;

class ListDataSource : public ui::WLCollectionViewDataSource {
 public:
  explicit ListDataSource(ListModel& model) : model_(model) {}

  // Read at each use.
  std::function<bool()> listOpen;              // Model's runningOpenWindowList
  std::function<bool()> panelVisible;          // the list's panel is on screen
  std::function<ListAppearance()> appearance;  // the panel view's look
  const WindowListWindowRecord* favoriteWindow = nullptr;
  bool isVisibleScroller = false;  // set by each reload
  bool runningReloadData = false;

  std::size_t numberOfSections(ui::WLCollectionView& view) override;
  std::size_t numberOfItems(ui::WLCollectionView& view, std::size_t section) override;
  void fillItem(ui::WLCollectionView& view, ui::WLCollectionViewItemView& row, ui::ListIndexPath path) override;
  void fillHeader(ui::WLCollectionView& view, ui::WLCollectionViewHeaderView& header, std::size_t section) override;
  void fillFooter(ui::WLCollectionView& view, ui::WLCollectionViewFooterView& footer, std::size_t section) override;

  // The item at a collection index path, or null.
  WindowListItem* itemAt(ui::ListIndexPath path);

  // Reloads the view for `count` arranged items and scrolls to the selection.
  void reload(ui::WLCollectionView& view, std::size_t count);
  // Shows the model's selection in the view (nothing selected: none).
  void selectInView(ui::WLCollectionView& view);
  // Recomputes the item's keys and refreshes its row when it is in sight.
  void updateItem(ui::WLCollectionView& view, WindowListItem& item, const ItemContext& context, ListIconSource* icons);

  // The view's selection changed: passes it on (only while the list is open and shown, and never
  // during a reload), then runs a pending deferred rebuild.
  void selectionIndexPathsChanged(ui::WLCollectionView& view, const std::function<void()>& selectionDidChange,
                                  const std::function<void()>& deferredRebuild);

 private:
  ListModel& model_;
};

enum class ListButton { MoveLeftSpace, MoveRightSpace, OrderUp, OrderDown, Other };
// The tooltip of a list button; `rightClick` is that button's right-click switch.
std::string listButtonToolTip(ListButton button, bool rightClick);

}  // namespace window_list
