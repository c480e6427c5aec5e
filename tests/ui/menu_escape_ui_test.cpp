// Escape with modifier keys held closes the menu it reaches (a submenu only itself); other keys
// with modifiers, and Escape to a hidden menu, are left to Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "ui/menu_escape.h"

namespace {

bool pressIn(QMenu& menu, int key, Qt::KeyboardModifiers held) {
  QKeyEvent press(QEvent::KeyPress, key, held);
  QApplication::sendEvent(&menu, &press);
  return press.isAccepted();
}

TEST(MenuEscape, EscapeWithKeysHeldClosesTheMenuItReaches) {
  ui::closeMenusOnEscapeWithKeysHeld();
  ui::closeMenusOnEscapeWithKeysHeld();  // once is enough; twice changes nothing
  QMenu top;
  top.addAction(QStringLiteral("One"));
  QMenu* sub = top.addMenu(QStringLiteral("More"));
  sub->addAction(QStringLiteral("Two"));
  const struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers held;
    bool subClosed;
  } cases[] = {
      {"Alt held, as by the window list", Qt::Key_Escape, Qt::AltModifier, true},
      {"Alt and Super held, as by the grid", Qt::Key_Escape, Qt::AltModifier | Qt::MetaModifier, true},
      {"another key with Alt", Qt::Key_Q, Qt::AltModifier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    top.popup(QPoint(10, 10));
    sub->popup(QPoint(120, 10));
    ASSERT_TRUE(sub->isVisible());
    pressIn(*sub, c.key, c.held);
    EXPECT_EQ(!sub->isVisible(), c.subClosed);
    EXPECT_TRUE(top.isVisible()) << "the menu that opened it stays";
    sub->hide();
    top.hide();
  }
}

}  // namespace
