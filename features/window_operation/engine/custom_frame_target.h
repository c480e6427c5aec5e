// custom_frame_target.h: the frame a per-application custom frame (5) or a window preset gives a
// window, worked out without touching it: the entry's parameters through the preset geometry on
// the chosen display, then the entry's transform (move only, or the window's proportions kept).
// The engine writes what this returns and the snap preview shows the same frame while a window is
// dragged. Pure; any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/geometry/preset_geometry.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// One number of a stored custom frame or preset into `out`: absent or not finite leaves it as it
// is; a real keeps the store's single precision, an integer is clamped to 32 bits.
template <typename Field>
void readStoredPresetNumber(const platform::PlistDictionary& d, const char* key, Field& out) {
  const auto it = d.find(key);
  if (it == d.end()) return;
  const double v = it->second.toDouble();
  if (!std::isfinite(v)) return;
  if constexpr (std::is_floating_point_v<Field>) {
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    out = static_cast<double>(static_cast<float>(std::clamp(v, -kFloatMax, kFloatMax)));
  } else {
    out = static_cast<Field>(std::clamp(v, -2147483648.0, 2147483647.0));
  }
}

// The geometry fields of an entry, with the defaults of an empty one.
struct CustomFrameEntry {
  std::int64_t modeType = -1;  // 0 values, 1 grid; negative: nothing to apply
  std::int64_t transformType = 0;
  bool variableType = true;
  bool ignoreMargin = false;
  ValueParameters values;
  GridParameters grid;
  std::int64_t displayNumber = 0;
};

// An entry as the settings hold it (outside input: numbers that are not finite are left out, whole
// numbers stay within 32 bits, the values read in single precision).
CustomFrameEntry customFrameEntry(const platform::PlistDictionary& d);
// The application's own entry of the custom-frame list, else its "Default" entry ("~" in paths is
// the home folder); modeType -1 when neither exists.
CustomFrameEntry customFrameEntryForApplication(const platform::PlistArray& list, const std::string& bundlePath,
                                                const std::string& home);
// The display a preset names (1-based) when the window may go there and it is not `currentScreenID`.
const ScreenRecord* presetTargetDisplay(std::int64_t displayNumber, const std::vector<ScreenRecord>* screens,
                                        std::int32_t currentScreenID, bool accessory);

struct CustomFrameSettings {
  bool marginOn = false;
  double margin = 0;  // single precision, as stored
  bool paddingOn = false;
  double padding = 0;
  bool stageManagerFixCenter = false;
};

struct CustomFrameTarget {
  std::optional<platform::Rect> area;   // the entry's frame; nothing: refused
  std::optional<platform::Rect> frame;  // where the window goes; nothing: refused
  bool moveOnly = false;                // only the origin changes
  MarginRect margin;
  int xType = 0, yType = 0;  // the anchors the window is placed in the area by
};

// The target of entry `e` for a window at `window` on the display `screenRect` / `visibleScreenRect`
// (top-left), whose Stage Manager strip is `stageManagerMargin`. `baseOrigin`: where a window the
// snap placed stood before the drag, for the coordinates a value-mode entry leaves unset.
CustomFrameTarget customFrameTarget(const CustomFrameEntry& e, const platform::Rect& window,
                                    const platform::Rect& screenRect, const platform::Rect& visibleScreenRect,
                                    double stageManagerMargin, const CustomFrameSettings& settings,
                                    std::optional<platform::Point> baseOrigin, bool resizable);

}  // namespace WindowOperation
