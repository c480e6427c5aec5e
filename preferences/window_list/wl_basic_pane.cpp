// wl_basic_pane.cpp: see wl_basic_pane.h.
#include "preferences/window_list/wl_basic_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <cmath>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "preferences/window_list/wl_conditions_editor.h"
#include "preferences/window_list/wl_sheets.h"
#include "settings/localized_format.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString basicText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QFrame* basicGroup(QWidget* parent) {
  auto* group = new QFrame(parent);
  group->setObjectName("settingsGroup");
  return group;
}

// The right-click check menu: title and switch, with separators between the kinds of button.
struct RightClickItem {
  const core::TextKey* title;
  const char* key;
  bool separatorAfter;
};
const RightClickItem kBasicRightClickItems[] = {
    {&texts::kWLCloseRightClick, "FlagWindowListEnableButtonRightClickClose", false},
    {&texts::kWLMinimizeRightClick, "FlagWindowListEnableButtonRightClickMinimize", false},
    {&texts::kWLExpandRightClick, "FlagWindowListEnableButtonRightClickExpand", true},
    {&texts::kWLSpaceRightClick, "FlagWindowListEnableButtonRightClickSpace", false},
    {&texts::kWLMoveSpacesRightClick, "FlagWindowListEnableButtonRightClickMoveSpaces", true},
    {&texts::kWLOrderRightClick, "FlagWindowListEnableButtonRightClickOrder", true},
    {&texts::kWLControllerRightClick, "FlagWindowListEnableButtonRightClickController", false},
};

}  // namespace

PWLBasicViewController::PWLBasicViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWLBasicViewController", std::move(title), parent) {
  setDescription(basicText(texts::kWLBasicDescription));
  auto& store = pUDC();

  // The list's hot key, keep and delay.
  auto* hotKeys = basicGroup(this);
  auto* grid = new QGridLayout(hotKeys);
  grid->setContentsMargins(16, 12, 16, 12);
  const HotKeyRows rows =
      addHotKeyRows(*this, grid, hotKeys,
                    {"windowListHotKey", "Zentile.hotkey.windowList", "ping", "checkWindowList",
                     "windowListDelayStepper", "FlagWindowListShortCut", "FlagWindowListKeep", "FlagWindowListDelay",
                     "DelayWindowList", "RecordDelayWindowList", basicText(texts::kWLBasicHotKey),
                     basicText(texts::kWLBasicKeep), basicText(texts::kWLBasicDelay), Qt::AlignLeft});
  checkWindowListShortCut = rows.shortCut;
  windowListHotKey = rows.recorder;
  checkWindowListKeep = rows.keep;
  checkWindowListDelay = rows.delay;
  windowListDelayStepper = rows.delayValue;

  // The alternative hot keys: their keys as text, and a button that opens each one's popover.
  QPushButton* altButtons[2] = {};
  QLabel* altTexts[2] = {};
  popovers_.addButtons(grid, hotKeys, basicText(texts::kWLBasicAlternatives), texts::kWLBasicAlternativeButton,
                       QStringLiteral("windowListAlt"), altButtons, altTexts,
                       [this](int n) { showWindowListAltHotKeyPopover(n); });
  windowListAlt1HotKeyButton = altButtons[0];
  windowListAlt2HotKeyButton = altButtons[1];
  windowListAlt1HotKeyTextField = altTexts[0];
  windowListAlt2HotKeyTextField = altTexts[1];
  keyAssignListButton = new QPushButton(basicText(texts::kWLBasicKeyAssignList), hotKeys);
  keyAssignListButton->setObjectName("keyAssignListButton");
  grid->addWidget(keyAssignListButton, 6, 0, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, hotKeys);

  // Where the list opens and what it selects.
  auto* opening = basicGroup(this);
  auto* openingGrid = new QGridLayout(opening);
  openingGrid->setContentsMargins(16, 12, 16, 12);
  openingGrid->addWidget(new QLabel(basicText(texts::kWLBasicDisplay), opening), 0, 0);
  windowListDisplayPopUpButton = new QComboBox(opening);
  windowListDisplayPopUpButton->setObjectName("windowListDisplayPopUpButton");
  windowListDisplayPopUpButton->addItem(basicText(texts::kWLBasicMainDisplay), 1);
  windowListDisplayPopUpButton->setItemData(0, mainDisplayTooltipString(), Qt::ToolTipRole);
  windowListDisplayPopUpButton->addItem(basicText(texts::kWLBasicPointerDisplay), 2);
  windowListDisplayPopUpButton->addItem(basicText(texts::kWLBasicPrimaryDisplay), 3);
  windowListDisplayPopUpButton->setItemData(2, primaryDisplayTooltipString(), Qt::ToolTipRole);
  bindTagPopUp(windowListDisplayPopUpButton, store, "TagWindowListDisplayPosition");
  openingGrid->addWidget(windowListDisplayPopUpButton, 0, 1, Qt::AlignLeft);
  openingGrid->addWidget(new QLabel(basicText(texts::kWLBasicSelectItem), opening), 1, 0);
  windowListSelectItemPopUpButton = new QComboBox(opening);
  windowListSelectItemPopUpButton->setObjectName("windowListSelectItemPopUpButton");
  for (int mode = 1; mode <= 4; ++mode)
    windowListSelectItemPopUpButton->addItem(basicText(texts::kWLSelectItemModes[mode - 1]), mode);
  bindTagPopUp(windowListSelectItemPopUpButton, store, "TagWindowListSelectItem");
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
  auto* rightClick = basicGroup(this);
  auto* rightClickRow = new QHBoxLayout(rightClick);
  rightClickRow->setContentsMargins(16, 12, 16, 12);
  checkWindowListEnableButtonRightClick = new QCheckBox(basicText(texts::kWLBasicRightClick), rightClick);
  checkWindowListEnableButtonRightClick->setObjectName("checkWindowListEnableButtonRightClick");
  SettingBinding::bindChecked(checkWindowListEnableButtonRightClick, store, "FlagWindowListEnableButtonRightClick");
  windowListEnableButtonRightClickButton = new QPushButton(basicText(texts::kWLBasicRightClickButtons), rightClick);
  windowListEnableButtonRightClickButton->setObjectName("windowListEnableButtonRightClickButton");
  SettingBinding::bindEnabled(windowListEnableButtonRightClickButton, store, "FlagWindowListEnableButtonRightClick");
  rightClickRow->addWidget(checkWindowListEnableButtonRightClick);
  rightClickRow->addWidget(windowListEnableButtonRightClickButton);
  rightClickRow->addStretch(1);
  contentLayout()->insertWidget(2, rightClick);

  connect(keyAssignListButton, &QPushButton::clicked, this, [this] { sheetShortcutList(); });
  connect(windowListEnableButtonRightClickButton, &QPushButton::pressed, this, [this] {
    std::unique_ptr<QMenu> menu = makeRightClickMenu();
    popUpMenuAtButton(menu.get(), windowListEnableButtonRightClickButton);
    windowListEnableButtonRightClickButton->setDown(false);
  });

  // The mirrors, in the order switch, record, keep, delay; then the alternative hot keys'.
  chain_.follow(store, {"FlagWindowListShortCut", "ping", "FlagWindowListKeep", "FlagWindowListDelay"},
                {checkWindowListKeep, checkWindowListDelay, windowListDelayStepper, texts::kHotKeyKeepTooltip,
                 texts::kTurnOnFormat});
  for (int n = 1; n <= 2; ++n) {
    const std::string number = std::to_string(n);
    chain_.followHotKeyText(store, "FlagWindowListAlt" + number + "ShortCut", "windowListAlt" + number + "HotKey",
                            n == 1 ? windowListAlt1HotKeyTextField : windowListAlt2HotKeyTextField);
  }
  initializeShortcutRecorder(windowListHotKey);
}

// The popovers go with `popovers_`.
PWLBasicViewController::~PWLBasicViewController() = default;

QPushButton* PWLBasicViewController::altButton(int altType) const {
  return altType == 1 ? windowListAlt1HotKeyButton : windowListAlt2HotKeyButton;
}

WLAlternativeHotKeyPopover* PWLBasicViewController::windowListAltHotKeyPopover(int altType) const {
  // Only this page's own kind is ever made.
  return static_cast<WLAlternativeHotKeyPopover*>(popovers_.popover(altType));
}

void PWLBasicViewController::showWindowListAltHotKeyPopover(int altType) {
  if (altType != 1 && altType != 2) return;
  popovers_.show(altType, altButton(altType), windowListAlt1HotKeyButton, [altType] {
    auto* popover = new WLAlternativeHotKeyPopover;
    popover->setContentViewController(new PWLAlternativeHotKeyViewController(altType));
    return popover;
  });
}

void PWLBasicViewController::closeWindowListAltHotKeyPopover(int altType, bool noAnimation) {
  popovers_.close(altType, noAnimation);
}

void PWLBasicViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  // Where the sheet's button is, once the window has laid the page out (in the window: the manager
  // may still be placing it).
  QPointer<PWLBasicViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive || !alive->keyAssignListButton) return;
    const QPushButton* b = alive->keyAssignListButton;
    const QPoint at = b->mapTo(b->window(), b->rect().center());
    qCDebug(lcPreferences).nospace() << "basic keyAssignListButton in window at " << at.x() << " " << at.y();
  });
}

void PWLBasicViewController::sheetShortcutList() {
  closeWindowListAltHotKeyPopover(1, true);
  closeWindowListAltHotKeyPopover(2, true);
  beginWindowListKeyAssignSheet(window());
}

std::unique_ptr<QMenu> PWLBasicViewController::makeRightClickMenu() {
  auto menu = std::make_unique<PPopUpMenu>(this);
  auto& store = pUDC();
  for (const RightClickItem& r : kBasicRightClickItems) {
    QAction* item = menu->addAction(basicText(*r.title));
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

std::optional<bool> PWLBasicViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                      std::int32_t keyCode,
                                                                      platform::ModifierFlags flags) {
  if (&recorder != windowListHotKey) return true;
  return overlayHotKeyCanRecord(keyCode, flags);
}

void PWLBasicViewController::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) {
    closeWindowListAltHotKeyPopover(1, true);
    closeWindowListAltHotKeyPopover(2, true);
  }
  PShortCutViewController::hideEvent(event);
}

}  // namespace preferences
