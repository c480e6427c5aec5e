// split_assist_closing.cpp: every way the open split assist closes: at once, fading out, and the
// preview's own fade after a placement.
#include <algorithm>
#include <memory>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/split_assist/split_assist_log.h"
#include "features/window_operation/window_engine.h"
#include "platform/events.h"
#include "platform/freed_memory.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace split_assist {

void WindowOperationAssistController::windowWillClose(core::OwnWindow*, app::CloseReason) {
  closeWindowOperationAssist();
}

void WindowOperationAssistController::closeWindowOperationAssist() {
  removeWindowOperationAssistMonitors();
  // Given back on every way out, so that the window the user returns to hears its keys (unless keys
  // are held for the next assist on the same grab).
  if (keyboardGrabbed_ && !holdGrabbed_) platform::events().ungrabKeyboard();
  keyboardGrabbed_ = false;
  for (std::shared_ptr<platform::Timer>* t :
       {&imageTimer_, &openingTimer_, &closeTimer_, &oppositeMoveTimer_, &panelTimer_, &keyboardTimer_}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
  ++imageGeneration_;
  dropContentWatch();
  windowOperationAssistLeftMouseDownFlag_ = false;
  hoverIndex_ = -1;
  const bool wasOpen = model_.runningWindowOperationAssist.load() || fadingOut_;
  fadingOut_ = false;
  closeWindowOperationAssistOtherOppositeSide();
  // A preview waiting for the placed window fades on its own.
  if (panels_) panels_->orderOutAll(oppositeFadingOut_);
  if (!wasOpen) return;
  model_.runningWindowOperationAssist = false;
  arrangedCandidates_.clear();
  candidateSelection_ = -1;
  windowOperationAssistWindowPid_ = windowOperationAssistWindowNumber_ = 0;
  // The keys that opened this assist close no later one (a snap's or one asked for).
  windowOperationAssistCloseResizeRepositionNumber_ = 0;
  windowOperationAssistClosePresetAllID_ = 0;
  frames_ = AssistFrames{};
  windowOperationAssistScreenResolution_.reset();
  resetParameters();
  // The hot keys the hub set aside while the assist had the keyboard are its own again.
  if (engine_) engine_->reEnableTemporarilyDisabledHotKeys();
  qCDebug(lcSplitAssist) << "assist closed";
  // The opening's captures and thumbnails, freed on the capture threads' arenas as well as the
  // main one, stay resident unless handed back; soon after, unless the assist opened again.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.25, [this, alive] {
    if (!alive.expired() && !model_.runningWindowOperationAssist.load()) platform::returnFreedMemoryToSystem();
  });
  // Long closed, as the window list's and the grid's: the panels' backing stores and the icon go
  // too (an opening soon after keeps them).
  const std::uint64_t closing = ++closings_;
  platform::runtime().after(kReleaseAfterCloseSeconds, [this, alive, closing] {
    if (alive.expired() || closing != closings_ || model_.runningWindowOperationAssist.load() || fadingOut_ ||
        oppositeFadingOut_ || !panels_)
      return;
    panels_->releaseBackingStores();
    iconImage_ = QImage();
    platform::returnFreedMemoryToSystem();
  });
}

// ---------------------------------------------------------------- fading out

std::shared_ptr<platform::Timer> WindowOperationAssistController::fadeWindowOperationAssistPanels(
    std::vector<ui::Panel*> panels, double duration, std::function<void()> done) {
  const double alpha = panels.empty() ? 1.0 : panels.front()->alphaValue();
  // The fade goes on from the alpha the panels have now.
  const double start = MyMethod::animationProgressForValue(1.0 - alpha, MyMethod::AnimationCurve::EaseOut);
  const double began = platform::runtime().uptime();
  const double rate = windowOperationAssistScreenRefreshRate_ > 0 ? windowOperationAssistScreenRefreshRate_ : 60.0;
  std::weak_ptr<int> alive = alive_;
  return platform::runtime().scheduleTimer(
      {1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common},
      [alive, panels, duration, start, began, done](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        const double progress = std::min(1.0, start + (platform::runtime().uptime() - began) / duration);
        const double a = 1.0 - MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, progress);
        for (ui::Panel* p : panels)
          if (p->isVisible()) p->setAlphaValue(std::max(0.0, a));
        if (progress < 1.0) return;
        t.invalidate();
        done();
      });
}

void WindowOperationAssistController::closeWindowOperationAssistWithFadeOut(bool fadeOut) {
  if (!panels_ || !panels_->listPanel().isVisible()) return closeWindowOperationAssist();
  // After a snap the pointer, still over the list, goes back to the window it dragged.
  if (panelView_.windowSnapFlag && engine_ && preferences_.FlagWindowOperationWindowSnapMouseCursorAutoMove()) {
    const Point at = platform::events().mouseLocation();
    const Rect list = panels_->listPanel().frame();
    if (at.x >= list.minX() && at.x <= list.maxX() && at.y >= list.minY() && at.y <= list.maxY())
      engine_->windowOperationAssistControllerInCloseAssist(panelView_.assistWindowRect);
  }
  ui::Panel& list = panels_->listPanel();
  ui::Panel& preview = panels_->oppositePanel();
  const double alpha = list.alphaValue();
  if (alpha < 0.1) {
    if (fadeOut && preview.isVisible()) closeWindowOperationAssistOppositeSideWithFadeOut();
    return closeWindowOperationAssist();
  }
  const bool fadingIn = openingTimer_ && openingTimer_->isValid();
  if (!fadeOut && (alpha == 1.0 || !fadingIn)) return closeWindowOperationAssist();

  // From here on the assist counts as closed for everyone else; its keys are the user's again.
  model_.runningWindowOperationAssist = false;
  fadingOut_ = true;
  if (keyboardGrabbed_ && !holdGrabbed_) platform::events().ungrabKeyboard();
  keyboardGrabbed_ = false;
  for (std::shared_ptr<platform::Timer>* t : {&imageTimer_, &openingTimer_, &closeTimer_, &keyboardTimer_}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
  disarmWindowOperationAssist();
  std::vector<ui::Panel*> targets{&list};
  for (ui::Panel* p : {&panels_->iconPanel(), &panels_->toolbarPanel()})
    if (p->isVisible()) targets.push_back(p);
  // After a placement the preview waits for the window to arrive, then fades on its own; an
  // outline under it goes at once.
  const bool previewShown = preview.isVisible();
  if (previewShown) {
    if (fadeOut) closeWindowOperationAssistOppositeSideWithFadeOut();
    else targets.push_back(&preview);
  }
  if (otherFadeTimer_) otherFadeTimer_->invalidate();
  otherFadeTimer_.reset();
  retireOtherAreaPanels(otherClosing_);
  for (ui::Panel* p : otherOppositeSidePanels()) {
    if (previewShown && platform::rectIntersectsRect(p->frame(), preview.frame())) p->orderOut();
    else targets.push_back(p);
  }
  for (ui::Panel* p : targets)
    if (p->alphaValue() != alpha) p->setAlphaValue(alpha);
  closeTimer_ = fadeWindowOperationAssistPanels(std::move(targets), fadeOut ? 0.2 : 0.15,
                                                [this] { closeWindowOperationAssist(); });
}

void WindowOperationAssistController::stopWindowOperationAssistOppositeSideFade() {
  for (std::shared_ptr<platform::Timer>* t : {&oppositeCloseTimer_, &oppositeFadeTimer_}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
  oppositeFadingOut_ = false;
}

void WindowOperationAssistController::closeWindowOperationAssistOppositeSideWithFadeOut() {
  stopWindowOperationAssistOppositeSideFade();
  ui::Panel& preview = panels_->oppositePanel();
  auto finish = [this] {
    stopWindowOperationAssistOppositeSideFade();
    if (!panels_) return;
    if (panels_->oppositePanel().isVisible()) panels_->oppositePanel().orderOut();
    panels_->oppositeView().resetImage();
  };
  if (preview.alphaValue() < 0.1) return finish();
  oppositeFadingOut_ = true;
  const auto number = static_cast<platform::WindowNumber>(std::max(0, panels_->oppositeView().windowNumber()));
  const Rect executed = oppositeExecutedRect_;
  // The window stands where the placement put it (or there is nothing to compare).
  auto arrived = [number, executed] {
    Rect g;
    if (number == 0 || platform::rectIsEmpty(executed) ||
        platform::windowServer().getScreenRectForWindow(number, g) != platform::CGError::Success ||
        platform::rectIsEmpty(g))
      return true;
    return MyMethod::rectsNearlyEqual(executed, g, 1.0, 1.0);
  };
  auto fade = [this, finish] {
    oppositeFadeTimer_ = fadeWindowOperationAssistPanels({&panels_->oppositePanel()}, 0.25, finish);
  };
  if (arrived()) return fade();
  // At most about a second: a window that never gets there leaves the preview fading anyway.
  auto count = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  oppositeCloseTimer_ =
      platform::runtime().scheduleTimer({0.02, true, 0.005, platform::RunLoopMode::Common},
                                        [this, alive, arrived, fade, finish, count](platform::Timer& t) {
                                          if (alive.expired()) return t.invalidate();
                                          if (!panels_ || !panels_->oppositePanel().isVisible()) return finish();
                                          if (!arrived() && *count < 49) {
                                            ++*count;
                                            return;
                                          }
                                          t.invalidate();
                                          if (panels_->oppositePanel().alphaValue() < 0.1) return finish();
                                          fade();
                                        });
}

}  // namespace split_assist
