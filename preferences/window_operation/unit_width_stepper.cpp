// unit_width_stepper.cpp: see unit_width_stepper.h.
#include "preferences/window_operation/unit_width_stepper.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWidgetAction>
#include <algorithm>
#include <cmath>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/pane_base.h"
#include "preferences/preferences_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"
#include "settings/settings_texts.h"

namespace preferences {

std::optional<double> unitWidthKeyStep(int key, Qt::KeyboardModifiers modifiers, int unit, double increment) {
  if (key != Qt::Key_Up && key != Qt::Key_Down) return std::nullopt;
  const auto m = modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
  double step = 0;
  if (m == Qt::NoModifier) step = increment;
  else if (m == Qt::ShiftModifier) step = increment * 10;
  else if (m == Qt::AltModifier) step = unit == 0 ? increment : increment / 10;
  else if (m == (Qt::AltModifier | Qt::ShiftModifier)) step = increment;
  else return std::nullopt;
  return key == Qt::Key_Up ? step : -step;
}

double unitWidthRounded(double width, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return static_cast<double>(std::round(static_cast<float>(width * scale))) / scale;
}

int unitWidthNextUnit(int unit, int count, bool forward, int defaultUnit) {
  if (count <= 0 || unit < 0 || unit >= count) return defaultUnit;
  return forward ? (unit + 1) % count : (unit + count - 1) % count;
}

bool PWOUnitWidthStepper::editsEntry() const { return static_cast<bool>(setEntryWidth) && entryWidth && entryUnit; }

bool PWOUnitWidthStepper::editsKeys() const { return !widthKey.empty() && !unitKey.empty() && !editsEntry(); }

int PWOUnitWidthStepper::currentUnit() const {
  if (editsEntry()) return entryUnit();
  return static_cast<int>(PViewController::pUDC().value(unitKey).toInt());
}

double PWOUnitWidthStepper::currentWidth() const {
  if (editsEntry()) return entryWidth();
  return PViewController::pUDC().value(widthKey).toDouble();
}

void PWOUnitWidthStepper::keyPressEvent(QKeyEvent* event) {
  if (!editsEntry() && !editsKeys()) return PStepper::keyPressEvent(event);
  platform::SettingsStore& store = PViewController::pUDC();
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto defUnit = defaults.find(unitKey);
  const auto defWidth = defaults.find(widthKey);
  const bool entry = editsEntry();
  const int defaultUnit = !entry && defUnit != defaults.end() ? static_cast<int>(defUnit->second.toInt()) : 0;
  const int unit = currentUnit();
  const int key = event->key();
  const auto m = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
  const bool command = m == Qt::MetaModifier || m == (Qt::MetaModifier | Qt::ShiftModifier);
  if (command && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    const int count = unitPopUpButton ? unitPopUpButton->count() : 2;
    const int next = unitWidthNextUnit(unit, count, key == Qt::Key_Down, defaultUnit);
    if (entry) {
      if (setEntryUnit) setEntryUnit(next);
      return event->accept();
    }
    // The width goes with its unit: written alone, 1.333 heights would become 1.333 points.
    if (!changeUnit) return PStepper::keyPressEvent(event);
    changeUnit(next);
    return event->accept();
  }
  if (command && (key == Qt::Key_Left || key == Qt::Key_Right) && horizontalCommand) {
    horizontalCommand(key == Qt::Key_Right);
    return event->accept();
  }
  const std::optional<double> step = unitWidthKeyStep(key, event->modifiers(), unit, defaultIncrement());
  if (!step) return PStepper::keyPressEvent(event);
  // Typed text is taken first, so the step starts from what the field shows.
  interpretText();
  const double width = currentWidth();
  const double next = std::clamp(unitWidthRounded(width + *step, decimals()), 0.0, maximum());
  if (std::abs(next - width) >= 1e-6) {
    if (entry) {
      setEntryWidth(next);
    } else {
      // The registered width counts only in the registered unit.
      if (unit == defaultUnit && defWidth != defaults.end() && std::abs(next - defWidth->second.toDouble()) < 1e-6)
        store.remove(widthKey);
      else store.set(widthKey, platform::PlistValue::real(static_cast<float>(next)));
      store.synchronize();
    }
  }
  selectAll();
  event->accept();
}

QString PWOUnitWidthStepper::valueWithUnit(double value, int tag) const {
  const std::optional<QString> text = valueText ? valueText(value, tag) : std::nullopt;
  if (!text || !unitPopUpButton) return {};
  const int index = unitPopUpButton->findData(tag);
  if (index < 0) return {};
  return *text + " " + unitPopUpButton->itemText(index);
}

QMenu* PWOUnitWidthStepper::contextualMenu() {
  if (!isEnabled()) return nullptr;
  auto text = [](const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); };
  auto titled = [](const QString& label, const QString& value) {
    return value.isEmpty() ? label : label + ": “" + value + "”";
  };
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (restoreInitialValue) {
    // The sheet's entry goes back to the width it had when the sheet took it up.
    if (unitPopUpButton) {
      QAction* restore = menu->addAction(
          titled(text(settings::texts::kRestoreInitial), valueWithUnit(initialWidth, initialWidthType)));
      connect(restore, &QAction::triggered, this, [this] {
        if (restoreInitialValue) restoreInitialValue();
      });
    }
    return menu;
  }
  platform::SettingsStore& store = PViewController::pUDC();
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto defWidth = defaults.find(widthKey);
  const auto defUnit = defaults.find(unitKey);
  const QString defText = defWidth != defaults.end() && defUnit != defaults.end()
                              ? valueWithUnit(defWidth->second.toDouble(), static_cast<int>(defUnit->second.toInt()))
                              : QString();
  QAction* restore = menu->addAction(titled(text(texts::kRestoreDefault), defText));
  connect(restore, &QAction::triggered, this, [this, &store] {
    // Both go: the registered width counts in the registered unit.
    store.remove(unitKey);
    store.remove(widthKey);
  });

  AppDelegate* app = AppDelegate::shared();
  if (!app) return menu;
  platform::SettingsStore& own = app->ownDefaults();
  const std::string recordWidth = settings::recordKeyNamed(widthKey), recordUnit = settings::recordKeyNamed(unitKey);
  const platform::PlistValue width = own.object(recordWidth), unit = own.object(recordUnit);
  menu->addSeparator();
  QAction* set = nullptr;
  if (width.isNone() && unit.isNone()) {
    set = menu->addAction(text(texts::kSetRecordedValue));
    set->setEnabled(false);
  } else {
    const QString shown = width.isNumber() && unit.isNumber()
                              ? valueWithUnit(width.toDouble(), static_cast<int>(unit.toInt()))
                              : QString();
    set = menu->addAction(
        shown.isEmpty() ? text(texts::kSetRecordedValue)
                        : QString::fromStdString(core::localizedFormat(texts::kSetFormat, {shown.toStdString()})));
    connect(set, &QAction::triggered, this, [this, &store, width, unit] {
      // The remembered pair as it is: the width was remembered in that unit.
      if (unit.isNumber()) store.set(unitKey, platform::PlistValue::integer(unit.toInt()));
      if (width.isNumber()) store.set(widthKey, platform::PlistValue::real(static_cast<float>(width.toDouble())));
    });
  }
  QAction* record = menu->addAction(text(texts::kRecordCurrentValue));
  connect(record, &QAction::triggered, this, [this, &own, recordWidth, recordUnit] {
    own.set(recordWidth, platform::PlistValue::real(static_cast<float>(value())));
    if (unitPopUpButton) own.set(recordUnit, platform::PlistValue::integer(unitPopUpButton->currentData().toInt()));
  });
  QAction* clear = menu->addAction(text(texts::kClearRecordedValue));
  clear->setEnabled(!width.isNone() || !unit.isNone());
  connect(clear, &QAction::triggered, this, [&own, recordWidth, recordUnit] {
    own.remove(recordWidth);
    own.remove(recordUnit);
  });
  return menu;
}

void PWOUnitWidthStepper::contextMenuEvent(QContextMenuEvent* event) {
  if (QMenu* menu = contextualMenu()) menu->popup(event->globalPos());
  else event->ignore();
}

QPoint unitWidthSliderMenuPosition(const QRect& field, int menuHeight, const QRect& visible, const QRect& screen,
                                   double marginTop, double marginBottom) {
  const QPoint below(field.left(), field.bottom() + 1 + 9);
  if (visible.isEmpty()) return below;
  if (below.y() + menuHeight <= visible.bottom() + 1 - marginBottom) return below;
  // Above, its bottom a point into the field.
  const QPoint above(field.left(), field.top() + 1 - menuHeight);
  return above.y() >= screen.top() + marginTop ? above : below;
}

std::unique_ptr<QMenu> PWOUnitWidthStepper::makeSliderMenu() {
  const int unit = currentUnit();
  // Not a child: the caller owns it, and may outlive the field.
  auto menu = std::make_unique<QMenu>();
  auto* view = new QWidget(menu.get());
  view->setFixedSize(sliderViewSize);
  auto* slider = new PSlider(view);
  slider->setObjectName("unitWidthPopUpSlider");
  slider->setGeometry(sliderFrame);
  slider->setFocusPolicy(Qt::NoFocus);
  const int places = decimals();
  slider->setDoubleRange(0, sliderMaximum ? sliderMaximum(unit) : maximum(), places);
  slider->setDoubleValue(currentWidth());
  connect(slider, &PSlider::doubleValueChanged, this, [this, places](double v) {
    // Written as the knob moves, so the field and the preview follow the drag.
    const double width = unitWidthRounded(v, places);
    if (editsEntry()) {
      if (std::abs(width - entryWidth()) >= 1e-6) setEntryWidth(width);
      return;
    }
    PViewController::pUDC().set(widthKey, platform::PlistValue::real(static_cast<float>(width)));
  });
  auto* action = new QWidgetAction(menu.get());
  action->setDefaultWidget(view);
  menu->addAction(action);
  return menu;
}

void PWOUnitWidthStepper::popUpSlider() {
  if ((!editsKeys() && !editsEntry()) || !isEnabled()) return;
  std::unique_ptr<QMenu> menu = makeSliderMenu();
  const QRect field(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* screen = this->screen();
  const QPoint at =
      unitWidthSliderMenuPosition(field, menu->sizeHint().height(), screen ? screen->availableGeometry() : QRect(),
                                  screen ? screen->geometry() : QRect(), MyMethod::popUpMenuLocationMarginTop(),
                                  MyMethod::popUpMenuLocationMarginBottom());
  menu->exec(at);
}

QToolButton* PWOUnitWidthStepper::makeSliderButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName("unitWidthSliderButton");
  button->setText(QStringLiteral("⋯"));
  button->setAutoRaise(true);
  connect(button, &QToolButton::pressed, this, [this, button] {
    popUpSlider();
    button->setDown(false);
  });
  return button;
}

}  // namespace preferences
