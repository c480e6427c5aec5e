// snap_assist_preset.h: whether the split assist follows a window snapped with a preset, and
// whether it is placed along the display's edge. The preset's frame is computed as the engine will
// apply it; the assist is asked which free areas that frame leaves. Pure over its inputs; main
// thread (the areas come from the split assist).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// A display of the display list (top-left rectangles) and the kind of Space it shows.
struct SnapAssistDisplay {
  std::int32_t screenID = 0;
  platform::Rect screenRect, visibleScreenRect;
  std::uint32_t spaceType = 0;
};

struct SnapAssistPresetInput {
  const platform::PlistDictionary* preset = nullptr;  // the assigned preset item; null: none
  std::vector<std::int64_t> assistPresetIDs;          // the presets that offer the assist
  const platform::PlistDictionary* record = nullptr;  // the snap's drag record (top-left rectangles)
  std::vector<SnapAssistDisplay> screens;             // the display list, for a preset on a display
  int edgeCode = 0;                                   // the release's snap edge code
  bool resizable = true;
  bool alongDisplayEdge = true;
  bool marginOn = false, paddingOn = false, stageManagerFixCenter = false;
  double margin = 0, padding = 0;
  std::function<double(const platform::Rect&)> stageManagerMargin;  // of a display's frame
};

// The free areas beside a window placed at `fitted` in the preset's frame `frame`, within the
// margin rectangle, as the split assist's operation numbers.
using SnapAssistAreas = std::function<std::vector<std::uint64_t>(
    const platform::Rect& frame, const platform::Rect& fitted, const platform::Rect& marginRect, double padding)>;

struct SnapAssistDecision {
  bool assist = false;
  bool alongEdge = false;
  bool operator==(const SnapAssistDecision&) const = default;
};

SnapAssistDecision snapAssistPresetDecision(const SnapAssistPresetInput& in, const SnapAssistAreas& areas);

}  // namespace WindowOperation
