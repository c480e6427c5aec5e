// wl_alternative_hot_key.cpp: see wl_alternative_hot_key.h.
#include "preferences/window_list/wl_alternative_hot_key.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/localization.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/window_list/wl_basic_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString alternativeText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

AlternativeHotKeyNames wlAlternativeNames() {
  AlternativeHotKeyNames names;
  names.className = "PWLAlternativeHotKeyViewController";
  names.prefix = "WindowListAlt";
  names.recorderName = "windowListAlt";
  names.shortCutTitle = alternativeText(texts::kWLAltShortCut);
  names.keepTitle = alternativeText(texts::kWLBasicKeep);
  names.delayTitle = alternativeText(texts::kWLBasicDelay);
  names.selectItemTitle = alternativeText(texts::kWLAltSelectItem);
  for (int mode = 1; mode <= 4; ++mode)
    names.selectItems.emplace_back(alternativeText(texts::kWLSelectItemModes[mode - 1]), mode);
  names.keepTooltip = texts::kHotKeyKeepTooltip;
  names.turnOnFormat = texts::kTurnOnFormat;
  return names;
}

}  // namespace

PWLAlternativeHotKeyViewController::PWLAlternativeHotKeyViewController(int altType, QWidget* parent)
    : PAlternativeHotKeyViewController(wlAlternativeNames(), altType, parent) {
  auto& store = pUDC();
  const std::string& alt = this->alt();
  QWidget* hotKey = hotKeyView();
  checkWindowListAltShortCut = shortCutBox_;
  windowListAltHotKey = recorder_;
  checkWindowListAltKeep = keepBox_;
  checkWindowListAltDelay = delayBox_;
  windowListAltDelayStepper = delayStepper_;
  checkWindowListAltSelectItem = selectItemBox_;
  windowListAltSelectItemPopUpButton = selectItemPopUp_;

  auto* previous = new POpenSettingButton(alternativeText(texts::kWLBasicPreviousWindowSetting), hotKey);
  previous->mainName = "PSwitchWindowViewController";
  previous->subName = "PSWPreviousWindowViewController";
  windowListAltSelectItemPreviousWindowSettingButton = previous;
  windowListAltSelectItemPreviousWindowSettingButton->setObjectName(
      "windowListAltSelectItemPreviousWindowSettingButton");
  SettingBinding::bindEnabled(previous, store, SettingKey::named("Flag" + alt + "SelectItem"));
  {
    // Shown only for the previous-window selection.
    QPointer<QPushButton> button(previous);
    const auto hidden = std::make_shared<TagIsOneValueTransformer>(std::vector<double>{4}, true);
    bindings_.push_back(store.bind("values.Tag" + alt + "SelectItem", [button, hidden](const PlistValue& v) {
      const auto h = hidden->transformedValue(v);
      if (button && h) button->setHidden(h->toBool());
    }));
  }
  grid()->addWidget(previous, firstOwnRow(), 1, Qt::AlignLeft);

  checkWindowListAltListConditions = new QCheckBox(alternativeText(texts::kWLAltListConditions), hotKey);
  checkWindowListAltListConditions->setObjectName("checkWindowListAltListConditions");
  SettingBinding::bindChecked(checkWindowListAltListConditions, store,
                              SettingKey::named("Flag" + alt + "ListConditions"));
  grid()->addWidget(checkWindowListAltListConditions, firstOwnRow() + 1, 0, 1, 3);
  windowListAltListConditions = new WLConditionsEditor(altType, hotKey);
  windowListAltListConditions->followSwitch("Flag" + alt + "ListConditions");
  auto* indented = new QVBoxLayout;
  indented->setContentsMargins(20, 0, 0, 0);
  indented->addWidget(windowListAltListConditions);
  grid()->addLayout(indented, firstOwnRow() + 2, 0, 1, 3);
  finish();
}

}  // namespace preferences
