// menu_bar_popup.h: the menu-bar pop-up as the mouse operations' control buttons ask for it at a
// place. MenuBarController implements it; the feature set (composition/) hands it to the mouse operations (a
// non-owning pointer; null: no pop-up). Main thread.
#pragma once

#include "app/controllers/menu_bar.h"

namespace menu_bar {

class MenuBarPopup {
 public:
  virtual ~MenuBarPopup() = default;
  virtual void showPopupMenuBarContextMenuRequest(const app::MenuBarPopupRequest& request) = 0;
};

}  // namespace menu_bar
