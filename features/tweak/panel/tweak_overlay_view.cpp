#include "features/tweak/panel/tweak_overlay_view.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPointer>
#include <QStyleHints>
#include <cmath>

#include "features/tweak/panel/tweak_overlay_canvas.h"

#include "core/system/system_version.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"

namespace tweak {

using platform::Point;
using platform::Rect;

namespace {

QColor rgb(int r, int g, int b, double alpha) {
  QColor c(r, g, b);
  c.setAlphaF(alpha);
  return c;
}

QColor white(double w, double alpha) {
  QColor c = QColor::fromRgbF(w, w, w);
  c.setAlphaF(alpha);
  return c;
}

}  // namespace

TweakPassColors tweakPassColors(bool dark, bool hc, bool assist, bool commandHeld) {
  TweakPassColors c;
  c.base = white(dark ? 0.4 : 0.5, hc ? 1.0 : 0.9);
  if (!assist) return c;
  if (hc && dark) {
    c.green = rgb(49, 222, 75, 1.0);
    c.orange = rgb(255, 179, 64, 1.0);
    if (commandHeld) c.blue = rgb(64, 156, 255, 1.0);
  } else if (hc) {
    c.green = rgb(0, 112, 24, 1.0);
    c.orange = rgb(173, 58, 0, 1.0);
    if (commandHeld) c.blue = rgb(0, 64, 221, 1.0);
  } else if (dark) {
    c.green = rgb(60, 225, 85, 0.9);
    c.orange = rgb(255, 169, 20, 0.9);
    if (commandHeld) c.blue = rgb(20, 142, 255, 0.9);
  } else {
    c.green = rgb(30, 195, 55, 0.9);
    c.orange = rgb(245, 139, 0, 0.9);
    if (commandHeld) c.blue = rgb(0, 112, 245, 0.9);
  }
  return c;
}

TweakCentre tweakCentre(const Rect& w, const Rect& v) {
  TweakCentre c;
  const float midX = static_cast<float>(w.minX() + w.size.width / 2);
  const float midY = static_cast<float>(w.minY() + w.size.height / 2);
  const long wv = static_cast<long>(v.size.width), hv = static_cast<long>(v.size.height);
  if (wv % 2 == 0) {
    c.centerX = std::ceil(midX);
    c.centerLineX = c.centerX - 0.5;
  } else {
    c.centerX = std::floor(midX);
    c.centerLineX = c.centerX + 0.5;
  }
  if (hv >= 0 && hv % 2 == 1) {
    c.centerY = std::ceil(midY);
    c.centerLineY = c.centerY - 0.5;
  } else {
    c.centerY = std::floor(midY);
    c.centerLineY = c.centerY + 0.5;
  }
  return c;
}

std::vector<std::pair<double, double>> tweakDashSpans(double start, double end) {
  std::vector<std::pair<double, double>> spans;
  if (!(end > start)) return spans;
  // The pattern runs from the start shifted back by the phase: a point c (c >= 0) lies on a dash
  // exactly when c mod 15 < 10.
  const double phase = static_cast<double>(static_cast<long long>(start) % 15);
  for (double on = start - phase; on < end; on += 15) {
    const double from = std::max(on, start), to = std::min(on + 10, end);
    if (to > from) spans.emplace_back(from, to);
  }
  return spans;
}

Rect tweakGuideVisibleRect(const Rect& v, int dock, bool assist) {
  Rect r = v;
  if (!assist) return r;
  // y up: the Dock at the bottom takes the lowest point.
  if (dock == 2) {
    r.origin.y += 1;
    r.size.height -= 1;
  } else if (dock == 3) {
    r.origin.x += 1;
    r.size.width -= 1;
  } else if (dock == 4) {
    r.size.width -= 1;
  }
  return r;
}

void tweakDashVertical(QPainterPath& p, double x, double from, double to) {
  for (const auto& span : tweakDashSpans(from, to)) {
    p.moveTo(x, span.first);
    p.lineTo(x, span.second);
  }
}

void tweakDashHorizontal(QPainterPath& p, double y, double from, double to) {
  for (const auto& span : tweakDashSpans(from, to)) {
    p.moveTo(span.first, y);
    p.lineTo(span.second, y);
  }
}

WOTweakPanelView::WOTweakPanelView(QWidget* parent) : ui::LayerView(parent) {
  resetParameters();
  setMouseTracking(true);
}
WOTweakPanelView::~WOTweakPanelView() = default;

void WOTweakPanelView::resetParameters() {
  gestures_.reset();
  moveRect = Rect();
  moveCountPoint = Point{0, 0};
  mouseDownFlag = mouseDragFlag = false;
  dragRect = Rect();
}

void WOTweakPanelView::updateAppearance() {
  const platform::Appearance a = platform::uiServices().appearance();
  darkModeFlag = a.dark;
  highContrastFlag = a.highContrast;
  accentColor = QColor::fromRgba(a.accentColor);
}

void WOTweakPanelView::setModifierFlags(platform::ModifierFlags flags) {
  if (flags == modifierFlags_) return;
  modifierFlags_ = flags;
  setNeedsDisplay();
}

void WOTweakPanelView::setNeedsDisplay() {
  needsPass_ = true;
  update();
}

void WOTweakPanelView::display() {
  needsPass_ = true;
  updateLayers();
}

void WOTweakPanelView::updateLayers() {
  if (!needsPass_) return;
  needsPass_ = false;
  pass();
  if (passDrawn) passDrawn();
}

void WOTweakPanelView::pass() {
  ++passes_;
  ui::Layer& root = rootLayer();
  root.removeAllSublayers();
  const double height = this->height() > 0 ? this->height() : visibleScreenRect.maxY();
  const Rect bounds(0, 0, this->width() > 0 ? this->width() : visibleScreenRect.maxX(), height);
  const TweakCanvas canvas{root, bounds.size.width, height};

  const bool commandHeld = alignmentAssistFlag && (modifierFlags_ & platform::kModifierCommand);
  TweakPassColors colors = tweakPassColors(darkModeFlag, highContrastFlag, alignmentAssistFlag, commandHeld);
  // A panel nothing composites is not seen through: its colours are drawn solid.
  if (opaqueBackground)
    for (QColor* c : {&colors.base, &colors.green, &colors.orange, &colors.blue})
      if (c->isValid()) c->setAlphaF(1.0);
  showGrid = !noMoveFlag && gridButtonOn && gridWidthArray && gridHeightArray && gridButtonOn();
  leftEdgeFlag = rightEdgeFlag = topEdgeFlag = bottomEdgeFlag = verticalCenterFlag = horizontalCenterFlag = false;
  // A background view draws nothing outside grid mode.
  if (backgroundFlag && !showGrid) return;
  gridPosition_ = GridPosition{};
  if (showGrid && drawGrid(bounds, colors.base)) return;

  const Rect w = windowRect;
  const TweakCentre centre = tweakCentre(w, visibleScreenRect);
  lastPass_ = TweakPassValues{colors, centre, commandHeld,
                              tweakGuideVisibleRect(visibleScreenRect, dockOrientation, alignmentAssistFlag)};

  // The frame outline, half a point outside the window's edges.
  {
    QPainterPath path;
    const double radius = MyMethod::roundedCornerRadius() + 0.5;
    path.addRoundedRect(QRectF(w.minX() - 0.5, w.minY() - 0.5, w.size.width + 1, w.size.height + 1), radius, radius);
    canvas.shape("windowFrame", path, colors.base, 1.0);
  }
  for (auto& list : distanceLists_) list.clear();
  if (!showGrid && alignmentAssistFlag) {
    // Lines extending the window's edges across the view, where there is room for them.
    QPainterPath edges;
    if (w.minX() > bounds.minX()) {
      edges.moveTo(w.minX() - 0.5, bounds.minY());
      edges.lineTo(w.minX() - 0.5, bounds.maxY());
    }
    if (bounds.maxX() > w.maxX()) {
      edges.moveTo(w.maxX() + 0.5, bounds.minY());
      edges.lineTo(w.maxX() + 0.5, bounds.maxY());
    }
    if (w.minY() > bounds.minY()) {
      edges.moveTo(bounds.minX(), w.minY() - 0.5);
      edges.lineTo(bounds.maxX(), w.minY() - 0.5);
    }
    if (bounds.maxY() > w.maxY()) {
      edges.moveTo(bounds.minX(), w.maxY() + 0.5);
      edges.lineTo(bounds.maxX(), w.maxY() + 0.5);
    }
    canvas.shape("edgeExtensions", edges, colors.base, 1.0);

    // Dashes through the centre outside the window (and inside it with Command held).
    QPainterPath dashes;
    if (w.minY() - 1 > bounds.minY()) tweakDashVertical(dashes, centre.centerLineX, bounds.minY(), w.minY() - 1);
    if (bounds.maxY() > w.maxY() + 1) tweakDashVertical(dashes, centre.centerLineX, w.maxY() + 1, bounds.maxY());
    if (w.minX() - 1 > bounds.minX()) tweakDashHorizontal(dashes, centre.centerLineY, bounds.minX(), w.minX() - 1);
    if (bounds.maxX() > w.maxX() + 1) tweakDashHorizontal(dashes, centre.centerLineY, w.maxX() + 1, bounds.maxX());
    canvas.shape("centerDashes", dashes, colors.base, 1.0);
    if (commandHeld) {
      QPainterPath inner;
      tweakDashVertical(inner, centre.centerLineX, w.minY(), w.maxY());
      tweakDashHorizontal(inner, centre.centerLineY, w.minX(), w.maxX() - 1);
      canvas.shape("innerCenterDashes", inner, white(darkModeFlag ? 0.4 : 0.5, highContrastFlag ? 0.6 : 0.5), 1.0);
    }
  }
  if (!showGrid) {
    drawGuides(bounds);
    drawDistanceLabels(bounds);
  }
  drawKeyHints(bounds);
  drawCoordinateLabels(bounds);
}

Point WOTweakPanelView::viewPoint(const QPointF& p) const { return Point{p.x(), height() - p.y()}; }

namespace {
int tweakViewButtons(Qt::MouseButtons b) {
  int mask = 0;
  if (b & Qt::LeftButton) mask |= ui::kLeftMouseButton;
  if (b & Qt::RightButton) mask |= ui::kRightMouseButton;
  return mask;
}
double tweakViewEventTime(const QInputEvent* e) { return static_cast<double>(e->timestamp()) / 1000.0; }
}  // namespace

void WOTweakPanelView::mousePressEvent(QMouseEvent* e) {
  const Point p = viewPoint(e->position());
  if (e->button() == Qt::RightButton) rightMouseDown(p, tweakViewButtons(e->buttons()));
  else if (e->button() == Qt::LeftButton && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
           controlClicked)
    controlMouseDown(p);
  else if (e->button() == Qt::LeftButton) gridMouseDown(p, tweakViewButtons(e->buttons()));
  e->accept();
}
void WOTweakPanelView::mouseMoveEvent(QMouseEvent* e) {
  const Point p = viewPoint(e->position());
  if ((e->buttons() & Qt::RightButton) && !(e->buttons() & Qt::LeftButton))
    rightMouseDragged(p, tweakViewEventTime(e), tweakViewButtons(e->buttons()));
  else if (e->buttons() & Qt::LeftButton) gridMouseDragged(p);
  else gridMouseMoved(p);
  e->accept();
}
void WOTweakPanelView::mouseReleaseEvent(QMouseEvent* e) {
  const Point p = viewPoint(e->position());
  if (e->button() == Qt::RightButton) rightMouseUp(p, tweakViewEventTime(e), tweakViewButtons(e->buttons()));
  else if (e->button() == Qt::LeftButton) gridMouseUp(p, tweakViewButtons(e->buttons()));
  e->accept();
}
void WOTweakPanelView::leaveEvent(QEvent* e) {
  gridMouseExited();
  ui::LayerView::leaveEvent(e);
}

void WOTweakPanelView::noteButtonEvent() { moveTimestamp_ = platform::runtime().uptime(); }

void WOTweakPanelView::controlMouseDown(Point p) {
  if (controlClicked) controlClicked(p);
}

void WOTweakPanelView::gridMouseExited() {
  if (platform::rectIsEmpty(moveRect)) return;
  moveRect = Rect();
  moveCountPoint = Point{0, 0};
  setNeedsDisplay();
}

void WOTweakPanelView::rightMouseDown(Point p, int buttons) {
  noteButtonEvent();
  gestures_.enableMouseGesture = enableMouseGesture;
  const bool inside = insideView(p);
  const bool alone = (buttons & ~ui::kRightMouseButton) == 0;
  gestures_.rightMouseDown(gesturePoint(p), inside, alone);
  mouseDownFlag = false;
  dragRect = Rect();
  // A right press ends a left drag and the hovered cell.
  if (mouseDragFlag || !platform::rectIsEmpty(moveRect)) {
    mouseDragFlag = false;
    moveRect = Rect();
    moveCountPoint = Point{0, 0};
    setNeedsDisplay();
  }
  holdFired_ = false;
  const std::uint64_t token = ++holdToken_;
  if (inside && alone && rightMouseDownReported) rightMouseDownReported(p);
  // Without gestures the press itself opens the context menu: no hold follows it.
  if (inside && alone && enableMouseGesture && rightMouseHeld) {
    const double hold = QGuiApplication::styleHints()->mousePressAndHoldInterval() / 1000.0;
    QPointer<WOTweakPanelView> self(this);
    platform::runtime().after(hold, [self, token, p] {
      // A move, a release or a later press since has made it no hold.
      if (!self || self->holdToken_ != token || !self->gestures_.rightMouseDownFlag()) return;
      self->holdFired_ = true;
      if (self->rightMouseHeld) self->rightMouseHeld(p);
    });
  }
}

void WOTweakPanelView::rightMouseDragged(Point p, double timestamp, int buttons) {
  gestures_.enableMouseGesture = enableMouseGesture;
  gestures_.rightMouseDragged(gesturePoint(p), timestamp, buttons == ui::kRightMouseButton);
}

void WOTweakPanelView::rightMouseUp(Point p, double timestamp, int buttons) {
  noteButtonEvent();
  gestures_.enableMouseGesture = enableMouseGesture;
  ++holdToken_;
  const bool click = gestures_.rightMouseUp(gesturePoint(p), timestamp, insideView(p), buttons == 0) && !holdFired_;
  holdFired_ = false;
  // Without gestures the string is not the recogniser's to clear.
  if (!enableMouseGesture) gestures_.reset();
  mouseDownFlag = false;
  dragRect = Rect();
  if (click && rightMouseUpReported) rightMouseUpReported(p);
}

void WOTweakPanelView::appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) {
  if (gestureAppended) gestureAppended(gesture, state);
}
void WOTweakPanelView::performMouseGesture(const QString& gesture, double) {
  // The action may close the overlay, which resets this view and its string.
  const QString copy = gesture;
  if (gesturePerformed) gesturePerformed(copy);
}
void WOTweakPanelView::performMouseGesture2(const QString& gesture) {
  const QString copy = gesture;
  if (gesturePerformed2) gesturePerformed2(copy);
}

void WOTweakPanelView::gridMouseDown(Point p, int buttons) {
  noteButtonEvent();
  const bool inside = insideView(p);
  gestures_.enableMouseGesture = enableMouseGesture;
  mouseDownFlag = inside && (buttons & ~ui::kLeftMouseButton) == 0;
  mouseDownPoint = mouseDownFlag ? p : Point{0, 0};
  mouseDragFlag = false;
  dragRect = Rect();
  if (inside) gestures_.leftMouseDown(gesturePoint(p), buttons);
  else gestures_.clearRightMouseDown();
}

void WOTweakPanelView::gridMouseDragged(Point p) {
  noteButtonEvent();
  gestures_.clearRightMouseDown();
  bool started = false;
  if (mouseDownFlag && (std::fabs(p.x - mouseDownPoint.x) >= 5.0 || std::fabs(p.y - mouseDownPoint.y) >= 5.0)) {
    mouseDownFlag = false;
    mouseDragFlag = true;
    started = true;
  }
  if (mouseDragFlag && showGrid && gridWidthArray && gridHeightArray) {
    const Rect before = dragRect;
    const GridSelection sel =
        gridDragSelection(mouseDownPoint, p, gridScreenRect, *gridWidthArray, *gridHeightArray, gridPadding);
    dragRect = sel.dragRect;
    dragCountRect = sel.dragCountRect;
    if (started || !(before == dragRect)) {
      moveRect = Rect();
      moveCountPoint = Point{0, 0};
      setNeedsDisplay();
    }
  }
}

void WOTweakPanelView::gridMouseUp(Point p, int buttons) {
  noteButtonEvent();
  gestures_.clearRightMouseDown();
  if (buttons == 0) {
    if (insideView(p) && mouseDownFlag && leftClicked) {
      mouseDownFlag = false;
      // The controller may close the overlay, and with it clear this view.
      leftClicked(p);
      return;
    }
    if (mouseDragFlag && showGrid && gridWidthArray && gridHeightArray) {
      const GridSelection sel =
          gridDragSelection(mouseDownPoint, p, gridScreenRect, *gridWidthArray, *gridHeightArray, gridPadding);
      dragRect = sel.dragRect;
      dragCountRect = sel.dragCountRect;
      if (!platform::rectIsEmpty(dragRect) && dragSelected) {
        mouseDragFlag = false;
        const Rect selected = dragRect;
        // The controller may close the overlay and with it clear this view.
        if (!dragSelected(selected)) mouseDragFlag = true;
      }
    }
  }
  mouseDownFlag = false;
  dragRect = Rect();
  if (mouseDragFlag) {
    mouseDragFlag = false;
    setNeedsDisplay();
  }
}

void WOTweakPanelView::gridMouseMoved(Point p) {
  if (mouseDragFlag || !showGrid || !gridWidthArray || !gridHeightArray) return;
  // Moves just after a button event are the press's own jitter.
  if (moveTimestamp_ >= 0 && platform::runtime().uptime() - moveTimestamp_ < 0.2) return;
  const Rect before = moveRect;
  const GridHover h =
      gridHover(p, gridScreenRect, *gridWidthArray, *gridHeightArray, GridHover{moveRect, moveCountPoint});
  moveRect = h.moveRect;
  moveCountPoint = h.moveCountPoint;
  if (!(before == moveRect)) setNeedsDisplay();
  // A hovered cell left alone for 3 s is no longer marked.
  const std::uint64_t token = ++moveCount_;
  QPointer<WOTweakPanelView> self(this);
  platform::runtime().after(3.0, [self, token] {
    if (!self || self->moveCount_ != token || platform::rectIsEmpty(self->moveRect) || self->mouseDownFlag ||
        !self->showGrid)
      return;
    self->moveRect = Rect();
    self->moveCountPoint = Point{0, 0};
    self->setNeedsDisplay();
  });
}

}  // namespace tweak
