// two_window_operations.h: the focused window and the window right behind it share one display,
// side by side or one above the other, resized into the two halves or only moved there; the same
// operation again while the first window is still where it was put swaps them. Entered from the
// two-window hot keys, the operations menu and the hub's double presses. Main thread; the second
// window of another application is moved on a background queue while the main thread moves the
// first, and the call returns when both are done.
#pragma once

#include <cstdint>
#include <functional>

#include "features/window_operation/window_operation_controller.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace WindowOperation {

class TwoWindowOperations {
 public:
  // All three outlive this object.
  TwoWindowOperations(WindowOperationController& engine, core::Model& model,
                      settings::PreferencesController& preferences);

  // The entry: a hot key ("Zentile.hotkey.windowOperationLeftRight", "...TopBottom",
  // "...MoveLeftRight", "...MoveTopBottom"), a menu item (tags 111, 112, 138, 139) or a code
  // (1, 2, 11, 12). Beeps when it refuses the sender or finds no focused window. While the tweak
  // overlay shows, a hot key is only a key press for the overlay; an open split-assist panel is
  // closed first, unless the assist is running, which beeps.
  void preResizeRepositionWindow2(const OperationSender& sender);

  // Closes the fit tooltip before the windows move; none until the controller sets it.
  std::function<void()> closeWindowOperationFitTooltip;
  // Whether a window number of Zentile's own is a titled window.
  std::function<bool(std::int32_t)> isOwnTitledWindow;

 private:
  // The open tweak overlay's key press for a hot-key sender; false when it cannot take or use it.
  bool handToTweakOverlay(TweakOverlayHooks& tweak, const OperationSender& sender);

  WindowOperationController& engine_;
  core::Model& model_;
  settings::PreferencesController& preferences_;
};

}  // namespace WindowOperation
