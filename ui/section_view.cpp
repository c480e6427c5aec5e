#include "ui/section_view.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainterPath>

#include "ui/elided_text.h"
#include "ui/list_artwork.h"

namespace ui {

namespace {

// The grey level and alpha of a header's veil or a footer's line, by look.
QColor sectionGrey(long long type, bool dark, bool highContrast, double brightHigh, double brightLow, double darkHigh,
                   double darkLow, double ownHigh, double ownLow) {
  if (type == 3 || (type == 1 && dark)) return QColor::fromRgbF(1, 1, 1, highContrast ? brightHigh : brightLow);
  if (type == 2 || (type == 1 && !dark)) return QColor::fromRgbF(0, 0, 0, highContrast ? darkHigh : darkLow);
  return QColor::fromRgbF(1, 1, 1, highContrast ? ownHigh : ownLow);
}

constexpr double kHeaderLeading = 14;
constexpr double kHeaderIcon = 16;

}  // namespace

WLCollectionViewHeaderView::WLCollectionViewHeaderView(bool variant2)
    : variant2_(variant2),
      root_(Layer::make(LayerKind::Plain, variant2 ? "WLCollectionViewHeaderView2" : "WLCollectionViewHeaderView")),
      titleText_(Layer::make(LayerKind::Text, "title")),
      subText_(Layer::make(LayerKind::Text, "subTitle")),
      icon_(Layer::make(LayerKind::Image, "icon")) {
  root_->addSublayer(activeSpace_.layer());
  root_->addSublayer(icon_);
  root_->addSublayer(titleText_);
  root_->addSublayer(subText_);
  QFont font;
  font.setPointSizeF(11);
  titleText_->setFont(font);
  subText_->setFont(font);
  titleText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  subText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  icon_->setGravity(ImageGravity::ResizeAspect);
  activeSpace_.setHidden(true);
  updateTrailingConstraint();
  updateColors();
}

void WLCollectionViewHeaderView::setFrame(const QRectF& frame) {
  root_->setFrame(frame);
  layout();
}

std::optional<QColor> WLCollectionViewHeaderView::backgroundColor() const {
  if (variant2_) return std::nullopt;
  return sectionGrey(appearanceType_, dark_, highContrast_, 0.2, 0.1, 0.15, 0.075, 0.2, 0.125);
}

void WLCollectionViewHeaderView::updateAppearanceType(long long type, bool dark, bool highContrast) {
  if (type == appearanceType_ && dark == dark_ && highContrast == highContrast_) return;
  appearanceType_ = type;
  dark_ = dark;
  highContrast_ = highContrast;
  updateColors();
}

void WLCollectionViewHeaderView::setIsVisibleScroller(bool visible) {
  if (visible == visibleScroller_) return;
  visibleScroller_ = visible;
  updateTrailingConstraint();
}

void WLCollectionViewHeaderView::updateColors() {
  const bool systemColored = isSystemColoredType(appearanceType_);
  const bool darkLook = appearanceType_ == 3 || (appearanceType_ == 1 && dark_);
  if (variant2_)
    color_ = systemColored ? listSecondaryLabelColor(darkLook) : QColor::fromRgbF(1, 1, 1, highContrast_ ? 0.9 : 0.8);
  else color_ = systemColored ? listLabelColor(darkLook) : QColor(Qt::white);
  titleText_->setTextColor(color_);
  subText_->setTextColor(color_);
  activeSpace_.setFillColor(color_);
  if (auto veil = backgroundColor()) root_->setBackgroundColor(*veil);
  else root_->setBackgroundColor(Qt::transparent);
}

void WLCollectionViewHeaderView::updateTrailingConstraint() {
  if (variant2_) {
    trailing_ = visibleScroller_ ? 9 : 19;
    subTrailing_ = visibleScroller_ ? 5 : 15;
  } else {
    trailing_ = visibleScroller_ ? 9 : 11;
    subTrailing_ = visibleScroller_ ? 5 : 7;
  }
  layout();
}

void WLCollectionViewHeaderView::setTitle(const QString& title, bool middleTruncation) {
  title_ = title;
  middle_ = middleTruncation;
  layout();
}

void WLCollectionViewHeaderView::setSubTitle(const QString& subTitle) {
  subTitle_ = subTitle;
  layout();
}

void WLCollectionViewHeaderView::setIcon(const QImage& icon) {
  icon_->setImage(icon);
  layout();
}

void WLCollectionViewHeaderView::layout() {
  const double w = root_->frame().width(), h = root_->frame().height();
  activeSpace_.setFrame(QRectF(kHeaderLeading - 12, (h - 10) / 2, 10, 10));
  double x = kHeaderLeading;
  const bool hasIcon = !icon_->image().isNull();
  icon_->setHidden(!hasIcon);
  if (hasIcon) {
    icon_->setFrame(QRectF(x, (h - kHeaderIcon) / 2, kHeaderIcon, kHeaderIcon));
    x += kHeaderIcon + 4;
  }
  const QFontMetricsF metrics(subText_->font());
  double right = w - trailing_;
  if (!subTitle_.isEmpty()) {
    const double sw = std::ceil(metrics.horizontalAdvance(subTitle_));
    subText_->setFrame(QRectF(w - subTrailing_ - sw - (trailing_ - subTrailing_), 0, sw, h));
    right = subText_->frame().left() - 6;
  } else {
    subText_->setFrame(QRectF());
  }
  subText_->setText(subTitle_);
  titleText_->setFrame(QRectF(x, 0, std::max(0.0, right - x), h));
  titleText_->setText(
      elidedText(titleText_->font(), title_, middle_ ? Qt::ElideMiddle : Qt::ElideRight, titleText_->frame().width()));
}

// ---- footers

WLCollectionViewFooterView::WLCollectionViewFooterView(bool variant2)
    : variant2_(variant2),
      root_(Layer::make(LayerKind::Plain, variant2 ? "WLCollectionViewFooterView2" : "WLCollectionViewFooterView")),
      line_(Layer::make(LayerKind::Plain, "line")) {
  root_->addSublayer(line_);
  redraw();
}

void WLCollectionViewFooterView::setFrame(const QRectF& frame) {
  root_->setFrame(frame);
  redraw();
}

void WLCollectionViewFooterView::updateAppearanceType(long long type, bool dark, bool highContrast) {
  if (!variant2_) return;
  if (type == appearanceType_ && dark == dark_ && highContrast == highContrast_) return;
  appearanceType_ = type;
  dark_ = dark;
  highContrast_ = highContrast;
  redraw();
}

void WLCollectionViewFooterView::setIsVisibleScroller(bool visible) {
  if (!variant2_ || visible == visibleScroller_) return;
  visibleScroller_ = visible;
  redraw();
}

std::optional<QRectF> WLCollectionViewFooterView::lineRect() const {
  const QRectF b = root_->bounds();
  if (!variant2_ || b.isEmpty()) return std::nullopt;
  const double y = std::floor(static_cast<float>(b.y() + b.height() / 2));
  return QRectF(b.x() + 14, y, b.width() - 14 + (visibleScroller_ ? 1.0 : -14.0), 1);
}

QColor WLCollectionViewFooterView::lineColor() const {
  return sectionGrey(appearanceType_, dark_, highContrast_, 0.4, 0.2, 0.3, 0.15, 0.4, 0.25);
}

void WLCollectionViewFooterView::redraw() {
  if (auto r = lineRect()) {
    line_->setHidden(false);
    line_->setFrame(*r);
    line_->setBackgroundColor(lineColor());
  } else {
    line_->setHidden(true);
  }
}

}  // namespace ui
