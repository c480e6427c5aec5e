// stage_manager_margin_controls.cpp: see stage_manager_margin_controls.h.
#include "preferences/window_operation/stage_manager_margin_controls.h"

#include <QLocale>
#include <cmath>

namespace preferences {

PWOStageManagerMarginStepper::PWOStageManagerMarginStepper(QWidget* parent) : PWOUnitWidthStepper(parent) {
  widthKey = "WindowOperationStageManagerMarginWidth";
  unitKey = "TagWindowOperationStageManagerMarginWidth";
  valueText = [](double value, int tag) { return stringForValue(value, tag); };
  setObjectName("stageManagerMarginWidthStepper");
  setUnitTag(0);
}

void PWOStageManagerMarginStepper::setUnitTag(int tag) {
  if (tag == unitTag_) return;
  unitTag_ = tag;
  const bool percent = tag == 1;
  setDecimals(percent ? 2 : 0);
  setDefaultIncrement(percent ? 0.1 : 1.0);
  // A tenth of a point is no step; a tenth of a tenth of a percent is.
  canOneTenth = percent;
  setRange(0, maximumForUnit(tag));
}

std::optional<QString> PWOStageManagerMarginStepper::stringForValue(double value, int tag) {
  if (tag != 0 && tag != 1) return std::nullopt;
  return QLocale().toString(value, 'f', tag == 1 ? 2 : 0);
}

double stageManagerMarginPoints(int type, double width, int widthType, double displayWidth, bool dockOnLeft) {
  auto whole = [](double v) { return static_cast<double>(std::round(static_cast<float>(v))); };
  switch (type) {
    case 0: return whole(displayWidth * 0.05);
    case 2: return whole(displayWidth * 0.15);
    case 10: return widthType == 1 ? whole(width * displayWidth / 100) : whole(width);
    case 11: return dockOnLeft ? 47 : 51;
    case 12: return dockOnLeft ? 83 : 87;
    default: return whole(displayWidth * 0.1);
  }
}

}  // namespace preferences
