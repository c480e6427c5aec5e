// desktop_windows.h: the desktop-windows overlay as the application shell sees it.
#pragma once

#include <optional>
#include "app/controllers/feature_controller.h"

#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/geometry.h"

namespace app {

class DesktopWindowsController : public FeatureController {
 public:
  virtual core::OwnWindow* hotKeyCycleWindowsPanel() const = 0;
  // Whether the window of that number is one of the open overlay's panels: a display's grid or its
  // background.
  virtual bool hotKeyCycleWindowsHasPanel(std::uint32_t /*windowNumber*/) const { return false; }
  virtual void windowWillClose(core::OwnWindow* panel, CloseReason reason) = 0;
  // ---- the status menu: open the overlay from its item; the menu closed while the overlay is open.
  virtual void hotKeyCycleWindowsFromMenu() {}
  virtual void hotKeyCycleWindowsMenuDidClose() {}
  // ---- the mouse operations' menu-bar gesture: a scroll (its signed amount, with its event) or a
  // double-click (0, no event) opens the overlay or moves its selection.
  virtual void hotKeyCycleWindowsMouseOperation(double /*delta*/, double /*timestamp*/, bool /*withEvent*/) {}
  // ---- the move-pointer hot key while the overlay is open: activate the selection and close,
  // answering where the pointer goes (top-left; empty: nowhere); or the main grid's centre.
  virtual platform::Rect hotKeyCycleWindowsMoveMouseCursor() { return {}; }
  virtual std::optional<platform::Point> hotKeyCycleWindowsCenterPoint() const { return std::nullopt; }
  // A window's element went away by itself (the window closed, or its application, given by its
  // application element, quit): the open overlay drops what it lists of it.
  virtual void hotKeyCycleWindowsWindowDestroyed(const platform::AXElement& /*element*/) {}
  // The overlay's closing animation runs.
  virtual bool hotKeyCycleWindowsCloseAnimation() const { return false; }
  // The displays changed (one came, went or moved): the open overlay, laid out for the old ones,
  // closes without a pick.
  virtual void hotKeyCycleWindowsDidChangeScreen() {}
};

}  // namespace app
