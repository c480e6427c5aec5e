#include "features/desktop_windows/panels/preview_view.h"

#include <cmath>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QWheelEvent>

#include "core/drawing/window_images.h"
#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "ui/list_preview_panel_view.h"

namespace desktop_windows {

namespace {

using ui::Layer;
using ui::LayerAnimation;
using ui::LayerKind;

constexpr double kFrameOutset = 6, kFrameBorder = 5, kFrameFade = 0.28;

// The accent colour the frame and its marks are drawn in.
QColor accentColour() {
  QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
  accent.setAlphaF(0.8f);
  return accent;
}

}  // namespace

platform::Rect DWPreviewPanelView::previewRectFromRect(const platform::Rect& w) { return ui::previewPanelRect(w); }

platform::Rect DWPreviewPanelView::windowFrame(const platform::Rect& p) const {
  const QRectF f = accentFrame();
  return platform::Rect(p.origin.x + f.x(), p.origin.y + p.size.height - f.y() - f.height(), f.width(), f.height());
}

QPainterPath DWPreviewPanelView::cornerMarkPath(int corner, double S, double A, double M) {
  // The bottom-left bracket in y-up coordinates: the window's rounded corner, then a rounded tip at
  // the end of each edge, joined by a straight inner edge.
  std::vector<QPointF> points;
  const auto arc = [&](QPointF centre, double radius, double from, double to) {
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
      const double a = (from + (to - from) * i / kSteps) * M_PI / 180;
      points.emplace_back(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
  };
  arc(QPointF(A, A), A, 180, 270);
  arc(QPointF(S - 2 * M - 0.5, M), M, 270, 405);
  arc(QPointF(M, S - 2 * M - 0.5), M, 45, 180);
  QPainterPath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    QPointF p = points[i];
    // Each further corner turns the mark by 90 degrees counter-clockwise about its centre.
    for (int k = 1; k < corner; ++k) p = QPointF(S - p.y(), p.x());
    p.setY(S - p.y());  // y down
    if (i == 0) path.moveTo(p);
    else path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

DWPreviewPanelView::DWPreviewPanelView(QWidget* parent)
    : ui::LayerView(parent), alive_(std::make_shared<DWPreviewPanelView*>(this)) {
  image_ = Layer::make(LayerKind::Image, "previewImage");
  image_->setMasksToBounds(true);
  image_->setShadow(0.25, 12, QPointF(0, 8));
  rim_ = Layer::make(LayerKind::Plain, "previewRim");
  frame_ = Layer::make(LayerKind::Plain, "previewFrame");
  frame_->setCornerRadius(MyMethod::roundedCornerRadius() + 1 + 5);
  frame_->setBorder(accentColour(), kFrameBorder);
  for (const auto& layer : {image_, rim_, frame_}) rootLayer().addSublayer(layer);
  for (int i = 0; i < 4; ++i) {
    corners_[i] = Layer::make(LayerKind::Shape, "corner" + std::to_string(i + 1));
    frame_->addSublayer(corners_[i]);
  }
  updateAppearance();
}

DWPreviewPanelView::~DWPreviewPanelView() { *alive_ = nullptr; }

void DWPreviewPanelView::resizeEvent(QResizeEvent* event) {
  ui::LayerView::resizeEvent(event);
  layoutLayers();
  updateRim();
}

void DWPreviewPanelView::setPictureFrame(const QRectF& picture) {
  if (picture_ == picture) return;
  picture_ = picture;
  layoutLayers();
  queueRimUpdate();
}

QRectF DWPreviewPanelView::pictureFrame() const { return picture_ ? *picture_ : ui::previewImageFrame(QSizeF(size())); }

QRectF DWPreviewPanelView::accentFrame() const {
  // A picture cut at a display's edge keeps its frame whole, drawn over the picture's edge there.
  const QRectF frame = pictureFrame().adjusted(-kFrameOutset, -kFrameOutset, kFrameOutset, kFrameOutset);
  return frame.intersected(QRectF(rect()));
}

void DWPreviewPanelView::layoutLayers() {
  rootLayer().setFrame(QRectF(rect()));
  // The image covers the window.
  image_->setFrame(pictureFrame());
  frame_->setFrame(accentFrame());
  const bool macOS11 = MyMethod::systemVersion() >= MyMethod::kSystemVersion11;
  const double A = macOS11 ? 8 : 4, S = macOS11 ? 25 : 20, M = macOS11 ? 3 : 2;
  const QRectF inner = frame_->bounds().adjusted(kFrameOutset, kFrameOutset, -kFrameOutset, -kFrameOutset);
  const QPointF origins[4] = {
      {inner.left() + M, inner.bottom() - M - S},
      {inner.right() - M - S, inner.bottom() - M - S},
      {inner.right() - M - S, inner.top() + M},
      {inner.left() + M, inner.top() + M},
  };
  for (int i = 0; i < 4; ++i) {
    corners_[i]->setFrame(QRectF(origins[i], QSizeF(S, S)));
    corners_[i]->setPath(cornerMarkPath(i + 1, S, A, M));
  }
}

void DWPreviewPanelView::updateAppearance() {
  scale_ = devicePixelRatioF();
  const bool dark = MyMethod::systemDarkModeFlag(), hc = MyMethod::systemHighContrastFlag();
  dark_ = dark;
  ui::applyPreviewLook(*image_, *rim_, dark, hc, scale_, fullscreen_);
  const QColor accent = accentColour();
  frame_->setBorder(accent, fullscreen_ ? 0 : kFrameBorder);
  for (const auto& corner : corners_) corner->setFillColor(accent);
  queueRimUpdate();
}

void DWPreviewPanelView::queueRimUpdate() {
  updateRimFlag_ = true;
  std::weak_ptr<DWPreviewPanelView*> weak = alive_;
  platform::runtime().async([weak] {
    const auto view = weak.lock();
    if (view && *view && (*view)->updateRimFlag_) (*view)->updateRim();
  });
}

void DWPreviewPanelView::updateRim() {
  // A panel not shown yet gets no resize event: its layers take its size here.
  if (rootLayer().frame() != QRectF(rect())) layoutLayers();
  ui::layoutPreviewRim(*image_, *rim_, fullscreen_, windowSize_);
  updateRimFlag_ = false;
  update();
}

void DWPreviewPanelView::updatePreviewImage(const QImage& image, bool animate, bool noImage) {
  if (rootLayer().frame() != QRectF(rect())) layoutLayers();
  noImage_ = ui::showPreviewImage(*image_, image, animate, noImage);
}

void DWPreviewPanelView::setPreviewImageOpacity(double opacity, bool animate) {
  const double from = image_->presentationOpacity();
  image_->removeAnimation("opacity");
  image_->setOpacity(opacity);
  if (!animate || from == opacity) return;
  LayerAnimation fade;
  fade.property = LayerAnimation::Property::Opacity;
  fade.fromValue = from;
  fade.toValue = opacity;
  image_->addAnimation("opacity", fade);
}

void DWPreviewPanelView::setPreviewFrameOpacity(double t, bool animate) {
  const double c = frame_->presentationOpacity();
  if (!animate) {
    frame_->removeAnimation("opacity");
    frame_->setOpacity(t);
    return;
  }
  if (c == t) return;
  double duration = kFrameFade;
  // A fade that starts part of the way takes only the rest of its time.
  if (t == 0 && c < 1) {
    duration = (1 - MyMethod::animationProgressForValue(1 - c, MyMethod::AnimationCurve::EaseOut)) * kFrameFade;
  } else if (t == 1 && c > 0) {
    duration = (1 - MyMethod::animationProgressForValue(c, MyMethod::AnimationCurve::EaseOut)) * kFrameFade;
  }
  lastFade_ = duration;
  frame_->removeAnimation("opacity");
  frame_->setOpacity(t);
  LayerAnimation fade;
  fade.property = LayerAnimation::Property::Opacity;
  fade.fromValue = c;
  fade.toValue = t;
  fade.duration = duration;
  frame_->addAnimation("opacity", fade);
}

QRectF DWPreviewPanelView::opaqueShape() const {
  const QRectF image = pictureFrame().intersected(QRectF(rect()));
  if (image.isEmpty() || fullscreen_) return image;
  return accentFrame();
}

void DWPreviewPanelView::resetPreviewImageAnimation() { image_->removeAnimation("contents"); }

void DWPreviewPanelView::setWindowFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  fullscreen_ = fullscreen;
  image_->setBorder(image_->borderColor(), fullscreen ? 0 : (dark_ ? 1 : 0));
  frame_->setBorder(frame_->borderColor(), fullscreen ? 0 : kFrameBorder);
  queueRimUpdate();
}

void DWPreviewPanelView::setWindowSize(const platform::Size& size) {
  if (size == windowSize_) return;
  windowSize_ = size;
  queueRimUpdate();
}

void DWPreviewPanelView::mousePressEvent(QMouseEvent* event) {
  ui::LayerView::mousePressEvent(event);
  emit closeRequested();
}

void DWPreviewPanelView::wheelEvent(QWheelEvent* event) {
  ui::LayerView::wheelEvent(event);
  emit closeRequested();
}

}  // namespace desktop_windows
