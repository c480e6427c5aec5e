#include "features/window_operation/geometry/preset_parameters.h"

#include <algorithm>
#include <cmath>

#include "core/displays/dock_clearance.h"
#include "features/window_operation/geometry/single_precision.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::PlistValue;

namespace {

constexpr int kParameterAnchorBits[] = {0, 4, 8, 16, 32};

bool parameterEmpty(const Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }

std::int64_t parameterInt(const PlistDictionary& d, const char* key, std::int64_t fallback) {
  const auto it = d.find(key);
  return it == d.end() || !it->second.isNumber() ? fallback : it->second.toInt(fallback);
}
double parameterReal(const PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  if (it == d.end() || !it->second.isNumber()) return 0;
  const double v = it->second.toDouble();
  return std::isfinite(v) ? v : 0;
}
bool parameterBool(const PlistDictionary& d, const char* key, bool fallback) {
  const auto it = d.find(key);
  return it == d.end() ? fallback : it->second.toBool();
}

// The axis's start and length in M, and the size of a frame on it.
double axisStart(const Rect& r, int axis) { return axis % 2 == 0 ? r.origin.x : r.origin.y; }
double axisLength(const Rect& r, int axis) { return axis % 2 == 0 ? r.size.width : r.size.height; }

// Where a frame of size w stands by anchor `tag`, its offset 0 (the anchor's own position).
double anchorOrigin(std::int64_t tag, int axis, double w, const PresetPreviewScreen& s) {
  const double x0 = axisStart(s.marginRect, axis), W = axisLength(s.marginRect, axis);
  const double delta = axis == 0 ? s.marginDelta.x + s.stageManagerMarginDelta : s.marginDelta.y;
  switch (tag) {
    case 1: return floorSingle(x0 + W / 2 + delta - w / 2);
    case 3: return floorSingle(x0 + (W - w) / 3);
    case 4: return floorSingle(x0 + (W - w) / 1.5);
    default: return x0;
  }
}

// The offset of a frame at `origin` of size `w` from anchor `tag` (points).
double anchorOffset(std::int64_t tag, int axis, double origin, double w, const PresetPreviewScreen& s) {
  if (tag == 2) return axisStart(s.marginRect, axis) + axisLength(s.marginRect, axis) - (origin + w);
  return origin - anchorOrigin(tag, axis, w, s);
}

double twoDecimals(double v) { return roundSingle(v * 100) / 100; }

}  // namespace

bool sameSingleValue(double a, double b) {
  return std::fabs(static_cast<double>(static_cast<float>(a) - static_cast<float>(b))) < 0.000001;
}

bool samePresetParameters(const PresetParameterSet& a, const PresetParameterSet& b) {
  return a.modeType == b.modeType && a.transformType == b.transformType && a.variableTypeFlag == b.variableTypeFlag &&
         a.ignoreMarginFlag == b.ignoreMarginFlag && a.xFlag == b.xFlag && a.yFlag == b.yFlag &&
         a.widthFlag == b.widthFlag && a.heightFlag == b.heightFlag && a.xTag == b.xTag && a.yTag == b.yTag &&
         a.xUnitTag == b.xUnitTag && a.yUnitTag == b.yUnitTag && a.widthUnitTag == b.widthUnitTag &&
         a.heightUnitTag == b.heightUnitTag && a.displayTag == b.displayTag && sameSingleValue(a.xValue, b.xValue) &&
         sameSingleValue(a.yValue, b.yValue) && sameSingleValue(a.widthValue, b.widthValue) &&
         sameSingleValue(a.heightValue, b.heightValue) && a.xGrid == b.xGrid && a.widthGrid == b.widthGrid &&
         a.horizontalGrid == b.horizontalGrid && a.yGrid == b.yGrid && a.heightGrid == b.heightGrid &&
         a.verticalGrid == b.verticalGrid;
}

bool& presetAxisFlag(PresetParameterSet& p, int axis) {
  bool* flags[] = {&p.xFlag, &p.yFlag, &p.widthFlag, &p.heightFlag};
  return *flags[std::clamp(axis, 0, 3)];
}
std::int64_t& presetAxisUnit(PresetParameterSet& p, int axis) {
  std::int64_t* units[] = {&p.xUnitTag, &p.yUnitTag, &p.widthUnitTag, &p.heightUnitTag};
  return *units[std::clamp(axis, 0, 3)];
}
double& presetAxisValue(PresetParameterSet& p, int axis) {
  double* values[] = {&p.xValue, &p.yValue, &p.widthValue, &p.heightValue};
  return *values[std::clamp(axis, 0, 3)];
}
std::int64_t& presetAxisTag(PresetParameterSet& p, int axis) { return axis % 2 == 0 ? p.xTag : p.yTag; }

int presetTypeWord(const PresetParameterSet& p, int axis) {
  auto& q = const_cast<PresetParameterSet&>(p);
  int type = (presetAxisFlag(q, axis) ? kFieldSet : 0) | (presetAxisUnit(q, axis) == 1 ? kFieldPercent : 0);
  if (axis < 2) {
    const std::int64_t tag = presetAxisTag(q, axis);
    if (tag >= 1 && tag <= 4) type |= kParameterAnchorBits[tag];
  }
  return type;
}

std::int64_t presetAnchorOfType(std::int64_t type) {
  if (type & kFieldCentre) return 1;
  if (type & kFieldFarEdge) return 2;
  if (type & kFieldThird) return 3;
  if (type & kFieldTwoThirds) return 4;
  return 0;
}

PresetValueRange presetValueRange(const PresetParameterSet& p, int axis) {
  auto& q = const_cast<PresetParameterSet&>(p);
  const bool percent = presetAxisUnit(q, axis) == 1;
  if (axis >= 2) return {0, percent ? 100.0 : 10000.0};
  switch (presetAxisTag(q, axis)) {
    case 1: return percent ? PresetValueRange{-50, 50} : PresetValueRange{-5000, 5000};
    case 3: return percent ? PresetValueRange{-33.33, 66.67} : PresetValueRange{-3333, 6667};
    case 4: return percent ? PresetValueRange{-66.67, 33.33} : PresetValueRange{-6667, 3333};
    default: return percent ? PresetValueRange{0, 100} : PresetValueRange{0, 10000};
  }
}

PresetParameterSet presetParametersFromFields(const PlistDictionary& d) {
  PresetParameterSet p;
  const std::int64_t mode = parameterInt(d, "modeType", 0);
  p.modeType = mode == 1 ? 1 : 0;
  p.transformType = parameterInt(d, "transformType", 0);
  p.variableTypeFlag = parameterBool(d, "variableType", true);
  p.ignoreMarginFlag = parameterBool(d, "ignoreMargin", false);
  const char* const typeKeys[] = {"xType", "yType", "widthType", "heightType"};
  const char* const valueKeys[] = {"xValue", "yValue", "widthValue", "heightValue"};
  for (int axis = 0; axis < 4; ++axis) {
    const std::int64_t type = parameterInt(d, typeKeys[axis], 0);
    presetAxisFlag(p, axis) = type & kFieldSet;
    presetAxisUnit(p, axis) = (type & kFieldPercent) ? 1 : 0;
    if (axis < 2) presetAxisTag(p, axis) = presetAnchorOfType(type);
    presetAxisValue(p, axis) = presetValueRange(p, axis).bounded(parameterReal(d, valueKeys[axis]));
  }
  p.horizontalGrid = std::clamp<std::int64_t>(parameterInt(d, "horizontalGrid", 1), 1, 10);
  p.xGrid = std::clamp<std::int64_t>(parameterInt(d, "xGrid", 1), 1, p.horizontalGrid);
  p.widthGrid = std::clamp<std::int64_t>(parameterInt(d, "widthGrid", 1), 1, p.horizontalGrid);
  p.verticalGrid = std::clamp<std::int64_t>(parameterInt(d, "verticalGrid", 1), 1, 10);
  p.yGrid = std::clamp<std::int64_t>(parameterInt(d, "yGrid", 1), 1, p.verticalGrid);
  p.heightGrid = std::clamp<std::int64_t>(parameterInt(d, "heightGrid", 1), 1, p.verticalGrid);
  p.displayTag = parameterInt(d, "displayNumber", 0);
  return p;
}

PlistDictionary presetFieldsFromParameters(const PresetParameterSet& p) {
  PlistDictionary d;
  d["modeType"] = PlistValue::integer(p.modeType == 1 ? 1 : 0);
  d["transformType"] = PlistValue::integer(p.transformType);
  d["variableType"] = PlistValue::boolean(p.variableTypeFlag);
  d["ignoreMargin"] = PlistValue::boolean(p.ignoreMarginFlag);
  const char* const typeKeys[] = {"xType", "yType", "widthType", "heightType"};
  const char* const valueKeys[] = {"xValue", "yValue", "widthValue", "heightValue"};
  for (int axis = 0; axis < 4; ++axis) {
    d[typeKeys[axis]] = PlistValue::integer(presetTypeWord(p, axis));
    const double v = axis == 0 ? p.xValue : axis == 1 ? p.yValue : axis == 2 ? p.widthValue : p.heightValue;
    d[valueKeys[axis]] = PlistValue::real(static_cast<double>(static_cast<float>(v)));
  }
  d["xGrid"] = PlistValue::integer(p.xGrid);
  d["widthGrid"] = PlistValue::integer(p.widthGrid);
  d["horizontalGrid"] = PlistValue::integer(p.horizontalGrid);
  d["yGrid"] = PlistValue::integer(p.yGrid);
  d["heightGrid"] = PlistValue::integer(p.heightGrid);
  d["verticalGrid"] = PlistValue::integer(p.verticalGrid);
  d["displayNumber"] = PlistValue::integer(p.displayTag);
  return d;
}

PresetPreviewScreen presetPreviewScreen(const PresetParameterSet& p, const PresetEditContext& c) {
  PresetPreviewScreen s;
  s.screenID = c.windowScreenID;
  if (p.displayTag > 0 && static_cast<std::size_t>(p.displayTag - 1) < c.screens.size()) {
    const PresetDisplay& d = c.screens[static_cast<std::size_t>(p.displayTag - 1)];
    if (d.screenID != c.windowScreenID) {
      s.screenID = d.screenID;
      s.screenRect = d.screenRect;
      s.visibleScreenRect = d.visibleScreenRect;
    }
  }
  if (parameterEmpty(s.visibleScreenRect)) {
    s.screenRect = c.windowScreenRect;
    s.visibleScreenRect = c.windowVisibleScreenRect;
  }
  Rect m = s.visibleScreenRect;
  const double sm = c.stageManagerMargin;
  if (!p.ignoreMarginFlag && c.margin >= 0) {
    const double g = c.margin;
    m = Rect(m.origin.x + g, m.origin.y + g, m.size.width - 2 * g, m.size.height - 2 * g);
    if (sm > g) {
      const double e = sm - g;
      m.origin.x += e;
      m.size.width -= e;
      if (c.stageManagerMarginFixCenterFlag) s.stageManagerMarginDelta = -e / 2;
    } else if (sm < -g) {
      const double e = -sm - g;
      m.size.width -= e;
      if (c.stageManagerMarginFixCenterFlag) s.stageManagerMarginDelta = e / 2;
    }
  } else {
    // The Dock side loses one point; the half-point delta keeps centred frames on the centre.
    const Rect& f = s.screenRect;
    const Rect& v = s.visibleScreenRect;
    const int side = MyMethod::dockClearanceSide(f, v);
    m = MyMethod::dockClearedRect(m, side);
    if (side == MyMethod::kDockClearanceLeft) s.marginDelta.x = -0.5;
    if (side == MyMethod::kDockClearanceRight) s.marginDelta.x = 0.5;
    if (side == MyMethod::kDockClearanceBottom) s.marginDelta.y = 0.5;
    if (!p.ignoreMarginFlag && sm != 0) {
      if (sm > 0) m.origin.x += sm;
      m.size.width -= std::fabs(sm);
      if (c.stageManagerMarginFixCenterFlag) s.stageManagerMarginDelta = -sm / 2;
    }
  }
  s.marginRect = m;
  return s;
}

Rect presetPreviewRect(const PresetParameterSet& p, const PresetEditContext& c, const PresetPreviewScreen& s) {
  std::optional<Rect> r;
  if (p.modeType == 1) {
    GridParameters g{p.xGrid, p.widthGrid, p.horizontalGrid, p.yGrid, p.heightGrid, p.verticalGrid};
    r = windowRectFromGridParameters(c.windowRect, g, s.visibleScreenRect, s.marginRect, s.marginDelta,
                                     p.ignoreMarginFlag ? -1.0 : c.padding);
  } else {
    const Rect base(s.marginRect.origin.x, s.marginRect.origin.y, roundSingle(s.visibleScreenRect.size.width / 3),
                    roundSingle(s.visibleScreenRect.size.height * 0.5));
    ValueParameters v;
    v.xType = presetTypeWord(p, 0);
    v.yType = presetTypeWord(p, 1);
    v.widthType = presetTypeWord(p, 2);
    v.heightType = presetTypeWord(p, 3);
    v.xValue = static_cast<float>(p.xValue);
    v.yValue = static_cast<float>(p.yValue);
    v.widthValue = static_cast<float>(p.widthValue);
    v.heightValue = static_cast<float>(p.heightValue);
    r = windowRectFromValueParameters(base, v, s.visibleScreenRect, s.marginRect, s.marginDelta,
                                      s.stageManagerMarginDelta);
  }
  return r.value_or(Rect());
}

double presetValueForAnchorChange(const PresetParameterSet& p, int axis, std::int64_t beforeTag,
                                  const PresetPreviewScreen& s) {
  auto& q = const_cast<PresetParameterSet&>(p);
  const double x0 = axisStart(s.marginRect, axis), W = axisLength(s.marginRect, axis);
  const int sizeAxis = axis + 2;
  double w =
      presetAxisFlag(q, sizeAxis)
          ? (presetAxisUnit(q, sizeAxis) == 1 ? W * presetAxisValue(q, sizeAxis) / 100 : presetAxisValue(q, sizeAxis))
          : (axis == 0 ? s.visibleScreenRect.size.width / 3 : s.visibleScreenRect.size.height * 0.5);
  w = std::min(W, roundSingle(w));
  const bool percent = presetAxisUnit(q, axis) == 1;
  const double o = percent ? W * presetAxisValue(q, axis) / 100 : presetAxisValue(q, axis);
  double X = beforeTag == 2 ? x0 + W - o - w : anchorOrigin(beforeTag, axis, w, s) + o;
  X = roundSingle(X);
  if (X + w > x0 + W) X = x0 + W - w;
  X = std::max(x0, X);
  double v = anchorOffset(presetAxisTag(q, axis), axis, X, w, s);
  if (percent && W != 0) v = v * 100 / W;
  return presetValueRange(p, axis).bounded(v);
}

double presetValueForUnitChange(const PresetParameterSet& p, int axis, std::int64_t beforeUnit,
                                const PresetPreviewScreen& s) {
  auto& q = const_cast<PresetParameterSet&>(p);
  const double R = axisLength(s.marginRect, axis);
  const double value = presetAxisValue(q, axis);
  double v = value;
  if (beforeUnit == 1) v = value * R / 100;
  else if (presetAxisUnit(q, axis) == 1 && R != 0) v = value * 100 / R;
  return presetValueRange(p, axis).bounded(v);
}

double presetSteppedValue(const PresetParameterSet& p, int axis, int sign, double factor) {
  auto& q = const_cast<PresetParameterSet&>(p);
  const double v = presetAxisValue(q, axis);
  const double next = presetAxisUnit(q, axis) == 1 ? roundSingle(100 * (v + sign * factor * 0.1)) / 100
                                                   : roundSingle(v + sign * factor);
  return presetValueRange(p, axis).bounded(next);
}

std::int64_t presetNextAnchor(std::int64_t tag, bool towardsNear) {
  // Positional order along the axis: 0, 3, 1, 4, 2.
  static constexpr std::int64_t kNear[] = {2, 3, 4, 0, 1};
  static constexpr std::int64_t kFar[] = {3, 4, 0, 1, 2};
  if (tag < 0 || tag > 4) return 0;
  return towardsNear ? kNear[tag] : kFar[tag];
}

std::string presetTitleString(const PresetParameterSet& p, const QLocale& locale) {
  std::string parts[4];
  if (p.modeType == 1) {
    auto cell = [](std::int64_t a, std::int64_t b) { return std::to_string(a) + "/" + std::to_string(b); };
    parts[0] = cell(p.xGrid, p.horizontalGrid);
    parts[1] = cell(p.yGrid, p.verticalGrid);
    parts[2] = cell(p.widthGrid, p.horizontalGrid);
    parts[3] = cell(p.heightGrid, p.verticalGrid);
  } else {
    auto& q = const_cast<PresetParameterSet&>(p);
    // A group separator would read as one more member of the pair ("( 966 , 1,043 )").
    const std::string separator = locale.groupSeparator().toStdString();
    for (int axis = 0; axis < 4; ++axis) {
      std::string& part = parts[axis];
      part = stringForValue(static_cast<float>(presetAxisValue(q, axis)), presetTypeWord(p, axis), locale);
      for (auto at = part.find(separator); !separator.empty() && at != std::string::npos; at = part.find(separator))
        part.erase(at, separator.size());
    }
  }
  std::string title = "( " + parts[0] + " , " + parts[1] + " ) [ " + parts[2] + " , " + parts[3] + " ]";
  if (p.transformType == 1) title += " M";
  else if (p.transformType == 2) title += " \u2756";
  if (p.displayTag > 0) title += " " + std::to_string(p.displayTag);
  return title;
}

Rect presetMapArea(double width, double height, const Rect& m) {
  const Rect inset(1, 1, std::max(0.0, width - 2), std::max(0.0, height - 2));
  if (parameterEmpty(m) || parameterEmpty(inset)) return inset;
  const double scale = std::min(inset.size.width / m.size.width, inset.size.height / m.size.height);
  const double w = std::min(inset.size.width, std::round(m.size.width * scale));
  const double h = std::min(inset.size.height, std::round(m.size.height * scale));
  return Rect(inset.origin.x + std::floor((inset.size.width - w) / 2),
              inset.origin.y + std::floor((inset.size.height - h) / 2), w, h);
}

Rect presetMapRect(const Rect& frame, const Rect& m, const Rect& r) {
  if (parameterEmpty(frame) || parameterEmpty(m)) return Rect();
  const double sx = r.size.width / m.size.width, sy = r.size.height / m.size.height;
  const double ox = r.origin.x + (frame.origin.x - m.origin.x) * sx;
  const double oy = r.origin.y + (frame.origin.y - m.origin.y) * sy;
  const double x = ceilSingle(ox), y = ceilSingle(oy);
  const double w = floorSingle(frame.size.width * sx - (x - ox));
  const double h = floorSingle(frame.size.height * sy - (y - oy));
  const double left = std::max(x, r.origin.x), top = std::max(y, r.origin.y);
  const double right = std::min(x + w, r.maxX()), bottom = std::min(y + h, r.maxY());
  if (right <= left || bottom <= top) return Rect();
  return Rect(left, top, right - left, bottom - top);
}

std::vector<PresetGridCell> presetGridCells(double start, double length, std::int64_t count) {
  const std::int64_t n = count < 2 ? 1 : std::min<std::int64_t>(count, 10);
  const double space = length - static_cast<double>(n - 1);
  const double w0 = floorSingle(space / static_cast<double>(n));
  double remainder = space - w0 * static_cast<double>(n);
  const double share = remainder / static_cast<double>(n);
  double q = 0;
  std::vector<PresetGridCell> cells;
  double left = start;
  for (std::int64_t i = 0; i < n; ++i) {
    double width = w0;
    if (remainder > 0) {
      if (i == n - 1) {
        width = w0 + remainder;
      } else {
        q += share;
        const float t = 2 * i < n ? 0.5f : 0.4999989867210388f;
        if (std::floor(static_cast<float>(q) + t) == 1.0f) {
          width = w0 + 1;
          remainder -= 1;
          q -= 1;
        }
      }
    }
    cells.push_back({left, width});
    left += width + 1;
  }
  return cells;
}

std::int64_t presetGridIndex(double position, double start, double length, std::int64_t count) {
  const std::vector<PresetGridCell> cells = presetGridCells(start, length, count);
  for (std::size_t i = 0; i + 1 < cells.size(); ++i)
    if (position <= cells[i].start + cells[i].width + 0.5) return static_cast<std::int64_t>(i) + 1;
  return static_cast<std::int64_t>(cells.size());
}

int presetDragTypeAt(const PresetParameterSet& p, const Rect& R, Point P) {
  auto in = [&P](double x, double y, double w, double h) {
    return P.x >= x && P.x <= x + w && P.y >= y && P.y <= y + h;
  };
  auto corner = [&](double cx, double cy) { return in(cx - 5, cy - 5, 10, 10); };
  if (p.widthFlag && p.heightFlag) {
    if (corner(R.maxX(), R.maxY())) return kPresetDragBottomRight;
    if (p.xFlag && corner(R.origin.x, R.maxY())) return kPresetDragBottomLeft;
    if (p.yFlag && corner(R.maxX(), R.origin.y)) return kPresetDragTopRight;
    if (p.xFlag && p.yFlag && corner(R.origin.x, R.origin.y)) return kPresetDragTopLeft;
  }
  if (p.widthFlag) {
    if (in(R.maxX() - 5, R.origin.y, 10, R.size.height)) return kPresetDragRight;
    if (p.xFlag && in(R.origin.x - 5, R.origin.y, 10, R.size.height)) return kPresetDragLeft;
  }
  if (p.heightFlag) {
    if (in(R.origin.x, R.maxY() - 5, R.size.width, 10)) return kPresetDragBottom;
    if (p.yFlag && in(R.origin.x, R.origin.y - 5, R.size.width, 10)) return kPresetDragTop;
  }
  if (in(R.origin.x, R.origin.y, R.size.width, R.size.height)) {
    if (p.xFlag && p.yFlag) return kPresetDragMove;
    if (p.xFlag) return kPresetDragMoveHorizontal;
    if (p.yFlag) return kPresetDragMoveVertical;
  }
  return kPresetDragNone;
}

PresetDragCursor presetHoverCursor(int type, const Rect& Q, const Rect& M, bool dragging) {
  using C = PresetDragCursor;
  const bool top = M.origin.y >= Q.origin.y, left = M.origin.x >= Q.origin.x;
  const bool right = Q.maxX() >= M.maxX(), bottom = Q.maxY() >= M.maxY();
  switch (type) {
    case kPresetDragMove:
    case kPresetDragMoveHorizontal:
    case kPresetDragMoveVertical: return dragging ? C::ClosedHand : C::OpenHand;
    case kPresetDragTop: return top ? C::South : C::NorthSouth;
    case kPresetDragLeft: return left ? C::East : C::EastWest;
    case kPresetDragRight: return right ? C::West : C::EastWest;
    case kPresetDragBottom: return bottom ? C::North : C::NorthSouth;
    case kPresetDragTopLeft: return left && top ? C::SouthEast : C::NorthWestSouthEast;
    case kPresetDragTopRight: return right && top ? C::SouthWest : C::NorthEastSouthWest;
    case kPresetDragBottomLeft: return left && bottom ? C::NorthEast : C::NorthEastSouthWest;
    case kPresetDragBottomRight: return right && bottom ? C::NorthWest : C::NorthWestSouthEast;
    default: return C::Arrow;
  }
}

double presetValueForRect(const PresetParameterSet& p, int axis, const Rect& w, const PresetPreviewScreen& s) {
  auto& q = const_cast<PresetParameterSet&>(p);
  const int pos = axis % 2;
  double v = axis >= 2
                 ? axisLength(w, pos)
                 : anchorOffset(presetAxisTag(q, axis) >= 0 && presetAxisTag(q, axis) <= 4 ? presetAxisTag(q, axis) : 0,
                                pos, axisStart(w, pos), axisLength(w, pos), s);
  const bool percent = presetAxisUnit(q, axis) == 1;
  const double R = axisLength(s.marginRect, pos);
  if (percent && R != 0) v = v * 100 / R;
  v = presetValueRange(p, axis).bounded(v);
  return percent ? twoDecimals(v) : roundSingle(v);
}

PresetParameterSet presetValuesFromFrame(const PresetParameterSet& p, const Rect& r, const PresetPreviewScreen& s) {
  PresetParameterSet out = p;
  for (int axis = 0; axis < 4; ++axis) {
    const int pos = axis % 2;
    double v = axis >= 2
                   ? axisLength(r, pos)
                   : anchorOffset(
                         presetAxisTag(out, axis) >= 0 && presetAxisTag(out, axis) <= 4 ? presetAxisTag(out, axis) : 0,
                         pos, axisStart(r, pos), axisLength(r, pos), s);
    const double length = axisLength(s.marginRect, pos);
    if (presetAxisUnit(out, axis) == 1) v = length > 0 ? v * 100 / length : 0;
    presetAxisValue(out, axis) = presetValueRange(out, axis).bounded(std::isfinite(v) ? v : 0);
  }
  return out;
}

PresetParameterSet presetGridFromFrame(const PresetParameterSet& p, const Rect& r, const PresetPreviewScreen& s) {
  PresetParameterSet out = p;
  out.horizontalGrid = std::clamp<std::int64_t>(p.horizontalGrid, 1, 10);
  out.verticalGrid = std::clamp<std::int64_t>(p.verticalGrid, 1, 10);
  // Start cell and span by rounding to the cell size; a margin rectangle without area gives cell 1.
  auto cells = [](double start, double length, double mStart, double mLength, std::int64_t n, std::int64_t& first,
                  std::int64_t& span) {
    const double c = mLength / static_cast<double>(n);
    const double i = c > 0 ? std::round((start - mStart) / c) : 0;
    const double w = c > 0 ? std::round(length / c) : 0;
    first = !(i >= 0) ? 1 : i >= static_cast<double>(n) ? n : static_cast<std::int64_t>(i) + 1;
    span = !(w > 0) ? 1 : w > static_cast<double>(n) ? n : static_cast<std::int64_t>(w);
  };
  cells(r.origin.x, r.size.width, s.marginRect.origin.x, s.marginRect.size.width, out.horizontalGrid, out.xGrid,
        out.widthGrid);
  cells(r.origin.y, r.size.height, s.marginRect.origin.y, s.marginRect.size.height, out.verticalGrid, out.yGrid,
        out.heightGrid);
  return out;
}

namespace {

enum class AxisState { Free, Stopped, Collapsed };

// half(v) on an axis: rounded up when the whole parts of V's and S's sizes have the same parity.
double dragHalf(double v, double visibleLength, double startLength) {
  auto even = [](double x) { return std::fmod(std::trunc(x), 2.0) == 0; };
  const bool same = even(visibleLength) == even(startLength);
  const float h = static_cast<float>(v) / 2;
  return same ? std::ceil(h) : std::floor(h);
}

struct DragAxis {
  double pos, size;  // the working rectangle on this axis
  AxisState state = AxisState::Free;
};

// Steps 1 and 2 of an edge on one axis: `far` the right/bottom edge, `g` its growth.
void dragEdge(DragAxis& a, double sPos, double sSize, double mStart, double mEnd, bool far, double g, bool option,
              bool positionSet) {
  if (far) {
    if (sSize + g < 0) {
      a.size = 0;
      a.state = AxisState::Collapsed;
    } else if (a.pos + sSize + g > mEnd) {
      a.size = mEnd - a.pos;
      a.state = AxisState::Stopped;
    } else {
      a.size = sSize + g;
    }
  } else {
    const double w = sSize + g, x = sPos - g;
    if (w < 0) {
      a.size = 0;
      a.pos = sPos + sSize;
      a.state = AxisState::Collapsed;
    } else if (x < mStart) {
      a.size = w - (mStart - x);
      a.pos = mStart;
      a.state = AxisState::Stopped;
    } else {
      a.size = w;
      a.pos = x;
    }
  }
  if (!option || (far && !positionSet)) return;
  const bool onMargin = far ? a.pos + a.size >= mEnd : a.pos <= mStart;
  const double g2 = onMargin ? a.size - sSize : g;
  if (far) {
    a.pos = std::max(mStart, a.pos - g2);
    a.size = a.size + roundSingle(sPos - a.pos);
  } else {
    a.size = a.pos + a.size + g2 > mEnd ? mEnd - a.pos : a.size + g2;
  }
  if (a.size < 0) {
    a.pos = std::floor(sPos + sSize / 2);
    a.size = 0;
    a.state = AxisState::Collapsed;
  }
}

}  // namespace

PresetDragResult presetDragUpdate(const PresetParameterSet& p, const PresetPreviewScreen& s, const Rect& r,
                                  const PresetDragStart& start, Point P, bool shift, bool option) {
  PresetDragResult result{p, PresetDragCursor::Arrow};
  PresetParameterSet& out = result.parameters;
  const Rect& M = s.marginRect;
  const Rect& S = start.startRect;
  const Point d = start.point;
  if (p.modeType == 1) {
    const std::int64_t gx = presetGridIndex(P.x, r.origin.x, r.size.width, p.horizontalGrid);
    const std::int64_t gy = presetGridIndex(P.y, r.origin.y, r.size.height, p.verticalGrid);
    const auto sx = static_cast<std::int64_t>(start.gridStart.x), sy = static_cast<std::int64_t>(start.gridStart.y);
    const std::int64_t columns = std::clamp<std::int64_t>(p.horizontalGrid, 1, 10);
    const std::int64_t rows = std::clamp<std::int64_t>(p.verticalGrid, 1, 10);
    out.xGrid = std::clamp<std::int64_t>(std::min(gx, sx), 1, columns);
    out.widthGrid = std::clamp<std::int64_t>(std::llabs(gx - sx) + 1, 1, columns);
    out.yGrid = std::clamp<std::int64_t>(std::min(gy, sy), 1, rows);
    out.heightGrid = std::clamp<std::int64_t>(std::llabs(gy - sy) + 1, 1, rows);
    result.cursor = PresetDragCursor::PointingHand;
    return result;
  }
  if (start.dragType == kPresetDragNone || parameterEmpty(M) || !(r.size.width > 0) || !(r.size.height > 0))
    return result;
  const double kx = M.size.width / r.size.width, ky = M.size.height / r.size.height;
  Rect w = S;
  if (start.dragType <= kPresetDragMoveVertical) {
    result.cursor = PresetDragCursor::ClosedHand;
    if (start.dragType == kPresetDragMove && shift) {
      if (std::fabs(P.x - d.x) >= std::fabs(P.y - d.y)) P.y = d.y;
      else P.x = d.x;
    }
    for (int axis = 0; axis < 2; ++axis) {
      if (axis == 0 && start.dragType == kPresetDragMoveVertical) continue;
      if (axis == 1 && start.dragType == kPresetDragMoveHorizontal) continue;
      const double k = axis == 0 ? kx : ky;
      const double offset = axis == 0 ? P.x - d.x : P.y - d.y;
      const double sPos = axisStart(S, axis), sSize = axisLength(S, axis);
      double X = sPos + roundSingle(offset * k);
      if (X + sSize > axisStart(M, axis) + axisLength(M, axis)) X = axisStart(M, axis) + axisLength(M, axis) - sSize;
      X = std::max(axisStart(M, axis), X);
      const std::int64_t tag = presetAxisTag(out, axis);
      double v = anchorOffset(tag >= 0 && tag <= 4 ? tag : 0, axis, X, sSize, s);
      if ((tag == 1 || tag == 3 || tag == 4) && std::fabs(v) <= 5 * k) v = 0;  // snap onto the anchor
      const bool percent = presetAxisUnit(out, axis) == 1;
      if (percent && axisLength(M, axis) != 0) v = twoDecimals(v * 100 / axisLength(M, axis));
      else v = roundSingle(v);
      presetAxisValue(out, axis) = presetValueRange(out, axis).bounded(v);
    }
    return result;
  }

  const int type = start.dragType;
  const bool moveLeft = type == kPresetDragLeft || type == kPresetDragTopLeft || type == kPresetDragBottomLeft;
  const bool moveRight = type == kPresetDragRight || type == kPresetDragTopRight || type == kPresetDragBottomRight;
  const bool moveTop = type == kPresetDragTop || type == kPresetDragTopLeft || type == kPresetDragTopRight;
  const bool moveBottom = type == kPresetDragBottom || type == kPresetDragBottomLeft || type == kPresetDragBottomRight;
  const bool horizontal = moveLeft || moveRight, vertical = moveTop || moveBottom;
  DragAxis ax{S.origin.x, S.size.width}, ay{S.origin.y, S.size.height};
  if (horizontal) {
    const double g = roundSingle((moveRight ? P.x - d.x : d.x - P.x) * kx);
    dragEdge(ax, S.origin.x, S.size.width, M.origin.x, M.maxX(), moveRight, g, option, p.xFlag);
  }
  if (vertical) {
    const double g = roundSingle((moveBottom ? P.y - d.y : d.y - P.y) * ky);
    dragEdge(ay, S.origin.y, S.size.height, M.origin.y, M.maxY(), moveBottom, g, option, p.yFlag);
  }
  bool refitted = false;
  AxisState cornerState = AxisState::Free;
  const bool corner = horizontal && vertical;
  if (shift && S.size.width > 0 && S.size.height > 0) {
    const double ratio = S.size.width / S.size.height;
    if (corner) {
      if (ax.size / std::max(ay.size, 1e-9) >= ratio) {
        ax.size = roundSingle(ay.size * ratio);
        cornerState = ay.state;
      } else {
        ay.size = roundSingle(ax.size / ratio);
        cornerState = ax.state;
      }
      if (ax.size == 0 || ay.size == 0) ax.size = ay.size = 0;
      const double vw = s.visibleScreenRect.size.width, vh = s.visibleScreenRect.size.height;
      if (!option) {
        if (moveLeft) ax.pos = S.origin.x + S.size.width - ax.size;
        if (moveTop) ay.pos = S.origin.y + S.size.height - ay.size;
      } else {
        if (moveLeft || p.xFlag)
          ax.pos = std::max(M.origin.x, S.origin.x - dragHalf(ax.size - S.size.width, vw, S.size.width));
        if (moveTop || p.yFlag)
          ay.pos = std::max(M.origin.y, S.origin.y - dragHalf(ay.size - S.size.height, vh, S.size.height));
      }
    } else {
      // An edge: the other dimension follows the start's proportions when it is set.
      const bool otherSet = horizontal ? p.heightFlag : p.widthFlag;
      if (otherSet) {
        DragAxis& own = horizontal ? ax : ay;
        DragAxis& other = horizontal ? ay : ax;
        const double ownStart = horizontal ? S.size.width : S.size.height;
        const double otherStart = horizontal ? S.size.height : S.size.width;
        const int otherAxis = horizontal ? 1 : 0;
        const double mStart = axisStart(M, otherAxis), mLength = axisLength(M, otherAxis);
        const double vLength = axisLength(s.visibleScreenRect, otherAxis);
        const bool otherPositionSet = horizontal ? p.yFlag : p.xFlag;
        const double size2 = roundSingle(own.size * otherStart / ownStart);
        bool capped = false;
        if (!otherPositionSet) {
          if (other.pos + size2 > mStart + mLength) {
            other.size = mStart + mLength - other.pos;
            capped = true;
          } else {
            other.size = size2;
          }
        } else {
          other.pos -= dragHalf(size2 - otherStart, vLength, otherStart);
          if (other.pos + size2 > mStart + mLength) other.pos = mStart + mLength - size2;
          other.pos = std::max(mStart, other.pos);
          if (size2 > mLength) {
            other.size = mLength;
            capped = true;
          } else {
            other.size = size2;
          }
        }
        if (capped) {
          const int ownAxis = horizontal ? 0 : 1;
          const double ownStartPos = axisStart(S, ownAxis);
          own.size = roundSingle(other.size * ownStart / otherStart);
          const bool farEdge = horizontal ? moveRight : moveBottom;
          if (!farEdge) own.pos = ownStartPos - (own.size - ownStart);
          const bool ownPositionSet = horizontal ? p.xFlag : p.yFlag;
          if (option && (!farEdge || ownPositionSet)) {
            own.pos = std::max(
                axisStart(M, ownAxis),
                ownStartPos - dragHalf(own.size - ownStart, axisLength(s.visibleScreenRect, ownAxis), ownStart));
          }
          refitted = true;
        }
      }
    }
  }
  w = Rect(ax.pos, ay.pos, ax.size, ay.size);

  using C = PresetDragCursor;
  if (corner) {
    AxisState st = cornerState;
    if (!shift) {
      st = ax.state == AxisState::Collapsed && ay.state == AxisState::Collapsed ? AxisState::Collapsed
           : ax.state == AxisState::Stopped && ay.state == AxisState::Stopped   ? AxisState::Stopped
                                                                                : AxisState::Free;
    }
    static constexpr C kCollapsed[] = {C::NorthWest, C::NorthEast, C::SouthWest, C::SouthEast};
    static constexpr C kStopped[] = {C::SouthEast, C::SouthWest, C::NorthEast, C::NorthWest};
    static constexpr C kPlain[] = {C::NorthWestSouthEast, C::NorthEastSouthWest, C::NorthEastSouthWest,
                                   C::NorthWestSouthEast};
    const int i = type - kPresetDragTopLeft;
    result.cursor = st == AxisState::Collapsed ? kCollapsed[i] : st == AxisState::Stopped ? kStopped[i] : kPlain[i];
  } else {
    const AxisState st = refitted ? AxisState::Stopped : (horizontal ? ax.state : ay.state);
    static constexpr C kStopped[] = {C::South, C::East, C::West, C::North};
    static constexpr C kCollapsed[] = {C::North, C::West, C::East, C::South};
    static constexpr C kPlain[] = {C::NorthSouth, C::EastWest, C::EastWest, C::NorthSouth};
    const int i = type - kPresetDragTop;
    result.cursor = st == AxisState::Stopped ? kStopped[i] : st == AxisState::Collapsed ? kCollapsed[i] : kPlain[i];
  }

  // Only the axes the drag changed are rewritten, so a value the drag never touched keeps its
  // precision.
  // A position measured from anything but the near edge moves with the size too.
  const bool widthChanged = w.size.width != S.size.width, heightChanged = w.size.height != S.size.height;
  const bool xChanged = w.origin.x != S.origin.x || (widthChanged && p.xTag != 0);
  const bool yChanged = w.origin.y != S.origin.y || (heightChanged && p.yTag != 0);
  if (xChanged && out.xFlag) out.xValue = presetValueForRect(out, 0, w, s);
  if (yChanged && out.yFlag) out.yValue = presetValueForRect(out, 1, w, s);
  if (widthChanged && out.widthFlag) out.widthValue = presetValueForRect(out, 2, w, s);
  if (heightChanged && out.heightFlag) out.heightValue = presetValueForRect(out, 3, w, s);
  return result;
}

}  // namespace WindowOperation
