// advanced_pane.cpp: see advanced_pane.h.
#include "preferences/window_operation/advanced_pane.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "core/operations/operation_catalogue.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/preferences_log.h"
#include "preferences/window_operation/adjust_size_view.h"
#include "preferences/window_operation/operation_preview.h"
#include "preferences/window_operation/stage_manager_margin_controls.h"
#include "preferences/window_operation/stage_manager_margin_list_sheet.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"
#include "settings/stage_manager_margin.h"

namespace preferences {

using platform::PlistValue;

namespace {

// The catalogue titles an operation as a menu item does ("Left Two Thirds"); a pop-up entry is
// written in sentence case ("Left two thirds"): every word after the first loses its capital.
QString popUpEntryCase(const std::string& title) {
  QString out = QString::fromStdString(title);
  for (qsizetype i = 1; i < out.size(); ++i)
    if (out[i - 1] == u' ' && out[i].isUpper() && (i + 1 >= out.size() || !out[i + 1].isUpper()))
      out[i] = out[i].toLower();
  return out;
}

QString advancedText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QString advancedPercent(double v) { return QString::asprintf("%.2f %%", v); }

// The sample operations the diagram shows, by the operation tag whose title names them.
constexpr int kAdvancedSampleTags[][2] = {
    {2, 103},  {3, 104},  {4, 105},  {5, 106},  {6, 107},  {7, 108},  {8, 109},  {9, 110},
    {10, 122}, {11, 123}, {12, 124}, {13, 125}, {14, 126}, {15, 155}, {16, 156}, {17, 157},
    {18, 158}, {19, 159}, {20, 160}, {21, 161}, {22, 162}, {23, 163}, {24, 164},
};

// The store rule of the Stage Manager width: a width equal to the registered default (in the
// registered unit) is removed, so the default applies.
void storeStageManagerMarginWidth(platform::SettingsStore& store, double width, int unit) {
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto w = defaults.find(settingName(Setting::WindowOperationStageManagerMarginWidth));
  const auto u = defaults.find(settingName(Setting::TagWindowOperationStageManagerMarginWidth));
  const bool defaultUnit = u != defaults.end() && u->second.toInt() == unit;
  if (defaultUnit && w != defaults.end() && std::abs(w->second.toDouble() - width) < 1e-6)
    store.remove("WindowOperationStageManagerMarginWidth");
  else store.set("WindowOperationStageManagerMarginWidth", PlistValue::real(static_cast<float>(width)));
  store.synchronize();
}

}  // namespace

PWOAdvancedViewController::PWOAdvancedViewController(QString title, QWidget* parent)
    : PViewController("PWOAdvancedViewController", std::move(title), parent) {
  setDescription(advancedText(texts::kAdvancedDescription));
  auto& store = pUDC();
  buildSplitRatios(store);
  buildMarginAndPadding(store);
  buildStageManagerStrip(store);
  buildPreviewAndRestore();
  bindMirrors();
}

// The split ratios: the diagram, its labels and sliders.
void PWOAdvancedViewController::buildSplitRatios(platform::SettingsStore& store) {
  auto* split = new QFrame(this);
  split->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(split);
  grid->addWidget(new QLabel(advancedText(texts::kAdvancedSplit), split), 0, 0, 1, 3);
  windowOperationLeftRightTextField = new QLabel(split);
  windowOperationTopBottomTextField = new QLabel(split);
  windowOperationThirdLeftTextField = new QLabel(split);
  windowOperationThirdRightTextField = new QLabel(split);
  windowOperationThirdCenterValue = new QLabel(split);
  windowOperationAdjustSizeView = new PWindowOperationAdjustSizeView(split);
  windowOperationAdjustSizeView->writeValue = [](const std::string& key, double value) {
    // The diagram moves when the store gives the value back.
    pUDC().set(key, PlistValue::real(static_cast<float>(value)));
  };
  auto colourLabel = [](QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
  };
  const auto colours =
      PWindowOperationAdjustSizeView::coloursFor(palette().color(QPalette::Window).lightness() < 128, false);
  colourLabel(windowOperationLeftRightTextField, colours.leftRight);
  colourLabel(windowOperationTopBottomTextField, colours.topBottom);
  colourLabel(windowOperationThirdLeftTextField, colours.thirdLeft);
  colourLabel(windowOperationThirdRightTextField, colours.thirdRight);
  colourLabel(windowOperationThirdCenterValue, colours.thirdCenter);
  auto* values = new QHBoxLayout();
  for (QLabel* l :
       {windowOperationLeftRightTextField, windowOperationTopBottomTextField, windowOperationThirdLeftTextField,
        windowOperationThirdCenterValue, windowOperationThirdRightTextField})
    values->addWidget(l);
  values->addStretch(1);
  grid->addLayout(values, 1, 0, 1, 3);
  grid->addWidget(windowOperationAdjustSizeView, 2, 0, 1, 3, Qt::AlignLeft);

  auto makeRatioSlider = [&](const char* name, const core::TextKey& label, const char* key, bool inverted, int row) {
    auto* slider = new PSlider(split);
    slider->setObjectName(name);
    slider->setOrientation(Qt::Horizontal);
    // The inverted sliders stand at 100 less the stored value, as their lines run the other way.
    slider->setDecimals(2);
    slider->recordKey = settings::recordKeyNamed(key);
    SettingBinding::bindValue(slider, store, SettingKey::named(key),
                              inverted ? std::make_shared<Invert100ValueTransformer>() : nullptr);
    grid->addWidget(new QLabel(advancedText(label), split), row, 0);
    grid->addWidget(slider, row, 1, 1, 2);
    return slider;
  };
  windowOperationLeftRightSlider = makeRatioSlider("windowOperationLeftRightSlider", texts::kAdvancedLeftRight,
                                                   settingName(Setting::WindowOperationLeftRightValue), false, 3);
  windowOperationTopBottomSlider = makeRatioSlider("windowOperationTopBottomSlider", texts::kAdvancedTopBottom,
                                                   settingName(Setting::WindowOperationTopBottomValue), true, 4);
  windowOperationThirdLeftSlider = makeRatioSlider("windowOperationThirdLeftSlider", texts::kAdvancedThirdLeft,
                                                   settingName(Setting::WindowOperationThirdLeftValue), false, 5);
  windowOperationThirdRightSlider = makeRatioSlider("windowOperationThirdRightSlider", texts::kAdvancedThirdRight,
                                                    settingName(Setting::WindowOperationThirdRightValue), true, 6);
  // The thirds' lines take only part of the screen; their knobs stand where they divide it.
  for (PSlider* third : {windowOperationThirdLeftSlider, windowOperationThirdRightSlider}) third->setTrackRange(0, 100);
  windowOperationAdjustSizeMatrix = new QComboBox(split);
  windowOperationAdjustSizeMatrix->setObjectName("windowOperationAdjustSizeMatrix");
  windowOperationAdjustSizeMatrix->addItem(advancedText(texts::kAdvancedNoSample), 1);
  for (const auto& sample : kAdvancedSampleTags)
    windowOperationAdjustSizeMatrix->addItem(QIcon(QPixmap::fromImage(MyMethod::windowOperationIcon(sample[1]))),
                                             popUpEntryCase(MyMethod::windowOperationTitle(sample[1])), sample[0]);
  windowOperationAdjustSizeTextField = new QLabel(split);
  connect(windowOperationAdjustSizeMatrix, &QComboBox::currentIndexChanged, this,
          [this] { setWindowOperationAdjustSizeTag(windowOperationAdjustSizeMatrix->currentData().toInt()); });
  grid->addWidget(new QLabel(advancedText(texts::kAdvancedSample), split), 7, 0);
  grid->addWidget(windowOperationAdjustSizeMatrix, 7, 1);
  grid->addWidget(windowOperationAdjustSizeTextField, 7, 2);
  contentLayout()->insertWidget(contentLayout()->count() - 1, split);
}

// Margin and padding.
void PWOAdvancedViewController::buildMarginAndPadding(platform::SettingsStore& store) {
  auto* spacing = new QFrame(this);
  spacing->setObjectName("settingsGroup");
  auto* spacingGrid = new QGridLayout(spacing);
  checkWindowOperationMargin = new QCheckBox(advancedText(texts::kAdvancedMargin), spacing);
  checkWindowOperationMargin->setObjectName("checkWindowOperationMargin");
  SettingBinding::bindChecked(checkWindowOperationMargin, store, Setting::FlagWindowOperationMargin);
  windowOperationMarginSlider = new PSlider(spacing);
  windowOperationMarginSlider->setObjectName("windowOperationMarginSlider");
  windowOperationMarginSlider->setOrientation(Qt::Horizontal);
  windowOperationMarginSlider->setDoubleRange(0, 100, 0);
  SettingBinding::bindValue(windowOperationMarginSlider, store, Setting::WindowOperationMargin);
  SettingBinding::bindEnabled(windowOperationMarginSlider, store, Setting::FlagWindowOperationMargin);
  windowOperationMarginStepper = new PStepper(spacing);
  windowOperationMarginStepper->setObjectName("windowOperationMarginStepper");
  windowOperationMarginStepper->setRange(0, 100);
  windowOperationMarginStepper->setDecimals(0);
  windowOperationMarginStepper->setDefaultIncrement(1);
  windowOperationMarginStepper->slider = windowOperationMarginSlider;
  windowOperationMarginStepper->setSuffix(QStringLiteral(" ") + advancedText(texts::kAdvancedPointsUnit));
  SettingBinding::bindValue(windowOperationMarginStepper, store, Setting::WindowOperationMargin);
  SettingBinding::bindEnabled(windowOperationMarginStepper, store, Setting::FlagWindowOperationMargin);
  checkWindowOperationMarginExcludingMaximize =
      new QCheckBox(advancedText(texts::kAdvancedMarginExcludingMaximize), spacing);
  SettingBinding::bindChecked(checkWindowOperationMarginExcludingMaximize, store,
                              Setting::FlagWindowOperationMarginExcludingMaximize);
  SettingBinding::bindEnabled(checkWindowOperationMarginExcludingMaximize, store, Setting::FlagWindowOperationMargin);
  checkWindowOperationMarginExcludingOnlyMovement =
      new QCheckBox(advancedText(texts::kAdvancedMarginExcludingMovement), spacing);
  SettingBinding::bindChecked(checkWindowOperationMarginExcludingOnlyMovement, store,
                              Setting::FlagWindowOperationMarginExcludingOnlyMovement);
  SettingBinding::bindEnabled(checkWindowOperationMarginExcludingOnlyMovement, store,
                              Setting::FlagWindowOperationMargin);
  checkWindowOperationPadding = new QCheckBox(advancedText(texts::kAdvancedPadding), spacing);
  checkWindowOperationPadding->setObjectName("checkWindowOperationPadding");
  SettingBinding::bindChecked(checkWindowOperationPadding, store, Setting::FlagWindowOperationPadding);
  windowOperationPaddingSlider = new PSlider(spacing);
  windowOperationPaddingSlider->setObjectName("windowOperationPaddingSlider");
  windowOperationPaddingSlider->setOrientation(Qt::Horizontal);
  windowOperationPaddingSlider->setDecimals(0);
  SettingBinding::bindValue(windowOperationPaddingSlider, store, Setting::WindowOperationPadding);
  SettingBinding::bindEnabled(windowOperationPaddingSlider, store, Setting::FlagWindowOperationPadding);
  windowOperationPaddingStepper = new PStepper(spacing);
  windowOperationPaddingStepper->setObjectName("windowOperationPaddingStepper");
  windowOperationPaddingStepper->setDecimals(0);
  windowOperationPaddingStepper->setDefaultIncrement(1);
  windowOperationPaddingStepper->slider = windowOperationPaddingSlider;
  windowOperationPaddingStepper->setSuffix(QStringLiteral(" ") + advancedText(texts::kAdvancedPointsUnit));
  SettingBinding::bindValue(windowOperationPaddingStepper, store, Setting::WindowOperationPadding);
  SettingBinding::bindEnabled(windowOperationPaddingStepper, store, Setting::FlagWindowOperationPadding);
  spacingGrid->addWidget(checkWindowOperationMargin, 0, 0);
  spacingGrid->addWidget(windowOperationMarginSlider, 0, 1);
  spacingGrid->addWidget(windowOperationMarginStepper, 0, 2);
  spacingGrid->addWidget(checkWindowOperationMarginExcludingMaximize, 1, 0, 1, 3);
  spacingGrid->addWidget(checkWindowOperationMarginExcludingOnlyMovement, 2, 0, 1, 3);
  spacingGrid->addWidget(checkWindowOperationPadding, 3, 0);
  spacingGrid->addWidget(windowOperationPaddingSlider, 3, 1);
  spacingGrid->addWidget(windowOperationPaddingStepper, 3, 2);
  contentLayout()->insertWidget(contentLayout()->count() - 1, spacing);
}

// Stage Manager's strip.
void PWOAdvancedViewController::buildStageManagerStrip(platform::SettingsStore& store) {
  windowOperationStageManagerMarginView = new QFrame(this);
  windowOperationStageManagerMarginView->setObjectName("settingsGroup");
  auto* sm = new QGridLayout(windowOperationStageManagerMarginView);
  QWidget* smv = windowOperationStageManagerMarginView;
  checkWindowOperationStageManagerMargin = new QCheckBox(advancedText(texts::kStageManagerMargin), smv);
  checkWindowOperationStageManagerMargin->setObjectName("checkWindowOperationStageManagerMargin");
  SettingBinding::bindChecked(checkWindowOperationStageManagerMargin, store,
                              Setting::FlagWindowOperationStageManagerMargin);
  windowOperationStageManagerMarginPopUpButton = new QComboBox(smv);
  windowOperationStageManagerMarginPopUpButton->setObjectName("windowOperationStageManagerMarginPopUpButton");
  for (const auto& [label, tag] :
       {std::pair{texts::kStageManagerNarrow, 0}, std::pair{texts::kStageManagerNormal, 1},
        std::pair{texts::kStageManagerWide, 2}, std::pair{texts::kStageManager1Icon, 11},
        std::pair{texts::kStageManager2Icons, 12}, std::pair{texts::kStageManagerCustom, 10}})
    windowOperationStageManagerMarginPopUpButton->addItem(advancedText(label), tag);
  bindTagPopUp(windowOperationStageManagerMarginPopUpButton, store, Setting::TagWindowOperationStageManagerMargin);
  SettingBinding::bindEnabled(windowOperationStageManagerMarginPopUpButton, store,
                              Setting::FlagWindowOperationStageManagerMargin);
  windowOperationStageManagerMarginWidthStepper = new PWOStageManagerMarginStepper(smv);
  SettingBinding::bindValue(windowOperationStageManagerMarginWidthStepper, store,
                            Setting::WindowOperationStageManagerMarginWidth);
  // The width counts only for the custom type.
  SettingBinding::bindEnabled(windowOperationStageManagerMarginWidthStepper, store,
                              Setting::TagWindowOperationStageManagerMargin,
                              std::make_shared<TagIsOneValueTransformer>(std::vector<double>{10}, false));
  windowOperationStageManagerMarginWidthUnitPopUpButton = new QComboBox(smv);
  windowOperationStageManagerMarginWidthUnitPopUpButton->setObjectName(
      "windowOperationStageManagerMarginWidthUnitPopUpButton");
  windowOperationStageManagerMarginWidthUnitPopUpButton->addItem(advancedText(texts::kStageManagerUnit0), 0);
  windowOperationStageManagerMarginWidthUnitPopUpButton->addItem(advancedText(texts::kStageManagerUnit1), 1);
  SettingBinding::bindEnabled(windowOperationStageManagerMarginWidthUnitPopUpButton, store,
                              Setting::TagWindowOperationStageManagerMargin,
                              std::make_shared<TagIsOneValueTransformer>(std::vector<double>{10}, false));
  windowOperationStageManagerMarginWidthStepper->unitPopUpButton =
      windowOperationStageManagerMarginWidthUnitPopUpButton;
  windowOperationStageManagerMarginWidthStepper->changeUnit = [this](int unit) {
    changeStageManagerMarginWidthUnit(unit);
  };
  connect(windowOperationStageManagerMarginWidthUnitPopUpButton, &QComboBox::activated, this, [this](int index) {
    changeStageManagerMarginWidthUnit(windowOperationStageManagerMarginWidthUnitPopUpButton->itemData(index).toInt());
  });
  checkWindowOperationStageManagerMarginNot = new QCheckBox(advancedText(texts::kStageManagerMarginNot), smv);
  SettingBinding::bindChecked(checkWindowOperationStageManagerMarginNot, store,
                              Setting::FlagWindowOperationStageManagerMarginNot);
  checkWindowOperationStageManagerMarginFixCenter =
      new QCheckBox(advancedText(texts::kStageManagerMarginFixCenter), smv);
  SettingBinding::bindChecked(checkWindowOperationStageManagerMarginFixCenter, store,
                              Setting::FlagWindowOperationStageManagerMarginFixCenter);
  checkWindowOperationStageManagerMarginDisplay = new QCheckBox(advancedText(texts::kStageManagerMarginDisplay), smv);
  SettingBinding::bindChecked(checkWindowOperationStageManagerMarginDisplay, store,
                              Setting::FlagWindowOperationStageManagerMarginDisplay);
  stageManagerMarginDisplayListButton = new QPushButton(advancedText(texts::kStageManagerMarginDisplayList), smv);
  stageManagerMarginDisplayListButton->setObjectName("stageManagerMarginDisplayListButton");
  SettingBinding::bindEnabled(stageManagerMarginDisplayListButton, store,
                              Setting::FlagWindowOperationStageManagerMarginDisplay);
  connect(stageManagerMarginDisplayListButton, &QPushButton::clicked, this,
          [this] { sheetStageManagerMarginDisplayList(); });
  for (QWidget* w : std::initializer_list<QWidget*>{checkWindowOperationStageManagerMarginNot,
                                                    checkWindowOperationStageManagerMarginFixCenter,
                                                    checkWindowOperationStageManagerMarginDisplay})
    SettingBinding::bindEnabled(w, store, Setting::FlagWindowOperationStageManagerMargin);
  sm->addWidget(checkWindowOperationStageManagerMargin, 0, 0);
  sm->addWidget(windowOperationStageManagerMarginPopUpButton, 0, 1);
  windowOperationStageManagerMarginWidthSliderButton =
      windowOperationStageManagerMarginWidthStepper->makeSliderButton(smv);
  SettingBinding::bindEnabled(windowOperationStageManagerMarginWidthSliderButton, store,
                              Setting::TagWindowOperationStageManagerMargin,
                              std::make_shared<TagIsOneValueTransformer>(std::vector<double>{10}, false));
  auto* widthBox = new QHBoxLayout();
  widthBox->setSpacing(2);
  widthBox->addWidget(windowOperationStageManagerMarginWidthStepper);
  widthBox->addWidget(windowOperationStageManagerMarginWidthSliderButton);
  sm->addLayout(widthBox, 0, 2);
  sm->addWidget(windowOperationStageManagerMarginWidthUnitPopUpButton, 0, 3);
  sm->addWidget(checkWindowOperationStageManagerMarginNot, 1, 0, 1, 4);
  sm->addWidget(checkWindowOperationStageManagerMarginFixCenter, 2, 0, 1, 4);
  sm->addWidget(checkWindowOperationStageManagerMarginDisplay, 3, 0, 1, 2);
  sm->addWidget(stageManagerMarginDisplayListButton, 3, 2, 1, 2, Qt::AlignLeft);
  contentLayout()->insertWidget(contentLayout()->count() - 1, windowOperationStageManagerMarginView);
  // Only a desktop with Stage Manager has a strip to keep room for.
  if (!stageManagerOffered()) windowOperationStageManagerMarginView->hide();
}

// The preview and the restore command.
void PWOAdvancedViewController::buildPreviewAndRestore() {
  auto* bottom = new QHBoxLayout();
  windowOperationPreviewButton = new QPushButton(advancedText(texts::kAdvancedPreview), this);
  windowOperationPreviewButton->setObjectName("windowOperationPreviewButton");
  windowOperationPreviewButton->setCheckable(true);
  markPreviewButton(windowOperationPreviewButton);
  connect(windowOperationPreviewButton, &QPushButton::clicked, this, [this] { showWindowOperationPreview(true); });
  windowOperationPreviewPopUpButton = new QComboBox(this);
  windowOperationPreviewPopUpButton->setObjectName("windowOperationPreviewPopUpButton");
  for (const auto& [label, tag] :
       {std::pair{texts::kAdvancedPreviewMaximize, 1}, std::pair{texts::kAdvancedPreviewHalves, 2},
        std::pair{texts::kAdvancedPreviewQuarters, 3}, std::pair{texts::kAdvancedPreviewThirds, 4},
        std::pair{texts::kAdvancedPreviewSixths, 5}})
    windowOperationPreviewPopUpButton->addItem(advancedText(label), tag);
  windowOperationPreviewPopUpButton->setToolTip(advancedText(texts::kAdvancedPreviewLayout));
  connect(windowOperationPreviewPopUpButton, &QComboBox::currentIndexChanged, this,
          [this] { setWindowOperationPreviewTag(windowOperationPreviewPopUpButton->currentData().toInt()); });
  restoreButton = new QPushButton(advancedText(texts::kRestoreDefaults), this);
  restoreButton->setObjectName("windowOperationAdvancedRestoreButton");
  connect(restoreButton, &QPushButton::clicked, this, [this] { restoreDefaults(); });
  bottom->addWidget(windowOperationPreviewButton);
  bottom->addWidget(windowOperationPreviewPopUpButton);
  bottom->addStretch(1);
  bottom->addWidget(restoreButton);
  contentLayout()->insertLayout(contentLayout()->count() - 1, bottom);
}

// What the page mirrors, for the diagram, its labels and the preview.
void PWOAdvancedViewController::bindMirrors() {
  auto number = [](const PlistValue& v) { return static_cast<double>(static_cast<float>(v.toDouble())); };
  bindMirror(settingName(Setting::WindowOperationLeftRightValue), [this, number](const PlistValue& v) {
    inputs_.leftRight = number(v);
    windowOperationAdjustSizeView->setLeftRightValue(inputs_.leftRight);
    windowOperationLeftRightTextField->setText(advancedPercent(inputs_.leftRight));
  });
  bindMirror(settingName(Setting::WindowOperationTopBottomValue), [this, number](const PlistValue& v) {
    inputs_.topBottom = number(v);
    windowOperationAdjustSizeView->setTopBottomValue(inputs_.topBottom);
    windowOperationTopBottomTextField->setText(advancedPercent(inputs_.topBottom));
  });
  bindMirror(settingName(Setting::WindowOperationThirdLeftValue), [this, number](const PlistValue& v) {
    inputs_.thirdLeft = number(v);
    windowOperationAdjustSizeView->setThirdLeftValue(inputs_.thirdLeft);
    windowOperationThirdLeftTextField->setText(advancedPercent(inputs_.thirdLeft));
    updateThirdCenter();
  });
  bindMirror(settingName(Setting::WindowOperationThirdRightValue), [this, number](const PlistValue& v) {
    inputs_.thirdRight = number(v);
    windowOperationAdjustSizeView->setThirdRightValue(inputs_.thirdRight);
    windowOperationThirdRightTextField->setText(advancedPercent(inputs_.thirdRight));
    updateThirdCenter();
  });
  bindMirror(settingName(Setting::FlagWindowOperationMargin),
             [this](const PlistValue& v) { inputs_.margin = v.toBool(); });
  bindMirror(settingName(Setting::FlagWindowOperationMarginExcludingMaximize),
             [this](const PlistValue& v) { inputs_.marginExcludingMaximize = v.toBool(); });
  bindMirror(settingName(Setting::WindowOperationMargin),
             [this](const PlistValue& v) { inputs_.marginValue = v.toDouble(); });
  bindMirror(settingName(Setting::FlagWindowOperationPadding),
             [this](const PlistValue& v) { inputs_.padding = v.toBool(); });
  bindMirror(settingName(Setting::WindowOperationPadding),
             [this](const PlistValue& v) { inputs_.paddingValue = v.toDouble(); });
  bindMirror(settingName(Setting::FlagWindowOperationStageManagerMargin),
             [this](const PlistValue& v) { smMargin_ = v.toBool(); });
  bindMirror(settingName(Setting::FlagWindowOperationStageManagerMarginNot),
             [this](const PlistValue& v) { smNot_ = v.toBool(); });
  bindMirror(settingName(Setting::TagWindowOperationStageManagerMargin),
             [this](const PlistValue& v) { smType_ = static_cast<int>(v.toInt()); });
  bindMirror(settingName(Setting::WindowOperationStageManagerMarginWidth),
             [this](const PlistValue& v) { smWidth_ = v.toDouble(); });
  bindMirror(settingName(Setting::TagWindowOperationStageManagerMarginWidth), [this](const PlistValue& v) {
    smUnit_ = static_cast<int>(v.toInt());
    updateStageManagerMarginWidthParameters();
  });
  bindMirror(settingName(Setting::FlagWindowOperationStageManagerMarginDisplay),
             [this](const PlistValue& v) { smPerDisplay_ = v.toBool(); });
  bindMirror(settingName(Setting::WindowOperationStageManagerMarginDisplayList), [this](const PlistValue& v) {
    smList_ = v.kind() == PlistValue::Kind::Array ? v.toArray() : platform::PlistArray{};
  });
}

PWOAdvancedViewController::~PWOAdvancedViewController() = default;

void PWOAdvancedViewController::bindMirror(const std::string& key, std::function<void(const PlistValue&)> follow) {
  // A binding of its own per key: it shows the stored value at once and follows every change.
  auto* holder = new QObject(this);
  new SettingBinding(holder, pUDC(), SettingKey::named(key), [this, follow](const PlistValue& v) {
    follow(v);
    settingChanged();
  });
}

void PWOAdvancedViewController::settingChanged() {
  if (windowOperationPreviewButton && windowOperationPreviewButton->isChecked()) showWindowOperationPreview(false);
}

void PWOAdvancedViewController::updateThirdCenter() {
  windowOperationThirdCenterValue->setText(advancedPercent(thirdCenterValue()));
}

void PWOAdvancedViewController::updateStageManagerMarginWidthParameters() {
  const int unit = smUnit_ == 1 ? 1 : 0;
  // Showing the store's width in its unit is no edit: nothing may be written back.
  const QSignalBlocker quiet(windowOperationStageManagerMarginWidthStepper);
  windowOperationStageManagerMarginWidthStepper->setUnitTag(unit);
  const int index = windowOperationStageManagerMarginWidthUnitPopUpButton->findData(unit);
  if (index >= 0) windowOperationStageManagerMarginWidthUnitPopUpButton->setCurrentIndex(index);
  // The field shows the stored width in its new unit.
  windowOperationStageManagerMarginWidthStepper->setValue(
      pUDC().value("WindowOperationStageManagerMarginWidth").toDouble());
}

void PWOAdvancedViewController::setWindowOperationAdjustSizeTag(int tag) {
  if (tag == adjustSizeTag_) return;
  adjustSizeTag_ = tag;
  windowOperationAdjustSizeView->setSelectedTag(tag);
  windowOperationAdjustSizeTextField->setText(tag > 1 ? windowOperationAdjustSizeMatrix->currentText() : QString());
}

void PWOAdvancedViewController::setWindowOperationPreviewTag(int tag) {
  if (tag == previewTag_) return;
  previewTag_ = tag;
  settingChanged();
}

std::vector<OperationPreviewPanel> PWOAdvancedViewController::previewLayout() const {
  OperationPreviewInputs in = inputs_;
  const QWidget* w = window();
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect f = screen->geometry(), v = screen->availableGeometry();
    in.screenFrame = platform::Rect(f.x(), f.y(), f.width(), f.height());
    in.visibleFrame = platform::Rect(v.x(), v.y(), v.width(), v.height());
  }
  // The Stage Manager band, as Zentile's settings object computes it.
  settings::StageManagerSystemState system;
  if (platform::backend().dock) {
    platform::Dock& dock = platform::dock();
    system.enabled = dock.stageManagerEnabled();
    system.stripHidden = dock.stageManagerStripHidden();
    system.dockOnLeft = dock.orientation() == platform::DockOrientation::Left;
  }
  if (system.enabled && smMargin_ && !(system.stripHidden && smNot_)) {
    settings::StageManagerMarginSettings s;
    s.margin = true;
    s.perDisplay = smPerDisplay_;
    s.type = smType_;
    s.widthType = smUnit_;
    s.width = static_cast<float>(smWidth_);
    in.stageManagerInset = settings::stageManagerMarginFor(s, settings::stageManagerMarginTableFromList(smList_),
                                                           in.screenFrame.size, system);
  }
  return operationPreviewPanels(previewTag_, in);
}

void PWOAdvancedViewController::showWindowOperationPreview(bool byButton) {
  if (!windowOperationPreviewButton->isChecked()) {
    if (preview_) preview_->close(!byButton);
    return;
  }
  if (!preview_) {
    preview_ = std::make_unique<WindowOperationPreviewPanels>(window());
    connect(preview_.get(), &WindowOperationPreviewPanels::closedByNotice, this,
            [this] { windowOperationPreviewButton->setChecked(false); });
  }
  preview_->show(previewLayout());
}

void PWOAdvancedViewController::closeWindowOperationPreview() {
  if (preview_) preview_->close(true);
  if (windowOperationPreviewButton->isChecked()) windowOperationPreviewButton->setChecked(false);
}

void PWOAdvancedViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  logControlPlaces("advanced", {checkWindowOperationMargin, checkWindowOperationPadding});
  // Where the diagram's half line is, once the window has laid the page out.
  QPointer<PWOAdvancedViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    PWindowOperationAdjustSizeView* v = alive->windowOperationAdjustSizeView;
    const platform::Rect r = v->innerRect();
    const QPointF line = v->qtPoint(platform::Point{v->lines().leftRight, r.origin.y + r.size.height / 2});
    const QPoint at = v->mapTo(v->window(), line.toPoint());
    qCDebug(lcPreferences).nospace() << "advanced left/right line in window at " << at.x() << " " << at.y() << " width "
                                     << r.size.width;
    const QPoint button =
        alive->windowOperationPreviewButton->mapTo(v->window(), alive->windowOperationPreviewButton->rect().center());
    qCDebug(lcPreferences).nospace() << "advanced windowOperationPreviewButton in window at " << button.x() << " "
                                     << button.y();
  });
}

void PWOAdvancedViewController::hideEvent(QHideEvent* event) {
  closeWindowOperationPreview();
  PViewController::hideEvent(event);
}

void PWOAdvancedViewController::restoreDefaults() {
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kAdvancedRestoreAlert);
  alert.buttons = {core::localizedString(texts::kRestoreDefaults), core::localizedString(texts::kCancel)};
  alert.escapeButton = 1;
  AppDelegate* app = AppDelegate::shared();
  if (!app || app->runModalAlert(alert).button != platform::kAlertFirstButtonReturn) return;
  for (const char* key :
       {settingName(Setting::WindowOperationLeftRightValue), settingName(Setting::WindowOperationTopBottomValue),
        settingName(Setting::WindowOperationThirdLeftValue), settingName(Setting::WindowOperationThirdRightValue),
        settingName(Setting::FlagWindowOperationMargin), settingName(Setting::WindowOperationMargin),
        settingName(Setting::FlagWindowOperationMarginExcludingMaximize),
        settingName(Setting::FlagWindowOperationMarginExcludingOnlyMovement),
        settingName(Setting::FlagWindowOperationPadding), settingName(Setting::WindowOperationPadding),
        settingName(Setting::FlagWindowOperationStageManagerMargin),
        settingName(Setting::TagWindowOperationStageManagerMargin),
        settingName(Setting::FlagWindowOperationStageManagerMarginDisplay),
        settingName(Setting::FlagWindowOperationStageManagerMarginFixCenter),
        settingName(Setting::FlagWindowOperationStageManagerMarginNot)})
    pUDC().remove(key);
  pUDC().synchronize();
}

void PWOAdvancedViewController::changeStageManagerMarginWidthUnit(int unit) {
  if (unit == smUnit_) return;
  const QWidget* w = window();
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const double screenWidth = screen ? screen->geometry().width() : 0;
  // Without a screen there is nothing to convert against: the width stays as it is.
  double width = smWidth_;
  if (screenWidth > 0) {
    const double points = smUnit_ == 1 ? smWidth_ * screenWidth / 100 : smWidth_;
    width = unit == 1 ? points * 100 / screenWidth : points;
  }
  width = std::clamp(width, 0.0, PWOStageManagerMarginStepper::maximumForUnit(unit));
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto u = defaults.find(settingName(Setting::TagWindowOperationStageManagerMarginWidth));
  if (u != defaults.end() && u->second.toInt() == unit) pUDC().remove("TagWindowOperationStageManagerMarginWidth");
  else pUDC().set("TagWindowOperationStageManagerMarginWidth", PlistValue::integer32(unit));
  storeStageManagerMarginWidth(pUDC(), width, unit);
}

QString PWOAdvancedViewController::unlistedDisplayDescription() const {
  if (smType_ != 10) {
    const int index = windowOperationStageManagerMarginPopUpButton->findData(smType_);
    return index >= 0 ? windowOperationStageManagerMarginPopUpButton->itemText(index) : QString();
  }
  const auto value = PWOStageManagerMarginStepper::stringForValue(smWidth_, smUnit_);
  const int unitIndex = windowOperationStageManagerMarginWidthUnitPopUpButton->findData(smUnit_);
  if (!value || unitIndex < 0) return QString();
  return *value + " " + windowOperationStageManagerMarginWidthUnitPopUpButton->itemText(unitIndex);
}

PWOStageManagerMarginDisplayListViewController* PWOAdvancedViewController::sheetStageManagerMarginDisplayList() {
  auto* sheet = new PWOStageManagerMarginDisplayListViewController();
  sheet->unlistedDisplayTextField->setText(unlistedDisplayDescription());
  sheet->beginSheet(window());
  return sheet;
}

}  // namespace preferences
