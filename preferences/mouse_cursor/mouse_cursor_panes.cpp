// mouse_cursor_panes.cpp: see mouse_cursor_panes.h.
#include "preferences/mouse_cursor/mouse_cursor_panes.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/switch_window/sw_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

PMoveMouseCursorViewController::PMoveMouseCursorViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kMMDescription));
  QGridLayout* grid = addRows({{"moveMouseCursor", paneText(texts::kMMHotKey)}});
  moveMouseCursorHotKey = hotKeys_.recorders[0];
  auto& store = pUDC();
  grid->addWidget(new QLabel(paneText(texts::kMMMoveTo), group_), 1, 0);
  moveToPopUpButton = new QComboBox(group_);
  moveToPopUpButton->setObjectName(settingName(Setting::TagMoveMouseCursorMoveTo));
  const core::TextKey destinations[] = {texts::kMMToWindow, texts::kMMToDisplay, texts::kMMToNextSame,
                                        texts::kMMToNextCentre};
  for (int tag = 0; tag < 4; ++tag) moveToPopUpButton->addItem(paneText(destinations[tag]), tag);
  bindTagPopUp(moveToPopUpButton, store, Setting::TagMoveMouseCursorMoveTo);
  grid->addWidget(moveToPopUpButton, 1, 1, Qt::AlignLeft);

  moveMouseCursorDisplayTextField = new QLabel(paneText(texts::kMMDisplay), group_);
  moveMouseCursorDisplayPopUpButton = new QComboBox(group_);
  moveMouseCursorDisplayPopUpButton->setObjectName(settingName(Setting::TagMoveMouseCursorPrimaryDisplay));
  // The tags Zentile's move reads: 2 the display under the pointer, 3 the first (primary) display,
  // any other value the main display.
  moveMouseCursorDisplayPopUpButton->addItem(paneText(texts::kMMMainDisplay), 1);
  moveMouseCursorDisplayPopUpButton->addItem(paneText(texts::kMMPointerDisplay), 2);
  moveMouseCursorDisplayPopUpButton->addItem(paneText(texts::kMMPrimaryDisplay), 3);
  moveMouseCursorDisplayPopUpButton->setItemData(0, mainDisplayTooltipString(), Qt::ToolTipRole);
  moveMouseCursorDisplayPopUpButton->setItemData(2, primaryDisplayTooltipString(), Qt::ToolTipRole);
  bindTagPopUp(moveMouseCursorDisplayPopUpButton, store, Setting::TagMoveMouseCursorPrimaryDisplay);
  // Any other stored value (0, which this page once wrote for the main display) is the main display.
  QPointer<QComboBox> display(moveMouseCursorDisplayPopUpButton);
  new SettingBinding(new QObject(moveMouseCursorDisplayPopUpButton), store, Setting::TagMoveMouseCursorPrimaryDisplay,
                     [display](const platform::PlistValue& v) {
                       if (display && display->findData(static_cast<int>(v.toInt())) < 0) display->setCurrentIndex(0);
                     });
  grid->addWidget(moveMouseCursorDisplayTextField, 2, 0, Qt::AlignRight);
  grid->addWidget(moveMouseCursorDisplayPopUpButton, 2, 1, Qt::AlignLeft);

  grid->addWidget(new QLabel(paneText(texts::kMMVelocity), group_), 3, 0);
  moveMouseCursorVelocitySlider = new PSlider(group_);
  moveMouseCursorVelocitySlider->setObjectName(settingName(Setting::MoveMouseCursorVelocity));
  moveMouseCursorVelocitySlider->setOrientation(Qt::Horizontal);
  moveMouseCursorVelocitySlider->setDoubleRange(0, 1, 2);
  moveMouseCursorVelocitySlider->setFixedWidth(200);
  SettingBinding::bindValue(moveMouseCursorVelocitySlider, store, Setting::MoveMouseCursorVelocity);
  grid->addWidget(moveMouseCursorVelocitySlider, 3, 1, Qt::AlignLeft);

  // The switches that let the move onto the focused window follow an open panel's selection.
  moveMouseCursorWorkWithView = new QWidget(group_);
  auto* workWith = new QVBoxLayout(moveMouseCursorWorkWithView);
  workWith->setContentsMargins(0, 0, 0, 0);
  const auto option = [&](const core::TextKey& text, const char* key) {
    auto* box = new QCheckBox(paneText(text), moveMouseCursorWorkWithView);
    box->setObjectName(key);
    SettingBinding::bindChecked(box, store, SettingKey::named(key));
    workWith->addWidget(box);
    return box;
  };
  option(texts::kMMWorkWithList, settingName(Setting::FlagMoveMouseCursorWorkWithWindowList));
  option(texts::kMMWorkWithDesktop, settingName(Setting::FlagMoveMouseCursorWorkWithDesktopWindows));
  // Only where Stage Manager exists (its switch keeps its stored value elsewhere).
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && stageManagerOffered())
    moveMouseCursorWorkWithStageManagerView =
        option(texts::kMMWorkWithStage, settingName(Setting::FlagMoveMouseCursorWorkWithStageManager));
  grid->addWidget(moveMouseCursorWorkWithView, 4, 0, 1, 3);
  moveTo_ =
      store.observe("TagMoveMouseCursorMoveTo", [this](const std::string&, const platform::PlistValue&) { follow(); });
  follow();
}

PMoveMouseCursorViewController::~PMoveMouseCursorViewController() {
  if (moveTo_) moveTo_->cancel();
}

void PMoveMouseCursorViewController::showEvent(QShowEvent* event) {
  PHotKeyRowsViewController::showEvent(event);
  logControlPlaces(QString::fromStdString(className()), {moveMouseCursorDisplayPopUpButton});
}

void PMoveMouseCursorViewController::follow() {
  const std::int64_t moveTo = pUDC().integerForKey("TagMoveMouseCursorMoveTo");
  moveMouseCursorDisplayTextField->setVisible(moveTo == 1);
  moveMouseCursorDisplayPopUpButton->setVisible(moveTo == 1);
  moveMouseCursorWorkWithView->setVisible(moveTo == 0);
}

PHideMouseCursorViewController::PHideMouseCursorViewController(std::string className, QString title, QWidget* parent)
    : PHotKeyRowsViewController(std::move(className), std::move(title), parent) {
  setDescription(paneText(texts::kHMDescription));
  addRows({{"hideMouseCursor", paneText(texts::kHMHotKey)}});
  hideMouseCursorHotKey = hotKeys_.recorders[0];
}

}  // namespace preferences
