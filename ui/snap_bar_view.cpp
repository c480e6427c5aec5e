#include "ui/snap_bar_view.h"

#include <QPainter>
#include <string>

namespace ui {

namespace {

// A template image (its alpha is the shape) in one colour.
QImage snapBarTinted(const QImage& icon, const QColor& colour) {
  if (icon.isNull()) return icon;
  QImage out = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(out.rect(), colour);
  return out;
}

}  // namespace

SnapBarView::SnapBarView(QWidget* parent) : LayerView(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Layer& root = rootLayer();
  root.setCornerRadius(8);
  root.setBackgroundColor(QColor(236, 236, 240));
  root.setBorder(QColor(160, 160, 168), 1);
}

void SnapBarView::setItems(const std::vector<Item>& items) {
  items_ = items;
  Layer& root = rootLayer();
  root.removeAllSublayers();
  auto highlight = Layer::make(LayerKind::Plain, "highlight");
  highlight->setCornerRadius(6);
  highlight->setBackgroundColor(highlightColor());
  highlight->setHidden(true);
  root.addSublayer(highlight);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.icon.isNull()) {
      // A separator: a thin line across the bar in the middle of its gap.
      auto line = Layer::make(LayerKind::Plain, "separator" + std::to_string(i));
      const QRectF f = item.frame;
      line->setFrame(f.width() > f.height() ? QRectF(f.x() + 2, f.center().y() - 0.5, f.width() - 4, 1)
                                            : QRectF(f.center().x() - 0.5, f.y() + 2, 1, f.height() - 4));
      line->setBackgroundColor(QColor(160, 160, 168));
      root.addSublayer(line);
      continue;
    }
    auto icon = Layer::make(LayerKind::Image, "item" + std::to_string(i));
    icon->setFrame(item.frame);
    icon->setGravity(ImageGravity::Center);
    root.addSublayer(icon);
  }
  selected_ = -1;
  applySelection();
}

void SnapBarView::setSelectedIndex(int index) {
  if (index == selected_) return;
  selected_ = index;
  applySelection();
}

void SnapBarView::applySelection() {
  Layer& root = rootLayer();
  Layer* highlight = root.find("highlight");
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].icon.isNull()) continue;
    Layer* icon = root.find("item" + std::to_string(i));
    if (!icon) continue;
    const bool selected = static_cast<int>(i) == selected_;
    icon->setImage(snapBarTinted(items_[i].icon, iconColor(selected)));
    if (selected && highlight) highlight->setFrame(items_[i].frame.adjusted(2, 2, -2, -2));
  }
  if (highlight) highlight->setHidden(selected_ < 0 || selected_ >= static_cast<int>(items_.size()));
}

}  // namespace ui
