// warp_mouse_cursor_controller.h: the pointer-warp controller, one per process. Besides its own
// pointer warp (its panel and hot key join later) it hosts the multi-display order that every
// feature listing displays asks through the shell's reference to this controller.
#pragma once

#include <optional>
#include <vector>

#include "app/controllers/warp_mouse_cursor.h"
#include "core/displays/display_order.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace features {

class WarpMouseCursorController : public app::WarpMouseCursorController {
 public:
  // Both outlive the controller.
  WarpMouseCursorController(core::Model& model, settings::PreferencesController& preferences);

  void setDelegate(app::OrvanAppDelegate* delegate) override { delegate_ = delegate; }
  void awakeFromOrvan() override {}
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  core::OwnWindow* warpMouseCursorPanel() const override { return nullptr; }

  // The two sort descriptors of the user's display order ("TagMultiDisplayOrder"), or nothing:
  // the displays then keep the system's order. Follows the setting at every call.
  std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const override;

 private:
  core::Model& model_;
  settings::PreferencesController& preferences_;
  app::OrvanAppDelegate* delegate_ = nullptr;
};

}  // namespace features
