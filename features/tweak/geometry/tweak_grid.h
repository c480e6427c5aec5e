// tweak_grid.h: the tweak overlay's grid, pure over numbers: the widths of its columns and the
// heights of its rows from the grid area and the counts (one point of line between cells); the
// stops a window's edges take on it; a grid step (a move or an edge step by whole cells, a snap,
// a set of cells) within the grid area; the cells a pointer drag selects; the window's frame for
// dragged cells; and where a window lies on the grid, as its drawing tells it. Accessibility
// coordinates (top left, y down) unless named otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "features/tweak/geometry/tweak_step.h"
#include "platform/geometry.h"

namespace tweak {

// The grid's counts as the overlay uses them: a settings file may hold a count of 0 or less,
// which would divide by zero, or one beyond the steppers.
int clampedGridCount(std::int64_t count);

// The cell sizes for a grid area of `width` by `height` points: with `paddingOn` (and not
// `gridIgnore`) a padding of `padding` points, halved when the smallest cell is under twice it.
struct GridCells {
  std::vector<double> widths, heights;
  double padding = -1;  // -1: none
};
GridCells gridCells(double width, double height, int columns, int rows, bool gridIgnore, bool paddingOn,
                    double padding);

// The grid area in accessibility coordinates from the visible frame `visible`: with the margin
// `margin` (-1 none, ignored with `gridIgnore`) the visible frame inset by it and the Stage
// Manager strip `stageManager` beyond it; else the Dock side trimmed by a point (and the strip
// unless `gridIgnore`). `dockOffset` gets the half point that centring makes up for the trim.
platform::Rect gridAreaTopLeft(const platform::Rect& visible, int dockSide, double margin, double stageManager,
                               bool gridIgnore, platform::Point* dockOffset);

// The stops of one axis: left[i] where a window's near edge sits when it starts in cell i
// (left[n] the end stop), right[i + 1] where its far edge sits when it ends in cell i (right[0] the
// start stop, a point before the area).
struct GridStops {
  std::vector<double> left, right;
  int count() const { return static_cast<int>(left.size()) - 1; }
  double L(int i) const { return left[i]; }
  double E(int i) const { return right[i + 1]; }
};
GridStops gridStops(double origin, const std::vector<double>& lengths, double padding);

struct GridStepInput {
  platform::Rect window, visible, area;  // W, V and the grid area U
  platform::Point dockOffset;
  bool resizable = false;
  GridStops columns, rows;
};
// The window's frame after the step `step` (codes, or a cell rectangle with `gridCount`), pulled
// into the grid area. `otherSide`: a whole move aligns the far edge; `rightBottom`: asked by a
// right-edge or bottom-edge key.
platform::Rect gridStepFrame(const GridStepInput& in, StepRect step, bool gridCount, bool otherSide, bool rightBottom);

// The cells a drag from `from` to `to` selects on a grid whose area is `area` (the view's
// coordinates, y up): the window's rectangle on them with the padding (`dragRect`) and the cells
// (first column, first row, columns, rows; counted from 1). Both empty when the span misses the
// grid or a corner lies on a line between cells.
struct GridSelection {
  platform::Rect dragRect, dragCountRect;
};
GridSelection gridDragSelection(platform::Point from, platform::Point to, const platform::Rect& area,
                                const std::vector<double>& widths, const std::vector<double>& heights, double padding);

// The hovered cell under `p` (view coordinates) and its column and row from 1; an axis on which
// no cell holds p keeps `previous`.
struct GridHover {
  platform::Rect moveRect;
  platform::Point moveCountPoint;
};
GridHover gridHover(platform::Point p, const platform::Rect& area, const std::vector<double>& widths,
                    const std::vector<double>& heights, const GridHover& previous);

// The window's frame for dragged cells `dragged` (accessibility coordinates) on a grid area
// `area` of the visible frame `visible`: the cells themselves for a resizable window (no larger
// than `visible`), else the window's size centred on them; kept inside the area, then `visible`.
platform::Rect dragCellsFrame(const platform::Rect& dragged, const platform::Rect& window, bool resizable,
                              const platform::Rect& area, const platform::Rect& visible, platform::Point dockOffset);

// Where the window (view coordinates) lies on the grid: its first column and row (from 1, 0 when
// its edge lies before the grid), the spans, and which edges lie on grid lines.
struct GridPosition {
  int column = 0, columnSpan = 0, row = 0, rowSpan = 0;
  bool leftOnGrid = false, rightOnGrid = false, topOnGrid = false, bottomOnGrid = false;
};
GridPosition gridPosition(const platform::Rect& window, const platform::Rect& area, const std::vector<double>& widths,
                          const std::vector<double>& heights, double padding);

}  // namespace tweak
