// pop_up_menu.h: a pane's menu under one of its buttons (the panes' pop-up menus of applications,
// displays and items). It opens just under the button, or above it when it does not fit below and
// does fit above; a right click on an item performs it and leaves the menu open, so several items
// can be toggled in one opening. The placement is a pure function, checked as a table.
#pragma once

#include <QMenu>
#include <QRect>

namespace preferences {

// Where the menu's top-left corner goes, in screen coordinates (y down). `button` is the button's
// frame on the screen, `area` the screen's free area extended up to the screen's top, `menuHeight`
// the menu's height; `marginTop` and `marginBottom` are the pop-up menu margins of MyMethod.
// A 300-high menu under a button whose bottom is 50 above the area's bottom does not fit below
// (48 - 88 < 1): it opens above when its top stays 11 under the area's top, else below after all.
QPoint popUpMenuLocation(const QRect& button, const QRect& area, int menuHeight, double marginTop, double marginBottom);

// Where a menu wanted with its top-left corner at `anchor` goes: moved up to keep its bottom
// `marginBottom` above the area's bottom, then down to keep its top `marginTop` under the area's top.
QPoint popUpMenuLocationAt(const QPoint& anchor, const QRect& area, int menuHeight, double marginTop,
                           double marginBottom);

// A menu whose items also answer a right click, without closing; an item marked with
// `closesOnRightClick` (one that opens something elsewhere) closes the whole menu as a left click does.
class PPopUpMenu : public QMenu {
  Q_OBJECT

 public:
  using QMenu::QMenu;
  static void closesOnRightClick(QAction* action);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// Shows `menu` under `button` (a separator first, as the menu's top edge) and returns when it closed.
void popUpMenuAtButton(QMenu* menu, QWidget* button);
// Shows `menu` with its top-left corner at `offset` in `button`, kept on the screen, and returns
// when it closed.
void popUpMenuAtButton(QMenu* menu, QWidget* button, const QPoint& offset);

}  // namespace preferences
