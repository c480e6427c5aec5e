#include "ui/snap_bar_tooltip_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui {

SnapBarTooltipView::SnapBarTooltipView(QWidget* parent) : LayerView(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Layer& root = rootLayer();
  root.setCornerRadius(6);
  auto title = Layer::make(LayerKind::Text, "title");
  title->setFont(titleFont());
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  root.addSublayer(title);
  auto line = Layer::make(LayerKind::Plain, "divider");
  line->setHidden(true);
  root.addSublayer(line);
  auto icon = Layer::make(LayerKind::Image, "icon");
  icon->setGravity(ImageGravity::Center);
  icon->setHidden(true);
  root.addSublayer(icon);
  applyLook();
}

QFont SnapBarTooltipView::titleFont() {
  QFont font;
  font.setPointSizeF(13);
  font.setWeight(QFont::Medium);
  return font;
}

SnapBarTooltipView::Icon SnapBarTooltipView::iconFor(int fitMask, int assistType, bool fitIcons, bool assistIcons) {
  if (fitIcons) {
    const bool width = (fitMask & 0x02) || (fitMask & 0x04);
    const bool height = (fitMask & 0x01) || (fitMask & 0x08);
    if (width && height) return Icon::FitWidthHeight;
    if (width) return Icon::FitWidth;
    if (height) return Icon::FitHeight;
  }
  if (assistIcons) {
    if (assistType == 1 || assistType == 4 || assistType == 5) return Icon::AssistHorizontal;
    if (assistType == 2 || assistType == 3 || assistType == 6) return Icon::AssistVertical;
  }
  return Icon::None;
}

QImage SnapBarTooltipView::iconImage(Icon icon, int scale) {
  if (icon == Icon::None) return QImage();
  QImage image(15 * scale, 15 * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPen pen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // A double arrow between two stops, across the icon's middle (horizontal) or down it.
  auto fitArrow = [&p](bool horizontal) {
    auto pt = [horizontal](double along, double across) {
      return horizontal ? QPointF(along, across) : QPointF(across, along);
    };
    p.drawLine(pt(1.5, 3.5), pt(1.5, 11.5));
    p.drawLine(pt(13.5, 3.5), pt(13.5, 11.5));
    p.drawLine(pt(3.5, 7.5), pt(11.5, 7.5));
    p.drawLine(pt(3.5, 7.5), pt(5.5, 5.5));
    p.drawLine(pt(3.5, 7.5), pt(5.5, 9.5));
    p.drawLine(pt(11.5, 7.5), pt(9.5, 5.5));
    p.drawLine(pt(11.5, 7.5), pt(9.5, 9.5));
  };
  switch (icon) {
    case Icon::FitWidth: fitArrow(true); break;
    case Icon::FitHeight: fitArrow(false); break;
    case Icon::FitWidthHeight: {
      p.drawRect(QRectF(1.5, 1.5, 12, 12));
      p.drawLine(QPointF(4.5, 4.5), QPointF(10.5, 10.5));
      p.drawLine(QPointF(4.5, 4.5), QPointF(4.5, 7.5));
      p.drawLine(QPointF(4.5, 4.5), QPointF(7.5, 4.5));
      p.drawLine(QPointF(10.5, 10.5), QPointF(10.5, 7.5));
      p.drawLine(QPointF(10.5, 10.5), QPointF(7.5, 10.5));
      break;
    }
    case Icon::AssistHorizontal:
    case Icon::AssistVertical: {
      // A display split in two, one part filled: the assist offers the other.
      p.drawRoundedRect(QRectF(1.5, 2.5, 12, 10), 1.5, 1.5);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      if (icon == Icon::AssistHorizontal) {
        p.drawRect(QRectF(1.5, 2.5, 12, 5));
      } else {
        p.drawRect(QRectF(1.5, 2.5, 6, 10));
      }
      break;
    }
    case Icon::None: break;
  }
  return image;
}

void SnapBarTooltipView::setShowsFitIcon(bool on) { fitIcons_ = on; }
void SnapBarTooltipView::setShowsAssistIcon(bool on) { assistIcons_ = on; }

void SnapBarTooltipView::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  applyLook();
  initialize(title_, fitMask_, assistType_);
}

void SnapBarTooltipView::applyLook() {
  Layer& root = rootLayer();
  root.setBackgroundColor(dark_ ? QColor(44, 44, 48) : QColor(250, 250, 252));
  root.setBorder(dark_ ? QColor(255, 255, 255, 51) : QColor(0, 0, 0, 38), 1);
  if (Layer* title = root.find("title")) title->setTextColor(dark_ ? QColor(255, 255, 255) : QColor(20, 20, 24));
  if (Layer* line = root.find("divider")) {
    line->setBackgroundColor(dark_ ? QColor(255, 255, 255, 51) : QColor(0, 0, 0, 38));
  }
}

void SnapBarTooltipView::initialize(const QString& title, int fitMask, int assistType) {
  const QFontMetricsF metrics(titleFont());
  const double w = std::round(static_cast<float>(metrics.horizontalAdvance(title)));
  const double shownWidth = std::min(w, kMaxTitleWidth);
  shownTitle_ = w > kMaxTitleWidth ? metrics.elidedText(title, Qt::ElideRight, kMaxTitleWidth) : title;
  const QRectF t(kHorizontalMargin, kVerticalMargin, shownWidth, kTitleHeight);
  Layer& root = rootLayer();
  if (Layer* layer = root.find("title")) {
    layer->setFrame(t.adjusted(0, 0, 4, 0));  // room for the glyphs' overhang
    layer->setText(shownTitle_);
  }
  title_ = title;
  fitMask_ = fitMask;
  assistType_ = assistType;
  icon_ = iconFor(fitMask, assistType, fitIcons_, assistIcons_);
  double right = t.right();
  Layer* line = root.find("divider");
  Layer* icon = root.find("icon");
  if (icon_ != Icon::None && line && icon) {
    const QRectF divider(t.right() + 5, kVerticalMargin, 1, kTitleHeight);
    const QRectF iconFrame(divider.right() + 5, t.center().y() - 7.5, 15, 15);
    line->setFrame(divider);
    line->setHidden(false);
    QImage image = iconImage(icon_);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), dark_ ? QColor(255, 255, 255) : QColor(20, 20, 24));
    p.end();
    icon->setImage(image);
    icon->setFrame(iconFrame);
    icon->setHidden(false);
    right = iconFrame.right();
  } else {
    if (line) line->setHidden(true);
    if (icon) icon->setHidden(true);
  }
  panelSize_ = QSizeF(right + kHorizontalMargin, t.bottom() + kVerticalMargin);
}

}  // namespace ui
