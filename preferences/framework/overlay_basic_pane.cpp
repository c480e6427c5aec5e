// overlay_basic_pane.cpp: see overlay_basic_pane.h.
#include "preferences/framework/overlay_basic_pane.h"

#include <QHBoxLayout>
#include <QHideEvent>

#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/setting_binding.h"

namespace preferences {

using platform::PlistValue;

std::unique_ptr<QMenu> makeCheckMenu(QWidget* owner, std::span<const CheckMenuItem> items) {
  auto menu = std::make_unique<PPopUpMenu>(owner);
  auto& store = PViewController::pUDC();
  for (const CheckMenuItem& r : items) {
    QAction* item = menu->addAction(paneText(*r.title));
    item->setCheckable(true);
    item->setChecked(store.boolForKey(r.key));
    const std::string key = r.key;
    QObject::connect(item, &QAction::triggered, owner, [key](bool on) {
      auto& st = PViewController::pUDC();
      st.set(key, PlistValue::boolean(on));
      st.synchronize();
    });
    if (r.separatorAfter) menu->addSeparator();
  }
  return menu;
}

QFrame* makeSettingsGroup(QWidget* parent) {
  auto* group = new QFrame(parent);
  group->setObjectName("settingsGroup");
  return group;
}

QComboBox* makeDisplayPopUp(QWidget* parent, const char* name, const QString& mainTitle, const QString& pointerTitle,
                            const QString& primaryTitle, const std::string& key) {
  auto* popUp = new QComboBox(parent);
  popUp->setObjectName(name);
  popUp->addItem(mainTitle, 1);
  popUp->setItemData(0, PViewController::mainDisplayTooltipString(), Qt::ToolTipRole);
  popUp->addItem(pointerTitle, 2);
  popUp->addItem(primaryTitle, 3);
  popUp->setItemData(2, PViewController::primaryDisplayTooltipString(), Qt::ToolTipRole);
  bindTagPopUp(popUp, PViewController::pUDC(), key);
  return popUp;
}

POverlayBasicViewController::POverlayBasicViewController(std::string className, QString title,
                                                         std::function<PWorkedInPopover*(int)> makePopover,
                                                         std::function<void(QWidget*)> beginKeyAssignSheet,
                                                         QWidget* parent)
    : PShortCutViewController(std::move(className), std::move(title), parent),
      makePopover_(std::move(makePopover)),
      beginKeyAssignSheet_(std::move(beginKeyAssignSheet)) {}

POverlayBasicViewController::~POverlayBasicViewController() = default;

const POverlayBasicViewController::HotKeyGroup& POverlayBasicViewController::addHotKeyGroup(
    const HotKeyGroupNames& names) {
  names_ = names;
  auto* hotKeys = makeSettingsGroup(this);
  auto* grid = new QGridLayout(hotKeys);
  grid->setContentsMargins(16, 12, 16, 12);
  group_.rows = addHotKeyRows(*this, grid, hotKeys, names.rows);
  // The alternative hot keys: their keys as text, and a button that opens each one's popover.
  popovers_.addButtons(grid, hotKeys, names.alternativesTitle, names.alternativeButtonFormat,
                       QString::fromStdString(names.alternativeName), group_.alternativeButtons,
                       group_.alternativeTexts, [this](int n) { showAlternativeHotKeyPopover(n); });
  group_.keyAssignListButton = new QPushButton(names.keyAssignListTitle, hotKeys);
  group_.keyAssignListButton->setObjectName("keyAssignListButton");
  grid->addWidget(group_.keyAssignListButton, 6, 0, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, hotKeys);
  connect(group_.keyAssignListButton, &QPushButton::clicked, this, [this] { sheetShortcutList(); });
  return group_;
}

void POverlayBasicViewController::followHotKeyGroup() {
  auto& store = pUDC();
  const HotKeyRowsNames& rows = names_.rows;
  // The mirrors, in the order switch, record, keep, delay; then the alternative hot keys'.
  chain_.follow(store, {rows.shortCutKey, rows.hotKeyKey, rows.keepKey, rows.delayKey},
                {group_.rows.keep, group_.rows.delay, group_.rows.delayValue, names_.keepTooltip, names_.turnOnFormat});
  for (int n = 1; n <= 2; ++n) {
    const std::string alternative = names_.alternativeName + std::to_string(n);
    chain_.followHotKeyText(store, hotKeySwitchKey(alternative), alternative + "HotKey",
                            group_.alternativeTexts[n - 1]);
  }
  initializeShortcutRecorder(group_.rows.recorder);
}

POverlayBasicViewController::CheckMenuGroup POverlayBasicViewController::addCheckMenuGroup(
    int index, const QString& switchTitle, const char* switchName, const std::string& key, const QString& buttonTitle,
    const char* buttonName, std::function<std::unique_ptr<QMenu>()> menu) {
  auto& store = pUDC();
  auto* group = makeSettingsGroup(this);
  auto* row = new QHBoxLayout(group);
  row->setContentsMargins(16, 12, 16, 12);
  CheckMenuGroup out;
  out.check = new QCheckBox(switchTitle, group);
  out.check->setObjectName(switchName);
  SettingBinding::bindChecked(out.check, store, key);
  out.button = new QPushButton(buttonTitle, group);
  out.button->setObjectName(buttonName);
  SettingBinding::bindEnabled(out.button, store, key);
  row->addWidget(out.check);
  row->addWidget(out.button);
  row->addStretch(1);
  contentLayout()->insertWidget(index, group);
  // The menu opens on the press, not on the click.
  QPushButton* button = out.button;
  connect(button, &QPushButton::pressed, this, [button, menu = std::move(menu)] {
    std::unique_ptr<QMenu> shown = menu();
    popUpMenuAtButton(shown.get(), button);
    button->setDown(false);
  });
  return out;
}

void POverlayBasicViewController::showAlternativeHotKeyPopover(int altType) {
  if (altType != 1 && altType != 2) return;
  popovers_.show(altType, group_.alternativeButtons[altType - 1], group_.alternativeButtons[0],
                 [this, altType] { return makePopover_(altType); });
}

void POverlayBasicViewController::closeAlternativeHotKeyPopover(int altType, bool noAnimation) {
  popovers_.close(altType, noAnimation);
}

void POverlayBasicViewController::sheetShortcutList() {
  closeAlternativeHotKeyPopover(1, true);
  closeAlternativeHotKeyPopover(2, true);
  beginKeyAssignSheet_(window());
}

std::optional<bool> POverlayBasicViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                           std::int32_t keyCode,
                                                                           platform::ModifierFlags flags) {
  if (&recorder != group_.rows.recorder) return true;
  return overlayHotKeyCanRecord(keyCode, flags);
}

void POverlayBasicViewController::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) {
    closeAlternativeHotKeyPopover(1, true);
    closeAlternativeHotKeyPopover(2, true);
  }
  PShortCutViewController::hideEvent(event);
}

}  // namespace preferences
