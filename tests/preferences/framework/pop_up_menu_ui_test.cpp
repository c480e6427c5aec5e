// The panes' pop-up menus: where one opens around its button, and a right click that performs an
// item with the menu left open.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "preferences/framework/pop_up_menu.h"

namespace {

TEST(PopUpMenuTest, OpensUnderTheButtonOrAboveWhenOnlyThereItFits) {
  const QRect area(0, 0, 1440, 900);  // the screen's free area up to its top
  struct Case {
    QRect button;
    int menuHeight;
    QPoint at;
  } cases[] = {
      // Room below.
      {{100, 200, 80, 22}, 300, {102, 224}},
      // 50 above the bottom: 48 left below, less than 88 plus the margin, so above (300 - 6 up).
      {{100, 828, 80, 22}, 300, {102, 534}},
      // A small menu fits in the 48 below.
      {{100, 828, 80, 22}, 40, {102, 852}},
      // No room above either (its top would be 11 under the area's top or less): below after all.
      {{100, 300, 80, 560}, 300, {102, 862}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(preferences::popUpMenuLocation(c.button, area, c.menuHeight, 11, 1), c.at) << c.button.y();
  EXPECT_EQ(preferences::popUpMenuLocation({100, 828, 80, 22}, QRect(), 300, 11, 1), QPoint(102, 852));
}

TEST(PopUpMenuTest, ARightClickPerformsAnItemAndLeavesTheMenuOpen) {
  preferences::PPopUpMenu menu;
  int performed = 0;
  QAction* highlighted = nullptr;
  QAction* item = menu.addAction("Item", [&] {
    ++performed;
    highlighted = menu.activeAction();
  });
  menu.addAction("Other");
  menu.popup(QPoint(10, 10));
  ASSERT_TRUE(menu.isVisible());
  const QPoint at = menu.actionGeometry(item).center();
  QTest::mousePress(&menu, Qt::RightButton, {}, at);
  QTest::mouseRelease(&menu, Qt::RightButton, {}, at);
  EXPECT_EQ(performed, 1);
  EXPECT_EQ(highlighted, item) << "the flash ends on the item before it is performed";
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.activeAction(), item);
  menu.close();
}

// An item that opens something elsewhere closes its menu and the menu it hangs from on a right click.
TEST(PopUpMenuTest, ARightClickOnAnItemThatOpensElsewhereClosesTheWholeMenu) {
  preferences::PPopUpMenu menu;
  auto* sub = new preferences::PPopUpMenu("Presets", &menu);
  bool shownWhenPerformed = true;
  QAction* edit = sub->addAction("Edit…", [&] { shownWhenPerformed = menu.isVisible() || sub->isVisible(); });
  preferences::PPopUpMenu::closesOnRightClick(edit);
  menu.addMenu(sub);
  menu.popup(QPoint(10, 10));
  sub->popup(QPoint(200, 10));
  ASSERT_TRUE(sub->isVisible());
  const QPoint at = sub->actionGeometry(edit).center();
  QTest::mousePress(sub, Qt::RightButton, {}, at);
  QTest::mouseRelease(sub, Qt::RightButton, {}, at);
  EXPECT_FALSE(shownWhenPerformed) << "performed once both menus had closed";
  EXPECT_FALSE(sub->isVisible());
  EXPECT_FALSE(menu.isVisible());
}

}  // namespace
