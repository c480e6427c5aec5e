// snap_preview_frame.h: where the window will land if the drag ends now, for the preview panel. The
// frame comes from the engine's own pure placing (engine/operation_target.h) fed with what the
// engine will read on release, so the preview and the result agree: the cells, thirds, moves and
// their proportional forms, the maximize family, and the restore (11, 111) from the window's
// restore history. Zoom (12) lets the application decide: no frame. Also the preview's tint code.
// Pure; any thread. Rectangles are top-left (y down).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/window_operation/engine/custom_frame_target.h"
#include "features/window_operation/engine/operation_target.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

struct SnapPreviewInput {
  std::uint64_t number = 0;          // the operation the release would run
  int code = 0;                      // the target code (0: none)
  platform::Rect window;             // the window's bounds at this step
  platform::Rect screenRect;         // the display under the pointer
  platform::Rect visibleScreenRect;  // and its visible frame
  std::int32_t screenID = 0;
  double stageManagerMargin = 0;
  bool resizable = true;
  std::optional<platform::Point> slimBaseOrigin;  // where the window stood before the drag
  // The frame fit to neighbours gives the operation, or empty (the engine places it as it does a
  // fitted request: the resize forms take it, the moves place the window in it).
  platform::Rect fitted;
  // The window's restore history record (for 11 and 111), when it has one.
  const platform::PlistDictionary* restoreRecord = nullptr;
  // For the custom frame (5) and a preset (35): the entry, placed on the display given above (a
  // preset's own display when it names one that may take the window), the settings it reads, and
  // where the window stood before the drag, for the coordinates the entry leaves unset.
  const CustomFrameEntry* entry = nullptr;
  CustomFrameSettings custom;
  std::optional<platform::Point> entryBaseOrigin;
};

struct SnapPreview {
  platform::Rect frame;   // empty: nothing to show
  platform::Rect margin;  // the working area the operation lays out in
  int type = 0;           // tint: 0 plain, 1 move only, 2 keeping proportions
  // The frame a custom frame or preset lays out before its transform (for the assist's areas).
  platform::Rect entryArea;
  bool operator==(const SnapPreview&) const = default;
};

SnapPreview snapPreviewFrame(const SnapPreviewInput& in, const OperationTargetSettings& settings,
                             const SplitAssistState& assist);

// Which split assist the preview announces (0 none; 1 horizontal at the top, 2 vertical at the
// left, 3 vertical at the right, 4 horizontal at the bottom, 5 horizontal, 6 vertical) for operation
// `number` (its move and proportional forms count as the operation) placed at `frame` in `margin`
// on target `code`. `switchOn`: the operation's assist switch; `operationFrame`: the operation's own
// frame in `margin` (the corners and sixths compare the room left beside the union of both);
// `padding` half the gap between windows.
struct SnapAssistTypeInput {
  std::uint64_t number = 0;
  int code = 0;
  platform::Rect frame, margin, operationFrame;
  bool switchOn = false;
  bool alongDisplayEdge = true;
  double padding = 0.5;
};
int snapAssistType(const SnapAssistTypeInput& in);
// A preset's assist type from the free areas the split assist finds beside it (operation numbers,
// largest first).
int snapPresetAssistType(const std::vector<std::uint64_t>& areas, int code, bool alongDisplayEdge);

// Fit to neighbours: the grid cell of an operation it applies to (1-9 but 5 from 1-9, 101-109 and
// 201-209), else 0; and the fit mask of a cell's free edges (top 1, left 2, right 4, bottom 8 when
// fitted; the same shifted by 4 when left unfitted) from the edges the fit moved (FitTooltipEdge).
int snapFitCell(std::uint64_t number);
int snapFitMask(int cell, bool fitted, int edge, int edge2);

// The preview's tint for an operation: 1 for the moves 101-199 but the edge centres (122-128),
// 2 for the proportional forms 201-299, else 0.
int snapPreviewType(std::uint64_t number);

}  // namespace WindowOperation
