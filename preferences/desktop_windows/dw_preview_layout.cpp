// dw_preview_layout.cpp: see dw_preview_layout.h.
#include "preferences/desktop_windows/dw_preview_layout.h"

#include <algorithm>
#include <cmath>

#include "core/system/system_version_codes.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "ui/thumbnail_metrics.h"

namespace preferences {

namespace dw = desktop_windows;

DWPreviewGeometry dwPreviewGeometry(const DWPreviewSettings& s, const platform::Rect& S, const platform::Rect& V,
                                    const platform::Size& sample, std::int32_t systemVersion) {
  DWPreviewGeometry g;
  const bool big = systemVersion >= MyMethod::kSystemVersion11;
  g.showMask = (s.showAppIcon ? dw::kShowAppIcon : 0) | (s.showMinimizedIcon ? dw::kShowMinimizedIcon : 0) |
               (s.showOtherDisplayIcon ? dw::kShowOtherDisplayIcon : 0) | (s.showTitle ? dw::kShowTitle : 0) |
               (s.showDisplayNumber ? dw::kShowDisplayNumber : 0) | (s.showCloseButton ? dw::kShowCloseButton : 0);

  // The aspect ratio of the area the thumbnails stand for.
  double width = S.width(), height = S.height();
  if (s.excludeMenuBar && s.excludeDock) width = V.width(), height = V.height();
  else if (s.excludeMenuBar) height = V.maxY() - S.minY();
  else if (s.excludeDock) width = V.width(), height = S.maxY() - V.minY();
  double r = height > 0 ? width / height : 1;
  if (r > static_cast<float>(s.aspectRatioMaximum)) r = static_cast<float>(s.aspectRatioMaximum);
  else if (r < static_cast<float>(s.aspectRatioMinimum)) r = static_cast<float>(s.aspectRatioMinimum);
  g.aspectRatio = r;

  const dw::ImageParameters p =
      dw::imageParameters(s.thumbnailSizeScale, S, r,
                          static_cast<std::uint64_t>(std::max<std::int64_t>(0, s.minimumColumns)), systemVersion);
  g.imageSize = p.imageSize;
  g.imageBlank = p.imageBlank;
  g.validScreenSize = p.validScreenSize;
  const double b = p.imageBlank;
  g.iconSize = std::max(16.0, ui::ceilF(s.appIconSize * std::min(g.imageSize.width, g.imageSize.height)));
  g.fontSize = ui::itemFontSizeForImageHeight(g.imageSize.height);
  if (g.showMask & (dw::kShowTitle | dw::kShowDisplayNumber))
    g.textFieldHeight = ui::itemTextFieldHeightForFontSize(g.fontSize) + ui::itemTextFieldBlankForFontSize(g.fontSize);
  g.itemSize = {g.imageSize.width + 2 * b, g.imageSize.height + 2 * b + g.textFieldHeight};
  g.spacing = ui::nearestF(0.8 * b);
  const double pitch = g.itemSize.width + g.spacing;
  const double fit = pitch > 0 ? ui::floorF(g.validScreenSize.width / pitch) : 0;
  g.columns = fit > 0 ? static_cast<std::uint64_t>(fit) : 0;
  if (s.limitLength)
    g.columns =
        std::min<std::uint64_t>(g.columns, static_cast<std::uint64_t>(std::max<std::int64_t>(0, s.limitLengthCount)));
  g.cornerRadius = big ? ui::floorF(b - 12) + 18 : ui::floorF((b - 12) * 0.5) + 10;

  // The sample shrunk into the image box.
  if (g.imageSize.width > 0 && g.imageSize.height > 0) {
    const double k = std::max({1.0, sample.width / g.imageSize.width, sample.height / g.imageSize.height});
    g.thumbnailSize = {ui::ceilF(sample.width / k), ui::ceilF(sample.height / k)};
  }

  // The panel: one row, centred across the display, at the vertical position.
  g.margin = ui::nearestF(1.25 * b);
  g.titleOffset = g.textFieldHeight > 0 ? ui::itemTextFieldOffsetForFontSize(g.fontSize) : 0;
  // No columns: an empty grid rather than a negative width.
  const double grid = g.columns > 0 ? static_cast<double>(g.columns) * pitch - g.spacing : 0;
  g.scrollViewFrame = platform::Rect(g.margin, g.margin, grid, g.itemSize.height);
  const double pw = grid + 2 * g.margin, ph = g.itemSize.height + 2 * g.margin + g.titleOffset;
  const double x = ui::nearestF(S.minX() + S.width() / 2 - pw / 2);
  const double e = big ? 10 : 8;
  double y = 0;
  switch (s.verticalPosition) {
    case 1: y = S.minY() + e; break;
    case 2: y = ui::nearestF(S.minY() + (S.height() - ph) / 3); break;
    case 4: y = ui::nearestF(S.minY() + (S.height() - ph) / 1.5); break;
    case 5: y = S.maxY() - ph - e; break;
    default: y = ui::nearestF(S.minY() + S.height() / 2 - ph / 2); break;
  }
  g.panelFrame = platform::Rect(x, y, pw, ph);
  return g;
}

std::string dwPreviewDisplayNumber(std::size_t i) {
  const std::size_t n = i + 1;
  if (i % 2 == 0) return " \u2022 " + std::to_string(n);
  // Clockwise from up, the diagonals in text presentation.
  static const char* const arrows[8] = {"\u2196\uFE0E", "\u2191", "\u2197\uFE0E", "\u2192",
                                        "\u2198\uFE0E", "\u2193", "\u2199\uFE0E", "\u2190"};
  return std::string(arrows[(n / 2) % 8]) + " " + std::to_string(n);
}

}  // namespace preferences
