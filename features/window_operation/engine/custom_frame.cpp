// The per-application custom frame (5) and the presets (35): the entry's parameters become a frame
// with the preset geometry, on the window's display or the one a preset names.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/frames/window_rect_type.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/engine/snap_drag_base.h"
#include "features/window_operation/geometry/preset_geometry.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_engine_parts.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The geometry fields of an entry, with the defaults of an empty one.
struct EntryParameters {
  std::int64_t modeType = -1;
  std::int64_t transformType = 0;
  bool variableType = true;
  bool ignoreMargin = false;
  ValueParameters values;
  GridParameters grid;
  std::int64_t displayNumber = 0;
};

void copyFields(EntryParameters& e, const PlistDictionary& d) {
  // Outside input (an edited or imported settings file): a number that is not finite leaves the
  // field as an empty entry has it, and whole-number fields are kept within 32 bits. The four
  // values are read as the settings application writes them, in single precision.
  auto num = [&](const char* k, auto& out) {
    using Field = std::remove_reference_t<decltype(out)>;
    const auto it = d.find(k);
    if (it == d.end()) return;
    const double v = it->second.toDouble();
    if (!std::isfinite(v)) return;
    if constexpr (std::is_floating_point_v<Field>) {
      constexpr double kFloatMax = std::numeric_limits<float>::max();
      out = static_cast<double>(static_cast<float>(std::clamp(v, -kFloatMax, kFloatMax)));
    } else {
      out = static_cast<Field>(std::clamp(v, -2147483648.0, 2147483647.0));
    }
  };
  auto flag = [&](const char* k, bool& out) {
    const auto it = d.find(k);
    if (it != d.end()) out = it->second.toBool();
  };
  num("modeType", e.modeType);
  num("transformType", e.transformType);
  flag("variableType", e.variableType);
  flag("ignoreMargin", e.ignoreMargin);
  num("xType", e.values.xType);
  num("yType", e.values.yType);
  num("widthType", e.values.widthType);
  num("heightType", e.values.heightType);
  num("xValue", e.values.xValue);
  num("yValue", e.values.yValue);
  num("widthValue", e.values.widthValue);
  num("heightValue", e.values.heightValue);
  num("xGrid", e.grid.xGrid);
  num("widthGrid", e.grid.widthGrid);
  num("horizontalGrid", e.grid.horizontalGrid);
  num("yGrid", e.grid.yGrid);
  num("heightGrid", e.grid.heightGrid);
  num("verticalGrid", e.grid.verticalGrid);
}

}  // namespace

WindowOperationController::Phase WindowOperationController::customFrameOrPreset(Context& c) {
  Phase p;
  EntryParameters e;
  const bool preset = c.number == MyMethod::kOperationPresetRequest;
  if (preset) {
    if (!c.preset) return p;  // nothing to apply
    copyFields(e, *c.preset);
    e.displayNumber = (*c.preset)["displayNumber"].toInt();
  } else {
    // The application's own entry wins wherever the "Default" entries stand.
    const auto app = platform::workspace().runningApplication(c.pid);
    const std::string path = app ? app->bundlePath : std::string();
    const std::string home = platform::workspace().homeDirectory();
    if (const auto list = model_.WindowOperationCustomizeAppList()) {
      for (const PlistValue& entry : *list) {
        const std::string entryPath = platform::expandTilde(entry["path"].toString(), home);
        if (entryPath == "Default") {
          copyFields(e, entry.toDictionary());
        } else if (!path.empty() && entryPath == path) {
          copyFields(e, entry.toDictionary());
          break;
        }
      }
    }
  }
  if (e.modeType < 0) return p;  // a separator, or no entry: nothing to apply

  // Target display: the preset's display when it may take the window, else the window's own.
  Rect s = c.screenRect, v = c.visibleScreenRect;
  std::int32_t targetId = c.screenID;
  if (preset && e.displayNumber >= 1 && c.screens && static_cast<std::int64_t>(c.screens->size()) >= e.displayNumber) {
    const ScreenRecord& r = (*c.screens)[static_cast<std::size_t>(e.displayNumber - 1)];
    const auto app = platform::workspace().runningApplication(c.pid);
    const bool accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
    if (spaceAdmitsWindow(r.spaceType, accessory) && r.screenID != c.screenID) {
      s = MyMethod::convertRectFlipped(r.screenRect);
      v = MyMethod::convertRectFlipped(r.visibleScreenRect);
      targetId = r.screenID;
      p.movedDisplay = true;
      p.targetScreenID = targetId;
    }
  }

  const bool marginOn = preferences_.FlagWindowOperationMargin();
  const double sm = e.ignoreMargin ? 0.0 : preferences_.stageManagerMargin(s);
  const MarginRect margin =
      marginRect(s, v, marginOn && !e.ignoreMargin, static_cast<float>(preferences_.WindowOperationMargin()), sm,
                 preferences_.FlagWindowOperationStageManagerMarginFixCenter());
  const Rect& m = margin.rect;
  p.marginRect = m;
  p.marginDelta = margin.delta;
  p.stageManagerDelta = margin.stageManagerDelta;
  const Rect& w = c.window;

  std::optional<Rect> computed;
  int xType = e.values.xType, yType = e.values.yType;
  if (e.modeType == 1) {
    const double padding = preferences_.FlagWindowOperationPadding() && !e.ignoreMargin
                               ? static_cast<double>(static_cast<float>(preferences_.WindowOperationPadding()))
                               : -1.0;
    computed = windowRectFromGridParameters(w, e.grid, v, m, margin.delta, padding);
    xType = yType = 5;
  } else {
    // A window the snap placed keeps, for the coordinates the entry leaves unset, where it stood
    // before the drag.
    Rect base = w;
    const bool someUnset = !(e.values.xType & kFieldSet) || !(e.values.yType & kFieldSet);
    if ((c.requestType == 1 || c.requestType == 2) && someUnset) {
      if (const auto o = snapDragBaseOrigin(windowOperationWindowSnapDict, targetId, v)) base.origin = *o;
    }
    computed = windowRectFromValueParameters(base, e.values, v, m, margin.delta, margin.stageManagerDelta);
  }
  if (!computed) {
    p.outcome = Phase::Outcome::Failed;
    return p;
  }
  Rect n = *computed;

  if (!c.resizable || e.transformType == 1) {
    const auto pos = windowPositionFromParameters(n, w.size, xType, yType, v, m, margin.delta);
    if (!pos) {
      p.outcome = Phase::Outcome::Failed;
    } else if (!originMovedByOnePoint(*pos, w.origin)) {
      p.outcome = Phase::Outcome::Placed;
    } else {
      EnhancedUiOff eui(c);
      p.outcome = MyMethod::setWindowRefPosition(c.element, *pos) ? Phase::Outcome::Placed : Phase::Outcome::Failed;
    }
  } else {
    if (e.transformType == 2 && !platform::rectIsEmpty(n)) {
      const Size size = w.size.width / w.size.height < n.size.width / n.size.height
                            ? Size{roundSingle(w.size.width * n.size.height / w.size.height), n.size.height}
                            : Size{n.size.width, roundSingle(w.size.height * n.size.width / w.size.width)};
      const auto pos = windowPositionFromParameters(n, size, xType, yType, v, m, margin.delta);
      if (pos) n = Rect(*pos, size);
    }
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
