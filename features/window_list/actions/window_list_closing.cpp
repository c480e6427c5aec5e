// window_list_closing.cpp: how the list leaves the screen: at once without a switch (the focus goes
// back to the application that was active), faded out after a switch on a shown space, or left up
// until the space switch a chosen window needed has happened; the background panels of an expanded
// preview leave the same ways; and the delayed modifier check.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "features/window_list/actions/list_fade.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace window_list {

namespace {

constexpr double kBackgroundFadeOutSeconds = 0.28;
constexpr double kFadeFrame = 1.0 / 60;
constexpr double kSpaceChangeInterval = 0.1;
constexpr double kSpaceChangeFirstTick = 0.275;
constexpr int kSpaceChangeTicks = 9;
constexpr platform::ModifierFlags kListModifiers = 0x1E0000;  // Shift, Control, Option, Command

}  // namespace

std::shared_ptr<platform::Timer> startFade(std::vector<FadingAlpha> panels, double from, double seconds,
                                           std::weak_ptr<int> alive, std::function<void()> ended) {
  using MyMethod::AnimationCurve;
  const double first = MyMethod::animationProgressForValue(1 - from, AnimationCurve::EaseOut);
  const double firstValue = MyMethod::animationCurveValue(AnimationCurve::EaseOut, first);
  const double start = platform::runtime().uptime();
  return platform::runtime().scheduleTimer(
      {kFadeFrame, true, 0, platform::RunLoopMode::Common},
      [panels = std::move(panels), first, firstValue, start, seconds, alive = std::move(alive),
       ended = std::move(ended)](platform::Timer& t) {
        if (alive.expired() || !t.isValid()) return;
        const double progress = first + (platform::runtime().uptime() - start) / seconds;
        if (progress >= 1) {
          t.invalidate();
          ended();
          return;
        }
        const double value = MyMethod::animationCurveValue(AnimationCurve::EaseOut, progress);
        const double left = firstValue < 1 ? std::clamp((1 - value) / (1 - firstValue), 0.0, 1.0) : 0.0;
        for (const FadingAlpha& p : panels) p.set(p.start * left);
      });
}

namespace {

// When a fade started now from `from` ends (runtime uptime).
double fadeEnds(double from, double seconds) {
  const double first = MyMethod::animationProgressForValue(1 - from, MyMethod::AnimationCurve::EaseOut);
  return platform::runtime().uptime() + seconds * std::max(0.0, 1 - first);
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

void WindowListController::windowListDidChangeScreen() {
  const core::OwnWindow* panel = panels_->listPanel();
  if (!model_.runningOpenWindowList.load() || !panel || !panel->isVisible()) return;
  qCInfo(lcWindowList) << "the displays changed: the list closes without a switch";
  closeWindowList();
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
    const bool deactivates = shell_ && shell_->windowList.windowListControllerPreClose();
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
  if (shell_) shell_->windowList.windowListControllerPostClose(app);
}

void WindowListController::closeWindowListWithFadeOut() {
  // 0 closes at once; 1 fades the list out; any other value fades only the background panels of an
  // expanded preview and closes the list at once.
  const std::int32_t setting = prefs_.StateWindowListFadeOut();
  if (setting == 0) {
    closeListPanel();
    return;
  }
  std::weak_ptr<int> alive = alive_;
  FadingPanel* expandOff = panels_->expandOffPanel();
  if (!expandOff || !expandOff->isVisible()) {
    const core::OwnWindow* panel = panels_->listPanel();
    const double alpha = panels_->listAlpha();
    if (setting != 1 || !panel || !panel->isVisible() || alpha < 0.1) {
      closeListPanel();
      return;
    }
    registerWindowListHotKey();
    stopCloseAnimation();
    closeAnimation_ = startFade({{alpha, [this](double a) { panels_->setListAlpha(a); }}}, alpha, kFadeOutSeconds,
                                alive, [this] { closeListPanel(); });
    listFadesEnd_ = fadeEnds(alpha, kFadeOutSeconds);
    return;
  }

  // An expanded preview shows: the list itself is transparent behind it, its collapse panel stands
  // for it.
  const double expandAlpha = expandOff->alphaValue();
  if (expandAlpha < 0.1) {
    closeListPanel();
    return;
  }
  stopBackgroundCloseAnimation();
  registerWindowListHotKey();
  std::vector<FadingAlpha> backgrounds;
  double largest = 0;
  for (FadingPanel* background : panels_->backgroundPanels()) {
    if (!background->isVisible()) continue;
    const double alpha = background->alphaValue();
    if (alpha <= 0) {
      background->close();
      continue;
    }
    backgrounds.push_back({alpha, [background](double a) { background->setAlphaValue(a); }});
    largest = std::max(largest, alpha);
  }
  // The backgrounds' fade outlives the list: the tear-down leaves them to it.
  if (!backgrounds.empty()) {
    backgroundCloseAnimation_ = startFade(std::move(backgrounds), largest, kBackgroundFadeOutSeconds, alive,
                                          [this] { closeWindowListBackground(); });
    listFadesEnd_ = fadeEnds(largest, kBackgroundFadeOutSeconds);
  }
  if (setting != 1) {
    closeListPanel();
    return;
  }
  panels_->setListAlpha(0);
  stopCloseAnimation();
  closeAnimation_ = startFade({{expandAlpha, [expandOff](double a) { expandOff->setAlphaValue(a); }}}, expandAlpha,
                              kFadeOutSeconds, alive, [this] { closeListPanel(); });
  listFadesEnd_ = std::max(listFadesEnd_, fadeEnds(expandAlpha, kFadeOutSeconds));
}

double WindowListController::listFadesRemaining() const {
  if (!closeAnimation_ && !backgroundCloseAnimation_) return 0;
  return std::max(0.0, listFadesEnd_ - platform::runtime().uptime());
}

void WindowListController::stopBackgroundCloseAnimation() {
  if (!backgroundCloseAnimation_) return;
  backgroundCloseAnimation_->invalidate();
  backgroundCloseAnimation_.reset();
}

void WindowListController::closeWindowListBackground() {
  stopBackgroundCloseAnimation();
  for (FadingPanel* background : panels_->backgroundPanels())
    if (background->isVisible()) background->close();
  panels_->removeBackgroundPanels();
}

void WindowListController::startCloseSpaceChangeTimer() {
  watchSpaceChange(closeSpaceChangeTimer_, [this] { closeListPanel(); });
}

void WindowListController::watchSpaceChange(std::shared_ptr<platform::Timer>& slot, std::function<void()> close) {
  if (slot) slot->invalidate();
  const std::uint64_t spaceChangeCount = model_.spaceChangeCount.load();
  auto count = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  std::shared_ptr<platform::Timer>* watch = &slot;  // a member of this controller, checked alive first
  auto tick = [this, alive, watch, spaceChangeCount, count, close](platform::Timer& t) {
    if (alive.expired() || watch->get() != &t) return;
    if (model_.spaceChangeCount.load() != spaceChangeCount || *count >= kSpaceChangeTicks) {
      t.invalidate();
      watch->reset();
      close();
      return;
    }
    ++*count;
  };
  // The first look comes after the space switch has had time to start.
  slot =
      platform::runtime().scheduleTimer({kSpaceChangeFirstTick, false, 0.01, platform::RunLoopMode::Common},
                                        [alive, watch, tick](platform::Timer& first) {
                                          if (alive.expired() || watch->get() != &first) return;
                                          *watch = platform::runtime().scheduleTimer(
                                              {kSpaceChangeInterval, true, 0.01, platform::RunLoopMode::Common}, tick);
                                          tick(**watch);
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
