// list_flow_layout.h: the window list's one-column layout of rows, section headers and footers
// (headers and footers scroll with the rows; the last footer takes no space), and the list's
// reload sizing and scrolling rules: which sizes a reload gives the rows, headers and footers,
// whether the scroller takes room, and where the list scrolls to show an item. Pure geometry in the
// list's flipped document coordinates (origin top left, y down); used by the list's collection view
// and by the settings application's live preview.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QRectF>
#include <QSizeF>

namespace ui {

// The list's metrics by system version: row height, gap after a section, header height, and the
// layout's margins.
struct ListMetrics {
  double rowHeight = 36;
  double footerHeight = 10;
  double headerHeight = 20;
  double collectionViewOffsetY = 10;  // top margin, and bottom margin
  double firstHeaderOffsetY = -2;     // shift of all content when sections have headers
};
ListMetrics listMetricsForSystemVersion(std::int32_t systemVersion);

struct ListElement {
  enum class Kind { Item, Header, Footer };
  Kind kind = Kind::Item;
  std::size_t section = 0;
  std::size_t item = 0;
  QRectF frame;  // empty for the last section's footer
  int zIndex = 0;
};

class ListFlowLayout {
 public:
  ListFlowLayout(double collectionViewOffsetY, double firstHeaderOffsetY)
      : offsetY_(collectionViewOffsetY), firstHeaderOffsetY_(firstHeaderOffsetY) {}

  double collectionViewOffsetY() const { return offsetY_; }
  double firstHeaderOffsetY() const { return firstHeaderOffsetY_; }

  // The platform layout's sizes and the data's shape.
  void setItemSize(QSizeF size) { item_ = size; }
  void setHeaderReferenceSize(QSizeF size) { header_ = size; }
  void setFooterReferenceSize(QSizeF size) { footer_ = size; }
  QSizeF itemSize() const { return item_; }
  QSizeF headerReferenceSize() const { return header_; }
  QSizeF footerReferenceSize() const { return footer_; }
  void setSectionCounts(std::vector<std::size_t> counts) { counts_ = std::move(counts); }
  const std::vector<std::size_t>& sectionCounts() const { return counts_; }

  // While set, bounds changes (the list's own resizing of its scroll view) never re-lay out.
  bool isSettingScrollView() const { return settingScrollView_; }
  void setIsSettingScrollView(bool setting) { settingScrollView_ = setting; }
  bool shouldInvalidateLayoutForBoundsChange() const { return !settingScrollView_; }

  QSizeF contentSize() const;
  std::optional<ListElement> item(std::size_t section, std::size_t item) const;
  std::optional<ListElement> header(std::size_t section) const;
  std::optional<ListElement> footer(std::size_t section) const;
  // Every element that meets `rect`, items and supplementary views in section order.
  std::vector<ListElement> elementsInRect(const QRectF& rect) const;

 private:
  double sectionStart(std::size_t section) const;  // the sum over the sections before it
  double top() const { return offsetY_ + (header_.height() > 0 ? firstHeaderOffsetY_ : 0); }

  double offsetY_, firstHeaderOffsetY_;
  QSizeF item_{0, 0}, header_{0, 0}, footer_{0, 0};
  std::vector<std::size_t> counts_;
  bool settingScrollView_ = false;
};

// What a reload gives the list.
struct ListReloadSizes {
  double width = 0;  // rows, headers and footers
  double contentHeight = 0;
  double visibleHeight = 0;
  bool visibleScroller = false;
  // Zero, not Qt's invalid (-1, -1) size, where the list has no sections: the layout adds them.
  QSizeF item{0, 0}, header{0, 0}, footer{0, 0};
};

// `sectionCount` 0: the list is not cut into sections.
ListReloadSizes listReloadSizes(std::size_t itemCount, std::size_t sectionCount, const ListMetrics& metrics,
                                QSizeF scrollViewSize, bool overlayScrollers, double scrollerWidth);

// Where the list scrolls to show item `item` of section `section` (its layout frame `frame`): the
// new top of the visible rectangle, or nothing when it stays. `visible` and `document` are the
// visible rectangle and the document's frame; `lastItem` says it is the last item of the last
// section (its frame then takes the bottom margin too).
std::optional<double> listScrollTarget(const QRectF& visible, const QRectF& document, QRectF frame, std::size_t section,
                                       std::size_t item, bool lastItem, double headerHeight, double bottomMargin,
                                       double scrollViewHeight);

}  // namespace ui
