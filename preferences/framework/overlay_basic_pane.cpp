// overlay_basic_pane.cpp: see overlay_basic_pane.h.
#include "preferences/framework/overlay_basic_pane.h"

#include <QHBoxLayout>
#include <QHideEvent>

#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/setting_binding.h"
#include "settings/hot_key_names.h"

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
  bindTagPopUp(popUp, PViewController::pUDC(), SettingKey::named(key));
  return popUp;
}

POverlayBasicViewController::POverlayBasicViewController(std::string className, QString title,
                                                         const QString& description,
                                                         std::function<PWorkedInPopover*(int)> makePopover,
                                                         std::function<void(QWidget*)> beginKeyAssignSheet,
                                                         QWidget* parent)
    : PShortCutViewController(std::move(className), std::move(title), parent),
      makePopover_(std::move(makePopover)),
      beginKeyAssignSheet_(std::move(beginKeyAssignSheet)) {
  setDescription(description);
}

POverlayBasicViewController::~POverlayBasicViewController() = default;

void POverlayBasicViewController::addHotKeyGroup(const HotKeyRowsNames& rows, const HotKeyGroupNames& names,
                                                 const HotKeyGroupFields& fields) {
  auto* hotKeys = makeSettingsGroup(this);
  auto* grid = new QGridLayout(hotKeys);
  grid->setContentsMargins(16, 12, 16, 12);
  rows_ = addHotKeyRows(*this, grid, hotKeys, rows);
  // The alternative hot keys: their keys as text, and a button that opens each one's popover.
  popovers_.addButtons(grid, hotKeys, names.alternativesTitle, names.alternativeButtonFormat,
                       QString::fromStdString(names.alternativeName), alternativeButtons_, alternativeTexts_,
                       [this](int n) { showAlternativeHotKeyPopover(n); });
  keyAssignListButton = new QPushButton(names.keyAssignListTitle, hotKeys);
  keyAssignListButton->setObjectName("keyAssignListButton");
  grid->addWidget(keyAssignListButton, 6, 0, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, hotKeys);
  connect(keyAssignListButton, &QPushButton::clicked, this, [this] { sheetShortcutList(); });

  fields.shortCut = rows_.shortCut;
  fields.recorder = rows_.recorder;
  fields.keep = rows_.keep;
  fields.delay = rows_.delay;
  fields.delayValue = rows_.delayValue;
  fields.alternative1Button = alternativeButtons_[0];
  fields.alternative2Button = alternativeButtons_[1];
  fields.alternative1Text = alternativeTexts_[0];
  fields.alternative2Text = alternativeTexts_[1];

  auto& store = pUDC();
  // The mirrors, in the order switch, record, keep, delay; then the alternative hot keys'.
  chain_.follow(
      store,
      {settings::hotKeySwitchKey(rows.hotKey), settings::hotKeySettingsKey(rows.hotKey), rows.keepKey, rows.delayKey},
      {rows_.keep, rows_.delay, rows_.delayValue, names.keepTooltip, names.turnOnFormat});
  for (int n = 1; n <= 2; ++n) {
    const std::string alternative = names.alternativeName + std::to_string(n);
    chain_.followHotKeyText(store, settings::hotKeySwitchKey(alternative), settings::hotKeySettingsKey(alternative),
                            alternativeTexts_[n - 1]);
  }
  initializeShortcutRecorder(rows_.recorder);
}

void POverlayBasicViewController::addCheckMenuGroup(int index, const QString& switchTitle, const char* switchName,
                                                    const std::string& key, const QString& buttonTitle,
                                                    const char* buttonName,
                                                    std::function<std::unique_ptr<QMenu>()> menu, QCheckBox*& check,
                                                    QPushButton*& button) {
  auto& store = pUDC();
  auto* group = makeSettingsGroup(this);
  auto* row = new QHBoxLayout(group);
  row->setContentsMargins(16, 12, 16, 12);
  check = new QCheckBox(switchTitle, group);
  check->setObjectName(switchName);
  SettingBinding::bindChecked(check, store, SettingKey::named(key));
  auto* opener = new QPushButton(buttonTitle, group);
  opener->setObjectName(buttonName);
  SettingBinding::bindEnabled(opener, store, SettingKey::named(key));
  row->addWidget(check);
  row->addWidget(opener);
  row->addStretch(1);
  contentLayout()->insertWidget(index, group);
  // The menu opens on the press, not on the click.
  connect(opener, &QPushButton::pressed, this, [opener, menu = std::move(menu)] {
    std::unique_ptr<QMenu> shown = menu();
    popUpMenuAtButton(shown.get(), opener);
    opener->setDown(false);
  });
  button = opener;
}

void POverlayBasicViewController::showAlternativeHotKeyPopover(int altType) {
  if (altType != 1 && altType != 2) return;
  popovers_.show(altType, alternativeButtons_[altType - 1], alternativeButtons_[0],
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
  if (&recorder != rows_.recorder) return true;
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
