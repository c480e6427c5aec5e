// window_hot_key_panes.h: the Switch Window section's pages that consist mainly of Zentile's hot
// keys: the previous window and its thumbnail switcher (with the switcher's keep, delay and
// backwards options, which are usable only for hot keys that allow them, each saying why not), the
// recently minimised windows (a hot key that restores the latest, one that opens their menu, with
// the menu's options), send to back, and focusing the neighbouring window or another display.
// Their recorders refuse a key without modifier keys unless it is F1 to F20; the switcher's also
// Return, Escape and keypad Enter, which act in it. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <memory>
#include <vector>

#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

// A page of hot-key rows whose recorders take a key without modifiers only when it is F1 to F20.
class PHotKeyRowsViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  PHotKeyRowsViewController(std::string className, QString title, QWidget* parent = nullptr);
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  const HotKeyTableControls& hotKeys() const { return hotKeys_; }
  // The check box of a Boolean setting, bound to it.
  QCheckBox* addOption(QGridLayout* grid, int row, const QString& title, const SettingKey& key, int column = 0);

 protected:
  // A group box with the rows; later controls go into its grid from row rows.size() on.
  QGridLayout* addRows(const std::vector<HotKeyTableRow>& rows);
  void showEvent(QShowEvent* event) override;
  bool ownRecorder(const ui::ShortcutRecorder& recorder) const;
  QWidget* group_ = nullptr;
  HotKeyTableControls hotKeys_;
};

class PPreviousWindowViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PPreviousWindowViewController(std::string className, QString title, QWidget* parent = nullptr);
  ui::ShortcutRecorder* hotKeyPreviousWindowHotKey = nullptr;
};

class PPreviousWindowThumbnailViewController : public PShortCutViewController {
  Q_OBJECT
 public:
  PPreviousWindowThumbnailViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PPreviousWindowThumbnailViewController() override;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

  ui::ShortcutRecorder* windowListPreviousWindowHotKey = nullptr;
  QCheckBox* checkWindowListPreviousWindowKeep = nullptr;
  QCheckBox* checkWindowListPreviousWindowDelay = nullptr;
  PStepper* windowListPreviousWindowDelayStepper = nullptr;
  QCheckBox* checkWindowListPreviousWindowShift = nullptr;
  QLabel* nextDescription = nullptr;
  QLabel* backDescription = nullptr;
  QLabel* closeDescription = nullptr;

  // The derived state, recomputed from the settings at every change of one of them.
  bool windowListPreviousWindowShiftEnableFlag = false;
  QString windowListPreviousWindowShiftTooltip;
  QString windowListPreviousWindowShortcutNextDescriptionString;
  QString windowListPreviousWindowShortcutBackDescriptionString;
  void recompute();

 private:
  std::unique_ptr<class KeepDelayChain> chain_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> follows_;
};

class PRecentlyMinimizedWindowViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PRecentlyMinimizedWindowViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PRecentlyMinimizedWindowViewController() override;
  QCheckBox* showAllCheckBox = nullptr;
  QCheckBox* limitTitleLengthCheckBox = nullptr;
  PStepper* limitTitleLengthStepper = nullptr;
  QLabel* showInMenuBarImageView = nullptr;
  QLabel* displayPositionDisplayTextField = nullptr;
  QComboBox* displayPositionDisplayPopUpButton = nullptr;
  // The show-all option is usable while either condition is 1.
  bool recentlyMinimizedWindowMenuShowAllEnableFlag = false;

 private:
  void follow();
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> follows_;
};

class PSendWindowToBackViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PSendWindowToBackViewController(std::string className, QString title, QWidget* parent = nullptr);
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder&, std::int32_t, platform::ModifierFlags) override {
    return true;
  }
};

class PFocusWindowViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PFocusWindowViewController(std::string className, QString title, QWidget* parent = nullptr);
};

class PFocusWindowDisplayViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PFocusWindowDisplayViewController(std::string className, QString title, QWidget* parent = nullptr);
};

}  // namespace preferences
