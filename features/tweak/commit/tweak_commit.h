// tweak_commit.h: what the tweak overlay leaves in the window's restore history when it closes:
// the hand-tweaked frame enters the engine's records (WindowRectRecord, and the moved-display
// record when the window ended on another display) like the result of an operation, with the
// edge type the frame has on its display. Pure over the two dictionaries: the caller holds
// Model::semaphore_windowRectListDict around the call.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace tweak {

// The overlay's state at its close (accessibility coordinates).
struct TweakCloseState {
  std::int32_t pid = 0;
  std::int64_t resizeRepositionType = 0;  // 0 after free steps; a grid or engine type otherwise
  bool manual = false;
  platform::Rect visibleScreenMarginRect;  // of the last grid step or operation
  platform::Rect windowRect, beforeWindowRect;
  std::int32_t screenID = 0, beforeScreenID = 0;
  platform::Rect visibleScreenRect, beforeScreenRect, beforeVisibleScreenRect;
  // The view's working values: margin (-1 none), Stage Manager strip, Dock side (2, 3, 4 or 0).
  double margin = -1;
  double stageManagerMargin = 0;
  int dockOrientation = 0;
  // "FlagWindowOperationTweakReset": free steps are recorded with type 0 rather than classified.
  bool resetSetting = false;
};

// Whether the close has anything to record: an operation ran (type above 0), or the frame moved
// by a point or more.
bool tweakResultChanged(const TweakCloseState& s);

// Records the result under `key` (the window number in decimal); nothing when unchanged. Answers
// whether it wrote.
bool commitTweakResult(platform::PlistDictionary& windowRectListDict,
                       platform::PlistDictionary& moveDisplayWindowRectListDict, const std::string& key,
                       const TweakCloseState& s);

}  // namespace tweak
