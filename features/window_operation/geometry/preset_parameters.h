// preset_parameters.h: the parameter set that a window preset and an application's custom frame
// share, as their editor works on it — flags, anchors, units, values and grid cells — with what the
// editor does to it apart from drawing: the type words, the value ranges, the anchor and unit
// conversions that keep the frame where it is, the typed steps, the one-line title, the preview
// display and its margin rectangle, the preview frame, the screen map's scale and grid layout, and
// drag editing on the map (hit zones, moving with snapping, resizing by edges and corners, grid
// cells). Both programs' editors use it; the frame comes from the engine's preset geometry, so the
// editor's map, its live preview and the engine agree. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/window_operation/geometry/preset_geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// The 25 parameters. Anchors: 0 near edge, 1 centre, 2 far edge, 3 one third, 4 two thirds.
// Units: 1 percent of the margin rectangle's width (x, width) or height (y, height), else points.
struct PresetParameterSet {
  std::int64_t modeType = 0;  // 0 values, 1 grid cells
  std::int64_t transformType = 0;
  bool variableTypeFlag = true;
  bool ignoreMarginFlag = false;
  bool xFlag = false, yFlag = false, widthFlag = false, heightFlag = false;
  std::int64_t xTag = 0, yTag = 0;
  std::int64_t xUnitTag = 0, yUnitTag = 0, widthUnitTag = 0, heightUnitTag = 0;
  std::int64_t displayTag = 0;
  double xValue = 0, yValue = 0, widthValue = 0, heightValue = 0;
  std::int64_t xGrid = 1, widthGrid = 1, horizontalGrid = 1, yGrid = 1, heightGrid = 1, verticalGrid = 1;
};

// Whole numbers equal, values equal in single precision (a difference below 0.000001).
bool samePresetParameters(const PresetParameterSet& a, const PresetParameterSet& b);
bool sameSingleValue(double a, double b);

// The axis views used by the conversions: 0 x, 1 y, 2 width, 3 height.
bool& presetAxisFlag(PresetParameterSet& p, int axis);
std::int64_t& presetAxisUnit(PresetParameterSet& p, int axis);
double& presetAxisValue(PresetParameterSet& p, int axis);
std::int64_t& presetAxisTag(PresetParameterSet& p, int axis);  // x and y only

// Type words: 1 set, 2 percent, 4/8/16/32 the anchors 1-4 (positions only).
int presetTypeWord(const PresetParameterSet& p, int axis);
// The anchor of a type word, its bits tested in the order 4, 8, 16, 32.
std::int64_t presetAnchorOfType(std::int64_t type);

struct PresetValueRange {
  double minimum = 0;
  double maximum = 0;
  double bounded(double v) const { return minimum > v ? minimum : (v > maximum ? maximum : v); }
};
// Positions by anchor and unit (centre ±50 % / ±5000 px, thirds −33.33…66.67, two thirds
// −66.67…33.33, the edges 0…100 / 0…10000); sizes 0…100 / 0…10000.
PresetValueRange presetValueRange(const PresetParameterSet& p, int axis);

// A stored preset's (or custom frame's) fields read as the editor loads them: an unknown mode is
// value mode, values bounded by their ranges, grid numbers as stored. And written back.
PresetParameterSet presetParametersFromFields(const platform::PlistDictionary& fields);
platform::PlistDictionary presetFieldsFromParameters(const PresetParameterSet& p);

// One listed display, top-left coordinates.
struct PresetDisplay {
  std::int32_t screenID = 0;
  Rect screenRect;
  Rect visibleScreenRect;
};

// The window the preset is edited for and its settings.
struct PresetEditContext {
  std::vector<PresetDisplay> screens;  // the multi-display order
  Rect windowRect, windowScreenRect, windowVisibleScreenRect;
  std::int32_t windowScreenID = -1;
  double margin = -1;   // -1: margins off
  double padding = -1;  // -1: no padding
  double stageManagerMargin = 0;
  bool stageManagerMarginFixCenterFlag = false;
};

// The display the frame is previewed on and the area presets fill there.
struct PresetPreviewScreen {
  std::int32_t screenID = -1;
  Rect screenRect;
  Rect visibleScreenRect;  // V
  Rect marginRect;         // M: V less margin, Dock trim and Stage Manager strip
  Point marginDelta;       // half-point correction of centred positions for the Dock trim
  double stageManagerMarginDelta = 0;
};
PresetPreviewScreen presetPreviewScreen(const PresetParameterSet& p, const PresetEditContext& context);
// The frame the parameters give on that display (empty when the geometry refuses).
Rect presetPreviewRect(const PresetParameterSet& p, const PresetEditContext& context,
                       const PresetPreviewScreen& screen);

// A changed anchor of x (0) or y (1): the value that keeps the frame in place (pulled into M).
// `p` holds the new tag; `beforeTag` the one the value is expressed in.
// x 100 px from the left of a 1000-wide M, width 400 px, to centre: -200.
double presetValueForAnchorChange(const PresetParameterSet& p, int axis, std::int64_t beforeTag,
                                  const PresetPreviewScreen& screen);
// A changed unit: the value in the new one (not rounded), bounded. 250 px of 1000 -> 25 %.
double presetValueForUnitChange(const PresetParameterSet& p, int axis, std::int64_t beforeUnit,
                                const PresetPreviewScreen& screen);

// A typed step of a value (sign ±1, factor 10, 1 or 1/10): points to whole numbers, percent
// steps of 0.1 to two decimals; bounded. 33.33 % up: 33.43 %.
double presetSteppedValue(const PresetParameterSet& p, int axis, int sign, double factor);
// The anchor one place nearer (towards left/top) or further along the axis (order 0, 3, 1, 4, 2,
// wrapping); an unknown tag becomes 0.
std::int64_t presetNextAnchor(std::int64_t tag, bool towardsNear);

// The one-line summary: "( x , y ) [ width , height ]" plus " M" / " ❖" and the display number.
std::string presetTitleString(const PresetParameterSet& p, const QLocale& locale = QLocale());

// ---- the screen map

// The map area of a view `width` by `height`: the largest rectangle of the shown area's aspect
// (M's) inside the view inset by 1, in whole points and centred, so that the display keeps its
// shape; the whole inset view while M is empty. View 450 × 170, M 1920 × 1080: (75, 1, 299, 168).
Rect presetMapArea(double width, double height, const Rect& marginRect);

// The frame as drawn on the map area `r` (presetMapArea) showing M; empty when either is.
// B (0, 0, 290, 170), M (0, 25, 1440, 840), frame (720, 445, 720, 420): (145, 85, 144, 84).
Rect presetMapRect(const Rect& frame, const Rect& marginRect, const Rect& mapArea);

// The cells of a grid of `count` (1-10) along `length` points from `start`, one point apart:
// (start, width) each. 100 points, 3 cells: widths 33, 32, 33.
struct PresetGridCell {
  double start = 0;
  double width = 0;
};
std::vector<PresetGridCell> presetGridCells(double start, double length, std::int64_t count);
// The cell (1-based) that holds `position`: a gap belongs to the nearer cell, its middle to the
// earlier one; before the first cell 1, past the last the count.
std::int64_t presetGridIndex(double position, double start, double length, std::int64_t count);

// ---- drag editing

enum PresetDragType : int {
  kPresetDragNone = -1,
  kPresetDragMove = 0,
  kPresetDragMoveHorizontal = 1,
  kPresetDragMoveVertical = 2,
  kPresetDragTop = 3,
  kPresetDragLeft = 4,
  kPresetDragRight = 5,
  kPresetDragBottom = 6,
  kPresetDragTopLeft = 7,
  kPresetDragTopRight = 8,
  kPresetDragBottomLeft = 9,
  kPresetDragBottomRight = 10,
};

// The cursor a drag shows; the one-way resize cursors mean the edge can go only that way.
enum class PresetDragCursor {
  Arrow,
  OpenHand,
  ClosedHand,
  Crosshair,
  PointingHand,
  NorthSouth,
  EastWest,
  NorthWestSouthEast,
  NorthEastSouthWest,
  North,
  South,
  East,
  West,
  NorthWest,
  NorthEast,
  SouthWest,
  SouthEast,
};

// The hit zone under `point` on the drawn frame: 10-point squares on the corners, 10-point strips
// on the edges, then the inside; zones of axes that are not set are left out.
int presetDragTypeAt(const PresetParameterSet& p, const Rect& viewRect, Point point);
// The hover cursor of a zone, showing one way only where the edge already lies on M.
PresetDragCursor presetHoverCursor(int dragType, const Rect& previewRect, const Rect& marginRect, bool dragging);

// A drag in progress: where it began and the frame then.
struct PresetDragStart {
  int dragType = kPresetDragNone;
  Point point;      // view coordinates
  Rect startRect;   // the frame at the press
  Point gridStart;  // grid mode: the (column, row) pressed
};
struct PresetDragResult {
  PresetParameterSet parameters;
  PresetDragCursor cursor = PresetDragCursor::Arrow;
};
// The parameters for the pointer at `point` with `shift` and `option` held, computed afresh from
// the press. Value mode rewrites only the axes whose position or size the drag changed.
PresetDragResult presetDragUpdate(const PresetParameterSet& p, const PresetPreviewScreen& screen, const Rect& mapArea,
                                  const PresetDragStart& start, Point point, bool shift, bool option);

// A window frame `r` described in the parameters' terms: the four values measured from the anchors
// in the units already chosen (bounded, not rounded), or the cells of the grid sizes chosen (a size
// outside 1-10 is brought inside). Anchors, units, flags and the display stay.
// Left anchor, 1200-wide M at 0: a frame at x 120 gives 120 px or 10 %.
PresetParameterSet presetValuesFromFrame(const PresetParameterSet& p, const Rect& r, const PresetPreviewScreen& screen);
// Four columns over 1200 points: a frame from 310 to 890 starts in column 2 and spans 2.
PresetParameterSet presetGridFromFrame(const PresetParameterSet& p, const Rect& r, const PresetPreviewScreen& screen);

// The value of axis 0-3 for frame `w` in its anchor and unit (bounded, then rounded).
double presetValueForRect(const PresetParameterSet& p, int axis, const Rect& w, const PresetPreviewScreen& screen);

}  // namespace WindowOperation
