// The per-application custom frame (5) and the presets (35): the entry's parameters become a frame
// with the preset geometry, on the window's display or the one a preset names.
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/frames/window_rect_type.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "features/window_operation/engine/custom_frame_target.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/engine/snap_drag_base.h"
#include "features/window_operation/geometry/preset_geometry.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/presets/preset_target_frame.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_engine_parts.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;
using platform::Size;

WindowOperationController::Phase WindowOperationController::customFrameOrPreset(Context& c) {
  Phase p;
  const bool preset = c.number == MyMethod::kOperationPresetRequest;
  CustomFrameEntry e;
  const auto app = platform::workspace().runningApplication(c.pid);
  if (preset) {
    if (!c.preset) return p;  // nothing to apply
    e = customFrameEntry(*c.preset);
  } else if (const auto list = model_.WindowOperationCustomizeAppList()) {
    e = customFrameEntryForApplication(*list, app ? app->bundlePath : std::string(),
                                       platform::workspace().homeDirectory());
  }
  if (e.modeType < 0) return p;  // a separator, or no entry: nothing to apply

  // Target display: the preset's display when it may take the window, else the window's own.
  Rect s = c.screenRect, v = c.visibleScreenRect;
  std::int32_t targetId = c.screenID;
  const bool accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
  if (const ScreenRecord* r =
          preset ? presetTargetDisplay(e.displayNumber, c.screens ? &*c.screens : nullptr, c.screenID, accessory)
                 : nullptr) {
    s = MyMethod::convertRectFlipped(r->screenRect);
    v = MyMethod::convertRectFlipped(r->visibleScreenRect);
    targetId = r->screenID;
    p.movedDisplay = true;
    p.targetScreenID = targetId;
  }

  CustomFrameSettings settings;
  settings.marginOn = preferences_.FlagWindowOperationMargin();
  settings.margin = preferences_.WindowOperationMargin();
  settings.paddingOn = preferences_.FlagWindowOperationPadding();
  settings.padding = preferences_.WindowOperationPadding();
  settings.stageManagerFixCenter = preferences_.FlagWindowOperationStageManagerMarginFixCenter();
  // A window the snap placed keeps, for the coordinates a value entry leaves unset, where it stood
  // before the drag.
  // A preset that sends the window to another display carries its place over in proportion, as
  // the preset menu's preview shows it.
  const Rect& w = c.window;
  std::optional<Point> baseOrigin;
  if (c.requestType == 1 || c.requestType == 2)
    baseOrigin = snapDragBaseOrigin(windowOperationWindowSnapDict, targetId, v);
  else if (preset && p.movedDisplay) baseOrigin = presetProportionalOrigin(w, c.visibleScreenRect, v);
  const CustomFrameTarget target = customFrameTarget(
      e, w, s, v, e.ignoreMargin ? 0.0 : preferences_.stageManagerMargin(s), settings, baseOrigin, c.resizable);
  const MarginRect& margin = target.margin;
  const Rect& m = margin.rect;
  p.marginRect = m;
  p.marginDelta = margin.delta;
  p.stageManagerDelta = margin.stageManagerDelta;
  if (!target.area || !target.frame) {
    p.outcome = Phase::Outcome::Failed;
    return p;
  }
  const int xType = target.xType, yType = target.yType;
  Rect n = *target.frame;
  // The frame worked out from the request itself: the split assist finds the room beside it.
  c.target = n;

  if (target.moveOnly) {
    const Point pos = n.origin;
    if (!originMovedByOnePoint(pos, w.origin)) {
      p.outcome = Phase::Outcome::Placed;
    } else {
      EnhancedUiOff eui(c);
      p.outcome = MyMethod::setWindowRefPosition(c.element, pos) ? Phase::Outcome::Placed : Phase::Outcome::Failed;
    }
  } else {
    if (MyMethod::rectsNearlyEqual(n, w, 1.0, 1.0)) {
      p.outcome = Phase::Outcome::Placed;
    } else {
      EnhancedUiOff eui(c);
      MyMethod::WindowFrameArgumentRecord args;
      args.newWindowRect = n;
      args.windowRect = w;
      args.windowScreenRect = s;
      args.windowVisibleScreenRect = v;
      const bool written = MyMethod::setWindowRefRect(c.element, args);
      p.outcome = written ? Phase::Outcome::Placed : Phase::Outcome::Failed;
      const bool sizeChanges =
          std::abs(n.size.width - w.size.width) >= 1 || std::abs(n.size.height - w.size.height) >= 1;
      if (written && sizeChanges) {
        std::optional<Size> taken = readWindowSize(c.element);
        if (taken && (std::abs(taken->width - n.size.width) >= 1 || std::abs(taken->height - n.size.height) >= 1)) {
          MyMethod::setWindowRefSize(c.element, n.size);
          if (const auto again = readWindowSize(c.element)) taken = again;
          const auto pos = windowPositionFromParameters(n, *taken, xType, yType, v, m, margin.delta);
          if (pos && originMovedByOnePoint(*pos, n.origin)) MyMethod::setWindowRefPosition(c.element, *pos);
        }
      }
    }
  }

  // The history type: fixed by the entry, or read off where the window ended up.
  if (e.variableType) {
    const Rect after = MyMethod::getWindowRefRect(c.element);
    p.historyType = MyMethod::windowRectType(after, m, e.ignoreMargin) + (preset ? 0 : 1000);
    p.manual = true;
  } else {
    p.historyType = preset ? (e.ignoreMargin ? 55 : 35) : (e.ignoreMargin ? 45 : 5);
  }
  return p;
}

}  // namespace WindowOperation
