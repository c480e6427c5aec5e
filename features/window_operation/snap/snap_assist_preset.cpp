#include "features/window_operation/snap/snap_assist_preset.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "features/window_operation/engine/custom_frame_target.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/engine/snap_drag_base.h"
#include "features/window_operation/geometry/preset_geometry.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/snap/snap_rules.h"

namespace WindowOperation {

namespace {

using platform::PlistDictionary;
using platform::Rect;
using platform::Size;

// A preset item as the settings hold it: outside input, so a number that is not finite is left out
// and whole numbers stay within 32 bits; the values in single precision, as the engine reads them.
struct SnapAssistPresetItem {
  std::int64_t presetAllID = 0;
  std::int64_t modeType = -1;  // none: nothing to apply
  int transformType = 0;
  bool ignoreMargin = false;
  ValueParameters values;
  GridParameters grid;
  std::int64_t displayNumber = 0;
};

SnapAssistPresetItem snapAssistPresetItem(const PlistDictionary& d) {
  SnapAssistPresetItem p;
  auto num = [&d](const char* k, auto& out) { readStoredPresetNumber(d, k, out); };
  num("presetAllID", p.presetAllID);
  num("modeType", p.modeType);
  num("transformType", p.transformType);
  if (const auto it = d.find("ignoreMargin"); it != d.end()) p.ignoreMargin = it->second.toBool();
  num("xType", p.values.xType);
  num("yType", p.values.yType);
  num("widthType", p.values.widthType);
  num("heightType", p.values.heightType);
  num("xValue", p.values.xValue);
  num("yValue", p.values.yValue);
  num("widthValue", p.values.widthValue);
  num("heightValue", p.values.heightValue);
  num("xGrid", p.grid.xGrid);
  num("widthGrid", p.grid.widthGrid);
  num("horizontalGrid", p.grid.horizontalGrid);
  num("yGrid", p.grid.yGrid);
  num("heightGrid", p.grid.heightGrid);
  num("verticalGrid", p.grid.verticalGrid);
  num("displayNumber", p.displayNumber);
  return p;
}

std::int64_t snapAssistRecordInt(const PlistDictionary& r, const char* key) {
  const auto it = r.find(key);
  return it == r.end() ? 0 : it->second.toInt();
}

}  // namespace

SnapAssistDecision snapAssistPresetDecision(const SnapAssistPresetInput& in, const SnapAssistAreas& areas) {
  if (!in.preset || !in.record) return {};
  const SnapAssistPresetItem e = snapAssistPresetItem(*in.preset);
  if (e.presetAllID == 0 || e.modeType < 0 ||
      std::find(in.assistPresetIDs.begin(), in.assistPresetIDs.end(), e.presetAllID) == in.assistPresetIDs.end()) {
    return {};
  }
  const PlistDictionary& r = *in.record;

  // The display the preset puts the window on.
  Rect s = recordRect(r, "nowWindowScreenRect"), v = recordRect(r, "nowWindowVisibleScreenRect");
  auto targetId = static_cast<std::int32_t>(snapAssistRecordInt(r, "nowWindowScreenID"));
  if (e.displayNumber > 0 && static_cast<std::int64_t>(in.screens.size()) >= e.displayNumber) {
    const SnapAssistDisplay& d = in.screens[static_cast<std::size_t>(e.displayNumber - 1)];
    if (d.screenID != targetId && spaceAdmitsWindow(d.spaceType, snapAssistRecordInt(r, "activationPolicy") == 1)) {
      s = d.screenRect;
      v = d.visibleScreenRect;
      targetId = d.screenID;
    }
  }

  const double sm = e.ignoreMargin || !in.stageManagerMargin ? 0.0 : in.stageManagerMargin(s);
  const MarginRect margin =
      marginRect(s, v, in.marginOn && !e.ignoreMargin, static_cast<float>(in.margin), sm, in.stageManagerFixCenter);
  const Rect& m = margin.rect;

  // The preset's frame, from the window's frame at the drag's start.
  const Rect w = recordRect(r, "rect");
  std::optional<Rect> frame;
  int xType = e.values.xType, yType = e.values.yType;
  if (e.modeType == 1) {
    const double padding = in.paddingOn && !e.ignoreMargin ? static_cast<double>(static_cast<float>(in.padding)) : -1.0;
    frame = windowRectFromGridParameters(w, e.grid, v, m, margin.delta, padding);
    // The engine places a grid cell's window centred in the cell.
    xType = yType = 5;
  } else {
    Rect base = w;
    if (!(e.values.xType & kFieldSet) || !(e.values.yType & kFieldSet)) {
      if (const auto o = snapDragBaseOrigin(r, targetId, v)) base.origin = *o;
    }
    frame = windowRectFromValueParameters(base, e.values, v, m, margin.delta, margin.stageManagerDelta);
  }
  if (!frame || platform::rectIsEmpty(*frame)) return {};

  // Where the window itself ends up in that frame.
  Rect fitted = *frame;
  if (!in.resizable || e.transformType == 1) {
    const auto pos = windowPositionFromParameters(*frame, w.size, xType, yType, v, m, margin.delta);
    fitted = Rect(pos.value_or(frame->origin), w.size);
  } else if (e.transformType == 2 && w.size.width > 0 && w.size.height > 0) {
    const Rect& n = *frame;
    const Size size = w.size.width / w.size.height >= n.size.width / n.size.height
                          ? Size{n.size.width, roundSingle(w.size.height * n.size.width / w.size.width)}
                          : Size{roundSingle(w.size.width * n.size.height / w.size.height), n.size.height};
    const auto pos = windowPositionFromParameters(n, size, xType, yType, v, m, margin.delta);
    fitted = Rect(pos.value_or(n.origin), size);
  }

  const double padding = in.paddingOn ? in.padding : 0.5;
  const std::vector<std::uint64_t> free = areas ? areas(*frame, fitted, m, padding) : std::vector<std::uint64_t>{};
  if (free.empty()) return {};
  if (free.size() > 1) return {true, false};
  const std::uint64_t n = free.front();
  const bool side = n == 2 || n == 4 || n == 6 || n == 8;
  return {true, in.alongDisplayEdge && side && snapAssistAlongDisplayEdge(n, in.edgeCode)};
}

}  // namespace WindowOperation
