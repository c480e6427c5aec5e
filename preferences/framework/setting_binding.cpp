#include "preferences/framework/setting_binding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "preferences/preferences_log.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

constexpr const char* kBindingProperty = "zentileSettingBinding";

// `value` in the kind of the registered default, so Zentile's typed reads find what they expect.
PlistValue asRegisteredKind(const platform::SettingsStore& store, const std::string& key, const PlistValue& value) {
  const PlistValue registered = store.registeredObject(key);
  if (!value.isNumber()) return value;
  switch (registered.kind()) {
    case PlistValue::Kind::Boolean: return PlistValue::boolean(value.toDouble() != 0);
    case PlistValue::Kind::Integer:
      if (registered.isWideInteger()) return PlistValue::integer(std::llround(value.toDouble()));
      return PlistValue::integer32(static_cast<std::int32_t>(std::lround(value.toDouble())));
    case PlistValue::Kind::Real: return PlistValue::real(value.toDouble());
    default: return value;
  }
}

template <typename Control>
void narrowToRange(Control* control, const settings::SettingRange& range) {
  const double low = std::max<double>(control->minimum(), range.minimum);
  const double high = std::min<double>(control->maximum(), range.maximum);
  if (low > high) return;
  if constexpr (std::is_same_v<Control, QSpinBox>) {
    control->setRange(static_cast<int>(std::ceil(low)), static_cast<int>(std::floor(high)));
  } else {
    control->setRange(low, high);
  }
}

// A control that shows the stored number offers no more than the key's range (as the transformer
// shows its ends), so it neither shows nor stores a value Zentile would read as another; given no
// range of its own (a PSlider, a PStepper), it offers the whole range. The one place a control's
// range comes from the key's.
void offerSettingRange(QObject* control, const std::string& key, const ValueTransformer* transformer) {
  auto range = settings::settingRange(key);
  if (!range) return;
  if (transformer) {
    const auto low = transformer->transformedValue(PlistValue::real(range->minimum));
    const auto high = transformer->transformedValue(PlistValue::real(range->maximum));
    if (!low || !high || !low->isNumber() || !high->isNumber()) return;
    range = settings::SettingRange{std::min(low->toDouble(), high->toDouble()),
                                   std::max(low->toDouble(), high->toDouble())};
  }
  // A slider over numbers that are not integers narrows its own range (numeric_controls.h).
  if (control->metaObject()->indexOfMethod("narrowToSettingRange(double,double)") >= 0)
    QMetaObject::invokeMethod(control, "narrowToSettingRange", Qt::DirectConnection, Q_ARG(double, range->minimum),
                              Q_ARG(double, range->maximum));
  else if (auto* field = qobject_cast<QSpinBox*>(control)) narrowToRange(field, *range);
  else if (auto* number = qobject_cast<QDoubleSpinBox*>(control)) narrowToRange(number, *range);
}

}  // namespace

std::optional<double> registeredNumericDefault(const std::string& key) {
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto it = defaults.find(key);
  if (it == defaults.end() || !it->second.isNumber()) return std::nullopt;
  return it->second.toDouble();
}

SettingKey::SettingKey(Setting line) : name_(settings::preferenceSpec(line).name), line_(line) {}

SettingKey::SettingKey(std::string name, std::optional<Setting> line, bool known)
    : name_(std::move(name)), line_(line), known_(known) {}

SettingKey SettingKey::named(std::string_view name) {
  if (const auto line = settings::preferenceKeyNamed(name)) return SettingKey(*line);
  const std::string text(name);
  using Registry = settings::MyUserRegistrationDefaults;
  if (Registry::registrationDictionary().count(text) || Registry::preferencesDefaultsDict().count(text))
    return SettingKey(text, std::nullopt, true);
  qCCritical(lcPreferences) << "a page binds" << text.c_str() << ", which is no setting of Zentile's";
  return SettingKey(text, std::nullopt, false);
}

SettingBinding::SettingBinding(QObject* control, platform::SettingsStore& store, const SettingKey& key, Show show,
                               std::shared_ptr<const ValueTransformer> transformer)
    : QObject(control),
      store_(store),
      key_(key.name()),
      line_(key.line()),
      show_(std::move(show)),
      transformer_(std::move(transformer)) {
  control->setProperty(kBindingProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  // A name no setting has is never bound: the control stays as the page made it.
  known_ = key.known();
  if (!known_) return;
  offerSettingRange(control, key_, transformer_.get());
  // A slider or stepper offers the remembered values of a setting whose line keeps them.
  if (line_ && settings::preferenceSpec(*line_).keepsRecord &&
      control->metaObject()->indexOfMethod("offerRememberedValues(QString)") >= 0)
    QMetaObject::invokeMethod(control, "offerRememberedValues", Qt::DirectConnection,
                              Q_ARG(QString, QString::fromStdString(settings::recordKeyOf(*line_))));
  // The store's value now, and every change after it, on the main queue.
  QPointer<SettingBinding> self(this);
  subscription_ = store_.bind("values." + key_, [self](const PlistValue& v) {
    if (self) self->showStored(v);
  });
  if (!subscription_) qCWarning(lcPreferences) << "a control cannot be bound to the setting" << key_.c_str();
}

void SettingBinding::showStored(const PlistValue& stored) {
  qCDebug(lcPreferences).noquote() << "shows" << QString::fromStdString(key_) << "="
                                   << QString::number(stored.toDouble());
  PlistValue shown = stored;
  if (transformer_) {
    if (auto t = transformer_->transformedValue(stored)) shown = *t;
  }
  if (show_) show_(shown);
}

PlistValue SettingBinding::shownValue() const {
  const PlistValue stored = store_.value(key_);
  if (transformer_) {
    if (auto t = transformer_->transformedValue(stored)) return *t;
  }
  return stored;
}

void SettingBinding::userChanged(const PlistValue& shown) {
  PlistValue stored = shown;
  if (transformer_ && transformer_->allowsReverseTransformation()) {
    if (auto back = transformer_->reverseTransformedValue(shown)) stored = *back;
  }
  // Whatever the control allowed, only a number within the key's range is stored.
  if (stored.isNumber() && stored.kind() != PlistValue::Kind::Boolean) {
    const auto inRange = settings::settingNumberInRange(key_, stored.toDouble());
    if (!inRange) return;
    if (*inRange != stored.toDouble()) stored = PlistValue::real(*inRange);
  }
  store(asRegisteredKind(store_, key_, stored));
}

void SettingBinding::store(const PlistValue& value) {
  if (!known_) return;
  if (store_.set(key_, value) != platform::SettingsStatus::Ok)
    qCWarning(lcPreferences) << "the setting" << key_.c_str() << "cannot take the value";
  store_.synchronize();
}

void SettingBinding::removeValue() {
  if (!known_) return;
  store_.remove(key_);
  store_.synchronize();
}

SettingBinding* SettingBinding::of(const QObject* control) {
  if (!control) return nullptr;
  return qobject_cast<SettingBinding*>(control->property(kBindingProperty).value<QObject*>());
}

std::string SettingBinding::keyOf(const QObject* control) {
  const SettingBinding* binding = of(control);
  return binding ? binding->key() : std::string();
}

SettingBinding* SettingBinding::bindValue(QDoubleSpinBox* field, platform::SettingsStore& store, const SettingKey& key,
                                          std::shared_ptr<const ValueTransformer> transformer) {
  QPointer<QDoubleSpinBox> f(field);
  auto* binding = new SettingBinding(
      field, store, key,
      [f](const PlistValue& v) {
        if (!f) return;
        const QSignalBlocker block(f);
        if (!std::isnan(v.toDouble())) f->setValue(v.toDouble());
      },
      std::move(transformer));
  QObject::connect(field, &QDoubleSpinBox::valueChanged, binding,
                   [binding](double v) { binding->userChanged(PlistValue::real(v)); });
  return binding;
}

SettingBinding* SettingBinding::bindValue(QSpinBox* field, platform::SettingsStore& store, const SettingKey& key) {
  QPointer<QSpinBox> f(field);
  auto* binding = new SettingBinding(field, store, key, [f](const PlistValue& v) {
    if (!f) return;
    const QSignalBlocker block(f);
    if (std::isnan(v.toDouble())) return;
    f->setValue(static_cast<int>(std::lround(std::clamp(v.toDouble(), double(f->minimum()), double(f->maximum())))));
  });
  QObject::connect(field, &QSpinBox::valueChanged, binding,
                   [binding](int v) { binding->userChanged(PlistValue::integer(v)); });
  return binding;
}

SettingBinding* SettingBinding::bindChecked(QAbstractButton* button, platform::SettingsStore& store,
                                            const SettingKey& key,
                                            std::shared_ptr<const ValueTransformer> transformer) {
  QPointer<QAbstractButton> b(button);
  auto* binding = new SettingBinding(
      button, store, key,
      [b](const PlistValue& v) {
        if (!b) return;
        const QSignalBlocker block(b);
        b->setChecked(v.isNumber() && v.toDouble() != 0);
      },
      std::move(transformer));
  QObject::connect(button, &QAbstractButton::toggled, binding,
                   [binding](bool on) { binding->userChanged(PlistValue::boolean(on)); });
  return binding;
}

SettingBinding* SettingBinding::bindEnabled(QWidget* control, platform::SettingsStore& store, const SettingKey& key,
                                            std::shared_ptr<const ValueTransformer> transformer) {
  QPointer<QWidget> c(control);
  // Enabled-state bindings only read; the key of the control stays its value binding's.
  auto* binding = new SettingBinding(
      new QObject(control), store, key,
      [c](const PlistValue& v) {
        if (c) c->setEnabled(v.isNumber() && v.toDouble() != 0);
      },
      std::move(transformer));
  return binding;
}

void bindTagPopUp(QComboBox* popUp, platform::SettingsStore& store, const SettingKey& key) {
  QPointer<QComboBox> shown(popUp);
  auto* binding = new SettingBinding(popUp, store, key, [shown](const PlistValue& v) {
    if (!shown) return;
    shown->setCurrentIndex(shown->findData(static_cast<int>(v.toInt())));
  });
  QObject::connect(popUp, &QComboBox::activated, binding, [binding, shown] {
    if (shown) binding->userChanged(PlistValue::integer(shown->currentData().toInt()));
  });
}

}  // namespace preferences
