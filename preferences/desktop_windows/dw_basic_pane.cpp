// dw_basic_pane.cpp: see dw_basic_pane.h.
#include "preferences/desktop_windows/dw_basic_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QShowEvent>
#include <algorithm>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/key_display_notation.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_key_assign_list.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString dwBasicText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

PStepper* dwSecondsStepper(QWidget* parent, const char* name, const SettingKey& key) {
  auto* stepper = new PStepper(parent);
  stepper->setObjectName(name);
  stepper->setDecimals(2);
  stepper->setDefaultIncrement(0.1);
  stepper->unit = dwBasicText(texts::kSeconds);
  stepper->setSuffix(QStringLiteral(" ") + stepper->unit);
  SettingBinding::bindValue(stepper, PViewController::pUDC(), key);
  return stepper;
}

// The reorder menu: title and switch, with the separators between the kinds of action.
const CheckMenuItem kDWReorderItems[] = {
    {&texts::kDWBringWindowToFront, settingName(Setting::FlagHotKeyCycleWindowsReorderAfterSendToFront), true},
    {&texts::kDWReorderResizeReposition, settingName(Setting::FlagHotKeyCycleWindowsReorderAfterResizeReposition),
     false},
    {&texts::kDWReorderMoveDisplay, settingName(Setting::FlagHotKeyCycleWindowsReorderAfterMoveDisplay), true},
    {&texts::kDWMinimizeWindow, settingName(Setting::FlagHotKeyCycleWindowsReorderAfterMinimize), false},
    {&texts::kDWDeminimizeWindow, settingName(Setting::FlagHotKeyCycleWindowsReorderAfterDeminimize), false},
};

}  // namespace

PDWBasicViewController::PDWBasicViewController(QString title, QWidget* parent)
    : POverlayBasicViewController(
          "PDWBasicViewController", std::move(title), dwBasicText(texts::kDWBasicDescription),
          makeAlternativeHotKeyPopover<DWAlternativeHotKeyPopover, PDWAlternativeHotKeyViewController>,
          beginDesktopWindowsKeyAssignSheet, parent) {
  // The grid's hot key, keep and delay, and the alternative hot keys.
  addHotKeyGroup(
      {"hotKeyCycleWindowsHotKey", "hotKeyCycleWindows", "checkHotKeyCycleWindows", "hotKeyCycleWindowsDelayStepper",
       settingName(Setting::FlagHotKeyCycleWindowsKeep), settingName(Setting::FlagHotKeyCycleWindowsDelay),
       settingName(Setting::HotKeyCycleWindowsDelay),
       settings::recordKeyOf(settings::PreferenceKey::HotKeyCycleWindowsDelay), dwBasicText(texts::kDWBasicHotKey),
       dwBasicText(texts::kDWBasicKeep), dwBasicText(texts::kDWBasicDelay), Qt::AlignLeft},
      {dwBasicText(texts::kDWBasicAlternatives), texts::kDWBasicAlternativeButton, "hotKeyCycleWindowsAlt",
       dwBasicText(texts::kDWBasicKeyAssignList), texts::kHotKeyKeepTooltip, texts::kTurnOnFormat},
      {checkHotKeyCycleWindowsShortCut, hotKeyCycleWindowsHotKey, checkHotKeyCycleWindowsKeep,
       checkHotKeyCycleWindowsDelay, hotKeyCycleWindowsDelayStepper, hotKeyCycleWindowsAlt1HotKeyButton,
       hotKeyCycleWindowsAlt2HotKeyButton, hotKeyCycleWindowsAlt1HotKeyTextField,
       hotKeyCycleWindowsAlt2HotKeyTextField});

  // The display the grid opens on.
  auto* opening = makeSettingsGroup(this);
  auto* openingRow = new QHBoxLayout(opening);
  openingRow->setContentsMargins(16, 12, 16, 12);
  openingRow->addWidget(new QLabel(dwBasicText(texts::kDWBasicDisplay), opening));
  hotKeyCycleWindowsDisplayPopUpButton =
      makeDisplayPopUp(opening, "hotKeyCycleWindowsDisplayPopUpButton", dwBasicText(texts::kDWBasicMainDisplay),
                       dwBasicText(texts::kDWBasicPointerDisplay), dwBasicText(texts::kDWBasicPrimaryDisplay),
                       settingName(Setting::TagHotKeyCycleWindowsDisplayPosition));
  openingRow->addWidget(hotKeyCycleWindowsDisplayPopUpButton);
  openingRow->addStretch(1);
  contentLayout()->insertWidget(1, opening);

  // What brings the selected window's preview to the front.
  auto& store = pUDC();
  auto* preview = makeSettingsGroup(this);
  auto* previewGrid = new QGridLayout(preview);
  previewGrid->setContentsMargins(16, 12, 16, 12);
  previewGrid->addWidget(new QLabel(dwBasicText(texts::kDWBasicPreviewFront), preview), 0, 0, 1, 3);
  checkHotKeyCycleWindowsShowPreviewFrontLongPress = new QCheckBox(dwBasicText(texts::kDWBasicLongPress), preview);
  checkHotKeyCycleWindowsShowPreviewFrontLongPress->setObjectName("checkHotKeyCycleWindowsShowPreviewFrontLongPress");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowPreviewFrontLongPress, store,
                              Setting::FlagHotKeyCycleWindowsShowPreviewFrontLongPress);
  previewGrid->addWidget(checkHotKeyCycleWindowsShowPreviewFrontLongPress, 1, 0);
  hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper =
      dwSecondsStepper(preview, "hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper",
                       Setting::HotKeyCycleWindowsShowPreviewInFrontLongPressDelay);
  SettingBinding::bindEnabled(hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper, store,
                              Setting::FlagHotKeyCycleWindowsShowPreviewFrontLongPress);
  previewGrid->addWidget(hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper, 1, 1, Qt::AlignLeft);
  checkHotKeyCycleWindowsShowPreviewFrontModifierKeys =
      new QCheckBox(dwBasicText(texts::kDWBasicModifierKeys), preview);
  checkHotKeyCycleWindowsShowPreviewFrontModifierKeys->setObjectName(
      "checkHotKeyCycleWindowsShowPreviewFrontModifierKeys");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowPreviewFrontModifierKeys, store,
                              Setting::FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys);
  previewGrid->addWidget(checkHotKeyCycleWindowsShowPreviewFrontModifierKeys, 2, 0);
  auto* modifiers = new QHBoxLayout;
  const std::pair<const char*, QCheckBox**> modifierBoxes[] = {
      {"Control", &checkHotKeyCycleWindowsShowPreviewFrontModifierKeysControl},
      {"Alternate", &checkHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate},
      {"Command", &checkHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand}};
  const char* glyphs[] = {"⌃", "⌥", "⌘"};
  for (std::size_t i = 0; i < std::size(modifierBoxes); ++i) {
    const std::string key =
        std::string(settingName(Setting::FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys)) + modifierBoxes[i].first;
    auto* box = new QCheckBox(QString::fromStdString(platform::modifierKeyName(glyphs[i])), preview);
    box->setObjectName(QString::fromStdString("check" + key.substr(4)));
    SettingBinding::bindChecked(box, store, SettingKey::named(key));
    SettingBinding::bindEnabled(box, store, Setting::FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys);
    connect(box, &QCheckBox::clicked, this, [this, box] { changeHotKeyCycleWindowsShowPreviewFrontModifierKeys(box); });
    *modifierBoxes[i].second = box;
    modifiers->addWidget(box);
  }
  modifiers->addStretch(1);
  previewGrid->addLayout(modifiers, 2, 1, 1, 2);
  previewGrid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(2, preview);

  // The actions after which the grid reorders its windows.
  addCheckMenuGroup(
      3, dwBasicText(texts::kDWBasicReorder), "checkHotKeyCycleWindowsReorderAfterAction",
      settingName(Setting::FlagHotKeyCycleWindowsReorderAfterAction), dwBasicText(texts::kDWBasicReorderButton),
      "hotKeyCycleWindowsReorderAfterActionButton", [this] { return makeReorderMenu(); },
      checkHotKeyCycleWindowsReorderAfterAction, hotKeyCycleWindowsReorderAfterActionButton);
}

DWAlternativeHotKeyPopover* PDWBasicViewController::hotKeyCycleWindowsAltHotKeyPopover(int altType) const {
  // Only this page's own kind is ever made.
  return static_cast<DWAlternativeHotKeyPopover*>(alternativeHotKeyPopover(altType));
}

void PDWBasicViewController::changeHotKeyCycleWindowsShowPreviewFrontModifierKeys(QCheckBox* sender) {
  QCheckBox* boxes[] = {checkHotKeyCycleWindowsShowPreviewFrontModifierKeysControl,
                        checkHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate,
                        checkHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand};
  if (!sender || std::find(std::begin(boxes), std::end(boxes), sender) == std::end(boxes) || sender->isChecked())
    return;
  for (QCheckBox* b : boxes)
    if (b->isChecked()) return;
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kAnyOneOnAlertMessage);
  alert.buttons = {core::localizedString(texts::kOKButton)};
  const platform::AlertResponse answer = AppDelegate::shared()->runModalAlert(alert);
  if (answer.button != platform::kAlertFirstButtonReturn) return;
  sender->setChecked(true);
  const std::string key = SettingBinding::keyOf(sender);
  if (!key.empty()) pUDC().set(key, PlistValue::boolean(true));
}

std::unique_ptr<QMenu> PDWBasicViewController::makeReorderMenu() { return makeCheckMenu(this, kDWReorderItems); }

void PDWBasicViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  // Where the recorder and the sheet's button are, once the window has laid the page out.
  logControlPlaces("desktop windows basic", {hotKeyCycleWindowsHotKey, keyAssignListButton});
}

}  // namespace preferences
