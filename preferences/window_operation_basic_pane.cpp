#include "preferences/window_operation_basic_pane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "core/localization.h"
#include "preferences/preferences_texts.h"
#include "preferences/setting_binding.h"

namespace preferences {

namespace {
QString windowOperationBasicText(const core::TextKey& key) {
  return QString::fromStdString(core::localizedString(key));
}
}  // namespace

PWOBasicViewController::PWOBasicViewController(QString title, QWidget* parent)
    : PViewController("PWOBasicViewController", std::move(title), parent) {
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
}

}  // namespace preferences
