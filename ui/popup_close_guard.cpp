#include "ui/popup_close_guard.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "core/model/own_window.h"
#include "platform/runtime.h"

namespace ui {

namespace {

// The guards of the menus open now (one, or a few while one menu opens from another's choice).
std::vector<PopUpCloseGuard*>& openPopUpGuards() {
  static std::vector<PopUpCloseGuard*> guards;
  return guards;
}

}  // namespace

PopUpCloseGuard::PopUpCloseGuard(QMenu& menu, core::KeyPanel* keyPanel, LogCategory log, QString name)
    : menu_(&menu), keyPanel_(keyPanel), log_(log), name_(std::move(name)) {
  opened_ = platform::runtime().uptime();
  connect(&menu, &QMenu::triggered, this, [this] { chosen_ = true; });
  openPopUpGuards().push_back(this);
  // Follows the application's windows too: Qt closes a pop-up for a press outside it before the
  // menu hears of the press.
  qApp->installEventFilter(this);
}

PopUpCloseGuard::~PopUpCloseGuard() {
  // A guard ended with the application (a status menu's, after Quit was chosen) outlives it.
  if (qApp) qApp->removeEventFilter(this);
  std::vector<PopUpCloseGuard*>& guards = openPopUpGuards();
  guards.erase(std::remove(guards.begin(), guards.end(), this), guards.end());
  if (!chosen_)
    qCDebug(log_).noquote() << name_ << "closed without a choice after" << platform::runtime().uptime() - opened_
                            << "s:" << trail();
}

void PopUpCloseGuard::closeAtRequest(QMenu& menu, const QString& why) {
  for (PopUpCloseGuard* guard : openPopUpGuards()) {
    if (guard->menu_ != &menu) continue;
    guard->closeAsked_ = true;
    guard->add(why);
  }
  menu.close();
}

bool PopUpCloseGuard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool menu = !menu_.isNull() && watched == menu_.data();
  // The focus leaving: sent to the window that had it just before Qt goes inactive.
  if (type == QEvent::FocusOut && event->spontaneous() && watched->isWindowType()) focusLeft_ = true;
  // The user's own input since: a close it brings (Escape, a press elsewhere, a chosen item) is theirs.
  if (event->spontaneous() &&
      (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
    focusLeft_ = false;
  if (menu && type == QEvent::Close && focusLeft_ && !closeAsked_ &&
      QGuiApplication::applicationState() != Qt::ApplicationActive &&
      platform::runtime().uptime() - opened_ < kPopUpLostFocusSettle) {
    // Qt asks each pop-up again while one refuses: told and answered once.
    if (!refused_) {
      refused_ = true;
      qCDebug(log_).noquote() << name_ << "kept open: the focus left Zentile as it opened";
      platform::runtime().async([panel = keyPanel_] {
        if (panel && panel->isVisible()) panel->makeKeyAndOrderFront();
      });
    }
    event->ignore();
    return true;
  }
  if (!log_().isDebugEnabled() || (!menu && !watched->isWindowType())) return false;
  QString seen;
  switch (type) {
    case QEvent::Show: seen = QStringLiteral("shown"); break;
    case QEvent::Hide: seen = QStringLiteral("hidden"); break;
    case QEvent::Close: seen = QStringLiteral("closed"); break;
    case QEvent::FocusOut: seen = QStringLiteral("focus out"); break;
    case QEvent::MouseButtonPress: seen = QStringLiteral("press"); break;
    case QEvent::MouseButtonRelease: seen = QStringLiteral("release"); break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      seen = QStringLiteral("key %1 %2")
                 .arg(QString::number(static_cast<QKeyEvent*>(event)->key(), 16),
                      type == QEvent::KeyPress ? QStringLiteral("down") : QStringLiteral("up"));
      break;
    default: return false;
  }
  if (!menu) seen += QStringLiteral(" in a window");
  add(seen + (event->spontaneous() ? QString() : QStringLiteral(" (program)")));
  return false;
}

void PopUpCloseGuard::add(const QString& what) {
  // Qt asks a refusing pop-up to close up to a thousand times in a row.
  if (!trail_.empty() && trail_.back().first == what) ++trail_.back().second;
  else if (trail_.size() < 32) trail_.emplace_back(what, 1);
}

QString PopUpCloseGuard::trail() const {
  QStringList seen;
  for (const auto& [what, times] : trail_)
    seen << (times == 1 ? what : QStringLiteral("%1 (%2 times)").arg(what).arg(times));
  return seen.isEmpty() ? QStringLiteral("nothing") : seen.join(QStringLiteral(", "));
}

}  // namespace ui
