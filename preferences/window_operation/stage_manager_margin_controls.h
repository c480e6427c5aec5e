// stage_manager_margin_controls.h: the width control of a Stage Manager margin (a number field
// with its stepper) whose unit is points or percent of the display's width: its step, digits and
// maximum follow the unit (1 point, up to 350; 0.1 percent, Option a tenth of it, up to 20), and
// its context menu restores the registered default or a remembered width and unit. The Advanced page's
// control edits "WindowOperationStageManagerMarginWidth"; the per-display sheet's edits its entry.
// Main thread.
#pragma once

#include <QString>
#include <optional>

#include "preferences/window_operation/unit_width_stepper.h"

namespace preferences {

class PWOStageManagerMarginStepper : public PWOUnitWidthStepper {
  Q_OBJECT

 public:
  explicit PWOStageManagerMarginStepper(QWidget* parent = nullptr);
  int unitTag() const { return unitTag_; }
  // 0 points, 1 percent (any other tag counts as points).
  void setUnitTag(int tag);
  // The width as the field shows it: no fraction digits in points, two in percent; nothing for any
  // other unit. 200 in points "200", 12.5 in percent "12.50".
  static std::optional<QString> stringForValue(double value, int tag);
  static double maximumForUnit(int tag) { return tag == 1 ? 20.0 : 350.0; }

 private:
  int unitTag_ = -1;
};

// The margin a type code keeps on a display `displayWidth` wide (whole points): 5, 10 or 15 % of
// it, the custom width (points, or percent when `widthType` is 1), or the width of one or two
// strip icons (51 and 87 points, 47 and 83 with the Dock on the left).
double stageManagerMarginPoints(int type, double width, int widthType, double displayWidth, bool dockOnLeft);

}  // namespace preferences
