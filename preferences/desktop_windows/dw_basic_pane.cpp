// dw_basic_pane.cpp: see dw_basic_pane.h.
#include "preferences/desktop_windows/dw_basic_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/key_notation.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_key_assign_list.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "settings/localized_format.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString dwBasicText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QFrame* dwBasicGroup(QWidget* parent) {
  auto* group = new QFrame(parent);
  group->setObjectName("settingsGroup");
  return group;
}

PStepper* dwSecondsStepper(QWidget* parent, const char* name, const std::string& key) {
  auto* stepper = new PStepper(parent);
  stepper->setObjectName(name);
  stepper->setRange(0, 5);
  stepper->setDecimals(2);
  stepper->setDefaultIncrement(0.1);
  stepper->unit = dwBasicText(texts::kSeconds);
  stepper->recordKey = "Record" + key;
  stepper->setSuffix(QStringLiteral(" ") + stepper->unit);
  SettingBinding::bindValue(stepper, PViewController::pUDC(), key);
  return stepper;
}

// The reorder menu: title and switch, with the separators between the kinds of action.
struct DWReorderItem {
  const core::TextKey* title;
  const char* key;
  bool separatorAfter;
};
const DWReorderItem kDWReorderItems[] = {
    {&texts::kDWBringWindowToFront, "FlagHotKeyCycleWindowsReorderAfterSendToFront", true},
    {&texts::kDWReorderResizeReposition, "FlagHotKeyCycleWindowsReorderAfterResizeReposition", false},
    {&texts::kDWReorderMoveDisplay, "FlagHotKeyCycleWindowsReorderAfterMoveDisplay", true},
    {&texts::kDWMinimizeWindow, "FlagHotKeyCycleWindowsReorderAfterMinimize", false},
    {&texts::kDWDeminimizeWindow, "FlagHotKeyCycleWindowsReorderAfterDeminimize", false},
};

}  // namespace

PDWBasicViewController::PDWBasicViewController(QString title, QWidget* parent)
    : PShortCutViewController("PDWBasicViewController", std::move(title), parent) {
  setDescription(dwBasicText(texts::kDWBasicDescription));
  auto& store = pUDC();

  // The grid's hot key, keep and delay, and the alternative hot keys.
  auto* hotKeys = dwBasicGroup(this);
  auto* grid = new QGridLayout(hotKeys);
  grid->setContentsMargins(16, 12, 16, 12);
  const HotKeyRows rows =
      addHotKeyRows(*this, grid, hotKeys,
                    {"hotKeyCycleWindowsHotKey", "Zentile.hotkey.hotKeyCycleWindows", "hotKeyCycleWindowsHotKey",
                     "checkHotKeyCycleWindows", "hotKeyCycleWindowsDelayStepper", "FlagHotKeyCycleWindowsShortCut",
                     "FlagHotKeyCycleWindowsKeep", "FlagHotKeyCycleWindowsDelay", "HotKeyCycleWindowsDelay",
                     "RecordHotKeyCycleWindowsDelay", dwBasicText(texts::kDWBasicHotKey),
                     dwBasicText(texts::kDWBasicKeep), dwBasicText(texts::kDWBasicDelay), Qt::AlignLeft});
  checkHotKeyCycleWindowsShortCut = rows.shortCut;
  hotKeyCycleWindowsHotKey = rows.recorder;
  checkHotKeyCycleWindowsKeep = rows.keep;
  checkHotKeyCycleWindowsDelay = rows.delay;
  hotKeyCycleWindowsDelayStepper = rows.delayValue;

  // The alternative hot keys: their keys as text, and a button that opens each one's popover.
  QPushButton* altButtons[2] = {};
  QLabel* altTexts[2] = {};
  popovers_.addButtons(grid, hotKeys, dwBasicText(texts::kDWBasicAlternatives), texts::kDWBasicAlternativeButton,
                       QStringLiteral("hotKeyCycleWindowsAlt"), altButtons, altTexts,
                       [this](int n) { showHotKeyCycleWindowsAltHotKeyPopover(n); });
  hotKeyCycleWindowsAlt1HotKeyButton = altButtons[0];
  hotKeyCycleWindowsAlt2HotKeyButton = altButtons[1];
  hotKeyCycleWindowsAlt1HotKeyTextField = altTexts[0];
  hotKeyCycleWindowsAlt2HotKeyTextField = altTexts[1];
  keyAssignListButton = new QPushButton(dwBasicText(texts::kDWBasicKeyAssignList), hotKeys);
  keyAssignListButton->setObjectName("keyAssignListButton");
  grid->addWidget(keyAssignListButton, 6, 0, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, hotKeys);

  // The display the grid opens on.
  auto* opening = dwBasicGroup(this);
  auto* openingRow = new QHBoxLayout(opening);
  openingRow->setContentsMargins(16, 12, 16, 12);
  openingRow->addWidget(new QLabel(dwBasicText(texts::kDWBasicDisplay), opening));
  hotKeyCycleWindowsDisplayPopUpButton = new QComboBox(opening);
  hotKeyCycleWindowsDisplayPopUpButton->setObjectName("hotKeyCycleWindowsDisplayPopUpButton");
  hotKeyCycleWindowsDisplayPopUpButton->addItem(dwBasicText(texts::kDWBasicMainDisplay), 1);
  hotKeyCycleWindowsDisplayPopUpButton->setItemData(0, mainDisplayTooltipString(), Qt::ToolTipRole);
  hotKeyCycleWindowsDisplayPopUpButton->addItem(dwBasicText(texts::kDWBasicPointerDisplay), 2);
  hotKeyCycleWindowsDisplayPopUpButton->addItem(dwBasicText(texts::kDWBasicPrimaryDisplay), 3);
  hotKeyCycleWindowsDisplayPopUpButton->setItemData(2, primaryDisplayTooltipString(), Qt::ToolTipRole);
  bindTagPopUp(hotKeyCycleWindowsDisplayPopUpButton, store, "TagHotKeyCycleWindowsDisplayPosition");
  openingRow->addWidget(hotKeyCycleWindowsDisplayPopUpButton);
  openingRow->addStretch(1);
  contentLayout()->insertWidget(1, opening);

  // What brings the selected window's preview to the front.
  auto* preview = dwBasicGroup(this);
  auto* previewGrid = new QGridLayout(preview);
  previewGrid->setContentsMargins(16, 12, 16, 12);
  previewGrid->addWidget(new QLabel(dwBasicText(texts::kDWBasicPreviewFront), preview), 0, 0, 1, 3);
  checkHotKeyCycleWindowsShowPreviewFrontLongPress = new QCheckBox(dwBasicText(texts::kDWBasicLongPress), preview);
  checkHotKeyCycleWindowsShowPreviewFrontLongPress->setObjectName("checkHotKeyCycleWindowsShowPreviewFrontLongPress");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowPreviewFrontLongPress, store,
                              "FlagHotKeyCycleWindowsShowPreviewFrontLongPress");
  previewGrid->addWidget(checkHotKeyCycleWindowsShowPreviewFrontLongPress, 1, 0);
  hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper =
      dwSecondsStepper(preview, "hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper",
                       "HotKeyCycleWindowsShowPreviewInFrontLongPressDelay");
  SettingBinding::bindEnabled(hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper, store,
                              "FlagHotKeyCycleWindowsShowPreviewFrontLongPress");
  previewGrid->addWidget(hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper, 1, 1, Qt::AlignLeft);
  checkHotKeyCycleWindowsShowPreviewFrontModifierKeys =
      new QCheckBox(dwBasicText(texts::kDWBasicModifierKeys), preview);
  checkHotKeyCycleWindowsShowPreviewFrontModifierKeys->setObjectName(
      "checkHotKeyCycleWindowsShowPreviewFrontModifierKeys");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsShowPreviewFrontModifierKeys, store,
                              "FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys");
  previewGrid->addWidget(checkHotKeyCycleWindowsShowPreviewFrontModifierKeys, 2, 0);
  auto* modifiers = new QHBoxLayout;
  const std::pair<const char*, QCheckBox**> modifierBoxes[] = {
      {"Control", &checkHotKeyCycleWindowsShowPreviewFrontModifierKeysControl},
      {"Alternate", &checkHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate},
      {"Command", &checkHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand}};
  const char* glyphs[] = {"⌃", "⌥", "⌘"};
  for (std::size_t i = 0; i < std::size(modifierBoxes); ++i) {
    const std::string key = std::string("FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys") + modifierBoxes[i].first;
    auto* box = new QCheckBox(QString::fromStdString(platform::modifierKeyName(glyphs[i])), preview);
    box->setObjectName(QString::fromStdString("check" + key.substr(4)));
    SettingBinding::bindChecked(box, store, key);
    SettingBinding::bindEnabled(box, store, "FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys");
    connect(box, &QCheckBox::clicked, this, [this, box] { changeHotKeyCycleWindowsShowPreviewFrontModifierKeys(box); });
    *modifierBoxes[i].second = box;
    modifiers->addWidget(box);
  }
  modifiers->addStretch(1);
  previewGrid->addLayout(modifiers, 2, 1, 1, 2);
  previewGrid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(2, preview);

  // The actions after which the grid reorders its windows.
  auto* reorder = dwBasicGroup(this);
  auto* reorderRow = new QHBoxLayout(reorder);
  reorderRow->setContentsMargins(16, 12, 16, 12);
  checkHotKeyCycleWindowsReorderAfterAction = new QCheckBox(dwBasicText(texts::kDWBasicReorder), reorder);
  checkHotKeyCycleWindowsReorderAfterAction->setObjectName("checkHotKeyCycleWindowsReorderAfterAction");
  SettingBinding::bindChecked(checkHotKeyCycleWindowsReorderAfterAction, store,
                              "FlagHotKeyCycleWindowsReorderAfterAction");
  hotKeyCycleWindowsReorderAfterActionButton = new QPushButton(dwBasicText(texts::kDWBasicReorderButton), reorder);
  hotKeyCycleWindowsReorderAfterActionButton->setObjectName("hotKeyCycleWindowsReorderAfterActionButton");
  SettingBinding::bindEnabled(hotKeyCycleWindowsReorderAfterActionButton, store,
                              "FlagHotKeyCycleWindowsReorderAfterAction");
  reorderRow->addWidget(checkHotKeyCycleWindowsReorderAfterAction);
  reorderRow->addWidget(hotKeyCycleWindowsReorderAfterActionButton);
  reorderRow->addStretch(1);
  contentLayout()->insertWidget(3, reorder);

  connect(keyAssignListButton, &QPushButton::clicked, this, [this] { sheetShortcutList(); });
  // The menu opens on the press, not on the click.
  connect(hotKeyCycleWindowsReorderAfterActionButton, &QPushButton::pressed, this, [this] {
    std::unique_ptr<QMenu> menu = makeReorderMenu();
    popUpMenuAtButton(menu.get(), hotKeyCycleWindowsReorderAfterActionButton);
    hotKeyCycleWindowsReorderAfterActionButton->setDown(false);
  });

  // The mirrors, in the order switch, record, keep, delay; then the alternative hot keys'.
  chain_.follow(store,
                {"FlagHotKeyCycleWindowsShortCut", "hotKeyCycleWindowsHotKey", "FlagHotKeyCycleWindowsKeep",
                 "FlagHotKeyCycleWindowsDelay"},
                {checkHotKeyCycleWindowsKeep, checkHotKeyCycleWindowsDelay, hotKeyCycleWindowsDelayStepper,
                 texts::kHotKeyKeepTooltip, texts::kTurnOnFormat});
  for (int n = 1; n <= 2; ++n) {
    const std::string number = std::to_string(n);
    chain_.followHotKeyText(store, "FlagHotKeyCycleWindowsAlt" + number + "ShortCut",
                            "hotKeyCycleWindowsAlt" + number + "HotKey",
                            n == 1 ? hotKeyCycleWindowsAlt1HotKeyTextField : hotKeyCycleWindowsAlt2HotKeyTextField);
  }
  initializeShortcutRecorder(hotKeyCycleWindowsHotKey);
}

// The popovers go with `popovers_`.
PDWBasicViewController::~PDWBasicViewController() = default;

QPushButton* PDWBasicViewController::altButton(int altType) const {
  return altType == 1 ? hotKeyCycleWindowsAlt1HotKeyButton : hotKeyCycleWindowsAlt2HotKeyButton;
}

DWAlternativeHotKeyPopover* PDWBasicViewController::hotKeyCycleWindowsAltHotKeyPopover(int altType) const {
  // Only this page's own kind is ever made.
  return static_cast<DWAlternativeHotKeyPopover*>(popovers_.popover(altType));
}

void PDWBasicViewController::showHotKeyCycleWindowsAltHotKeyPopover(int altType) {
  if (altType != 1 && altType != 2) return;
  popovers_.show(altType, altButton(altType), hotKeyCycleWindowsAlt1HotKeyButton, [altType] {
    auto* popover = new DWAlternativeHotKeyPopover;
    popover->setContentViewController(new PDWAlternativeHotKeyViewController(altType));
    return popover;
  });
}

void PDWBasicViewController::closeHotKeyCycleWindowsAltHotKeyPopover(int altType, bool noAnimation) {
  popovers_.close(altType, noAnimation);
}

void PDWBasicViewController::sheetShortcutList() {
  closeHotKeyCycleWindowsAltHotKeyPopover(1, true);
  closeHotKeyCycleWindowsAltHotKeyPopover(2, true);
  beginDesktopWindowsKeyAssignSheet(window());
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

std::unique_ptr<QMenu> PDWBasicViewController::makeReorderMenu() {
  auto menu = std::make_unique<PPopUpMenu>(this);
  auto& store = pUDC();
  for (const DWReorderItem& r : kDWReorderItems) {
    QAction* item = menu->addAction(dwBasicText(*r.title));
    item->setCheckable(true);
    item->setChecked(store.boolForKey(r.key));
    const std::string key = r.key;
    connect(item, &QAction::triggered, this, [key](bool on) {
      auto& st = pUDC();
      st.set(key, PlistValue::boolean(on));
      st.synchronize();
    });
    if (r.separatorAfter) menu->addSeparator();
  }
  return menu;
}

std::optional<bool> PDWBasicViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                      std::int32_t keyCode,
                                                                      platform::ModifierFlags flags) {
  if (&recorder != hotKeyCycleWindowsHotKey) return true;
  return overlayHotKeyCanRecord(keyCode, flags);
}

void PDWBasicViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  // Where the recorder and the sheet's button are, once the window has laid the page out.
  QPointer<PDWBasicViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    for (const QWidget* w : {static_cast<const QWidget*>(alive->hotKeyCycleWindowsHotKey),
                             static_cast<const QWidget*>(alive->keyAssignListButton)}) {
      const QPoint at = w->mapTo(w->window(), w->rect().center());
      qCDebug(lcPreferences).nospace() << "desktop windows basic " << qUtf8Printable(w->objectName())
                                       << " in window at " << at.x() << " " << at.y();
    }
  });
}

void PDWBasicViewController::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) {
    closeHotKeyCycleWindowsAltHotKeyPopover(1, true);
    closeHotKeyCycleWindowsAltHotKeyPopover(2, true);
  }
  PShortCutViewController::hideEvent(event);
}

}  // namespace preferences
