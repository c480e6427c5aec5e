// stage_manager_margin_controls.h: the width control of a Stage Manager margin (a number field
// with its stepper) whose unit is points or percent of the display's width: its step, digits and
// maximum follow the unit (1 point, up to 350; 0.1 percent, Option a tenth of it, up to 20), and
// its context menu restores the registered default or a remembered width. The Advanced page's
// control edits "WindowOperationStageManagerMarginWidth"; the per-display sheet's edits its entry.
// Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QString>

#include "preferences/framework/numeric_controls.h"

namespace preferences {

class PWOStageManagerMarginStepper : public PStepper {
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

  // What the restore-initial item brings back (a control with `restoreInitialValue`).
  double initialWidth = 200.0;
  int initialWidthType = 0;
  // Set: the menu offers only restoring the initial width and unit, which this runs.
  std::function<void()> restoreInitialValue;
  // The unit pop-up beside the stepper: item data are unit tags, item texts name the units.
  QPointer<QComboBox> unitPopUpButton;
  // Without `restoreInitialValue`: the general width's default, and a remembered width and unit.
  std::string widthKey = "WindowOperationStageManagerMarginWidth";
  std::string unitKey = "TagWindowOperationStageManagerMarginWidth";

  // Null when disabled.
  QMenu* contextualMenu();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QString valueWithUnit(double value, int tag) const;
  int unitTag_ = -1;
};

// The margin a type code keeps on a display `displayWidth` wide (whole points): 5, 10 or 15 % of
// it, the custom width (points, or percent when `widthType` is 1), or the width of one or two
// strip icons (51 and 87 points, 47 and 83 with the Dock on the left).
double stageManagerMarginPoints(int type, double width, int widthType, double displayWidth, bool dockOnLeft);

}  // namespace preferences
