// window_picker.h: the window picker, a small floating panel with which the user points at a window
// of another application (the favourite window, a custom frame taken from a window, a title-bar
// height measured on one). After its choose button, the pointer is taken (platform::Events's window
// pick: a crosshair; Escape or a click on one of this program's windows stops listening), and each
// left click on another application's window is examined: a window of a regular layer, on screen,
// not of this program or Zentile, with its frame widened by its visible associated windows, and
// unless allowed not in full screen, is reported to the opener with its application, number and
// frame (top-left coordinates); the picker goes on listening until it closes. The opener hides the
// settings window while the picker shows and brings it back when it closes. Main thread.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/workspace.h"

namespace preferences {

// What one click came to.
struct WindowPickOutcome {
  enum class Kind { Ignored, FullScreen, Picked };
  Kind kind = Kind::Ignored;
  platform::RunningApplication app;
  std::uint32_t windowID = 0;
  platform::Rect rect;  // top-left coordinates, with the visible associated windows
};

// Examines the release of a click through the platform's window server, workspace and
// accessibility: `selfPid` is this program, `zentilePid` Zentile.
WindowPickOutcome examineWindowPick(const platform::Event& release, int selfPid, int zentilePid, bool allowFullscreen);

class PSelectWindowViewController;
class PSelectWindowWindowController;

class PSelectWindowViewControllerDelegate {
 public:
  virtual ~PSelectWindowViewControllerDelegate() = default;
  virtual void choosedInPSelectWindowViewController(PSelectWindowViewController* controller) = 0;
};

class PSelectWindowWindowControllerDelegate {
 public:
  virtual ~PSelectWindowWindowControllerDelegate() = default;
  virtual void windowDidCloseInPSelectWindowWindowController(PSelectWindowWindowController* controller) = 0;
};

class PSelectWindowViewController : public QWidget {
  Q_OBJECT

 public:
  explicit PSelectWindowViewController(QWidget* parent = nullptr);
  ~PSelectWindowViewController() override;

  bool allowFullscreenFlag = false;
  std::int32_t selectWindowID = 0;
  PSelectWindowViewControllerDelegate* delegate = nullptr;
  std::optional<platform::RunningApplication> selectApp;
  platform::Rect selectWindowRect;
  QLabel* selectWindowInfoTextField = nullptr;
  QPushButton* selectWindowChooseButton = nullptr;
  QPushButton* selectWindowCancelButton = nullptr;

  // Starts listening for the next click.
  void pushSelectWindowChooseButton();
  void pushSelectWindowCancelButton();
  void viewWillDisappear();
  bool isListening() const { return listening_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void listen();
  void stopListening();
  void windowPicked(const platform::Event& event);

  bool listening_ = false;
  int selfPid_ = 0, zentilePid_ = 0;
};

// The picker's window: a floating tool panel around the view controller.
class PSelectWindowWindowController : public QWidget {
  Q_OBJECT

 public:
  explicit PSelectWindowWindowController(QWidget* parent = nullptr);
  bool showPreferencesWindowFlag = false;
  PSelectWindowWindowControllerDelegate* delegate = nullptr;
  PSelectWindowViewController* contentViewController() const { return content_; }

  // Opens a picker for `opener` (its delegate for both calls) on the screen of `settingsWindow`,
  // hides the settings window and keeps the application running meanwhile.
  static PSelectWindowWindowController* open(QWidget* settingsWindow, PSelectWindowViewControllerDelegate* opener,
                                             PSelectWindowWindowControllerDelegate* windowOpener, bool allowFullscreen);
  // Where the picker goes on a visible frame (top-left coordinates): centred across, a third of
  // the free height from the top when the frame counts downwards.
  static QPoint placement(const QRect& visibleFrame, const QSize& picker);
  // What an opener does when the picker closed: the settings window comes back unless an overlay
  // follows.
  static void restoreSettingsWindow(PSelectWindowWindowController* picker, QWidget* settingsWindow);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  PSelectWindowViewController* content_ = nullptr;
  bool told_ = false;
};

}  // namespace preferences
