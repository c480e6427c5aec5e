#include "features/desktop_windows/grid/main_grid.h"

#include <algorithm>
#include <cmath>

#include "ui/thumbnail_metrics.h"

namespace desktop_windows {

namespace {

// A count of whole items that fit: at least 1 (the panel geometry divides by it), and never an
// infinity or NaN converted to an integer.
std::uint64_t countOf(double value) {
  if (!std::isfinite(value) || value < 1) return 1;
  return static_cast<std::uint64_t>(std::min(value, 1.0e9));
}

}  // namespace

double panelCornerRadiusForBlank(double blank, std::int32_t systemVersion) {
  if (systemVersion >= MyMethod::kSystemVersion11) return ui::floorF(blank - 12) + 18;
  return ui::floorF((blank - 12) * 0.5) + 10;
}

MainGridSetup mainGridSetup(const MainGridInput& in) {
  MainGridSetup out;
  const double w = in.main.imageSize.width, h = in.main.imageSize.height, b = in.main.imageBlank;
  const bool macOS11 = in.systemVersion >= MyMethod::kSystemVersion11;
  const bool labels = (in.showMask & (kShowTitle | kShowDisplayNumber)) != 0;
  const bool sections = (in.orderMask & kOrderSectionPerDisplay) != 0;
  const bool horizontal = in.rowLayout == 1;

  out.fontSize = ui::itemFontSizeForImageHeight(h);
  const double f = out.fontSize;
  out.textFieldHeight = labels ? ui::itemTextFieldHeightForFontSize(f) + ui::itemTextFieldBlankForFontSize(f) : 0;

  platform::Size valid = in.main.validScreenSize;
  if (((in.showMask & (kShowDisplayNumber | kShowOtherDisplays)) != 0 || sections) && in.badgePanelHeightForFontSize) {
    out.displayNumberPanelHeight = in.badgePanelHeightForFontSize(f);
  }
  if (out.displayNumberPanelHeight > 0) {
    valid.height =
        std::min(valid.height, in.main.frame.size.height - out.displayNumberPanelHeight - (macOS11 ? 22 : 18));
  }

  out.itemSize = {w + 2 * b, h + 2 * b + out.textFieldHeight};
  out.spacing = gridSpacingForBlank(b);
  const double s = out.spacing;
  out.columns = countOf(ui::floorF(valid.width / (out.itemSize.width + s)));
  if (in.limitLength) out.columns = std::min(out.columns, countOf(static_cast<double>(in.limitLengthCount)));
  if (horizontal) {
    out.rows = 1;
  } else {
    out.rows = countOf(ui::floorF(valid.height / (out.itemSize.height + s)));
    if (in.limitHeight) out.rows = std::min(out.rows, countOf(static_cast<double>(in.limitHeightCount)));
  }
  out.scaleFactor = in.main.resolution.width == 144 ? 2.0 : 1.0;

  DWFlowLayout& layout = out.layout;
  layout.itemSize = out.itemSize;
  layout.minimumInteritemSpacing = s;
  layout.layoutColumn = static_cast<std::int64_t>(out.columns);
  layout.textFieldHeight = out.textFieldHeight;
  layout.horizontal = horizontal;
  if (horizontal) {
    layout.minimumLineSpacing = s;
  } else {
    layout.minimumLineSpacing =
        ui::nearestF(1.1 * b) + (out.textFieldHeight > 0 ? ui::itemTextFieldOffsetForFontSize(f) : 0);
  }
  if (sections) {
    const platform::Size header = in.headerSizeForFontSize ? in.headerSizeForFontSize(f, horizontal) : platform::Size{};
    const double grow = macOS11 ? s + 1 : 0;
    layout.firstHeaderDecreaseSize = grow;
    if (horizontal) {
      layout.headerReferenceSize = {header.width + grow, header.height};
      layout.sectionInset = {0, s, 0, ui::nearestF(1.2 * b)};
    } else {
      layout.headerReferenceSize = {header.width, header.height + grow};
      layout.sectionInset = {s, 0, ui::nearestF(1.2 * b), 0};
    }
  }

  out.panel.rowLayoutType = in.rowLayout;
  out.panel.screenRect = in.main.frame;
  out.panel.visibleScreenRect = in.main.visibleFrame;
  out.panel.validScreenSize = valid;
  out.panel.maxRow = out.rows;
  out.panel.maxColumn = out.columns;
  out.panel.layoutColumn = out.columns;
  out.panel.cornerRadius = panelCornerRadiusForBlank(b, in.systemVersion);
  out.capturedAtOnce = static_cast<std::uint64_t>(static_cast<double>(out.columns) * (out.rows == 1 ? 1.0 : 1.5));
  return out;
}

}  // namespace desktop_windows
