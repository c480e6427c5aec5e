#include "ui/window_image_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"

namespace ui {

namespace {

constexpr double kImagePressTolerance = 5;
constexpr double kImageContentsFade = 0.25;

double imageEventTime(const QInputEvent* e) { return static_cast<double>(e->timestamp()) / 1000.0; }

int imageButtons(Qt::MouseButtons b) {
  int mask = 0;
  if (b & Qt::LeftButton) mask |= kLeftMouseButton;
  if (b & Qt::RightButton) mask |= kRightMouseButton;
  return mask;
}

bool positive(QSizeF s) { return s.width() > 0 && s.height() > 0; }

// The nearest whole number, halves away from zero.
double roundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

}  // namespace

QSizeF fitWindowImageSize(QSizeF s, QSizeF area, double* ratio) {
  if (ratio) *ratio = 1;
  if (s.width() <= area.width() && s.height() <= area.height()) return s;
  if (area.width() <= 0 || area.height() <= 0) return {0, 0};
  const double r = std::max(s.width() / area.width(), s.height() / area.height());
  if (ratio) *ratio = r;
  return {std::ceil(s.width() / r), std::ceil(s.height() / r)};
}

QSizeF magnifiedWindowImageSize(QSizeF d) {
  return {d.width() + 2 * roundHalfAway(d.width() * 0.05), d.height() + 2 * roundHalfAway(d.height() * 0.05)};
}

QRectF centredWindowImageFrame(const QRectF& area, QSizeF d) {
  return {std::floor(area.center().x() - d.width() / 2), std::ceil(area.center().y() - d.height() / 2), d.width(),
          d.height()};
}

QImage makeWindowImageThumbnail(const QImage& image, QSizeF windowSize, QSizeF maximumSize,
                                std::optional<double> resolution) {
  if (windowSize.width() <= maximumSize.width() && windowSize.height() <= maximumSize.height()) return image;
  if (image.isNull() || maximumSize.width() <= 0 || maximumSize.height() <= 0) return {};
  const double ratio = std::max(windowSize.width() / maximumSize.width(), windowSize.height() / maximumSize.height());
  const QSizeF t(std::ceil(windowSize.width() / ratio), std::ceil(windowSize.height() / ratio));
  const double scale = resolution && *resolution > 0 ? *resolution : 1.0;
  QImage out = image.scaled(qMax(1, qRound(t.width() * scale)), qMax(1, qRound(t.height() * scale)),
                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out.setDevicePixelRatio(scale);
  return out;
}

WLWindowImageView::WLWindowImageView(std::int32_t systemVersion, QWidget* parent)
    : LayerView(parent), systemVersion_(systemVersion) {
  shadow_ = Layer::make(LayerKind::Plain, "imageShadowLayer");
  frame_ = Layer::make(LayerKind::Plain, "imageFrameLayer");
  image_ = Layer::make(LayerKind::Image, "imageLayer");
  rim_ = Layer::make(LayerKind::Plain, "rimLayer");
  // The frame clips the image to the window's corners and casts the picture's soft shadow (y down:
  // two points below).
  frame_->setMasksToBounds(true);
  frame_->setShadow(0.25, 3.0, QPointF(0, 2));
  rim_->setOpacity(0.25);
  frame_->addSublayer(image_);
  shadow_->addSublayer(frame_);
  rootLayer().addSublayer(shadow_);
  rootLayer().addSublayer(rim_);
  gestures_.setDelegate(nullptr);
  setMouseTracking(false);
}

WLWindowImageView::~WLWindowImageView() = default;

void WLWindowImageView::setDelegate(WLWindowImageViewDelegate* delegate) {
  delegate_ = delegate;
  gestures_.setDelegate(delegate);
}

void WLWindowImageView::resizeEvent(QResizeEvent* event) {
  LayerView::resizeEvent(event);
  shadow_->setFrame(QRectF(0, 0, width(), height()));
}

QRectF WLWindowImageView::area() const {
  return QRectF(0, 0, width(), height())
      .adjusted(blankSize.width(), blankSize.height(), -blankSize.width(), -blankSize.height());
}

QRectF WLWindowImageView::toLayer(const QRectF& up) const {
  return {up.x(), height() - up.y() - up.height(), up.width(), up.height()};
}

QRectF WLWindowImageView::fromLayer(const QRectF& down) const { return toLayer(down); }

void WLWindowImageView::initializeWindowImage() {
  initializeWindowImage(MyMethod::systemDarkModeFlag(), MyMethod::systemHighContrastFlag());
}

void WLWindowImageView::initializeWindowImage(bool dark, bool highContrast) {
  resetWindowImage();
  shadow_->setHidden(false);
  rim_->setHidden(false);
  frame_->setCornerRadius(0);
  rim_->setCornerRadius(0);
  frame_->setBorder(QColor(255, 255, 255, qRound(255 * (highContrast ? 0.4 : 0.2))), dark ? 1.0 : 0.0);
  setFilter(kFilterLanczos);
  const bool retina = scaleFactor == 2.0;
  double width = 1.0, alpha = 0.15;
  if (systemVersion_ >= MyMethod::kSystemVersion10_14) {
    if (highContrast) {
      alpha = 0.6;
    } else if (retina) {
      width = 0.5;
      alpha = dark ? 0.6 : 0.2;
    } else {
      alpha = dark ? 0.45 : 0.15;
    }
  } else {
    width = retina ? 0.5 : 1.0;
    alpha = retina ? 0.2 : 0.15;
  }
  rim_->setBorder(QColor(0, 0, 0, qRound(255 * alpha)), width);
}

void WLWindowImageView::resetWindowImage() {
  image_->setBackgroundColor(Qt::transparent);
  image_->setImage(QImage());
  image_->removeAllAnimations();
  frame_->removeAllAnimations();
  rim_->removeAllAnimations();
  windowImageSize_ = QSizeF();
  windowSize = QSizeF();
  previewImage = QImage();
  thumbnailImage = QImage();
  source_ = QImage();
  windowFullscreen = false;
  magnifyFlag_ = false;
}

void WLWindowImageView::resetWindowImageAnimation() { image_->removeAnimation("contents"); }

void WLWindowImageView::resetMouseGesture() {
  gestures_.reset();
  mouseDownPoint_ = QPointF();
  mouseDownFlag_ = false;
}

void WLWindowImageView::setFilter(const char* filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  // The shown image follows the filter: the high-quality one reduces the image ahead.
  if (!source_.isNull()) image_->setImage(imageForFilter(source_, windowImageSize_));
}

QImage WLWindowImageView::imageForFilter(const QImage& image, QSizeF shown) const {
  if (image.isNull() || filter_ != kFilterLanczos || !positive(shown)) return image;
  const double ratio = std::max(devicePixelRatioF(), 1.0);
  const QSize pixels(qMax(1, qRound(shown.width() * ratio)), qMax(1, qRound(shown.height() * ratio)));
  if (pixels.width() >= image.width() && pixels.height() >= image.height()) return image;
  QImage reduced = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  reduced.setDevicePixelRatio(ratio);
  return reduced;
}

void WLWindowImageView::updateWindowImage(bool thumbnail, bool animate, bool lanczos, bool noImage) {
  const QImage image = thumbnail ? thumbnailImage : previewImage;
  const QRectF a = area();
  QSizeF s;
  if (noImage) s = windowSize;
  else if (!image.isNull()) s = image.deviceIndependentSize();
  const bool empty = image.isNull() || s.width() < 1 || s.height() < 1;
  const double systemRadius = MyMethod::roundedCornerRadius();
  QSizeF d;
  double r = 0;
  if (!empty && thumbnail) {
    d = s;
    if (!windowFullscreen && positive(windowSize) && positive(s))
      r = systemRadius / std::min(windowSize.width() / s.width(), windowSize.height() / s.height());
    if (!magnifyFlag_) setFilter(kFilterTrilinear);
  } else {
    double ratio = 1;
    d = fitWindowImageSize(s, a.size(), &ratio);
    r = windowFullscreen ? 0 : systemRadius / ratio;
    if (!empty && !magnifyFlag_) setFilter(ratio > 1 && lanczos && !noImage ? kFilterLanczos : kFilterTrilinear);
  }
  windowImageSize_ = d;
  const QSizeF shown = magnifyFlag_ && positive(d) ? magnifiedWindowImageSize(d) : d;
  const QRectF f = centredWindowImageFrame(a, shown);

  if (!animate) {
    for (Layer* l : {frame_.get(), rim_.get(), image_.get()}) l->removeAllAnimations();
  }
  placeFrame(f, r);
  image_->setBackgroundColor(noImage ? placeholderColor() : QColor(Qt::transparent));
  if (empty) {
    source_ = QImage();
    image_->setImage(QImage());
    return;
  }
  image_->setGravity(noImage ? ImageGravity::ResizeAspect : ImageGravity::Resize);
  const QImage former = image_->image();
  source_ = image;
  image_->setImage(imageForFilter(image, d));
  if (animate && !former.isNull()) {
    LayerAnimation fade;
    fade.property = LayerAnimation::Property::Contents;
    fade.fromImage = former;
    fade.duration = kImageContentsFade;
    image_->addAnimation("contents", fade);
  }
}

QColor WLWindowImageView::placeholderColor() const {
  const QColor c = MyMethod::windowBackgroundColorRef();
  return c.isValid() ? c : QColor(236, 236, 236);
}

void WLWindowImageView::placeFrame(const QRectF& f, double radius) {
  const double r = std::min(radius, std::min(f.width(), f.height()) / 2);
  frame_->setCornerRadius(std::max(r, 0.0));
  rim_->setCornerRadius(r > 0 ? r + 1 : std::max(r, 0.0));
  const QRectF layerFrame = toLayer(f);
  frame_->setFrame(layerFrame);
  image_->setFrame(QRectF(QPointF(0, 0), layerFrame.size()));
  const double w = rim_->borderWidth();
  rim_->setFrame(f.isEmpty() ? layerFrame : layerFrame.adjusted(-w, -w, w, w));
}

QRectF WLWindowImageView::windowImageRect(QSizeF s) const {
  if (!positive(s)) return imageFrame();
  QSizeF d = fitWindowImageSize(s, area().size());
  if (magnifyFlag_) d = magnifiedWindowImageSize(d);
  return centredWindowImageFrame(area(), d);
}

void WLWindowImageView::magnifyWindowImage(bool magnify) {
  if (magnify == magnifyFlag_) return;
  magnifyFlag_ = magnify;
  QSizeF d = windowImageSize_;
  if (magnify && positive(d)) d = magnifiedWindowImageSize(d);
  setFilter(kFilterTrilinear);
  const QRectF f = centredWindowImageFrame(area(), d);
  const QRectF layerFrame = toLayer(f);
  frame_->setFrame(layerFrame);
  image_->setFrame(QRectF(QPointF(0, 0), layerFrame.size()));
  const double w = rim_->borderWidth();
  rim_->setFrame(layerFrame.adjusted(-w, -w, w, w));
}

QImage WLWindowImageView::windowImageThumbnail(const QImage& image, QSizeF windowRectSize) const {
  return makeWindowImageThumbnail(image, windowRectSize, maximumSize, screenResolution);
}

void WLWindowImageView::showHideWindowImage(bool show) {
  shadow_->setHidden(!show);
  rim_->setHidden(!show);
}

bool WLWindowImageView::windowImageIsHidden() const { return shadow_->isHidden(); }

QRectF WLWindowImageView::imageFrame() const { return fromLayer(frame_->frame()); }
double WLWindowImageView::imageCornerRadius() const { return frame_->cornerRadius(); }
double WLWindowImageView::rimCornerRadius() const { return rim_->cornerRadius(); }
double WLWindowImageView::rimWidth() const { return rim_->borderWidth(); }
QColor WLWindowImageView::rimColor() const { return rim_->borderColor(); }
const QImage& WLWindowImageView::shownImage() const { return image_->image(); }

// ---- pointer input: the list's vocabulary, with the picture magnified while the left button is held

void WLWindowImageView::mousePressEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const bool inside = rect().contains(p.toPoint());
  const int buttons = imageButtons(e->buttons());
  if (e->button() == Qt::RightButton) {
    gestures_.rightMouseDown(p, inside, buttons == kRightMouseButton);
    mouseDownFlag_ = false;
    if (delegate_) delegate_->rightMouseDownInWLWindowImageView(*this);
    if (magnifyFlag_) magnifyWindowImage(false);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    if (delegate_) delegate_->showWindowListPopupMenuInView(*this, QPointF(p.x(), height() - p.y()));
    return;
  }
  mouseDownFlag_ = inside && (buttons & ~kLeftMouseButton) == 0;
  mouseDownPoint_ = inside ? p : QPointF();
  gestures_.leftMouseDown(p, mouseDownFlag_ ? kLeftMouseButton : buttons);
  if (mouseDownFlag_) magnifyWindowImage(true);
}

void WLWindowImageView::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  if (e->buttons() & Qt::RightButton && !(e->buttons() & Qt::LeftButton)) {
    gestures_.rightMouseDragged(p, imageEventTime(e), imageButtons(e->buttons()) == kRightMouseButton);
    return;
  }
  if (!(e->buttons() & Qt::LeftButton)) return;
  if (mouseDownFlag_ && (std::abs(p.x() - mouseDownPoint_.x()) >= kImagePressTolerance ||
                         std::abs(p.y() - mouseDownPoint_.y()) >= kImagePressTolerance)) {
    mouseDownFlag_ = false;
    if (magnifyFlag_) magnifyWindowImage(false);
  }
  if (!mouseDownFlag_ && !rect().contains(p.toPoint()) && delegate_)
    delegate_->mouseDraggedInWLWindowImageView(*this, QPointF(p.x(), height() - p.y()), imageEventTime(e));
  gestures_.clearRightMouseDown();
}

void WLWindowImageView::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  const bool inside = rect().contains(p.toPoint());
  if (e->button() == Qt::RightButton) {
    const bool click = gestures_.rightMouseUp(p, imageEventTime(e), inside, e->buttons() == Qt::NoButton);
    if (click && delegate_) delegate_->rightMouseUpInWLWindowImageView(*this);
    if (magnifyFlag_) magnifyWindowImage(false);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  const bool execute = inside && mouseDownFlag_ && e->buttons() == Qt::NoButton;
  mouseDownFlag_ = false;
  gestures_.leftMouseDown(p, 0);
  if (execute && delegate_) {
    delegate_->executeWindowList();
    return;
  }
  if (magnifyFlag_) magnifyWindowImage(false);
}

void WLWindowImageView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void WLWindowImageView::wheelEvent(QWheelEvent* e) {
  GestureScrollEvent g = gestureScrollEvent(*e);
  // The picture never scrolls.
  gestures_.scrollWheel(g, imageButtons(e->buttons()), false, false);
  e->accept();
}

}  // namespace ui
