// display_move_tweak_overlay.h: what the moves between displays need of the tweak overlay while it
// is open. The overlay's window is the one moved, whatever sent the move; the application's
// enhanced interface is given back when the overlay closes; and the overlay, not the restore
// history, takes the window's new place. Main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "features/window_operation/engine/operation_window_record.h"
#include "platform/geometry.h"

namespace WindowOperation {

// The window's place after a move, as the overlay keeps it.
struct DisplayMoveOverlayUpdate {
  std::int64_t type = 0;
  platform::Rect marginRect;  // the working area on the new display
  bool manual = false;
  platform::Rect screenRect;         // the new display's frame
  platform::Rect visibleScreenRect;  // and visible frame
  std::int32_t screenID = 0;
  platform::Rect windowRect;  // the frame read back after the move
};

class DisplayMoveTweakOverlay {
 public:
  virtual ~DisplayMoveTweakOverlay() = default;
  virtual bool displayMovePanelVisible() const = 0;
  // The overlay's window; nothing when it has no window element.
  virtual std::optional<OperationWindowRecord> displayMoveWindow() const = 0;
  // The application's enhanced interface is to be switched on again when the overlay closes (1).
  virtual void setAppEnhancedUserInterfaceEnabledState(int state) = 0;
  // After a move: the overlay keeps an undo step, then takes the new place.
  virtual void displayMoveDidMoveWindow(const DisplayMoveOverlayUpdate& update) = 0;
};

}  // namespace WindowOperation
