#include "ui/previous_window_view.h"

#include <algorithm>
#include <cmath>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "ui/drawn_region.h"
#include "ui/pixels.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

double PreviousWindowView::imageMargin() {
  // Worked out once; the system version does not change while the program runs.
  static const double margin = MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? 6.0 : 5.0;
  return margin;
}

PreviousWindowView::PreviousWindowView(QWidget* parent) : LayerView(parent) {
  resize(100, 100);
  rootLayer().setFrame(QRectF(rect()));
  image_ = Layer::make(LayerKind::Image, "previousImage");
  image_->setMasksToBounds(true);
  image_->setCornerRadius(MyMethod::roundedCornerSmallRadius());
  rootLayer().addSublayer(image_);
  frame_ = Layer::make(LayerKind::Plain, "previousFrame");
  rootLayer().addSublayer(frame_);
  const double m = imageMargin();
  image_->setFrame(rootLayer().bounds().adjusted(m, m, -m, -m));
  frame_->setFrame(image_->frame().adjusted(-1, -1, 1, 1));
  const bool dark = MyMethod::systemDarkModeFlag(), hc = MyMethod::systemHighContrastFlag();
  const int alpha = dark ? (hc ? 153 : 51) : (hc ? 115 : 38);
  frame_->setBorder(dark ? QColor(255, 255, 255, alpha) : QColor(0, 0, 0, alpha), 1);
}

QRectF PreviousWindowView::imageRect(QSizeF thumbnailSize) const {
  QRectF area = rootLayer().bounds();
  if (titleHeight_ > 0) area.setBottom(area.bottom() - titleHeight_);
  const double m = imageMargin();
  area.adjust(m, m, -m, -m);
  // The zero size fills the image area (so does an unset, negative one); a size with only one zero
  // edge is a window of zero width or height, centred like any other.
  if (thumbnailSize == QSizeF(0, 0) || !thumbnailSize.isValid()) return area;
  const double w = thumbnailSize.width(), h = thumbnailSize.height();
  double x = area.center().x() - w / 2, y = area.center().y() - h / 2;
  if (scaleFactor_ != 2.0) {
    // Whole points in the tooltip's own space, whose y grows upwards from the bottom edge: an odd
    // point left over goes above the thumbnail.
    const double height = rootLayer().bounds().height();
    x = floorF(x);
    y = height - h - floorF(height - h - y);
  }
  return QRectF(x, y, w, h);
}

double PreviousWindowView::cornerRadius(const QRectF& imageRect, const QRectF& windowRect) const {
  if (!(windowRect.width() > 0 && windowRect.height() > 0 && imageRect.width() > 0 && imageRect.height() > 0)) return 0;
  const double factor = std::min(windowRect.width() / imageRect.width(), windowRect.height() / imageRect.height());
  return std::max(MyMethod::roundedCornerSmallRadius(), MyMethod::roundedCornerRadius() / factor);
}

QRectF PreviousWindowView::iconRectForSize(QSizeF iconSize) const {
  const double inset = floorF(imageMargin() * 0.5);
  const QRectF bounds = rootLayer().bounds();
  const double w = iconSize.width(), h = iconSize.height();
  // Bottom edge title-height + inset above the view's bottom.
  const double y = bounds.height() - titleHeight_ - inset - h;
  double x = inset;
  if (cornerType_ == 1) {
    x = bounds.right() - inset - w;
  } else if (cornerType_ == 2) {
    const double centred = bounds.center().x() - w / 2;
    x = appIconCeilFlag_ ? ceilF(centred) : floorF(centred);
  }
  return QRectF(x, y, w, h);
}

QRegion PreviousWindowView::drawnRegion(QSizeF thumbnailSize) const {
  QRegion drawn(imageRect(thumbnailSize).adjusted(-1, -1, 1, 1).toAlignedRect());
  if (titleHeight_ > 0) drawn += QRect(0, toPixel(height() - titleHeight_), width(), toPixel(titleHeight_));
  if (icon_ && !icon_->image().isNull()) drawn += opaquePixels(icon_->image(), icon_->frame().toAlignedRect());
  return drawn;
}

void PreviousWindowView::setFontSize(double fontSize, double titleHeight) {
  if (fontSize == fontSize_ && titleHeight == titleHeight_) return;
  fontSize_ = fontSize;
  titleHeight_ = titleHeight;
  if (titleHeight <= 0) {
    if (title_) title_->removeFromSuperlayer(), title_.reset();
    return;
  }
  if (!title_) {
    title_ = Layer::make(LayerKind::Text, "previousTitle");
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    rootLayer().addSublayer(title_);
  }
  placeTitle();
  QFont font;
  font.setPixelSize(std::max(1, toPixel(fontSize)));
  title_->setFont(font);
  title_->setTextColor(MyMethod::systemDarkModeFlag() ? Qt::white : QColor(0, 0, 0, 217));
}

void PreviousWindowView::placeTitle() {
  if (!title_) return;
  const double m = imageMargin(), x = m - floorF(m / 2);
  const double fieldHeight = previousWindowTextFieldHeightForFontSize(fontSize_);
  const double offset = previousWindowTextFieldOffsetForFontSize(fontSize_);
  const QRectF bounds = rootLayer().bounds();
  title_->setFrame(QRectF(x, bounds.height() - (m + offset) - fieldHeight, bounds.width() - 2 * x, fieldHeight));
}

void PreviousWindowView::resizeEvent(QResizeEvent* event) {
  LayerView::resizeEvent(event);
  placeTitle();
}

void PreviousWindowView::applyGeometry(QSizeF thumbnailSize, const QRectF& windowRect) {
  rootLayer().setFrame(QRectF(rect()));
  placeTitle();
  const QRectF r = imageRect(thumbnailSize);
  const double radius = cornerRadius(r, windowRect);
  image_->setFrame(r);
  image_->setCornerRadius(radius);
  frame_->setFrame(r.adjusted(-1, -1, 1, 1));
  frame_->setCornerRadius(radius + 1);
}

void PreviousWindowView::updateImage(const QImage& image, bool noImage, bool animate) {
  const QImage former = image_->image();
  image_->removeAnimation("contents");
  source_ = image;
  noImage_ = noImage;
  image_->setBackgroundColor(noImage ? MyMethod::windowBackgroundColorRef() : Qt::transparent);
  image_->setGravity(noImage ? ImageGravity::ResizeAspect : ImageGravity::Resize);
  if (image.isNull()) {
    image_->setImage(QImage());
    return;
  }
  // Scaled once for the size shown, so painting only blits.
  QSizeF target = image_->frame().size();
  if (noImage) target = QSizeF(image.size()).scaled(target, Qt::KeepAspectRatio);
  const QSize pixels(std::max(1, toPixelRounded(target.width() * scaleFactor_)),
                     std::max(1, toPixelRounded(target.height() * scaleFactor_)));
  QImage scaled =
      image.size() == pixels ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(scaleFactor_);
  if (animate && !former.isNull()) {
    LayerAnimation dissolve;
    dissolve.property = LayerAnimation::Property::Contents;
    dissolve.fromImage = former;
    dissolve.duration = 0.25;
    image_->addAnimation("contents", dissolve);
  }
  image_->setImage(scaled);
}

void PreviousWindowView::makeIconLayer() {
  icon_ = Layer::make(LayerKind::Image, "previousIcon");
  rootLayer().addSublayer(icon_);  // directly above the frame (the title is not a layer above it)
}

void PreviousWindowView::setIconContents(const QImage& icon) {
  const QSizeF size = icon.deviceIndependentSize();
  icon_->setFrame(iconRectForSize(size));
  icon_->setImage(icon);
}

void PreviousWindowView::initialize(QSizeF thumbnailSize, const QRectF& windowRect, const QImage& image, bool noImage,
                                    const QImage& icon, const QString& title) {
  image_->removeAllAnimations();
  applyGeometry(thumbnailSize, windowRect);
  updateImage(image, noImage);
  if (!icon.isNull()) {
    if (!icon_) makeIconLayer();
    setIconContents(icon);
  } else if (icon_) {
    icon_->setImage(QImage());
    icon_->removeFromSuperlayer();
    icon_.reset();
  }
  if (title_) title_->setText(title);
}

void PreviousWindowView::updateThumbnailSize(QSizeF thumbnailSize, const QRectF& windowRect) {
  applyGeometry(thumbnailSize, windowRect);
  if (!source_.isNull()) updateImage(source_, noImage_);  // the new size gets its own scaled copy
}

void PreviousWindowView::updateIcon(const QImage& icon) {
  if (icon_) {
    if (icon.isNull()) icon_->setImage(QImage());
    else setIconContents(icon);
  } else if (!icon.isNull()) {
    makeIconLayer();
    setIconContents(icon);
  }
}

void PreviousWindowView::updateTitle(const QString& title) {
  if (title_) title_->setText(title);
}

void PreviousWindowView::resetImageAndIcon() {
  image_->setBackgroundColor(Qt::transparent);
  image_->setImage(QImage());
  image_->removeAllAnimations();
  source_ = QImage();
  if (icon_) icon_->setImage(QImage());
}

}  // namespace ui
