// modifier_double_press_pane.h: PModifierFlagDoublePressViewController, the page of the Modifier Key
// Twice section. For each of nine modifier keys a pop-up chooses what a double press of the key does
// (a command of Zentile, a focus direction, a window operation, a preset, a Stage Manager command, or
// a file to run or open), with a button to the chosen command's settings page; the page also holds
// the feature's switch, the double-press interval and the measuring field. Codes and their rules are
// in double_press_codes.h; the page loads, shows and stores them, warns before a first action that
// collides with the system's own use of a key, and reloads a key when Zentile cleared it.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/notifications/distributed_notification_center.h"
#include "preferences/framework/pane_base.h"
#include "preferences/modifier_key_twice/double_press_codes.h"

namespace preferences {

class PModifierMeasureView;
class PStepper;

// A pop-up button whose menu may hold submenus: it shows its selected item's title and image.
class DoublePressPopUpButton : public QPushButton {
  Q_OBJECT

 public:
  explicit DoublePressPopUpButton(QWidget* parent = nullptr);
  QMenu* popUpMenu() const { return menu_; }
  QAction* addItem(const QString& title, std::int64_t tag);
  QAction* itemWithTag(std::int64_t tag) const;
  void selectItem(QAction* item);
  bool selectItemWithTag(std::int64_t tag);
  QAction* selectedItem() const { return selected_; }
  std::int64_t selectedTag() const;
  // Shows the title and image of the selected item again (after the item changed).
  void synchronizeTitle();
  static std::int64_t tagOf(const QAction* item);
  static void setTag(QAction* item, std::int64_t tag);

 signals:
  // A plain item of the menu was chosen (it is selected already).
  void chose();

 protected:
  // Where it lies in its window goes to the debug log (the end-to-end test clicks there).
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void logPlace();
  QMenu* menu_;
  QPointer<QAction> selected_;
};

// What the page asks of the user and the system; the defaults show Qt dialogs and read the
// platform layer, tests put their own in.
struct DoublePressPageHooks {
  struct Alert {
    QString message, informative;
    QStringList buttons;
    QString checkBoxTitle;  // empty: no check box
    bool checkBoxOn = false;
  };
  struct AlertAnswer {
    int button = 0;  // 0 first, 1 second
    bool checkBoxOn = false;
  };
  std::function<AlertAnswer(const Alert&)> runAlert;
  // Shows the file panel starting in `folder`; calls `done` with the chosen path or nothing.
  std::function<void(const QString& folder, std::function<void(std::optional<QString>)> done)> openPanel;
  std::function<SystemKeyUse()> systemKeyUse;
  std::function<std::string()> homeDirectory;
};

class PModifierFlagDoublePressViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PModifierFlagDoublePressViewController(QString title, QWidget* parent = nullptr,
                                                  DoublePressPageHooks hooks = {});
  ~PModifierFlagDoublePressViewController() override;

  // Per key, index 1 to 9.
  struct KeyRow {
    DoublePressPopUpButton* popUp = nullptr;
    QAction* focusWindowItem = nullptr;
    QAction* windowOperationItem = nullptr;
    QAction* stageManagerItem = nullptr;
    QAction* presetItem = nullptr;  // inside the window-operation submenu, made at its first opening
    QAction* fileItem = nullptr;
    POpenSettingButton* openSettingButton = nullptr;
    std::int64_t beforeTag = 0;  // the accepted code
    // The shown file, kept with its item: the tool tip is only shown, never read back.
    std::optional<DoublePressFileSetting> shownFile;
  };
  KeyRow& row(int index) { return rows_[static_cast<std::size_t>(index)]; }

  void initializeModifierFlagDoublePress(int index);
  void initializeModifierFlagDoublePressMenuItems(int index, QAction* focusWindow, QAction* windowOperation,
                                                  QAction* windowOperationPreset, QAction* stageManager);
  void updateOpenSettingButton(POpenSettingButton* button, std::int64_t tag);
  void resetModifierFlagDoublePress(const platform::PlistDictionary& userInfo);
  void setWindowOperationPresetDict(const platform::PlistValue& dict);

  // The menus (filled at their first opening) and the choices.
  void menuWillOpen(QMenu* menu);
  void changeModifierFlagDoublePress(int index);
  void changeFamilyItem(QAction* sender);
  void changeModifierFlagDoublePressWindowOperationPresetItem(QAction* sender);
  void showWindowOperationPresetItemList();
  QAction* windowOperationPresetMenuItemForType(int index);

  // Going out of view, the application resigning active, the window resigning key.
  void viewWillDisappear();
  void focusLeft();

  PModifierMeasureView* modifierMeasureView = nullptr;
  PStepper* modifierFlagDoublePressIntervalStepper = nullptr;
  bool modifierFlagDoublePressFocusWindowFlag = false;
  bool modifierFlagDoublePressWindowOperationItemFlag = false;
  bool modifierFlagDoublePressWindowOperationPresetItemFlag = false;
  bool modifierFlagDoublePressStageManagerFlag = false;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void writeCode(int index, std::int64_t code);
  void showFile(int index, const std::optional<DoublePressFileSetting>& file);
  void chooseFile(int index);
  void reselectFile(int index);
  void forgetFile(int index);
  std::optional<DoublePressFileSetting> askExecuteOrOpen(const QString& path, bool inputOn);
  void fillSubmenu(int index, QMenu* menu);
  int keyOfSubmenu(QMenu* menu, QAction* KeyRow::*item) const;
  void setFamilyGeneric(QAction* item, std::int64_t tag, const core::TextKey& title);
  void updatePresetItem(int index);

  DoublePressPageHooks hooks_;
  std::array<KeyRow, 10> rows_{};
  platform::PlistValue presetDict_;
  std::shared_ptr<platform::SettingsStore::Subscription> presetBinding_;
  std::shared_ptr<platform::DistributedNotificationCenter::Observation> resetObservation_;
};

}  // namespace preferences
