// wl_alternative_hot_key.cpp: see wl_alternative_hot_key.h.
#include "preferences/window_list/wl_alternative_hot_key.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/localization.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "settings/localized_format.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString alternativeText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

PWLAlternativeHotKeyViewController::PWLAlternativeHotKeyViewController(int altType, QWidget* parent)
    : PShortCutViewController("PWLAlternativeHotKeyViewController", QString(), parent), altType_(altType) {
  auto& store = pUDC();
  const std::string n = std::to_string(altType);
  const std::string alt = "WindowListAlt" + n;
  // A popover's content: no page header.
  if (titleTextField && titleTextField->parentWidget()) titleTextField->parentWidget()->hide();

  auto* hotKey = new QWidget(this);
  auto* grid = new QGridLayout(hotKey);
  grid->setContentsMargins(12, 8, 12, 8);
  windowListAltHotKey = new ui::ShortcutRecorder(hotKey);
  windowListAltHotKey->setObjectName("windowListAltHotKey");
  windowListAltHotKey->setIdentifier("Zentile.hotkey.windowListAlt" + n);
  windowListAltHotKey->setSettingsKey("windowListAlt" + n + "HotKey");
  windowListAltHotKey->setEnableKey("Flag" + alt + "ShortCut");
  windowListAltHotKey->setAllowedModifierFlags(platform::kModifierShortcutMask);
  windowListAltHotKey->setMinimumWidth(160);
  checkWindowListAltShortCut = makeShortCutCheckBox(
      windowListAltHotKey, alternativeText(texts::kWLAltShortCut) + QString::number(altType), hotKey);
  checkWindowListAltShortCut->setObjectName("checkWindowListAltShortCut");
  grid->addWidget(checkWindowListAltShortCut, 0, 0);
  grid->addWidget(windowListAltHotKey, 0, 1);

  checkWindowListAltKeep = new QCheckBox(alternativeText(texts::kWLBasicKeep), hotKey);
  checkWindowListAltKeep->setObjectName("checkWindowListAltKeep");
  SettingBinding::bindChecked(checkWindowListAltKeep, store, "Flag" + alt + "Keep",
                              std::make_shared<NegateBooleanTransformer>());
  grid->addWidget(checkWindowListAltKeep, 1, 0, 1, 3);
  checkWindowListAltDelay = new QCheckBox(alternativeText(texts::kWLBasicDelay), hotKey);
  checkWindowListAltDelay->setObjectName("checkWindowListAltDelay");
  SettingBinding::bindChecked(checkWindowListAltDelay, store, "Flag" + alt + "Delay");
  grid->addWidget(checkWindowListAltDelay, 2, 0);
  windowListAltDelayStepper = new PStepper(hotKey);
  windowListAltDelayStepper->setObjectName("windowListAltDelayStepper");
  windowListAltDelayStepper->setRange(0, 5);
  windowListAltDelayStepper->setDecimals(2);
  windowListAltDelayStepper->setDefaultIncrement(0.1);
  windowListAltDelayStepper->unit = alternativeText(texts::kSeconds);
  windowListAltDelayStepper->recordKey = "Record" + alt + "Delay";
  windowListAltDelayStepper->setSuffix(QStringLiteral(" ") + windowListAltDelayStepper->unit);
  SettingBinding::bindValue(windowListAltDelayStepper, store, alt + "Delay");
  grid->addWidget(windowListAltDelayStepper, 2, 1, Qt::AlignLeft);

  checkWindowListAltSelectItem = new QCheckBox(alternativeText(texts::kWLAltSelectItem), hotKey);
  checkWindowListAltSelectItem->setObjectName("checkWindowListAltSelectItem");
  SettingBinding::bindChecked(checkWindowListAltSelectItem, store, "Flag" + alt + "SelectItem");
  grid->addWidget(checkWindowListAltSelectItem, 3, 0);
  windowListAltSelectItemPopUpButton = new QComboBox(hotKey);
  windowListAltSelectItemPopUpButton->setObjectName("windowListAltSelectItemPopUpButton");
  for (int mode = 1; mode <= 4; ++mode)
    windowListAltSelectItemPopUpButton->addItem(alternativeText(texts::kWLSelectItemModes[mode - 1]), mode);
  bindTagPopUp(windowListAltSelectItemPopUpButton, store, "Tag" + alt + "SelectItem");
  SettingBinding::bindEnabled(windowListAltSelectItemPopUpButton, store, "Flag" + alt + "SelectItem");
  grid->addWidget(windowListAltSelectItemPopUpButton, 3, 1, Qt::AlignLeft);
  auto* previous = new POpenSettingButton(alternativeText(texts::kWLBasicPreviousWindowSetting), hotKey);
  previous->mainName = "PSwitchWindowViewController";
  previous->subName = "PSWPreviousWindowViewController";
  windowListAltSelectItemPreviousWindowSettingButton = previous;
  windowListAltSelectItemPreviousWindowSettingButton->setObjectName(
      "windowListAltSelectItemPreviousWindowSettingButton");
  SettingBinding::bindEnabled(previous, store, "Flag" + alt + "SelectItem");
  {
    // Shown only for the previous-window selection.
    QPointer<QPushButton> button(previous);
    const auto hidden = std::make_shared<TagIsOneValueTransformer>(std::vector<double>{4}, true);
    bindings_.push_back(store.bind("values.Tag" + alt + "SelectItem", [button, hidden](const PlistValue& v) {
      const auto h = hidden->transformedValue(v);
      if (button && h) button->setHidden(h->toBool());
    }));
  }
  grid->addWidget(previous, 4, 1, Qt::AlignLeft);

  checkWindowListAltListConditions = new QCheckBox(alternativeText(texts::kWLAltListConditions), hotKey);
  checkWindowListAltListConditions->setObjectName("checkWindowListAltListConditions");
  SettingBinding::bindChecked(checkWindowListAltListConditions, store, "Flag" + alt + "ListConditions");
  grid->addWidget(checkWindowListAltListConditions, 5, 0, 1, 3);
  windowListAltListConditions = new WLConditionsEditor(altType, hotKey);
  windowListAltListConditions->followSwitch("Flag" + alt + "ListConditions");
  auto* indented = new QVBoxLayout;
  indented->setContentsMargins(20, 0, 0, 0);
  indented->addWidget(windowListAltListConditions);
  grid->addLayout(indented, 6, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, hotKey);
  contentLayout()->setContentsMargins(8, 8, 8, 8);
  // The popover shows it whole, without scrolling.
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMinimumSize(scrollView->widget()->sizeHint());

  // The switch, the record, keep and delay, in this order: the chain completes once all four came.
  QPointer<PWLAlternativeHotKeyViewController> alive(this);
  const auto mirror = [this, &store, alive](const std::string& key, auto assign) {
    bindings_.push_back(store.bind("values." + key, [alive, assign](const PlistValue& v) {
      if (alive) assign(*alive, v);
    }));
  };
  mirror("Flag" + alt + "ShortCut", [](PWLAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.shortCut == v.toBool()) return;
    p.inputs_.shortCut = v.toBool();
    p.updateKeepDelay();
  });
  mirror("windowListAlt" + n + "HotKey", [](PWLAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.hotKey == v.toDictionary()) return;
    p.inputs_.hotKey = v.toDictionary();
    p.updateKeepDelay();
  });
  mirror("Flag" + alt + "Keep", [](PWLAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.keep == v.toBool()) return;
    p.inputs_.keep = v.toBool();
    p.updateKeepDelay();
  });
  mirror("Flag" + alt + "Delay", [](PWLAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.delay == v.toBool()) return;
    p.inputs_.delay = v.toBool();
    p.updateKeepDelay();
  });

  initializeShortcutRecorder(windowListAltHotKey);
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (name == "ZentilePreferences.applicationWillResignActive" ||
        name == "ZentilePreferences.preferencesWindowDidResignKey")
      leaveWindow();
  });
}

void PWLAlternativeHotKeyViewController::updateKeepDelay() {
  const std::string turnOn =
      settings::localizedFormat(texts::kTurnOnFormat, {checkWindowListAltKeep->text().toStdString()});
  state_ = keepDelayState(inputs_, core::localizedString(texts::kHotKeyKeepTooltip), turnOn);
  if (state_.keepEnable) {
    checkWindowListAltKeep->setEnabled(*state_.keepEnable);
    checkWindowListAltKeep->setToolTip(QString::fromStdString(state_.keepTooltip));
  }
  if (state_.delay1Enable) {
    checkWindowListAltDelay->setEnabled(*state_.delay1Enable);
    checkWindowListAltDelay->setToolTip(QString::fromStdString(state_.delayTooltip));
  }
  if (state_.delay2Enable) windowListAltDelayStepper->setEnabled(*state_.delay2Enable);
}

std::optional<bool> PWLAlternativeHotKeyViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                                  std::int32_t keyCode,
                                                                                  platform::ModifierFlags flags) {
  if (&recorder != windowListAltHotKey) return true;
  return overlayHotKeyCanRecord(keyCode, flags);
}

void PWLAlternativeHotKeyViewController::leaveWindow() {
  if (!windowListAltHotKey->hasFocus() && !windowListAltHotKey->isRecording()) return;
  // The keyboard leaves the recorder, and a recording in progress with it.
  if (windowListAltHotKey->isRecording()) windowListAltHotKey->endRecording();
  windowListAltHotKey->clearFocus();
}

}  // namespace preferences
