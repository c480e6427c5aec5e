// engine_callbacks.cpp: the split assist and the tweak overlay never ask the hub themselves; their
// questions before opening, their notices and their request to give borrowed hot keys back pass
// through the engine, which adds its own conditions.
#include <cmath>

#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"

namespace WindowOperation {

namespace {

double roundHalfAwayFromZero(double v) { return std::round(v); }

}  // namespace

void WindowOperationController::reEnableTemporarilyDisabledHotKeys() {
  if (delegate_) delegate_->reEnableTemporarilyDisabledHotKeys();
}

bool WindowOperationController::windowOperationAssistControllerPreAssist(const OperationSender& sender) {
  const bool fromHotKey = std::holds_alternative<HotKeySender>(sender);
  if (delegate_ && !delegate_->windowOperationControllerPreAssist(fromHotKey ? currentHotKeyEvent_ : nullptr))
    return true;
  return false;
}

bool WindowOperationController::windowOperationTweakControllerPre(const OperationSender& sender) {
  const bool fromHotKey = std::holds_alternative<HotKeySender>(sender);
  if (delegate_ && !delegate_->windowOperationControllerPre(fromHotKey ? currentHotKeyEvent_ : nullptr)) return true;
  // An open split assist: refused while it runs, else closed first.
  if (delegate_) {
    if (auto* assist = delegate_->controllers().windowOperationAssistController) {
      core::OwnWindow* panel = assist->windowOperationAssistPanel();
      if (panel && panel->isVisible()) {
        if (model_.runningWindowOperationAssist.load()) {
          platform::uiServices().beep();
          return true;
        }
        panel->close();
        platform::runtime().runFor(0.01);
      }
    }
  }
  return false;
}

void WindowOperationController::windowOperationAssistControllerInCloseAssist(platform::Rect r) {
  if (r.size.width <= 0 || r.size.height <= 0) return;
  model_.executeMouseMove(platform::Point{roundHalfAwayFromZero(r.minX() + r.size.width / 2),
                                          roundHalfAwayFromZero(r.minY() + r.size.height / 2)});
}

}  // namespace WindowOperation
