#include "ui/gesture_hint_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/screen_rects.h"

namespace ui {

using platform::Point;
using platform::Rect;

namespace {

constexpr int kHintLevel = 501;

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

CMGTooltipPanelView::CMGTooltipPanelView(const QRect& frame, QWidget* parent) : QWidget(parent) {
  setGeometry(frame);
  setNeedsLayout();
}

void CMGTooltipPanelView::setCircularDirection(std::int32_t code) {
  if (code == circularDirection_) return;
  circularDirection_ = code;
  ++redraws_;
  update();
}

void CMGTooltipPanelView::setNeedsLayout() {
  stroke_ = palette().color(QPalette::WindowText);
  update();
}

void CMGTooltipPanelView::paintEvent(QPaintEvent*) {
  if (circularDirection_ == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(width() / 2.0, height() / 2.0);
  if (circularDirection_ == 1) {
    p.setPen(Qt::NoPen);
    p.setBrush(stroke_);
    p.drawEllipse(c, 3.5, 3.5);
    return;
  }
  // Each arc starts at its own quarter; the double-turn arcs (6 to 9) reach further round.
  const std::int32_t k = circularDirection_;
  const bool clockwise = k == 2 || k == 3 || k == 6 || k == 7;
  const bool longArc = k >= 6;
  static const double kStart[10] = {0, 0, 90, 270, 90, 270, 0, 180, 0, 180};
  const double start = kStart[k];
  const double span = (longArc ? 300.0 : 200.0) * (clockwise ? -1 : 1);
  const double r = std::min(width(), height()) / 2.0 - 9;
  const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  QPainterPath arc;
  arc.arcMoveTo(box, start);
  arc.arcTo(box, start, span);
  QPen pen(stroke_, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  // The arrow-head at the end, along the tangent of the winding.
  const double end = (start + span) * M_PI / 180.0;
  const QPointF tip(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
  const double dir = clockwise ? -1 : 1;
  const QPointF tangent(-std::sin(end) * dir, -std::cos(end) * dir);
  const QPointF normal(-tangent.y(), tangent.x());
  QPainterPath head;
  head.moveTo(tip - tangent * 5 + normal * 4);
  head.lineTo(tip);
  head.lineTo(tip - tangent * 5 - normal * 4);
  p.drawPath(head);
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
