#include "preferences/window_operation_basic_pane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/localization.h"
#include "preferences/preferences_texts.h"
#include "preferences/recording_texts.h"
#include "preferences/setting_binding.h"
#include "preferences/window_operation_hot_key_list.h"

namespace preferences {

namespace {
QString windowOperationBasicText(const core::TextKey& key) {
  return QString::fromStdString(core::localizedString(key));
}
}  // namespace

PWOBasicViewController::PWOBasicViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWOBasicViewController", std::move(title), parent) {
  setDescription(windowOperationBasicText(texts::kMarginDescription));
  auto& store = pUDC();

  // The margin's settings as one group.
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(16, 12, 16, 12);
  groupLayout->setSpacing(10);
  contentLayout()->insertWidget(0, group);

  auto* margin = new QCheckBox(windowOperationBasicText(texts::kMarginSwitch), group);
  margin->setObjectName("checkWindowOperationMargin");
  SettingBinding::bindChecked(margin, store, "FlagWindowOperationMargin");
  groupLayout->addWidget(margin);

  // Label, step buttons around the slider, number field with its stepper, unit.
  auto* row = new QWidget(group);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(24, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->addWidget(new QLabel(windowOperationBasicText(texts::kMarginValue), row), 0, 0);
  marginDecrease = new PSliderButton(row);
  marginDecrease->setText(QStringLiteral("−"));
  marginDecrease->setObjectName("marginDecrease");
  marginSlider = new PSlider(row);
  marginSlider->setObjectName("marginSlider");
  marginSlider->setDoubleRange(0, 100, 0);
  marginSlider->setMinimumWidth(220);
  marginSlider->recordKey = "RecordWindowOperationMargin";
  marginSlider->unit = windowOperationBasicText(texts::kPoints);
  marginIncrease = new PSliderButton(row);
  marginIncrease->setText(QStringLiteral("+"));
  marginIncrease->setObjectName("marginIncrease");
  for (PSliderButton* b : {marginDecrease, marginIncrease}) {
    b->slider = marginSlider;
    b->step.increment = 1;
    b->step.shiftIncrement = 10;
  }
  marginIncrease->step.increase = true;
  marginStepper = new PStepper(row);
  marginStepper->setObjectName("marginStepper");
  marginStepper->setRange(0, 100);
  marginStepper->setDecimals(0);
  marginStepper->setDefaultIncrement(1);
  marginStepper->recordKey = "RecordWindowOperationMargin";
  marginStepper->unit = marginSlider->unit;
  marginStepper->slider = marginSlider;
  marginStepper->setMinimumWidth(80);
  marginStepper->setAlignment(Qt::AlignRight);
  grid->addWidget(marginDecrease, 0, 1);
  grid->addWidget(marginSlider, 0, 2);
  grid->addWidget(marginIncrease, 0, 3);
  grid->addWidget(marginStepper, 0, 4);
  grid->addWidget(new QLabel(marginSlider->unit, row), 0, 5);
  grid->setColumnStretch(6, 1);
  groupLayout->addWidget(row);
  SettingBinding::bindValue(marginSlider, store, "WindowOperationMargin");
  SettingBinding::bindValue(marginStepper, store, "WindowOperationMargin");

  auto* excludingBox = new QWidget(group);
  auto* excludingMaximize = new QCheckBox(windowOperationBasicText(texts::kMarginExcludingMaximize), excludingBox);
  auto* excludingRow = new QHBoxLayout(excludingBox);
  excludingRow->setContentsMargins(24, 0, 0, 0);
  excludingRow->addWidget(excludingMaximize);
  SettingBinding::bindChecked(excludingMaximize, store, "FlagWindowOperationMarginExcludingMaximize");
  groupLayout->addWidget(excludingBox);

  // The margin's controls follow its switch.
  SettingBinding::bindEnabled(row, store, "FlagWindowOperationMargin");
  SettingBinding::bindEnabled(excludingBox, store, "FlagWindowOperationMargin");

  // The operations menu's hot key, and the list of every operation's.
  auto* hotKeys = new QFrame(this);
  hotKeys->setObjectName("settingsGroup");
  auto* hotKeyGrid = new QGridLayout(hotKeys);
  hotKeyGrid->setContentsMargins(16, 12, 16, 12);
  windowOperationContextMenuHotKey = new ui::ShortcutRecorder(hotKeys);
  windowOperationContextMenuHotKey->setObjectName("windowOperationContextMenuHotKey");
  windowOperationContextMenuHotKey->setSettingsKey("windowOperationContextMenuHotKey");
  windowOperationContextMenuHotKey->setEnableKey("FlagWindowOperationContextMenuShortCut");
  windowOperationContextMenuHotKey->setIdentifier("Zentile.hotkey.windowOperationContextMenu");
  windowOperationContextMenuHotKey->setAllowedModifierFlags(platform::kModifierShortcutMask);
  windowOperationContextMenuHotKey->setMinimumWidth(160);
  initializeShortcutRecorder(windowOperationContextMenuHotKey);
  auto* contextMenuCheck = makeShortCutCheckBox(windowOperationContextMenuHotKey,
                                                windowOperationBasicText(texts::kContextMenuHotKey), hotKeys);
  QWidget::setTabOrder(contextMenuCheck, windowOperationContextMenuHotKey);
  hotKeyGrid->addWidget(contextMenuCheck, 0, 0);
  hotKeyGrid->addWidget(windowOperationContextMenuHotKey, 0, 1);
  shortCutListButton = new QPushButton(windowOperationBasicText(texts::kShortCutListButton), hotKeys);
  shortCutListButton->setObjectName("shortCutListButton");
  QWidget::setTabOrder(windowOperationContextMenuHotKey, shortCutListButton);
  hotKeyGrid->addWidget(shortCutListButton, 1, 0, 1, 2, Qt::AlignLeft);
  hotKeyGrid->setColumnStretch(0, 1);
  contentLayout()->insertWidget(1, hotKeys);
  connect(shortCutListButton, &QPushButton::clicked, this, [this] { sheetShortCutList(); });
}

PWOShortCutListViewController* PWOBasicViewController::sheetShortCutList() {
  auto* list = new PWOShortCutListViewController;
  list->beginSheet(window());
  return list;
}

std::optional<bool> PWOBasicViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                      std::int32_t keyCode,
                                                                      platform::ModifierFlags flags) {
  // The operations menu's key: without modifier keys only a function key.
  if (&recorder == windowOperationContextMenuHotKey) return functionKeyAllowsNoModifiers(keyCode, flags);
  return true;
}

}  // namespace preferences
