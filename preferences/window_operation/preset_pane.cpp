// preset_pane.cpp: see preset_pane.h.
#include "preferences/window_operation/preset_pane.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QShowEvent>

#include "core/bundle_resources.h"
#include "core/operations/operation_catalogue.h"
#include "platform/runtime.h"
#include "preferences/framework/preset_editor_request.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/window_operation/window_operation_pane_texts.h"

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
  contentLayout()->insertWidget(contentLayout()->count() - 1, group);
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
