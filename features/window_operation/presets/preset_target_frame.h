// preset_target_frame.h: where a preset would put its target window — the frame the preset menu's
// preview shows while the preset is highlighted and just before it runs — worked out with the
// engine's own preset geometry (engine/custom_frame_target.h), so the preview and the window's
// new frame agree. Also tells whether the split assist follows the preset, and for which area.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "features/window_operation/engine/custom_frame_target.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

struct PresetFrameInputs {
  // The target window: its frame, display, visible frame, display id, whether it can be resized
  // and the screen list (top-left coordinates; the list's rectangles bottom-left).
  const OperationWindowRecord* record = nullptr;
  bool accessory = false;  // the window's application has the accessory activation policy
  CustomFrameSettings settings;
  // The Stage Manager strip of a display (by its frame, top-left coordinates); unset: none.
  std::function<double(const platform::Rect&)> stageManagerMargin;
  // The split assist may follow a preset: its switch is on, the desktop-windows overlay is not
  // running and the tweak overlay is not shown; `assistPresetIDs` lists the presets it follows.
  bool assistAvailable = false;
  std::vector<std::int64_t> assistPresetIDs;
  // The operations that would fill the area left beside the frame (area, frame, margin rectangle,
  // padding; top-left coordinates); unset: none.
  std::function<std::vector<std::uint64_t>(const platform::Rect&, const platform::Rect&, const platform::Rect&, double)>
      assistOperations;
};

struct PresetFrame {
  platform::Rect frame;    // screen coordinates (bottom-left origin); empty: nothing to show
  platform::Rect topLeft;  // the same frame in top-left coordinates
  platform::Rect marginRect;
  // 5 when the split assist would offer a top or bottom half next, 6 for another area, else as
  // the caller gave it.
  int assistType = 0;
};

// A window moved to another display keeps its place in proportion: its centre stands where it
// stood within `fromVisible`, scaled into `toVisible` (rounded to whole points).
// A 400 x 300 window centred at (500, 400) of a 1000 x 800 visible frame at (0, 0), moved to a
// 2000 x 1600 one at (1000, 0): centred at (2000, 800), origin (1800, 650).
platform::Point presetProportionalOrigin(const platform::Rect& window, const platform::Rect& fromVisible,
                                         const platform::Rect& toVisible);

// The frame `item` gives the record's window; `assistType` starts as the caller's value.
PresetFrame windowOperationPresetRect(const PresetFrameInputs& inputs, const platform::PlistDictionary& item,
                                      int assistType = 0);

}  // namespace WindowOperation
