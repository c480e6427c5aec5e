#include "ui/thumbnail_cell_look.h"

#include <algorithm>
#include <cmath>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

namespace {

using CellLook = ThumbnailCellTone;

bool before1014() { return MyMethod::systemVersion() < MyMethod::kSystemVersion10_14; }

}  // namespace

ThumbnailCellTone thumbnailCellTone(const ThumbnailCellLook& look) {
  const int type = look.appearanceType;
  if (type == 3 || (type == 1 && look.darkMode)) return ThumbnailCellTone::Dark;
  if (type == 2 || type == 1) return ThumbnailCellTone::Light;
  return ThumbnailCellTone::Default;
}

QColor thumbnailGrey(double white, double alpha) {
  const int v = static_cast<int>(std::lround(white * 255));
  return QColor(v, v, v, static_cast<int>(std::lround(alpha * 255)));
}

QColor thumbnailCellUnselectedBorderColor(const ThumbnailCellLook& look) {
  const bool hc = look.highContrast;
  switch (thumbnailCellTone(look)) {
    case CellLook::Dark: return hc ? thumbnailGrey(1, before1014() ? 0.4 : 0.6) : thumbnailGrey(1, 0.2);
    case CellLook::Light: return hc ? thumbnailGrey(0, before1014() ? 0.3 : 0.45) : thumbnailGrey(0, 0.15);
    case CellLook::Default: break;
  }
  return hc ? thumbnailGrey(1, before1014() ? 0.4 : 0.6) : thumbnailGrey(1, 0.25);
}

QColor thumbnailCellSelectedBorderColor(const ThumbnailCellLook& look) {
  const bool hc = look.highContrast;
  switch (thumbnailCellTone(look)) {
    case CellLook::Dark: return hc ? thumbnailGrey(1, before1014() ? 0.2 : 0.3) : thumbnailGrey(1, 0.1);
    case CellLook::Light: return hc ? thumbnailGrey(0, before1014() ? 0.15 : 0.225) : thumbnailGrey(0, 0.075);
    case CellLook::Default: break;
  }
  return hc ? thumbnailGrey(1, before1014() ? 0.2 : 0.3) : thumbnailGrey(1, 0.125);
}

QColor thumbnailCellSelectedBackgroundColor(const ThumbnailCellLook& look) {
  const bool hc = look.highContrast;
  switch (thumbnailCellTone(look)) {
    case CellLook::Dark: return thumbnailGrey(1, hc ? 0.44 : 0.22);
    case CellLook::Light: return thumbnailGrey(0, hc ? 0.33 : 0.165);
    case CellLook::Default: break;
  }
  return thumbnailGrey(1, hc ? 0.6 : 0.5);
}

ThumbnailRim thumbnailCellRim(bool retina, bool systemDark, bool systemHighContrast) {
  const bool dark = systemDark, hc = systemHighContrast;
  ThumbnailRim rim;
  if (before1014()) {
    rim.width = retina ? 0.5 : 1.0;
    rim.alpha = retina ? 0.2 : 0.15;
  } else if (hc) {
    rim.alpha = 0.6;
  } else {
    rim.width = retina ? 0.5 : 1.0;
    rim.alpha = retina ? (dark ? 0.6 : 0.2) : (dark ? 0.45 : 0.15);
  }
  return rim;
}

QRectF thumbnailCellImageFrame(const QRectF& itemBounds, QSizeF size, double blank, bool magnify, double magnifyScale,
                               bool retina) {
  const double sw = size.width(), sh = size.height();
  const QRectF& ib = itemBounds;
  if (!magnify) {
    double x = ib.center().x() - sw / 2;
    if (!retina) x = floorF(x);
    return QRectF(x, ib.height() - (blank - 1) - sh, sw, sh);
  }
  double x = ib.center().x() - sw / 2, y = ib.center().y() - sh / 2;
  if (!retina) x = floorF(x), y = floorF(y);
  const double gx = nearestF(sw * magnifyScale), gy = nearestF(sh * magnifyScale);
  return QRectF(x - gx, y - gy, sw + 2 * gx, sh + 2 * gy);
}

void makeThumbnailCellLayers(Layer& root, const char* areaName, std::shared_ptr<Layer>& area,
                             std::shared_ptr<Layer>& item, std::shared_ptr<Layer>& imageFrame,
                             std::shared_ptr<Layer>& image, std::shared_ptr<Layer>& rim) {
  area = Layer::make(LayerKind::Plain, areaName);
  root.addSublayer(area);
  item = Layer::make(LayerKind::Plain, "item");
  item->setMasksToBounds(true);
  area->addSublayer(item);
  imageFrame = Layer::make(LayerKind::Plain, "imageFrame");
  imageFrame->setMasksToBounds(true);
  imageFrame->setShadow(0.25, 3, QPointF(0, 2));  // a soft shadow just below the image
  item->addSublayer(imageFrame);
  image = Layer::make(LayerKind::Image, "image");
  imageFrame->addSublayer(image);
  rim = Layer::make(LayerKind::Plain, "rim");
  rim->setOpacity(0.25);
  item->addSublayer(rim);
}

void placeThumbnailCellLayers(Layer& area, Layer& item, double width, double imageHeight, double blank,
                              const QColor& border) {
  area.setFrame(QRectF(0, 0, width, imageHeight + 2 * blank));
  area.setCornerRadius(MyMethod::roundedCornerSubRadius());
  area.setBorder(border, 1);
  area.setBackgroundColor(Qt::transparent);
  item.setFrame(area.bounds().adjusted(1, 1, -1, -1));
  item.setCornerRadius(std::max(0.0, MyMethod::roundedCornerSubRadius() - 1));
}

int thumbnailMinimizedHiddenType(bool minimized, bool hidden) {
  if (minimized && hidden) return 2;
  if (minimized) return 1;
  if (hidden) return 0;
  return -1;
}

void moveThumbnailLayer(Layer& layer, const QRectF& to, bool animate) {
  const QRectF from = layer.presentationFrame();
  layer.removeAnimation("frame");
  layer.setFrame(to);
  if (!animate || from == to) return;
  LayerAnimation move;
  move.property = LayerAnimation::Property::Frame;
  move.fromFrame = from;
  move.toFrame = to;
  move.duration = kThumbnailImplicitDuration;
  layer.addAnimation("frame", move);
}

void fadeThumbnailLayer(Layer& layer, double to, bool animate) {
  const double from = layer.presentationOpacity();
  layer.removeAnimation("opacity");
  layer.setOpacity(to);
  if (!animate || from == to) return;
  LayerAnimation fade;
  fade.property = LayerAnimation::Property::Opacity;
  fade.fromValue = from;
  fade.toValue = to;
  fade.duration = kThumbnailImplicitDuration;
  layer.addAnimation("opacity", fade);
}

namespace {

double badgeInset(const ThumbnailBadgePlace& place) { return std::floor(place.blank / 8) + 3; }

}  // namespace

double ThumbnailCellBadges::minimizedRightEdge(const ThumbnailBadgePlace& place) const {
  const double e = otherDisplay_ ? otherDisplay_->frame().width() + otherDisplay_->windowStatusPadding() : 0;
  return place.width - badgeInset(place) - e;
}

void ThumbnailCellBadges::makeOtherDisplay(Layer& root, const ThumbnailBadgePlace& place) {
  const double inset = badgeInset(place);
  otherDisplay_ =
      std::make_unique<MyWindowStatusView>(QPointF(place.width - inset, inset), 3, place.fontSize, place.selected);
  root.addSublayer(otherDisplay_->layer());
}

void ThumbnailCellBadges::makeMinimized(Layer& root, const ThumbnailBadgePlace& place, int type) {
  minimized_ = std::make_unique<MyWindowStatusView>(QPointF(minimizedRightEdge(place), badgeInset(place)), type,
                                                    place.fontSize, place.selected);
  root.addSublayer(minimized_->layer());
}

void ThumbnailCellBadges::make(Layer& root, const ThumbnailBadgePlace& place, bool otherDisplay, int minimizedType) {
  if (otherDisplay) makeOtherDisplay(root, place);
  if (minimizedType >= 0) makeMinimized(root, place, minimizedType);
}

void ThumbnailCellBadges::update(Layer& root, const ThumbnailBadgePlace& place, bool showOtherDisplay,
                                 bool otherDisplay, bool showMinimized, int minimizedType) {
  if (showOtherDisplay) {
    if (!otherDisplay) otherDisplay_.reset();
    else if (!otherDisplay_) makeOtherDisplay(root, place);
  }
  if (!showMinimized) return;
  if (minimizedType < 0) {
    minimized_.reset();
  } else if (minimized_) {
    // The new type may be wider: the right edge stays beside the other badge.
    minimized_->setWindowStatusType(minimizedType);
    minimized_->setFrameOrigin(
        QPointF(minimizedRightEdge(place) - minimized_->frame().width(), minimized_->frame().y()));
  } else {
    makeMinimized(root, place, minimizedType);
  }
}

void ThumbnailCellBadges::setSelected(bool selected) {
  for (MyWindowStatusView* badge : {minimized_.get(), otherDisplay_.get()})
    if (badge) badge->setSelected(selected);
}

void ThumbnailCellBadges::reset() {
  minimized_.reset();
  otherDisplay_.reset();
}

}  // namespace ui
