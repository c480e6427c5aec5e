// key_take_back.cpp: the delayed check after a panel that keeps the keyboard lost it.
#include "ui/key_take_back.h"

#include <QApplication>

#include "core/model/own_window.h"
#include "platform/platform.h"
#include "platform/runtime.h"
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
  if (date_ && now - *date_ < kQuiet) return;
  if (check.leaveKey && check.leaveKey()) return;
  panel->makeKeyWindow();
  date_ = now;
  if (check.tookBack) check.tookBack();
}

}  // namespace ui
