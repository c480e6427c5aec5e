// restore_history.h: a window's restore history as Model keeps it (windowRectListDict: the
// window number in decimal -> WindowRectRecord; moveDisplayWindowRectListDict: the same key ->
// MoveDisplayWindowRectRecord), the update after an operation and the restore's choice of frame.
// The window snap, the tweak overlay, the desktop-windows actions and the mouse operations write
// records in the same format. Pure over the dictionaries: the caller holds
// Model::semaphore_windowRectListDict around every call (the display memory is main-thread only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// A rectangle as a record stores it: {"X", "Y", "Width", "Height"}, top-left coordinates.
platform::PlistValue rectValue(const platform::Rect& r);
// Nothing when the value is not such a dictionary (a missing key).
std::optional<platform::Rect> rectFromValue(const platform::PlistValue& v);
// The rectangle under `key`, the zero rectangle when it is missing.
platform::Rect recordRect(const platform::PlistDictionary& record, const std::string& key);

// The history types a record is never continued from (free-form frames, custom frames, presets).
bool isFreeFormHistoryType(std::int64_t type);

// What one successful operation hands the history.
struct HistoryStep {
  std::int32_t pid = 0;
  platform::Rect before;                   // B: the frame when the operation began
  std::int32_t beforeScreenID = 0;         // Bsid
  platform::Rect beforeScreenRect;         // B's display frame (display memory)
  platform::Rect beforeVisibleScreenRect;  // B's visible frame (display memory)
  platform::Rect after;                    // N: the frame read back afterwards
  std::int32_t afterScreenID = 0;          // Nsid
  platform::Rect marginRect;               // M
  std::int64_t type = 0;                   // t
  bool manual = false;                     // m
  bool movedDisplay = false;               // the operation put the window on another display
  // The window snap placed the window: a pending return to a pre-snap frame ("snapRestore") stands
  // for B when the record is compared.
  bool windowSnap = false;
  // B for the display memory when it differs from the step's (a snap: the frame before the drag).
  std::optional<platform::Rect> displayMemoryBefore;
};

// Records `step` for the window `key` (the window number in decimal).
void recordHistoryStep(platform::PlistDictionary& windowRectListDict,
                       platform::PlistDictionary& moveDisplayWindowRectListDict, const std::string& key,
                       const HistoryStep& step);

// The display memory of a step that put the window on another display: the frame it left and that
// display's type and manual flag (from the window's record `existing`, if any), the frame it took.
void recordDisplayMove(platform::PlistDictionary& moveDisplayWindowRectListDict, const std::string& key,
                       const platform::PlistDictionary* existing, const HistoryStep& step);

// The frame a restore goes to and its display.
struct RestoreTarget {
  platform::Rect frame;
  std::int32_t screenID = 0;
};

// The restore's decision for a window now at `window` on display `screenID` (visible frame
// `visible`): the frame to go to, and in `record` the record as it is to be once that frame has
// been applied. Nothing when there is no record or nothing to go back to.
std::optional<RestoreTarget> chooseRestoreTarget(platform::PlistDictionary& record, const platform::Rect& window,
                                                 std::int32_t screenID, const platform::Rect& visible);

}  // namespace WindowOperation
