// numeric_controls.h: the sliders, number fields with steppers and slider buttons of the settings
// panes, each bound to a setting of Zentile's settings store (setting_binding.h). They share a
// context menu (right click, or a click with exactly Control held) that restores the registered
// default, remembers the current value in this application's own domain under the control's
// record key, sets a remembered value back and forgets it; while that menu is open the slider
// beside the control previews where the highlighted value would put its knob. The arithmetic of
// their steps is numeric_steps.h.
#pragma once

#include <QDoubleSpinBox>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QStringList>
#include <QToolButton>
#include <optional>
#include <string>

#include "preferences/framework/numeric_steps.h"
#include "preferences/framework/setting_binding.h"
#include "settings/preference_spec.h"

class QGridLayout;

namespace platform {
class SettingsStore;
}

namespace preferences {

class SettingBinding;

// A slider over a range of numbers (not only integers): `decimals` digits after the point. A slider
// given no range of its own offers the whole range of the key it is bound to (setting_binding.h).
class PSlider : public QSlider {
  Q_OBJECT

 public:
  explicit PSlider(QWidget* parent = nullptr);

  // A range of its own: one narrower than its key's, or for a key without a range.
  void setDoubleRange(double minimum, double maximum, int decimals);
  void setDecimals(int decimals);
  // A track wider than the values taken (as the slider shows them): the knob stands where its value
  // lies on [minimum, maximum], as a line stands on the screen it divides, and stops at the ends of
  // the slider's range.
  void setTrackRange(double minimum, double maximum);
  double doubleMinimum() const { return (tracked_ ? low_ : minimum()) / factor_; }
  double doubleMaximum() const { return (tracked_ ? high_ : maximum()) / factor_; }
  double doubleValue() const { return value() / factor_; }
  void setDoubleValue(double v);
  // Keeps the range within `range` (a key's range of numbers, as the slider shows them); a slider
  // without a range of its own takes it whole. Nothing without one.
  void narrowDoubleRange(const std::optional<settings::SettingRange>& range);
  // The same, as the setting binding asks any control by name (it knows no control class).
  Q_INVOKABLE void narrowToSettingRange(double minimum, double maximum) {
    narrowDoubleRange(settings::SettingRange{minimum, maximum});
  }
  int decimals() const { return decimals_; }

  std::string recordKey;  // where the remembered value is kept; empty: nothing is remembered
  // The binding gives it for a setting whose line is marked remembered() (setting_binding.h).
  Q_INVOKABLE void offerRememberedValues(const QString& key) { recordKey = key.toStdString(); }
  QString unit;                  // after values in the menu's titles
  QStringList valueStringArray;  // names of the integer values 0, 1, ...

  // The value text of a number in the menu: its name, else the number as the slider shows it.
  std::optional<QString> valueText(double v) const;
  // Builds the context menu; null when the slider shows none (disabled, or not bound).
  QMenu* contextualMenu();
  // The knob preview while a menu is open (nothing: hidden).
  void setPreviewValue(std::optional<double> shown);
  std::optional<double> previewValue() const { return preview_; }

 signals:
  // The user moved the slider to `value`.
  void doubleValueChanged(double value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void showMenuAt(const QPoint& globalPos);
  double factor_ = 1;
  int decimals_ = 0;
  bool hasRange_ = false;
  std::optional<double> preview_;
  // The values taken, in steps, within the track while it has one of its own.
  void applyRange(int low, int high);
  bool tracked_ = false;
  double trackMinimum_ = 0, trackMaximum_ = 0;
  int low_ = 0, high_ = 0;
};

// A number field with its stepper (the design's number field and stepper in one Qt control). The
// mouse steps by the plain increment, ten times with Shift, a tenth with Option when allowed; the
// arrow keys step the same way and snap the result to the increment's grid, removing the setting
// when the result is its default. Until it is given a range (setRange) it takes any number, so
// bound to a key it offers the key's whole range.
class PStepper : public QDoubleSpinBox {
  Q_OBJECT

 public:
  explicit PStepper(QWidget* parent = nullptr);

  bool canOneTenth = false;
  std::string recordKey;
  Q_INVOKABLE void offerRememberedValues(const QString& key) { recordKey = key.toStdString(); }
  QString unit;
  QPointer<PSlider> slider;  // the slider beside it, whose knob previews the menu's values

  void setDefaultIncrement(double increment);
  double defaultIncrement() const { return defaultIncrement_; }
  // One arrow-key step written to Zentile's settings store; false when the stepper has no key.
  bool stepValue(bool up, bool tenfold, bool oneTenth);
  // The registered default of the key (once computed, kept); nothing when there is none.
  std::optional<double> defaultNumber();
  QMenu* contextualMenu();

  void stepBy(int steps) override;
  // An emptied field shows the stored value again; a stored value the field cannot show exactly
  // (more decimals than it has) is replaced by the one it shows.
  void fixup(QString& input) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  double defaultIncrement_ = 0.1;
  bool defaultComputed_ = false;
  std::optional<double> default_;
};

// A button beside a slider that moves it one step, snapped to a decimal grid, and stores the result.
class PSliderButton : public QToolButton {
  Q_OBJECT

 public:
  explicit PSliderButton(QWidget* parent = nullptr);

  SliderButtonStep step;
  QPointer<PSlider> slider;

  // One step with the modifier keys held now.
  void pushButton(StepModifiers modifiers);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The modifier keys of the application now, as the steps read them.
StepModifiers currentStepModifiers();
// Whether a click counts as a context click: of Shift, Control, Option and Command, exactly Control.
bool isContextClick(Qt::KeyboardModifiers modifiers);

// A labelled slider row of a pane's grid, bound to `key`: the label in column 0 and a 200 wide
// slider over the key's range (`decimals` digits; `narrower` when the pane offers less of it) in
// column 1, remembering values under "Record<key>"; `row` moves on to the next row.
PSlider* addSettingSliderRow(QGridLayout* grid, int& row, QWidget* parent, const QString& label,
                             platform::SettingsStore& store, const SettingKey& key, int decimals,
                             std::optional<settings::SettingRange> narrower = std::nullopt);

}  // namespace preferences
