// unit_width_stepper.h: the stepper of a width kept with its unit in two keys of Zentile's
// settings (the Stage Manager margin's and maximize slim's). Its context menu restores the
// registered width and unit, remembers the current ones in this application's own domain under
// "Record<key>" and "Record<unit key>", sets them back and forgets them; a control that edits an
// entry of a list instead offers only restoring the width and unit the entry had when it was taken
// up. Main thread.
#pragma once

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "preferences/framework/numeric_controls.h"

namespace preferences {

// The change of width a key gives in the width field, whose plain step in `unit` is `increment`:
// Up and Down one step, Shift ten, Option a tenth (in points a whole one), Option-Shift one;
// nothing for other keys.
std::optional<double> unitWidthKeyStep(int key, Qt::KeyboardModifiers modifiers, int unit, double increment);
// A width rounded to `decimals` digits as the field keeps it (halves away from zero).
double unitWidthRounded(double width, int decimals);
// The unit after `unit` (or before it) of `count` units; one outside them gives `defaultUnit`.
int unitWidthNextUnit(int unit, int count, bool forward, int defaultUnit);

// Where the width's pop-up slider menu `menuHeight` high opens (its top left, global): 9 below
// the field; when that would come nearer the visible frame's bottom than `marginBottom`, above the
// field if it stays `marginTop` clear of the screen's top.
QPoint unitWidthSliderMenuPosition(const QRect& field, int menuHeight, const QRect& visible, const QRect& screen,
                                   double marginTop, double marginBottom);

class PWOUnitWidthStepper : public PStepper {
  Q_OBJECT

 public:
  using PStepper::PStepper;

  // What the restore-initial item brings back (a control with `restoreInitialValue`).
  double initialWidth = 200.0;
  int initialWidthType = 0;
  // Set: the menu offers only restoring the initial width and unit, which this runs.
  std::function<void()> restoreInitialValue;
  // The unit pop-up beside the stepper: item data are unit tags, item texts name the units.
  QPointer<QComboBox> unitPopUpButton;
  // Without `restoreInitialValue`: the keys of the width and its unit.
  std::string widthKey;
  std::string unitKey;
  // A control that edits a list's entry instead of the keys: its width and unit, and what sets them
  // (the keys, the slider and the unit keys go through these).
  std::function<double()> entryWidth;
  std::function<int()> entryUnit;
  std::function<void(double)> setEntryWidth;
  std::function<void(int)> setEntryUnit;
  // A width as the menu shows it in a unit; nothing for a unit it does not know.
  std::function<std::optional<QString>(double, int)> valueText;

  // Null when disabled.
  QMenu* contextualMenu();

  // The pop-up slider: its view's size and the slider's frame in it; its maximum in a unit (unset:
  // the stepper's).
  QSize sliderViewSize{392, 32};
  QRect sliderFrame{9, 0, 374, 28};
  std::function<double(int unit)> sliderMaximum;
  // A menu whose one item is a slider over the stored width: moving it writes the width at once.
  std::unique_ptr<QMenu> makeSliderMenu();
  // Opens that menu by the field and returns when it closed.
  void popUpSlider();
  // The small button beside the field that opens it.
  QToolButton* makeSliderButton(QWidget* parent);

  // Command-Left and Command-Right in the field, forward for Right; unset: not taken.
  std::function<void(bool forward)> horizontalCommand;
  // With its keys: what switches the unit, converting the stored width to it (the page's, which
  // knows what a unit measures); unset: Command-Up and Command-Down are not taken.
  std::function<void(int unit)> changeUnit;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // With its keys: the arrows step the stored width by the unit's steps, Command-Up and
  // Command-Down switch the unit through `changeUnit`, Command-Left and Command-Right go to
  // `horizontalCommand`.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString valueWithUnit(double value, int tag) const;
  bool editsEntry() const;
  bool editsKeys() const;
  int currentUnit() const;
  double currentWidth() const;
};

}  // namespace preferences
