#include "preferences/window_manager/snap_bar_button.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolTip>

namespace preferences {

using platform::PlistArray;

namespace {

// A template image in one colour, keeping its shape's alpha.
QImage snapBarButtonTinted(const QImage& image, const QColor& colour) {
  QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&tinted);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(tinted.rect(), colour);
  return tinted;
}

}  // namespace

PWOWSBarButton::PWOWSBarButton(int snapEdge, QWidget* parent) : QToolButton(parent), tag_(snapEdge) {
  setObjectName(QString("snapBarButton%1").arg(snapEdge));
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

QSize PWOWSBarButton::sizeHint() const { return QSize(124, 22); }

void PWOWSBarButton::setSnapBarList(const PlistArray& list) {
  if (list == snapBarList_) return;
  snapBarList_ = list;
  updateItems();
}

void PWOWSBarButton::setAllPresetArray(const PlistArray& presets) {
  if (presets == allPresetArray_) return;
  allPresetArray_ = presets;
  updateItems();
}

void PWOWSBarButton::setMergeSameFlag(bool on) {
  if (on == mergeSameFlag_) return;
  mergeSameFlag_ = on;
  updateItems();
}

void PWOWSBarButton::setViewWidth(double width) {
  if (width == viewWidth_) return;
  viewWidth_ = width;
  updateItems();
}

void PWOWSBarButton::updateItems() {
  scaleFactor_ = devicePixelRatioF();
  const double y = snapBarButtonRowY(height(), 0, scaleFactor_);
  auto built = snapBarButtonItems(snapBarList_, snapBarEntryLooks(allPresetArray_), mergeSameFlag_, viewWidth_, y);
  if (!built) return;
  items_ = std::move(*built);
  ++rebuilds_;
  update();
}

void PWOWSBarButton::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  // The row follows the button's width, and its height keeps it centred.
  if (viewWidth_ != width()) {
    setViewWidth(width());
    return;
  }
  const double y = snapBarButtonRowY(height(), 0, devicePixelRatioF());
  for (SnapBarButtonItem& item : items_) {
    item.y = item.kind == SnapBarButtonItem::Kind::Ellipsis ? item.y : y;
  }
  update();
}

bool PWOWSBarButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QPointF at = help->pos();
    for (const SnapBarButtonItem& item : items_) {
      const double width = item.kind == SnapBarButtonItem::Kind::Separator ? 1 : kSnapBarButtonItemWidth;
      if (QRectF(item.x - (item.kind == SnapBarButtonItem::Kind::Separator ? 3 : 0), item.y, width + 6,
                 kSnapBarButtonItemHeight)
              .contains(at)) {
        QToolTip::showText(help->globalPos(), item.tooltip, this);
        return true;
      }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QToolButton::event(event);
}

void PWOWSBarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  style()->drawComplexControl(QStyle::CC_ToolButton, &option, &p, this);
  // Pressed or checked, the bezel is the highlight: the items turn light on it.
  backgroundStyle_ = isDown() || isChecked() ? 1 : 0;
  const QColor text = backgroundStyle_ == 1 ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
  for (const SnapBarButtonItem& item : items_) {
    if (item.kind == SnapBarButtonItem::Kind::Separator) {
      QColor line = text;
      line.setAlphaF(0.5);
      p.fillRect(QRectF(item.x, item.y, 1, kSnapBarButtonItemHeight), line);
      continue;
    }
    if (item.icon.isNull()) continue;
    const QImage tinted = snapBarButtonTinted(item.icon, text);
    const QSizeF size(item.icon.width() / item.icon.devicePixelRatio(),
                      item.icon.height() / item.icon.devicePixelRatio());
    // Unscaled, centred in the item's box (an ellipsis at its natural size).
    const double boxHeight = item.kind == SnapBarButtonItem::Kind::Ellipsis ? size.height() : kSnapBarButtonItemHeight;
    const QPointF origin(item.x + (kSnapBarButtonItemWidth - size.width()) / 2,
                         item.y + (boxHeight - size.height()) / 2);
    p.drawImage(QRectF(origin, size), tinted);
  }
}

}  // namespace preferences
