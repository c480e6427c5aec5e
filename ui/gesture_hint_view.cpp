#include "ui/gesture_hint_view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

using platform::Point;
using platform::Rect;

namespace {

constexpr int kHintLevel = 501;

QPointF rotatedBy(QPointF p, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return QPointF(p.x() * std::cos(a) - p.y() * std::sin(a), p.x() * std::sin(a) + p.y() * std::cos(a));
}

// The figure of codes 2 to 9: where the arc starts, its sense, and the final rotation.
struct GestureFigure {
  double start;
  bool clockwise;
  double rotation;
};
constexpr GestureFigure kGestureFigures[] = {{150, false, 0},   {150, false, 180}, {30, true, 0},   {30, true, 180},
                                             {210, false, -60}, {210, false, 120}, {-30, true, 60}, {-30, true, -120}};

// The round translucent background standing in for the blurred disc.
class RoundBackground : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlpha(220);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect());
  }
};

// The top-level window of the hint; tells its owner when it closes.
class HintWindow : public QWidget {
 public:
  HintWindow()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint |
                             Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
  }
  std::function<void()> willClose;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (willClose) willClose();
    QWidget::closeEvent(e);
  }
};

class CMGTooltipPanel final : public core::GestureTooltipPanel {
 public:
  explicit CMGTooltipPanel(const Rect& frame) {
    window_.setGeometry(qtRectFromScreen(frame));
    const QRect content(0, 0, window_.width(), window_.height());
    background_ = new RoundBackground(&window_);
    background_->setGeometry(content);
    view_ = new CMGTooltipPanelView(content, background_);
    window_.willClose = [this] {
      if (handler_) handler_();
    };
  }

  std::uint32_t windowNumber() const override { return static_cast<std::uint32_t>(window_.winId()); }
  bool isVisible() const override { return window_.isVisible(); }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return false; }
  int level() const override { return kHintLevel; }
  bool ignoresMouseEvents() const override { return false; }
  Rect frame() const override { return screenRectFromQt(window_.geometry()); }
  void close() override { window_.close(); }

  void setFrame(const Rect& frame) override { window_.setGeometry(qtRectFromScreen(frame)); }
  void setFrameOrigin(Point origin) override { setFrame(Rect(origin, frame().size)); }
  double alphaValue() const override { return alpha_; }
  void setAlphaValue(double alpha) override {
    alpha_ = alpha;
    window_.setWindowOpacity(alpha);
  }
  void orderFrontRegardless() override {
    // Without a compositing manager the clear corners would show black: the window is cut to its disc.
    if (platform::uiServices().translucentWindowsAvailable()) window_.clearMask();
    else window_.setMask(QRegion(0, 0, window_.width(), window_.height(), QRegion::Ellipse));
    prepareOwnPanelWindow(window_);
    window_.show();
    window_.raise();
  }
  void orderOut() override { window_.hide(); }
  std::int32_t circularDirection() const override { return view_->circularDirection(); }
  void setCircularDirection(std::int32_t code) override { view_->setCircularDirection(code); }
  void setNeedsLayout() override { view_->setNeedsLayout(); }
  double animationResizeTime(const Rect& to) const override {
    // The platform's pace: 0.2 s for every 150 points the largest edge travels.
    const Rect from = frame();
    const double travel = std::max({std::fabs(to.minX() - from.minX()), std::fabs(to.minY() - from.minY()),
                                    std::fabs(to.maxX() - from.maxX()), std::fabs(to.maxY() - from.maxY())});
    return 0.2 * travel / 150.0;
  }
  void setWillCloseHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

  CMGTooltipPanelView* view() const { return view_; }

 private:
  HintWindow window_;
  RoundBackground* background_ = nullptr;
  CMGTooltipPanelView* view_ = nullptr;
  double alpha_ = 1;
  std::function<void()> handler_;
};

}  // namespace

CircularGestureArrowhead circularGestureArrowhead(bool clockwise, double radius) {
  const double a = radius - 2.5;
  if (clockwise) {
    const QPointF tip(0.5, radius + 1);
    return {tip, tip + rotatedBy(QPointF(-a, 0), -10), tip + rotatedBy(QPointF(-(a + 1), 0), 60)};
  }
  const QPointF tip(-0.5, radius + 1);
  return {tip, tip + rotatedBy(QPointF(a, 0), 10), tip + rotatedBy(QPointF(a + 1, 0), -60)};
}

QPainterPath circularGesturePath(int code, double width) {
  QPainterPath path;
  const double r = nearestF(width * 0.25);
  const QPointF centre(width / 2, width / 2);
  if (code == 1) {
    path.addEllipse(centre, r, r);
    return path;
  }
  if (code < 2 || code > 9) return path;
  const GestureFigure& c = kGestureFigures[code - 2];
  QPainterPath figure;
  // The arc from the start angle to 90 degrees in the given sense.
  const double end = c.clockwise ? (c.start > 90 ? 90 : 90 - 360) : (c.start < 90 ? 90 : 90 + 360);
  const double step = c.clockwise ? -1 : 1;
  figure.moveTo(r * std::cos(c.start * std::numbers::pi / 180), r * std::sin(c.start * std::numbers::pi / 180));
  for (double angle = c.start + step; c.clockwise ? angle >= end : angle <= end; angle += step)
    figure.lineTo(r * std::cos(angle * std::numbers::pi / 180), r * std::sin(angle * std::numbers::pi / 180));
  const CircularGestureArrowhead head = circularGestureArrowhead(c.clockwise, r);
  figure.moveTo(head.tip);
  figure.lineTo(head.stroke1);
  figure.moveTo(head.tip);
  figure.lineTo(head.stroke2);
  QTransform transform;
  transform.translate(centre.x(), centre.y());
  transform.rotate(c.rotation);  // counter-clockwise in y-up coordinates, as the figure's angles
  return transform.map(figure);
}

CMGTooltipPanelView::CMGTooltipPanelView(const QRect& frame, QWidget* parent) : QWidget(parent) {
  setGeometry(frame);
  arrowSize_ = frame.width();
  setNeedsLayout();
}

void CMGTooltipPanelView::setCircularDirection(std::int32_t code) {
  if (code == circularDirection_) return;
  circularDirection_ = code;
  // The figure is built with y up: flip it into the view.
  const QTransform flip(1, 0, 0, -1, 0, arrowSize_);
  path_ = flip.map(circularGesturePath(code, arrowSize_));
  ++redraws_;
  update();
}

void CMGTooltipPanelView::setNeedsLayout() {
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion10_14) {
    // A subtle grey ring for either appearance; the arrow in the colour of window frame text.
    ring_ = MyMethod::systemDarkModeFlag() ? QColor(255, 255, 255, 51) : QColor(0, 0, 0, 51);
    stroke_ = palette().color(QPalette::WindowText);
  } else if (MyMethod::increaseContrastEnabled()) {
    ring_ = QColor(0, 0, 0, 102);
    stroke_ = QColor(0, 0, 0);
  } else {
    ring_ = QColor(0, 0, 0, 51);
    stroke_ = QColor(77, 77, 77);
  }
  update();
}

void CMGTooltipPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The ring: a 1-point border inside the view's bounds, rounded to a circle.
  const QRectF bounds(rect());
  const double half = std::min(bounds.width(), bounds.height()) / 2;
  p.setPen(QPen(ring_, 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), half - 0.5, half - 0.5);
  if (path_.isEmpty()) return;
  p.setPen(QPen(stroke_, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path_);
}

void CMGTooltipPanelView::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (QWidget* w = window()) w->close();
}

std::unique_ptr<core::GestureTooltipPanel> makeCMGTooltipPanel(const Rect& frame) {
  return std::make_unique<CMGTooltipPanel>(frame);
}

CMGTooltipPanelView* cmgTooltipPanelView(core::GestureTooltipPanel& panel) {
  auto* p = dynamic_cast<CMGTooltipPanel*>(&panel);
  return p ? p->view() : nullptr;
}

}  // namespace ui
