// menu_appearance.h: a context menu drawn in the look of the window it pops up over. A window's
// look is a palette, light or dark whatever the system's; while a MenuAppearance lives, its menu
// and every sub-menu that menu shows (also those made while it is open) take that palette, and get
// their own back when it ends. Main thread only.
#pragma once

#include <vector>

#include <QObject>
#include <QPalette>
#include <QPointer>

#include "core/model/own_window.h"

class QMenu;
class QWidget;

namespace ui {

// The palette of a light or a dark look; the application's palette for the system's.
QPalette appearancePalette(core::OwnWindowAppearance appearance);

// Gives a widget the look (the system's gives it back the palette it inherits).
void applyAppearance(QWidget& widget, core::OwnWindowAppearance appearance);

class MenuAppearance final : public QObject {
 public:
  MenuAppearance(QMenu& menu, core::OwnWindowAppearance appearance);
  ~MenuAppearance() override;
  MenuAppearance(const MenuAppearance&) = delete;
  MenuAppearance& operator=(const MenuAppearance&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void dress(QMenu& menu);

  QPointer<QMenu> root_;
  core::OwnWindowAppearance appearance_;
  std::vector<QPointer<QMenu>> dressed_;
};

}  // namespace ui
