// app_menu_bar_pane.cpp: see app_menu_bar_pane.h.
#include "preferences/app_menu_bar/app_menu_bar_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/localization.h"
#include "platform/keys.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/general_texts.h"
#include "preferences/preferences_texts.h"

namespace preferences {

namespace {

QString menuBarText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// A pop-up of tagged items showing and storing the integer setting `key`; a stored code no item
// carries shows the first item.
void bindMenuBarTagPopUp(QComboBox* popUp, const std::string& key,
                         std::vector<std::shared_ptr<platform::SettingsStore::Subscription>>& bindings) {
  auto& store = PViewController::pUDC();
  auto show = [popUp](const platform::PlistValue& v) {
    const int at = popUp->findData(static_cast<int>(v.toInt()));
    const QSignalBlocker block(popUp);
    popUp->setCurrentIndex(at < 0 ? 0 : at);
  };
  show(store.object(key));
  QPointer<QComboBox> alive(popUp);
  bindings.push_back(store.bind("values." + key, [alive, show](const platform::PlistValue& v) {
    if (alive) show(v);
  }));
  QObject::connect(popUp, &QComboBox::activated, popUp, [popUp, key] {
    PViewController::pUDC().set(key, platform::PlistValue::integer(popUp->currentData().toInt()));
  });
}

}  // namespace

PAppMenuBarViewController::PAppMenuBarViewController(QString title, QWidget* parent)
    : PShortCutViewController("PAppMenuBarViewController", std::move(title), parent) {
  setDescription(menuBarText(texts::kAppMenuBarDescription));
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  popupMenuBarContextMenuHotKey = makeHotKeyRecorder(group, "popupMenuBarContextMenuHotKey", "popupMenuBarContextMenu");
  initializeShortcutRecorder(popupMenuBarContextMenuHotKey);
  grid->addWidget(makeShortCutCheckBox(popupMenuBarContextMenuHotKey, menuBarText(texts::kAppMenuBarHotKey), group), 0,
                  0);
  grid->addWidget(popupMenuBarContextMenuHotKey, 0, 1);

  // Where the menu shows; the display choice only for the two places on a display.
  grid->addWidget(new QLabel(menuBarText(texts::kAppMenuBarPosition), group), 1, 0);
  popupMenuBarContextMenuDisplayPositionPopUpButton = new QComboBox(group);
  popupMenuBarContextMenuDisplayPositionPopUpButton->setObjectName("popupMenuBarContextMenuDisplayPositionPopUpButton");
  const core::TextKey places[] = {texts::kAppMenuBarPositionPointer, texts::kAppMenuBarPositionWindowCenter,
                                  texts::kAppMenuBarPositionWindowCorner, texts::kAppMenuBarPositionDisplayCenter,
                                  texts::kAppMenuBarPositionDisplayCorner};
  for (int tag = 0; tag < 5; ++tag)
    popupMenuBarContextMenuDisplayPositionPopUpButton->addItem(menuBarText(places[tag]), tag);
  bindMenuBarTagPopUp(popupMenuBarContextMenuDisplayPositionPopUpButton,
                      settingName(Setting::TagPopupMenuBarContextMenuDisplayPosition), bindings_);
  grid->addWidget(popupMenuBarContextMenuDisplayPositionPopUpButton, 1, 1);

  popupMenuBarContextMenuDisplayPositionDisplayTextField = new QLabel(menuBarText(texts::kAppMenuBarDisplay), group);
  popupMenuBarContextMenuDisplayPositionDisplayPopUpButton = new QComboBox(group);
  popupMenuBarContextMenuDisplayPositionDisplayPopUpButton->setObjectName(
      "popupMenuBarContextMenuDisplayPositionDisplayPopUpButton");
  auto* displays = popupMenuBarContextMenuDisplayPositionDisplayPopUpButton;
  displays->addItem(menuBarText(texts::kAppMenuBarMainDisplay), 1);
  displays->setItemData(0, mainDisplayTooltipString(), Qt::ToolTipRole);
  displays->addItem(menuBarText(texts::kAppMenuBarPointerDisplay), 2);
  displays->addItem(menuBarText(texts::kAppMenuBarPrimaryDisplay), 3);
  displays->setItemData(2, primaryDisplayTooltipString(), Qt::ToolTipRole);
  bindMenuBarTagPopUp(displays, settingName(Setting::TagPopupMenuBarContextMenuDisplayPositionDisplay), bindings_);
  auto* displayRow = new QHBoxLayout;
  displayRow->setContentsMargins(24, 0, 0, 0);
  displayRow->addWidget(popupMenuBarContextMenuDisplayPositionDisplayTextField);
  displayRow->addWidget(displays);
  displayRow->addStretch(1);
  grid->addLayout(displayRow, 2, 0, 1, 2);
  const auto onDisplay = std::make_shared<TagIsOneValueTransformer>(std::vector<double>{3, 4}, true);
  QPointer<QLabel> label(popupMenuBarContextMenuDisplayPositionDisplayTextField);
  QPointer<QComboBox> displayPopUp(displays);
  auto showDisplayChoice = [label, displayPopUp, onDisplay](const platform::PlistValue& v) {
    const auto hidden = onDisplay->transformedValue(v);
    const bool hide = hidden && hidden->toBool();
    if (label) label->setHidden(hide);
    if (displayPopUp) displayPopUp->setHidden(hide);
  };
  showDisplayChoice(pUDC().object("TagPopupMenuBarContextMenuDisplayPosition"));
  bindings_.push_back(pUDC().bind("values.TagPopupMenuBarContextMenuDisplayPosition", showDisplayChoice));
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, group);

  // Favourite items: whether the menu has them, and how they show.
  popupMenuBarContextMenuFavoriteItemView = new QFrame(this);
  popupMenuBarContextMenuFavoriteItemView->setObjectName("settingsGroup");
  auto* favorites = new QVBoxLayout(popupMenuBarContextMenuFavoriteItemView);
  favorites->setContentsMargins(16, 12, 16, 12);
  checkPopupMenuBarContextMenuFavoriteItem =
      new QCheckBox(menuBarText(texts::kAppMenuBarFavoriteItem), popupMenuBarContextMenuFavoriteItemView);
  checkPopupMenuBarContextMenuFavoriteItem->setObjectName("checkPopupMenuBarContextMenuFavoriteItem");
  SettingBinding::bindChecked(checkPopupMenuBarContextMenuFavoriteItem, pUDC(),
                              Setting::FlagPopupMenuBarContextMenuFavoriteItem);
  favorites->addWidget(checkPopupMenuBarContextMenuFavoriteItem);
  const std::pair<core::TextKey, const char*> options[] = {
      {texts::kAppMenuBarFavoriteNumbers, settingName(Setting::FlagPopupMenuBarContextMenuFavoriteItemNumberShortCut)},
      {texts::kAppMenuBarFavoriteAbove, settingName(Setting::FlagPopupMenuBarContextMenuFavoriteItemAboveMenuBar)},
      {texts::kAppMenuBarFavoriteSubmenu, settingName(Setting::FlagPopupMenuBarContextMenuFavoriteItemSubmenu)},
      {texts::kAppMenuBarFavoriteHideEdit, settingName(Setting::FlagPopupMenuBarContextMenuFavoriteItemHideEdit)},
  };
  for (const auto& [text, key] : options) {
    auto* option = new QCheckBox(menuBarText(text), popupMenuBarContextMenuFavoriteItemView);
    option->setObjectName(QString("check") + (key + 4));
    option->setContentsMargins(24, 0, 0, 0);
    SettingBinding::bindChecked(option, pUDC(), SettingKey::named(key));
    SettingBinding::bindEnabled(option, pUDC(), Setting::FlagPopupMenuBarContextMenuFavoriteItem);
    favorites->addWidget(option);
  }
  contentLayout()->insertWidget(1, popupMenuBarContextMenuFavoriteItemView);
  contentLayout()->insertWidget(2, makePageNote(menuBarText(texts::kAppMenuBarNote)));
}

std::optional<bool> PAppMenuBarViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                         std::int32_t keyCode,
                                                                         platform::ModifierFlags flags) {
  if (&recorder != popupMenuBarContextMenuHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

}  // namespace preferences
