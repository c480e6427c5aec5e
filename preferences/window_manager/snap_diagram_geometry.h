// snap_diagram_geometry.h: the numbers of the snap target diagram of the snap assignment sheet, as
// pure functions: the segment bars of each side for one, two or three targets, the pointer's hit
// areas and the target under a point, the miniature window an operation gives on the miniature
// screen, and the diagram's colours. Every rectangle is in the diagram's own coordinates with the
// origin at the bottom left and y growing upwards (the view flips them for its layers). Pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>

#include "features/window_operation/geometry/preset_geometry.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace preferences {

// A side of the diagram, in the order the sheet walks them.
enum class SnapDiagramSide { Top, Left, Right, Bottom };

// A side's three bars: the whole side (or its middle third) and segments 1 and 2 (left and right
// on the top and bottom, upper and lower on the left and right).
struct SnapSideBars {
  platform::Rect whole, segment1, segment2;
};

// What the controls around the diagram say about where the dividers fell.
struct SnapSideMeasures {
  // Two targets with an odd pixel count: the middle divider lies farther from the side's start
  // (left or bottom) than from its end, so the first segment takes the extra pixel.
  bool dividerPastMiddle = false;
  // Three targets on the left or right: the heights of the views measuring the lower, middle and
  // upper thirds (0 when there are none).
  double lowerThird = 0, middleThird = 0, upperThird = 0;
};

// Nearest whole number, halves away from zero, in single precision.
double snapDiagramNearest(double v);

// The bars of `side` in a diagram of `bounds` at `scaleFactor` (exactly 2 gives half points) with
// `count` 1 (two targets) or 2 (three); any other count leaves all three on the whole-side bar.
// 480 x 270 at scale 1, top side in two: segment 1 (28, 261, 203, 4), segment 2 (248, 261, 204, 4).
SnapSideBars snapSideBars(SnapDiagramSide side, const platform::Rect& bounds, int count, double scaleFactor,
                          const SnapSideMeasures& measures = {});

// The eight hit areas, in the diagram's superview: corners 20 points into the diagram, sides 15,
// each reaching out to the superview's edges.
struct SnapHitAreas {
  platform::Rect topLeft, topRight, bottomLeft, bottomRight, top, left, right, bottom;
};
SnapHitAreas snapHitAreas(const platform::Rect& superviewBounds, const platform::Rect& viewFrame);

// The target (1-16, 0 none) at `point` (superview coordinates, closed bounds, corners first).
// `counts` are the segment counts of the top, left, right and bottom sides; a point over one of
// `buttons` (a side's add and remove buttons, by side) is no target.
int snapTargetAtPoint(const platform::Point& point, const SnapHitAreas& areas, const std::array<int, 4>& counts,
                      const std::array<std::vector<platform::Rect>, 4>& buttons = {});

// What the miniature window previews beside the operation number.
struct SnapPreviewInputs {
  const platform::PlistDictionary* customizeDefault = nullptr;   // the "Default" custom frame, for 5
  const platform::PlistArray* allPresets = nullptr;              // the presets for all applications
  const platform::PlistDictionary* highlightedPreset = nullptr;  // the preset shown for 35
  platform::Rect visibleScreenRect;                              // the real screen's visible frame
  double scaleFactor = 1;
};
struct SnapPreviewWindow {
  platform::Rect frame;   // empty: nothing shows
  int transformType = 0;  // the previewed entry's "transformType", else 0
};
// The miniature window of operation `number` in a diagram whose layer bounds are `bounds` (the
// miniature screen is the bounds inset by 20). 613 x 377, operation 1 at scale 1: (20, 188, 287, 169).
SnapPreviewWindow snapPreviewWindow(std::uint64_t number, const platform::Rect& bounds, const SnapPreviewInputs& in);

// A preset's or custom frame's value fields as the engine gets them for the miniature screen: a
// field in points of the real screen becomes a percentage of `visibleScreenRect` (left as it is
// when that is empty). x type 1, value 144 on a 1440-wide screen: type 3, value 10.
WindowOperation::ValueParameters snapPreviewValueParameters(const platform::PlistDictionary& entry,
                                                            const platform::Rect& visibleScreenRect);

// The miniature window's tint by operation and transformation type.
enum class SnapPreviewTint { Grey, Blue, Green };
SnapPreviewTint snapPreviewTint(std::uint64_t number, int transformType);
QColor snapPreviewColor(SnapPreviewTint tint, bool dark, bool highContrast);

// The diagram's colours under an appearance.
struct SnapDiagramColors {
  QColor background, border, outline, windowBorder, normalFill;
};
SnapDiagramColors snapDiagramColors(bool dark, bool highContrast);

}  // namespace preferences
