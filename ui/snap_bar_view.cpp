#include "ui/snap_bar_view.h"

#include <QPainter>
#include <QPainterPath>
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

// A rectangle whose chosen corners are round.
QPainterPath snapBarOutline(const QRectF& r, int corners, double radius) {
  const auto round = [corners](int bit) { return corners < 0 || (corners & bit) != 0; };
  const double tl = round(SnapBarView::kCornerTopLeft) ? radius : 0;
  const double tr = round(SnapBarView::kCornerTopRight) ? radius : 0;
  const double bl = round(SnapBarView::kCornerBottomLeft) ? radius : 0;
  const double br = round(SnapBarView::kCornerBottomRight) ? radius : 0;
  QPainterPath path;
  path.moveTo(r.left() + tl, r.top());
  path.lineTo(r.right() - tr, r.top());
  if (tr > 0) path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
  path.lineTo(r.right(), r.bottom() - br);
  if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(r.left() + bl, r.bottom());
  if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(r.left(), r.top() + tl);
  if (tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
  path.closeSubpath();
  return path;
}

}  // namespace

QColor SnapBarView::separatorColor(bool dark, bool highContrast) {
  QColor c = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
  c.setAlphaF(dark ? (highContrast ? 0.6f : 0.2f) : (highContrast ? 0.45f : 0.15f));
  return c;
}

QColor SnapBarView::backgroundColor(bool dark) { return dark ? QColor(44, 44, 48) : QColor(236, 236, 240); }

QColor SnapBarView::labelColor(bool dark) { return dark ? QColor(255, 255, 255, 216) : QColor(0, 0, 0, 216); }

SnapBarView::SnapBarView(QWidget* parent) : LayerView(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  applyLook();
  setItems({}, {});
}

void SnapBarView::setItems(const std::vector<Item>& items, const std::vector<QRectF>& separators) {
  items_ = items;
  separators_ = separators;
  const std::optional<QRectF> mouse = mouseBar();
  Layer& root = rootLayer();
  root.removeAllSublayers();
  root.addSublayer(Layer::make(LayerKind::Shape, "background"));
  auto highlight = Layer::make(LayerKind::Plain, "highlight");
  highlight->setCornerRadius(6);
  highlight->setBackgroundColor(highlightColor());
  highlight->setHidden(true);
  root.addSublayer(highlight);
  // Separators lie beneath the items, the mouse bar above them.
  for (std::size_t i = 0; i < separators_.size(); ++i) {
    auto line = Layer::make(LayerKind::Plain, "separator" + std::to_string(i));
    line->setFrame(separators_[i]);
    root.addSublayer(line);
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto icon = Layer::make(LayerKind::Image, "item" + std::to_string(i));
    icon->setFrame(items_[i].frame);
    icon->setGravity(ImageGravity::Center);
    root.addSublayer(icon);
  }
  auto mouseLayer = Layer::make(LayerKind::Plain, "mouseBar");
  mouseLayer->setCornerRadius(1);
  mouseLayer->setHidden(!mouse);
  if (mouse) mouseLayer->setFrame(*mouse);
  root.addSublayer(mouseLayer);
  selected_ = -1;
  applyLook();
  applySelection();
}

void SnapBarView::setRoundedCorners(int corners) {
  if (corners == corners_) return;
  corners_ = corners;
  updateLayers();
}

void SnapBarView::setSelectedIndex(int index) {
  if (index == selected_) return;
  selected_ = index;
  applySelection();
}

void SnapBarView::setMouseBar(const std::optional<QRectF>& frame) {
  Layer* mouse = rootLayer().find("mouseBar");
  if (!mouse) return;
  mouse->setHidden(!frame);
  if (frame) mouse->setFrame(*frame);
}

std::optional<QRectF> SnapBarView::mouseBar() const {
  Layer* mouse = const_cast<Layer&>(rootLayer()).find("mouseBar");
  if (!mouse || mouse->isHidden()) return std::nullopt;
  return mouse->frame();
}

void SnapBarView::setAppearance(bool dark, bool highContrast) {
  if (dark == dark_ && highContrast == highContrast_) return;
  dark_ = dark;
  highContrast_ = highContrast;
  applyLook();
  applySelection();
}

void SnapBarView::applyLook() {
  Layer& root = rootLayer();
  if (Layer* background = root.find("background")) {
    background->setFillColor(backgroundColor(dark_));
    QColor edge = separatorColor(dark_, highContrast_);
    background->setStroke(edge, 1);
  }
  for (std::size_t i = 0; i < separators_.size(); ++i) {
    if (Layer* l = root.find("separator" + std::to_string(i)))
      l->setBackgroundColor(separatorColor(dark_, highContrast_));
  }
  if (Layer* mouse = root.find("mouseBar")) mouse->setBackgroundColor(labelColor(dark_));
  updateLayers();
}

void SnapBarView::updateLayers() {
  Layer& root = rootLayer();
  if (Layer* background = root.find("background")) {
    const QRectF b = root.bounds();
    background->setFrame(b);
    background->setPath(snapBarOutline(b.adjusted(0.5, 0.5, -0.5, -0.5), corners_, kCornerRadius));
  }
}

void SnapBarView::applySelection() {
  Layer& root = rootLayer();
  Layer* highlight = root.find("highlight");
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Layer* icon = root.find("item" + std::to_string(i));
    if (!icon) continue;
    const bool selected = static_cast<int>(i) == selected_;
    icon->setImage(snapBarTinted(items_[i].icon, iconColor(selected, dark_)));
    if (selected && highlight) highlight->setFrame(items_[i].frame.adjusted(2, 2, -2, -2));
  }
  if (highlight) highlight->setHidden(selected_ < 0 || selected_ >= static_cast<int>(items_.size()));
}

}  // namespace ui
