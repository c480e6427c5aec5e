// background_view.h: DWBackgroundView, the dimmed or blurred full-screen background behind a
// display's grid, and the overlay's right-button gesture recogniser: while the right button is
// held, the pointer's movement becomes a string of directions ("U", "D", "L", "R"), reported step by
// step and, on release, handed over to be performed. It also reports a plain right click, a left
// click made while the right button is held, and the scroll wheel. The overlay's event monitors
// feed it the right-button and scroll events over the grid panels too (the sub* entry points), so
// a gesture may start anywhere on the display.
//
// Locations are the view's own (origin top left, y down); "U" is upwards on screen. Pressed buttons
// are a bit mask: 1 the left button, 2 the right, further bits other buttons. Main thread only; the
// pause checks run on the runtime's main queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QPointF>

#include "ui/panel_content_views.h"

namespace desktop_windows {

class DWBackgroundView;

// Gesture progress reported to the delegate.
enum MouseGestureState : std::uint64_t {
  kGestureStep = 1,       // a direction step was recognised
  kGesturePause = 2,      // 5 seconds passed after the last step, the gesture still running
  kGesturePerform = 3,    // released within 5 seconds of the last step: it will be performed
  kGestureTooLate = 4,    // released 5 seconds or more after the last step: nothing is performed
  kGestureLeftClick = 5,  // the left button was pressed while the right one was held
  kGestureScroll = 6,     // the wheel was used while the right button was held, and accepted
};

// What the background reports; every method is optional (the defaults ignore it). The gesture
// string is the view's own and is emptied after states 3 to 6: a delegate that keeps it copies it.
class DWBackgroundViewDelegate {
 public:
  virtual ~DWBackgroundViewDelegate() = default;
  virtual void rightMouseDownInDWBackgroundView(DWBackgroundView& /*view*/) {}
  virtual void rightMouseUpInDWBackgroundView(DWBackgroundView& /*view*/, double /*timestamp*/) {}
  virtual void appendedMouseGestureInDWBackgroundView(DWBackgroundView& /*view*/, const std::string& /*gesture*/,
                                                      std::uint64_t /*state*/) {}
  virtual void performMouseGestureInDWBackgroundView(DWBackgroundView& /*view*/, const std::string& /*gesture*/,
                                                     double /*timestamp*/) {}
  virtual void performMouseGesture2InDWBackgroundView(DWBackgroundView& /*view*/, const std::string& /*gesture*/) {}
  // True lets the view go on with a gesture scroll.
  virtual bool scrollWheelInDWBackgroundView(DWBackgroundView& /*view*/, bool /*mouseGesture*/) { return true; }
};

class DWBackgroundView : public ui::MyBlurPanelView {
  Q_OBJECT

 public:
  explicit DWBackgroundView(const QRect& frame = QRect(), QWidget* parent = nullptr);
  ~DWBackgroundView() override;

  DWBackgroundViewDelegate* delegate = nullptr;  // not owned
  bool enableMouseGesture = false;
  bool enableMouseGestureScroll = false;

  void resetParameters();

  // The recogniser's steps: the location in the view, the buttons pressed at that moment, and the
  // event's time stamp in seconds.
  void subMouseDown(QPointF location, unsigned pressedMouseButtons);
  void subRightMouseDown(QPointF location, unsigned pressedMouseButtons);
  void subRightMouseDragged(QPointF location, double timestamp, unsigned pressedMouseButtons);
  void subSubRightMouseDragged(double timestamp);
  void subRightMouseUp(QPointF location, double timestamp, unsigned pressedMouseButtons);
  // `pressedMouseButtons` as the monitor saw them (0 from the view's own wheel event);
  // `currentButtons` the buttons down now.
  void subScrollWheel(QPointF location, unsigned pressedMouseButtons, unsigned currentButtons);
  // A wheel event reaching the view itself, with the buttons down now.
  void scrollWheel(QPointF location, unsigned currentButtons);

  const std::string& mouseGestureString() const { return gesture_; }
  bool rightMouseDownFlag() const { return rightDownFlag_; }
  bool runningMouseGesture() const { return running_; }
  QPointF rightMouseDownPoint() const { return rightDownPoint_; }
  int beforeDirection() const { return beforeDirection_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool inside(QPointF location) const;
  void report(std::uint64_t state);

  std::string gesture_;
  QPointF rightDownPoint_, beforePoint_;
  bool rightDownFlag_ = false, running_ = false;
  int beforeDirection_ = 0;
  double beforeTimestamp_ = 0;
  std::shared_ptr<DWBackgroundView*> alive_;
};

}  // namespace desktop_windows
