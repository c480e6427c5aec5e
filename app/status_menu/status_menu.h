// app/status_menu/: the status item and its menu: the Qt menu and its rules, the delegate's commands
// and switches behind it (status_menu_commands.cpp, status_menu_items.cpp and the screenshot
// command, parts of OrvanAppDelegate), and the watch for a tray with its message when none comes.
//
// status_menu.h: the status menu as a Qt menu. Its items are the rules' items (status_menu_rules.h);
// each time the menu (or its favourite-window submenu) is about to show, every item is validated
// against the state the delegate reports: enabled states, and the titles, check marks and targets
// of the per-application items and of the favourite item, so the menu never offers a command the
// situation refuses. The per-application items carry the application that was frontmost when the
// menu opened (their represented object). Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QIcon>
#include <QImage>

#include "app/status_menu/status_menu_rules.h"
#include "ui/status_item_images.h"

class QAction;
class QMenu;

namespace app {

// What the favourite item shows.
struct FavoriteItemView {
  std::string title;
  QIcon icon;
  bool enabled = false;
};

class StatusMenu {
 public:
  struct Hooks {
    std::function<StatusMenuState()> state;  // read at every validation
    // An item was chosen, with its represented object (per-application items only).
    std::function<void(StatusMenuItem, const std::optional<StatusMenuAppTarget>&)> choose;
    std::function<void()> willOpen, didClose;  // the delegate's opening and closing steps
    // Validation of a per-application item (its title, check mark and new target).
    std::function<PerAppItemValidation(StatusMenuItem, const std::optional<StatusMenuAppTarget>&)> perAppItem;
    // The favourite item; `font` is the menu's, for shortening its title.
    std::function<FavoriteItemView(const QFont& font)> favoriteItem;
    // Opening the recently-minimised submenu: fills it when it is empty.
    std::function<void(QMenu&)> recentlyMinimizedWillOpen;
  };
  explicit StatusMenu(Hooks hooks);
  ~StatusMenu();
  StatusMenu(const StatusMenu&) = delete;
  StatusMenu& operator=(const StatusMenu&) = delete;

  QMenu* menu() const { return menu_.get(); }
  QMenu* recentlyMinimizedWindowMenu() const { return recentlyMinimizedMenu_; }
  QAction* action(StatusMenuItem item) const;
  // Runs the validation as the menu's opening does.
  void validate();
  // The represented object of a per-application item.
  const std::optional<StatusMenuAppTarget>& target(StatusMenuItem item) const;
  void setTarget(StatusMenuItem item, std::optional<StatusMenuAppTarget> target);
  // A feature's own submenu (the window operations), placed after the split-assist item.
  void addFeatureMenu(QMenu* submenu);
  // A feature's own items (the application tools), in a section of their own before the About
  // item; the feature keeps them and their enabled states.
  void addFeatureItems(const std::vector<QAction*>& items);

 private:
  void addItem(QMenu* into, StatusMenuItem item, const std::string& title, StatusMenuKind kind);
  Hooks hooks_;
  std::unique_ptr<QMenu> menu_;
  QMenu* favoriteMenu_ = nullptr;
  QMenu* recentlyMinimizedMenu_ = nullptr;
  QAction* featureAnchor_ = nullptr;
  QAction* toolsAnchor_ = nullptr;
  std::map<StatusMenuItem, QAction*> actions_;
  std::map<StatusMenuItem, StatusMenuKind> kinds_;
  std::map<StatusMenuItem, std::optional<StatusMenuAppTarget>> targets_;
};

// The menu of the recently-minimised status item: rebuilt at every opening, emptied after closing
// unless it was opened again first; every item enabled only while no panel is busy.
class RecentlyMinimizedWindowStatusMenu {
 public:
  struct Hooks {
    std::function<StatusMenuState()> state;
    std::function<void(QMenu&)> fill;
    std::function<void(std::function<void()>)> later;  // queues work on the main queue
  };
  explicit RecentlyMinimizedWindowStatusMenu(Hooks hooks);
  ~RecentlyMinimizedWindowStatusMenu();
  QMenu* menu() const { return menu_.get(); }
  std::uint64_t openCount() const { return counter_; }
  void willOpen();
  void didClose();

 private:
  bool launched() const;  // before start-up has finished, opening and closing change nothing
  Hooks hooks_;
  std::unique_ptr<QMenu> menu_;
  std::uint64_t counter_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace app
