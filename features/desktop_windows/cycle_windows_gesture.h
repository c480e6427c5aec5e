// cycle_windows_gesture.h: the desktop-windows overlay as the mouse operations' menu-bar gesture
// sees it. DesktopWindowsController implements it; the feature set (composition/) hands it to the mouse operations
// (a non-owning pointer; null: no overlay). Main thread.
#pragma once

namespace desktop_windows {

class CycleWindowsGesture {
 public:
  virtual ~CycleWindowsGesture() = default;
  // A scroll (its signed amount, with its event) or a double-click (0, no event) opens the overlay
  // or moves its selection.
  virtual void hotKeyCycleWindowsMouseOperation(double delta, double timestamp, bool withEvent) = 0;
};

}  // namespace desktop_windows
