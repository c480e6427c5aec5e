#include "features/controls/warp_mouse_cursor_controller.h"

#include "settings/preferences_controller.h"

namespace features {

WarpMouseCursorController::WarpMouseCursorController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences) {
  (void)model_;
}

std::optional<platform::PlistDictionary> WarpMouseCursorController::updateHotKeyRegister(const std::string&,
                                                                                         const std::string&) {
  // The warp control's hot key arrives with the control itself.
  return std::nullopt;
}

std::optional<std::vector<MyMethod::SortDescriptor>> WarpMouseCursorController::multiDisplayOrderSortDescArray() const {
  return MyMethod::multiDisplayOrderSortDescArray(preferences_.TagMultiDisplayOrder());
}

}  // namespace features
