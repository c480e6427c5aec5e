// list_preview_panel_view.cpp: the window list's large preview view.
#include "ui/list_preview_panel_view.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QWheelEvent>

#include "core/drawing/window_images.h"
#include "core/system/appearance.h"
#include "platform/runtime.h"

namespace ui {

namespace {

constexpr double kPanelOutset = 28, kPanelDrop = 8;

QColor blackAt(double alpha) { return QColor(0, 0, 0, static_cast<int>(std::lround(alpha * 255))); }

struct ShadowLook {
  double radius, offset, rimOpacity;
};
constexpr ShadowLook kActiveLook{12, 8, 1.0};    // offset y down
constexpr ShadowLook kInactiveLook{3, 2, 0.25};  //

}  // namespace

void applyPreviewLook(Layer& image, Layer& rim, bool dark, bool highContrast, double scale, bool fullscreen) {
  if (dark) image.setBorder(QColor(255, 255, 255, highContrast ? 153 : 51), fullscreen ? 0 : 1);
  else image.setBorder(Qt::transparent, 0);
  double width = 1, alpha = 0.15;
  if (highContrast) alpha = 0.6;
  else if (scale == 2.0) width = 0.5, alpha = dark ? 0.6 : 0.2;
  else alpha = dark ? 0.45 : 0.15;
  rim.setBorder(blackAt(alpha), width);
}

void layoutPreviewRim(Layer& image, Layer& rim, bool fullscreen, const platform::Size& windowSize) {
  const QRectF f = image.frame();
  const double r = MyMethod::scaledWindowCornerRadius(fullscreen, windowSize, f.width(), f.height());
  image.setCornerRadius(r);
  const double w = rim.borderWidth();
  rim.setFrame(f.isEmpty() ? f : f.adjusted(-w, -w, w, w));
  rim.setCornerRadius(r > 0 ? r + 1 : r);
}

platform::Rect previewPanelRect(const platform::Rect& w) {
  return platform::Rect(w.origin.x - kPanelOutset, w.origin.y - kPanelOutset - kPanelDrop,
                        w.size.width + 2 * kPanelOutset, w.size.height + 2 * kPanelOutset);
}

PreviewPlacement previewPlacementOnDisplay(const platform::Rect& window, const std::vector<platform::Rect>& displays) {
  const platform::Rect whole = previewPanelRect(window);
  const platform::Rect* on = nullptr;
  double most = 0;
  for (const platform::Rect& d : displays) {
    const platform::Rect shown = platform::rectIntersection(d, window);
    const double area = platform::rectIsEmpty(shown) ? 0 : shown.size.width * shown.size.height;
    if (area > most) most = area, on = &d;
  }
  // Cut, never moved: the picture stays over the window, and nothing of the panel shows on another
  // display or where none is.
  const platform::Rect panel = on ? platform::rectIntersection(whole, *on) : whole;
  const QRectF picture(window.origin.x - panel.origin.x,
                       (panel.origin.y + panel.size.height) - (window.origin.y + window.size.height), window.size.width,
                       window.size.height);
  return {panel, picture};
}

QRectF previewImageFrame(const QSizeF& panel) {
  // Margins 28 left and right, 20 at the top and 36 at the bottom (y down).
  return QRectF(kPanelOutset, kPanelOutset - kPanelDrop, std::max(0.0, panel.width() - 2 * kPanelOutset),
                std::max(0.0, panel.height() - 2 * kPanelOutset));
}

bool showPreviewImage(Layer& layer, const QImage& image, bool animate, bool noImage) {
  if (!animate) {
    layer.removeAnimation("backgroundColor");
    layer.removeAnimation("contents");
  }
  const QImage former = layer.image();
  layer.setBackgroundColor(noImage ? MyMethod::windowBackgroundColorRef() : QColor(Qt::transparent));
  layer.setGravity(noImage ? ImageGravity::ResizeAspect : ImageGravity::Resize);
  layer.setImage(image);
  if (animate && !former.isNull() && former.cacheKey() != image.cacheKey()) {
    LayerAnimation dissolve;
    dissolve.property = LayerAnimation::Property::Contents;
    dissolve.fromImage = former;
    layer.addAnimation("contents", dissolve);
  }
  return image.isNull() ? true : noImage;
}

platform::Rect WLPreviewPanelView::previewRectFromRect(const platform::Rect& w) { return previewPanelRect(w); }

platform::Rect WLPreviewPanelView::windowRectFromPreviewRect(const platform::Rect& p) {
  return platform::Rect(p.origin.x + kPanelOutset, p.origin.y + kPanelOutset + kPanelDrop,
                        p.size.width - 2 * kPanelOutset, p.size.height - 2 * kPanelOutset);
}

WLPreviewPanelView::WLPreviewPanelView(QWidget* parent)
    : LayerView(parent), alive_(std::make_shared<WLPreviewPanelView*>(this)) {
  image_ = Layer::make(LayerKind::Image, "previewImage");
  image_->setMasksToBounds(true);
  image_->setShadow(0.25, kActiveLook.radius, QPointF(0, kActiveLook.offset));
  rim_ = Layer::make(LayerKind::Plain, "previewRim");
  rootLayer().addSublayer(image_);
  rootLayer().addSublayer(rim_);
  updateAppearance();
}

WLPreviewPanelView::~WLPreviewPanelView() { *alive_ = nullptr; }

void WLPreviewPanelView::resizeEvent(QResizeEvent* event) {
  LayerView::resizeEvent(event);
  layoutLayers();
  updateRim();
}

void WLPreviewPanelView::layoutLayers() {
  rootLayer().setFrame(QRectF(rect()));
  image_->setFrame(previewImageFrame(QSizeF(size())));
}

void WLPreviewPanelView::updateAppearance() {
  scale_ = devicePixelRatioF();
  const bool dark = MyMethod::systemDarkModeFlag(), hc = MyMethod::systemHighContrastFlag();
  dark_ = dark;
  applyPreviewLook(*image_, *rim_, dark, hc, scale_, fullscreen_);
  queueRimUpdate();
}

void WLPreviewPanelView::queueRimUpdate() {
  updateRimFlag_ = true;
  std::weak_ptr<WLPreviewPanelView*> weak = alive_;
  platform::runtime().async([weak] {
    const auto view = weak.lock();
    if (view && *view && (*view)->updateRimFlag_) (*view)->updateRim();
  });
}

void WLPreviewPanelView::updateRim() {
  // A panel not shown yet gets no resize event: its layers take its size here.
  if (rootLayer().frame() != QRectF(rect())) layoutLayers();
  layoutPreviewRim(*image_, *rim_, fullscreen_, windowSize_);
  updateRimFlag_ = false;
  update();
}

void WLPreviewPanelView::setWindowFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  fullscreen_ = fullscreen;
  if (dark_) image_->setBorder(image_->borderColor(), fullscreen ? 0 : 1);
  queueRimUpdate();
}

void WLPreviewPanelView::setWindowSize(const platform::Size& size) {
  if (size.width == windowSize_.width && size.height == windowSize_.height) return;
  windowSize_ = size;
  queueRimUpdate();
}

void WLPreviewPanelView::updatePreviewImage(const QImage& image, bool animate, bool placeholder) {
  if (rootLayer().frame() != QRectF(rect())) layoutLayers();
  noImage_ = showPreviewImage(*image_, image, animate, placeholder);
}

void WLPreviewPanelView::resetPreviewImageAnimation() { image_->removeAnimation("contents"); }

void WLPreviewPanelView::setInactiveShadowFlag(bool inactive, bool animate) {
  if (inactive == inactiveShadow_) return;
  inactiveShadow_ = inactive;
  const ShadowLook& look = inactive ? kInactiveLook : kActiveLook;
  image_->setShadow(image_->shadowOpacity(), look.radius, QPointF(0, look.offset));
  const double from = rim_->presentationOpacity();
  rim_->removeAnimation("opacity");
  rim_->setOpacity(look.rimOpacity);
  if (animate && from != look.rimOpacity) {
    LayerAnimation fade;
    fade.property = LayerAnimation::Property::Opacity;
    fade.fromValue = from;
    fade.toValue = look.rimOpacity;
    rim_->addAnimation("opacity", fade);
  }
}

void WLPreviewPanelView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit closeRequested();
}

void WLPreviewPanelView::wheelEvent(QWheelEvent* event) {
  event->accept();
  emit closeRequested();
}

}  // namespace ui
