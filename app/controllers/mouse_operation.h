// mouse_operation.h: the mouse operations as the application shell sees them: the mouse monitors'
// entry points and the invisible background panel the event tap serves.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "platform/events.h"

namespace app {

class MouseOperationController : public FeatureController {
 public:
  // Window number, timestamp, location in window, pid, pressed buttons, double-click interval,
  // pointer (top-left global), own window (null for other applications' windows).
  virtual void mouseOperationLeftMouseDown(std::int32_t windowNumber, double timestamp,
                                           platform::Point locationInWindow, std::int32_t pid,
                                           std::uint32_t pressedButtons, double doubleClickInterval,
                                           platform::Point pointer, core::OwnWindow* ownWindow) = 0;
  virtual void mouseOperationLeftMouseUp(std::int32_t windowNumber, double timestamp) = 0;
  virtual void mouseOperationLeftMouseDragged() = 0;
  virtual void mouseOperationRightMouseDown(std::int32_t windowNumber, double timestamp,
                                            platform::Point locationInWindow, std::uint32_t pressedButtons,
                                            platform::Point pointer, core::OwnWindow* ownWindow) = 0;
  virtual void mouseOperationRightMouseUp(std::int32_t windowNumber, double timestamp) = 0;
  virtual void mouseOperationScrollWheel(const platform::Event& event, bool global) = 0;
  virtual void scrollWheelInMOBackgroundView(const platform::Event& event) = 0;
  virtual std::int32_t mouseOperationBackgroundSubType() const = 0;
  virtual core::OwnWindow* mouseOperationBackgroundPanel() const = 0;
  // Its background panel goes as a panel that covers the desktop opens.
  void closeBackgroundPanels() override;
  virtual std::uint32_t mouseOperationSwitchSpaceEventPhase() const = 0;
  virtual std::uint32_t mouseOperationSwitchSpaceEventMomentumPhase() const = 0;
  // The system's colours changed: the move tooltip is drawn again in the new ones.
  virtual void mouseOperationDidChangeSystemColors() {}
  // ---- the status menu: sends the frontmost application's focused window behind all others.
  virtual void sendWindowToBackmost() {}
};

}  // namespace app
