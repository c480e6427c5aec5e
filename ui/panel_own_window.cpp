#include "ui/panel_own_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

platform::Rect WidgetOwnWindow::frame() const {
  const QRect g = frameGeometryNow(*widget_);
  const QScreen* primary = QGuiApplication::primaryScreen();
  const double h = primary ? primary->geometry().height() : 0;
  return platform::Rect{double(g.x()), h - g.y() - g.height(), double(g.width()), double(g.height())};
}

}  // namespace ui
