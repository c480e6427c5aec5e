#include "preferences/framework/pop_up_menu.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "core/system/system_version.h"
#include "platform/runtime.h"

namespace preferences {

QPoint popUpMenuLocation(const QRect& button, const QRect& area, int menuHeight, double marginTop,
                         double marginBottom) {
  const QPoint below(button.x() + 2, button.y() + button.height() + 2);
  if (area.isEmpty()) return below;
  const int areaBottom = area.y() + area.height();
  if (areaBottom - below.y() - std::min(menuHeight, 88) >= marginBottom) return below;
  // Above: the menu's bottom 6 under the button's top edge.
  const QPoint above(below.x(), button.y() + 6 - menuHeight);
  if (above.y() >= area.y() + marginTop) return above;
  return below;
}

QPoint popUpMenuLocationAt(const QPoint& anchor, const QRect& area, int menuHeight, double marginTop,
                           double marginBottom) {
  if (area.isEmpty()) return anchor;
  QPoint at = anchor;
  const int areaBottom = area.y() + area.height();
  if (at.y() + menuHeight > areaBottom - marginBottom)
    at.setY(static_cast<int>(areaBottom - marginBottom) - menuHeight);
  if (at.y() < area.y() + marginTop) at.setY(static_cast<int>(area.y() + marginTop));
  return at;
}

namespace {
constexpr const char* kClosesOnRightClick = "zentileClosesOnRightClick";
}  // namespace

void PPopUpMenu::closesOnRightClick(QAction* action) {
  if (action) action->setProperty(kClosesOnRightClick, true);
}

void PPopUpMenu::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QMenu::mousePressEvent(event);
}

void PPopUpMenu::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The item flashes as a chosen item does, then is performed with the menu left open and the
    // item still highlighted.
    event->accept();
    QAction* action = actionAt(event->position().toPoint());
    if (!action || !action->isEnabled() || action->menu()) return;
    if (action->property(kClosesOnRightClick).toBool()) {
      // As a left click: the menu and the menus it hangs from close, then the item runs.
      QPointer<QAction> picked(action);
      for (QMenu* m = this; m; m = qobject_cast<QMenu*>(m->parentWidget())) m->hide();
      if (picked) picked->trigger();
      return;
    }
    QPointer<PPopUpMenu> self(this);
    QPointer<QAction> picked(action);
    // The menu is tracking the pointer: its pauses run the loop in that mode, on the program's clock.
    auto pause = [](double seconds) { platform::runtime().runFor(seconds, platform::RunLoopMode::EventTracking); };
    setActiveAction(nullptr);
    pause(0.09);
    if (!self || !picked) return;
    setActiveAction(picked);
    pause(0.01);
    if (!self || !picked) return;
    picked->trigger();
    if (self && picked) setActiveAction(picked);
    return;
  }
  QMenu::mouseReleaseEvent(event);
}

void popUpMenuAtButton(QMenu* menu, QWidget* button) {
  if (!menu->actions().isEmpty()) menu->insertSeparator(menu->actions().first());
  else menu->addSeparator();
  const QRect frame(button->mapToGlobal(QPoint(0, 0)), button->size());
  QRect area;
  if (const QScreen* screen = button->screen()) {
    area = screen->availableGeometry();
    area.setTop(screen->geometry().top());
  }
  const QPoint at = popUpMenuLocation(frame, area, menu->sizeHint().height(), MyMethod::popUpMenuLocationMarginTop(),
                                      MyMethod::popUpMenuLocationMarginBottom());
  menu->exec(at);
}

void popUpMenuAtButton(QMenu* menu, QWidget* button, const QPoint& offset) {
  QRect area;
  if (const QScreen* screen = button->screen()) {
    area = screen->availableGeometry();
    area.setTop(screen->geometry().top());
  }
  const QPoint at =
      popUpMenuLocationAt(button->mapToGlobal(offset), area, menu->sizeHint().height(),
                          MyMethod::popUpMenuLocationMarginTop(), MyMethod::popUpMenuLocationMarginBottom());
  menu->exec(at);
}

}  // namespace preferences
