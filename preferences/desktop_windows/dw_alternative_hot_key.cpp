// dw_alternative_hot_key.cpp: see dw_alternative_hot_key.h.
#include "preferences/desktop_windows/dw_alternative_hot_key.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/localization.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "settings/localized_format.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString dwAltText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

const std::vector<std::string>& dwWindowFilterKeys() {
  static const std::vector<std::string> keys = {"OnlyActiveAppWindow",         "OnlyNormalWindow",
                                                "ExcludeChildWindow",          "ExcludeMinimizedOrHiddenWindow",
                                                "ExcludeWindowOnOtherDisplay", "OnlyWindowOnCenterStage"};
  return keys;
}

bool dwStageManagerFilterOffered() { return stageManagerOffered(); }

PDWAlternativeHotKeyViewController::PDWAlternativeHotKeyViewController(int altType, QWidget* parent)
    : PShortCutViewController("PDWAlternativeHotKeyViewController", QString(), parent), altType_(altType) {
  auto& store = pUDC();
  const std::string n = std::to_string(altType);
  const std::string alt = "HotKeyCycleWindowsAlt" + n;
  // A popover's content: no page header.
  if (titleTextField && titleTextField->parentWidget()) titleTextField->parentWidget()->hide();

  auto* hotKey = new QWidget(this);
  auto* grid = new QGridLayout(hotKey);
  grid->setContentsMargins(12, 8, 12, 8);
  hotKeyCycleWindowsAltHotKey = new ui::ShortcutRecorder(hotKey);
  hotKeyCycleWindowsAltHotKey->setObjectName("hotKeyCycleWindowsAltHotKey");
  hotKeyCycleWindowsAltHotKey->setIdentifier("Zentile.hotkey.hotKeyCycleWindowsAlt" + n);
  hotKeyCycleWindowsAltHotKey->setSettingsKey("hotKeyCycleWindowsAlt" + n + "HotKey");
  hotKeyCycleWindowsAltHotKey->setEnableKey("Flag" + alt + "ShortCut");
  hotKeyCycleWindowsAltHotKey->setAllowedModifierFlags(platform::kModifierShortcutMask);
  hotKeyCycleWindowsAltHotKey->setMinimumWidth(160);
  checkHotKeyCycleWindowsAltShortCut = makeShortCutCheckBox(
      hotKeyCycleWindowsAltHotKey, dwAltText(texts::kDWAltShortCut) + QString::number(altType), hotKey);
  checkHotKeyCycleWindowsAltShortCut->setObjectName("checkHotKeyCycleWindowsAltShortCut");
  grid->addWidget(checkHotKeyCycleWindowsAltShortCut, 0, 0);
  grid->addWidget(hotKeyCycleWindowsAltHotKey, 0, 1);

  // The keep box shows on while the grid closes at the release, that is while Keep is off.
  checkHotKeyCycleWindowsAltKeep = new QCheckBox(dwAltText(texts::kDWBasicKeep), hotKey);
  checkHotKeyCycleWindowsAltKeep->setObjectName("checkHotKeyCycleWindowsAltKeep");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsAltKeep, store, "Flag" + alt + "Keep",
                              std::make_shared<NegateBooleanTransformer>());
  grid->addWidget(checkHotKeyCycleWindowsAltKeep, 1, 0, 1, 3);
  checkHotKeyCycleWindowsAltDelay = new QCheckBox(dwAltText(texts::kDWBasicDelay), hotKey);
  checkHotKeyCycleWindowsAltDelay->setObjectName("checkHotKeyCycleWindowsAltDelay");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsAltDelay, store, "Flag" + alt + "Delay");
  grid->addWidget(checkHotKeyCycleWindowsAltDelay, 2, 0);
  hotKeyCycleWindowsAltDelayStepper = new PStepper(hotKey);
  hotKeyCycleWindowsAltDelayStepper->setObjectName("hotKeyCycleWindowsAltDelayStepper");
  hotKeyCycleWindowsAltDelayStepper->setRange(0, 5);
  hotKeyCycleWindowsAltDelayStepper->setDecimals(2);
  hotKeyCycleWindowsAltDelayStepper->setDefaultIncrement(0.1);
  hotKeyCycleWindowsAltDelayStepper->unit = dwAltText(texts::kSeconds);
  hotKeyCycleWindowsAltDelayStepper->recordKey = "Record" + alt + "Delay";
  hotKeyCycleWindowsAltDelayStepper->setSuffix(QStringLiteral(" ") + hotKeyCycleWindowsAltDelayStepper->unit);
  SettingBinding::bindValue(hotKeyCycleWindowsAltDelayStepper, store, alt + "Delay");
  grid->addWidget(hotKeyCycleWindowsAltDelayStepper, 2, 1, Qt::AlignLeft);

  checkHotKeyCycleWindowsAltSelectItem = new QCheckBox(dwAltText(texts::kDWAltSelectItem), hotKey);
  checkHotKeyCycleWindowsAltSelectItem->setObjectName("checkHotKeyCycleWindowsAltSelectItem");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsAltSelectItem, store, "Flag" + alt + "SelectItem");
  grid->addWidget(checkHotKeyCycleWindowsAltSelectItem, 3, 0);
  hotKeyCycleWindowsAltSelectItemPopUpButton = new QComboBox(hotKey);
  hotKeyCycleWindowsAltSelectItemPopUpButton->setObjectName("hotKeyCycleWindowsAltSelectItemPopUpButton");
  // The grid's own selection tags: 0 the first, 1 the second, 2 the active, 3 the one after it.
  const core::TextKey* items[] = {&texts::kDWSelectItemFirst, &texts::kDWSelectItemSecond, &texts::kDWSelectItemActive,
                                  &texts::kDWSelectItemNext};
  for (int tag = 0; tag < 4; ++tag) hotKeyCycleWindowsAltSelectItemPopUpButton->addItem(dwAltText(*items[tag]), tag);
  bindTagPopUp(hotKeyCycleWindowsAltSelectItemPopUpButton, store, "Tag" + alt + "SelectItem");
  SettingBinding::bindEnabled(hotKeyCycleWindowsAltSelectItemPopUpButton, store, "Flag" + alt + "SelectItem");
  grid->addWidget(hotKeyCycleWindowsAltSelectItemPopUpButton, 3, 1, Qt::AlignLeft);

  checkHotKeyCycleWindowsAltExclusion = new QCheckBox(dwAltText(texts::kDWAltExclusion), hotKey);
  checkHotKeyCycleWindowsAltExclusion->setObjectName("checkHotKeyCycleWindowsAltExclusion");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsAltExclusion, store, "Flag" + alt + "Exclusion");
  grid->addWidget(checkHotKeyCycleWindowsAltExclusion, 4, 0, 1, 3);
  const core::TextKey* filterTitles[] = {
      &texts::kDWOnlyActiveAppWindow,         &texts::kDWOnlyNormalWindow,
      &texts::kDWExcludeChildWindow,          &texts::kDWExcludeMinimizedOrHiddenWindow,
      &texts::kDWExcludeWindowOnOtherDisplay, &texts::kDWOnlyWindowOnCenterStage};
  auto* filters = new QVBoxLayout;
  filters->setContentsMargins(20, 0, 0, 0);
  const std::vector<std::string>& filterKeys = dwWindowFilterKeys();
  for (std::size_t i = 0; i < filterKeys.size(); ++i) {
    const bool centerStage = i + 1 == filterKeys.size();
    if (centerStage && !dwStageManagerFilterOffered()) break;
    auto* box = new QCheckBox(dwAltText(*filterTitles[i]), hotKey);
    const std::string key = "Flag" + alt + filterKeys[i];
    box->setObjectName(QString::fromStdString("check" + alt + filterKeys[i]));
    SettingBinding::bindEnabled(box, store, "Flag" + alt + "Exclusion");
    SettingBinding::bindChecked(box, store, key);
    filterCheckBoxes.push_back(box);
    if (centerStage) checkHotKeyCycleWindowsAltOnlyWindowOnCenterStage = box;
    filters->addWidget(box);
  }
  grid->addLayout(filters, 5, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, hotKey);
  contentLayout()->setContentsMargins(8, 8, 8, 8);
  // The popover shows it whole, without scrolling.
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMinimumSize(scrollView->widget()->sizeHint());

  // The switch, the record, keep and delay, in this order: the chain completes once all four came.
  QPointer<PDWAlternativeHotKeyViewController> alive(this);
  const auto mirror = [this, &store, alive](const std::string& key, auto assign) {
    bindings_.push_back(store.bind("values." + key, [alive, assign](const PlistValue& v) {
      if (alive) assign(*alive, v);
    }));
  };
  mirror("Flag" + alt + "ShortCut", [](PDWAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.shortCut == v.toBool()) return;
    p.inputs_.shortCut = v.toBool();
    p.updateKeepDelay();
  });
  mirror("hotKeyCycleWindowsAlt" + n + "HotKey", [](PDWAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.hotKey == v.toDictionary()) return;
    p.inputs_.hotKey = v.toDictionary();
    p.updateKeepDelay();
  });
  mirror("Flag" + alt + "Keep", [](PDWAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.keep == v.toBool()) return;
    p.inputs_.keep = v.toBool();
    p.updateKeepDelay();
  });
  mirror("Flag" + alt + "Delay", [](PDWAlternativeHotKeyViewController& p, const PlistValue& v) {
    if (p.inputs_.delay == v.toBool()) return;
    p.inputs_.delay = v.toBool();
    p.updateKeepDelay();
  });

  initializeShortcutRecorder(hotKeyCycleWindowsAltHotKey);
  connect(AppDelegate::shared(), &AppDelegate::relayed, this, [this](const QString& name) {
    if (name == "ZentilePreferences.applicationWillResignActive" ||
        name == "ZentilePreferences.preferencesWindowDidResignKey")
      leaveWindow();
  });
}

void PDWAlternativeHotKeyViewController::updateKeepDelay() {
  const std::string turnOn =
      settings::localizedFormat(texts::kTurnOnFormat, {checkHotKeyCycleWindowsAltKeep->text().toStdString()});
  state_ = keepDelayState(inputs_, core::localizedString(texts::kHotKeyKeepTooltip), turnOn);
  if (state_.keepEnable) {
    checkHotKeyCycleWindowsAltKeep->setEnabled(*state_.keepEnable);
    checkHotKeyCycleWindowsAltKeep->setToolTip(QString::fromStdString(state_.keepTooltip));
  }
  if (state_.delay1Enable) {
    checkHotKeyCycleWindowsAltDelay->setEnabled(*state_.delay1Enable);
    checkHotKeyCycleWindowsAltDelay->setToolTip(QString::fromStdString(state_.delayTooltip));
  }
  if (state_.delay2Enable) hotKeyCycleWindowsAltDelayStepper->setEnabled(*state_.delay2Enable);
}

std::optional<bool> PDWAlternativeHotKeyViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                                  std::int32_t keyCode,
                                                                                  platform::ModifierFlags flags) {
  if (&recorder != hotKeyCycleWindowsAltHotKey) return true;
  return overlayHotKeyCanRecord(keyCode, flags);
}

void PDWAlternativeHotKeyViewController::leaveWindow() {
  if (!hotKeyCycleWindowsAltHotKey->hasFocus() && !hotKeyCycleWindowsAltHotKey->isRecording()) return;
  // The keyboard leaves the recorder, and a recording in progress with it.
  if (hotKeyCycleWindowsAltHotKey->isRecording()) hotKeyCycleWindowsAltHotKey->endRecording();
  hotKeyCycleWindowsAltHotKey->clearFocus();
}

}  // namespace preferences
