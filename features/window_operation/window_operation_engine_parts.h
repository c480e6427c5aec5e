// window_operation_engine_parts.h: the small helpers the engine's phases share across its files.
// Main thread, like the engine.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/frames/frame_primitives.h"
#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/engine/screen_list.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// The values one call works with.
struct OperationContext {
  platform::AXElement element;
  std::int32_t pid = 0;
  std::int32_t windowID = 0;
  bool child = false;
  bool resizable = false;
  platform::Rect window;                         // W
  platform::Rect screenRect, visibleScreenRect;  // S0, V0
  std::int32_t screenID = 0;
  std::optional<std::vector<ScreenRecord>> screens;
  bool isSeparateSpaces = false;
  std::uint64_t number = 0;
  std::int64_t requestType = 0;
  platform::Rect target;  // T, the zero rectangle when none is given
  std::int64_t snapType = 0;
  bool adjacentEdge = false;
  std::optional<platform::PlistDictionary> preset;
  bool tweakMode = false;
  TweakOverlayHooks* tweakPanel = nullptr;  // set in tweak mode
  bool fitted = false;                      // the target came from the fit, or a snap's own rect
  bool assistStarted = false;               // the split assist was started for this operation
  bool keysHeld = false;                    // and holds the keys typed until it shows
  // Restoring the initial frame in tweak mode: where to, and the history type and manual mark the
  // overlay is handed (a type below 0 lets the overlay work it out).
  platform::Rect tweakRestoreRect;
  std::int32_t tweakRestoreScreenID = 0;
  std::int64_t handedType = -1;
  bool handedManual = false;
  std::optional<double> appliedAt;  // wall clock right after the frame was applied
  // A window its caller names (the desktop-windows overlay): no fit, split assist or follow-ups.
  bool named = false;
};

// What a phase that places the window hands on.
struct OperationPhase {
  enum class Outcome { Placed, NothingToPlace, Failed };
  Outcome outcome = Outcome::NothingToPlace;
  std::int64_t historyType = 0;
  bool manual = false;
  platform::Rect marginRect;     // M
  platform::Point marginDelta;   // d
  double stageManagerDelta = 0;  // c
  std::int32_t targetScreenID = 0;
  bool movedDisplay = false;
};

// True when the two origins differ by a point or more in x or y (a move worth writing).
inline bool originMovedByOnePoint(platform::Point p, platform::Point q) {
  return std::abs(p.x - q.x) >= 1 || std::abs(p.y - q.y) >= 1;
}

// The window's "AXSize" as the application reports it now; nothing when it cannot be read.
inline std::optional<platform::Size> readWindowSize(const platform::AXElement& element) {
  platform::AXValue v;
  if (platform::accessibility().copyAttributeValue(element, "AXSize", v) != platform::AXError::Success) return {};
  return v.size();
}

// The application's enhanced user interface is off for the writes of one placement, and back on
// afterwards when it was on; in tweak mode the overlay turns it on again when it closes.
class EnhancedUiOff {
 public:
  explicit EnhancedUiOff(const OperationContext& c)
      : app_(platform::accessibility().createApplication(c.pid)),
        wasOn_(MyMethod::disableEnhancedUserInterface(app_)),
        tweak_(c.tweakPanel) {}
  // Off the main thread there is no tweak overlay to hand the state back to.
  explicit EnhancedUiOff(std::int32_t pid)
      : app_(platform::accessibility().createApplication(pid)),
        wasOn_(MyMethod::disableEnhancedUserInterface(app_)),
        tweak_(nullptr) {}
  ~EnhancedUiOff() {
    if (!wasOn_) return;
    if (tweak_) {
      tweak_->setAppEnhancedUserInterfaceEnabledState(1);
    } else {
      MyMethod::enableEnhancedUserInterface(app_);
    }
  }
  EnhancedUiOff(const EnhancedUiOff&) = delete;
  EnhancedUiOff& operator=(const EnhancedUiOff&) = delete;

 private:
  platform::AXElement app_;
  bool wasOn_;
  TweakOverlayHooks* tweak_;
};

}  // namespace WindowOperation
