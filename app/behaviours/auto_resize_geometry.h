// auto_resize_geometry.h: where the automatic resize puts one window: the usable area of its screen
// after the Dock, the Stage Manager strip and the margins, the dimensions a window operation has
// locked, whether each dimension is big enough to be stretched to the whole area, and the final
// frame clamped to the visible frame. Pure: every input is a number. Rectangles in accessibility
// coordinates (origin top left, y down).
#pragma once

#include <map>
#include <string>

#include "platform/geometry.h"

namespace app {

// A per-display strip setting, keyed "<width>:<height>" of the screen's frame.
struct AutoResizeDisplayStrip {
  int type = 0;
  int widthType = 0;
  double width = 0;
};

struct AutoResizeGeometryInput {
  platform::Rect window, screen, visible;  // W, S, V
  int typeCode = 0;                        // the still-valid restore history's operation, 0 none
  bool notResize = false, notResizable = false;
  double margin = 0;
  int marginEnableType = 0;  // bit 1 margins, bit 2 also maximising, bit 4 also moving only
  double widthScale = 0.95, heightScale = 0.95;
  bool resizeWidth = true, resizeHeight = true;
  int stageManagerMarginType = -1;
  int stageManagerMarginWidthType = 0;
  double stageManagerMarginWidth = 0;
  bool stageManagerIgnoreMargin = false;
  std::map<std::string, AutoResizeDisplayStrip> stageManagerMarginDisplayList;
  int trigger = 0;          // 0 activation, space change or the switch; 1 launch
  platform::Size dockSize;  // zero unless the Dock hides automatically and its offset counts
  platform::Rect dockRect;  // trigger 0
  int dockOrientation = 0;  // 2 bottom, 3 left, 4 right; 0 unknown
};

struct AutoResizeGeometry {
  platform::Rect target;    // N
  platform::Rect area;      // A, the working area
  platform::Rect fullArea;  // F, may be empty
  double strip = 0;         // the Stage Manager strip width d (negative: along the right edge)
  bool usedFullArea = false;
};

AutoResizeGeometry autoResizeTarget(const AutoResizeGeometryInput& in);

// Rounds to whole points the way the frames are stored: through single precision, halves away
// from zero.
double autoResizeRound(double value);

}  // namespace app
