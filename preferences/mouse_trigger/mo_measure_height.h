// mo_measure_height.h: the title-bar height measuring tool and its magnifier. Started with a window
// picked in the window picker, it covers the displays with one overlay made from the window
// server's picture of the screen held at the start (so it shows the same on a desktop that
// composites nothing): everything but the measured window dimmed, the window outlined, its part
// below the pointer darkened and a dashed line at the pointer's height, so that the band between the
// window's top edge and the line is the title bar measured. A result panel shows the application
// and the live height; the magnifier shows the overlay around the pointer enlarged with hard pixel
// edges. Arrow keys nudge the pointer by a point (ten with Shift), Space changes the scale, Return,
// Enter or a click on the overlay ends measuring and keeps the height, Escape cancels. After
// measuring the result panel stays with an add button, which hands the height to the page. Main
// thread.
#pragma once

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/workspace.h"
#include "ui/panels.h"

namespace preferences {

class PMOTitleBarMeasureHeightWindowController;

class PMOTitleBarMeasureHeightWindowControllerDelegate {
 public:
  virtual ~PMOTitleBarMeasureHeightWindowControllerDelegate() = default;
  virtual void addAppInPMOTitleBarMeasureHeightWindowController(PMOTitleBarMeasureHeightWindowController* tool) = 0;
  virtual void closeMeasureHeightWindowInPMOTitleBarMeasureHeightWindowController(
      PMOTitleBarMeasureHeightWindowController* tool) = 0;
  virtual void windowDidCloseInPMOTitleBarMeasureHeightWindowController(
      PMOTitleBarMeasureHeightWindowController* tool) = 0;
};

// The overlay over all displays: the held picture, dimmed outside the window, the window's outline,
// its darkening below the pointer and the dashed line. Coordinates: its own, origin top left.
class PMOTitleBarMeasureHeightWindowView : public QWidget {
  Q_OBJECT

 public:
  PMOTitleBarMeasureHeightWindowView(const platform::Rect& frame, const platform::Rect& windowRect,
                                     platform::Point mousePoint, QImage picture, QWidget* parent = nullptr);
  platform::Point mousePoint() const { return mousePoint_; }
  // Stores the point; redraws only when its y changed.
  void setMousePoint(platform::Point point);
  const platform::Rect& windowRect() const { return windowRect_; }
  int titleBarHeight() const;
  int redraws() const { return redraws_; }
  // The overlay as drawn within `area` (its own coordinates), at one pixel a point.
  QImage renderArea(const platform::Rect& area);

  std::function<void(platform::Point global)> mouseMoved;
  std::function<void()> mousePressed;
  std::function<void(int keyCode, bool shift)> keyPressed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  platform::Rect windowRect_;
  platform::Point mousePoint_;
  QImage picture_;
  int redraws_ = 0;
};

// The magnifier's content: the picture, the notice shown without screen-recording permission, the
// shortcut text and the scale buttons (each's id its scale).
class PMOTitleBarMeasureHeightMagnifierViewController : public QWidget {
  Q_OBJECT

 public:
  explicit PMOTitleBarMeasureHeightMagnifierViewController(QWidget* parent = nullptr);
  void setAccessibilityAPIEnabled(bool enabled);
  void setScreenCaptureFlag(bool flag);
  bool accessibilityAPIEnabled() const { return accessibilityAPIEnabled_; }
  bool screenCaptureFlag() const { return screenCaptureFlag_; }
  double magnifierScale = 0;
  platform::Point mousePoint;  // window-server coordinates
  // Where the picture comes from: the overlay's drawing of an area (window-server coordinates).
  std::function<QImage(const platform::Rect& area)> source;
  void updateMagnifierImageView();
  int captures() const { return captures_; }

  QLabel* magnifierImageView = nullptr;
  QLabel* screenCaptureTextField = nullptr;
  QLabel* shortcutTextField = nullptr;
  QButtonGroup* magnifierScaleSegmentedControl = nullptr;

 private:
  bool accessibilityAPIEnabled_ = true, screenCaptureFlag_ = true;
  int captures_ = 0;
};

// The result panel's content: the application's icon and name, the live height and the add button.
class PMOTitleBarMeasureHeightViewController : public QWidget {
  Q_OBJECT

 public:
  explicit PMOTitleBarMeasureHeightViewController(QWidget* parent = nullptr);
  QLabel* appIconImageView = nullptr;
  QLabel* appNameTextField = nullptr;
  QLabel* heightTextField = nullptr;
  QPushButton* addAppButton = nullptr;
  std::function<void()> addApp;
};

class PMOTitleBarMeasureHeightWindowController : public QObject {
  Q_OBJECT

 public:
  explicit PMOTitleBarMeasureHeightWindowController(QObject* parent = nullptr);
  ~PMOTitleBarMeasureHeightWindowController() override;

  bool onlyOrderFrontPreferencesWindowFlag = false;
  bool accessibilityAPIEnabled = true;
  bool screenCaptureFlag = true;
  std::uint32_t measureWindowID = 0;
  PMOTitleBarMeasureHeightWindowControllerDelegate* delegate = nullptr;
  std::optional<platform::RunningApplication> measureHeightApp;
  std::string measureHeightAppPath;
  platform::Rect measureWindowRect;  // window-server coordinates

  void startMeasureHeight();
  // The pointer moved to `point` (window-server coordinates).
  void measureHeightMouseMoved(platform::Point point);
  // A key while measuring (virtual key code); true when it was handled.
  bool measureHeightKeyDown(int keyCode, bool shift);
  // Ends measuring and keeps the result panel with its add button.
  void closeMeasureHeightWindow();
  // Closes the tool (the result panel goes): the page is told.
  void close();
  // The active space changed: measuring ends as if closed, the settings window comes to the front.
  void didSpaceChange();

  bool isMeasuring() const { return overlayPanel_ != nullptr; }
  ui::Panel* window() const { return resultPanel_.get(); }
  ui::Panel* overlayPanel() const { return overlayPanel_.get(); }
  ui::Panel* magnifierWindow() const { return magnifierPanel_.get(); }
  PMOTitleBarMeasureHeightWindowView* overlayView() const { return overlayView_; }
  PMOTitleBarMeasureHeightViewController* contentViewController() const { return content_; }
  PMOTitleBarMeasureHeightMagnifierViewController* magnifier() const { return magnifier_; }

 private:
  void measureHeightResetParameters();
  void changeMagnifierScale();

  std::unique_ptr<ui::Panel> resultPanel_, overlayPanel_, magnifierPanel_;
  PMOTitleBarMeasureHeightViewController* content_ = nullptr;
  PMOTitleBarMeasureHeightWindowView* overlayView_ = nullptr;
  PMOTitleBarMeasureHeightMagnifierViewController* magnifier_ = nullptr;
  platform::Point overlayOrigin_;  // the overlay's top-left corner, window-server coordinates
  platform::Point beforeMeasureHeightMousePoint_;
  bool closed_ = false;
};

}  // namespace preferences
