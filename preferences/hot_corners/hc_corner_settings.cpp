// hc_corner_settings.cpp: see hc_corner_settings.h.
#include "preferences/hot_corners/hc_corner_settings.h"

namespace preferences::hot_corner {

int cornerTypeForTag(std::int64_t value) {
  if (value >= 1 && value <= 3) return static_cast<int>(value);
  if (value >= 256 && (value & 0xFF) >= 1 && (value & 0xFF) <= 3) return static_cast<int>(value & 0xFF);
  return 0;
}

int previewCorner(const std::array<std::int64_t, 4>& values, int action, int fallback) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if ((values[i] & 0xFF) == action) return static_cast<int>(i) + 1;
  return fallback;
}

std::string openSettingSubName(std::int64_t value) {
  switch (value & 0xFF) {
    // The section table's addresses of the three pages.
    case 1: return "PHCSwitchSpaceViewController";
    case 2: return "PHCWindowListViewController";
    case 3: return "PHCDesktopWindowsViewController";
    default: return "";
  }
}

std::string modifierGlyphs(std::uint64_t flags) {
  std::string out;
  if (flags & 0x40000) out += "⌃";
  if (flags & 0x80000) out += "⌥";
  if (flags & 0x20000) out += "⇧";
  if (flags & 0x100000) out += "⌘";
  return out;
}

}  // namespace preferences::hot_corner
