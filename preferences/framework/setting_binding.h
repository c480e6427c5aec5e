// setting_binding.h: the one way a pane ties a control to a setting of Zentile's settings store
// (the "values." binding of the design). The control shows the key's value as soon as the binding
// is made and follows every later change, also one that Zentile writes while the pane is open (the
// store's file watch carries it within 0.1 s); what the user changes is stored under the key, in
// the kind of its registered default, and the file is written at once so Zentile reads it. The
// binding belongs to its control and ends with it. docs/HACKING.md shows a pane built with it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store/settings_store.h"
#include "preferences/framework/value_transformers.h"
#include "settings/preference_key.h"

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace preferences {

class PSlider;

// A page names the setting it binds by its line: `Setting::FlagWindowOperationMargin`, so a
// misspelt setting does not build.
using Setting = settings::PreferenceKey;

#ifndef Q_MOC_RUN
namespace setting_binding_detail {
// Each line's name, made from the lines as the settings object's own table is.
// clang-format off
inline constexpr const char* kLineNames[] = {
#define PREFERENCE(key, property) #key,
#include "settings/preferences_window_list.def"
#include "settings/preferences_desktop_windows.def"
#include "settings/preferences_window_snap.def"
#include "settings/preferences_window_operation.def"
#include "settings/preferences_other_features.def"
#include "settings/preferences_stage_manager_margin.def"
#undef PREFERENCE
};
// clang-format on
}  // namespace setting_binding_detail

// A line's name, where a page hands a setting's name on as text (a table of a page's keys, a
// preview reading the store): settingName(Setting::WindowListListWidth) builds only for a line.
constexpr const char* settingName(Setting line) {
  return setting_binding_detail::kLineNames[static_cast<std::size_t>(line)];
}
#endif

// The setting a control is bound to. Made from its line, or, for a name formed at run time (a
// family's numbered keys, "Flag" + alt + "Exclusion") or a registered setting that has no line (the
// hot-key switches, a few switches only the settings application writes), by `named`: the one
// checked lookup, which logs an unknown name as a fault of the page and leaves its control unbound.
class SettingKey {
 public:
  SettingKey(Setting line);  // NOLINT(google-explicit-constructor): a page names a setting by its line
  static SettingKey named(std::string_view name);

  const std::string& name() const { return name_; }
  // The setting's line; nothing for a registered setting without one.
  std::optional<Setting> line() const { return line_; }
  // False for a name the registry does not hold.
  bool known() const { return known_; }

 private:
  SettingKey(std::string name, std::optional<Setting> line, bool known);
  std::string name_;
  std::optional<Setting> line_;
  bool known_ = true;
};

class SettingBinding : public QObject {
  Q_OBJECT

 public:
  using Show = std::function<void(const platform::PlistValue& shown)>;

  // Binds `control` to `key`: `show` puts a (transformed) value into the control with its signals
  // blocked. The control's own change signal calls userChanged. `transformer` (kept, may be null)
  // converts stored values to shown ones and back. A slider or number field takes its range from
  // the key's (settings/preference_spec.h), within any narrower one the pane gave it first; a slider
  // or stepper bound to a setting whose line is marked remembered() offers its remembered values.
  SettingBinding(QObject* control, platform::SettingsStore& store, const SettingKey& key, Show show,
                 std::shared_ptr<const ValueTransformer> transformer = nullptr);

  // The common controls. A number field (with its stepper), a check box or switch, a slider.
  static SettingBinding* bindValue(QDoubleSpinBox* field, platform::SettingsStore& store, const SettingKey& key,
                                   std::shared_ptr<const ValueTransformer> transformer = nullptr);
  static SettingBinding* bindValue(QSpinBox* field, platform::SettingsStore& store, const SettingKey& key);
  // (The slider's overload is defined with the slider, in numeric_controls.cpp.)
  static SettingBinding* bindValue(PSlider* slider, platform::SettingsStore& store, const SettingKey& key,
                                   std::shared_ptr<const ValueTransformer> transformer = nullptr);
  static SettingBinding* bindChecked(QAbstractButton* button, platform::SettingsStore& store, const SettingKey& key,
                                     std::shared_ptr<const ValueTransformer> transformer = nullptr);
  // Binds `control`'s enabled state to the truth of `key` (through `transformer` when given).
  static SettingBinding* bindEnabled(QWidget* control, platform::SettingsStore& store, const SettingKey& key,
                                     std::shared_ptr<const ValueTransformer> transformer = nullptr);

  // The binding of a control, if it has one; the key a control is bound to ("" without binding).
  static SettingBinding* of(const QObject* control);
  static std::string keyOf(const QObject* control);

  const std::string& key() const { return key_; }
  std::optional<Setting> line() const { return line_; }
  platform::SettingsStore& store() const { return store_; }
  const ValueTransformer* transformer() const { return transformer_.get(); }

  // A value the user set in the control: converted back through the transformer, stored in the
  // kind of the key's registered default, written to the file.
  void userChanged(const platform::PlistValue& shown);
  // Stores `value` as it is under the key and writes the file.
  void store(const platform::PlistValue& value);
  // Removes the key, so the registered default applies again, and writes the file.
  void removeValue();
  // The current value of the key as the control shows it (after the transformer).
  platform::PlistValue shownValue() const;

 private:
  void showStored(const platform::PlistValue& stored);

  platform::SettingsStore& store_;
  std::string key_;
  std::optional<Setting> line_;
  bool known_ = true;
  Show show_;
  std::shared_ptr<const ValueTransformer> transformer_;
  std::shared_ptr<platform::SettingsStore::Subscription> subscription_;
};

// Binds a pop-up whose items carry integer tags (item data) to `key`: a stored tag selects its item,
// a choice stores the item's tag.
void bindTagPopUp(QComboBox* popUp, platform::SettingsStore& store, const SettingKey& key);

// The registered default of a key of Zentile's settings store when it is a number.
std::optional<double> registeredNumericDefault(const std::string& key);

}  // namespace preferences
