// button_popup_location.cpp: see button_popup_location.h.
#include "features/app_tools/panels/button_popup_location.h"

#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "core/system/system_version.h"

namespace app_tools {

platform::Point popUpMenuTopLeft(const platform::Rect& button, platform::Size menu, const platform::Rect& visible,
                                 const platform::Rect& screen, double marginTop, double marginBottom,
                                 const PopUpNearButton& place) {
  const double x = button.origin.x + place.xOffset;
  const double below = button.origin.y + button.size.height + place.gapBelow;
  if (visible.size.width <= 0 || visible.size.height <= 0) return platform::Point{x, below};
  const double counted = place.heightCap > 0 ? std::min(menu.height, place.heightCap) : menu.height;
  if (below + counted <= visible.origin.y + visible.size.height - marginBottom) return platform::Point{x, below};
  const double above = button.origin.y + place.overlapAbove - menu.height;
  return platform::Point{x, above >= screen.origin.y + marginTop ? above : below};
}

platform::Point popUpMenuTopLeft(const QWidget& button, const QMenu& menu, const PopUpNearButton& place) {
  const QPoint topLeft = button.mapToGlobal(QPoint(0, 0));
  const platform::Rect frame{double(topLeft.x()), double(topLeft.y()), double(button.width()), double(button.height())};
  const QSize size = menu.sizeHint();
  platform::Rect visible, whole;
  if (const QScreen* screen = button.screen()) {
    const QRect v = screen->availableGeometry(), g = screen->geometry();
    visible = platform::Rect{double(v.x()), double(v.y()), double(v.width()), double(v.height())};
    whole = platform::Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
  }
  return popUpMenuTopLeft(frame, platform::Size{double(size.width()), double(size.height())}, visible, whole,
                          MyMethod::popUpMenuLocationMarginTop(), MyMethod::popUpMenuLocationMarginBottom(), place);
}

}  // namespace app_tools
