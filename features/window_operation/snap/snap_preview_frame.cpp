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

namespace {

bool snapAssistInGroup(int code, int side) {
  static constexpr int kGroups[4][6] = {
      {3, 9, 10, 32, 33, 34}, {4, 11, 12, 35, 36, 37}, {1, 13, 14, 38, 39, 40}, {2, 15, 16, 41, 42, 43}};
  for (const int c : kGroups[side]) {
    if (c == code) return true;
  }
  return false;
}

enum SnapAssistSide { kSnapAssistTop = 0, kSnapAssistBottom = 1, kSnapAssistLeft = 2, kSnapAssistRight = 3 };

}  // namespace

int snapAssistType(const SnapAssistTypeInput& in) {
  if (platform::rectIsEmpty(in.frame)) return 0;
  const std::uint64_t n = in.number;
  const std::uint64_t b = n >= 201 && n <= 299 ? n - 200 : (n >= 101 && n <= 199 ? n - 100 : n);
  auto met = [&in](int side) { return in.alongDisplayEdge && snapAssistInGroup(in.code, side); };
  switch (b) {
    case 2: return in.switchOn ? (met(kSnapAssistTop) ? 1 : 5) : 0;
    case 8: return in.switchOn ? (met(kSnapAssistBottom) ? 4 : 5) : 0;
    case 4:
    case 15:
    case 18: return in.switchOn ? (met(kSnapAssistLeft) ? 2 : 6) : 0;
    case 6:
    case 17:
    case 19: return in.switchOn ? (met(kSnapAssistRight) ? 3 : 6) : 0;
    case 16: return in.switchOn ? 6 : 0;
    default: break;
  }
  const bool corner = b == 1 || b == 3 || b == 7 || b == 9 || (b >= 61 && b <= 70);
  if (!corner || !in.switchOn) return 0;
  // The room left beside the window and the operation's own frame, as shares of the margin rectangle.
  const Rect u = platform::rectIsEmpty(in.operationFrame) ? in.frame : platform::rectUnion(in.frame, in.operationFrame);
  const Rect& m = in.margin;
  if (m.size.width <= 0 || m.size.height <= 0) return 0;
  const double p = in.padding;
  const double fxR = (m.origin.x + m.size.width - (u.origin.x + u.size.width) - 2 * p + 1) / m.size.width;
  const double fxL = (u.origin.x - m.origin.x - 2 * p) / m.size.width;
  const double fyB = (m.origin.y + m.size.height - (u.origin.y + u.size.height) - 2 * p + 1) / m.size.height;
  const double fyT = (u.origin.y - m.origin.y - 2 * p) / m.size.height;
  constexpr double e = 0.001;
  bool horizontal = false;
  switch (b) {
    case 1:
    case 61: horizontal = fyB > fxR + e; break;
    case 3:
    case 63: horizontal = fyB > fxL + e; break;
    case 7:
    case 64: horizontal = fyT > fxR + e; break;
    case 9:
    case 66: horizontal = fyT > fxL + e; break;
    case 62: horizontal = fyB > fxR + e && fyB > fxL + e; break;
    case 65: horizontal = fyT > fxR + e && fyT > fxL + e; break;
    case 67: horizontal = fyB >= fxR + e; break;
    case 68: horizontal = fyB >= fxL + e; break;
    case 69: horizontal = fyT >= fxR + e; break;
    case 70: horizontal = fyT >= fxL + e; break;
    default: break;
  }
  return horizontal ? 5 : 6;
}

int snapPresetAssistType(const std::vector<std::uint64_t>& areas, int code, bool alongDisplayEdge) {
  if (areas.empty()) return 0;
  const std::uint64_t n = areas.front();
  if (areas.size() == 1 && alongDisplayEdge) {
    if (n == 2) return snapAssistInGroup(code, kSnapAssistTop) ? 1 : 5;
    if (n == 8) return snapAssistInGroup(code, kSnapAssistBottom) ? 4 : 5;
    if (n == 4) return snapAssistInGroup(code, kSnapAssistLeft) ? 2 : 6;
    if (n == 6) return snapAssistInGroup(code, kSnapAssistRight) ? 3 : 6;
    return 6;
  }
  return n == 2 || n == 8 ? 5 : 6;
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
  } else if ((n == MyMethod::kOperationCustomize || n == MyMethod::kOperationPresetRequest) && in.entry) {
    // The entry on its display, as the engine will lay it out for the window it reads on release.
    const CustomFrameTarget target =
        customFrameTarget(*in.entry, in.window, in.screenRect, in.visibleScreenRect, in.stageManagerMargin, in.custom,
                          in.entryBaseOrigin, in.resizable);
    if (n == MyMethod::kOperationPresetRequest) {
      out.type =
          in.entry->transformType == 1 || in.entry->transformType == 2 ? static_cast<int>(in.entry->transformType) : 0;
    }
    placed.margin = target.margin;
    placed.frame = target.area ? target.frame : std::nullopt;
    if (target.area) out.entryArea = *target.area;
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
    return out;  // zoom and numbers without a frame: nothing to preview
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
