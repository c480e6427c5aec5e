// reposition_window.h: the move step of the two-window operations for a window that keeps its
// size: moves it, records the move in its restore history and, for the pair's first window,
// reports where it ended up. Callable on any thread (the second window of another application is
// moved on a background queue); it blocks while the application answers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace core {
class Model;
}

namespace WindowOperation {

// One window to move (top-left space).
struct RepositionRequest {
  platform::AXElement element;
  std::uint64_t repositionNumber = 0;  // 102, 104, 106 or 108
  platform::Point newWindowPosition;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  std::int32_t windowScreenID = 0;
  platform::Rect windowVisibleScreenMarginRect;  // the working area of the operation
  platform::Rect rect;                           // the frame before the move
  bool window1 = false;
};

// Moves the window and records it. For the first window `setWindow1` receives {"pid", "number",
// "type", "rect"} (the frame read back, the zero rect when unreadable) on the main thread: at once
// when called there, else through the main queue. False, with nothing recorded, when the request
// names no window or the move was refused.
bool repositionWindow(core::Model& model, const RepositionRequest& request,
                      const std::function<void(platform::PlistDictionary)>& setWindow1);

}  // namespace WindowOperation
