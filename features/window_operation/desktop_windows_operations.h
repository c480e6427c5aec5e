// desktop_windows_operations.h: the desktop-windows overlay's own operations, which take the engine's
// calls while the overlay is open (Model::runningHotKeyCycleWindows). The overlay implements it;
// the feature set (composition/) hands it to the engine, which refuses such calls while it has none.
#pragma once

#include "features/window_operation/window_engine.h"

namespace WindowOperation {

class DesktopWindowsOperations {
 public:
  virtual ~DesktopWindowsOperations() = default;
  // An operation on the overlay's selection, placed with the engine's computation.
  virtual bool resizeRepositionWindow(const OperationSender& sender) = 0;
  // The selection moved to another display.
  virtual bool moveWindowBetweenDisplays(const OperationSender& sender) = 0;
};

}  // namespace WindowOperation
