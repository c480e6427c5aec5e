// tweak_target_state.h: the state of the window the tweak overlay works on, kept with its panel
// from an opening to the close: which window and application, its frame, display and frame code
// now and at the opening, and the snapshot taken before the latest change (the undo record). The
// controller, its geometry and the window operation engine read and write it. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/window_operation/engine/screen_list.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/keys.h"

namespace tweak {

// The snapshot one undo step goes back to.
struct TweakUndoRecord {
  std::int64_t resizeRepositionType = 0;
  platform::Rect windowRect;
  std::int32_t screenID = 0;
  bool manual = false;
};

struct TweakTargetState {
  bool isResizable = false;
  bool childWindow = false;
  bool isSeparateSpaces = false;
  bool desktopWindowsFlag = false;  // opened on the desktop-windows overlay's selection
  std::int32_t pid = 0;
  std::int64_t activationPolicy = 0;
  std::uint32_t windowID = 0;
  // -1 not decided yet; 0 the application's enhanced interface was off; 1 the overlay turned it off.
  std::int64_t appEnhancedUserInterfaceEnabledState = -1;
  std::int64_t resizeRepositionType = 0;
  std::int32_t screenID = 0, beforeScreenID = 0;
  bool manualFlag = false;
  // Accessibility coordinates.
  platform::Rect windowRect, beforeWindowRect;
  platform::Rect screenRect, beforeScreenRect;
  platform::Rect visibleScreenRect, beforeVisibleScreenRect;
  platform::Rect visibleScreenMarginRect;
  platform::AXElement windowElement;  // null once closed
  // The steps the window sizes by (a terminal's cell), 0 for any size.
  platform::Size resizeIncrement;
  std::vector<WindowOperation::ScreenRecord> screenListArray;
  // The modifiers held when the overlay opened, each forgotten once released.
  platform::ModifierFlags initialModifierFlags = 0;

  // With `clear` false: the current type, frame, display and manual mark become the undo record;
  // with true the record is dropped.
  void updateUndoDict(bool clear);
  const std::optional<TweakUndoRecord>& undoDict() const { return undoDict_; }
  // Whether the state differs from the record (false without one); frames compared exactly.
  bool isUpdatedUndoDict() const;
  // The modifiers held now (`current`) without those held without a break since the opening:
  // the opening hot key's Option, Shift and Command count only once released and pressed again.
  platform::ModifierFlags localModifierFlags(platform::ModifierFlags current);

 private:
  std::optional<TweakUndoRecord> undoDict_;
};

}  // namespace tweak
