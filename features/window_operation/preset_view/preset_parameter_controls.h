// preset_parameter_controls.h: the two small controls of a preset parameter — the stepper cell,
// whose step follows the parameter's unit and the modifier keys held (Option a tenth of a percent
// step, Shift ten steps), and the parameter's text field, a spin box whose context menu restores
// the parameter's initial value through its delegate. Main thread.
#pragma once

#include <QDoubleSpinBox>

#include <functional>
#include <optional>
#include <string>

#include "platform/keys.h"

class QMenu;

namespace WindowOperation {

class WOCustomizePresetStepperCell {
 public:
  // 1 is percent, anything else points; the plain step is 0.1 for percent and 1 for points.
  int unitTag() const { return unitTag_; }
  void setUnitTag(int tag);
  double defaultIncrement() const { return defaultIncrement_; }
  double increment() const { return increment_; }
  // The step while the stepper is held with `flags`, from its first press and on every repeat.
  void trackWithModifierFlags(platform::ModifierFlags flags);
  // The stepper let go: the plain step again.
  void stopTracking() { increment_ = defaultIncrement_; }

 private:
  int unitTag_ = 0;
  double defaultIncrement_ = 1.0;
  double increment_ = 1.0;
};

class WOCustomizePresetTextField;

class WOCustomizePresetTextFieldDelegate {
 public:
  virtual ~WOCustomizePresetTextFieldDelegate() = default;
  // Sets the field's parameter; reads the field's restoreInitialFlag to know the initial value is asked.
  virtual void changeParameter(WOCustomizePresetTextField& field) = 0;
  // The parameter's initial value as text; nothing: the delegate keeps no initial text.
  virtual std::optional<std::string> initialString(WOCustomizePresetTextField&) { return std::nullopt; }
};

class WOCustomizePresetTextField : public QDoubleSpinBox {
 public:
  explicit WOCustomizePresetTextField(QWidget* parent = nullptr);

  WOCustomizePresetTextFieldDelegate* myDelegate() const { return delegate_; }
  void setMyDelegate(WOCustomizePresetTextFieldDelegate* delegate) { delegate_ = delegate; }
  bool restoreInitialFlag() const { return restoreInitialFlag_; }
  WOCustomizePresetStepperCell& cell() { return cell_; }

  // The context menu: one item restoring the initial value (disabled without a delegate).
  QMenu* contextMenu();
  void restoreInitialValue();
  // Where the held modifier keys are read (the keyboard's by default).
  void setModifierFlagsSource(std::function<platform::ModifierFlags()> source) { modifiers_ = std::move(source); }

  void stepBy(int steps) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  WOCustomizePresetTextFieldDelegate* delegate_ = nullptr;
  bool restoreInitialFlag_ = false;
  WOCustomizePresetStepperCell cell_;
  std::function<platform::ModifierFlags()> modifiers_;
};

}  // namespace WindowOperation
