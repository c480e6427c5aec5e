// list_rows.cpp: see list_rows.h.
#include "ui/list_rows.h"

#include "ui/row_view.h"
#include "ui/section_view.h"

namespace ui {

void updateListRowContent(WLCollectionViewItemView& row, const ListRowContent& content) {
  row.setSpaceIndexText(content.spaceIndexText);
  row.setSpaceIcon(content.spaceIcon);
  row.activeSpaceView().setHidden(!content.activeSpaceShown);
  row.setAppIcon(content.icon);
  row.setTitle(content.title);
  row.setFrameType(content.frameType);
}

void fillListRow(WLCollectionViewItemView& row, const ListLook& look, bool visibleScroller,
                 const ListRowContent* content, bool selected) {
  row.updateAppearanceType(look.appearanceType, look.darkMode, look.highContrast);
  row.setIsVisibleScroller(visibleScroller);
  if (!content) {
    row.resetParameters();
    row.activeSpaceView().setHidden(true);
    row.showFavoriteIcon(false);
    row.setSelected(false);
    return;
  }
  updateListRowContent(row, *content);
  row.showFavoriteIcon(content->favorite);
  row.setSelected(selected);
}

void fillListHeader(WLCollectionViewHeaderView& header, const ListLook& look, bool visibleScroller,
                    const ListHeaderContent* content) {
  header.updateAppearanceType(look.appearanceType, look.darkMode, look.highContrast);
  header.setIsVisibleScroller(visibleScroller);
  header.setTitle(content ? content->title : QString(), content && content->middleTruncation);
  header.setSubTitle(content ? content->subTitle : QString());
  header.setIcon(content ? content->icon : QImage());
  header.activeSpaceView().setHidden(!(content && content->activeSpace));
}

void fillListFooter(WLCollectionViewFooterView& footer, const ListLook& look, bool visibleScroller) {
  if (!footer.isVariant2()) return;
  footer.updateAppearanceType(look.appearanceType, look.darkMode, look.highContrast);
  footer.setIsVisibleScroller(visibleScroller);
}

}  // namespace ui
