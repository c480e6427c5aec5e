// quicktime_player_pane.cpp: see quicktime_player_pane.h.
#include "preferences/quicktime_player/quicktime_player_pane.h"

#include <QGridLayout>
#include <QPointer>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/keys.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/general_texts.h"
#include "preferences/preferences_texts.h"
#include "settings/hot_key_names.h"
#include "settings/preference_spec.h"

namespace preferences {

namespace {

QString playerText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

PQuickTimePlayerViewController::PQuickTimePlayerViewController(QString title, QWidget* parent)
    : PShortCutViewController("PQuickTimePlayerViewController", std::move(title), parent) {
  const auto version = MyMethod::systemVersion();
  quickTimePlayerDescriptionString =
      playerText(version >= MyMethod::kSystemVersion13      ? texts::kPlayerDescription1300
                 : version >= MyMethod::kSystemVersion10_14 ? texts::kPlayerDescription1014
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
    recorder = makeHotKeyRecorder(group, recorderName, identifier);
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
    slider->recordKey = settings::recordKeyNamed(seekKey);
    SettingBinding::bindValue(slider, store, SettingKey::named(seekKey));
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
            settingName(Setting::QuickTimePlayerBackwardSeekTime), checkQuickTimePlayerBackwardShortCut,
            quickTimePlayerBackwardHotKey, quickTimePlayerBackwardSeekTimeSlider);
  direction(1, "quickTimePlayerForward", "quickTimePlayerForwardHotKey", texts::kPlayerForward,
            settingName(Setting::QuickTimePlayerForwardSeekTime), checkQuickTimePlayerForwardShortCut,
            quickTimePlayerForwardHotKey, quickTimePlayerForwardSeekTimeSlider);
  grid->setColumnStretch(5, 1);
  contentLayout()->insertWidget(0, group);
  contentLayout()->insertWidget(1, makePageNote(playerText(texts::kPlayerNote)));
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
                                  ? core::localizedFormat(texts::kPlayerKeyUsed1, {name})
                                  : core::localizedFormat(texts::kPlayerKeyUsed2, {shown.toStdString(), name});
  showShortCutIsRecordingPopover(&recorder, other->identifier(), QString::fromStdString(message), true);
  return false;
}

}  // namespace preferences
