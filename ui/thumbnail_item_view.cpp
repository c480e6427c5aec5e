#include "ui/thumbnail_item_view.h"

#include <algorithm>
#include <cmath>

#include <QPainterPath>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "ui/pixels.h"
#include "ui/thumbnail_artwork.h"
#include "ui/thumbnail_cell_look.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

namespace {

int gShowMask = 0;
int gAppearanceType = 0;
bool gDarkModeFlag = false;
bool gHighContrastFlag = false;

ThumbnailCellLook classLook() { return {gAppearanceType, gDarkModeFlag, gHighContrastFlag}; }

// Changes a layer's background colour, animated from what it shows now, or at once (ending a
// running change). A colour not yet known is set at once.
void recolourLayer(Layer& layer, const QColor& to, bool animate) {
  const QColor from = layer.presentationBackgroundColor();
  layer.removeAnimation("backgroundColor");
  layer.setBackgroundColor(to);
  if (!animate || from == to || !from.isValid() || !to.isValid()) return;
  LayerAnimation recolour;
  recolour.property = LayerAnimation::Property::BackgroundColor;
  recolour.fromColor = from;
  recolour.toColor = to;
  recolour.duration = kThumbnailImplicitDuration;
  layer.addAnimation("backgroundColor", recolour);
}

}  // namespace

int ThumbnailItemView::showMask() { return gShowMask; }
void ThumbnailItemView::setShowMask(int mask) { gShowMask = mask; }
int ThumbnailItemView::appearanceType() { return gAppearanceType; }
void ThumbnailItemView::setAppearanceType(int type) { gAppearanceType = type; }
bool ThumbnailItemView::darkModeFlag() { return gDarkModeFlag; }
void ThumbnailItemView::setDarkModeFlag(bool dark) {
  gDarkModeFlag = dark;
  MyWindowStatusView::setDarkModeFlag(dark);
}
bool ThumbnailItemView::highContrastFlag() { return gHighContrastFlag; }
void ThumbnailItemView::setHighContrastFlag(bool high) {
  gHighContrastFlag = high;
  MyWindowStatusView::setHighContrastFlag(high);
}

std::string ThumbnailItemView::resizableMarkName(bool resizable) {
  std::string name = resizable ? "WindowOperationResizable" : "WindowOperationNotResizable";
  if (gDarkModeFlag) name += "Dark";
  if (gHighContrastFlag) name += "High";
  return name;
}

QColor ThumbnailItemView::unselectedBorderColor() { return thumbnailCellUnselectedBorderColor(classLook()); }
QColor ThumbnailItemView::selectedBorderColor() { return thumbnailCellSelectedBorderColor(classLook()); }
QColor ThumbnailItemView::selectedBackgroundColor() { return thumbnailCellSelectedBackgroundColor(classLook()); }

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
  if (!area_) makeThumbnailCellLayers(root, "itemArea", area_, item_, imageFrame_, image_, rim_);
  placeThumbnailCellLayers(*area_, *item_, W, imageBox.height(), b, unselectedBorderColor());

  if (record_) {
    imageOpacity_ = record_->minimized || record_->hidden || record_->otherDisplay ? 0.85 : 1.0;
    appIconOpacity_ = record_->hidden ? 0.85 : 1.0;
  }

  const bool dark = MyMethod::systemDarkModeFlag();
  imageFrame_->setBorder(dark ? thumbnailGrey(1, MyMethod::systemHighContrastFlag() ? 0.4 : 0.2) : Qt::transparent,
                         dark ? 1 : 0);
  image_->setOpacity(imageOpacity_);
  layoutImage(false);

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

  // Resizable mark, upper left of the image area.
  if (!(mask & ShowResizableMark)) {
    if (resizable_) resizable_->setImage(QImage()), resizable_->removeFromSuperlayer(), resizable_.reset();
  } else {
    if (!resizable_) {
      resizable_ = Layer::make(LayerKind::Image, "resizableMark");
      item_->addSublayer(resizable_);
    }
    const double o1 = std::floor(b / 8) + 1;
    resizable_->setFrame(QRectF(o1, o1, 18, 18));
    resizable_->setImage(thumbnailArtworkNamed(resizableMarkName(record_ && record_->isResizable)));
  }

  // Title row: a text layer under the image area.
  if (!(mask & ShowTitle)) {
    if (title_) title_->removeFromSuperlayer(), title_.reset();
  } else {
    if (!title_) {
      title_ = Layer::make(LayerKind::Text, "title");
      title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      title_->setShouldRasterize(true);  // laying out text is costly; kept while the image animates
      root.addSublayer(title_);
    }
    const double p = std::floor(b / 4), th = itemTextFieldHeightForFontSize(fontSize_);
    title_->setFrame(QRectF(p, H - th, W - 2 * p, th));
    QFont font;
    font.setPixelSize(std::max(1, toPixel(fontSize_)));
    title_->setFont(font);
    const bool labelColour = gAppearanceType >= 1 && gAppearanceType <= 3;
    title_->setTextColor(
        labelColour && thumbnailCellTone(classLook()) == ThumbnailCellTone::Light ? QColor(0, 0, 0, 217) : Qt::white);
    updateTitle();
  }
  if (record_)
    badges_.make(root, badgePlace(), (mask & ShowOtherDisplay) && record_->otherDisplay,
                 mask & ShowMinimizedHidden ? thumbnailMinimizedHiddenType(record_->minimized, record_->hidden) : -1);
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

void ThumbnailItemView::updateActiveIcon(bool animate) {
  if (!marker_) return;
  double k = 0;
  const QRectF frame = activeMarkerFrame(&k);
  const QRectF from = marker_->presentationFrame();
  marker_->removeAnimation("frame");
  marker_->setFrame(frame);
  marker_->setCornerRadius(frame.width() / 2);
  const bool retina = scale_ == 2.0;
  if (gHighContrastFlag) marker_->setBorder(thumbnailGrey(0, 0.3), k);
  else marker_->setBorder(thumbnailGrey(0, retina ? 0.2 : 0.15), retina ? k * 0.5 : k);
  // A marker half way through a change takes half the time to the new size.
  const double full = thumbnailActiveMarkerDiameter(fontSize_);
  const double duration = full > 0 ? kThumbnailImplicitDuration * std::abs(frame.width() - from.width()) / full : 0;
  if (!animate || duration <= 0 || from == frame) return;
  LayerAnimation grow;
  grow.property = LayerAnimation::Property::Frame;
  grow.fromFrame = from;
  grow.toFrame = frame;
  grow.duration = duration;
  marker_->addAnimation("frame", grow);
}

void ThumbnailItemView::layoutImage(bool animate) {
  if (!item_) return;
  const QSizeF size = record_ ? record_->size : QSizeF();
  const bool retina = scale_ == 2.0;
  // On the common baseline b - 1 above the image area's bottom, or grown about its centre.
  const QRectF frame = thumbnailCellImageFrame(item_->bounds(), size, blank_, magnify_, magnifyScale_, retina);
  const double r = thumbnailImageCornerRadius(record_ ? record_->rect : QRectF(), size, MyMethod::roundedCornerRadius(),
                                              MyMethod::roundedCornerSmallRadius());
  // The image fills its rounded frame; both move together.
  moveThumbnailLayer(*imageFrame_, frame, animate);
  moveThumbnailLayer(*image_, QRectF(QPointF(0, 0), frame.size()), animate);
  imageFrame_->setCornerRadius(r);
  recolourLayer(*image_, record_ && record_->noImage ? MyMethod::windowBackgroundColorRef() : QColor(Qt::transparent),
                animate);
  image_->setGravity(record_ && record_->noImage ? ImageGravity::ResizeAspect : ImageGravity::Resize);
  applyScaledImage(animate);

  // The rim: thin and dark, a little stronger on dark or high-contrast systems.
  const ThumbnailRim rim = thumbnailCellRim(retina, MyMethod::systemDarkModeFlag(), MyMethod::systemHighContrastFlag());
  const double width = rim.width;
  rim_->setBorder(thumbnailGrey(0, rim.alpha), width);
  moveThumbnailLayer(*rim_, frame.adjusted(-width, -width, width, width), animate);
  rim_->setCornerRadius(r + 1);
}

void ThumbnailItemView::applyScaledImage(bool animate) {
  const QImage source = record_ ? record_->image : QImage();
  image_->removeAnimation("contents");
  if (source.isNull()) {
    image_->setImage(QImage());
    scaled_ = QImage();
    scaledKey_ = 0;
    return;
  }
  // A captured image fills the frame; a substitute is fitted keeping its aspect.
  QSizeF target = imageFrame_->frame().size();
  if (record_->noImage) target = QSizeF(source.size()).scaled(target, Qt::KeepAspectRatio);
  const QSize pixels(std::max(1, toPixelRounded(target.width() * scale_)),
                     std::max(1, toPixelRounded(target.height() * scale_)));
  const bool newSource = source.cacheKey() != scaledKey_;
  if (newSource || pixels != scaledPixels_) {
    scaled_ = source.size() == pixels ? source : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled_.setDevicePixelRatio(scale_);
    scaledKey_ = source.cacheKey();
    scaledPixels_ = pixels;
    ++scaleCount_;
  }
  // A new window image (not the same one at another size) dissolves into the former one.
  const QImage former = image_->image();
  if (animate && newSource && !former.isNull()) {
    LayerAnimation dissolve;
    dissolve.property = LayerAnimation::Property::Contents;
    dissolve.fromImage = former;
    dissolve.duration = kThumbnailImplicitDuration;
    image_->addAnimation("contents", dissolve);
  }
  image_->setImage(scaled_);
}

ThumbnailBadgePlace ThumbnailItemView::badgePlace() const {
  return {static_cast<double>(width()), blank_, fontSize_, selected_};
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
  badges_.setSelected(selected);
}

void ThumbnailItemView::resetParameters() {
  if (image_) image_->setImage(QImage()), image_->setBackgroundColor(Qt::transparent), image_->removeAllAnimations();
  if (imageFrame_) imageFrame_->removeAllAnimations();
  if (rim_) rim_->removeAllAnimations();
  if (icon_) icon_->setImage(QImage()), icon_->removeAllAnimations();
  if (marker_) marker_->removeAllAnimations();
  if (resizable_) resizable_->setImage(QImage());
  badges_.reset();
  if (title_) title_->setText(QString());
  if (area_ && selected_) area_->setBackgroundColor(Qt::transparent);
  scaled_ = QImage();
  scaledKey_ = 0;
  blank_ = fontSize_ = 0;
  imageOpacity_ = appIconOpacity_ = 1;
  magnify_ = selected_ = false;
  record_ = nullptr;
}

void ThumbnailItemView::resetAnimations() {
  if (!image_) return;
  if (selected_) {
    image_->removeAnimation("contents");
    image_->removeAnimation("opacity");
    if (icon_) icon_->removeAnimation("opacity");
    return;
  }
  for (Layer* layer : {image_.get(), imageFrame_.get(), rim_.get(), icon_.get(), marker_.get()})
    if (layer) layer->removeAllAnimations();
}

void ThumbnailItemView::updateImage(bool animate) {
  if (!record_) return;
  layoutImage(animate);
  rim_->setCornerRadius(imageFrame_->cornerRadius() + 1);
}

void ThumbnailItemView::updateTitle() {
  if (record_ && title_) title_->setText(record_->title);
}

void ThumbnailItemView::updateParameters(bool animate) {
  if (!record_) return;
  imageOpacity_ = record_->minimized || record_->hidden || record_->otherDisplay ? 0.85 : 1.0;
  appIconOpacity_ = record_->hidden ? 0.85 : 1.0;
  if (!selected_) {
    if (image_->opacity() != imageOpacity_) fadeThumbnailLayer(*image_, imageOpacity_, animate);
    if (icon_ && icon_->opacity() != appIconOpacity_) fadeThumbnailLayer(*icon_, appIconOpacity_, animate);
  }
  badges_.update(rootLayer(), badgePlace(), gShowMask & ShowOtherDisplay, record_->otherDisplay,
                 gShowMask & ShowMinimizedHidden, thumbnailMinimizedHiddenType(record_->minimized, record_->hidden));
}

void ThumbnailItemView::magnifyImage(bool magnify) {
  if (!record_ || magnify == magnify_) return;
  magnify_ = magnify;
  layoutImage(true);
  if (icon_) {
    const double o = magnify ? 0 : std::floor(blank_ / 2) - 1;
    moveThumbnailLayer(*icon_, QRectF(o, item_->frame().height() - o - iconSize_, iconSize_, iconSize_), true);
  }
}

QRectF ThumbnailItemView::itemFrame() const { return QRectF(QPointF(pos()), area_ ? area_->frame().size() : QSizeF()); }

}  // namespace ui
