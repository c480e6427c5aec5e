// wl_basic_pane.cpp: see wl_basic_pane.h.
#include "preferences/window_list/wl_basic_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QShowEvent>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "preferences/window_list/wl_conditions_editor.h"
#include "preferences/window_list/wl_sheets.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString basicText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The right-click check menu: title and switch, with separators between the kinds of button.
const CheckMenuItem kBasicRightClickItems[] = {
    {&texts::kWLCloseRightClick, settingName(Setting::FlagWindowListEnableButtonRightClickClose), false},
    {&texts::kWLMinimizeRightClick, settingName(Setting::FlagWindowListEnableButtonRightClickMinimize), false},
    {&texts::kWLExpandRightClick, settingName(Setting::FlagWindowListEnableButtonRightClickExpand), true},
    {&texts::kWLSpaceRightClick, settingName(Setting::FlagWindowListEnableButtonRightClickSpace), false},
    {&texts::kWLMoveSpacesRightClick, settingName(Setting::FlagWindowListEnableButtonRightClickMoveSpaces), true},
    {&texts::kWLOrderRightClick, settingName(Setting::FlagWindowListEnableButtonRightClickOrder), true},
    {&texts::kWLControllerRightClick, settingName(Setting::FlagWindowListEnableButtonRightClickController), false},
};

}  // namespace

PWLBasicViewController::PWLBasicViewController(QString title, QWidget* parent)
    : POverlayBasicViewController(
          "PWLBasicViewController", std::move(title), basicText(texts::kWLBasicDescription),
          makeAlternativeHotKeyPopover<WLAlternativeHotKeyPopover, PWLAlternativeHotKeyViewController>,
          beginWindowListKeyAssignSheet, parent) {
  // The list's hot key, keep and delay, and the alternative hot keys.
  addHotKeyGroup({"windowListHotKey", "windowList", "checkWindowList", "windowListDelayStepper",
                  settingName(Setting::FlagWindowListKeep), settingName(Setting::FlagWindowListDelay),
                  settingName(Setting::DelayWindowList),
                  settings::recordKeyOf(settings::PreferenceKey::DelayWindowList), basicText(texts::kWLBasicHotKey),
                  basicText(texts::kWLBasicKeep), basicText(texts::kWLBasicDelay), Qt::AlignLeft},
                 {basicText(texts::kWLBasicAlternatives), texts::kWLBasicAlternativeButton, "windowListAlt",
                  basicText(texts::kWLBasicKeyAssignList), texts::kHotKeyKeepTooltip, texts::kTurnOnFormat},
                 {checkWindowListShortCut, windowListHotKey, checkWindowListKeep, checkWindowListDelay,
                  windowListDelayStepper, windowListAlt1HotKeyButton, windowListAlt2HotKeyButton,
                  windowListAlt1HotKeyTextField, windowListAlt2HotKeyTextField});

  // Where the list opens and what it selects.
  auto& store = pUDC();
  auto* opening = makeSettingsGroup(this);
  auto* openingGrid = new QGridLayout(opening);
  openingGrid->setContentsMargins(16, 12, 16, 12);
  openingGrid->addWidget(new QLabel(basicText(texts::kWLBasicDisplay), opening), 0, 0);
  windowListDisplayPopUpButton =
      makeDisplayPopUp(opening, "windowListDisplayPopUpButton", basicText(texts::kWLBasicMainDisplay),
                       basicText(texts::kWLBasicPointerDisplay), basicText(texts::kWLBasicPrimaryDisplay),
                       settingName(Setting::TagWindowListDisplayPosition));
  openingGrid->addWidget(windowListDisplayPopUpButton, 0, 1, Qt::AlignLeft);
  openingGrid->addWidget(new QLabel(basicText(texts::kWLBasicSelectItem), opening), 1, 0);
  windowListSelectItemPopUpButton = new QComboBox(opening);
  windowListSelectItemPopUpButton->setObjectName("windowListSelectItemPopUpButton");
  for (int mode = 1; mode <= 4; ++mode)
    windowListSelectItemPopUpButton->addItem(basicText(texts::kWLSelectItemModes[mode - 1]), mode);
  bindTagPopUp(windowListSelectItemPopUpButton, store, Setting::TagWindowListSelectItem);
  openingGrid->addWidget(windowListSelectItemPopUpButton, 1, 1, Qt::AlignLeft);
  auto* previous = new POpenSettingButton(basicText(texts::kWLBasicPreviousWindowSetting), opening);
  previous->mainName = "PSwitchWindowViewController";
  previous->subName = "PSWPreviousWindowViewController";
  previous->setObjectName("windowListSelectItemPreviousWindowSettingButton");
  windowListSelectItemPreviousWindowSettingButton = previous;
  openingGrid->addWidget(previous, 2, 1, Qt::AlignLeft);
  openingGrid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(1, opening);
  {
    // Shown only while the list selects the previous window.
    QPointer<QPushButton> button(previous);
    const auto hidden = std::make_shared<TagIsOneValueTransformer>(std::vector<double>{4}, true);
    bindings_.push_back(store.bind("values.TagWindowListSelectItem", [button, hidden](const PlistValue& v) {
      const auto h = hidden->transformedValue(v);
      if (button && h) button->setHidden(h->toBool());
    }));
  }

  // The list's buttons that answer a right click.
  addCheckMenuGroup(
      2, basicText(texts::kWLBasicRightClick), "checkWindowListEnableButtonRightClick",
      settingName(Setting::FlagWindowListEnableButtonRightClick), basicText(texts::kWLBasicRightClickButtons),
      "windowListEnableButtonRightClickButton", [this] { return makeRightClickMenu(); },
      checkWindowListEnableButtonRightClick, windowListEnableButtonRightClickButton);
}

WLAlternativeHotKeyPopover* PWLBasicViewController::windowListAltHotKeyPopover(int altType) const {
  // Only this page's own kind is ever made.
  return static_cast<WLAlternativeHotKeyPopover*>(alternativeHotKeyPopover(altType));
}

void PWLBasicViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  // Where the sheet's button is, once the window has laid the page out (in the window: the manager
  // may still be placing it).
  logControlPlaces("basic", {keyAssignListButton, windowListHotKey, checkWindowListShortCut});
}

std::unique_ptr<QMenu> PWLBasicViewController::makeRightClickMenu() {
  return makeCheckMenu(this, kBasicRightClickItems);
}

}  // namespace preferences
