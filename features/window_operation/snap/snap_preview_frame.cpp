#include "features/window_operation/snap/snap_preview_frame.h"

#include <algorithm>

#include "core/operations/operation_numbers.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/restore_history.h"

namespace WindowOperation {

using platform::Rect;

int snapFitCell(std::uint64_t n) {
  const std::uint64_t cell = n >= 201 && n <= 209 ? n - 200 : (n >= 101 && n <= 109 ? n - 100 : n);
  return cell >= 1 && cell <= 9 && cell != 5 ? static_cast<int>(cell) : 0;
}

int snapFitMask(int cell, bool fitted, int edge, int edge2) {
  // The free edges of each cell, as mask bits (top 1, left 2, right 4, bottom 8).
  static constexpr int kFree[10] = {0, 4 | 8, 8, 2 | 8, 4, 0, 2, 4 | 1, 1, 2 | 1};
  if (cell < 1 || cell > 9) return 0;
  auto bit = [](int e) {
    switch (e) {
      case 1: return 2;  // left
      case 2: return 4;  // right
      case 3: return 1;  // top
      case 4: return 8;  // bottom
      default: return 0;
    }
  };
  const int moved = fitted ? (bit(edge) | bit(edge2)) & kFree[cell] : 0;
  return moved | ((kFree[cell] & ~moved) << 4);
}

int snapPreviewType(std::uint64_t n) {
  if (n >= 101 && n <= 199) return (n == 122 || n == 124 || n == 126 || n == 128) ? 0 : 1;
  if (n >= 201 && n <= 299) return 2;
  return 0;
}

SnapPreview snapPreviewFrame(const SnapPreviewInput& in, const OperationTargetSettings& settings,
                             const SplitAssistState& assist) {
  SnapPreview out;
  const std::uint64_t n = in.number;
  if (n == 0 || in.code == 0 || platform::rectIsEmpty(in.window)) return out;
  // Side drags ask for a one-way maximize: its preview is plain.
  out.type = (n == MyMethod::kOperationMaximizeVertical || n == MyMethod::kOperationMaximizeHorizontal)
                 ? 0
                 : snapPreviewType(n);
  OperationTargetInput t;
  t.number = n;
  t.window = in.window;
  t.screenRect = in.screenRect;
  t.visibleScreenRect = in.visibleScreenRect;
  t.stageManagerMargin = in.stageManagerMargin;
  t.resizable = in.resizable;
  t.slimBaseOrigin = in.slimBaseOrigin;
  if (snapFitCell(n) != 0) t.given = in.fitted;
  OperationTarget placed;
  if (isMaximizeFamilyNumber(n)) {
    placed = maximizeFamilyTarget(t, settings, assist);
  } else if (isGridOrMoveTarget(n, in.resizable)) {
    placed = gridOrMoveTarget(t, settings, assist);
  } else if (n == MyMethod::kOperationRestore || n == MyMethod::kOperationRestoreInitial) {
    // The frame the restore would choose, on a copy of the history it would update.
    if (!in.restoreRecord) return out;
    platform::PlistDictionary record = *in.restoreRecord;
    const std::optional<RestoreTarget> target =
        chooseRestoreTarget(record, in.window, in.screenID, in.visibleScreenRect);
    if (!target || platform::rectIsEmpty(target->frame)) return out;
    Rect frame = target->frame;
    if (!platform::rectIntersectsRect(frame, in.screenRect)) frame.origin = in.visibleScreenRect.origin;
    if (!in.resizable) frame.size = in.window.size;
    out.frame = frame;
    out.margin = in.visibleScreenRect;
    return out;
  } else {
    return out;  // zoom, custom frames, presets and numbers without a frame: nothing to preview
  }
  out.margin = placed.margin.rect;
  if (!placed.frame) return out;
  Rect frame = *placed.frame;
  // A target is never shown smaller than the smallest window.
  const double minSize = MyMethod::windowMinSize();
  frame.size.width = std::max(frame.size.width, minSize);
  frame.size.height = std::max(frame.size.height, minSize);
  out.frame = frame;
  return out;
}

}  // namespace WindowOperation
