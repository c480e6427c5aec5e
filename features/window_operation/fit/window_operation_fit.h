// window_operation_fit.h: the fit feature as the engine drives it (`FitHooks`). The engine decides
// whether an operation fits and keeps the record of the last fitted operation; this object answers
// the fitted frame from the fit driver, keeps the tooltip state the driver leaves, and shows the
// tooltip once the engine has recorded the fitted frame. Owned by the engine's controller; main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/engine/operation_switches.h"
#include "features/window_operation/fit/fit_driver.h"
#include "features/window_operation/fit/fit_tooltip.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace WindowOperation {

class WindowOperationFit : public FitHooks {
 public:
  // Both outlive this object. `fitRecord` answers the engine's record of the last fitted
  // operation (the frame the window got), read when the tooltip is shown.
  WindowOperationFit(core::Model& model, settings::PreferencesController& preferences,
                     std::function<std::optional<FitWindowRecord>()> fitRecord);

  // FitHooks
  platform::Rect resizeRepositionWindowFitRect(const FitDriverArguments& arguments) override;
  void showWindowOperationFitTooltip(const platform::Rect& visibleScreenRect) override;
  void closeWindowOperationFitTooltip() override { tooltip_.closeWindowOperationFitTooltip(); }

  FitTooltip& tooltip() { return tooltip_; }

  // Whether a window number of Zentile's own is a titled window (the others are never neighbours).
  std::function<bool(std::int32_t)> isOwnTitledWindow;

 private:
  // "FlagWindowOperationFitShowTooltip", read at each use so a changed setting counts at once.
  void followShowSetting();

  core::Model& model_;
  settings::PreferencesController& preferences_;
  std::function<std::optional<FitWindowRecord>()> fitRecord_;
  FitTooltip tooltip_;
};

}  // namespace WindowOperation
