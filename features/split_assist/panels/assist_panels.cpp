#include "features/split_assist/panels/assist_panels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace split_assist {

namespace {

const QColor kAssistListTint(36, 36, 40, 235);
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

std::unique_ptr<ui::Panel> makeAssistSidePanel() {
  auto panel = std::make_unique<ui::MyPanel3>(Rect(0, 0, 50, 50),
                                              ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel->setLevel(AssistPanels::kLevel);
  panel->setHasShadow(false);
  panel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  return panel;
}

}  // namespace

// ---------------------------------------------------------------- the list

WOAssistPanelView::WOAssistPanelView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void WOAssistPanelView::setListGeometry(int layoutType, double spacing, const Rect& scroll,
                                        const AssistItemMetrics& metrics) {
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
  const AssistStrip s = strip();
  if (const auto item = assistEdgeButtonItem(s, scrollOffset_, leading)) {
    scrollOffset_ = assistScrollOffsetForItem(s, scrollOffset_, *item, false, 0);
    update();
  }
}

void WOAssistPanelView::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (event->button() == Qt::LeftButton) {
    if (leadingEdgeRect().contains(at)) return scrollFromEdge(true);
    if (trailingEdgeRect().contains(at)) return scrollFromEdge(false);
    pressedItem_ = itemAt(at);
  }
  QWidget::mousePressEvent(event);
}

void WOAssistPanelView::mouseReleaseEvent(QMouseEvent* event) {
  const int pressed = pressedItem_;
  pressedItem_ = -1;
  if (event->button() == Qt::LeftButton && pressed >= 0 && itemAt(event->position()) == pressed && picked_) {
    picked_(pressed);
    return;
  }
  QWidget::mouseReleaseEvent(event);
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

void WOAssistPanelView::setSelection(int index, bool center, int nextIndex) {
  selection_ = index >= 0 && index < count() ? index : -1;
  if (selection_ >= 0) scrollOffset_ = assistScrollOffsetForItem(strip(), scrollOffset_, selection_, center, nextIndex);
  update();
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
  p.fillPath(assistCornerPath(QRectF(rect()), corners_, radius_), kAssistListTint);
  p.setClipRect(QRectF(scroll_.origin.x, scroll_.origin.y, scroll_.size.width, scroll_.size.height));
  QFont font = p.font();
  font.setPixelSize(std::max(9, static_cast<int>(std::lround(metrics_.textFieldHeight * 0.7))));
  p.setFont(font);
  for (int i = 0; i < count(); ++i) {
    const QRectF f = itemFrame(i);
    if (!f.intersects(QRectF(scroll_.origin.x, scroll_.origin.y, scroll_.size.width, scroll_.size.height))) continue;
    const AssistListItem& item = items_[static_cast<std::size_t>(i)];
    const QRectF box(f.left(), f.top(), f.width(), f.height() - metrics_.textFieldHeight);
    if (i == selection_) {
      // The ring reaches into the blank around the strip, outside its clip.
      const double grow = std::max(2.0, metrics_.blank / 3);
      p.save();
      p.setClipping(false);
      p.setPen(QPen(kAssistSelection, 3));
      p.setBrush(QColor(kAssistSelection.red(), kAssistSelection.green(), kAssistSelection.blue(), 60));
      p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), 6, 6);
      p.restore();
    }
    const QRectF image =
        assistFittedImageRect(box, item.image.isNull() ? QSizeF(box.size()) : QSizeF(item.image.size()));
    if (item.image.isNull()) {
      p.fillRect(image, QColor(80, 80, 86));
    } else {
      p.setOpacity(item.dimmed ? 0.5 : 1.0);
      p.drawImage(image, item.image);
      p.setOpacity(1.0);
    }
    if (metrics_.textFieldHeight > 0) {
      const QRectF titleRect(f.left(), box.bottom(), f.width(), metrics_.textFieldHeight);
      p.setPen(Qt::white);
      p.drawText(titleRect, Qt::AlignCenter,
                 p.fontMetrics().elidedText(item.title, Qt::ElideRight, static_cast<int>(f.width())));
    }
  }
  paintEdgeButtons(p);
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
  scrollOffset_ = std::clamp(scrollOffset_ + step, 0.0, maxScroll());
  update();
  event->accept();
}

// ---------------------------------------------------------------- icon, toolbar and preview

void WOAssistIconPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  p.fillPath(assistCornerPath(QRectF(rect()), kAssistCornersAll, 8), kAssistListTint);
  const QRectF box((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_);
  if (!icon_.isNull()) {
    p.drawImage(box, icon_);
  } else {
    p.setBrush(QColor(110, 110, 120));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, iconSize_ / 5, iconSize_ / 5);
  }
}

void WOAssistIconPanelView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && activated_) activated_();
}

void WOAssistToolbarPanelView::initialize(int layoutType, std::vector<Rect> choices, int selected) {
  layoutType_ = layoutType;
  choices_ = std::move(choices);
  selected_ = selected;
  update();
}

Size WOAssistToolbarPanelView::panelSize() const {
  const double n = static_cast<double>(std::max<std::size_t>(choices_.size(), 1));
  const double along = 2 * kInset + n * kButtonSize + (n - 1) * kButtonGap;
  const double across = 2 * kInset + kButtonSize;
  return layoutType_ == 0 ? Size{along, across} : Size{across, along};
}

QRectF WOAssistToolbarPanelView::buttonRect(std::size_t i) const {
  const double at = kInset + static_cast<double>(i) * (kButtonSize + kButtonGap);
  return layoutType_ == 0 ? QRectF(at, kInset, kButtonSize, kButtonSize) : QRectF(kInset, at, kButtonSize, kButtonSize);
}

int WOAssistToolbarPanelView::buttonAt(const QPointF& at) const {
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (buttonRect(i).contains(at)) return static_cast<int>(i);
  return -1;
}

void WOAssistToolbarPanelView::mouseReleaseEvent(QMouseEvent* event) {
  const int i = buttonAt(event->position());
  if (event->button() == Qt::LeftButton && i >= 0 && chosen_) chosen_(i);
}

void WOAssistToolbarPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  p.fillPath(assistCornerPath(QRectF(rect()), kAssistCornersAll, 8), kAssistListTint);
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    const double at = kInset + static_cast<double>(i) * (kButtonSize + kButtonGap);
    const QRectF button =
        layoutType_ == 0 ? QRectF(at, kInset, kButtonSize, kButtonSize) : QRectF(kInset, at, kButtonSize, kButtonSize);
    const bool on = static_cast<int>(i) == selected_;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? kAssistSelection : QColor(70, 70, 78));
    p.drawRoundedRect(button, 4, 4);
    const QRectF inner = button.adjusted(4, 5, -4, -5);
    const Rect& c = choices_[i];
    p.setPen(QPen(QColor(230, 230, 235), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    p.fillRect(QRectF(inner.left() + c.origin.x * inner.width(), inner.top() + c.origin.y * inner.height(),
                      c.size.width * inner.width(), c.size.height * inner.height()),
               QColor(230, 230, 235));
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

void WOAssistOppositeSidePanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  p.fillPath(assistCornerPath(QRectF(rect()).adjusted(1, 1, -1, -1), kAssistCornersAll, 12), QColor(50, 60, 80, 200));
  p.setPen(QPen(kAssistSelection, 2));
  p.drawPath(assistCornerPath(QRectF(rect()).adjusted(1, 1, -1, -1), kAssistCornersAll, 12));
  const double titleRoom = title_.isEmpty() ? 0 : 28;
  const QRectF box = QRectF(rect()).adjusted(24, 24, -24, -24 - titleRoom);
  if (!noImage_ && !preview_.isNull()) p.drawImage(assistFittedImageRect(box, preview_.size()), preview_);
  if (!title_.isEmpty()) {
    p.setPen(Qt::white);
    const QRectF t(0, box.bottom() + 4, width(), titleRoom);
    p.drawText(t, Qt::AlignCenter, p.fontMetrics().elidedText(title_, Qt::ElideRight, width() - 24));
  }
}

// ---------------------------------------------------------------- the panels

AssistPanels::AssistPanels() {
  list_ = std::make_unique<ui::MyPanel>(Rect(0, 0, 100, 100), ui::kWindowStyleMaskBorderless);
  list_->setLevel(kLevel + 1);
  list_->setHasShadow(false);
  list_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  list_->setHidesOnDeactivate(false);
  listView_ = new WOAssistPanelView(list_.get());
  icon_ = makeAssistSidePanel();
  iconView_ = new WOAssistIconPanelView(icon_.get());
  toolbar_ = makeAssistSidePanel();
  toolbarView_ = new WOAssistToolbarPanelView(toolbar_.get());
  opposite_ = makeAssistSidePanel();
  opposite_->setLevel(kLevel);
  opposite_->setIgnoresMouseEvents(true);
  oppositeView_ = new WOAssistOppositeSidePanelView(opposite_.get());
}

AssistPanels::~AssistPanels() = default;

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

void AssistPanels::orderOutAll() {
  for (ui::Panel* p : {list_.get(), icon_.get(), toolbar_.get(), opposite_.get()})
    if (p->isVisible()) p->orderOut();
  oppositeView_->resetImage();
  listView_->setItems({});
}

}  // namespace split_assist
