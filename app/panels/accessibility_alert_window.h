// accessibility_alert_window.h: the window that holds the user at start-up while Zentile lacks the
// accessibility permission. The application delegate places it, sets its texts from system-version
// code 1300 on, and runs it modally; the window reports its three buttons through the handlers.
// The program's window is a Qt dialog (qt_accessibility_alert_window.h); tests script one.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/geometry.h"

namespace app {

class AccessibilityAlertWindow {
 public:
  virtual ~AccessibilityAlertWindow() = default;
  virtual void setInformativeText(const std::string& text) = 0;
  virtual void setOpenButtonTitle(const std::string& title) = 0;
  // Released when closed, as a one-shot window is, instead of being kept for the next showing.
  virtual void setOneShot(bool oneShot) = 0;
  virtual platform::Size size() const = 0;
  // Bottom-left origin, screen coordinates.
  virtual void setFrameOrigin(platform::Point origin) = 0;
  virtual void makeKeyAndOrderFront() = 0;
  virtual void close() = 0;
  virtual bool isVisible() const = 0;

  // The buttons; the delegate sets these before it shows the window.
  std::function<void()> onOpen, onQuit, onContinue;
};

}  // namespace app
