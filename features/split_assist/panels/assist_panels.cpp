#include "features/split_assist/panels/assist_panels.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/drawing/window_images.h"
#include "core/localization.h"
#include "core/operations/operation_catalogue.h"
#include "features/split_assist/split_assist_texts.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "ui/snap_preview_view.h"

namespace split_assist {

namespace {

// The look all the assist's panels share, set before they show.
bool assistLight = false;

QColor assistListTint() { return assistLight ? QColor(236, 236, 240, 235) : QColor(36, 36, 40, 235); }
// The ink of titles, template images and outlines, and its faint tones over the tint.
QColor assistInk(int alpha = 255) { return assistLight ? QColor(28, 28, 32, alpha) : QColor(235, 235, 240, alpha); }
const QColor kAssistSelection(70, 140, 255);

QRectF assistFittedImageRect(const QRectF& box, const QSizeF& image) {
  if (image.isEmpty() || box.isEmpty()) return box;
  const double s = std::min(box.width() / image.width(), box.height() / image.height());
  const QSizeF fitted(image.width() * s, image.height() * s);
  return QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
                fitted.height());
}

QPainterPath assistCornerPath(const QRectF& r, std::uint32_t corners, double radius) {
  QPainterPath path;
  const double d = 2 * radius;
  if (radius <= 0) {
    path.addRect(r);
    return path;
  }
  path.moveTo(r.left() + ((corners & kAssistCornerTopLeft) ? radius : 0), r.top());
  if (corners & kAssistCornerTopRight) {
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
  } else {
    path.lineTo(r.right(), r.top());
  }
  if (corners & kAssistCornerBottomRight) {
    path.lineTo(r.right(), r.bottom() - radius);
    path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
  } else {
    path.lineTo(r.right(), r.bottom());
  }
  if (corners & kAssistCornerBottomLeft) {
    path.lineTo(r.left() + radius, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
  } else {
    path.lineTo(r.left(), r.bottom());
  }
  if (corners & kAssistCornerTopLeft) {
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
  } else {
    path.lineTo(r.left(), r.top());
  }
  path.closeSubpath();
  return path;
}

// Every panel of the assist paints each of its pixels opaque (the rounded corners cut by a shape
// where there are any): an opaque window the X server draws straight to the screen, where a
// see-through one it would first fill from what lies beneath and blend on every paint.
void paintsOpaque(ui::Panel& panel) { panel.setAttribute(Qt::WA_TranslucentBackground, false); }

std::unique_ptr<ui::Panel> makeAssistSidePanel() {
  auto panel = std::make_unique<ui::MyPanel3>(Rect(0, 0, 50, 50),
                                              ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  // The icon panel and the toolbar stand over the list and the previews.
  panel->setLevel(AssistPanels::kLevel + 2);
  panel->setHasShadow(false);
  panel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  panel->setBypassesWindowManager(true);
  // The assist is never the active window: its buttons name themselves all the same.
  panel->setAttribute(Qt::WA_AlwaysShowToolTips, true);
  paintsOpaque(*panel);
  return panel;
}

}  // namespace

void setAssistPanelsLight(bool light) { assistLight = light; }
bool assistPanelsLight() { return assistLight; }

bool assistLightAppearance(std::int64_t appearanceType, bool systemDark) {
  if (appearanceType == 2) return true;
  if (appearanceType == 1) return !systemDark;
  return false;
}

// ---------------------------------------------------------------- the list

WOAssistPanelView::WOAssistPanelView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void WOAssistPanelView::setListGeometry(int layoutType, double spacing, const Rect& scroll,
                                        const AssistItemMetrics& metrics, double screenExtent) {
  screenExtent_ = screenExtent;
  layoutType_ = layoutType;
  spacing_ = spacing;
  scroll_ = scroll;
  metrics_ = metrics;
  scrollOffset_ = std::clamp(scrollOffset_, 0.0, maxScroll());
}

void WOAssistPanelView::setCornerMask(std::uint32_t corners, double radius) {
  corners_ = corners;
  radius_ = radius;
}

double WOAssistPanelView::maxScroll() const { return strip().maxOffset(); }

AssistStrip WOAssistPanelView::strip() const {
  AssistStrip s;
  s.itemLength = layoutType_ == 0 ? metrics_.item.width : metrics_.item.height;
  s.spacing = spacing_;
  s.count = count();
  s.visibleLength = layoutType_ == 0 ? scroll_.size.width : scroll_.size.height;
  s.maxCount = std::max(1u, layoutType_ == 0 ? metrics_.horizontalMax : metrics_.verticalMax);
  return s;
}

QRectF WOAssistPanelView::leadingEdgeRect() const {
  if (edgeType_ == 0) return QRectF();
  // On a screen that is not doubled an odd inset loses a point, so the buttons keep whole pixels.
  double len = edgeType_ == 1 ? scroll_.origin.x : scroll_.origin.y;
  double d = 0;
  if (scaleFactor_ != 2.0 && static_cast<long long>(len) % 2 != 0) {
    len -= 1;
    d = 1;
  }
  const double imageHeight = metrics_.item.height - metrics_.textFieldHeight;
  if (edgeType_ == 1) return QRectF(d, scroll_.origin.y, len, imageHeight);
  return QRectF(scroll_.origin.x, d, metrics_.item.width, len);
}

QRectF WOAssistPanelView::trailingEdgeRect() const {
  const QRectF l = leadingEdgeRect();
  if (l.isEmpty()) return l;
  if (edgeType_ == 1) return QRectF(width() - l.left() - l.width(), l.top(), l.width(), l.height());
  return QRectF(l.left(), height() - l.top() - l.height(), l.width(), l.height());
}

void WOAssistPanelView::scrollFromEdge(bool leading) {
  if (scrollHeld()) return;
  // A second press while the strip still glides goes on from where the first one is heading.
  const double from = scrollTimer_ ? scrollTarget_ : scrollOffset_;
  const AssistStrip s = strip();
  if (const auto item = assistEdgeButtonItem(s, from, leading))
    glideScrollTo(assistScrollOffsetForItem(s, from, *item, false, 0), screenExtent_);
}

void WOAssistPanelView::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (event->button() == Qt::LeftButton) {
    const bool leading = leadingEdgeRect().contains(at), trailing = trailingEdgeRect().contains(at);
    if (leading || trailing) {
      scrollFromEdge(leading);
      if (pointer_.scrolled) pointer_.scrolled();
    }
    if (pointer_.leftDown) pointer_.leftDown(at, leading || trailing);
    return;
  }
  QWidget::mousePressEvent(event);
}

void WOAssistPanelView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && pointer_.leftUp) return pointer_.leftUp();
  QWidget::mouseReleaseEvent(event);
}

void WOAssistPanelView::mouseMoveEvent(QMouseEvent* event) {
  if (pointer_.moved)
    pointer_.moved(event->position(), event->buttons() & Qt::LeftButton, event->buttons() & Qt::RightButton);
  QWidget::mouseMoveEvent(event);
}

void WOAssistPanelView::leaveEvent(QEvent* event) {
  if (pointer_.moved) pointer_.moved(QPointF(-1, -1), false, false);
  QWidget::leaveEvent(event);
}

int WOAssistPanelView::itemAt(QPointF at) const {
  if (!QRectF(scroll_.origin.x, scroll_.origin.y, scroll_.size.width, scroll_.size.height).contains(at)) return -1;
  for (int i = 0; i < count(); ++i)
    if (itemFrame(i).contains(at)) return i;
  return -1;
}

QRectF WOAssistPanelView::itemFrame(int index) const {
  const double w = metrics_.item.width, h = metrics_.item.height;
  if (layoutType_ == 0)
    return QRectF(scroll_.origin.x + index * (w + spacing_) - scrollOffset_, scroll_.origin.y, w, h);
  return QRectF(scroll_.origin.x, scroll_.origin.y + index * (h + spacing_) - scrollOffset_, w, h);
}

QRectF WOAssistPanelView::shownItemFrame(int index) const {
  QRectF f = itemFrame(index);
  if (leavingIndex_ < 0 || index < leavingIndex_) return f;
  const double rest =
      (1.0 - removalProgress_) * ((layoutType_ == 0 ? metrics_.item.width : metrics_.item.height) + spacing_);
  return layoutType_ == 0 ? f.translated(rest, 0) : f.translated(0, rest);
}

void WOAssistPanelView::stopRemoval() {
  if (removalTimer_) removalTimer_->invalidate();
  removalTimer_.reset();
  leavingIndex_ = -1;
  removalProgress_ = 1;
  leaving_ = AssistListItem{};
}

void WOAssistPanelView::removeItemAnimated(int index, std::vector<AssistListItem> items, double duration,
                                           std::function<void()> done) {
  stopRemoval();
  const bool known = index >= 0 && index < count() && items.size() + 1 == items_.size();
  if (known) leaving_ = items_[static_cast<std::size_t>(index)];
  items_ = std::move(items);
  if (!known || duration <= 0) {
    update();
    if (done) done();
    return;
  }
  leavingIndex_ = index;
  removalProgress_ = 0;
  const double began = platform::runtime().uptime();
  std::weak_ptr<int> alive = alive_;
  removalTimer_ = platform::runtime().scheduleTimer(
      {1.0 / 60, true, 0.2 / 60, platform::RunLoopMode::Common},
      [this, alive, began, duration, done](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        const double progress = std::min(1.0, (platform::runtime().uptime() - began) / duration);
        removalProgress_ = MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseInOut, progress);
        update();
        if (progress < 1.0) return;
        stopRemoval();
        if (done) done();
      });
  update();
}

void WOAssistPanelView::setSelection(int index, bool center, int nextIndex) {
  stopScrollAnimation();
  selection_ = index >= 0 && index < count() ? index : -1;
  if (selection_ >= 0) scrollOffset_ = assistScrollOffsetForItem(strip(), scrollOffset_, selection_, center, nextIndex);
  update();
}

double WOAssistPanelView::assistScrollDuration(double distance, double screenExtent) {
  const double l = 0.9 * screenExtent, d = std::fabs(distance);
  if (l <= 0 || d >= l) return 0.5;
  if (d <= 0.1 * l) return 0.25;
  return 0.25 + 0.25 * (d - 0.1 * l) / (0.9 * l);
}

void WOAssistPanelView::stopScrollAnimation() {
  if (scrollTimer_) scrollTimer_->invalidate();
  scrollTimer_.reset();
}

void WOAssistPanelView::setSelectionAnimated(int index, bool center, int nextIndex, double screenExtent) {
  selection_ = index >= 0 && index < count() ? index : -1;
  screenExtent_ = screenExtent;
  update();
  if (scrollHeld()) return;
  stopScrollAnimation();
  if (selection_ >= 0)
    glideScrollTo(assistScrollOffsetForItem(strip(), scrollOffset_, selection_, center, nextIndex), screenExtent);
}

void WOAssistPanelView::glideScrollTo(double to, double screenExtent) {
  stopScrollAnimation();
  const double from = scrollOffset_;
  update();
  if (std::fabs(to - from) < 0.5) {
    scrollOffset_ = to;
    return;
  }
  const double duration = assistScrollDuration(to - from, screenExtent);
  scrollTarget_ = to;
  const double began = platform::runtime().uptime();
  std::weak_ptr<int> alive = alive_;
  scrollTimer_ = platform::runtime().scheduleTimer(
      {1.0 / 60, true, 0.2 / 60, platform::RunLoopMode::Common},
      [this, alive, from, to, began, duration](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        const double progress = std::min(1.0, (platform::runtime().uptime() - began) / duration);
        scrollOffset_ =
            from + (to - from) * MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseInOut, progress);
        if (progress >= 1.0) {
          scrollOffset_ = to;
          t.invalidate();
          scrollTimer_.reset();
        }
        update();
        if (pointer_.scrolled) pointer_.scrolled();
      });
}

Rect WOAssistPanelView::selectedItemRect() const {
  if (selection_ < 0) return Rect();
  const QRectF f = itemFrame(selection_);
  const double imageHeight = f.height() - metrics_.textFieldHeight;
  // Flipped view to the panel's bottom-left corner.
  return Rect(f.left(), height() - (f.top() + imageHeight), f.width(), imageHeight);
}

void WOAssistPanelView::paintEvent(QPaintEvent*) {
  ++paintCount_;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  p.fillPath(assistCornerPath(QRectF(rect()), corners_, radius_), assistListTint());
  p.setClipRect(QRectF(scroll_.origin.x, scroll_.origin.y, scroll_.size.width, scroll_.size.height));
  QFont font = p.font();
  font.setPixelSize(std::max(9, static_cast<int>(std::lround(metrics_.textFieldHeight * 0.7))));
  p.setFont(font);
  const QRectF strip(scroll_.origin.x, scroll_.origin.y, scroll_.size.width, scroll_.size.height);
  if (leavingIndex_ >= 0) {
    // The thumbnail just placed fades where it stood.
    const QRectF f = itemFrame(leavingIndex_);
    if (f.intersects(strip)) {
      p.save();
      p.setOpacity(1.0 - removalProgress_);
      paintItem(p, f, leaving_, false, false);
      p.restore();
    }
  }
  for (int i = 0; i < count(); ++i) {
    const QRectF f = shownItemFrame(i);
    if (!f.intersects(strip)) continue;
    paintItem(p, f, items_[static_cast<std::size_t>(i)], i == selection_, i == magnified_);
  }
  paintEdgeButtons(p);
  const QRectF line = separatorRect();
  if (!line.isEmpty()) {
    p.setClipping(false);
    p.fillRect(line, QColor(255, 255, 255, 64));
  }
}

void WOAssistPanelView::paintItem(QPainter& p, const QRectF& f, const AssistListItem& item, bool selected,
                                  bool magnified) {
  const QRectF box(f.left(), f.top(), f.width(), f.height() - metrics_.textFieldHeight);
  if (selected) {
    // The ring reaches into the blank around the strip, outside its clip.
    const double grow = std::max(2.0, metrics_.blank / 3);
    p.save();
    p.setClipping(false);
    p.setPen(QPen(kAssistSelection, 3));
    p.setBrush(QColor(kAssistSelection.red(), kAssistSelection.green(), kAssistSelection.blue(), 60));
    p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), 6, 6);
    p.restore();
  }
  QRectF image = assistFittedImageRect(box, item.image.isNull() ? QSizeF(box.size()) : QSizeF(item.image.size()));
  if (magnified) {
    // Pressed: a little nearer, about its centre.
    const QPointF c = image.center();
    image = QRectF(c.x() - image.width() * 0.53, c.y() - image.height() * 0.53, image.width() * 1.06,
                   image.height() * 1.06);
    p.save();
    p.setClipping(false);
  }
  if (item.image.isNull()) {
    p.fillRect(image, QColor(80, 80, 86));
  } else {
    // On top of a fade the thumbnail is in.
    const double opacity = p.opacity();
    p.setOpacity(opacity * (item.dimmed ? 0.5 : 1.0));
    p.drawImage(image, item.image);
    p.setOpacity(opacity);
  }
  if (magnified) p.restore();
  if (metrics_.textFieldHeight > 0) {
    const QRectF titleRect(f.left(), box.bottom(), f.width(), metrics_.textFieldHeight);
    p.setPen(assistInk());
    p.drawText(titleRect, Qt::AlignCenter,
               p.fontMetrics().elidedText(item.title, Qt::ElideRight, static_cast<int>(f.width())));
  }
}

QRectF WOAssistPanelView::separatorRect() const {
  const double w = width(), h = height();
  // Halves stay only on a doubled screen.
  const auto f = [this](double v) { return scaleFactor_ == 2.0 ? v : std::floor(static_cast<float>(v)); };
  const AssistInsets& in = insets_;
  switch (snapEdge_) {
    case 1: return QRectF(w - f((in.right + 1) * 0.5), in.top, 1, h - in.bottom - in.top);
    case 2: return QRectF(f((in.left - 1) * 0.5), in.top, 1, h - in.bottom - in.top);
    case 3: return QRectF(in.left, f((in.top + 1) * 0.5) - 1, w - in.left - in.right, 1);
    case 4: return QRectF(in.left, h - f((in.bottom - 1) * 0.5) - 1, w - in.left - in.right, 1);
    default: return QRectF();
  }
}

void WOAssistPanelView::paintEdgeButtons(QPainter& p) {
  const AssistEdgeArrows arrows = edgeArrows();
  if (!arrows.scrolls) return;
  p.setClipping(false);
  for (const bool leading : {true, false}) {
    const QRectF r = leading ? leadingEdgeRect() : trailingEdgeRect();
    const bool arrow = leading ? arrows.leading : arrows.trailing;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, arrow ? 40 : 15));
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
    if (!arrow) continue;
    // A chevron pointing out of the strip.
    const QPointF c = r.center();
    const double a = std::min(r.width(), r.height()) * 0.25;
    QPolygonF chevron;
    if (edgeType_ == 1) {
      const double dir = leading ? -1 : 1;
      chevron << QPointF(c.x() - dir * a / 2, c.y() - a) << QPointF(c.x() + dir * a / 2, c.y())
              << QPointF(c.x() - dir * a / 2, c.y() + a);
    } else {
      const double dir = leading ? -1 : 1;
      chevron << QPointF(c.x() - a, c.y() - dir * a / 2) << QPointF(c.x(), c.y() + dir * a / 2)
              << QPointF(c.x() + a, c.y() - dir * a / 2);
    }
    p.setPen(QPen(QColor(235, 235, 240), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(chevron);
  }
}

void WOAssistPanelView::wheelEvent(QWheelEvent* event) {
  const QPoint d = event->angleDelta();
  const double step = (d.y() != 0 ? -d.y() : -d.x()) / 120.0 * 40;
  event->accept();
  if (scrollHeld()) return;
  stopScrollAnimation();
  scrollOffset_ = std::clamp(scrollOffset_ + step, 0.0, maxScroll());
  update();
  event->accept();
  if (pointer_.scrolled) pointer_.scrolled();
}

// ---------------------------------------------------------------- icon, toolbar and preview

namespace {

// A template (black in its shape on transparency) in the panels' ink.
QImage assistTintedTemplate(const QImage& image) {
  if (image.isNull()) return image;
  QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  tinted.setDevicePixelRatio(image.devicePixelRatio());
  QPainter p(&tinted);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRect(QPoint(0, 0), tinted.size()), assistInk());
  return tinted;
}

// An image drawn at its own size, centred in `box`.
void assistDrawCentred(QPainter& p, const QRectF& box, const QImage& image) {
  const QSizeF size = image.deviceIndependentSize();
  p.drawImage(
      QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height()),
      assistTintedTemplate(image));
}

// A window outline with its title strip: the choice of a placement that only brings forward.
void assistDrawFrameGlyph(QPainter& p, const QRectF& box) {
  const QRectF frame(box.center().x() - 7, box.center().y() - 5.5, 14, 11);
  p.setPen(QPen(assistInk(), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 1.5, 1.5);
  p.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 2.5), assistInk());
}

// A double arrow across (`horizontal`) or along the button between two bars: the alternative size.
void assistDrawSizeGlyph(QPainter& p, const QRectF& box, bool horizontal) {
  p.save();
  p.translate(box.center());
  if (!horizontal) p.rotate(90);
  p.setPen(QPen(assistInk(), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(-6.5, -5), QPointF(-6.5, 5));
  p.drawLine(QPointF(6.5, -5), QPointF(6.5, 5));
  p.drawLine(QPointF(-4.5, 0), QPointF(4.5, 0));
  p.drawPolyline(QPolygonF{QPointF(-2.5, -2.5), QPointF(-4.5, 0), QPointF(-2.5, 2.5)});
  p.drawPolyline(QPolygonF{QPointF(2.5, -2.5), QPointF(4.5, 0), QPointF(2.5, 2.5)});
  p.restore();
}

// An arrow towards the screen side of area code `edge` (1 left, 2 right, 3 top, 4 bottom).
void assistDrawEdgeArrow(QPainter& p, const QRectF& box, int edge) {
  if (edge < 1 || edge > 4) return;
  p.save();
  p.translate(box.center());
  p.rotate(edge == 1 ? 180 : edge == 3 ? -90 : edge == 4 ? 90 : 0);
  p.setPen(QPen(assistInk(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(-5, 0), QPointF(4.5, 0));
  p.drawPolyline(QPolygonF{QPointF(0.5, -4), QPointF(4.5, 0), QPointF(0.5, 4)});
  p.restore();
}

QRectF assistQRect(const Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }

// A button's face: filled when on, outlined while the pointer is over it.
void assistDrawButtonFace(QPainter& p, const QRectF& r, bool on, bool hovered, bool choice) {
  p.setPen(Qt::NoPen);
  if (on) {
    p.setBrush(choice ? kAssistSelection : assistInk(46));
    p.drawRoundedRect(r, 4, 4);
  }
  if (hovered) {
    p.setPen(QPen(assistInk(110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
}

bool assistShowTooltip(QWidget* view, QEvent* event, const QString& tip, const QRectF& area) {
  auto* help = static_cast<QHelpEvent*>(event);
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), tip, view, area.toAlignedRect());
  return true;
}

}  // namespace

WOAssistIconPanelView::WOAssistIconPanelView(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

QString WOAssistIconPanelView::nextTooltipForEdge(int edge) {
  switch (edge) {
    case 1: return QString::fromStdString(core::localizedString(texts::kLeftEdgeTooltip));
    case 2: return QString::fromStdString(core::localizedString(texts::kRightEdgeTooltip));
    case 3: return QString::fromStdString(core::localizedString(texts::kTopEdgeTooltip));
    case 4: return QString::fromStdString(core::localizedString(texts::kBottomEdgeTooltip));
    default: return QString();
  }
}

void WOAssistIconPanelView::initializeNextButton(int e1, int e2, int e3) {
  std::vector<int> edges;
  for (const int e : {e1, e2, e3}) {
    if (e == 0) break;
    edges.push_back(e);
  }
  // Buttons that stay keep their place; a new one waits outside the view for its origin.
  next_.resize(edges.size(), NextButton{QRectF(-100, -100, kAssistNextButtonSize, kAssistNextButtonSize), 0, {}});
  for (std::size_t i = 0; i < edges.size(); ++i) {
    next_[i].edge = edges[i];
    next_[i].tooltip = nextTooltipForEdge(edges[i]);
  }
  hovered_ = -2;
  update();
}

void WOAssistIconPanelView::updateNextButtonOrigin(Size panel) {
  if (next_.empty()) return;
  const std::vector<Point> origins =
      assistNextButtonOrigins(layoutType_, static_cast<int>(next_.size()), panel, iconOffset_, scaleFactor_);
  for (std::size_t i = 0; i < next_.size() && i < origins.size(); ++i)
    next_[i].frame = QRectF(origins[i].x, origins[i].y, kAssistNextButtonSize, kAssistNextButtonSize);
  update();
}

void WOAssistIconPanelView::updateIconFrame() {
  std::optional<Rect> next1;
  if (!next_.empty()) {
    const QRectF& f = next_.front().frame;
    next1 = Rect(f.x(), f.y(), f.width(), f.height());
  }
  const AssistIconFrame frame = assistIconFrame(layoutType_, Size{double(width()), double(height())}, iconOffset_,
                                                iconSize_, iconBlank_, scaleFactor_, next1);
  iconButton_ = assistQRect(frame.button);
  iconImage_ = assistQRect(frame.image);
  update();
}

int WOAssistIconPanelView::nextButtonAt(const QPointF& at) const {
  for (std::size_t i = 0; i < next_.size(); ++i)
    if (next_[i].frame.contains(at)) return static_cast<int>(i);
  return iconButton_.contains(at) ? -1 : -2;
}

bool WOAssistIconPanelView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const int i = nextButtonAt(static_cast<QHelpEvent*>(event)->pos());
    return i >= 0 ? assistShowTooltip(this, event, next_[static_cast<std::size_t>(i)].tooltip,
                                      next_[static_cast<std::size_t>(i)].frame)
                  : assistShowTooltip(this, event, QString(), QRectF());
  }
  return QWidget::event(event);
}

void WOAssistIconPanelView::mouseMoveEvent(QMouseEvent* event) {
  const int at = nextButtonAt(event->position());
  if (at != hovered_) {
    hovered_ = at;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void WOAssistIconPanelView::leaveEvent(QEvent* event) {
  hovered_ = -2;
  update();
  QWidget::leaveEvent(event);
}

void WOAssistIconPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  p.fillPath(assistCornerPath(QRectF(rect()), kAssistCornersAll, 8), assistListTint());
  const QRectF button = iconButton_.isEmpty() ? QRectF(rect()) : iconButton_;
  const QRectF box = iconButton_.isEmpty()
                         ? QRectF((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_)
                         : iconImage_.translated(button.topLeft());
  if (!icon_.isNull()) {
    p.drawImage(box, icon_);
  } else {
    p.setBrush(QColor(110, 110, 120));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, iconSize_ / 5, iconSize_ / 5);
  }
  for (std::size_t i = 0; i < next_.size(); ++i) {
    const NextButton& b = next_[i];
    assistDrawButtonFace(p, b.frame, false, hovered_ == static_cast<int>(i), false);
    assistDrawEdgeArrow(p, b.frame, b.edge);
  }
}

void WOAssistIconPanelView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !activated_) return;
  const QPointF at = event->position();
  for (const NextButton& b : next_)
    if (b.frame.contains(at)) return activated_(b.edge);
  if (rect().contains(at.toPoint())) activated_(-1);
}

WOAssistToolbarPanelView::WOAssistToolbarPanelView(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void WOAssistToolbarPanelView::initialize(int layoutType, std::vector<int> edges, int selectedEdge, int assistType,
                                          bool altWidth, bool altHeight) {
  layoutType_ = layoutType;
  assistType_ = assistType;
  ++assistTypeCount_;
  frames_ = assistToolbarFrames(layoutType, static_cast<int>(edges.size()));
  choices_.clear();
  altWidth_.reset();
  altHeight_.reset();
  hovered_ = -1;
  if (!edges.empty()) {
    altWidth_ = Button{assistQRect(frames_.altWidth), 0, !altWidth,
                       QString::fromStdString(core::localizedString(texts::kAltWidthTooltip)), QImage()};
    altHeight_ = Button{assistQRect(frames_.altHeight), 0, !altHeight,
                        QString::fromStdString(core::localizedString(texts::kAltHeightTooltip)), QImage()};
    for (std::size_t i = 0; i < edges.size(); ++i)
      choices_.push_back(Button{assistQRect(frames_.choices[i]), edges[i], edges[i] == selectedEdge, {}, {}});
  }
  refreshChoiceImages();
}

void WOAssistToolbarPanelView::updateOppositeSelection(int selectedEdge, bool altWidth, bool altHeight) {
  for (Button& b : choices_) b.on = b.tag == selectedEdge;
  if (altWidth_) altWidth_->on = !altWidth;
  if (altHeight_) altHeight_->on = !altHeight;
  update();
}

void WOAssistToolbarPanelView::setAssistType(int type) {
  if (type != assistType_) {
    assistType_ = type;
    refreshChoiceImages();
  }
  ++assistTypeCount_;
}

void WOAssistToolbarPanelView::refreshChoiceImages() {
  for (Button& b : choices_) {
    // Bringing forward places nothing: every choice shows the plain window frame, untitled.
    if (assistType_ == 3) {
      b.image = QImage();
      b.tooltip.clear();
      continue;
    }
    const std::int64_t tag = assistToolbarOperationTag(b.tag, assistType_);
    b.image = MyMethod::windowOperationIcon(tag);
    b.tooltip = QString::fromStdString(MyMethod::windowOperationTitle(tag));
  }
  update();
}

QRectF WOAssistToolbarPanelView::separatorRect() const {
  return choices_.empty() ? QRectF() : assistQRect(frames_.separator);
}

int WOAssistToolbarPanelView::selected() const {
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].on) return static_cast<int>(i);
  return -1;
}

int WOAssistToolbarPanelView::buttonAt(const QPointF& at) const {
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].frame.contains(at)) return static_cast<int>(i);
  return -1;
}

int WOAssistToolbarPanelView::hoveredAt(const QPointF& at) const {
  if (altWidth_ && altWidth_->frame.contains(at)) return -3;
  if (altHeight_ && altHeight_->frame.contains(at)) return -4;
  return buttonAt(at);
}

bool WOAssistToolbarPanelView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const int i = hoveredAt(static_cast<QHelpEvent*>(event)->pos());
    const Button* b = i == -3 ? &*altWidth_ : i == -4 ? &*altHeight_ : i >= 0 ? &choices_[std::size_t(i)] : nullptr;
    return b ? assistShowTooltip(this, event, b->tooltip, b->frame)
             : assistShowTooltip(this, event, QString(), QRectF());
  }
  return QWidget::event(event);
}

void WOAssistToolbarPanelView::mouseMoveEvent(QMouseEvent* event) {
  const int at = hoveredAt(event->position());
  if (at != hovered_) {
    hovered_ = at;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void WOAssistToolbarPanelView::leaveEvent(QEvent* event) {
  hovered_ = -1;
  update();
  QWidget::leaveEvent(event);
}

void WOAssistToolbarPanelView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int i = hoveredAt(event->position());
  if (i >= 0) {
    if (chosen_) chosen_(i);
    return;
  }
  if (i != -3 && i != -4) return;
  const bool width = i == -3;
  Button& toggle = width ? *altWidth_ : *altHeight_;
  toggle.on = !toggle.on;
  update();
  if (altPushed_ && altPushed_(width)) return;
  // Refused: the toggle shows its old state again.
  std::optional<Button>& again = width ? altWidth_ : altHeight_;
  if (again) again->on = !again->on;
  update();
  platform::uiServices().beep();
}

void WOAssistToolbarPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  p.fillPath(assistCornerPath(QRectF(rect()), kAssistCornersAll, 8), assistListTint());
  if (choices_.empty()) return;
  for (const int which : {-3, -4}) {
    const Button& b = which == -3 ? *altWidth_ : *altHeight_;
    assistDrawButtonFace(p, b.frame, b.on, hovered_ == which, false);
    assistDrawSizeGlyph(p, b.frame, which == -3);
  }
  p.fillRect(separatorRect(), QColor(255, 255, 255, 64));
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    const Button& b = choices_[i];
    assistDrawButtonFace(p, b.frame, b.on, hovered_ == static_cast<int>(i), true);
    if (b.image.isNull()) assistDrawFrameGlyph(p, b.frame);
    else assistDrawCentred(p, b.frame, b.image);
  }
}

void WOAssistOppositeSidePanelView::initializeImage(const QImage& preview, const QString& title,
                                                    std::int32_t windowNumber, bool noImage) {
  preview_ = preview;
  title_ = title;
  windowNumber_ = windowNumber;
  noImage_ = noImage;
  update();
}

QRectF WOAssistOppositeSidePanelView::imageRect(const QSizeF& window) const {
  // The shadow's room, then the blank the picture keeps from the area's edges.
  const double h = 8, blank = 16;
  const QRectF inner = QRectF(rect()).adjusted(h, h, -h, -h);
  if (magnified_) return inner;
  const double titleRoom = title_.isEmpty() ? 0 : 27;
  const QRectF box = inner.adjusted(blank, blank, -blank, -blank - titleRoom);
  if (box.width() < 64 || box.height() < 64 || window.isEmpty()) return QRectF(box.center(), QSizeF(0, 0));
  // Fitted in its shape, never drawn larger than the window itself.
  double w = window.width(), ht = window.height();
  if (w > box.width() || ht > box.height()) {
    const double s = std::min(box.width() / w, box.height() / ht);
    w *= s;
    ht *= s;
  }
  w = std::ceil(static_cast<float>(w));
  ht = std::ceil(static_cast<float>(ht));
  return QRectF(std::floor(static_cast<float>(box.center().x() - w / 2)),
                std::ceil(static_cast<float>(box.center().y() - ht / 2)), w, ht);
}

void WOAssistOppositeSidePanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.fillRect(rect(), Qt::black);
  p.fillPath(assistCornerPath(QRectF(rect()).adjusted(1, 1, -1, -1), kAssistCornersAll, 12), QColor(50, 60, 80, 200));
  p.setPen(QPen(kAssistSelection, 2));
  p.drawPath(assistCornerPath(QRectF(rect()).adjusted(1, 1, -1, -1), kAssistCornersAll, 12));
  if (!label_.isEmpty() && !magnified_) {
    // The operation's name on a pill at the top, its resizable mark before it.
    QFont font = p.font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    p.setFont(font);
    const QImage badge = ui::SnapPreviewView::resizableBadge(resizable_, QColor(235, 235, 240));
    const QSizeF badgeSize = badge.deviceIndependentSize();
    const double textWidth = p.fontMetrics().horizontalAdvance(label_);
    const double w = std::min(width() - 16.0, textWidth + badgeSize.width() + 30), h = 24;
    const QRectF pill((width() - w) / 2, 12, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(pill, h / 2, h / 2);
    p.drawImage(
        QRectF(pill.left() + 10, pill.center().y() - badgeSize.height() / 2, badgeSize.width(), badgeSize.height()),
        badge);
    p.setPen(QColor(235, 235, 240));
    p.drawText(pill.adjusted(badgeSize.width() + 16, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(label_, Qt::ElideRight, static_cast<int>(w - badgeSize.width() - 26)));
  }
  if (noImage_ || preview_.isNull()) return;
  const QRectF image = imageRect(QSizeF(preview_.size()) / std::max(1.0, preview_.devicePixelRatio()));
  if (image.isEmpty()) return;
  const double radius = 5;
  // A soft shadow under the picture.
  p.setPen(Qt::NoPen);
  for (int i = 4; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 18));
    p.drawRoundedRect(image.adjusted(-i, -i + 2, i, i + 2), radius + i, radius + i);
  }
  QPainterPath clip;
  clip.addRoundedRect(image, radius, radius);
  p.save();
  p.setClipPath(clip);
  const QSizeF own = QSizeF(preview_.size()) / std::max(1.0, preview_.devicePixelRatio());
  const bool stretched =
      magnified_ && (std::fabs(own.width() - image.width()) >= 1 || std::fabs(own.height() - image.height()) >= 1);
  if (stretched) {
    // Stretched beyond its own size it is drawn soft: through a small copy, smoothly enlarged.
    const QImage soft = preview_.scaled(std::max(1, preview_.width() / 8), std::max(1, preview_.height() / 8),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(image, soft);
  } else {
    p.drawImage(image, preview_);
  }
  p.restore();
  // The frame a dark look gives it and the rim around it.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 51), 1));
  p.drawRoundedRect(image.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.setPen(QPen(QColor(0, 0, 0, 64), 1));
  p.drawRoundedRect(image.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 1, radius + 1);
  if (!title_.isEmpty() && !magnified_) {
    QFont font = p.font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    p.setFont(font);
    p.setPen(Qt::white);
    const QRectF t(8, image.bottom() + 8, width() - 16, 19);
    p.drawText(t, Qt::AlignCenter, p.fontMetrics().elidedText(title_, Qt::ElideRight, static_cast<int>(t.width())));
  }
}

// ---------------------------------------------------------------- the panels

AssistPanels::AssistPanels() {
  list_ = std::make_unique<ui::MyPanel>(Rect(0, 0, 100, 100), ui::kWindowStyleMaskBorderless);
  list_->setLevel(kLevel + 1);
  list_->setHasShadow(false);
  list_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  list_->setHidesOnDeactivate(false);
  list_->setBypassesWindowManager(true);
  paintsOpaque(*list_);
  listView_ = new WOAssistPanelView(list_.get());
  icon_ = makeAssistSidePanel();
  iconView_ = new WOAssistIconPanelView(icon_.get());
  toolbar_ = makeAssistSidePanel();
  toolbarView_ = new WOAssistToolbarPanelView(toolbar_.get());
  opposite_ = makeAssistSidePanel();
  // Under the list, so that a toolbar reaching into the free area stays over the preview.
  opposite_->setLevel(kLevel - 1);
  opposite_->setIgnoresMouseEvents(true);
  oppositeView_ = new WOAssistOppositeSidePanelView(opposite_.get());
}

AssistPanels::~AssistPanels() = default;

AssistOtherAreaPanel::~AssistOtherAreaPanel() = default;

void AssistPanels::place(ui::Panel& panel, QWidget& view, const Rect& frame) {
  panel.setFrame(frame);
  view.setGeometry(QRect(QPoint(0, 0), panel.size()));
}

void AssistPanels::roundList(std::uint32_t corners, double radius) {
  listView_->setCornerMask(corners, radius);
  const QPainterPath path = assistCornerPath(QRectF(QPointF(0, 0), QSizeF(list_->size())), corners, radius);
  list_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool AssistPanels::anyVisible() const {
  return list_->isVisible() || icon_->isVisible() || toolbar_->isVisible() || opposite_->isVisible();
}

void AssistPanels::orderOutAll(bool keepOpposite) {
  for (ui::Panel* p : {list_.get(), icon_.get(), toolbar_.get()})
    if (p->isVisible()) p->orderOut();
  if (!keepOpposite) {
    if (opposite_->isVisible()) opposite_->orderOut();
    oppositeView_->resetImage();
  }
  listView_->setItems({});
  listView_->setMagnified(-1);
  oppositeView_->setMagnified(false);
}

void AssistPanels::readyPreviewStore() { opposite_->readyBackingStore(); }

void AssistPanels::releaseBackingStores() {
  for (ui::Panel* p : {list_.get(), icon_.get(), toolbar_.get(), opposite_.get()})
    if (!p->isVisible()) p->releaseBackingStore();
}

}  // namespace split_assist
