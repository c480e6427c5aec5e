// window_list_closing.cpp: how the list leaves the screen: at once without a switch (the focus goes
// back to the application that was active), faded out after a switch on a shown space, or left up
// until the space switch a chosen window needed has happened; and the delayed modifier check.
#include <algorithm>
#include <cmath>

#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace window_list {

namespace {

constexpr double kFadeOutSeconds = 0.2;
constexpr double kFadeFrame = 1.0 / 60;
constexpr double kSpaceChangeInterval = 0.1;
constexpr double kSpaceChangeFirstTick = 0.275;
constexpr int kSpaceChangeTicks = 9;
constexpr platform::ModifierFlags kListModifiers = 0x1E0000;  // Shift, Control, Option, Command

// The ease-out curve: fast at first, settling at the end.
double easeOut(double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  return 1 - (1 - p) * (1 - p);
}

// Whether one of the application's windows still shows on screen.
bool applicationStillShows(int pid, bool stageManager) {
  auto& ws = platform::windowServer();
  for (const platform::WindowInfo& w : ws.windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0)) {
    if (w.ownerPid != pid) continue;
    if (w.layer >= 1 && w.layer <= 9) return true;
    if (w.layer != 0) continue;
    if (!stageManager) return true;
    // A window the strip shrank to its side shows elsewhere than its listed bounds.
    platform::Rect bounds;
    const bool known = ws.getWindowBounds(w.number, bounds) == platform::CGError::Success;
    const bool moved = known && (std::abs(bounds.origin.x - w.bounds.origin.x) >= 1.0 ||
                                 std::abs(bounds.origin.y - w.bounds.origin.y) >= 1.0 ||
                                 std::abs(bounds.size.width - w.bounds.size.width) >= 1.0 ||
                                 std::abs(bounds.size.height - w.bounds.size.height) >= 1.0);
    if (!(w.number > 0 && !platform::rectIsEmpty(w.bounds) && moved)) return true;
  }
  return false;
}

}  // namespace

void WindowListController::closeListPanel() {
  stopCloseAnimation();
  if (core::OwnWindow* panel = panels_->listPanel(); panel && panel->isVisible()) {
    panel->close();  // its close handler runs the tear-down
    return;
  }
  windowWillClose(panels_->listPanel(), app::CloseReason::SelfWindowWillClose);
}

void WindowListController::stopCloseAnimation() {
  if (!closeAnimation_) return;
  closeAnimation_->invalidate();
  closeAnimation_.reset();
}

void WindowListController::closeWindowList() {
  auto& workspace = platform::workspace();
  std::optional<platform::RunningApplication> app;
  if (const auto active = model_.activeApp.get()) app = workspace.runningApplication(active->pid);
  if (app && app->terminated) app.reset();
  model_.runningOpenWindowList = false;

  if (windowListActiveAppMoveSpaceFlag_ && app &&
      applicationStillShows(app->pid, model_.WindowManagerGloballyEnabled()))
    windowListActiveAppMoveSpaceFlag_ = false;
  if (windowListActiveAppMoveSpaceFlag_) {
    const bool deactivates = delegate_ && delegate_->windowListControllerPreClose();
    if (!(!deactivates && app && app->active)) {
      if (app && app->pid == model_.orvanPID.load()) app = workspace.menuBarOwningApplication();
      else app.reset();
    }
  }
  // The application that was active still is (the panel never took the focus): nothing to give back.
  if (app && app->active) {
    closeListPanel();
    return;
  }
  model_.makeKeyOrvanPanelInsteadOfKeyWindow(panels_->listPanel());
  closeListPanel();
  if (delegate_) delegate_->windowListControllerPostClose(app);
}

void WindowListController::closeWindowListWithFadeOut() {
  const std::int32_t setting = prefs_.StateWindowListFadeOut();
  const core::OwnWindow* panel = panels_->listPanel();
  const double alpha = panels_->listAlpha();
  if (setting != 1 || !panel || !panel->isVisible() || alpha < 0.1) {
    closeListPanel();
    return;
  }
  registerWindowListHotKey();
  // Animations run on a runtime timer on the main thread, a step per display frame.
  stopCloseAnimation();
  const double start = platform::runtime().uptime();
  std::weak_ptr<int> alive = alive_;
  closeAnimation_ = platform::runtime().scheduleTimer(
      {kFadeFrame, true, 0, platform::RunLoopMode::Common}, [this, alive, start, alpha](platform::Timer& t) {
        if (alive.expired() || closeAnimation_.get() != &t) return;
        const double progress = (platform::runtime().uptime() - start) / kFadeOutSeconds;
        if (progress >= 1) {
          closeListPanel();
          return;
        }
        panels_->setListAlpha(alpha * (1 - easeOut(progress)));
      });
}

void WindowListController::closeWindowListBackground() {
  // The background panels of an expanded preview come with the preview; only their fade stops here.
  qCDebug(lcWindowList) << "the list's background panels are closed";
}

void WindowListController::startCloseSpaceChangeTimer() {
  if (closeSpaceChangeTimer_) closeSpaceChangeTimer_->invalidate();
  const std::uint64_t spaceChangeCount = model_.spaceChangeCount.load();
  auto count = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  auto tick = [this, alive, spaceChangeCount, count](platform::Timer& t) {
    if (alive.expired() || closeSpaceChangeTimer_.get() != &t) return;
    if (model_.spaceChangeCount.load() != spaceChangeCount || *count >= kSpaceChangeTicks) {
      t.invalidate();
      closeSpaceChangeTimer_.reset();
      closeListPanel();
      return;
    }
    ++*count;
  };
  // The first look comes after the space switch has had time to start.
  closeSpaceChangeTimer_ = platform::runtime().scheduleTimer(
      {kSpaceChangeFirstTick, false, 0.01, platform::RunLoopMode::Common}, [this, alive, tick](platform::Timer& first) {
        if (alive.expired() || closeSpaceChangeTimer_.get() != &first) return;
        closeSpaceChangeTimer_ =
            platform::runtime().scheduleTimer({kSpaceChangeInterval, true, 0.01, platform::RunLoopMode::Common}, tick);
        tick(*closeSpaceChangeTimer_);
      });
}

void WindowListController::updateWindowListHotKeyModifierFlags() {
  const auto waiting = [this] {
    return model_.runningOpenWindowList.load() && !model_.changingWindow.load() &&
           model_.wlSenderName.load() == kSenderHotKey;
  };
  if (!waiting()) return;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.2, [this, alive, waiting] {
    if (alive.expired() || !waiting() || model_.runningShowPopupContextMenu.load()) return;
    if ((platform::events().currentModifierFlags() & kListModifiers) == 0) executeWindowList();
  });
}

}  // namespace window_list
