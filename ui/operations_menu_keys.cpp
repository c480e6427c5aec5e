// operations_menu_keys.cpp: alternates and number keys of an open operations menu.
#include "ui/operations_menu_keys.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "ui/menu_item_keys.h"
#include "ui/popup_close_guard.h"

namespace ui {

namespace {

constexpr Qt::KeyboardModifiers kOperationMenuKeyModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isOperationMenuAlternate(const QAction* action) { return action->property("zentileAlternate").toBool(); }

Qt::KeyboardModifiers operationMenuAlternateKeys(const QAction* action) {
  return operationMenuQtModifiers(
      static_cast<platform::ModifierFlags>(action->property("zentileModifiers").toULongLong()));
}

Qt::KeyboardModifiers operationMenuModifierOfKey(int key) {
  switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::NoModifier;
  }
}

class OperationMenuKeyFilter final : public QObject {
 public:
  explicit OperationMenuKeyFilter(QMenu& menu) : QObject(&menu), menu_(menu) {
    connect(&menu, &QMenu::aboutToShow,
            [this] { showOperationMenuAlternates(menu_, QGuiApplication::queryKeyboardModifiers()); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &menu_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Whether a modifier key's own event counts it differs between platforms: counted here.
    Qt::KeyboardModifiers held = key->modifiers() & kOperationMenuKeyModifiers;
    if (const Qt::KeyboardModifiers own = operationMenuModifierOfKey(key->key())) {
      if (event->type() == QEvent::KeyPress) held |= own;
      else held &= ~own;
    }
    showOperationMenuAlternates(menu_, held);
    // A modifier key alone only changes what the menu shows: Qt's menu closes on Alt by itself.
    if (operationMenuModifierOfKey(key->key()) != Qt::NoModifier) return true;
    if (event->type() != QEvent::KeyPress || key->key() < Qt::Key_0 || key->key() > Qt::Key_9) return false;
    // The shown item whose number key this is.
    const QKeySequence pressed(QKeyCombination(held, static_cast<Qt::Key>(key->key())));
    for (QAction* action : menu_.actions()) {
      if (!action->isVisible() || !action->isEnabled() || action->shortcut() != pressed) continue;
      PopUpCloseGuard::closeAtRequest(menu_, QStringLiteral("a number key"));
      action->trigger();
      return true;
    }
    return false;
  }

 private:
  QMenu& menu_;
};

}  // namespace

Qt::KeyboardModifiers operationMenuQtModifiers(platform::ModifierFlags flags) { return qtModifiersForFlags(flags); }

void showOperationMenuAlternates(QMenu& menu, Qt::KeyboardModifiers held) {
  held &= kOperationMenuKeyModifiers;
  const QList<QAction*> actions = menu.actions();
  QAction* const active = menu.activeAction();
  for (qsizetype first = 0; first < actions.size();) {
    // A run: one item and the alternates right after it. An alternate with no item before it
    // stands alone.
    if (actions[first]->isSeparator() || isOperationMenuAlternate(actions[first])) {
      if (!actions[first]->isSeparator()) actions[first]->setVisible(true);
      ++first;
      continue;
    }
    qsizetype end = first + 1;
    while (end < actions.size() && isOperationMenuAlternate(actions[end])) ++end;
    // An item without alternates keeps the visibility its menu gave it (a status menu hides
    // what this desktop lacks).
    if (end == first + 1) {
      first = end;
      continue;
    }
    qsizetype shown = first;
    for (qsizetype i = first + 1; i < end; ++i)
      if (held != Qt::NoModifier && operationMenuAlternateKeys(actions[i]) == held) {
        shown = i;
        break;
      }
    bool wasActive = false;
    for (qsizetype i = first; i < end; ++i) {
      wasActive = wasActive || (actions[i] == active && i != shown);
      actions[i]->setVisible(i == shown);
    }
    // The highlight stays on the place: Return then chooses what the place now shows.
    if (wasActive) menu.setActiveAction(actions[shown]);
    first = end;
  }
}

void installOperationMenuKeys(QMenu& menu) {
  if (menu.property("zentileOperationMenuKeys").toBool()) return;
  menu.setProperty("zentileOperationMenuKeys", true);
  menu.installEventFilter(new OperationMenuKeyFilter(menu));
}

}  // namespace ui
