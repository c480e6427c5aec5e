// status_menu.h: the status menu as a Qt menu. Its items are the rules' items (status_menu_rules.h);
// each time the menu is about to show, every item's enabled state is validated against the state
// the delegate reports, so the menu never offers a command the situation refuses. Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "app/status_menu_rules.h"

class QAction;
class QMenu;

namespace app {

class StatusMenu {
 public:
  struct Hooks {
    std::function<StatusMenuState()> state;      // read at every opening
    std::function<void(StatusMenuItem)> choose;  // an item was chosen
    std::function<void()> willOpen, didClose;    // the delegate's opening and closing steps
  };
  explicit StatusMenu(Hooks hooks);
  ~StatusMenu();
  StatusMenu(const StatusMenu&) = delete;
  StatusMenu& operator=(const StatusMenu&) = delete;

  QMenu* menu() const { return menu_.get(); }
  QAction* action(StatusMenuItem item) const;
  // Runs the validation as the menu's opening does.
  void validate();

 private:
  Hooks hooks_;
  std::unique_ptr<QMenu> menu_;
  QMenu* favoriteMenu_ = nullptr;
  std::map<StatusMenuItem, QAction*> actions_;
  std::map<StatusMenuItem, StatusMenuKind> kinds_;
};

}  // namespace app
