// settings_window.h: the settings window. ViewController is its content: the section sidebar beside
// the section shown, a single pane or a PSubViewController with its own page sidebar; it
// remembers the selected rows in the own domain, moves between the sidebars with the arrow keys,
// handles navigation requests (from panes, the go-back action and Zentile's "Zentile.openPreferences")
// and records the one-step go-back target. WindowController is the window around it: its size and
// place, the application menu, sheets and the screen's refresh rate.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifications/distributed_notification_center.h"
#include "preferences/framework/pane_base.h"
#include "preferences/navigation_request.h"
#include "preferences/settings_sections.h"

class QAction;
class QApplication;

namespace preferences {

class ViewController : public QWidget {
  Q_OBJECT

 public:
  explicit ViewController(QWidget* parent = nullptr);
  ~ViewController() override;

  PTableView* mainTableView = nullptr;
  QStackedWidget* mainTabViewController = nullptr;
  const std::vector<SectionSpec>& sections() const { return sections_; }
  PViewController* section(int index) const;
  PViewController* sectionNamed(const std::string& className) const;
  PViewController* currentSection() const;

  // Restores the remembered section and its page (the window is about to show).
  void viewWillAppear();
  // The navigation handler of "openPreferencesSetting".
  void changeTableViewSelection(const PreferencesNavigationRequest& request);
  // Zentile's answers while a hot key is recorded, handed to the pane of the focused recorder.
  void shortCutNotification(const platform::DistributedNotification& n);
  // Zentile's request: navigate, then bring the window forward.
  void openPreferences(const platform::DistributedNotification& n);

 private:
  bool keyDownInPTableView(PTableView* table, QKeyEvent* event);
  void selectionChanged();
  std::vector<SectionSpec> sections_;
  std::vector<std::shared_ptr<platform::DistributedNotificationCenter::Observation>> observations_;
};

class WindowController : public QMainWindow {
  Q_OBJECT
  // Read by the panes' views through the window they stand in, without knowing this class.
  Q_PROPERTY(double windowScreenRefreshRate READ windowScreenRefreshRate)

 public:
  explicit WindowController(QWidget* parent = nullptr);
  ViewController* viewController() const { return content_; }
  // The refresh rate of the window's screen in hertz, kept until the window changes screens.
  double windowScreenRefreshRate();
  QAction* goBackMenuItem = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void windowDidLoad();
  void saveFrame();
  ViewController* content_ = nullptr;
  double refreshRate_ = 0;
  bool shownOnce_ = false;
};

// The look of the settings application: a neutral style whatever the desktop's theme, and the
// sidebars drawn as sidebars (a tinted column, rounded highlights).
void applySettingsWindowStyle(QApplication& app);

}  // namespace preferences
