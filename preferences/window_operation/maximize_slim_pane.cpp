// maximize_slim_pane.cpp: see maximize_slim_pane.h.
#include "preferences/window_operation/maximize_slim_pane.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLocale>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/window_operation/operation_preview.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "ui/screen_rects.h"

namespace preferences {

using platform::PlistValue;
using platform::Rect;

namespace {

QString slimText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

Rect maximizeSlimUsableRect(const MaximizeSlimInputs& in) {
  const Rect& f = in.screenFrame;
  const Rect& v = in.visibleFrame;
  double x = v.origin.x, y = v.origin.y, w = v.size.width, h = v.size.height;
  const double s = in.stageManagerInset;
  // Maximize slim counts as a maximize.
  if (in.margin && !in.marginExcludingMaximize) {
    const double m = static_cast<float>(in.marginValue);
    x += m, y += m, w -= 2 * m, h -= 2 * m;
    if (s > m) x += s - m, w -= s - m;
    else if (s < -m) w -= -s - m;
  } else {
    if (std::abs(f.origin.x - v.origin.x) > 10) x += 1, w -= 1;
    else if (std::abs(f.maxX() - v.maxX()) > 10) w -= 1;
    else if (std::abs(f.origin.y - v.origin.y) > 10) y += 1, h -= 1;
    if (s > 0) x += s, w -= s;
    else if (s < 0) w += s;
  }
  return Rect(x, y, w, h);
}

Rect maximizeSlimPreviewFrame(const MaximizeSlimInputs& in) {
  const Rect& f = in.screenFrame;
  const Rect& v = in.visibleFrame;
  const Rect r = maximizeSlimUsableRect(in);
  const double s = in.stageManagerInset;
  double o = 0, c = 0;
  if (in.margin && !in.marginExcludingMaximize) {
    const double m = static_cast<float>(in.marginValue);
    if (s > m && in.fixCenter) c = -(s - m) / 2;
    else if (s < -m && in.fixCenter) c = (-s - m) / 2;
  } else {
    // The one-point Dock gap shifts the centre by half a point; this undoes it.
    if (std::abs(f.origin.x - v.origin.x) > 10) o = -0.5;
    else if (std::abs(f.maxX() - v.maxX()) > 10) o = 0.5;
    if (s != 0 && in.fixCenter) c = -s / 2;
  }
  double width = in.unit == 0   ? static_cast<float>(in.width)
                 : in.unit == 1 ? static_cast<float>(in.width * r.size.width / 100)
                                : static_cast<float>(in.width * r.size.height);
  width = std::round(static_cast<float>(width));
  if (width > v.size.width) width = v.size.width;
  double x = 0;
  switch (in.position) {
    case 3: x = r.origin.x + r.size.width - width; break;
    case 1: x = r.origin.x; break;
    case 0: x = in.windowX; break;
    default: {
      const double t = std::floor(static_cast<float>(r.size.width / 2 + r.origin.x + o + c - width / 2));
      x = t + width > r.origin.x + r.size.width ? r.origin.x + r.size.width - width : t;
      if (x < r.origin.x) x = r.origin.x;
    }
  }
  if (x + width > v.maxX()) x = v.maxX() - width;
  if (x < v.origin.x) x = v.origin.x;
  return Rect(x, r.origin.y, width, r.size.height);
}

double maximizeSlimMaximum(int unit) { return unit == 0 ? 10000 : unit == 1 ? 100 : 10; }

double maximizeSlimConvertedWidth(double width, int from, int to, const Rect& usable) {
  const double w = static_cast<float>(width);
  const double points = from == 0 ? w : from == 1 ? w * usable.size.width / 100 : w * usable.size.height;
  double v = to == 0   ? points
             : to == 1 ? (usable.size.width > 0 ? points * 100 / usable.size.width : width)
                       : (usable.size.height > 0 ? points / usable.size.height : width);
  return std::clamp(v, 0.0, maximizeSlimMaximum(to));
}

std::optional<QString> maximizeSlimWidthString(double value, int tag) {
  if (tag < 0 || tag > 2) return std::nullopt;
  QLocale locale;
  // Points are grouped by thousands; the other units keep their fraction digits.
  if (tag == 0) locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  else locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', tag == 0 ? 0 : tag == 1 ? 2 : 3);
}

PWOMaximizeSlimViewController::PWOMaximizeSlimViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWOMaximizeSlimViewController", std::move(title), parent) {
  setDescription(slimText(texts::kSlimDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  windowOperationMaximizeSlimHotKey =
      makeHotKeyRecorder(group, "windowOperationMaximizeSlimHotKey", "windowOperationMaximizeSlim");
  initializeShortcutRecorder(windowOperationMaximizeSlimHotKey);
  auto* hotKeySwitch = makeShortCutCheckBox(windowOperationMaximizeSlimHotKey, slimText(texts::kSlimHotKey), group);
  hotKeySwitch->setObjectName("windowOperationMaximizeSlimHotKeySwitch");
  grid->addWidget(hotKeySwitch, 0, 0);
  grid->addWidget(windowOperationMaximizeSlimHotKey, 0, 1, 1, 2, Qt::AlignLeft);
  windowOperationMaximizeSlimWidthStepper = new PWOUnitWidthStepper(group);
  windowOperationMaximizeSlimWidthStepper->setObjectName("windowOperationMaximizeSlimWidthStepper");
  windowOperationMaximizeSlimWidthStepper->widthKey = settingName(Setting::WindowOperationMaximizeSlimWidth);
  windowOperationMaximizeSlimWidthStepper->unitKey = settingName(Setting::TagWindowOperationMaximizeSlimWidth);
  windowOperationMaximizeSlimWidthStepper->valueText = maximizeSlimWidthString;
  windowOperationMaximizeSlimWidthStepper->horizontalCommand = [](bool forward) {
    // Command-Left and Command-Right walk the horizontal position round.
    platform::SettingsStore& s = pUDC();
    const char* key = settingName(Setting::TagWindowOperationMaximizeSlimXPosition);
    const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
    const auto def = defaults.find(key);
    const int fallback = def != defaults.end() ? static_cast<int>(def->second.toInt()) : 0;
    const int next = unitWidthNextUnit(static_cast<int>(s.value(key).toInt()), 4, forward, fallback);
    if (next == fallback) s.remove(key);
    else s.set(key, PlistValue::integer(next));
    s.synchronize();
  };
  windowOperationMaximizeSlimWidthUnitPopUpButton = new QComboBox(group);
  windowOperationMaximizeSlimWidthUnitPopUpButton->setObjectName("windowOperationMaximizeSlimWidthUnitPopUpButton");
  windowOperationMaximizeSlimWidthUnitPopUpButton->addItem(slimText(texts::kSlimUnit0), 0);
  windowOperationMaximizeSlimWidthUnitPopUpButton->addItem(slimText(texts::kSlimUnit1), 1);
  windowOperationMaximizeSlimWidthUnitPopUpButton->addItem(slimText(texts::kSlimUnit2), 2);
  windowOperationMaximizeSlimWidthStepper->unitPopUpButton = windowOperationMaximizeSlimWidthUnitPopUpButton;
  windowOperationMaximizeSlimWidthStepper->changeUnit = [this](int unit) { changeUnit(unit); };
  updateUnitParameters(static_cast<int>(store.value("TagWindowOperationMaximizeSlimWidth").toInt()));
  SettingBinding::bindValue(windowOperationMaximizeSlimWidthStepper, store, Setting::WindowOperationMaximizeSlimWidth);
  // The unit shows the stored one; a choice converts the width first.
  auto* unitHolder = new QObject(this);
  new SettingBinding(unitHolder, store, Setting::TagWindowOperationMaximizeSlimWidth,
                     [this](const PlistValue& v) { updateUnitParameters(static_cast<int>(v.toInt())); });
  connect(windowOperationMaximizeSlimWidthUnitPopUpButton, &QComboBox::activated, this,
          [this](int index) { changeUnit(windowOperationMaximizeSlimWidthUnitPopUpButton->itemData(index).toInt()); });
  grid->addWidget(new QLabel(slimText(texts::kSlimWidth), group), 1, 0);
  windowOperationMaximizeSlimWidthStepper->sliderViewSize = QSize(442, 32);
  windowOperationMaximizeSlimWidthStepper->sliderFrame = QRect(9, 0, 424, 28);
  windowOperationMaximizeSlimWidthStepper->sliderMaximum = [this](int unit) {
    // The slider spans the usable area: its width, all of it, or its width in heights.
    const Rect usable = maximizeSlimUsableRect(inputs());
    if (unit == 0) return usable.size.width > 0 ? usable.size.width : maximizeSlimMaximum(0);
    if (unit == 1) return 100.0;
    return usable.size.height > 0 ? usable.size.width / usable.size.height : maximizeSlimMaximum(2);
  };
  windowOperationMaximizeSlimWidthSliderButton = windowOperationMaximizeSlimWidthStepper->makeSliderButton(group);
  auto* widthBox = new QHBoxLayout();
  widthBox->setSpacing(2);
  widthBox->addWidget(windowOperationMaximizeSlimWidthStepper);
  widthBox->addWidget(windowOperationMaximizeSlimWidthSliderButton);
  grid->addLayout(widthBox, 1, 1);
  windowOperationMaximizeSlimXPositionPopUpButton = new QComboBox(group);
  windowOperationMaximizeSlimXPositionPopUpButton->setObjectName("windowOperationMaximizeSlimXPositionPopUpButton");
  for (const auto& [label, tag] : {std::pair{texts::kSlimPositionWindow, 0}, std::pair{texts::kSlimPositionLeft, 1},
                                   std::pair{texts::kSlimPositionCenter, 2}, std::pair{texts::kSlimPositionRight, 3}})
    windowOperationMaximizeSlimXPositionPopUpButton->addItem(slimText(label), tag);
  bindTagPopUp(windowOperationMaximizeSlimXPositionPopUpButton, store,
               Setting::TagWindowOperationMaximizeSlimXPosition);
  grid->addWidget(new QLabel(slimText(texts::kSlimPosition), group), 2, 0);
  grid->addWidget(windowOperationMaximizeSlimXPositionPopUpButton, 2, 1, 1, 2, Qt::AlignLeft);
  // The controls keep their own widths; the room left over stays at the right.
  grid->addWidget(windowOperationMaximizeSlimWidthUnitPopUpButton, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(3, 1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, group);
  windowOperationPreviewButton = new QPushButton(slimText(texts::kAdvancedPreview), this);
  windowOperationPreviewButton->setObjectName("windowOperationMaximizeSlimPreviewButton");
  windowOperationPreviewButton->setCheckable(true);
  markPreviewButton(windowOperationPreviewButton);
  connect(windowOperationPreviewButton, &QPushButton::toggled, this, [this] { showWindowOperationPreview(); });
  contentLayout()->insertWidget(contentLayout()->count() - 1, windowOperationPreviewButton, 0, Qt::AlignLeft);
  for (const char* key : {settingName(Setting::WindowOperationMaximizeSlimWidth),
                          settingName(Setting::TagWindowOperationMaximizeSlimXPosition)}) {
    auto* holder = new QObject(this);
    new SettingBinding(holder, store, SettingKey::named(key), [this](const PlistValue&) {
      if (windowOperationPreviewButton && windowOperationPreviewButton->isChecked()) showWindowOperationPreview();
    });
  }
}

PWOMaximizeSlimViewController::~PWOMaximizeSlimViewController() = default;

void PWOMaximizeSlimViewController::updateUnitParameters(int unit) {
  const int u = unit == 0 || unit == 1 ? unit : 2;
  PStepper* s = windowOperationMaximizeSlimWidthStepper;
  const QSignalBlocker quiet(s);
  s->setDecimals(u == 0 ? 0 : u == 1 ? 2 : 3);
  s->setDefaultIncrement(u == 0 ? 1.0 : u == 1 ? 0.1 : 0.01);
  s->canOneTenth = u != 0;
  s->setRange(0, maximizeSlimMaximum(u));
  s->setValue(pUDC().value("WindowOperationMaximizeSlimWidth").toDouble());
  const int index = windowOperationMaximizeSlimWidthUnitPopUpButton->findData(u);
  if (index >= 0) windowOperationMaximizeSlimWidthUnitPopUpButton->setCurrentIndex(index);
}

MaximizeSlimInputs PWOMaximizeSlimViewController::inputs() const {
  auto& store = pUDC();
  MaximizeSlimInputs in;
  const QWidget* w = window();
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    in.screenFrame = ui::screenRectFromQt(screen->geometry());
    in.visibleFrame = ui::screenRectFromQt(screen->availableGeometry());
  }
  if (w) in.windowX = w->frameGeometry().x();
  in.width = store.value("WindowOperationMaximizeSlimWidth").toDouble();
  in.unit = static_cast<int>(store.value("TagWindowOperationMaximizeSlimWidth").toInt());
  in.position = static_cast<int>(store.value("TagWindowOperationMaximizeSlimXPosition").toInt());
  in.margin = store.value("FlagWindowOperationMargin").toBool();
  in.marginValue = store.value("WindowOperationMargin").toDouble();
  in.marginExcludingMaximize = store.value("FlagWindowOperationMarginExcludingMaximize").toBool();
  in.fixCenter = store.value("FlagWindowOperationStageManagerMarginFixCenter").toBool();
  return in;
}

void PWOMaximizeSlimViewController::changeUnit(int unit) {
  auto& store = pUDC();
  const int from = static_cast<int>(store.value("TagWindowOperationMaximizeSlimWidth").toInt());
  if (unit == from) return;
  const MaximizeSlimInputs in = inputs();
  const double width = maximizeSlimConvertedWidth(in.width, from, unit, maximizeSlimUsableRect(in));
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto u = defaults.find(settingName(Setting::TagWindowOperationMaximizeSlimWidth));
  const auto d = defaults.find(settingName(Setting::WindowOperationMaximizeSlimWidth));
  const bool defaultUnit = u != defaults.end() && u->second.toInt() == unit;
  if (defaultUnit) store.remove("TagWindowOperationMaximizeSlimWidth");
  else store.set("TagWindowOperationMaximizeSlimWidth", PlistValue::integer32(unit));
  // The registered width in the registered unit applies again rather than a copy of it.
  if (defaultUnit && d != defaults.end() && std::abs(d->second.toDouble() - width) < 1e-6)
    store.remove("WindowOperationMaximizeSlimWidth");
  else store.set("WindowOperationMaximizeSlimWidth", PlistValue::real(static_cast<float>(width)));
  store.synchronize();
}

void PWOMaximizeSlimViewController::showWindowOperationPreview() {
  if (!windowOperationPreviewButton->isChecked()) {
    if (preview_) preview_->close(false);
    return;
  }
  if (!preview_) {
    preview_ = std::make_unique<WindowOperationPreviewPanels>(window());
    connect(preview_.get(), &WindowOperationPreviewPanels::closedByNotice, this,
            [this] { windowOperationPreviewButton->setChecked(false); });
  }
  const QRect frame = ui::qtRectFromScreen(maximizeSlimPreviewFrame(inputs()));
  preview_->show({{80, platform::Rect(frame.x(), frame.y(), frame.width(), frame.height())}});
}

std::optional<bool> PWOMaximizeSlimViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                             std::int32_t keyCode,
                                                                             platform::ModifierFlags flags) {
  if (&recorder != windowOperationMaximizeSlimHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

void PWOMaximizeSlimViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  logControlPlaces("maximize slim",
                   {windowOperationPreviewButton, windowOperationMaximizeSlimWidthStepper,
                    windowOperationMaximizeSlimHotKey, findChild<QWidget*>("windowOperationMaximizeSlimHotKeySwitch")});
}

void PWOMaximizeSlimViewController::hideEvent(QHideEvent* event) {
  if (preview_) preview_->close(true);
  windowOperationPreviewButton->setChecked(false);
  PShortCutViewController::hideEvent(event);
}

}  // namespace preferences
