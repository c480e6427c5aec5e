// menu_escape.cpp: see menu_escape.h.
#include "ui/menu_escape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace ui {

namespace {

class MenuEscapeWithKeysHeld final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Escape on its own is the menu's; Keypad is no held key.
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->isVisible()) return false;
    menu->hide();
    return true;
  }
};

}  // namespace

void closeMenusOnEscapeWithKeysHeld() {
  static QPointer<QObject> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || installed) return;
  installed = new MenuEscapeWithKeysHeld(app);
  app->installEventFilter(installed);
}

}  // namespace ui
