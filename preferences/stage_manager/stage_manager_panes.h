// stage_manager_panes.h: the Stage Manager section's three pages (the section exists only where the
// desktop has Stage Manager, from system version 13; never on X11): the switch-stage hot key with
// the switch panel's options (keep open, Shift backwards, number badges, number keys, Shift with a
// number adds, keep open after adding, move the pointer), whose keep and Shift options are usable
// only for hot keys that allow them, each saying why not, and the texts that describe the open
// panel's keys; the stage 1 to 6 and add-to-stage 1 to 6 hot keys; the previous-stage hot keys.
// Every recorder refuses a key without modifier keys unless it is F1 to F20; the switch-stage one
// also Return, Escape, keypad Enter and the left and right arrows, which act in the open panel.
// Main thread.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <memory>
#include <vector>

#include "preferences/switch_window/window_hot_key_panes.h"

namespace preferences {

// Whether the switch-stage hot key may be `keyCode` with `flags`.
bool switchStageHotKeyCanRecord(std::int32_t keyCode, platform::ModifierFlags flags);

class PSMSwitchStageViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PSMSwitchStageViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PSMSwitchStageViewController() override;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  void viewWillAppear() override;

  ui::ShortcutRecorder* stageManagerSwitchStageHotKey = nullptr;
  QCheckBox* keepCheckBox = nullptr;
  QCheckBox* shiftCheckBox = nullptr;
  QCheckBox* moveMouseCursorSwitchCheckBox = nullptr;
  QLabel *forwardDescription = nullptr, *backDescription = nullptr, *addDescription = nullptr,
         *closeDescription = nullptr;

  bool stageManagerSwitchStageKeepEnableFlag = false;
  QString stageManagerSwitchStageKeepTooltip;
  bool stageManagerSwitchStageShiftEnableFlag = false;
  QString stageManagerSwitchStageShiftTooltip;
  QString stageManagerSwitchStageMoveMouseCursorSwitchTitle;
  QString stageManagerSwitchStageShortcutForwardDescriptionString;
  QString stageManagerSwitchStageShortcutBackDescriptionString;
  QString stageManagerSwitchStageShortcutAddDescriptionString;
  QString stageManagerSwitchStageShortcutCloseDescriptionString;
  void recompute();
  // The add and close texts follow the Dock's side, read each time the page comes on screen.
  void updateAddCloseDescriptions();

 private:
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> follows_;
};

class PSMNumberStageViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PSMNumberStageViewController(std::string className, QString title, QWidget* parent = nullptr);
};

class PSMPreviousStageViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PSMPreviousStageViewController(std::string className, QString title, QWidget* parent = nullptr);
};

}  // namespace preferences
