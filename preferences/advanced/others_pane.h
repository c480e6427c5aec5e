// others_pane.h: the Advanced section's Others page: the folder for window screenshots (a pop-up
// showing the folder, with a choose item), the capture sound's volume (kept and stored; X11 plays
// no sound), the display order ("TagMultiDisplayOrder", with numbers on the displays while its
// pop-up is open: display_number_badges.h), and the buttons that export all settings to a file and
// hand a chosen file to Zentile's import (settings_export.h). A stored folder that is missing when
// the page opens (an unmounted disk) is shown as missing and kept; only the user's choice replaces
// it. A failed export is told in an alert and logged. Main thread.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <memory>
#include <string>

#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "preferences/framework/display_number_badges.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

class PAOtherViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PAOtherViewController(QString title, QWidget* parent = nullptr);
  ~PAOtherViewController() override;

  QComboBox* screenShotLocationPopUpButton = nullptr;
  PSlider* screenShotSoundVolumeSlider = nullptr;
  PSlider* moveMouseCursorVelocitySlider = nullptr;
  DisplayOrderPopUpButton* multiDisplayOrderPopUpButton = nullptr;
  QPushButton* exportButton = nullptr;
  QPushButton* importButton = nullptr;

  // The folder the directory item shows, expanded; whether it was found on disk.
  const std::string& shownScreenShotFolder() const { return shownFolder_; }
  bool shownScreenShotFolderMissing() const { return shownFolderMissing_; }

  void changeScreenShotLocation();
  void changeScreenShotSoundVolume();
  void exportSettings();
  void importSettings();
  // Writes the settings file to `path`; false (after the alert) when it could not.
  bool exportSettingsTo(const std::string& path);

  void viewWillDisappear();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void showScreenShotFolder(const std::string& expanded);
  std::string home() const;
  std::string shownFolder_;
  bool shownFolderMissing_ = false;
  std::shared_ptr<platform::Sound> screenShotSound_;
  std::shared_ptr<platform::SettingsStore::Subscription> displayOrderBinding_;
};

}  // namespace preferences
