// double_press_entry.cpp: the engine's entry points for a modifier-key double press, each given a
// number where a hot key would otherwise be passed.
#include "app/hot_keys/modifier_double_press_history.h"
#include "core/operations/operation_catalogue.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/platform.h"
#include "platform/ui_services.h"

namespace WindowOperation {

bool WindowOperationController::performDoublePressAction(const app::DoublePressAction& action) {
  if (action.receiver != app::DoublePressAction::Receiver::WindowOperation) return false;
  const std::uint64_t argument = action.argument > 0 ? static_cast<std::uint64_t>(action.argument) : 0;
  if (action.entry == "preResizeRepositionWindow") {
    const std::int64_t number = action.resizeRepositionTag
                                    ? MyMethod::windowOperationResizeRepositionNumberForTag(action.argument)
                                    : action.argument;
    if (number <= 0) return false;
    preResizeRepositionWindow(NumberSender{static_cast<std::uint64_t>(number)});
  } else if (action.entry == "preResizeRepositionWindow2") {
    if (!preResizeRepositionWindow2Action) return false;
    preResizeRepositionWindow2Action(NumberSender{argument});
  } else if (action.entry == "preMoveWindowBetweenDisplays") {
    if (!preMoveWindowBetweenDisplaysAction) return false;
    preMoveWindowBetweenDisplaysAction(NumberSender{argument});
  } else if (action.entry == "showWindowOperationContextMenu") {
    showWindowOperationContextMenu(NumberSender{0});
  } else if (action.entry == "showWindowOperationPresetContextMenu") {
    if (!showWindowOperationPresetContextMenuAction) return false;
    showWindowOperationPresetContextMenuAction(NumberSender{0});
  } else if (action.entry == "preExecuteWindowOperationPreset") {
    if (!preExecuteWindowOperationPresetReference) return false;
    preExecuteWindowOperationPresetReference(action.argument);
  } else {
    return false;
  }
  return true;
}

}  // namespace WindowOperation
