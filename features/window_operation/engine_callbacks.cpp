// engine_callbacks.cpp: the split assist and the tweak overlay never ask the hub themselves; their
// questions before opening, their notices and their request to give borrowed hot keys back pass
// through the engine, which adds its own conditions: a window being dragged for a snap, and an
// open split assist.
#include <cmath>

#include "app/services/arbitration.h"
#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/window_operation/controller_panels.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"

namespace WindowOperation {

namespace {

double roundHalfAwayFromZero(double v) { return std::round(v); }

bool emptyRect(const platform::Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }

// A snap panel and its fade-out as the assist's show delay reads them; nothing without either.
std::optional<SnapPanelClosing> snapPanelClosing(const ui::Panel* panel, const PanelFadeOut* fade) {
  if (!panel || !fade) return std::nullopt;
  return SnapPanelClosing{panel->isVisible(), fade->isAnimating(), fade->currentProgress(), fade->duration()};
}

}  // namespace

void waitForClosingSnapPanel(double& delay, const std::optional<SnapPanelClosing>& closing) {
  if (!closing || !closing->panelVisible || !closing->animating) return;
  const double remaining = (0.8 - closing->progress) * closing->duration;
  if (remaining > delay) delay = remaining;
}

void WindowOperationController::reEnableTemporarilyDisabledHotKeys() {
  if (shell_) shell_->arbitration.reEnableTemporarilyDisabledHotKeys();
}

void WindowOperationController::windowOperationControllerPreShow() {
  if (shell_) shell_->windowOperation.windowOperationControllerPreShow();
}

bool WindowOperationController::windowOperationSnapGuardRefuses() {
  if (!snapState.windowOperationWindowSnapFlag || windowOperationWindowSnapDict.load().empty()) return false;
  // Still dragging: the panel would open under the user's hand.
  if (platform::events().pressedMouseButtons() & (1u << platform::kMouseButtonLeft)) {
    platform::uiServices().beep();
    return true;
  }
  if (windowSnap) windowSnap->windowOperationWindowSnapResetParameters();
  return false;
}

bool WindowOperationController::windowOperationAssistControllerPreAssist(const OperationSender& sender) {
  const bool fromHotKey = std::holds_alternative<HotKeySender>(sender);
  if (shell_ && !shell_->arbitration.beforeActing(fromHotKey ? currentHotKeyEvent_ : nullptr, kAssistOpeningAsker))
    return true;
  return windowOperationSnapGuardRefuses();
}

bool WindowOperationController::windowOperationTweakControllerPre(const OperationSender& sender) {
  const bool fromHotKey = std::holds_alternative<HotKeySender>(sender);
  if (shell_ && !shell_->arbitration.beforeActing(fromHotKey ? currentHotKeyEvent_ : nullptr, kOperationAsker))
    return true;
  if (windowOperationSnapGuardRefuses()) return true;
  // An open split assist: refused while it runs, else closed first.
  if (core::OwnWindow* panel = splitAssist ? splitAssist->windowOperationAssistPanel() : nullptr;
      panel && panel->isVisible()) {
    if (model_.runningWindowOperationAssist.load()) {
      platform::uiServices().beep();
      return true;
    }
    panel->close();
    platform::runtime().runFor(0.01);
  }
  return false;
}

void WindowOperationController::windowOperationAssistControllerInShowAssist(double& delay) const {
  if (!panels_) return;
  const WindowOperationPanels& p = *panels_;
  waitForClosingSnapPanel(
      delay, snapPanelClosing(p.windowOperationWindowSnapPanel.get(), p.windowOperationWindowSnapCloseAnimation.get()));
  waitForClosingSnapPanel(delay, snapPanelClosing(p.windowOperationWindowSnapBarPanel.get(),
                                                  p.windowOperationWindowSnapBarCloseAnimation.get()));
}

void WindowOperationController::windowOperationAssistControllerInCloseAssist(platform::Rect r) {
  // Without the assist's own area, the snap preview it was started from.
  if (emptyRect(r)) {
    const ui::Panel* preview = panels_ ? panels_->windowOperationWindowSnapPanel.get() : nullptr;
    r = MyMethod::convertRectFlipped(preview ? preview->frame() : platform::Rect());
  }
  if (emptyRect(r)) return;
  model_.executeMouseMove(platform::Point{roundHalfAwayFromZero(r.minX() + r.size.width / 2),
                                          roundHalfAwayFromZero(r.minY() + r.size.height / 2)});
}

}  // namespace WindowOperation
