// operation_preview_layout.cpp: see operation_preview_layout.h.
#include "preferences/window_operation/operation_preview_layout.h"

#include <cmath>

#include "features/window_operation/geometry/geometry_settings.h"
#include "features/window_operation/geometry/target_rect.h"

namespace preferences {

using platform::Rect;

std::vector<std::uint64_t> operationPreviewNumbers(int layout) {
  switch (layout) {
    case 1: return {10};
    case 2: return {4, 6};
    case 3: return {1, 7, 3, 9};
    case 4: return {15, 16, 17};
    case 5: return {61, 62, 63, 64, 65, 66};
    default: return {};
  }
}

Rect operationPreviewWorkingArea(const OperationPreviewInputs& in, bool maximize) {
  const Rect& f = in.screenFrame;
  const Rect& v = in.visibleFrame;
  double x = v.origin.x, y = v.origin.y, w = v.size.width, h = v.size.height;
  const double s = in.stageManagerInset;
  if (in.margin && !(maximize && in.marginExcludingMaximize)) {
    const double m = std::round(static_cast<float>(in.marginValue));
    x += m, y += m, w -= 2 * m, h -= 2 * m;
    // The wider of margin and Stage Manager band wins on its edge.
    if (s > m) x += s - m, w -= s - m;
    else if (s < -m) w -= -s - m;
  } else {
    // A one-point gap from the Dock, on the side it takes.
    if (std::abs(f.origin.x - v.origin.x) > 10) x += 1, w -= 1;
    else if (std::abs(f.maxX() - v.maxX()) > 10) w -= 1;
    else if (std::abs(f.maxY() - v.maxY()) > 10) h -= 1;
    if (s > 0) x += s, w -= s;
    else if (s < 0) w += s;
  }
  return Rect(x, y, w, h);
}

std::vector<OperationPreviewPanel> operationPreviewPanels(int layout, const OperationPreviewInputs& in) {
  std::vector<OperationPreviewPanel> panels;
  const Rect area = operationPreviewWorkingArea(in, layout == 1);
  const WindowOperation::OperationGeometrySettings settings =
      WindowOperation::OperationGeometrySettings::fromSettingsValues(
          in.padding, std::round(static_cast<float>(in.paddingValue)), in.leftRight, in.topBottom, in.thirdLeft,
          in.thirdRight);
  for (std::uint64_t number : operationPreviewNumbers(layout)) {
    // The engine's cells, so the preview shows what the hot keys do.
    const std::optional<Rect> cell =
        number == 10 ? std::optional<Rect>(area) : WindowOperation::resizeRepositionWindowRect(number, area, settings);
    panels.push_back({number, cell.value_or(Rect())});
  }
  return panels;
}

}  // namespace preferences
