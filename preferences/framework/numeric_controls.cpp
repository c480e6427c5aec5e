#include "preferences/framework/numeric_controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/localization.h"
#include "core/localized_format.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString text(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QString withUnit(const QString& value, const QString& unit) { return unit.isEmpty() ? value : value + " " + unit; }

// What one control's context menu needs to know of it.
struct NumericMenuSource {
  SettingBinding* binding = nullptr;  // null: the control has no key
  std::string recordKey;
  QString unit;
  std::function<std::optional<QString>(double)> valueText;
  // The value the record item remembers; nothing when there is none.
  std::function<std::optional<double>()> currentValue;
  PSlider* preview = nullptr;  // the slider whose knob previews the highlighted value
};

// The restore item, then (with a record key) the set, record and clear items.
QMenu* buildNumericMenu(QWidget* owner, const NumericMenuSource& source) {
  auto* delegate = AppDelegate::shared();
  auto* menu = new QMenu(owner);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QFont font = menu->font();
  font.setPointSizeF(10);
  menu->setFont(font);

  SettingBinding* binding = source.binding;
  const std::string key = binding ? binding->key() : std::string();
  const std::optional<double> def = key.empty() ? std::nullopt : registeredNumericDefault(key);
  const std::optional<QString> defText = def ? source.valueText(*def) : std::nullopt;
  const QString restoreTitle = defText ? text(texts::kRestoreDefault) + ": “" + withUnit(*defText, source.unit) + "”"
                                       : text(texts::kRestoreDefault);
  QAction* restore = menu->addAction(restoreTitle);
  if (binding) {
    if (def) restore->setData(*def);
    QObject::connect(restore, &QAction::triggered, binding, [binding] { binding->removeValue(); });
  } else {
    restore->setEnabled(false);
  }

  if (!source.recordKey.empty() && delegate) {
    auto& own = delegate->ownDefaults();
    const std::string recordKey = source.recordKey;
    const PlistValue remembered = own.object(recordKey);
    menu->addSeparator();
    QAction* set = nullptr;
    if (remembered.isNumber()) {
      const std::optional<QString> t = source.valueText(remembered.toDouble());
      set = menu->addAction(t ? QString::fromStdString(
                                    core::localizedFormat(texts::kSetFormat, {withUnit(*t, source.unit).toStdString()}))
                              : text(texts::kSetRecordedValue));
      set->setData(remembered.toDouble());
      if (binding)
        QObject::connect(set, &QAction::triggered, binding, [binding, remembered] { binding->store(remembered); });
      else set->setEnabled(false);
    } else {
      set = menu->addAction(text(texts::kSetRecordedValue));
      set->setEnabled(false);
    }
    QAction* record = menu->addAction(text(texts::kRecordCurrentValue));
    const auto current = source.currentValue;
    record->setEnabled(current && current().has_value());
    QObject::connect(record, &QAction::triggered, menu, [delegate, recordKey, current] {
      const auto v = current ? current() : std::nullopt;
      if (!v) return delegate->beep();
      delegate->ownDefaults().set(recordKey, PlistValue::real(static_cast<float>(*v)));
    });
    QAction* clear = menu->addAction(text(texts::kClearRecordedValue));
    clear->setEnabled(!remembered.isNone());
    QObject::connect(clear, &QAction::triggered, menu,
                     [delegate, recordKey] { delegate->ownDefaults().remove(recordKey); });
  }

  // The knob shows where the highlighted value would put it, through the slider's transformer.
  if (QPointer<PSlider> slider = source.preview) {
    QObject::connect(menu, &QMenu::hovered, slider, [slider](QAction* action) {
      if (!slider) return;
      if (!action->data().isValid()) return slider->setPreviewValue(std::nullopt);
      PlistValue v = PlistValue::real(action->data().toDouble());
      if (const SettingBinding* b = SettingBinding::of(slider); b && b->transformer()) {
        if (auto t = b->transformer()->transformedValue(v)) v = *t;
      }
      slider->setPreviewValue(v.toDouble());
    });
    QObject::connect(menu, &QMenu::aboutToHide, slider, [slider] {
      if (slider) slider->setPreviewValue(std::nullopt);
    });
  }
  return menu;
}

}  // namespace

StepModifiers currentStepModifiers() {
  const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
  return StepModifiers{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier),
                       m.testFlag(Qt::MetaModifier)};
}

bool isContextClick(Qt::KeyboardModifiers modifiers) {
  const auto relevant = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return relevant == Qt::ControlModifier;
}

// PSlider

PSlider::PSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  connect(this, &QSlider::valueChanged, this, [this](int v) {
    // Past the values taken, on a track of its own: the knob goes back to the end, and only that
    // is announced.
    if (tracked_ && (v < low_ || v > high_)) return setValue(std::clamp(v, low_, high_));
    if (!signalsBlocked()) emit doubleValueChanged(doubleValue());
  });
}

void PSlider::applyRange(int low, int high) {
  if (!tracked_) return setRange(low, high);
  low_ = low;
  high_ = high;
  setRange(std::min(low, static_cast<int>(std::lround(trackMinimum_ * factor_))),
           std::max(high, static_cast<int>(std::lround(trackMaximum_ * factor_))));
  if (value() < low_ || value() > high_) setValue(std::clamp(value(), low_, high_));
}

void PSlider::setTrackRange(double minimum, double maximum) {
  const int low = this->minimum(), high = this->maximum();
  tracked_ = true;
  trackMinimum_ = minimum;
  trackMaximum_ = maximum;
  applyRange(low, high);
}

void PSlider::setDoubleRange(double minimum, double maximum, int decimals) {
  decimals_ = decimals;
  factor_ = std::pow(10.0, decimals);
  hasRange_ = true;
  applyRange(static_cast<int>(std::lround(minimum * factor_)), static_cast<int>(std::lround(maximum * factor_)));
}

void PSlider::setDecimals(int decimals) {
  if (hasRange_) return setDoubleRange(doubleMinimum(), doubleMaximum(), decimals);
  decimals_ = decimals;
  factor_ = std::pow(10.0, decimals);
}

void PSlider::setDoubleValue(double v) {
  // A stored number of any size shows as the nearest end; one that is no number leaves the knob.
  if (std::isnan(v)) return;
  setValue(
      static_cast<int>(std::lround(std::clamp(v * factor_, doubleMinimum() * factor_, doubleMaximum() * factor_))));
}

void PSlider::narrowDoubleRange(const std::optional<settings::SettingRange>& range) {
  if (!range) return;
  const double low = hasRange_ ? std::max(doubleMinimum(), range->minimum) : range->minimum;
  const double high = hasRange_ ? std::min(doubleMaximum(), range->maximum) : range->maximum;
  if (low > high) return;
  hasRange_ = true;
  // An end a rounding error away from a step (a logarithm in single precision) stands at that step.
  applyRange(static_cast<int>(std::ceil(low * factor_ - 1e-4)), static_cast<int>(std::floor(high * factor_ + 1e-4)));
}

std::optional<QString> PSlider::valueText(double v) const {
  const auto index = static_cast<long long>(v);
  if (!valueStringArray.isEmpty() && index >= 0 && index < valueStringArray.size())
    return valueStringArray[static_cast<int>(index)];
  return QLocale().toString(v, 'f', decimals_);
}

QMenu* PSlider::contextualMenu() {
  SettingBinding* binding = SettingBinding::of(this);
  if (!isEnabled() || !binding) return nullptr;
  NumericMenuSource source;
  source.binding = binding;
  source.recordKey = recordKey;
  source.unit = unit;
  source.valueText = [this](double v) { return valueText(v); };
  source.currentValue = [binding]() -> std::optional<double> {
    const PlistValue v = binding->store().object(binding->key());
    return v.isNumber() ? std::optional<double>(v.toDouble()) : std::nullopt;
  };
  source.preview = this;
  return buildNumericMenu(this, source);
}

void PSlider::showMenuAt(const QPoint& globalPos) {
  if (QMenu* menu = contextualMenu()) menu->popup(globalPos);
}

void PSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isContextClick(event->modifiers()) && contextualMenu()) {
    showMenuAt(event->globalPosition().toPoint());
    return;
  }
  QSlider::mousePressEvent(event);
}

void PSlider::contextMenuEvent(QContextMenuEvent* event) {
  if (QMenu* menu = contextualMenu()) menu->popup(event->globalPos());
  else QSlider::contextMenuEvent(event);
}

void PSlider::setPreviewValue(std::optional<double> shown) {
  preview_ = shown;
  update();
}

void PSlider::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  if (!preview_) return;
  // A hollow knob where the highlighted menu value would put the real one.
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.sliderPosition =
      static_cast<int>(std::lround(std::clamp(*preview_ * factor_, 1.0 * minimum(), 1.0 * maximum())));
  option.sliderValue = option.sliderPosition;
  const QRect knob = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor accent = palette().color(QPalette::Highlight);
  p.setPen(QPen(accent, 2));
  accent.setAlpha(60);
  p.setBrush(accent);
  p.drawEllipse(QRectF(knob).adjusted(1.5, 1.5, -1.5, -1.5));
}

// PStepper

PStepper::PStepper(QWidget* parent) : QDoubleSpinBox(parent) {
  setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
  setKeyboardTracking(false);
  setAccelerated(false);
  setSingleStep(defaultIncrement_);
}

void PStepper::setDefaultIncrement(double increment) {
  defaultIncrement_ = increment;
  setSingleStep(increment);
}

std::optional<double> PStepper::defaultNumber() {
  if (!defaultComputed_) {
    const std::string key = SettingBinding::keyOf(this);
    default_ = key.empty() ? std::nullopt : registeredNumericDefault(key);
    defaultComputed_ = true;
  }
  return default_;
}

void PStepper::stepBy(int steps) {
  // The mouse (and the page keys): the step follows the modifier keys of each repeat.
  const double increment = stepperMouseIncrement(defaultIncrement_, canOneTenth, currentStepModifiers());
  setValue(value() + steps * increment);
}

bool PStepper::stepValue(bool up, bool tenfold, bool oneTenth) {
  SettingBinding* binding = SettingBinding::of(this);
  if (!binding) return false;
  const float current = static_cast<float>(value());
  const double v =
      stepperArrowValue(current, defaultIncrement_, up, tenfold, oneTenth, canOneTenth, minimum(), maximum());
  if (static_cast<float>(v) == current) return true;
  {
    const QSignalBlocker block(this);
    setValue(v);
  }
  const auto def = defaultNumber();
  if (steppedValueIsDefault(v, def)) binding->removeValue();
  else binding->store(PlistValue::real(static_cast<float>(v)));
  return true;
}

void PStepper::fixup(QString& input) const {
  SettingBinding* binding = SettingBinding::of(this);
  QString bare = input;
  if (!prefix().isEmpty() && bare.startsWith(prefix())) bare.remove(0, prefix().size());
  if (!suffix().isEmpty() && bare.endsWith(suffix())) bare.chop(suffix().size());
  if (!binding || !bare.trimmed().isEmpty()) return QDoubleSpinBox::fixup(input);
  const float stored = static_cast<float>(binding->shownValue().toDouble());
  const QString shown = textFromValue(stored);
  const double read = valueFromText(shown);
  if (std::fabs(static_cast<float>(read) - stored) >= 1e-6F) binding->store(PlistValue::real(static_cast<float>(read)));
  input = prefix() + shown + suffix();
}

void PStepper::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    const auto m = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    // Typed text is taken first, so the step starts from what the field shows.
    interpretText();
    if (stepValue(key == Qt::Key_Up, m == Qt::ShiftModifier, m == Qt::AltModifier)) {
      selectAll();
      event->accept();
      return;
    }
  }
  if (key == Qt::Key_Escape) {
    // Escape ends the edit: what was typed gives way to the stored value.
    if (SettingBinding* binding = SettingBinding::of(this)) {
      const QSignalBlocker block(this);
      setValue(binding->shownValue().toDouble());
    }
    clearFocus();
    event->accept();
    return;
  }
  QDoubleSpinBox::keyPressEvent(event);
}

QMenu* PStepper::contextualMenu() {
  SettingBinding* binding = SettingBinding::of(this);
  if (!isEnabled() || (!binding && recordKey.empty())) return nullptr;
  NumericMenuSource source;
  source.binding = binding;
  source.recordKey = recordKey;
  source.unit = unit;
  source.valueText = [this](double v) -> std::optional<QString> { return textFromValue(v); };
  source.currentValue = [this]() -> std::optional<double> { return value(); };
  source.preview = slider;
  return buildNumericMenu(this, source);
}

void PStepper::contextMenuEvent(QContextMenuEvent* event) {
  if (QMenu* menu = contextualMenu()) menu->popup(event->globalPos());
  else QDoubleSpinBox::contextMenuEvent(event);
}

// PSliderButton

PSliderButton::PSliderButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  connect(this, &QToolButton::clicked, this, [this] { pushButton(currentStepModifiers()); });
}

void PSliderButton::pushButton(StepModifiers modifiers) {
  if (!slider) return;
  const auto v =
      sliderButtonValue(step, slider->doubleValue(), modifiers, slider->doubleMinimum(), slider->doubleMaximum());
  if (!v) return;
  {
    const QSignalBlocker block(slider.data());
    slider->setDoubleValue(*v);
  }
  // Stored as it is, also when it is the default, and not passed back through a transformer.
  if (SettingBinding* binding = SettingBinding::of(slider)) binding->store(PlistValue::real(static_cast<float>(*v)));
}

void PSliderButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isContextClick(event->modifiers()) && slider) {
    if (QMenu* menu = slider->contextualMenu()) {
      menu->popup(event->globalPosition().toPoint());
      return;
    }
  }
  QToolButton::mousePressEvent(event);
}

void PSliderButton::contextMenuEvent(QContextMenuEvent* event) {
  if (slider) {
    if (QMenu* menu = slider->contextualMenu()) return menu->popup(event->globalPos());
  }
  QToolButton::contextMenuEvent(event);
}

PSlider* addSettingSliderRow(QGridLayout* grid, int& row, QWidget* parent, const QString& label,
                             platform::SettingsStore& store, const SettingKey& key, int decimals,
                             std::optional<settings::SettingRange> narrower) {
  grid->addWidget(new QLabel(label, parent), row, 0);
  auto* slider = new PSlider(parent);
  slider->setObjectName(QString::fromStdString(key.name()));
  slider->setOrientation(Qt::Horizontal);
  if (narrower) slider->setDoubleRange(narrower->minimum, narrower->maximum, decimals);
  else slider->setDecimals(decimals);
  slider->setFixedWidth(200);
  SettingBinding::bindValue(slider, store, key);
  grid->addWidget(slider, row++, 1, Qt::AlignLeft);
  return slider;
}

// The slider's binding lives with the slider, so the binding code need not know its kind.
SettingBinding* SettingBinding::bindValue(PSlider* slider, platform::SettingsStore& store, const SettingKey& key,
                                          std::shared_ptr<const ValueTransformer> transformer) {
  QPointer<PSlider> s(slider);
  auto* binding = new SettingBinding(
      slider, store, key,
      [s](const PlistValue& v) {
        if (!s) return;
        const QSignalBlocker block(s);
        s->setDoubleValue(v.toDouble());
      },
      std::move(transformer));
  QObject::connect(slider, &PSlider::doubleValueChanged, binding,
                   [binding](double v) { binding->userChanged(PlistValue::real(v)); });
  return binding;
}

}  // namespace preferences
