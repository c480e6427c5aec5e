#include "features/hot_corners/strip/strip_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui_services.h"
#include "ui/panels.h"
#include "ui/thumbnail_item_view.h"

namespace hot_corners {

namespace {

bool leftCorner(std::int32_t c) { return c == 1 || c == 2; }
bool bottomCorner(std::int32_t c) { return c == 2 || c == 3; }

QColor grey(double white, double alpha) {
  const int v = static_cast<int>(std::lround(white * 255));
  return QColor(v, v, v, static_cast<int>(std::lround(alpha * 255)));
}

// Opacity for normal and high contrast.
double contrast(double normal, double high) { return ui::ThumbnailItemView::highContrastFlag() ? high : normal; }

float roundHalfAway(double v) { return std::round(static_cast<float>(v)); }

}  // namespace

// ---------------------------------------------------------------- the background view

HCCycleWindowsPanelView::HCCycleWindowsPanelView(QWidget* parent) : ui::LayerView(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  offCornerDash_ = ui::Layer::make(ui::LayerKind::Plain, "offCorner");
  offCornerDash_->setCornerRadius(1);
  offCornerDash_->setHidden(true);
  close_ = ui::Layer::make(ui::LayerKind::Shape, "close");
  close_->setFrame(QRectF(0, 0, 6, 6));
  close_->setFillColor(Qt::transparent);
  close_->setHidden(true);
  corner_ = ui::Layer::make(ui::LayerKind::Shape, "corner");
  border_ = ui::Layer::make(ui::LayerKind::Plain, "border");
  border_->setCornerRadius(0.5);
  border_->setHidden(mouseOnCorner_);
  for (const auto& l : {offCornerDash_, close_, corner_, border_}) rootLayer().addSublayer(l);
  updateClosePath();
}

void HCCycleWindowsPanelView::setMouseOnCorner(bool on) {
  if (on == mouseOnCorner_) return;
  mouseOnCorner_ = on;
  border_->setHidden(on);
  update();
}

void HCCycleWindowsPanelView::setOffCorner(bool off) {
  if (off == offCorner_) return;
  offCorner_ = off;
  offCornerDash_->setHidden(!off);
}

void HCCycleWindowsPanelView::setIsRightMouseDown(bool down) {
  if (down == rightMouseDown_) return;
  rightMouseDown_ = down;
  update();
}

void HCCycleWindowsPanelView::setShouldClose(bool close) {
  if (close == shouldClose_) return;
  shouldClose_ = close;
  close_->setHidden(!close);
  updateOffCornerMask();
}

void HCCycleWindowsPanelView::setIsSpaceChange(bool spaceChange) {
  if (spaceChange == spaceChange_) return;
  spaceChange_ = spaceChange;
  updateClosePath();
}

void HCCycleWindowsPanelView::resetParameters() {
  cornerType_ = layoutType_ = edgeType_ = 0;
  edge_ = edgePressed_ = leading_ = leadingPressed_ = trailing_ = trailingPressed_ = QImage();
  edgeSize_ = platform::Size{};
}

void HCCycleWindowsPanelView::resizeEvent(QResizeEvent* event) {
  ui::LayerView::resizeEvent(event);
  layoutLayers();
}

void HCCycleWindowsPanelView::layoutLayers() {
  const QRectF V(0, 0, width(), height());
  const bool vertical = layoutType_ != 0, left = leftCorner(cornerType_), bottom = bottomCorner(cornerType_);
  const double L = cornerLength();
  auto half = [this](double v) { return scaleFactor_ == 2.0 ? v / 2 : std::floor(static_cast<float>(v / 2)); };
  QRectF corner;
  if (!vertical) corner = QRectF(left ? V.left() : V.right() - L, bottom ? V.bottom() - 15 : V.top(), L, 15);
  else corner = QRectF(left ? V.left() : V.right() - 15, bottom ? V.bottom() - L : V.top(), 15, L);
  corner_->setFrame(corner);
  if (!vertical) {
    close_->setFrame(
        QRectF(left ? V.left() + 2 : V.right() - 8, bottom ? corner.top() - 9 : corner.bottom() + 3, 6, 6));
    offCornerDash_->setFrame(
        QRectF(left ? V.left() + 4 : V.right() - 6, bottom ? corner.top() - 27 : corner.bottom() + 3, 2, 24));
    const double y = bottom ? V.top() + half(insets_.bottom - 1) : V.bottom() - half(insets_.top + 1);
    border_->setFrame(QRectF(V.left() + insets_.left, y, V.width() - insets_.left - insets_.right, 1));
  } else {
    close_->setFrame(
        QRectF(left ? corner.right() + 3 : corner.left() - 9, bottom ? V.bottom() - 8 : V.top() + 2, 6, 6));
    offCornerDash_->setFrame(
        QRectF(left ? corner.right() + 3 : corner.left() - 27, bottom ? V.bottom() - 6 : V.top() + 4, 24, 2));
    const double x = left ? V.right() - half(insets_.right + 1) : V.left() + half(insets_.left - 1);
    border_->setFrame(QRectF(x, V.top() + insets_.bottom, 1, V.height() - insets_.bottom - insets_.top));
  }
  updateCornerPath();
  updateClosePath();
  updateOffCornerMask();
  update();
}

void HCCycleWindowsPanelView::updateCornerPath() {
  // The triangle's legs are 15 points; a 3-point bar runs on along the strip's side.
  const QRectF b = corner_->bounds();
  const bool vertical = layoutType_ != 0;
  QPointF C, A, P;
  switch (cornerType_) {
    case 1:
      C = b.topLeft(), A = vertical ? QPointF(0, 1) : QPointF(1, 0), P = vertical ? QPointF(1, 0) : QPointF(0, 1);
      break;
    case 2:
      C = b.bottomLeft(), A = vertical ? QPointF(0, -1) : QPointF(1, 0), P = vertical ? QPointF(1, 0) : QPointF(0, -1);
      break;
    case 3:
      C = b.bottomRight(), A = vertical ? QPointF(0, -1) : QPointF(-1, 0),
      P = vertical ? QPointF(-1, 0) : QPointF(0, -1);
      break;
    default:
      C = b.topRight(), A = vertical ? QPointF(0, 1) : QPointF(-1, 0), P = vertical ? QPointF(-1, 0) : QPointF(0, 1);
      break;
  }
  const double length = vertical ? b.height() : b.width();
  const QPointF E = C + A * length;
  QPainterPath path(C);
  path.lineTo(C + A * 15);
  path.lineTo(C + P * 15);
  path.lineTo(C);
  path.lineTo(E);
  path.quadTo(E + P * 3, E - A * 3 + P * 3);
  path.lineTo(C + P * 3);
  path.closeSubpath();
  corner_->setPath(path);
}

void HCCycleWindowsPanelView::updateClosePath() {
  const QRectF r = close_->bounds().adjusted(1, 1, -1, -1);
  QPainterPath path;
  if (spaceChange_) {
    path.addRoundedRect(r, 0.25 * r.width(), 0.25 * r.height());
  } else {
    path.moveTo(r.topLeft());
    path.lineTo(r.bottomRight());
    path.moveTo(r.topRight());
    path.lineTo(r.bottomLeft());
  }
  close_->setPath(path);
}

void HCCycleWindowsPanelView::updateOffCornerMask() {
  // While the close mark shows, the 8 points of the dash next to it are left out.
  if (offCornerMask_) {
    offCornerMask_->removeFromSuperlayer();
    offCornerMask_.reset();
  }
  offCornerDash_->setMasksToBounds(false);
  if (!shouldClose_) return;
  const bool vertical = layoutType_ != 0;
  QRectF keep;
  if (vertical) keep = leftCorner(cornerType_) ? QRectF(8, 0, 16, 2) : QRectF(0, 0, 16, 2);
  else keep = bottomCorner(cornerType_) ? QRectF(0, 0, 2, 16) : QRectF(0, 8, 2, 16);
  offCornerMask_ = ui::Layer::make(ui::LayerKind::Plain, "offCornerMask");
  offCornerMask_->setFrame(keep);
  offCornerDash_->addSublayer(offCornerMask_);
}

void HCCycleWindowsPanelView::updateLayers() {
  const int type = ui::ThumbnailItemView::appearanceType();
  const bool dark = ui::ThumbnailItemView::darkModeFlag();
  QColor fill;
  if (mouseOnCorner_ && rightMouseDown_) {
    fill = palette().color(QPalette::Highlight);
  } else {
    const double on = mouseOnCorner_ ? 1 : 0.5;
    switch (type) {
      case 1: fill = grey(dark ? 1 : 0, contrast(0.6, 0.9) * on); break;
      case 2: fill = grey(0, contrast(0.6, 0.9) * on); break;
      case 3: fill = grey(1, contrast(0.6, 0.9) * on); break;
      default: fill = grey(1, mouseOnCorner_ ? contrast(0.7, 1.0) : contrast(0.35, 0.5)); break;
    }
  }
  corner_->setFillColor(fill);
  close_->setStroke(fill, 2);
  // The dash's mask shows as the kept part: it takes the colour, the dash itself none then.
  offCornerDash_->setBackgroundColor(offCornerMask_ ? Qt::transparent : fill);
  if (offCornerMask_) offCornerMask_->setBackgroundColor(fill);
  QColor line;
  switch (type) {
    case 1: line = dark ? grey(1, contrast(0.3, 0.6)) : grey(0, contrast(0.225, 0.45)); break;
    case 2: line = grey(0, contrast(0.225, 0.45)); break;
    case 3: line = grey(1, contrast(0.3, 0.6)); break;
    default: line = grey(1, contrast(0.375, 0.6)); break;
  }
  border_->setBackgroundColor(line);
}

QColor HCCycleWindowsPanelView::edgeColor() const {
  const int type = ui::ThumbnailItemView::appearanceType();
  const bool dark = ui::ThumbnailItemView::darkModeFlag();
  if ((type == 1 && dark) || type == 3) return grey(0.8, contrast(0.6, 0.9));
  if (type == 1 || type == 2) return grey(0.2, contrast(0.45, 0.675));
  return grey(0.8, contrast(0.8, 1.0));
}

QColor HCCycleWindowsPanelView::edgePressedColor() const {
  const int type = ui::ThumbnailItemView::appearanceType();
  const bool dark = ui::ThumbnailItemView::darkModeFlag();
  if ((type == 1 && dark) || type == 3) return grey(1, contrast(0.6, 0.9));
  if (type == 1 || type == 2) return grey(0, contrast(0.45, 0.675));
  return grey(dark ? 1 : 0.6, contrast(0.8, 1.0));
}

QImage HCCycleWindowsPanelView::makeEdgeImage(platform::Size size, double blank, int shape, bool pressed) const {
  // shape 0 the plain line, 1 toward the start, 2 toward the end. Drawn in the image's own space
  // (origin top left here; the chevrons are symmetric about the middle, so only up and down swap).
  const double scale = std::max(1.0, scaleFactor_);
  QImage image(QSize(std::max(1, static_cast<int>(std::ceil(size.width * scale))),
                     std::max(1, static_cast<int>(std::ceil(size.height * scale)))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(pressed ? edgePressedColor() : edgeColor(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  const double w = size.width, h = size.height, mx = w / 2, my = h / 2, i = roundHalfAway(0.8 * blank);
  QPainterPath path;
  if (edgeType_ == 1) {
    const double s = roundHalfAway(0.28 * h);
    if (shape == 0) {
      const double r = roundHalfAway(0.3 * h);
      path.moveTo(mx, my - r);
      path.lineTo(mx, my + r);
    } else if (shape == 1) {
      path.moveTo(w - i, my - s);
      path.lineTo(i, my);
      path.lineTo(w - i, my + s);
    } else {
      path.moveTo(i, my - s);
      path.lineTo(w - i, my);
      path.lineTo(i, my + s);
    }
  } else {
    const double s = roundHalfAway(0.28 * w);
    if (shape == 0) {
      const double r = roundHalfAway(0.3 * w);
      path.moveTo(mx - r, my);
      path.lineTo(mx + r, my);
    } else if (shape == 1) {  // pointing up
      path.moveTo(mx - s, h - i);
      path.lineTo(mx, i);
      path.lineTo(mx + s, h - i);
    } else {
      path.moveTo(mx - s, i);
      path.lineTo(mx, h - i);
      path.lineTo(mx + s, i);
    }
  }
  p.drawPath(path);
  return image;
}

void HCCycleWindowsPanelView::updateEdgeImage(platform::Size size, double imageBlank) {
  if (edgeType_ != 1 && edgeType_ != 2) {
    edge_ = edgePressed_ = leading_ = leadingPressed_ = trailing_ = trailingPressed_ = QImage();
    edgeSize_ = platform::Size{};
    return;
  }
  if (!edge_.isNull() && edgeSize_ == size) return;
  edgeSize_ = size;
  edge_ = makeEdgeImage(size, imageBlank, 0, false);
  edgePressed_ = makeEdgeImage(size, imageBlank, 0, true);
  leading_ = makeEdgeImage(size, imageBlank, 1, false);
  leadingPressed_ = makeEdgeImage(size, imageBlank, 1, true);
  trailing_ = makeEdgeImage(size, imageBlank, 2, false);
  trailingPressed_ = makeEdgeImage(size, imageBlank, 2, true);
}

// ---------------------------------------------------------------- the page buttons

void HCStripEdgeButton::setImages(const QImage& image, const QImage& alternate) {
  image_ = image;
  alternate_ = alternate;
  update();
}

void HCStripEdgeButton::paintEvent(QPaintEvent*) {
  const QImage& shown = pressed_ && !alternate_.isNull() ? alternate_ : image_;
  if (shown.isNull()) return;
  QPainter p(this);
  p.drawImage(QRectF(0, 0, width(), height()), shown);
}

void HCStripEdgeButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  update();
}

void HCStripEdgeButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const bool inside = rect().contains(event->position().toPoint());
  pressed_ = false;
  update();
  if (inside) click();
}

// ---------------------------------------------------------------- the strip panel

HCCycleWindowsStrip::HCCycleWindowsStrip(std::function<void(HCOwnPanel&)> willClose) {
  auto panel = std::make_unique<ui::MyPanel3>(platform::Rect{0, 0, 100, 100}, ui::kWindowStyleMaskNonactivatingPanel);
  panel->setLevel(kLevel);
  panel->setHasShadow(false);
  panel->setHidesOnDeactivate(false);
  // There the moment the corner fires, unframed and over the docks at the corner.
  panel->setBypassesWindowManager(true);
  panel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  panel->setBackgroundColor(QColor(38, 38, 40, 242));
  view_ = new HCCycleWindowsPanelView(panel.get());
  scroll_ = new QWidget(panel.get());
  scroll_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  grid_ = new ui::ThumbnailGridView(scroll_);
  grid_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  leading_ = new HCStripEdgeButton(panel.get());
  trailing_ = new HCStripEdgeButton(panel.get());
  own_ = std::make_unique<HCOwnPanel>(std::move(panel), std::move(willClose));
}

HCCycleWindowsStrip::~HCCycleWindowsStrip() = default;

namespace {
QRect stripQRect(const platform::Rect& r) {
  return QRect(static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
               static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height)));
}
}  // namespace

void HCCycleWindowsStrip::place(const platform::Rect& frame, const platform::Rect& scroll,
                                const platform::Rect& leading, const platform::Rect& trailing, bool buttons,
                                std::uint32_t corners, double radius) {
  corners_ = corners;
  radius_ = radius;
  setPanelFrame(frame);
  placeInside(scroll, leading, trailing, buttons);
}

void HCCycleWindowsStrip::setPanelFrame(const platform::Rect& frame) {
  ui::Panel& p = panel();
  p.setFrame(frame);
  view_->setGeometry(0, 0, static_cast<int>(std::lround(frame.size.width)),
                     static_cast<int>(std::lround(frame.size.height)));
  // The free corner rounded; the others lie on the screen's edges.
  if (radius_ > 0 && corners_ != 15) {
    const QRectF all(0, 0, frame.size.width, frame.size.height);
    QPainterPath path;
    path.addRoundedRect(all, radius_, radius_);
    QPainterPath square;
    const double r = radius_;
    if (!(corners_ & 1)) square.addRect(QRectF(0, 0, r, r));
    if (!(corners_ & 2)) square.addRect(QRectF(all.right() - r, 0, r, r));
    if (!(corners_ & 4)) square.addRect(QRectF(0, all.bottom() - r, r, r));
    if (!(corners_ & 8)) square.addRect(QRectF(all.right() - r, all.bottom() - r, r, r));
    p.setOutlineMask(QRegion(path.united(square).toFillPolygon().toPolygon()));
  } else {
    p.setOutlineMask(QRegion());
  }
}

void HCCycleWindowsStrip::placeInside(const platform::Rect& scroll, const platform::Rect& leading,
                                      const platform::Rect& trailing, bool buttons) {
  scroll_->setGeometry(stripQRect(scroll));
  leading_->setVisible(buttons);
  trailing_->setVisible(buttons);
  if (buttons) {
    leading_->setGeometry(stripQRect(leading));
    trailing_->setGeometry(stripQRect(trailing));
  }
  setScrollOffset(offset_);
}

void HCCycleWindowsStrip::setTrailingButtonFrame(const platform::Rect& trailing) {
  trailing_->setGeometry(stripQRect(trailing));
}

double HCCycleWindowsStrip::maxScrollOffset() const {
  const double doc = vertical_ ? grid_->height() : grid_->width();
  const double shown = vertical_ ? scroll_->height() : scroll_->width();
  return std::max(0.0, doc - shown);
}

void HCCycleWindowsStrip::setScrollOffset(double offset) {
  const double clamped = std::clamp(offset, 0.0, maxScrollOffset());
  const bool changed = clamped != offset_;
  offset_ = clamped;
  const int o = static_cast<int>(std::lround(offset_));
  grid_->move(vertical_ ? 0 : -o, vertical_ ? -o : 0);
  if (changed && scrolled_) scrolled_();
}

platform::Rect HCCycleWindowsStrip::visibleRect() const {
  const double w = std::min<double>(scroll_->width(), grid_->width()),
               h = std::min<double>(scroll_->height(), grid_->height());
  return vertical_ ? platform::Rect{0, offset_, w, h} : platform::Rect{offset_, 0, w, h};
}

platform::Rect HCCycleWindowsStrip::documentFrame() const {
  return platform::Rect{0, 0, static_cast<double>(grid_->width()), static_cast<double>(grid_->height())};
}

QPointF HCCycleWindowsStrip::gridPointForScreen(platform::Point screen) const {
  const platform::Rect f = panel().frame();
  // The panel's flipped space: x from its left edge, y down from its top edge.
  const QPointF inPanel(screen.x - f.origin.x, f.origin.y + f.size.height - screen.y);
  return inPanel - QPointF(scroll_->x(), scroll_->y()) + QPointF(vertical_ ? 0 : offset_, vertical_ ? offset_ : 0);
}

void styleCycleWindowsStrip(HCCycleWindowsStrip& strip, std::int64_t appearance) {
  const platform::Appearance system = platform::uiServices().appearance();
  const bool dark = appearance == 1 ? system.dark : appearance != 2;
  ui::ThumbnailItemView::setAppearanceType(static_cast<int>(appearance));
  ui::ThumbnailItemView::setDarkModeFlag(dark);
  ui::ThumbnailItemView::setHighContrastFlag(system.highContrast);
  strip.setBackground(dark ? QColor(38, 38, 40, 242) : QColor(236, 236, 238, 242));
}

}  // namespace hot_corners
