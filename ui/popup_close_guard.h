// popup_close_guard.h: what keeps one of Zentile's pop-up menus (the operations menu, the preset
// menu, the menu-bar pop-up) open when the focus leaves Zentile just as it opens, and follows, for
// the log, what reached a menu that closed without a choice. The features make one guard around
// each opening of a menu through the key panel. Main thread only.
//
// Qt closes every pop-up as the application goes inactive. A menu Qt would close that way this
// soon after it opened was never seen by the user: the window manager carried out, late, an
// activation asked for before (a closing overlay's, a busy manager's own) after the key panel took
// the focus for the menu. Such a close is refused and the key panel takes the focus back; a close
// the program asks for (closeAtRequest: a press elsewhere, a chosen number key), one the user's
// input brings (Escape, a press outside the menu, a chosen item) or a later one goes through.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

class QLoggingCategory;
class QMenu;

namespace core {
class KeyPanel;
}

namespace ui {

// Seconds after the opening within which a close on the application's deactivation is refused.
inline constexpr double kPopUpLostFocusSettle = 0.5;

class PopUpCloseGuard final : public QObject {
 public:
  using LogCategory = const QLoggingCategory& (*)();
  // Watches `menu` from now (made right before the menu's exec) until the guard ends. `keyPanel`,
  // while shown, is made key again once a close was refused; `log` and `name` ("operations menu")
  // are the feature's category and the menu's name in its debug lines.
  PopUpCloseGuard(QMenu& menu, core::KeyPanel* keyPanel, LogCategory log, QString name);
  // A menu that closed without a choice says after how long and what reached it.
  ~PopUpCloseGuard() override;
  PopUpCloseGuard(const PopUpCloseGuard&) = delete;
  PopUpCloseGuard& operator=(const PopUpCloseGuard&) = delete;

  // Closes `menu` at the program's own request (`why` goes to the trail): the guard that watches
  // it, if one does, lets this close through.
  static void closeAtRequest(QMenu& menu, const QString& why);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void add(const QString& what);
  QString trail() const;

  QPointer<QObject> menu_;  // QObject: also read while the menu is being destroyed
  core::KeyPanel* keyPanel_;
  LogCategory log_;
  QString name_;
  // What reached the menu and the application's windows, a run of the same once with its count.
  std::vector<std::pair<QString, int>> trail_;
  double opened_ = 0;
  bool closeAsked_ = false;
  bool focusLeft_ = false;
  bool chosen_ = false;
  bool refused_ = false;
};

}  // namespace ui
