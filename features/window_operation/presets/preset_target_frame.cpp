#include "features/window_operation/presets/preset_target_frame.h"

#include <algorithm>

#include "core/displays/coordinate_flips.h"
#include "features/window_operation/geometry/preset_geometry.h"
#include "features/window_operation/geometry/single_precision.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;

namespace {

std::int64_t presetIdentifier(const platform::PlistDictionary& item) {
  const auto it = item.find("presetAllID");
  return it == item.end() ? 0 : it->second.toInt();
}

}  // namespace

Point presetProportionalOrigin(const Rect& w, const Rect& from, const Rect& to) {
  auto axis = [](double origin, double size, double fromOrigin, double fromSize, double toOrigin, double toSize) {
    if (fromSize <= 0) return origin;
    const double centre = origin + size / 2, fromCentre = fromOrigin + fromSize / 2, toCentre = toOrigin + toSize / 2;
    return roundSingle(toCentre + (centre - fromCentre) * toSize / fromSize - size / 2);
  };
  return Point{axis(w.origin.x, w.size.width, from.origin.x, from.size.width, to.origin.x, to.size.width),
               axis(w.origin.y, w.size.height, from.origin.y, from.size.height, to.origin.y, to.size.height)};
}

PresetFrame windowOperationPresetRect(const PresetFrameInputs& in, const platform::PlistDictionary& item,
                                      int assistType) {
  PresetFrame out;
  out.assistType = assistType;
  if (!in.record) return out;
  const OperationWindowRecord& r = *in.record;
  const CustomFrameEntry e = customFrameEntry(item);
  if (e.modeType < 0) return out;

  // The display: the one the preset names when the window may go there, else the window's own.
  Rect s = r.windowScreenRect, v = r.windowVisibleScreenRect;
  bool otherDisplay = false;
  if (const ScreenRecord* d =
          presetTargetDisplay(e.displayNumber, &r.screenListArray, r.windowScreenID, in.accessory)) {
    s = MyMethod::convertRectFlipped(d->screenRect);
    v = MyMethod::convertRectFlipped(d->visibleScreenRect);
    otherDisplay = true;
  }
  if (platform::rectIsEmpty(v)) {
    s = r.windowScreenRect;
    v = r.windowVisibleScreenRect;
    otherDisplay = false;
  }

  // A value preset that leaves a coordinate to the window carries its place over in proportion.
  std::optional<Point> base;
  if (otherDisplay && e.modeType != 1 && (!(e.values.xType & kFieldSet) || !(e.values.yType & kFieldSet)))
    base = presetProportionalOrigin(r.windowRect, r.windowVisibleScreenRect, v);
  const double strip = in.stageManagerMargin ? in.stageManagerMargin(s) : 0.0;
  const CustomFrameTarget target = customFrameTarget(e, r.windowRect, s, v, strip, in.settings, base, r.isResizable);
  out.marginRect = target.margin.rect;
  if (!target.area || !target.frame || platform::rectIsEmpty(*target.frame)) return out;

  // The split assist offers the rest of the display after the presets it follows.
  const std::int64_t id = presetIdentifier(item);
  if (in.assistAvailable && id != 0 && !platform::rectIsEmpty(*target.area) && in.assistOperations &&
      std::find(in.assistPresetIDs.begin(), in.assistPresetIDs.end(), id) != in.assistPresetIDs.end()) {
    const double padding = in.settings.paddingOn ? in.settings.padding : 0.5;
    const std::vector<std::uint64_t> next =
        in.assistOperations(*target.area, *target.frame, target.margin.rect, padding);
    if (!next.empty()) out.assistType = next.front() == 2 || next.front() == 8 ? 5 : 6;
  }
  out.topLeft = *target.frame;
  out.frame = MyMethod::convertRectFlipped(*target.frame);
  return out;
}

}  // namespace WindowOperation
