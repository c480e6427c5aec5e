// menu_bar_perform.cpp: what choosing an entry of the pop-up does: a copied or favourite menu
// item is picked through its accessibility element; a key press goes to the application the
// pop-up copied, once it is in front again (the pop-up took the keyboard), as real input; script
// and workflow files go to the application shell, which runs them.
#include "app/orvan_app_delegate.h"
#include "core/spaces/spaces.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_log.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"

namespace menu_bar {

namespace {

// How long a key press waits for its application to come to the front, and how often it looks.
constexpr double kFrontPollInterval = 0.02;
constexpr int kFrontPollTicks = 50;

}  // namespace

void MenuBarController::executeMenuBarItem(const platform::AXElement& element) {
  if (!element) return;
  // A failed pick is not reported: the item simply does not run.
  const platform::AXError err = platform::accessibility().performAction(element, "AXPick");
  if (err != platform::AXError::Success)
    qCDebug(lcMenuBar) << "picking a menu item answered" << platform::axErrorName(err);
}

void MenuBarController::executeFavoriteMenuBarItem(const platform::AXElement& element) { executeMenuBarItem(element); }

void MenuBarController::executeFavoriteItemSendKey(std::int64_t keyCode, std::uint64_t modifierFlags) {
  const int pid = menuBarApp_ ? menuBarApp_->pid : 0;
  auto& workspace = platform::workspace();
  const auto app = pid > 0 ? workspace.runningApplication(pid) : std::nullopt;
  if (keyCode < 0 || !app) {
    platform::uiServices().beep();
    return;
  }
  const auto post = [pid, keyCode, modifierFlags] {
    auto& events = platform::events();
    platform::Event down;
    down.type = platform::EventType::KeyDown;
    down.keyCode = static_cast<std::uint16_t>(keyCode);
    down.modifierFlags = modifierFlags;
    down.targetPid = pid;
    platform::Event up = down;
    up.type = platform::EventType::KeyUp;
    up.modifierFlags = 0;
    events.postToPid(pid, down);
    events.postToPid(pid, up);
    // The modifiers named are let go of, so the application does not keep one held.
    const std::pair<platform::ModifierFlags, std::uint16_t> modifiers[] = {{platform::kModifierControl, 59},
                                                                           {platform::kModifierOption, 58},
                                                                           {platform::kModifierShift, 56},
                                                                           {platform::kModifierCommand, 55}};
    for (const auto& [flag, code] : modifiers) {
      if (!(modifierFlags & flag)) continue;
      platform::Event release;
      release.type = platform::EventType::KeyUp;
      release.keyCode = code;
      release.targetPid = pid;
      events.postToPid(pid, release);
    }
  };
  const auto front = workspace.frontmostApplication();
  if (front && front->pid == pid) {
    post();
    return;
  }
  // The pop-up's key panel had the keyboard: the application comes forward first, and the key
  // goes once it is in front (a key for a process behind would reach no window on X11).
  MyMethod::activateApplication(*app);
  auto ticks = std::make_shared<int>(0);
  platform::TimerOptions options;
  options.interval = kFrontPollInterval;
  options.repeats = true;
  options.mode = platform::RunLoopMode::Common;
  platform::runtime().scheduleTimer(options, [pid, ticks, post](platform::Timer& timer) {
    const auto now = platform::workspace().frontmostApplication();
    if (now && now->pid == pid) {
      timer.invalidate();
      post();
      return;
    }
    if (++*ticks >= kFrontPollTicks) {
      timer.invalidate();
      qCWarning(lcMenuBar) << "a favourite key was not sent: process" << pid << "did not come to the front";
    }
  });
}

void MenuBarController::executeFavoriteItemAppleScript(const std::string& path) {
  if (path.empty() || !platform::workspace().fileExists(path) || !delegate_) {
    platform::uiServices().beep();
    return;
  }
  delegate_->menuBarControllerInExecuteAppleScript(path);
}

void MenuBarController::executeFavoriteItemAutomatorWorkflow(const std::string& path, bool input) {
  if (path.empty() || !platform::workspace().fileExists(path) || !delegate_ ||
      !delegate_->menuBarControllerInExecuteAutomatorWorkflow(path, input))
    platform::uiServices().beep();
}

}  // namespace menu_bar
