// controller_panels.cpp: the engine controller's feedback panels: the state and panels the wake-up
// makes for the window snap and the presets, the steps that follow the cached settings at the
// wake-up, and the panels' housekeeping: closing a panel whose fade-out ended, closing the fit
// tooltip before an operation, and redrawing after the system colours changed. Main thread.
#include <QMenu>

#include "core/model/model.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/fit/window_operation_fit.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/runtime.h"

namespace WindowOperation {

void WindowOperationController::awakeFromOrvanFollowUps() {
  if (FlagWindowOperationFitShowTooltip() != 0 && wired_ && wired_->fit) {
    wired_->fit->tooltip().updateWindowOperationFitTooltip();
  }
  if (FlagWindowOperationWindowSnapBarShowTooltip() && windowSnapSetUp) {
    windowSnapSetUp->updateWindowOperationWindowSnapBarTooltip();
  }
  if (FlagWindowOperationPresetContextMenuShowPreview() && presetSetUp)
    presetSetUp->updateWindowOperationPresetPreview();
  // The status items once the wake-up has returned, after the presets' hot keys (a controller gone
  // by then leaves nothing to do).
  platform::runtime().async([this, alive = std::weak_ptr<SetUpParts>(setUp_)] {
    if (!alive.lock()) return;
    if (FlagWindowOperationContextMenuShowInMenuBar() && !hasWindowOperationStatusItem())
      updateWindowOperationStatusItem();
    if (FlagWindowOperationPresetContextMenuShowInMenuBar() && presetSetUp)
      presetSetUp->updateWindowOperationPresetStatusItem();
  });
}

}  // namespace WindowOperation
