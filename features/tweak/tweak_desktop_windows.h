// tweak_desktop_windows.h: the desktop-windows overlay as the tweak overlay reaches it, when the tweak
// is opened from the overlay and hands the window back as it closes. The overlay implements it;
// the feature set (composition/) hands it to the tweak controller (none: the tweak opens on the focused window only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "features/window_operation/engine/operation_window_record.h"
#include "platform/geometry.h"

namespace tweak {

class TweakDesktopWindows {
 public:
  virtual ~TweakDesktopWindows() = default;
  // Its selection handed over (raised, the overlay hidden); nothing when there is none.
  virtual std::optional<WindowOperation::OperationWindowRecord> takeSelectionForTweak() = 0;
  // The tweak closed: the window's frame and its new display (-1 when unchanged).
  virtual void takeBackFromTweak(std::uint32_t windowID, const platform::Rect& rect, std::int32_t screenID) = 0;
  virtual bool panelVisibleForTweak() const = 0;
  // Whether the window of that number is one of its panels (its main grid's, a display's grid or
  // background).
  virtual bool hasPanelForTweak(std::uint32_t windowNumber) const = 0;
  // A hot key it asked about went to the tweak opened over it: it sets the key aside itself.
  virtual void keepHotKeyBackForTweak(const std::string& /*identifier*/) {}
};

}  // namespace tweak
