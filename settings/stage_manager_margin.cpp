#include "settings/stage_manager_margin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace settings {

std::string stageManagerMarginDisplayKey(long width, long height) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld:%ld", width, height);
  return buf;
}

namespace {

long entryInteger(const platform::PlistValue& entry, const char* member) {
  return static_cast<long>(entry[member].toInt(0));
}

// A display size from a frame: the fraction is dropped (1440.6 gives 1440). Sizes beyond any
// display are kept in range so the conversion stays defined.
long wholePoints(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<long>(std::clamp(v, -1e15, 1e15));
}

}  // namespace

StageManagerMarginTable stageManagerMarginTableFromList(const platform::PlistArray& list) {
  StageManagerMarginTable table;
  for (const platform::PlistValue& entry : list) {
    long w = entryInteger(entry, "displayWidth");
    long h = entryInteger(entry, "displayHeight");
    if (w < 1 || h < 1) continue;
    StageManagerMarginDisplay d;
    d.type = static_cast<std::int32_t>(entry["type"].toInt(0));
    d.width = static_cast<float>(entry["width"].toDouble(0));
    d.widthType = static_cast<std::int32_t>(entry["widthType"].toInt(0));
    table.emplace(stageManagerMarginDisplayKey(w, h), d);  // the first entry for a size wins
  }
  return table;
}

double stageManagerMarginFor(const StageManagerMarginSettings& settings, const StageManagerMarginTable& table,
                             platform::Size displaySize, const StageManagerSystemState& system) {
  if (!system.enabled || !settings.margin) return 0.0;
  if (system.stripHidden && settings.notWhileHidden) return 0.0;

  const double w = displaySize.width;
  std::int32_t type = settings.type;
  std::int32_t widthType = settings.widthType;
  double width = settings.width;
  if (settings.perDisplay) {
    auto it = table.find(stageManagerMarginDisplayKey(wholePoints(displaySize.width), wholePoints(displaySize.height)));
    if (it != table.end()) {
      type = it->second.type;
      widthType = it->second.widthType;
      width = it->second.width;
    }
  }

  double magnitude = 0;
  switch (type) {
    case kStageManagerMarginNarrow: magnitude = std::round(static_cast<float>(w * 0.05)); break;
    case kStageManagerMarginWide: magnitude = std::round(static_cast<float>(w * 0.15)); break;
    case kStageManagerMarginCustom: {
      double custom = widthType == kStageManagerMarginWidthPercent ? static_cast<float>(width * w / 100.0) : width;
      magnitude = std::round(custom);
      // A band wider than the display would leave the window a negative width, and a negative one
      // would move the band to the other edge.
      if (!std::isfinite(magnitude)) magnitude = 0;
      magnitude = std::clamp(magnitude, 0.0, std::max(w, 0.0));
      break;
    }
    case kStageManagerMarginOneIcon: magnitude = system.dockOnLeft ? 47.0 : 51.0; break;
    case kStageManagerMarginTwoIcons: magnitude = system.dockOnLeft ? 83.0 : 87.0; break;
    default: magnitude = std::round(static_cast<float>(w * 0.1)); break;
  }
  return system.dockOnLeft ? -magnitude : magnitude;
}

}  // namespace settings
