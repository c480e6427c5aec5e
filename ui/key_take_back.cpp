// key_take_back.cpp: the delayed check after a panel that keeps the keyboard lost it.
#include "ui/key_take_back.h"

#include <QApplication>

#include "core/model/own_window.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"

namespace ui {

void KeyTakeBack::panelDidResignKey(std::int32_t ownPid, Check check) {
  const auto front = platform::workspace().frontmostApplication();
  const bool ownActive = front && front->pid == ownPid;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(ownActive ? kActiveWait : kInactiveWait, [this, alive, check = std::move(check)] {
    if (!alive.expired()) run(check);
  });
}

void KeyTakeBack::run(const Check& check) {
  core::OwnWindow* panel = check.panel ? check.panel() : nullptr;
  if (!panel || panel->isKeyWindow()) return;
  if (QApplication::activeModalWidget()) {
    if (check.closeForModal) check.closeForModal(*panel);
    return;
  }
  const double now = platform::runtime().uptime();
  if (date_ && now - *date_ < kQuiet) {
    // Taken back less than half a second ago: this loss is answered once the quiet time is over,
    // so the panel is not left without its keys, and a window that keeps asking gets them back no
    // more often than before. Losses meanwhile share the one answer.
    if (waiting_) return;
    waiting_ = true;
    if (check.waits) check.waits();
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(*date_ + kQuiet - now, [this, alive, check, showing = showing_] {
      if (alive.expired() || showing != showing_) return;
      waiting_ = false;
      run(check);
    });
    return;
  }
  if (check.leaveKey && check.leaveKey()) return;
  panel->makeKeyWindow();
  // The window that took the keyboard was given it at a later time than the last event the
  // toolkit heard, which a focus asked for at that time would not win: the platform gives it now.
  platform::uiServices().acquireOwnWindowKeyAppearance(panel->windowNumber());
  date_ = now;
  if (check.tookBack) check.tookBack();
}

}  // namespace ui
