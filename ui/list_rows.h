// list_rows.h: what one row, section header and footer of the window list show, as plain values,
// and how the list's views are filled with them. The list's data source and the settings
// application's live preview fill their rows through these, so both draw a row alike. Main thread.
#pragma once

#include <cstdint>

#include <QImage>
#include <QString>

namespace ui {

class WLCollectionViewItemView;
class WLCollectionViewHeaderView;
class WLCollectionViewFooterView;

// The panel's look as the rows and headers take it.
struct ListLook {
  long long appearanceType = 0;
  bool darkMode = false;
  bool highContrast = false;
};

struct ListRowContent {
  QString spaceIndexText;
  QImage spaceIcon;
  bool activeSpaceShown = false;
  QImage icon;  // the row's application icon (the small one for a framed row)
  QString title;
  std::int32_t frameType = 0;
  bool favorite = false;
};

struct ListHeaderContent {
  QString title;
  bool middleTruncation = false;
  QString subTitle;
  QImage icon;
  bool activeSpace = false;
};

// Fills `row`; without content the row is emptied.
void fillListRow(WLCollectionViewItemView& row, const ListLook& look, bool visibleScroller,
                 const ListRowContent* content, bool selected);
// Only the content, for a row already in sight whose item changed.
void updateListRowContent(WLCollectionViewItemView& row, const ListRowContent& content);
void fillListHeader(WLCollectionViewHeaderView& header, const ListLook& look, bool visibleScroller,
                    const ListHeaderContent* content);
void fillListFooter(WLCollectionViewFooterView& footer, const ListLook& look, bool visibleScroller);

}  // namespace ui
