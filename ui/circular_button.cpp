#include "ui/circular_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/list_panel_artwork.h"

namespace ui {

WLRoundButton::WLRoundButton(std::int32_t systemVersion, QWidget* parent)
    : QAbstractButton(parent), systemVersion_(systemVersion) {
  resize(30, 30);
}

void WLRoundButton::setAppearanceType(long long type) {
  if (type == appearanceType_) return;
  appearanceType_ = type;
  update();
}

void WLRoundButton::setDarkModeFlag(bool on) {
  if (on == darkModeFlag_) return;
  darkModeFlag_ = on;
  update();
}

void WLRoundButton::setHighContrastFlag(bool on) {
  if (on == highContrastFlag_) return;
  highContrastFlag_ = on;
  update();
}

void WLRoundButton::setButtonEnabled(bool enabled) {
  if (tracking_) {
    defaultEnabled_ = enabled;
    return;
  }
  enabled_ = enabled;
  update();
}

void WLRoundButton::setImage(const QImage& image) {
  if (tracking_ && defaultImage_) {
    defaultImage_ = image;
    return;
  }
  image_ = image;
  update();
}

std::string WLRoundButton::bezelName() const {
  return roundButtonBezelName(isDown() && enabled_, darkModeFlag_, appearanceType_, highContrastFlag_, systemVersion_);
}

void WLRoundButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(enabled_ ? 1.0 : 0.5);
  // A missing bezel leaves the button bare.
  const QImage bezel = listPanelArtworkNamed(bezelName());
  if (!bezel.isNull()) p.drawImage(QRectF(rect()), bezel);
  if (!image_.isNull()) {
    // As far from the top as from the left.
    const QSizeF s = image_.deviceIndependentSize();
    const double x = (width() - s.width()) / 2;
    if (templateImages_) {
      // White on the dark bezels, near black on the light ones (as the bezel's name says).
      const bool light = bezelName().find("Light") != std::string::npos && !darkModeFlag_;
      QImage tinted = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      QPainter t(&tinted);
      t.setCompositionMode(QPainter::CompositionMode_SourceIn);
      t.fillRect(tinted.rect(), light ? QColor(0, 0, 0, 190) : QColor(255, 255, 255, 230));
      t.end();
      p.drawImage(QRectF(QPointF(x, x), s), tinted);
    } else {
      p.drawImage(QRectF(QPointF(x, x), s), image_);
    }
  }
}

void WLRoundButton::mousePressEvent(QMouseEvent* event) {
  if (disableFlag_) return event->accept();
  if (event->button() == Qt::RightButton) {
    if (!rightMouseClickEnable_) return QAbstractButton::mousePressEvent(event);
    if (!tracking_) beginRightClick(event);
    return event->accept();
  }
  if (tracking_ || !enabled_) return event->accept();
  QAbstractButton::mousePressEvent(event);
}

void WLRoundButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void WLRoundButton::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking_) return QAbstractButton::mouseMoveEvent(event);
  rightInside_ = rect().contains(event->position().toPoint());
  setDown(rightInside_);
  event->accept();
}

void WLRoundButton::mouseReleaseEvent(QMouseEvent* event) {
  if (tracking_) {
    if (event->button() == Qt::RightButton) endRightClick(event);
    return event->accept();
  }
  if (disableFlag_) return event->accept();
  QAbstractButton::mouseReleaseEvent(event);
}

void WLRoundButton::beginRightClick(QMouseEvent* event) {
  defaultEnabled_ = enabled_;
  enabled_ = true;
  if (!alternateImage_.isNull()) {
    defaultImage_ = image_;
    image_ = alternateImage_;
  } else {
    defaultImage_.reset();
  }
  tracking_ = true;
  rightInside_ = rect().contains(event->position().toPoint());
  setDown(rightInside_);
  // The grab brings every move and the release here, inside or outside, without a nested loop.
  grabMouse();
  update();
}

void WLRoundButton::endRightClick(QMouseEvent* event) {
  releaseMouse();
  rightInside_ = rect().contains(event->position().toPoint());
  setDown(false);
  tracking_ = false;
  if (defaultImage_) {
    image_ = *defaultImage_;
    defaultImage_.reset();
  }
  enabled_ = defaultEnabled_;
  update();
  if (rightInside_ && delegate_) delegate_->rightMouseClickInWLRoundButton(*this, *event);
}

}  // namespace ui
