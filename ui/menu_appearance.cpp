#include "ui/menu_appearance.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace ui {

QPalette appearancePalette(core::OwnWindowAppearance appearance) {
  QPalette p = QApplication::palette();
  if (appearance == core::OwnWindowAppearance::System) return p;
  const bool dark = appearance == core::OwnWindowAppearance::Dark;
  const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
  const QColor disabled = dark ? QColor(128, 128, 132) : QColor(150, 150, 154);
  const QColor face = dark ? QColor(43, 43, 47) : QColor(246, 246, 248);
  // Styles draw menus from different roles: the window, the base or the button face.
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, face);
  p.setColor(QPalette::AlternateBase, dark ? QColor(52, 52, 56) : QColor(236, 236, 238));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Active, role, text);
    p.setColor(QPalette::Inactive, role, text);
    p.setColor(QPalette::Disabled, role, disabled);
  }
  p.setColor(QPalette::Light, dark ? QColor(78, 78, 84) : QColor(255, 255, 255));
  p.setColor(QPalette::Midlight, dark ? QColor(64, 64, 70) : QColor(236, 236, 238));
  p.setColor(QPalette::Mid, dark ? QColor(36, 36, 40) : QColor(200, 200, 204));
  p.setColor(QPalette::Dark, dark ? QColor(24, 24, 28) : QColor(160, 160, 164));
  p.setColor(QPalette::Shadow, dark ? QColor(0, 0, 0) : QColor(120, 120, 124));
  p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  p.setColor(QPalette::PlaceholderText, disabled);
  return p;
}

void applyAppearance(QWidget& widget, core::OwnWindowAppearance appearance) {
  // An empty palette resolves to the inherited one.
  widget.setPalette(appearance == core::OwnWindowAppearance::System ? QPalette() : appearancePalette(appearance));
}

MenuAppearance::MenuAppearance(QMenu& menu, core::OwnWindowAppearance appearance)
    : root_(&menu), appearance_(appearance) {
  if (appearance_ == core::OwnWindowAppearance::System) return;
  dress(menu);
  for (QMenu* sub : menu.findChildren<QMenu*>()) dress(*sub);
  // Sub-menus read as they open are made while the menu is open: each takes the look as it is
  // first readied for showing.
  qApp->installEventFilter(this);
}

MenuAppearance::~MenuAppearance() {
  if (appearance_ == core::OwnWindowAppearance::System) return;
  qApp->removeEventFilter(this);
  for (const QPointer<QMenu>& menu : dressed_)
    if (menu) applyAppearance(*menu, core::OwnWindowAppearance::System);
}

void MenuAppearance::dress(QMenu& menu) {
  for (const QPointer<QMenu>& done : dressed_)
    if (done == &menu) return;
  applyAppearance(menu, appearance_);
  dressed_.emplace_back(&menu);
}

bool MenuAppearance::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Polish || !root_) return QObject::eventFilter(watched, event);
  auto* menu = qobject_cast<QMenu*>(watched);
  // A sub-menu is a window of its own, so the widget tree's ancestry stops at it: follow the owners.
  for (QObject* owner = menu ? menu->parent() : nullptr; owner; owner = owner->parent())
    if (owner == root_) {
      dress(*menu);
      break;
    }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
