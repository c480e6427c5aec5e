#include "features/window_operation/engine/custom_frame_target.h"

#include <algorithm>
#include <cmath>

#include "features/window_operation/geometry/single_precision.h"
#include "platform/workspace.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

void customFrameCopyFields(CustomFrameEntry& e, const PlistDictionary& d) {
  auto num = [&](const char* k, auto& out) { readStoredPresetNumber(d, k, out); };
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
  num("displayNumber", e.displayNumber);
}

}  // namespace

CustomFrameEntry customFrameEntry(const PlistDictionary& d) {
  CustomFrameEntry e;
  customFrameCopyFields(e, d);
  return e;
}

CustomFrameEntry customFrameEntryForApplication(const platform::PlistArray& list, const std::string& path,
                                                const std::string& home) {
  // The application's own entry wins wherever the "Default" entries stand.
  CustomFrameEntry e;
  for (const PlistValue& entry : list) {
    const std::string entryPath = platform::expandTilde(entry["path"].toString(), home);
    if (entryPath == "Default") {
      customFrameCopyFields(e, entry.toDictionary());
    } else if (!path.empty() && entryPath == path) {
      customFrameCopyFields(e, entry.toDictionary());
      break;
    }
  }
  e.displayNumber = 0;  // only presets name a display
  return e;
}

const ScreenRecord* presetTargetDisplay(std::int64_t displayNumber, const std::vector<ScreenRecord>* screens,
                                        std::int32_t currentScreenID, bool accessory) {
  if (displayNumber < 1 || !screens || static_cast<std::int64_t>(screens->size()) < displayNumber) return nullptr;
  const ScreenRecord& r = (*screens)[static_cast<std::size_t>(displayNumber - 1)];
  return spaceAdmitsWindow(r.spaceType, accessory) && r.screenID != currentScreenID ? &r : nullptr;
}

CustomFrameTarget customFrameTarget(const CustomFrameEntry& e, const Rect& w, const Rect& s, const Rect& v,
                                    double stageManagerMargin, const CustomFrameSettings& settings,
                                    std::optional<Point> baseOrigin, bool resizable) {
  CustomFrameTarget t;
  if (e.modeType < 0) return t;
  const double sm = e.ignoreMargin ? 0.0 : stageManagerMargin;
  t.margin = marginRect(s, v, settings.marginOn && !e.ignoreMargin, static_cast<float>(settings.margin), sm,
                        settings.stageManagerFixCenter);
  const Rect& m = t.margin.rect;
  t.xType = e.values.xType;
  t.yType = e.values.yType;
  if (e.modeType == 1) {
    const double padding =
        settings.paddingOn && !e.ignoreMargin ? static_cast<double>(static_cast<float>(settings.padding)) : -1.0;
    t.area = windowRectFromGridParameters(w, e.grid, v, m, t.margin.delta, padding);
    // A grid cell's window is placed centred in the cell.
    t.xType = t.yType = 5;
  } else {
    Rect base = w;
    const bool someUnset = !(e.values.xType & kFieldSet) || !(e.values.yType & kFieldSet);
    if (someUnset && baseOrigin) base.origin = *baseOrigin;
    t.area = windowRectFromValueParameters(base, e.values, v, m, t.margin.delta, t.margin.stageManagerDelta);
  }
  if (!t.area) return t;
  const Rect& n = *t.area;
  if (!resizable || e.transformType == 1) {
    t.moveOnly = true;
    if (const auto pos = windowPositionFromParameters(n, w.size, t.xType, t.yType, v, m, t.margin.delta)) {
      t.frame = Rect(*pos, w.size);
    }
    return t;
  }
  t.frame = n;
  if (e.transformType == 2 && !platform::rectIsEmpty(n)) {
    const Size size = w.size.width / w.size.height < n.size.width / n.size.height
                          ? Size{roundSingle(w.size.width * n.size.height / w.size.height), n.size.height}
                          : Size{n.size.width, roundSingle(w.size.height * n.size.width / w.size.width)};
    if (const auto pos = windowPositionFromParameters(n, size, t.xType, t.yType, v, m, t.margin.delta)) {
      t.frame = Rect(*pos, size);
    }
  }
  return t;
}

}  // namespace WindowOperation
