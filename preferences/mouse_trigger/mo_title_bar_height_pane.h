// mo_title_bar_height_pane.h: the title-bar height page of the Mouse Trigger section. It edits
// "WindowsTitlebarManualHeightAppList", the applications whose windows draw their own title bars
// with the height in points that Zentile's title-bar mouse operations take for them. Applications
// are added, removed and reordered as in every application list; a new row starts with the system's
// title-bar height, which the user types over or measures: the page checks the accessibility and
// screen-recording permissions, lets the user pick a window with the window picker, and hands it to
// the measuring tool, whose height it adds for the window's application. While the picker or the
// tool is up the settings window is hidden and the program does not quit with it.
#pragma once

#include <QPointer>

#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/window_picker.h"
#include "preferences/mouse_trigger/mo_measure_height.h"

namespace preferences {

class PMOTitleBarHeightViewController : public PTableListViewController,
                                        public PSelectWindowViewControllerDelegate,
                                        public PSelectWindowWindowControllerDelegate,
                                        public PMOTitleBarMeasureHeightWindowControllerDelegate {
  Q_OBJECT

 public:
  explicit PMOTitleBarHeightViewController(QString title, QWidget* parent = nullptr);
  ~PMOTitleBarHeightViewController() override;

  void initialize() override;
  void additionalAppDict(platform::PlistDictionary& entry) override;
  void updateDefaultList() override;
  QString appListColumnText(const platform::PlistDictionary& entry, const std::string& key) const override;
  void appListColumnEdited(int row, const std::string& key, const QString& text) override;
  // The height typed for a row: an empty text brings back the last accepted height.
  void changeWindowsTitlebarManualHeightAppListHeight(int row, const QString& text);

  // The measure button: permissions, then the window picker.
  void showSelectWindow();
  void choosedInPSelectWindowViewController(PSelectWindowViewController* controller) override;
  void windowDidCloseInPSelectWindowWindowController(PSelectWindowWindowController* controller) override;
  void addAppInPMOTitleBarMeasureHeightWindowController(PMOTitleBarMeasureHeightWindowController* tool) override;
  void closeMeasureHeightWindowInPMOTitleBarMeasureHeightWindowController(
      PMOTitleBarMeasureHeightWindowController* tool) override;
  void windowDidCloseInPMOTitleBarMeasureHeightWindowController(
      PMOTitleBarMeasureHeightWindowController* tool) override;

  PSelectWindowWindowController* selectWindowWindowController() const { return selectWindowWindowController_; }
  PMOTitleBarMeasureHeightWindowController* measureHeightWindowController() const { return measureHeight_.get(); }
  bool accessibilityAPIEnabled = false;
  bool screenCaptureFlag = false;
  QPushButton* measureButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The permission alert of one family; false when the user chose to open the system settings.
  bool permissionAlert(bool accessibility);
  void showSettingsWindow();
  void closeTools();

  QPointer<PSelectWindowWindowController> selectWindowWindowController_;
  std::unique_ptr<PMOTitleBarMeasureHeightWindowController> measureHeight_;
  QPointer<QWidget> settingsWindow_;
  std::shared_ptr<platform::SettingsStore::Subscription> layoutBinding_;
};

}  // namespace preferences
