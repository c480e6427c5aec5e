#include "ui/list_flow_layout.h"

#include "core/system/system_version_codes.h"

namespace ui {

ListMetrics listMetricsForSystemVersion(std::int32_t systemVersion) {
  ListMetrics m;
  if (systemVersion >= MyMethod::kSystemVersion11) return m;
  m.rowHeight = 34;
  m.footerHeight = 4;
  m.collectionViewOffsetY = 0;
  m.firstHeaderOffsetY = 0;
  return m;
}

double ListFlowLayout::sectionStart(std::size_t section) const {
  double y = 0;
  for (std::size_t s = 0; s < section && s < counts_.size(); ++s)
    y += header_.height() + static_cast<double>(counts_[s]) * item_.height() + footer_.height();
  return y;
}

QSizeF ListFlowLayout::contentSize() const {
  if (counts_.empty()) return {};
  double h = 2 * offsetY_ + (header_.height() > 0 ? firstHeaderOffsetY_ : 0);
  for (std::size_t n : counts_) h += header_.height() + static_cast<double>(n) * item_.height();
  h += static_cast<double>(counts_.size() - 1) * footer_.height();
  return {item_.width(), h};
}

std::optional<ListElement> ListFlowLayout::item(std::size_t section, std::size_t i) const {
  if (section >= counts_.size()) return std::nullopt;
  const double y = top() + header_.height() + static_cast<double>(i) * item_.height() + sectionStart(section);
  return ListElement{ListElement::Kind::Item, section, i, QRectF(0, y, item_.width(), item_.height()),
                     -static_cast<int>(i)};
}

std::optional<ListElement> ListFlowLayout::header(std::size_t section) const {
  if (header_.height() <= 0 || section >= counts_.size()) return std::nullopt;
  const double y = offsetY_ + firstHeaderOffsetY_ + sectionStart(section);
  return ListElement{ListElement::Kind::Header, section, 0, QRectF(0, y, header_.width(), header_.height()), 10};
}

std::optional<ListElement> ListFlowLayout::footer(std::size_t section) const {
  if (footer_.height() <= 0 || section >= counts_.size()) return std::nullopt;
  // The last section's footer takes no room, shows nothing and keeps the plain z-index.
  if (section + 1 == counts_.size()) return ListElement{ListElement::Kind::Footer, section, 0, QRectF(), 0};
  const double y =
      top() + sectionStart(section) + header_.height() + static_cast<double>(counts_[section]) * item_.height();
  return ListElement{ListElement::Kind::Footer, section, 0, QRectF(0, y, footer_.width(), footer_.height()), 10};
}

std::vector<ListElement> ListFlowLayout::elementsInRect(const QRectF& rect) const {
  std::vector<ListElement> out;
  auto add = [&](const std::optional<ListElement>& e) {
    if (e && !e->frame.isEmpty() && e->frame.intersects(rect)) out.push_back(*e);
  };
  for (std::size_t s = 0; s < counts_.size(); ++s) {
    add(header(s));
    for (std::size_t i = 0; i < counts_[s]; ++i) add(item(s, i));
    add(footer(s));
  }
  return out;
}

ListReloadSizes listReloadSizes(std::size_t n, std::size_t sections, const ListMetrics& m, QSizeF scrollView,
                                bool overlayScrollers, double scrollerWidth) {
  ListReloadSizes r;
  r.width = scrollView.width();
  const double rows = static_cast<double>(n) * m.rowHeight;
  if (sections > 0) {
    const double s = static_cast<double>(sections);
    r.contentHeight = rows + s * m.headerHeight + (sections >= 2 ? (s - 1) * m.footerHeight : 0);
    r.visibleHeight = scrollView.height() - 2 * m.collectionViewOffsetY - m.firstHeaderOffsetY;
  } else {
    r.contentHeight = rows;
    r.visibleHeight = scrollView.height() - 2 * m.collectionViewOffsetY;
  }
  r.visibleScroller = r.contentHeight > r.visibleHeight && !overlayScrollers;
  if (r.visibleScroller) r.width -= scrollerWidth;
  r.item = {r.width, m.rowHeight};
  if (sections > 0) {
    r.header = {r.width, m.headerHeight};
    r.footer = {r.width, m.footerHeight};
  }
  return r;
}

std::optional<double> listScrollTarget(const QRectF& v, const QRectF& d, QRectF f, std::size_t section,
                                       std::size_t item, bool lastItem, double headerHeight, double bottomMargin,
                                       double scrollViewHeight) {
  if (v == d) return std::nullopt;
  if (lastItem) f.setHeight(f.height() + bottomMargin);
  if (item == 0 && section == 0) {
    if (v.y() > 0) return 0.0;
    return std::nullopt;
  }
  if (item == 0) {
    if (headerHeight > 0 && f.y() - headerHeight >= d.y()) f.adjust(0, -headerHeight, 0, 0);
  } else if (v.contains(f)) {
    return std::nullopt;
  }
  if (f.bottom() > v.bottom()) return f.bottom() - scrollViewHeight;
  if (v.y() > f.y()) return f.y();
  return std::nullopt;
}

}  // namespace ui
