#include "features/window_operation/threadsafe/thread_safe_operation.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/operation_families.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_engine_parts.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

bool threadSafeIn(std::uint64_t n, std::uint64_t lo, std::uint64_t hi) { return n >= lo && n <= hi; }

}  // namespace

ThreadSafeOperationArguments threadSafeOperationArguments(const settings::PreferencesController& preferences,
                                                          const Rect& screenRect) {
  ThreadSafeOperationArguments a;
  a.marginOn = preferences.FlagWindowOperationMargin();
  a.margin = a.marginOn ? static_cast<double>(static_cast<float>(preferences.WindowOperationMargin())) : 0.0;
  a.padding = preferences.FlagWindowOperationPadding()
                  ? static_cast<double>(static_cast<float>(preferences.WindowOperationPadding()))
                  : 0.5;
  a.leftRight = static_cast<double>(static_cast<float>(preferences.WindowOperationLeftRightValue())) / 100.0;
  a.topBottom = static_cast<double>(static_cast<float>(preferences.WindowOperationTopBottomValue())) / 100.0;
  a.thirdLeft = static_cast<double>(static_cast<float>(preferences.WindowOperationThirdLeftValue())) / 100.0;
  a.thirdRight = static_cast<double>(static_cast<float>(preferences.WindowOperationThirdRightValue())) / 100.0;
  a.stageManagerMargin = preferences.stageManagerMargin(screenRect);
  a.stageManagerFixCenter = preferences.FlagWindowOperationStageManagerMarginFixCenter();
  return a;
}

std::optional<Point> resizeRepositionWindowPositionThreadSafe(std::uint64_t number, const Rect& window,
                                                              const Rect& target, const Rect& visibleScreenRect,
                                                              const Rect& visibleScreenMarginRect, bool adjacentEdge,
                                                              double padding, double leftRight, double topBottom,
                                                              double thirdLeft, double thirdRight, Point marginDelta,
                                                              double stageManagerMarginDelta, int assistEdge,
                                                              std::span<const AssistPlacedWindow> executedOpposite) {
  const MovePositionInput in{number,
                             window,
                             target,
                             visibleScreenRect,
                             visibleScreenMarginRect,
                             adjacentEdge,
                             marginDelta,
                             stageManagerMarginDelta};
  // The split assist's rule applies whenever the caller names a target; an edge of 0 leaves x alone.
  SplitAssistState assist;
  assist.running = true;
  assist.assistEdge = assistEdge;
  assist.padding = padding;
  assist.assistVisibleScreenMarginRect = visibleScreenMarginRect;
  assist.executedOpposite = executedOpposite;
  return resizeRepositionWindowPosition(
      in, OperationGeometrySettings::fromFractions(padding, leftRight, topBottom, thirdLeft, thirdRight), assist);
}

ThreadSafeNumberKind threadSafeNumberKind(std::uint64_t n) {
  if (isResizePlaceNumber(n) || isCellOf(n, MyMethod::kOperationAdjacentCellsWithoutMarginBase)) {
    return ThreadSafeNumberKind::Resize;
  }
  if (isAdjacentEdgesNumber(n)) return ThreadSafeNumberKind::ResizeOnlyResizable;
  if (isProportionalNumber(n)) return ThreadSafeNumberKind::Proportional;
  if (isMoveNumber(n)) return ThreadSafeNumberKind::Move;
  return ThreadSafeNumberKind::Refused;
}

bool WindowOperationController::resizeRepositionWindowThreadSafe(ResizeRepositionRequest& request,
                                                                 const ThreadSafeOperationArguments& args) {
  const std::int64_t type = request.type;
  if (type != 1 && type != 3 && type != 4 && type != 5) return false;
  const platform::AXElement element = request.element;
  const std::uint64_t n = request.resizeRepositionNumber;
  const std::int32_t pid = request.pid;
  const std::int32_t windowID = request.number;
  const Rect s = request.windowScreenRect;
  const Rect v = request.windowVisibleScreenRect;
  const std::int32_t screenID = request.windowScreenID;
  const Rect given = type == 1 ? Rect() : request.resizeRepositionRect;
  const int snapType = type == 3 ? static_cast<int>(request.snapType) : 0;
  const bool adjacentEdge = type == 4 && request.adjacentEdge;
  const int assistEdge = type == 4 ? static_cast<int>(request.assistEdge) : 0;
  const std::span<const AssistPlacedWindow> opposite =
      type == 4 ? std::span<const AssistPlacedWindow>(request.assistExecutedOppositeArray)
                : std::span<const AssistPlacedWindow>();
  if (element.isNull() || n == 0 || !isUsableArea(v)) return false;

  bool child = request.child;
  if (type == 3) {
    // The snap's request does not know; a movement parent other than 0 makes the window a child.
    platform::PlistValue parent;
    child = platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(windowID),
                                                        "kCGSMovementParent", parent) == platform::CGError::Success &&
            parent.toInt() != 0;
  }
  const Rect w = MyMethod::getWindowRefRect(element);
  const bool resizable = model_.isResizable(element, windowID);
  platform::AXValue fullScreen;
  const bool isFullScreen =
      platform::accessibility().copyAttributeValue(element, "AXFullScreen", fullScreen) == platform::AXError::Success &&
      fullScreen.boolean().value_or(false);
  if (isFullScreen || platform::rectIsEmpty(w) || pid <= 0 || windowID == 0) return false;
  if (child && !resizable) return false;

  auto handBack = [&](std::optional<Rect> frame) {
    if (type == 4) request.afterWindowRect = frame ? *frame : MyMethod::getWindowRefRect(element);
  };
  const ThreadSafeNumberKind kind = threadSafeNumberKind(n);
  if (kind == ThreadSafeNumberKind::Refused || (kind == ThreadSafeNumberKind::ResizeOnlyResizable && !resizable)) {
    handBack(std::nullopt);
    return false;
  }

  // The adjacent-window numbers from 40 on are laid out without the margin.
  const bool inset = args.marginOn && !threadSafeIn(n, MyMethod::kOperationAdjacentCellsWithoutMarginBase,
                                                    MyMethod::kOperationAdjacentEdgesWithoutMarginBase +
                                                        MyMethod::kOperationBottomRight);
  const MarginRect margin = marginRect(s, v, inset, args.margin, args.stageManagerMargin, args.stageManagerFixCenter);
  const Rect& m = margin.rect;
  auto position = [&](std::uint64_t number, const Rect& window, const Rect& target) {
    return resizeRepositionWindowPositionThreadSafe(number, window, target, v, m, adjacentEdge, args.padding,
                                                    args.leftRight, args.topBottom, args.thirdLeft, args.thirdRight,
                                                    margin.delta, margin.stageManagerDelta, assistEdge, opposite);
  };

  // Refused: the application did not take the frame; nothing is recorded. Unplaceable: the area
  // cannot hold the window (a margin wider than the display, say), which refuses the operation.
  bool refused = false, unplaceable = false;
  if (kind == ThreadSafeNumberKind::Move || !resizable) {
    const std::optional<Point> p = position(n, w, given);
    if (!p) {
      unplaceable = true;
    } else if (originMovedByOnePoint(*p, w.origin)) {
      EnhancedUiOff eui(pid);
      refused = !MyMethod::setWindowRefPosition(element, *p);
    }
  } else {
    Rect target;
    Rect place = given;  // R, or for the proportional numbers the area the window is fitted into
    bool usable = true;
    if (kind == ThreadSafeNumberKind::Proportional) {
      if (platform::rectIsEmpty(place)) {
        const std::optional<Rect> cell = resizeRepositionWindowRectThreadSafe(
            n - 200, m, args.padding, args.leftRight, args.topBottom, args.thirdLeft, args.thirdRight);
        usable = cell && isUsableArea(*cell);
        if (usable) place = *cell;
      }
      if (usable && isUsableArea(place)) {
        const Size size = w.size.width / w.size.height >= place.size.width / place.size.height
                              ? Size{place.size.width, roundSingle(w.size.height * place.size.width / w.size.width)}
                              : Size{roundSingle(w.size.width * place.size.height / w.size.height), place.size.height};
        const std::optional<Point> origin = position(n, Rect(Point{0, 0}, size), place);
        usable = origin.has_value();
        if (usable) target = Rect(*origin, size);
      } else {
        usable = false;
      }
    } else if (!platform::rectIsEmpty(given)) {
      target = given;
    } else {
      const std::optional<Rect> cell = resizeRepositionWindowRectThreadSafe(
          n, m, args.padding, args.leftRight, args.topBottom, args.thirdLeft, args.thirdRight);
      usable = cell && isUsableArea(*cell);
      if (usable) target = *cell;
    }
    if (!usable) {
      unplaceable = true;
    } else {
      const double minSize = MyMethod::windowMinSize();
      target.size.width = std::max(target.size.width, minSize);
      target.size.height = std::max(target.size.height, minSize);
      if (!MyMethod::rectsNearlyEqual(target, w, 1.0, 1.0)) {
        EnhancedUiOff eui(pid);
        MyMethod::WindowFrameArgumentRecord frameArgs;
        frameArgs.newWindowRect = target;
        frameArgs.windowRect = w;
        frameArgs.windowScreenRect = s;
        frameArgs.windowVisibleScreenRect = v;
        refused = !MyMethod::setWindowRefRect(element, frameArgs);
        const bool sizeChanges =
            std::abs(target.size.width - w.size.width) >= 1 || std::abs(target.size.height - w.size.height) >= 1;
        std::optional<Size> taken = !refused && sizeChanges ? readWindowSize(element) : std::nullopt;
        if (taken &&
            (std::abs(taken->width - target.size.width) >= 1 || std::abs(taken->height - target.size.height) >= 1)) {
          // The application kept a size of its own: ask once more, then place the size it kept.
          if (MyMethod::setWindowRefSize(element, target.size)) {
            if (const auto again = readWindowSize(element)) taken = again;
          }
          SplitAssistState assist;
          assist.assistEdge = assistEdge;
          assist.padding = args.padding;
          assist.assistVisibleScreenMarginRect = m;
          assist.executedOpposite = opposite;
          const MovePositionInput in{n, w, place, v, m, adjacentEdge, margin.delta, margin.stageManagerDelta};
          std::optional<Point> p = resizeRepositionWindowAfterPosition(in, target, *taken, snapType, assist);
          if (p) {
            if (p->x + taken->width > v.origin.x + v.size.width) p->x = v.origin.x + v.size.width - taken->width;
            if (p->y + taken->height > v.origin.y + v.size.height) p->y = v.origin.y + v.size.height - taken->height;
            p->x = std::max(p->x, v.origin.x);
            p->y = std::max(p->y, v.origin.y);
            if (originMovedByOnePoint(*p, target.origin)) MyMethod::setWindowRefPosition(element, *p);
          }
        } else if (taken) {
          // A window manager may keep the window on the screen while it moves it before it shrinks
          // it: with the size in, the place is asked once more.
          const std::optional<Rect> now = MyMethod::readWindowRefRect(element);
          if (now && originMovedByOnePoint(now->origin, target.origin))
            MyMethod::setWindowRefPosition(element, target.origin);
        }
      }
    }
  }

  if (refused || unplaceable) {
    handBack(std::nullopt);
    return !unplaceable;
  }
  const std::optional<Rect> after = MyMethod::readWindowRefRect(element);
  handBack(after ? *after : Rect());
  if (!after || platform::rectIsEmpty(*after)) return true;

  HistoryStep step;
  step.pid = pid;
  step.before = w;
  step.beforeScreenID = screenID;
  step.beforeScreenRect = s;
  step.beforeVisibleScreenRect = v;
  step.after = *after;
  step.afterScreenID = screenID;
  step.marginRect = m;
  step.type = static_cast<std::int64_t>(n);
  step.manual = type == 3;
  core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
  // The display memory is untouched: the step stays on its display.
  recordHistoryStep(model_.windowRectListDict(), model_.moveDisplayWindowRectListDict(), std::to_string(windowID),
                    step);
  return true;
}

}  // namespace WindowOperation
