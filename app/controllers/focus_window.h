// focus_window.h: focusing a neighbouring window or display, as the application shell sees it: the
// hot keys reach the controller through its registrar, the modifier double press through the two
// entry points with the action's number.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "platform/hot_keys.h"

namespace app {

class FocusWindowController : public FeatureController {
 public:
  // A direction hot key's event (`hotKey`), or a double press's number with `hotKey` null:
  // 1 left, 2 right, 3 top, 4 bottom, 5 the window behind.
  virtual void focusWindow(const platform::HotKeyEvent* /*hotKey*/, std::int64_t /*number*/) {}
  // The same for another display's front window: 6 left, 7 right, 8 top, 9 bottom, 10 primary.
  virtual void focusWindowDisplay(const platform::HotKeyEvent* /*hotKey*/, std::int64_t /*number*/) {}
};

}  // namespace app
