// menu_bar_player_panes.cpp: see menu_bar_player_panes.h.
#include "preferences/menu_bar_and_player/menu_bar_player_panes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/keys.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/general_texts.h"
#include "preferences/preferences_texts.h"
#include "settings/localized_format.h"

namespace preferences {

namespace {

QString playerText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

ui::ShortcutRecorder* makeSectionRecorder(QWidget* parent, const char* name, const std::string& identifier) {
  auto* recorder = new ui::ShortcutRecorder(parent);
  recorder->setObjectName(name);
  recorder->setSettingsKey(identifier + "HotKey");
  recorder->setIdentifier("Zentile.hotkey." + identifier);
  recorder->setAllowedModifierFlags(platform::kModifierShortcutMask);
  recorder->setMinimumWidth(160);
  return recorder;
}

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

// What of the page acts on this desktop today, under its controls.
QLabel* pageNote(const QString& text, QWidget* parent) {
  auto* note = new QLabel(text, parent);
  note->setObjectName("pageNote");
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);
  return note;
}

}  // namespace

// ---------------------------------------------------------------- App Menu Bar

PAppMenuBarViewController::PAppMenuBarViewController(QString title, QWidget* parent)
    : PShortCutViewController("PAppMenuBarViewController", std::move(title), parent) {
  setDescription(playerText(texts::kAppMenuBarDescription));
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  popupMenuBarContextMenuHotKey =
      makeSectionRecorder(group, "popupMenuBarContextMenuHotKey", "popupMenuBarContextMenu");
  popupMenuBarContextMenuHotKey->setEnableKey("FlagPopupMenuBarContextMenuShortCut");
  initializeShortcutRecorder(popupMenuBarContextMenuHotKey);
  grid->addWidget(makeShortCutCheckBox(popupMenuBarContextMenuHotKey, playerText(texts::kAppMenuBarHotKey), group), 0,
                  0);
  grid->addWidget(popupMenuBarContextMenuHotKey, 0, 1);

  // Where the menu shows; the display choice only for the two places on a display.
  grid->addWidget(new QLabel(playerText(texts::kAppMenuBarPosition), group), 1, 0);
  popupMenuBarContextMenuDisplayPositionPopUpButton = new QComboBox(group);
  popupMenuBarContextMenuDisplayPositionPopUpButton->setObjectName("popupMenuBarContextMenuDisplayPositionPopUpButton");
  const core::TextKey places[] = {texts::kAppMenuBarPositionPointer, texts::kAppMenuBarPositionWindowCenter,
                                  texts::kAppMenuBarPositionWindowCorner, texts::kAppMenuBarPositionDisplayCenter,
                                  texts::kAppMenuBarPositionDisplayCorner};
  for (int tag = 0; tag < 5; ++tag)
    popupMenuBarContextMenuDisplayPositionPopUpButton->addItem(playerText(places[tag]), tag);
  bindMenuBarTagPopUp(popupMenuBarContextMenuDisplayPositionPopUpButton, "TagPopupMenuBarContextMenuDisplayPosition",
                      bindings_);
  grid->addWidget(popupMenuBarContextMenuDisplayPositionPopUpButton, 1, 1);

  popupMenuBarContextMenuDisplayPositionDisplayTextField = new QLabel(playerText(texts::kAppMenuBarDisplay), group);
  popupMenuBarContextMenuDisplayPositionDisplayPopUpButton = new QComboBox(group);
  popupMenuBarContextMenuDisplayPositionDisplayPopUpButton->setObjectName(
      "popupMenuBarContextMenuDisplayPositionDisplayPopUpButton");
  auto* displays = popupMenuBarContextMenuDisplayPositionDisplayPopUpButton;
  displays->addItem(playerText(texts::kAppMenuBarMainDisplay), 1);
  displays->setItemData(0, mainDisplayTooltipString(), Qt::ToolTipRole);
  displays->addItem(playerText(texts::kAppMenuBarPointerDisplay), 2);
  displays->addItem(playerText(texts::kAppMenuBarPrimaryDisplay), 3);
  displays->setItemData(2, primaryDisplayTooltipString(), Qt::ToolTipRole);
  bindMenuBarTagPopUp(displays, "TagPopupMenuBarContextMenuDisplayPositionDisplay", bindings_);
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
      new QCheckBox(playerText(texts::kAppMenuBarFavoriteItem), popupMenuBarContextMenuFavoriteItemView);
  checkPopupMenuBarContextMenuFavoriteItem->setObjectName("checkPopupMenuBarContextMenuFavoriteItem");
  SettingBinding::bindChecked(checkPopupMenuBarContextMenuFavoriteItem, pUDC(),
                              "FlagPopupMenuBarContextMenuFavoriteItem");
  favorites->addWidget(checkPopupMenuBarContextMenuFavoriteItem);
  const std::pair<core::TextKey, const char*> options[] = {
      {texts::kAppMenuBarFavoriteNumbers, "FlagPopupMenuBarContextMenuFavoriteItemNumberShortCut"},
      {texts::kAppMenuBarFavoriteAbove, "FlagPopupMenuBarContextMenuFavoriteItemAboveMenuBar"},
      {texts::kAppMenuBarFavoriteSubmenu, "FlagPopupMenuBarContextMenuFavoriteItemSubmenu"},
      {texts::kAppMenuBarFavoriteHideEdit, "FlagPopupMenuBarContextMenuFavoriteItemHideEdit"},
  };
  for (const auto& [text, key] : options) {
    auto* option = new QCheckBox(playerText(text), popupMenuBarContextMenuFavoriteItemView);
    option->setObjectName(QString("check") + (key + 4));
    option->setContentsMargins(24, 0, 0, 0);
    SettingBinding::bindChecked(option, pUDC(), key);
    SettingBinding::bindEnabled(option, pUDC(), "FlagPopupMenuBarContextMenuFavoriteItem");
    favorites->addWidget(option);
  }
  contentLayout()->insertWidget(1, popupMenuBarContextMenuFavoriteItemView);
  contentLayout()->insertWidget(2, pageNote(playerText(texts::kAppMenuBarNote), this));
}

std::optional<bool> PAppMenuBarViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                         std::int32_t keyCode,
                                                                         platform::ModifierFlags flags) {
  if (&recorder != popupMenuBarContextMenuHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

// ---------------------------------------------------------------- QuickTime Player

PQuickTimePlayerViewController::PQuickTimePlayerViewController(QString title, QWidget* parent)
    : PShortCutViewController("PQuickTimePlayerViewController", std::move(title), parent) {
  const auto version = MyMethod::systemVersion();
  quickTimePlayerDescriptionString = playerText(version >= 1300   ? texts::kPlayerDescription1300
                                                : version >= 1014 ? texts::kPlayerDescription1014
                                                                  : texts::kPlayerDescription);
  setDescription(quickTimePlayerDescriptionString);
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  const auto direction = [&](int row, const char* identifier, const char* recorderName, const core::TextKey& label,
                             const char* seekKey, PShortCutCheckBox*& check, ui::ShortcutRecorder*& recorder,
                             PSlider*& slider) {
    recorder = makeSectionRecorder(group, recorderName, identifier);
    const std::string flagKey =
        std::string("Flag") + static_cast<char>(std::toupper(identifier[0])) + (identifier + 1) + "ShortCut";
    recorder->setEnableKey(flagKey);
    initializeShortcutRecorder(recorder);
    check = makeShortCutCheckBox(recorder, playerText(label), group);
    slider = new PSlider(group);
    slider->setObjectName(std::string(seekKey).c_str());
    slider->setOrientation(Qt::Horizontal);
    slider->setDoubleRange(0, 4, 0);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setFixedWidth(160);
    slider->unit = playerText(texts::kSeconds);
    slider->valueStringArray = {"5", "10", "15", "30", "60"};
    slider->recordKey = std::string("Record") + seekKey;
    SettingBinding::bindValue(slider, store, seekKey);
    // The binding shows the stored index with the slider's signals blocked: the length text
    // follows the setting itself as well as the slider.
    auto* length = new QLabel(group);
    QPointer<QLabel> guarded(length);
    const QStringList names = slider->valueStringArray;
    const QString unit = slider->unit;
    const auto show = [guarded, names, unit](std::int64_t index) {
      if (guarded) guarded->setText(names.value(static_cast<int>(index)) + " " + unit);
    };
    connect(slider, &QSlider::valueChanged, length, [show](int v) { show(v); });
    seekShown_.push_back(
        store.observe(seekKey, [show](const std::string&, const platform::PlistValue& v) { show(v.toInt()); }));
    show(store.integerForKey(seekKey));
    grid->addWidget(check, row, 0);
    grid->addWidget(recorder, row, 1);
    grid->addWidget(new QLabel(playerText(texts::kPlayerSeekTime), group), row, 2);
    grid->addWidget(slider, row, 3);
    grid->addWidget(length, row, 4);
  };
  direction(0, "quickTimePlayerBackward", "quickTimePlayerBackwardHotKey", texts::kPlayerBackward,
            "QuickTimePlayerBackwardSeekTime", checkQuickTimePlayerBackwardShortCut, quickTimePlayerBackwardHotKey,
            quickTimePlayerBackwardSeekTimeSlider);
  direction(1, "quickTimePlayerForward", "quickTimePlayerForwardHotKey", texts::kPlayerForward,
            "QuickTimePlayerForwardSeekTime", checkQuickTimePlayerForwardShortCut, quickTimePlayerForwardHotKey,
            quickTimePlayerForwardSeekTimeSlider);
  grid->setColumnStretch(5, 1);
  contentLayout()->insertWidget(0, group);
  contentLayout()->insertWidget(1, pageNote(playerText(texts::kPlayerNote), this));
}

std::optional<bool> PQuickTimePlayerViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                              std::int32_t keyCode,
                                                                              platform::ModifierFlags flags) {
  const bool backward = &recorder == quickTimePlayerBackwardHotKey;
  if (!backward && &recorder != quickTimePlayerForwardHotKey) return true;
  if (flags == 0 && !functionKeyAllowsNoModifiers(keyCode, flags)) return false;
  // The other direction's hot key, while it is switched on, keeps its combination.
  ui::ShortcutRecorder* other = backward ? quickTimePlayerForwardHotKey : quickTimePlayerBackwardHotKey;
  const PShortCutCheckBox* otherSwitch =
      backward ? checkQuickTimePlayerForwardShortCut : checkQuickTimePlayerBackwardShortCut;
  const ui::ShortcutValue& held = other->value();
  if (!otherSwitch->isChecked() || held.isEmpty() ||
      static_cast<std::uint16_t>(held.keyCode) != static_cast<std::uint16_t>(keyCode) || held.modifierFlags != flags)
    return true;
  const std::string name = core::localizedString(backward ? texts::kPlayerSkipForward : texts::kPlayerSkipBackward);
  const QString shown = other->displayText();
  const std::string message = shown.isEmpty()
                                  ? settings::localizedFormat(texts::kPlayerKeyUsed1, {name})
                                  : settings::localizedFormat(texts::kPlayerKeyUsed2, {shown.toStdString(), name});
  showShortCutIsRecordingPopover(&recorder, other->identifier(), QString::fromStdString(message), true);
  return false;
}

}  // namespace preferences
