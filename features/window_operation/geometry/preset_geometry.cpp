#include "features/window_operation/geometry/preset_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/localization.h"
#include "features/window_operation/geometry/single_precision.h"

namespace WindowOperation {

namespace {

// Pulls a span back inside an area: the far edge first, then the near edge wins.
double confine(double origin, double length, double areaOrigin, double areaLength) {
  if (origin + length > areaOrigin + areaLength) origin = areaOrigin + areaLength - length;
  return std::max(origin, areaOrigin);
}

Rect confineToMarginThenVisible(Rect r, const Rect& m, const Rect& v) {
  for (const Rect* area : {&m, &v}) {
    r.origin.x = confine(r.origin.x, r.size.width, area->origin.x, area->size.width);
    r.origin.y = confine(r.origin.y, r.size.height, area->origin.y, area->size.height);
  }
  return r;
}

double sizeField(int type, double value, double areaLength, double current) {
  if (!(type & kFieldSet)) return current;
  return roundSingle((type & kFieldPercent) ? value * areaLength / 100.0 : value);
}

// One axis of value mode: `centreShift` is what a centred position adds (the margin delta, and for
// x the Stage Manager correction). With M.x = 0, M.width = 1000 and a window 400 wide, "third"
// starts at floor(600 / 3) = 200 plus the value.
double positionField(int type, double value, double areaOrigin, double areaLength, double length, double centreShift,
                     double current) {
  if (!(type & kFieldSet)) return current;
  const double v = (type & kFieldPercent) ? value * areaLength / 100.0 : value;
  if (type & kFieldCentre)
    return roundSingle(floorSingle(areaOrigin + areaLength * 0.5 + centreShift - length * 0.5) + v);
  if (type & kFieldFarEdge) return roundSingle(areaOrigin + areaLength - v - length);
  if (type & kFieldThird) return roundSingle(floorSingle(areaOrigin + (areaLength - length) / 3) + v);
  if (type & kFieldTwoThirds) return roundSingle(floorSingle(areaOrigin + (areaLength - length) / 1.5) + v);
  return roundSingle(areaOrigin + v);
}

struct Span {
  double origin = 0;
  double length = 0;
};

std::int64_t gridCount(std::int64_t n) { return n >= 10 ? 10 : (n < 2 ? 1 : n); }

// One axis of grid mode. 3 columns of M.width 1000 without padding: cells 332 wide plus 2
// leftover points, handed out as the running share crosses a whole point: (0, 333), (334, 332),
// (667, 333).
Span gridSpan(double areaOrigin, double areaLength, std::int64_t count, std::int64_t first, std::int64_t covered,
              double cell, double padding) {
  const bool padded = padding >= 0;
  double available = areaLength - static_cast<double>(count - 1);
  if (padded && count >= 2) {
    available = areaLength - static_cast<double>(count - 1) + 2 * padding - 1;
    cell = floorSingle(available / static_cast<double>(count));
  }
  double leftover = available - static_cast<double>(count) * cell;
  const double share = leftover / static_cast<double>(count);
  double accumulated = 0;
  double x = areaOrigin;
  Span span;
  for (std::int64_t i = 0; i < count; ++i) {
    double w = cell;
    if (leftover > 0) {
      if (i == count - 1) {
        w = cell + leftover;
      } else {
        accumulated += share;
        // A hair under one half in the second half of the walk sends a point that falls exactly
        // between two columns to the first and last columns rather than to the middle.
        const double bias = 2 * i < count ? 0.5 : 0.4999989867210388;
        if (std::floor(accumulated + bias) == 1) {
          w = cell + 1;
          leftover -= 1;
          accumulated -= 1;
        }
      }
    }
    if (padded && count >= 2) {
      if (i == 0) w -= padding - 1;
      if (i == count - 1) w -= padding;
    }
    double lo = x, hi = x + w;
    if (padded) {
      if (i > 0) lo += padding - 1;
      if (i < count - 1) hi -= padding;
    }
    if (i == first - 1) span.origin = lo;
    if (i == first + covered - 2) {
      span.length = hi - span.origin;
      break;
    }
    x += w + 1;
  }
  return span;
}

bool areasUsable(const Rect& v, const Rect& m) { return isUsableArea(v) && isUsableArea(m); }

std::optional<Rect> finiteRect(const Rect& r) {
  if (!isFiniteRect(r)) return std::nullopt;
  return r;
}

}  // namespace

std::optional<Rect> windowRectFromValueParameters(const Rect& base, const ValueParameters& p,
                                                  const Rect& visibleScreenRect, const Rect& visibleScreenMarginRect,
                                                  Point marginDelta, double stageManagerMarginDelta) {
  const Rect& m = visibleScreenMarginRect;
  if (!areasUsable(visibleScreenRect, m) || !isFiniteRect(base)) return std::nullopt;
  Rect r = base;
  // A field of 0 or less (an edited file's) still leaves a window of one point.
  r.size.width =
      std::max(1.0, std::min(sizeField(p.widthType, p.widthValue, m.size.width, r.size.width), m.size.width));
  r.size.height =
      std::max(1.0, std::min(sizeField(p.heightType, p.heightValue, m.size.height, r.size.height), m.size.height));
  r.origin.x = positionField(p.xType, p.xValue, m.origin.x, m.size.width, r.size.width,
                             marginDelta.x + stageManagerMarginDelta, r.origin.x);
  r.origin.y = positionField(p.yType, p.yValue, m.origin.y, m.size.height, r.size.height, marginDelta.y, r.origin.y);
  return finiteRect(confineToMarginThenVisible(r, m, visibleScreenRect));
}

std::optional<Rect> windowRectFromGridParameters(const Rect& base, const GridParameters& g,
                                                 const Rect& visibleScreenRect, const Rect& visibleScreenMarginRect,
                                                 Point /*marginDelta*/, double padding) {
  const Rect& m = visibleScreenMarginRect;
  if (!areasUsable(visibleScreenRect, m) || !isFiniteRect(base) || !std::isfinite(padding)) return std::nullopt;
  const std::int64_t columns = gridCount(g.horizontalGrid), rows = gridCount(g.verticalGrid);
  const std::int64_t firstColumn = g.xGrid <= 0 ? 1 : std::min(g.xGrid, columns);
  const std::int64_t firstRow = g.yGrid <= 0 ? 1 : std::min(g.yGrid, rows);
  const std::int64_t coveredColumns = g.widthGrid <= 0 ? 1 : std::min(g.widthGrid, columns - firstColumn + 1);
  const std::int64_t coveredRows = g.heightGrid <= 0 ? 1 : std::min(g.heightGrid, rows - firstRow + 1);

  const double cellWidth =
      floorSingle((m.size.width - static_cast<double>(columns - 1)) / static_cast<double>(columns));
  const double cellHeight = floorSingle((m.size.height - static_cast<double>(rows - 1)) / static_cast<double>(rows));
  double p = padding;
  // A padding wider than half the smallest cell would leave nothing of it.
  if (p >= 0 && std::min(cellWidth, cellHeight) < 2 * p) p = floorSingle(std::min(cellWidth, cellHeight) / 2);

  const Span xs = gridSpan(m.origin.x, m.size.width, columns, firstColumn, coveredColumns, cellWidth, p);
  const Span ys = gridSpan(m.origin.y, m.size.height, rows, firstRow, coveredRows, cellHeight, p);
  Rect r(xs.origin, ys.origin, xs.length, ys.length);
  if (r.size.width <= 0 || r.size.height <= 0) r = base;
  return finiteRect(confineToMarginThenVisible(r, m, visibleScreenRect));
}

std::optional<Point> windowPositionFromParameters(const Rect& area, const Size& windowSize, int xType, int yType,
                                                  const Rect& visibleScreenRect, const Rect& visibleScreenMarginRect,
                                                  Point marginDelta) {
  const Rect& m = visibleScreenMarginRect;
  if (!areasUsable(visibleScreenRect, m) || !isFiniteRect(area) || !std::isfinite(windowSize.width) ||
      !std::isfinite(windowSize.height)) {
    return std::nullopt;
  }
  // An area centred in M (within a point) centres the window in M, so the margin delta applies.
  auto axis = [](int type, double pOrigin, double pLength, double mOrigin, double mLength, double length,
                 double delta) {
    if (!(type & kFieldSet)) return pOrigin;
    if (type & kFieldCentre) {
      const double d = std::fabs(mOrigin - pOrigin) - std::fabs((mOrigin + mLength) - (pOrigin + pLength));
      if (d > 1) return ceilSingle(pOrigin + pLength * 0.5 - length * 0.5);
      if (d >= -1) return floorSingle(mOrigin + mLength * 0.5 + delta - length * 0.5);
      return floorSingle(pOrigin + pLength * 0.5 - length * 0.5);
    }
    if (type & kFieldFarEdge) return pOrigin + pLength - length;
    if (type & kFieldThird) return floorSingle(pOrigin + (pLength - length) / 3);
    if (type & kFieldTwoThirds) return floorSingle(pOrigin + (pLength - length) / 1.5);
    return pOrigin;
  };
  Rect r(axis(xType, area.origin.x, area.size.width, m.origin.x, m.size.width, windowSize.width, marginDelta.x),
         axis(yType, area.origin.y, area.size.height, m.origin.y, m.size.height, windowSize.height, marginDelta.y),
         windowSize.width, windowSize.height);
  r = confineToMarginThenVisible(r, m, visibleScreenRect);
  if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y)) return std::nullopt;
  return r.origin;
}

std::string stringForValue(double value, int type, const QLocale& locale) {
  if (!(type & kFieldSet)) return "-";
  QLocale format = locale;
  if (type & kFieldPercent) {
    format.setNumberOptions(format.numberOptions() | QLocale::OmitGroupSeparator);
    return format.toString(value, 'f', 2).toStdString();
  }
  format.setNumberOptions(format.numberOptions() & ~QLocale::NumberOptions(QLocale::OmitGroupSeparator));
  return format.toString(value, 'f', 0).toStdString();
}

namespace {

struct RemarkPart {
  const char* text;
  const char* tooltipKey;
};

std::vector<RemarkPart> remarkParts(int transformType, bool variableType, bool ignoreMargin) {
  std::vector<RemarkPart> parts;
  if (transformType == 1) parts.push_back({"M", "remarkMovementTooltipString_WOCustomizePresetView"});
  if (transformType == 2) parts.push_back({"❖", "remarkScaleProportionallyTooltipString_WOCustomizePresetView"});
  if (!variableType) parts.push_back({"R", "remarkResetTooltipString_WOCustomizePresetView"});
  if (ignoreMargin) parts.push_back({"I", "remarkIgnoreMarginTooltipString_WOCustomizePresetView"});
  return parts;
}

}  // namespace

std::optional<std::string> remarkStringForTransformType(int transformType, bool variableType, bool ignoreMargin) {
  const std::vector<RemarkPart> parts = remarkParts(transformType, variableType, ignoreMargin);
  if (parts.empty()) return std::nullopt;
  std::string joined;
  for (const RemarkPart& part : parts) joined += (joined.empty() ? "" : ", ") + std::string(part.text);
  return joined;
}

std::optional<std::string> remarkTooltipForTransformType(int transformType, bool variableType, bool ignoreMargin) {
  const std::vector<RemarkPart> parts = remarkParts(transformType, variableType, ignoreMargin);
  if (parts.empty()) return std::nullopt;
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += "\n";
    joined += core::localizedStringIfPresent(parts[i].tooltipKey).value_or("");
  }
  return joined;
}

}  // namespace WindowOperation
