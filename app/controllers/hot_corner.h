// hot_corner.h: the hot corners as the application shell sees them: the corner state the event
// tap and the scroll monitors test, the background panel's handlers they feed, and the rebuild of
// the corner trigger panels after a screen change.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "platform/events.h"

namespace app {

class HotCornerController : public FeatureController {
 public:
  // 1 while the switch-space corner is active; the other numbers are the feature's own.
  virtual std::int32_t hotCornerType() const = 0;
  virtual void setHotCornerType(std::int32_t type) = 0;
  virtual std::int32_t hotCornerSubType() const = 0;
  virtual core::OwnWindow* hotCornerBackgroundPanel() const = 0;
  virtual bool hotCornerEventTapRightMouseDownFlag() const = 0;
  virtual std::uint32_t hotCornerSpaceChangeEventPhase() const = 0;
  virtual std::uint32_t hotCornerSpaceChangeEventMomentumPhase() const = 0;
  virtual void mouseDownInMyView(const platform::Event& event) = 0;
  virtual void scrollWheelInMyView(const platform::Event& event) = 0;
  virtual void hotCornerEventTapRightMouseDown(const platform::Event& event) = 0;
  virtual void hotCornerEventTapRightMouseUp(const platform::Event& event) = 0;
  // Closes every corner trigger panel and opens them anew for the current screens.
  virtual void updateHotCornerTriggerPanel() = 0;
  // The displays changed: a corner visit under way (its strip, its tooltip) ends as when the pointer
  // leaves the corner.
  virtual void hotCornerDidChangeScreen() {}
  virtual void windowWillClose(core::OwnWindow* panel, CloseReason reason) = 0;
  // ---- closed when the desktop-windows overlay or the window list opens: the thumbnail strip.
  virtual core::OwnWindow* hotCornerCycleWindowsPanel() const { return nullptr; }
  // Closes the strip; one the corner keeps open ends as if it had closed (the corner's state reset).
  void closeCycleWindowsStrip();
  // Its background panel and its strip go as a panel that covers the desktop opens.
  void closeBackgroundPanels() override;
  // The previous-window panel a corner opened (null: none).
  virtual core::OwnWindow* hotCornerPreviousWindowPanel() const { return nullptr; }
  // ---- told by the shell: the window the window list chose (frame, number), after the list's
  // previous-window switch acted, and a new focused window while the thumbnail strip runs.
  virtual void setHotCornerWindowListWindowRect(const platform::Rect&) {}
  virtual void setHotCornerWindowListWindowID(std::uint32_t) {}
  virtual void hotCornerWindowListControllerPostOpen(const platform::Rect&, std::uint32_t) {}
  virtual bool runningHotCornerCycleWindows() const { return false; }
  virtual void hotCornerDidChangeFrontmostFocusedWindow() {}
  // ---- told by the window tracking and the application behaviours (main thread).
  // The corner's window-list strip is kept open; its cycle strip runs.
  virtual bool hotCornerCycleWindowsFlag() const { return false; }
  virtual void hotCornerDidChangeFrontmostFocusedWindow(bool /*launched*/) {}
  virtual void hotCornerWindowCreated(std::uint32_t /*windowNumber*/) {}
  virtual void hotCornerWindowMiniaturized(std::uint32_t /*windowNumber*/) {}
  virtual void hotCornerWindowDeminiaturized(std::uint32_t /*windowNumber*/) {}
  virtual void hotCornerDidTerminateApp(int /*pid*/) {}
  virtual void hotCornerDidHideApp(int /*pid*/) {}
  virtual void hotCornerDidSpaceChange() {}
  virtual void setHotCornerSpaceChangeSpaceID(std::uint64_t /*spaceID*/) {}
  // The system's colours changed: the badges and the tooltip redraw.
  virtual void hotCornerDidChangeSystemColors() {}
  // Rebuilds the open previous-window panel (no hot key, every mouse button).
  virtual void showPreviousWindow() {}
};

}  // namespace app
