#include "ui/panel_content_views.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "ui/panels.h"

namespace ui {

MyBlurPanelView::MyBlurPanelView(const QRect& frame, QWidget* parent) : QWidget(parent) { setGeometry(frame); }

void MyBlurPanelView::updateBackgroundAlpha(double alpha, int blurRadius) {
  if (alpha == backgroundAlpha_ && blurRadius == backgroundBlurRadius_) return;
  if (alpha != backgroundAlpha_) backgroundAlpha_ = std::clamp(alpha, 0.0, 1.0);
  bool blurChanged = false;
  if (blurRadius != backgroundBlurRadius_) {
    backgroundBlurRadius_ = std::max(0, blurRadius);
    blurChanged = true;
  }

  QColor background = Qt::transparent;
  if (backgroundAlpha_ > 0) background = QColor::fromRgbF(0, 0, 0, static_cast<float>(backgroundAlpha_));
  else if (backgroundBlurRadius_ > 0) background = QColor::fromRgbF(0, 0, 0, 10.0f / 255.0f);

  QWidget* top = window();
  auto* panel = qobject_cast<Panel*>(top);
  if (panel) {
    panel->setBackgroundColor(background);
  } else if (top) {
    QPalette p = top->palette();
    p.setColor(QPalette::Window, background);
    top->setPalette(p);
  }
  if (blurChanged && top) {
    const auto number = panel ? panel->windowNumber() : static_cast<std::uint32_t>(top->winId());
    platform::windowServer().setWindowBackgroundBlurRadius(number, backgroundBlurRadius_);
  }
}

MyPopoverView::MyPopoverView(QWidget* parent) : QWidget(parent) { updateAppearance(); }

QString MyPopoverView::effectiveAppearance() const {
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion10_14) return QStringLiteral("NSAppearanceNameAqua");
  return platform::uiServices().appearance().dark ? QStringLiteral("NSAppearanceNameDarkAqua")
                                                  : QStringLiteral("NSAppearanceNameAqua");
}

void MyPopoverView::updateAppearance() {
  const bool dark = effectiveAppearance() == QStringLiteral("NSAppearanceNameDarkAqua");
  QPalette p = QApplication::palette();
  if (dark) {
    p.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    p.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF, 0xD9));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::Text, QColor(0xFF, 0xFF, 0xFF, 0xD9));
    p.setColor(QPalette::Button, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::ButtonText, QColor(0xFF, 0xFF, 0xFF, 0xD9));
  } else {
    p.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0, 0xD9));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(0, 0, 0, 0xD9));
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0, 0xD9));
  }
  setPalette(p);
}

void MyPopoverView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange) updateAppearance();
  QWidget::changeEvent(event);
}

}  // namespace ui
