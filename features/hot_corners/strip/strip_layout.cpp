#include "features/hot_corners/strip/strip_layout.h"

#include <cmath>

namespace hot_corners {

std::uint32_t stripShowMask(const StripShowSettings& s, std::size_t displayCount) {
  std::uint32_t mask = 0;
  if (s.appIcon) mask |= 1;
  if (s.minimizedHiddenIcon) mask |= 2;
  if (s.otherDisplayIcon && displayCount >= 2) mask |= 4;
  if (s.activeWindowIcon) mask |= 8;
  if (s.title) mask |= 32;
  return mask;
}

double stripAspectRatio(const platform::Rect& S, const platform::Rect& V, bool excludeMenuBar, bool excludeDock,
                        double minimum, double maximum) {
  double w = S.size.width, h = S.size.height;
  if (excludeMenuBar && excludeDock) {
    w = V.size.width;
    h = V.size.height;
  } else if (excludeMenuBar) {
    h = V.origin.y + V.size.height - S.origin.y;
  } else if (excludeDock) {
    w = V.size.width;
    h = S.origin.y + S.size.height - V.origin.y;
  }
  double ratio = h > 0 ? w / h : maximum;
  if (ratio > maximum) ratio = maximum;
  else if (ratio < minimum) ratio = minimum;
  return ratio;
}

StripScreenSizes stripScreenSizes(const platform::Rect& S, double gap) {
  return {{S.size.width + 1 - 2 * gap, S.size.height + 1 - 2 * gap}, {S.size.width + 2, S.size.height + 2}};
}

double stripSpacing(bool vertical, double imageBlank, double textFieldHeight, double textFieldOffset) {
  if (!vertical) return std::round(static_cast<float>(imageBlank * 0.8));
  return imageBlank + (textFieldHeight > 0 ? textFieldOffset : 0);
}

bool stripOrderInverted(bool setting, std::int32_t corner, bool vertical) {
  if (!setting) return false;
  if (corner == 3) return true;
  return vertical ? corner == 2 : corner == 4;
}

}  // namespace hot_corners
