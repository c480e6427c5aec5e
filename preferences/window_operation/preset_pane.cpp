// preset_pane.cpp: see preset_pane.h.
#include "preferences/window_operation/preset_pane.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QShowEvent>
#include <QStringList>

#include "core/bundle_resources.h"
#include "core/localized_format.h"
#include "core/operations/operation_catalogue.h"
#include "platform/runtime.h"
#include "preferences/framework/preset_editor_request.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/hot_key_display_names.h"

namespace preferences {

using platform::PlistValue;

namespace {
QString presetPaneText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
}  // namespace

PWOPresetViewController::PWOPresetViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWOPresetViewController", std::move(title), parent) {
  setDescription(presetPaneText(texts::kPresetDescription));
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  windowOperationPresetHotKey = makeHotKeyRecorder(group, "windowOperationPresetHotKey", "windowOperationPreset");
  initializeShortcutRecorder(windowOperationPresetHotKey);
  grid->addWidget(makeShortCutCheckBox(windowOperationPresetHotKey, presetPaneText(texts::kPresetHotKey), group), 0, 0);
  grid->addWidget(windowOperationPresetHotKey, 0, 1, Qt::AlignLeft);
  checkWindowOperationPresetContextMenuShowInMenuBar =
      new QCheckBox(presetPaneText(texts::kPresetShowInMenuBar), group);
  SettingBinding::bindChecked(checkWindowOperationPresetContextMenuShowInMenuBar, pUDC(),
                              SettingKey::named("FlagWindowOperationPresetContextMenuShowInMenuBar"));
  // The icon the preset menu gets in the panel, dimmed while it has none.
  windowOperationPresetContextMenuShowInMenuBarImageView = new QLabel(group);
  windowOperationPresetContextMenuShowInMenuBarImageView->setObjectName(
      "windowOperationPresetContextMenuShowInMenuBarImageView");
  if (const QImage icon = core::imageNamed(MyMethod::kPresetMenuIconName, 2); !icon.isNull())
    windowOperationPresetContextMenuShowInMenuBarImageView->setPixmap(QPixmap::fromImage(icon));
  menuBarImageOpacity_ = new QGraphicsOpacityEffect(windowOperationPresetContextMenuShowInMenuBarImageView);
  windowOperationPresetContextMenuShowInMenuBarImageView->setGraphicsEffect(menuBarImageOpacity_);
  new SettingBinding(windowOperationPresetContextMenuShowInMenuBarImageView, pUDC(),
                     SettingKey::named("FlagWindowOperationPresetContextMenuShowInMenuBar"),
                     [this](const PlistValue& v) { menuBarImageOpacity_->setOpacity(v.toBool() ? 1.0 : 0.25); });
  auto* menuBarRow = new QHBoxLayout();
  menuBarRow->addWidget(checkWindowOperationPresetContextMenuShowInMenuBar);
  menuBarRow->addWidget(windowOperationPresetContextMenuShowInMenuBarImageView);
  menuBarRow->addStretch(1);
  grid->addLayout(menuBarRow, 1, 0, 1, 2);
  windowOperationPresetEditButton = new QPushButton(presetPaneText(texts::kPresetEdit), group);
  windowOperationPresetEditButton->setObjectName("windowOperationPresetEditButton");
  connect(windowOperationPresetEditButton, &QPushButton::clicked, this,
          [this] { showWindowOperationPresetItemList(); });
  grid->addWidget(windowOperationPresetEditButton, 2, 0, 1, 2, Qt::AlignLeft);
  heldPresetKeys = new QLabel(group);
  heldPresetKeys->setObjectName("heldPresetKeys");
  heldPresetKeys->setWordWrap(true);
  heldPresetKeys->hide();
  grid->addWidget(heldPresetKeys, 3, 0, 1, 2);
  contentLayout()->insertWidget(contentLayout()->count() - 1, group);
  if (AppDelegate* delegate = AppDelegate::shared())
    connect(delegate, &AppDelegate::heldHotKeysChanged, this, [this] { markHeldPresetKeys(); });
  markHeldPresetKeys();
}

std::string PWOPresetViewController::heldPresetKeyText(const settings::HeldHotKeyRecord& held, const std::string& key) {
  switch (held.reason) {
    case platform::HotKeyRefusal::NoSuchKey:
      return core::localizedFormat(texts::kPresetKeyNoSuchKeyFormat, {key, held.name});
    case platform::HotKeyRefusal::TakenHere:
      if (!held.holder.empty())
        return core::localizedFormat(
            texts::kPresetKeyTakenHereFormat,
            {key, held.name, settings::shortCutHotKeyNameForIdentifier(held.holder).value_or(held.holder)});
      break;
    case platform::HotKeyRefusal::HeldElsewhere: break;
  }
  return core::localizedFormat(texts::kPresetKeyHeldElsewhereFormat, {key, held.name});
}

void PWOPresetViewController::markHeldPresetKeys() {
  const AppDelegate* delegate = AppDelegate::shared();
  QStringList lines;
  // A held key with a name of its own is a preset's: the catalogue's keys are marked on their rows.
  if (delegate)
    for (const settings::HeldHotKeyRecord& held : delegate->heldHotKeys()) {
      if (held.name.empty()) continue;
      const std::string key = hotKeyStringForKeyCode(static_cast<std::uint16_t>(held.keyCode),
                                                     static_cast<platform::ModifierFlags>(held.modifierFlags))
                                  .toStdString();
      lines << QString::fromStdString(heldPresetKeyText(held, key));
    }
  const QString text = lines.join("\n");
  if (text == heldPresetKeys->text()) return;
  heldPresetKeys->setText(text);
  heldPresetKeys->setVisible(!text.isEmpty());
  if (text.isEmpty()) qCDebug(lcPreferences) << "presets: no preset key marked held";
  else qCDebug(lcPreferences).noquote() << "presets marked held:" << QString(text).replace('\n', " | ");
}

void PWOPresetViewController::showWindowOperationPresetItemList() { requestPresetEditor(window()); }

std::optional<bool> PWOPresetViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                       std::int32_t keyCode,
                                                                       platform::ModifierFlags flags) {
  if (&recorder != windowOperationPresetHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

void PWOPresetViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PWOPresetViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QWidget* b = alive->windowOperationPresetEditButton;
    const QPoint at = b->mapTo(b->window(), b->rect().center());
    qCDebug(lcPreferences).nospace() << "presets windowOperationPresetEditButton in window at " << at.x() << " "
                                     << at.y();
  });
}

}  // namespace preferences
