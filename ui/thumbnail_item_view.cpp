#include "ui/thumbnail_item_view.h"

#include <algorithm>
#include <cmath>

#include <QPainterPath>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

namespace {

int gShowMask = 0;
int gAppearanceType = 0;
bool gDarkModeFlag = false;
bool gHighContrastFlag = false;

QColor grey(double white, double alpha) {
  const int v = static_cast<int>(std::lround(white * 255));
  return QColor(v, v, v, static_cast<int>(std::lround(alpha * 255)));
}

enum class ItemLook { Dark, Light, Default };

ItemLook currentLook() {
  if (gAppearanceType == 3 || (gAppearanceType == 1 && gDarkModeFlag)) return ItemLook::Dark;
  if (gAppearanceType == 2 || gAppearanceType == 1) return ItemLook::Light;
  return ItemLook::Default;
}

bool before1014() { return MyMethod::systemVersion() < 14; }

// The badge: a translucent backing in the mask's shape (circle, double circle or rectangle) with a
// glyph on top; frame sizes by the badge's size code and type.
std::shared_ptr<Layer> makeStatusBadge(int type, double fontSize, bool selected, QPointF topRight) {
  const int code = windowStatusSizeForFontSize(fontSize);
  const QSizeF size = windowStatusFrameSize(code, type);
  auto badge = Layer::make(LayerKind::Shape, "statusBadge" + std::to_string(type));
  badge->setFrame(QRectF(topRight.x() - size.width(), topRight.y(), size.width(), size.height()));
  const double e = size.height();
  QPainterPath mask;
  if (type == 3) {
    mask.addRoundedRect(QRectF(0, 0, size.width(), e), 4, 4);
  } else if (type == 2) {
    mask.addEllipse(QRectF(0, 0, e, e));
    mask.addEllipse(QRectF(size.width() - e, 0, e, e));
    mask.setFillRule(Qt::WindingFill);
  } else {
    mask.addEllipse(QRectF(0, 0, e, e));
  }
  badge->setPath(mask);
  badge->setFillColor(grey(0.2, 0.75));
  auto glyph = Layer::make(LayerKind::Shape, "glyph");
  glyph->setFrame(badge->bounds());
  QPainterPath g;
  const double c = e / 2, r = e / 5;
  if (type == 3) {
    g.addRect(QRectF(size.width() / 2 - e / 3, e / 3, e * 2 / 3, e / 3));
  } else {
    if (type != 0) g.addRect(QRectF(c - r, c - 1, 2 * r, 2));  // minimised: a bar
    if (type != 1) {
      const double hc = type == 2 ? size.width() - c : c;
      g.addEllipse(QPointF(hc, c), r * 0.7, r * 0.7);  // hidden: a dot
    }
  }
  glyph->setPath(g);
  glyph->setFillColor(Qt::white);
  glyph->setOpacity(selected ? 1.0 : 0.8);
  badge->addSublayer(glyph);
  return badge;
}

}  // namespace

int thumbnailMinimizedHiddenType(bool minimized, bool hidden) {
  if (minimized && hidden) return 2;
  if (minimized) return 1;
  if (hidden) return 0;
  return -1;
}

int ThumbnailItemView::showMask() { return gShowMask; }
void ThumbnailItemView::setShowMask(int mask) { gShowMask = mask; }
int ThumbnailItemView::appearanceType() { return gAppearanceType; }
void ThumbnailItemView::setAppearanceType(int type) { gAppearanceType = type; }
bool ThumbnailItemView::darkModeFlag() { return gDarkModeFlag; }
void ThumbnailItemView::setDarkModeFlag(bool dark) { gDarkModeFlag = dark; }
bool ThumbnailItemView::highContrastFlag() { return gHighContrastFlag; }
void ThumbnailItemView::setHighContrastFlag(bool high) { gHighContrastFlag = high; }

QColor ThumbnailItemView::unselectedBorderColor() {
  const bool hc = gHighContrastFlag;
  switch (currentLook()) {
    case ItemLook::Dark: return hc ? grey(1, before1014() ? 0.4 : 0.6) : grey(1, 0.2);
    case ItemLook::Light: return hc ? grey(0, before1014() ? 0.3 : 0.45) : grey(0, 0.15);
    case ItemLook::Default: break;
  }
  return hc ? grey(1, before1014() ? 0.4 : 0.6) : grey(1, 0.25);
}

QColor ThumbnailItemView::selectedBorderColor() {
  const bool hc = gHighContrastFlag;
  switch (currentLook()) {
    case ItemLook::Dark: return hc ? grey(1, before1014() ? 0.2 : 0.3) : grey(1, 0.1);
    case ItemLook::Light: return hc ? grey(0, before1014() ? 0.15 : 0.225) : grey(0, 0.075);
    case ItemLook::Default: break;
  }
  return hc ? grey(1, before1014() ? 0.2 : 0.3) : grey(1, 0.125);
}

QColor ThumbnailItemView::selectedBackgroundColor() {
  const bool hc = gHighContrastFlag;
  switch (currentLook()) {
    case ItemLook::Dark: return grey(1, hc ? 0.44 : 0.22);
    case ItemLook::Light: return grey(0, hc ? 0.33 : 0.165);
    case ItemLook::Default: break;
  }
  return grey(1, hc ? 0.6 : 0.5);
}

ThumbnailItemView::ThumbnailItemView(QWidget* parent) : LayerView(parent) {
  // The clipped, rounded image, its rim and the title are costly to paint and rarely change: the
  // item keeps them as one painted image until something changes or animates.
  rootLayer().setShouldRasterize(true);
}

ThumbnailItemView::~ThumbnailItemView() = default;

void ThumbnailItemView::initialize(QSizeF imageBox, double imageBlank, double scale, double iconSize, double fontSize,
                                   const ThumbnailItemRecord* record) {
  resetParameters();
  imageBox_ = imageBox;
  blank_ = imageBlank;
  fontSize_ = fontSize;
  scale_ = scale;
  iconSize_ = iconSize;
  magnifyScale_ = thumbnailMagnifyScale(imageBlank, imageBox);
  record_ = record;
  const double b = blank_, W = width(), H = height();
  Layer& root = rootLayer();
  // The view may not be shown yet (no resize event): the root takes the view's size now.
  root.setFrame(QRectF(rect()));

  // The image area sits at the top; the title row (if any) fills the rest below it.
  if (!area_) {
    area_ = Layer::make(LayerKind::Plain, "itemArea");
    root.addSublayer(area_);
    item_ = Layer::make(LayerKind::Plain, "item");
    item_->setMasksToBounds(true);
    area_->addSublayer(item_);
    imageFrame_ = Layer::make(LayerKind::Plain, "imageFrame");
    imageFrame_->setMasksToBounds(true);
    item_->addSublayer(imageFrame_);
    image_ = Layer::make(LayerKind::Image, "image");
    imageFrame_->addSublayer(image_);
    rim_ = Layer::make(LayerKind::Plain, "rim");
    rim_->setOpacity(0.25);
    item_->addSublayer(rim_);
  }
  area_->setFrame(QRectF(0, 0, W, imageBox.height() + 2 * b));
  area_->setCornerRadius(MyMethod::roundedCornerSubRadius());
  area_->setBorder(unselectedBorderColor(), 1);
  area_->setBackgroundColor(Qt::transparent);
  item_->setFrame(area_->bounds().adjusted(1, 1, -1, -1));
  item_->setCornerRadius(std::max(0.0, MyMethod::roundedCornerSubRadius() - 1));

  if (record_) {
    imageOpacity_ = record_->minimized || record_->hidden || record_->otherDisplay ? 0.85 : 1.0;
    appIconOpacity_ = record_->hidden ? 0.85 : 1.0;
  }

  const bool dark = MyMethod::systemDarkModeFlag();
  imageFrame_->setBorder(dark ? grey(1, MyMethod::systemHighContrastFlag() ? 0.4 : 0.2) : Qt::transparent,
                         dark ? 1 : 0);
  image_->setOpacity(imageOpacity_);
  layoutImage();

  // Application icon, lower left of the image area.
  const int mask = gShowMask;
  if (!(mask & ShowAppIcon)) {
    if (icon_) icon_->removeFromSuperlayer(), icon_.reset();
  } else {
    if (!icon_) {
      icon_ = Layer::make(LayerKind::Image, "appIcon");
      item_->addSublayer(icon_);
    }
    const double o = std::floor(b / 2) - 1;
    icon_->setFrame(QRectF(o, item_->frame().height() - o - iconSize, iconSize, iconSize));
    icon_->setImage(record_ ? record_->icon : QImage());
    icon_->setOpacity(appIconOpacity_);
  }

  if (!(mask & ShowActiveMarker)) {
    if (marker_) marker_->removeFromSuperlayer(), marker_.reset();
  } else {
    if (!marker_) {
      marker_ = Layer::make(LayerKind::Plain, "activeMarker");
      item_->addSublayer(marker_);
    }
    marker_->setBackgroundColor(QColor(0, 122, 255));
    updateActiveIcon();
  }

  // Title row: a text layer under the image area.
  if (!(mask & ShowTitle)) {
    if (title_) title_->removeFromSuperlayer(), title_.reset();
  } else {
    if (!title_) {
      title_ = Layer::make(LayerKind::Text, "title");
      title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      root.addSublayer(title_);
    }
    const double p = std::floor(b / 4), th = itemTextFieldHeightForFontSize(fontSize_);
    title_->setFrame(QRectF(p, H - th, W - 2 * p, th));
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(fontSize_)));
    title_->setFont(font);
    const bool labelColour = gAppearanceType >= 1 && gAppearanceType <= 3;
    title_->setTextColor(labelColour && currentLook() == ItemLook::Light ? QColor(0, 0, 0, 217) : Qt::white);
    updateTitle();
  }
  updateBadges();
  update();
}

QRectF ThumbnailItemView::activeMarkerFrame(double* borderFactor) const {
  const double d = thumbnailActiveMarkerDiameter(fontSize_);
  const double o = std::floor(blank_ / 8) + 4;
  const QRectF full(o, o, d, d);
  const int active = record_ ? record_->active : 0;
  if (active == 1) {
    *borderFactor = 1;
    return full;
  }
  if (active == -1) {
    *borderFactor = 2.0 / 3.0;
    const double in = nearestF(d / 6);
    return full.adjusted(in, in, -in, -in);
  }
  *borderFactor = 0;
  return QRectF(full.center(), QSizeF(0, 0));
}

void ThumbnailItemView::updateActiveIcon() {
  if (!marker_) return;
  double k = 0;
  const QRectF frame = activeMarkerFrame(&k);
  marker_->removeAnimation("frame");
  marker_->setFrame(frame);
  marker_->setCornerRadius(frame.width() / 2);
  const bool retina = scale_ == 2.0;
  if (gHighContrastFlag) marker_->setBorder(grey(0, 0.3), k);
  else marker_->setBorder(grey(0, retina ? 0.2 : 0.15), retina ? k * 0.5 : k);
}

void ThumbnailItemView::layoutImage() {
  if (!item_) return;
  const QSizeF size = record_ ? record_->size : QSizeF();
  const double sw = size.width(), sh = size.height();
  const QRectF ib = item_->bounds();
  const bool retina = scale_ == 2.0;
  QRectF frame;
  if (!magnify_) {
    double x = ib.center().x() - sw / 2;
    if (!retina) x = floorF(x);
    // On the common baseline b - 1 above the image area's bottom.
    frame = QRectF(x, ib.height() - (blank_ - 1) - sh, sw, sh);
  } else {
    double x = ib.center().x() - sw / 2, y = ib.center().y() - sh / 2;
    if (!retina) x = floorF(x), y = floorF(y);
    const double gx = nearestF(sw * magnifyScale_), gy = nearestF(sh * magnifyScale_);
    frame = QRectF(x - gx, y - gy, sw + 2 * gx, sh + 2 * gy);
  }
  const double r = thumbnailImageCornerRadius(record_ ? record_->rect : QRectF(), size, MyMethod::roundedCornerRadius(),
                                              MyMethod::roundedCornerSmallRadius());
  imageFrame_->setFrame(frame);
  imageFrame_->setCornerRadius(r);
  image_->setFrame(imageFrame_->bounds());
  image_->setBackgroundColor(record_ && record_->noImage ? MyMethod::windowBackgroundColorRef() : Qt::transparent);
  image_->setGravity(record_ && record_->noImage ? ImageGravity::ResizeAspect : ImageGravity::Resize);
  applyScaledImage();

  // The rim: thin and dark, a little stronger on dark or high-contrast systems.
  const bool dark = MyMethod::systemDarkModeFlag(), hc = MyMethod::systemHighContrastFlag();
  double width = 1, alpha = 0.15;
  if (before1014()) {
    width = retina ? 0.5 : 1.0;
    alpha = retina ? 0.2 : 0.15;
  } else if (hc) {
    alpha = 0.6;
  } else {
    width = retina ? 0.5 : 1.0;
    alpha = retina ? (dark ? 0.6 : 0.2) : (dark ? 0.45 : 0.15);
  }
  rim_->setBorder(grey(0, alpha), width);
  rim_->setFrame(frame.adjusted(-width, -width, width, width));
  rim_->setCornerRadius(r + 1);
}

void ThumbnailItemView::applyScaledImage() {
  const QImage source = record_ ? record_->image : QImage();
  if (source.isNull()) {
    image_->setImage(QImage());
    scaled_ = QImage();
    scaledKey_ = 0;
    return;
  }
  // A captured image fills the frame; a substitute is fitted keeping its aspect.
  QSizeF target = imageFrame_->frame().size();
  if (record_->noImage) target = QSizeF(source.size()).scaled(target, Qt::KeepAspectRatio);
  const QSize pixels(std::max(1, static_cast<int>(std::lround(target.width() * scale_))),
                     std::max(1, static_cast<int>(std::lround(target.height() * scale_))));
  if (source.cacheKey() != scaledKey_ || pixels != scaledPixels_) {
    scaled_ = source.size() == pixels ? source : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled_.setDevicePixelRatio(scale_);
    scaledKey_ = source.cacheKey();
    scaledPixels_ = pixels;
    ++scaleCount_;
  }
  image_->setImage(scaled_);
}

void ThumbnailItemView::updateBadges() {
  if (minimizedBadge_) minimizedBadge_->removeFromSuperlayer(), minimizedBadge_.reset();
  if (otherDisplayBadge_) otherDisplayBadge_->removeFromSuperlayer(), otherDisplayBadge_.reset();
  if (!record_) return;
  const double inset = std::floor(blank_ / 8) + 3;
  const QPointF corner(width() - inset, inset);
  double e = 0;
  if ((gShowMask & ShowOtherDisplay) && record_->otherDisplay) {
    otherDisplayBadge_ = makeStatusBadge(3, fontSize_, selected_, corner);
    rootLayer().addSublayer(otherDisplayBadge_);
    e = otherDisplayBadge_->frame().width() + windowStatusPadding(windowStatusSizeForFontSize(fontSize_));
  }
  const int type = thumbnailMinimizedHiddenType(record_->minimized, record_->hidden);
  if ((gShowMask & ShowMinimizedHidden) && type >= 0) {
    minimizedBadge_ = makeStatusBadge(type, fontSize_, selected_, corner - QPointF(e, 0));
    rootLayer().addSublayer(minimizedBadge_);
  }
}

void ThumbnailItemView::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  if (!area_) return;
  if (selected) {
    area_->setBorder(selectedBorderColor(), 1);
    area_->setBackgroundColor(selectedBackgroundColor());
    image_->removeAnimation("opacity");
    image_->setOpacity(1.0);
    if (icon_) icon_->removeAnimation("opacity"), icon_->setOpacity(1.0);
  } else {
    area_->setBorder(unselectedBorderColor(), 1);
    area_->setBackgroundColor(Qt::transparent);
    image_->removeAnimation("opacity");
    image_->setOpacity(imageOpacity_);
    if (icon_) icon_->removeAnimation("opacity"), icon_->setOpacity(appIconOpacity_);
    magnifyImage(false);
  }
  for (auto* badge : {minimizedBadge_.get(), otherDisplayBadge_.get()})
    if (badge && !badge->sublayers().empty()) badge->sublayers().front()->setOpacity(selected ? 1.0 : 0.8);
}

void ThumbnailItemView::resetParameters() {
  if (image_) image_->setImage(QImage()), image_->setBackgroundColor(Qt::transparent), image_->removeAllAnimations();
  if (imageFrame_) imageFrame_->removeAllAnimations();
  if (icon_) icon_->setImage(QImage());
  if (minimizedBadge_) minimizedBadge_->removeFromSuperlayer(), minimizedBadge_.reset();
  if (otherDisplayBadge_) otherDisplayBadge_->removeFromSuperlayer(), otherDisplayBadge_.reset();
  if (title_) title_->setText(QString());
  if (area_ && selected_) area_->setBackgroundColor(Qt::transparent);
  scaled_ = QImage();
  scaledKey_ = 0;
  blank_ = fontSize_ = 0;
  imageOpacity_ = appIconOpacity_ = 1;
  magnify_ = selected_ = false;
  record_ = nullptr;
}

void ThumbnailItemView::updateImage() {
  if (!record_) return;
  layoutImage();
}

void ThumbnailItemView::updateTitle() {
  if (record_ && title_) title_->setText(record_->title);
}

void ThumbnailItemView::updateParameters() {
  if (!record_) return;
  imageOpacity_ = record_->minimized || record_->hidden || record_->otherDisplay ? 0.85 : 1.0;
  appIconOpacity_ = record_->hidden ? 0.85 : 1.0;
  if (!selected_) {
    image_->setOpacity(imageOpacity_);
    if (icon_) icon_->setOpacity(appIconOpacity_);
  }
  updateBadges();
}

void ThumbnailItemView::magnifyImage(bool magnify) {
  if (!record_ || magnify == magnify_) return;
  magnify_ = magnify;
  layoutImage();
  if (icon_) {
    const double o = magnify ? 0 : std::floor(blank_ / 2) - 1;
    icon_->setFrame(QRectF(o, item_->frame().height() - o - iconSize_, iconSize_, iconSize_));
  }
}

QRectF ThumbnailItemView::itemFrame() const { return QRectF(QPointF(pos()), area_ ? area_->frame().size() : QSizeF()); }

}  // namespace ui
