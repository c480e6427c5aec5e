// customize_rows.cpp: see customize_rows.h.
#include "preferences/window_operation/customize_rows.h"

#include <QPainter>
#include <algorithm>

#include "features/window_operation/geometry/preset_geometry.h"
#include "platform/workspace.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

std::int64_t customizeInt(const PlistDictionary& d, const char* key, std::int64_t fallback = 0) {
  const auto it = d.find(key);
  return it == d.end() ? fallback : it->second.toInt();
}
double customizeNumber(const PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  return it == d.end() ? 0.0 : static_cast<double>(static_cast<float>(it->second.toDouble()));
}
bool customizeFlag(const PlistDictionary& d, const char* key, bool fallback) {
  const auto it = d.find(key);
  return it == d.end() ? fallback : it->second.toBool();
}
// Grid counts as shown: 1 to 10 (below 2 shows as 1), positions and spans within them.
std::int64_t customizeGridCount(std::int64_t v) { return v < 2 ? 1 : std::min<std::int64_t>(v, 10); }

std::string customizeAnchorIcon(std::int64_t type, bool horizontal) {
  if (type & 4) return horizontal ? "PositionXCenterTemplate" : "PositionYCenterTemplate";
  if (type & 8) return horizontal ? "PositionXRightTemplate" : "PositionYBottomTemplate";
  if (type & 16) return horizontal ? "PositionXThirdTemplate" : "PositionYThirdTemplate";
  if (type & 32) return horizontal ? "PositionXTwoThirdsTemplate" : "PositionYTwoThirdsTemplate";
  return horizontal ? "PositionXLeftTemplate" : "PositionYTopTemplate";
}

}  // namespace

bool CustomizeAppRow::isDefault() const { return path() == kCustomizeDefaultPath; }

std::string CustomizeAppRow::path() const {
  const auto it = entry.find("path");
  return it == entry.end() ? std::string() : it->second.toString();
}

CustomizeFrameTexts customizeFrameTexts(const PlistDictionary& d) {
  CustomizeFrameTexts t;
  if (customizeInt(d, "modeType") == 1) {
    const std::int64_t columns = customizeGridCount(customizeInt(d, "horizontalGrid", 1));
    const std::int64_t rows = customizeGridCount(customizeInt(d, "verticalGrid", 1));
    auto cell = [](std::int64_t v, std::int64_t count) {
      return QString("%1 /").arg(std::clamp<std::int64_t>(v, 1, count));
    };
    t.xString = cell(customizeInt(d, "xGrid", 1), columns);
    t.widthString = cell(customizeInt(d, "widthGrid", 1), columns);
    t.yString = cell(customizeInt(d, "yGrid", 1), rows);
    t.heightString = cell(customizeInt(d, "heightGrid", 1), rows);
    t.xUnit = t.widthUnit = QString::number(columns);
    t.yUnit = t.heightUnit = QString::number(rows);
  } else {
    struct Axis {
      const char *type, *value;
      QString *text, *unit;
      bool* centred;
      std::string* icon;
      bool horizontal;
    };
    const Axis axes[] = {
        {"xType", "xValue", &t.xString, &t.xUnit, &t.xCentred, &t.xIcon, true},
        {"yType", "yValue", &t.yString, &t.yUnit, &t.yCentred, &t.yIcon, false},
        {"widthType", "widthValue", &t.widthString, &t.widthUnit, &t.widthCentred, nullptr, true},
        {"heightType", "heightValue", &t.heightString, &t.heightUnit, &t.heightCentred, nullptr, false}};
    for (const Axis& a : axes) {
      const std::int64_t type = customizeInt(d, a.type);
      *a.text =
          QString::fromStdString(WindowOperation::stringForValue(customizeNumber(d, a.value), static_cast<int>(type)));
      const bool set = (type & 1) != 0;
      *a.centred = !set;
      if (set) *a.unit = (type & 2) ? QStringLiteral("%") : QStringLiteral("px");
      if (set && a.icon) *a.icon = customizeAnchorIcon(type, a.horizontal);
    }
  }
  const int transform = static_cast<int>(customizeInt(d, "transformType"));
  const bool variable = customizeFlag(d, "variableType", true), ignore = customizeFlag(d, "ignoreMargin", false);
  if (auto r = WindowOperation::remarkStringForTransformType(transform, variable, ignore))
    t.remark = QString::fromStdString(*r);
  if (auto r = WindowOperation::remarkTooltipForTransformType(transform, variable, ignore))
    t.remarkTooltip = QString::fromStdString(*r);
  return t;
}

PlistDictionary customizeDefaultEntry(std::int64_t columns, std::int64_t rows) {
  return {{"path", PlistValue::string(kCustomizeDefaultPath)},
          {"modeType", PlistValue::integer(0)},
          {"transformType", PlistValue::integer(0)},
          {"variableType", PlistValue::boolean(true)},
          {"ignoreMargin", PlistValue::boolean(false)},
          {"xType", PlistValue::integer(5)},
          {"xValue", PlistValue::real(0.0)},
          {"xGrid", PlistValue::integer(1)},
          {"yType", PlistValue::integer(5)},
          {"yValue", PlistValue::real(0.0)},
          {"yGrid", PlistValue::integer(1)},
          {"widthType", PlistValue::integer(3)},
          {"widthValue", PlistValue::real(66.67)},
          {"widthGrid", PlistValue::integer(1)},
          {"heightType", PlistValue::integer(3)},
          {"heightValue", PlistValue::real(75.0)},
          {"heightGrid", PlistValue::integer(1)},
          {"horizontalGrid", PlistValue::integer(customizeGridCount(columns))},
          {"verticalGrid", PlistValue::integer(customizeGridCount(rows))}};
}

PlistDictionary customizeAppEntryFrom(const PlistDictionary& def) {
  PlistDictionary e;
  e["modeType"] = PlistValue::integer(customizeInt(def, "modeType") == 1 ? 1 : 0);
  for (const char* key : {"transformType", "xType", "yType", "widthType", "heightType"})
    e[key] = PlistValue::integer(customizeInt(def, key));
  e["variableType"] = PlistValue::boolean(customizeFlag(def, "variableType", true));
  e["ignoreMargin"] = PlistValue::boolean(customizeFlag(def, "ignoreMargin", false));
  for (const char* key : {"xValue", "yValue", "widthValue", "heightValue"}) {
    const auto it = def.find(key);
    e[key] = PlistValue::real(it == def.end() ? 0.0 : it->second.toDouble());
  }
  const std::int64_t columns = customizeGridCount(customizeInt(def, "horizontalGrid", 1));
  const std::int64_t rows = customizeGridCount(customizeInt(def, "verticalGrid", 1));
  e["horizontalGrid"] = PlistValue::integer(columns);
  e["verticalGrid"] = PlistValue::integer(rows);
  e["xGrid"] = PlistValue::integer(std::clamp<std::int64_t>(customizeInt(def, "xGrid", 1), 1, columns));
  e["widthGrid"] = PlistValue::integer(std::clamp<std::int64_t>(customizeInt(def, "widthGrid", 1), 1, columns));
  e["yGrid"] = PlistValue::integer(std::clamp<std::int64_t>(customizeInt(def, "yGrid", 1), 1, rows));
  e["heightGrid"] = PlistValue::integer(std::clamp<std::int64_t>(customizeInt(def, "heightGrid", 1), 1, rows));
  return e;
}

std::vector<CustomizeAppRow> customizeRowsOfList(const PlistValue& list, const std::string& home,
                                                 const std::function<QString(const std::string&)>& nameOf,
                                                 std::int64_t gridColumns, std::int64_t gridRows) {
  std::vector<CustomizeAppRow> rows;
  bool haveDefault = false;
  if (list.kind() == PlistValue::Kind::Array) {
    for (const PlistValue& v : list.toArray()) {
      if (v.kind() != PlistValue::Kind::Dictionary) continue;
      CustomizeAppRow row;
      row.entry = v.toDictionary();
      const std::string path = platform::expandTilde(row.path(), home);
      if (path.empty()) continue;
      row.entry["path"] = PlistValue::string(path);
      if (row.isDefault()) {
        if (haveDefault) continue;
        haveDefault = true;
        rows.insert(rows.begin(), std::move(row));
      } else {
        row.name = nameOf(path);
        rows.push_back(std::move(row));
      }
    }
  }
  if (!haveDefault) rows.insert(rows.begin(), CustomizeAppRow{customizeDefaultEntry(gridColumns, gridRows), {}, {}});
  reorderCustomizeRows(rows);
  return rows;
}

void reorderCustomizeRows(std::vector<CustomizeAppRow>& rows) {
  const auto def = std::find_if(rows.begin(), rows.end(), [](const CustomizeAppRow& r) { return r.isDefault(); });
  if (def != rows.end() && def != rows.begin()) std::rotate(rows.begin(), def, def + 1);
  int n = 1;
  for (CustomizeAppRow& row : rows) row.index = row.isDefault() ? QStringLiteral("0") : QString::number(n++);
}

PlistArray customizeListOfRows(const std::vector<CustomizeAppRow>& rows, const std::string& home) {
  PlistArray list;
  for (const CustomizeAppRow& row : rows) {
    PlistDictionary e = row.entry;
    if (!row.isDefault()) e["path"] = PlistValue::string(platform::abbreviateWithTilde(row.path(), home));
    list.push_back(PlistValue::dictionary(std::move(e)));
  }
  return list;
}

void applyCustomizeParameters(PlistDictionary& entry, const WindowOperation::PresetParameterSet& p) {
  PlistDictionary fields = WindowOperation::presetFieldsFromParameters(p);
  // A custom frame has no display of its own.
  fields.erase("displayNumber");
  for (auto& [key, value] : fields) entry[key] = value;
}

std::optional<std::size_t> customizePickedScreen(const std::vector<QRect>& screens, const QRect& window) {
  std::optional<std::size_t> best;
  long long bestArea = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const QRect overlap = screens[i].intersected(window);
    const long long area = overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
    if (area > bestArea) best = i, bestArea = area;
  }
  if (best) return best;
  // Off every display: the one whose origin is nearest (a window dragged past the left display's
  // corner belongs to that display, not to the first in the list).
  long long bestDistance = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const long long dx = screens[i].x() - window.x(), dy = screens[i].y() - window.y();
    const long long distance = dx * dx + dy * dy;
    if (!best || distance < bestDistance) best = i, bestDistance = distance;
  }
  return best;
}

QImage customizeAnchorImage(const std::string& name) {
  // Where along the frame the bar stands, in sixths of its length, and whether it is upright.
  struct Anchor {
    const char* name;
    bool upright;
    int at;
  };
  static constexpr Anchor kAnchors[] = {
      {"PositionXLeftTemplate", true, 0},       {"PositionXThirdTemplate", true, 2},
      {"PositionXCenterTemplate", true, 3},     {"PositionXTwoThirdsTemplate", true, 4},
      {"PositionXRightTemplate", true, 6},      {"PositionYTopTemplate", false, 0},
      {"PositionYThirdTemplate", false, 2},     {"PositionYCenterTemplate", false, 3},
      {"PositionYTwoThirdsTemplate", false, 4}, {"PositionYBottomTemplate", false, 6},
  };
  const Anchor* found = nullptr;
  for (const Anchor& a : kAnchors)
    if (name == a.name) found = &a;
  if (!found) return {};
  // Two pixels a point; black shapes on clear, as template images are.
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRectF frame(2, 2, 12, 12);
  painter.setPen(QPen(QColor(0, 0, 0, 110), 1));
  painter.drawRect(frame);
  const double along = 2 + 12.0 * found->at / 6;
  const QRectF bar = found->upright ? QRectF(std::clamp(along - 1, 2.0, 12.0), 1, 2, 14)
                                    : QRectF(1, std::clamp(along - 1, 2.0, 12.0), 14, 2);
  painter.fillRect(bar, Qt::black);
  return image;
}

}  // namespace preferences
