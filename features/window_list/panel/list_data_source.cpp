#include "features/window_list/panel/list_data_source.h"

#include "core/localization.h"
#include "features/window_list/window_list_texts.h"

namespace window_list {

QImage CollectionIconSource::itemIcon(const WindowListWindowRecord& r) {
  return view_.itemIconForPID(r.pid, recordIcon(r));
}
QImage CollectionIconSource::itemMiniIcon(const WindowListWindowRecord& r) {
  return view_.itemMiniIconForPID(r.pid, recordIcon(r));
}
QImage CollectionIconSource::itemSpaceIcon(std::int32_t pid, std::int32_t pid2) {
  return view_.itemSpaceIconForSpacePID(pid, pid2);
}
QImage CollectionIconSource::recordIcon(const WindowListWindowRecord& r) {
  auto at = read_.find(r.pid);
  if (at == read_.end()) at = read_.emplace(r.pid, icon_ ? icon_(r) : QImage()).first;
  return at->second;
}
QImage CollectionIconSource::applicationIcon(std::int32_t pid) {
  WindowListWindowRecord r;
  r.pid = pid;
  return recordIcon(r);
}
QImage CollectionIconSource::itemSpaceMiniIcon(std::int32_t pid, std::int32_t pid2) {
  return view_.itemSpaceMiniIconForSpacePID(pid, pid2);
}

std::size_t ListDataSource::numberOfSections(ui::WLCollectionView&) {
  if (listOpen && !listOpen()) return 0;
  return model_.sections ? model_.sections->size() : 1;
}

std::size_t ListDataSource::numberOfItems(ui::WLCollectionView&, std::size_t section) {
  if (listOpen && !listOpen()) return 0;
  if (!model_.sections) return model_.items.size();
  return section < model_.sections->size() ? (*model_.sections)[section].count : 0;
}

WindowListItem* ListDataSource::itemAt(ui::ListIndexPath path) {
  for (WindowListItem& item : model_.items)
    if (item.indexPath && item.indexPath->item == path.item && item.indexPath->section == path.section) return &item;
  return nullptr;
}

void ListDataSource::fillItem(ui::WLCollectionView& view, ui::WLCollectionViewItemView& row, ui::ListIndexPath path) {
  const ListAppearance look = appearance ? appearance() : ListAppearance{};
  WindowListItem* item = itemAt(path);
  if (!item) {
    ui::fillListRow(row, look, isVisibleScroller, nullptr, false);
    return;
  }
  const bool selected = model_.selectedItem() == item;
  if (selected && view.selectionIndexPath() != path) {
    const bool wasReloading = runningReloadData;
    runningReloadData = true;  // filling a row is no change of selection
    view.setSelectionIndexPath(path);
    runningReloadData = wasReloading;
  }
  const ui::ListRowContent content = listRowContent(*item, ui::WLCollectionViewItemView::showMask(), favoriteWindow);
  ui::fillListRow(row, look, isVisibleScroller, &content, selected);
}

void ListDataSource::fillHeader(ui::WLCollectionView&, ui::WLCollectionViewHeaderView& header, std::size_t section) {
  const WindowListSection* s =
      model_.sections && section < model_.sections->size() ? &(*model_.sections)[section] : nullptr;
  const ui::ListHeaderContent content = s ? listHeaderContent(*s) : ui::ListHeaderContent{};
  ui::fillListHeader(header, appearance ? appearance() : ListAppearance{}, isVisibleScroller, s ? &content : nullptr);
}

void ListDataSource::fillFooter(ui::WLCollectionView&, ui::WLCollectionViewFooterView& footer, std::size_t) {
  ui::fillListFooter(footer, appearance ? appearance() : ListAppearance{}, isVisibleScroller);
}

void ListDataSource::reload(ui::WLCollectionView& view, std::size_t count) {
  const ui::ListMetrics metrics = ui::listMetricsForSystemVersion(view.systemVersion());
  const std::size_t sections = model_.sections ? model_.sections->size() : 0;
  const ui::ListReloadSizes sizes = ui::listReloadSizes(count, sections, metrics, view.size(),
                                                        view.usesOverlayScrollers(), view.verticalScrollerWidth());
  isVisibleScroller = sizes.visibleScroller;
  runningReloadData = true;
  view.layout().setItemSize(sizes.item);
  view.layout().setHeaderReferenceSize(sizes.header);
  view.layout().setFooterReferenceSize(sizes.footer);
  view.reloadData();
  selectInView(view);
  runningReloadData = false;
  view.scrollToItem(std::nullopt);
}

void ListDataSource::selectInView(ui::WLCollectionView& view) {
  const WindowListItem* item = model_.selectedItem();
  if (item && item->indexPath)
    view.setSelectionIndexPath(ui::ListIndexPath{item->indexPath->section, item->indexPath->item});
  else view.setSelectionIndexPath(std::nullopt);
}

void ListDataSource::updateItem(ui::WLCollectionView& view, WindowListItem& item, const ItemContext& context,
                                ListIconSource* icons) {
  window_list::updateItem(item, context, icons);
  if (!item.indexPath) return;
  ui::WLCollectionViewItemView* row = view.itemView({item.indexPath->section, item.indexPath->item});
  if (!row) return;
  ui::updateListRowContent(*row, listRowContent(item, ui::WLCollectionViewItemView::showMask(), nullptr));
}

void ListDataSource::selectionIndexPathsChanged(ui::WLCollectionView&, const std::function<void()>& selectionDidChange,
                                                const std::function<void()>& deferredRebuild) {
  if ((listOpen && !listOpen()) || runningReloadData || (panelVisible && !panelVisible())) return;
  if (selectionDidChange) selectionDidChange();
  if (model_.changeListDelayFlag && deferredRebuild) deferredRebuild();
}

std::string listButtonToolTip(ListButton button, bool rightClick) {
  switch (button) {
    case ListButton::MoveLeftSpace:
      return core::localizedString(rightClick ? texts::kMoveLeftSpaceTooltip2 : texts::kMoveLeftSpaceTooltip1);
    case ListButton::MoveRightSpace:
      return core::localizedString(rightClick ? texts::kMoveRightSpaceTooltip2 : texts::kMoveRightSpaceTooltip1);
    case ListButton::OrderUp:
      return core::localizedString(rightClick ? texts::kOrderUpTooltip2 : texts::kOrderUpTooltip1);
    case ListButton::OrderDown:
      return core::localizedString(rightClick ? texts::kOrderDownTooltip2 : texts::kOrderDownTooltip1);
    case ListButton::Other: break;
  }
  return {};
}

}  // namespace window_list
