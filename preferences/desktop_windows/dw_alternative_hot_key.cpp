// dw_alternative_hot_key.cpp: see dw_alternative_hot_key.h.
#include "preferences/desktop_windows/dw_alternative_hot_key.h"

#include <QVBoxLayout>

#include "core/localization.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/window_list/wl_basic_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString dwAltText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

AlternativeHotKeyNames dwAlternativeNames() {
  AlternativeHotKeyNames names;
  names.className = "PDWAlternativeHotKeyViewController";
  names.prefix = "HotKeyCycleWindowsAlt";
  names.recorderName = "hotKeyCycleWindowsAlt";
  names.shortCutTitle = dwAltText(texts::kDWAltShortCut);
  names.keepTitle = dwAltText(texts::kDWBasicKeep);
  names.delayTitle = dwAltText(texts::kDWBasicDelay);
  names.selectItemTitle = dwAltText(texts::kDWAltSelectItem);
  // The grid's own selection tags: 0 the first, 1 the second, 2 the active, 3 the one after it.
  const core::TextKey* items[] = {&texts::kDWSelectItemFirst, &texts::kDWSelectItemSecond, &texts::kDWSelectItemActive,
                                  &texts::kDWSelectItemNext};
  for (int tag = 0; tag < 4; ++tag) names.selectItems.emplace_back(dwAltText(*items[tag]), tag);
  names.keepTooltip = texts::kHotKeyKeepTooltip;
  names.turnOnFormat = texts::kTurnOnFormat;
  return names;
}

}  // namespace

const std::vector<std::string>& dwWindowFilterKeys() {
  static const std::vector<std::string> keys = {"OnlyActiveAppWindow",         "OnlyNormalWindow",
                                                "ExcludeChildWindow",          "ExcludeMinimizedOrHiddenWindow",
                                                "ExcludeWindowOnOtherDisplay", "OnlyWindowOnCenterStage"};
  return keys;
}

bool dwStageManagerFilterOffered() { return stageManagerOffered(); }

PDWAlternativeHotKeyViewController::PDWAlternativeHotKeyViewController(int altType, QWidget* parent)
    : PAlternativeHotKeyViewController(dwAlternativeNames(), altType, parent) {
  auto& store = pUDC();
  const std::string& alt = this->alt();
  QWidget* hotKey = hotKeyView();
  checkHotKeyCycleWindowsAltShortCut = shortCutBox_;
  hotKeyCycleWindowsAltHotKey = recorder_;
  checkHotKeyCycleWindowsAltKeep = keepBox_;
  checkHotKeyCycleWindowsAltDelay = delayBox_;
  hotKeyCycleWindowsAltDelayStepper = delayStepper_;
  checkHotKeyCycleWindowsAltSelectItem = selectItemBox_;
  hotKeyCycleWindowsAltSelectItemPopUpButton = selectItemPopUp_;

  checkHotKeyCycleWindowsAltExclusion = new QCheckBox(dwAltText(texts::kDWAltExclusion), hotKey);
  checkHotKeyCycleWindowsAltExclusion->setObjectName("checkHotKeyCycleWindowsAltExclusion");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsAltExclusion, store,
                              SettingKey::named("Flag" + alt + "Exclusion"));
  grid()->addWidget(checkHotKeyCycleWindowsAltExclusion, firstOwnRow(), 0, 1, 3);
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
    SettingBinding::bindEnabled(box, store, SettingKey::named("Flag" + alt + "Exclusion"));
    SettingBinding::bindChecked(box, store, SettingKey::named(key));
    filterCheckBoxes.push_back(box);
    if (centerStage) checkHotKeyCycleWindowsAltOnlyWindowOnCenterStage = box;
    filters->addWidget(box);
  }
  grid()->addLayout(filters, firstOwnRow() + 1, 0, 1, 3);
  finish();
}

}  // namespace preferences
