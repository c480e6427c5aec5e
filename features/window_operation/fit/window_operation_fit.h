// window_operation_fit.h: the engine's fit branch in one place. Before a half or quarter operation
// from a hot key, a menu item or a number it answers the fitted target (or nothing: the normal
// share); after the operation it keeps or clears the record of the last fitted operation and shows
// the tooltip. Owned by the engine's controller; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/window_operation/fit/fit_driver.h"
#include "features/window_operation/fit/fit_tooltip.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace WindowOperation {

// The operation's window as the engine knows it; rects in the top-left space.
struct FitOperationWindow {
  std::uint64_t number = 0;  // as requested (204, not 4)
  std::int32_t windowNumber = 0;
  std::int32_t screenID = 0;
  platform::Rect screenRect;
  platform::Rect visibleScreenRect;
  platform::Rect currentFrame;  // the window's frame before the operation
  bool isSeparateSpaces = false;
  std::vector<ScreenRecord> screens;
};

class WindowOperationFit {
 public:
  // Both outlive this object.
  WindowOperationFit(core::Model& model, settings::PreferencesController& preferences);

  // The fitted target for the operation, or nothing: fit switched off ("FlagWindowOperationFit"),
  // a number fit does not apply to, the same press again within 2 s on the untouched window, or no
  // neighbour to fit to.
  std::optional<platform::Rect> fittedTarget(const FitOperationWindow& window);
  // After the window was changed: a fitted operation is recorded with the frame the window now has
  // and its tooltip is shown; any other completed operation clears the record.
  void operationFinished(bool fitted, std::uint64_t number, std::int32_t windowNumber, const platform::Rect& after,
                         const platform::Rect& visibleScreenRect);
  // Called before every operation from a hot key or menu item, and by the features that move
  // windows themselves.
  void closeWindowOperationFitTooltip() { tooltip_.close(); }

  const std::optional<FitWindowRecord>& resizeRepositionFitWindowDict() const { return record_; }
  FitTooltip& tooltip() { return tooltip_; }

  // Whether a window number of Zentile's own is a titled window (the others are never neighbours).
  std::function<bool(std::int32_t)> isOwnTitledWindow;

 private:
  core::Model& model_;
  settings::PreferencesController& preferences_;
  std::optional<FitWindowRecord> record_;
  FitTooltip tooltip_;
};

}  // namespace WindowOperation
