// general_pane.h: the General page, first of the settings window. Start at login is Zentile's entry
// in the session's autostart folder (platform/login_items): after every change the page reads the
// folder back and shows what is set, tells the user when the change failed, never adds a second
// entry and removes every entry that starts this Zentile; an outside change of the folder shows at
// once. The page asks the running Zentile for an update check, shows the time of the last check
// ("UpdateLastCheckTime", which Zentile writes) and dims the panel-icon illustration while the icon
// is switched off. Main thread.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <string>

#include "platform/login_items/autostart_entries.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

// The setting in which Zentile keeps the time of its last update check (a date).
inline constexpr const char* kUpdateLastCheckTimeKey = "UpdateLastCheckTime";

class PGeneralViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PGeneralViewController(QString title, QWidget* parent = nullptr);
  ~PGeneralViewController() override;

  // The autostart folder the page edits (tests give a folder of their own); empty: the session's.
  static void setAutostartFolder(std::string folder);

  QCheckBox* startAtLogin = nullptr;
  QCheckBox* checkAutomatically = nullptr;
  QPushButton* checkForUpdatesButton = nullptr;
  QLabel* updateLastCheckTimeTextField = nullptr;
  QCheckBox* checkMenuDoNotShowInMenuBar = nullptr;
  QLabel* menuDoNotShowInMenuBarImageView = nullptr;

  // The program the login item starts: Zentile's executable in this bundle (empty outside it).
  std::string loginItemProgram() const;
  // Reads the folder and shows the truth in the check box.
  void showLoginItemState();
  // The check box's action.
  void checkLoginItem();
  void checkForUpdates();
  void setFlagMenuDoNotShowInMenuBar(bool on);
  bool FlagMenuDoNotShowInMenuBar() const { return flagMenuDoNotShowInMenuBar_; }
  double menuDoNotShowInMenuBarImageAlpha() const { return imageAlpha_; }

  void viewWillAppear() override;

 private:
  void showLastCheckTime(const platform::PlistValue& value);
  platform::AutostartEntries entries_;
  std::shared_ptr<void> watch_;
  std::shared_ptr<platform::SettingsStore::Subscription> lastCheck_, menuFlag_, automatic_;
  bool flagMenuDoNotShowInMenuBar_ = false;
  bool menuFlagKnown_ = false;
  double imageAlpha_ = 1.0;
};

}  // namespace preferences
