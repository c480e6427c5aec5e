// The open overlay and the keyboard focus: it takes the focus back shortly after losing it (the keys
// are its whole interface), except while the pointer warp or the preset editor is in use, and a
// modal window of Zentile's closes it instead. System colour changes lay the overlay out again.
#include "core/model/model.h"
#include "features/tweak/tweak_log.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_operation/window_engine.h"
#include "platform/platform.h"
#include "ui/key_panel.h"

namespace tweak {

void WindowOperationTweakController::wireFocus() {
  panel_->didBecomeKey = [this] { windowDidBecomeKey(); };
  panel_->didResignKey = [this] { windowDidResignKey(); };
}

void WindowOperationTweakController::windowDidBecomeKey() {
  if (!model_.orvanLaunched.load()) return;
  ui::MyPanel& panel = panel_->panel();
  // Back with the focus after a menu or another window: the view shows the keys held now.
  if (panel.didBecomeKeyFlag())
    panel_->view().setModifierFlags(target_.localModifierFlags(platform::events().currentModifierFlags()));
  else panel.setDidBecomeKeyFlag(true);
  if (core::KeyPanel* key = model_.orvanKeyPanel();
      key && key->isVisible() && !model_.runningShowPopupContextMenu.load())
    key->close();
}

void WindowOperationTweakController::windowDidResignKey() {
  if (!model_.orvanLaunched.load()) return;
  if (target_.windowElement.isNull() || !panel_->isVisible()) return;
  if (controls::pointerWarpShows(warp_)) return;
  ui::KeyTakeBack::Check check;
  check.panel = [this]() -> core::OwnWindow* {
    return !target_.windowElement.isNull() && panel_->isVisible() ? panel_.get() : nullptr;
  };
  check.closeForModal = [](core::OwnWindow& panel) {
    qCInfo(lcTweak) << "a modal window took the focus: the tweak overlay closes";
    panel.close();
  };
  // The preset editor, or a sheet on it, keeps the keys it has.
  check.leaveKey = [this] { return engine_ && !engine_->windowOperationTweakControllerInWindowDidResignKey(); };
  check.tookBack = [] { qCDebug(lcTweak) << "the tweak overlay takes the keyboard focus back"; };
  keyTakeBack_.panelDidResignKey(model_.orvanPID.load(), std::move(check));
}

void WindowOperationTweakController::windowOperationTweakDidChangeSystemColors() {
  if (!panel_->isVisible()) return;
  panel_->view().updateAppearance();
  panel_->view().setNeedsDisplay();
}

}  // namespace tweak
