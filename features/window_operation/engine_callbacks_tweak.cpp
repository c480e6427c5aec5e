// engine_callbacks_tweak.cpp: the tweak overlay's questions about the preset editor. While a preset
// item is edited with the overlay, the presets lift the editor's panel above the overlay (level 9
// or more, normally 8); then the editor's windows keep their events and the overlay stays open
// while the editor is key.
#include "core/model/own_window.h"
#include "features/window_operation/window_operation_controller.h"

namespace WindowOperation {

namespace {

// The editor's panel level while a preset item is edited with the overlay.
constexpr int kPresetEditorAboveTweakLevel = 9;

bool isOrChildOf(const core::OwnWindow* window, const core::OwnWindow* owner) {
  return owner && (window == owner || window->parentWindow() == owner);
}

bool isSheetOf(const core::OwnWindow* window, const core::OwnWindow* owner) {
  return owner && owner->attachedSheet() == window;
}

}  // namespace

bool WindowOperationController::windowOperationTweakControllerInLocalEventMonitor(const core::OwnWindow* window) const {
  if (!runningEditWindowOperationPresetItemTweak || !window) return true;
  const core::OwnWindow* panel = editWindowOperationPresetItemPanel_;
  const core::OwnWindow* item = windowOperationPresetItemWindow;
  const bool panelAbove = panel && panel->level() >= kPresetEditorAboveTweakLevel;
  if (isOrChildOf(window, panel)) return window->level() < kPresetEditorAboveTweakLevel;
  if (isOrChildOf(window, item) || isSheetOf(window, item) || isSheetOf(window, panel)) return !panelAbove;
  return true;
}

void WindowOperationController::windowOperationTweakControllerInWindowWillClose() {
  if (!runningEditWindowOperationPresetItemTweak) return;
  core::OwnWindow* panel = editWindowOperationPresetItemPanel_;
  // The presets end the editing when their panel closes.
  if (panel && panel->isVisible()) panel->close();
  else runningEditWindowOperationPresetItemTweak = false;
}

bool WindowOperationController::windowOperationTweakControllerInWindowDidResignKey() const {
  const core::OwnWindow* panel = editWindowOperationPresetItemPanel_;
  if (!panel || !panel->isVisible() || panel->level() < kPresetEditorAboveTweakLevel) return true;
  const core::OwnWindow* sheet = panel->attachedSheet();
  const core::OwnWindow* sheetOfSheet = sheet ? sheet->attachedSheet() : nullptr;
  for (const core::OwnWindow* w : {panel, sheet, sheetOfSheet})
    if (w && w->isKeyWindow()) return false;
  return true;
}

}  // namespace WindowOperation
