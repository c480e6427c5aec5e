// preset_geometry.h: the frame of a per-application custom frame or a window preset, described by
// parameters rather than coordinates: values (a position and a size per axis, in points or percent,
// anchored at an edge, the centre or a third) or grid cells. The engine's custom-frame and preset
// operations, the preset menu and its preview, the desktop-windows overlay, the mouse operations
// and both programs' editors use these, and nothing else computes such a frame. Pure; any thread;
// the geometry allocates nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QLocale>

#include "features/window_operation/geometry/target_rect.h"

namespace WindowOperation {

// Type bits of a position or size field.
enum FieldTypeBit : int {
  kFieldSet = 1,         // the field is given; otherwise the base rectangle's value stays
  kFieldPercent = 2,     // percent of the margin rectangle's width or height; otherwise points
  kFieldCentre = 4,      // positions: offset from the centred position
  kFieldFarEdge = 8,     // positions: distance of the far edges
  kFieldThird = 16,      // positions: offset from one third of the free space
  kFieldTwoThirds = 32,  // positions: offset from two thirds of the free space
};

// Value mode: the four types and values as an entry stores them ("xType", ..., "heightValue").
struct ValueParameters {
  int xType = 0, yType = 0, widthType = 0, heightType = 0;
  double xValue = 0, yValue = 0, widthValue = 0, heightValue = 0;
};

// Grid mode: first column and row (1-based), columns and rows covered, columns and rows of the grid.
struct GridParameters {
  std::int64_t xGrid = 1, widthGrid = 1, horizontalGrid = 1;
  std::int64_t yGrid = 1, heightGrid = 1, verticalGrid = 1;
};

// The frame in value mode; unset fields keep `base`'s values. The size is limited to M, the frame
// confined to M and then to V. Refused when M or V is not a usable area or a value is not finite.
// 50 percent both ways, both centred, in M = (0, 25, 1000, 800): (250, 225, 500, 400).
std::optional<Rect> windowRectFromValueParameters(const Rect& base, const ValueParameters& values,
                                                  const Rect& visibleScreenRect, const Rect& visibleScreenMarginRect,
                                                  Point marginDelta, double stageManagerMarginDelta);

// The frame in grid mode (grids of 1-10 columns and rows); `padding` is half the gap between
// cells, negative for none (cells 1 point apart). `marginDelta` is accepted for symmetry with
// value mode and not used. A cell without area gives `base`, confined as in value mode.
std::optional<Rect> windowRectFromGridParameters(const Rect& base, const GridParameters& grid,
                                                 const Rect& visibleScreenRect, const Rect& visibleScreenMarginRect,
                                                 Point marginDelta, double padding);

// The origin of a window of `windowSize` inside `area` (a frame from the two above) by the
// anchors of the x and y types; values and the percent bit play no part.
std::optional<Point> windowPositionFromParameters(const Rect& area, const Size& windowSize, int xType, int yType,
                                                  const Rect& visibleScreenRect, const Rect& visibleScreenMarginRect,
                                                  Point marginDelta);

// A field's value as the lists show it: "-" when unset; percent with exactly two fraction digits;
// points as a whole number with digit grouping; in `locale` (the user's by default).
std::string stringForValue(double value, int type, const QLocale& locale = QLocale());

// The short remark of an entry ("M" move only, "❖" proportional, "R" restore type fixed, "I"
// margin ignored, joined with ", "), or nothing when none applies.
std::optional<std::string> remarkStringForTransformType(int transformType, bool variableType, bool ignoreMargin);
// The remark's tooltip: each part's localised text, one per line; nothing when none applies.
std::optional<std::string> remarkTooltipForTransformType(int transformType, bool variableType, bool ignoreMargin);

}  // namespace WindowOperation
