#include "features/window_list/order/list_item.h"

namespace window_list {

QString itemTitleFor(const std::string& owner, const std::string& title) {
  if ((title == "(Untitled)" || title == "(null)") && !owner.empty())
    return QString::fromUtf8(owner) + QStringLiteral(" - ") + QString::fromUtf8(title);
  return QString::fromUtf8(title);
}

std::uint32_t frameTypeFor(const WindowListWindowRecord& record, int showMask) {
  if (!(showMask & kShowMinimizedHiddenMark)) return 0;
  return (record.hidden && !record.fullscreen ? 1u : 0u) + (record.minimized ? 2u : 0u);
}

namespace {

QString spaceIndexText(std::int32_t spaceIndex) { return spaceIndex >= 1 ? QString::number(spaceIndex) : QString(); }

QImage spaceIconFor(const WindowListWindowRecord& r, ListIconSource* icons) {
  if (r.spaceIndex <= 0 && r.spacePID >= 1 && icons) return icons->itemSpaceIcon(r.spacePID, r.spacePID2);
  return {};
}

// Sets the icon the frame type calls for; the other one is left as it is.
void setItemIcon(WindowListItem& item, const WindowListWindowRecord& r, ListIconSource* icons) {
  if (!icons) return;
  if (item.frameType == 0) {
    QImage icon = icons->itemIcon(r);
    if (!icon.isNull()) item.itemIcon = std::move(icon);
  } else {
    QImage icon = icons->itemMiniIcon(r);
    if (!icon.isNull()) item.itemMiniIcon = std::move(icon);
  }
}

}  // namespace

WindowListItem buildItem(WindowListWindowRecord& r, const ItemContext& context, ListIconSource* icons) {
  WindowListItem item;
  item.dict = &r;
  item.spaceIndexString = spaceIndexText(r.spaceIndex);
  item.desktop = r.spaces == kPlaceShowDesktop;
  item.nowSpace = r.spaceID == context.nowSpaceID;
  item.activeApp = r.pid == context.activePid;
  item.date = r.date;
  item.appDate = r.appDate;
  item.pid = r.pid;
  item.owner = QString::fromUtf8(r.owner);
  item.spaceIndexNumber = r.spaceIndexNumber;
  item.addIndex = r.addIndex;
  item.onCurrentSpace = r.onCurrentSpace;
  item.frameType = frameTypeFor(r, context.showMask);
  item.hidden = r.hidden;
  item.minimized = r.minimized;
  setItemIcon(item, r, icons);
  item.itemTitle = itemTitleFor(r.owner, r.title);
  item.itemSpaceIcon = spaceIconFor(r, icons);
  return item;
}

void updateItem(WindowListItem& item, const ItemContext& context, ListIconSource* icons) {
  const WindowListWindowRecord& r = *item.dict;
  item.spaceIndexString = spaceIndexText(r.spaceIndex);
  item.spaceIndexNumber = r.spaceIndexNumber;
  item.onCurrentSpace = r.onCurrentSpace;
  item.hidden = r.hidden;
  item.minimized = r.minimized;
  item.nowSpace = r.spaceID == context.nowSpaceID;
  item.frameType = frameTypeFor(r, context.showMask);
  setItemIcon(item, r, icons);
  item.itemTitle = itemTitleFor(r.owner, r.title);
  item.itemSpaceIcon = spaceIconFor(r, icons);
}

ui::ListRowContent listRowContent(const WindowListItem& item, int showMask, const WindowListWindowRecord* favorite) {
  ui::ListRowContent c;
  c.spaceIndexText = item.spaceIndexString;
  c.spaceIcon = item.itemSpaceIcon;
  c.activeSpaceShown = item.onCurrentSpace && (showMask & kShowActiveSpaceMark);
  c.icon = item.frameType == 0 ? item.itemIcon : item.itemMiniIcon;
  c.title = item.itemTitle;
  c.frameType = static_cast<std::int32_t>(item.frameType);
  c.favorite = (showMask & kShowFavoriteMark) && favorite && item.dict == favorite;
  return c;
}

}  // namespace window_list
