// mouse_gesture_recognizer.h: the right-button mouse gestures of the window list's views (the list,
// the window image, the list's background and later the desktop-windows overlay): strokes of at
// least 10 points that are not more diagonal than 10/17 become direction letters ("R", "L", "U",
// "D"; a repeated direction adds nothing), a gesture ends with the right release (performed within
// 5 s of its last stroke, else expired), the left button pressed meanwhile performs the alternative
// gesture, and the scroll wheel turned while the right button is held becomes a gesture step once
// the turned distance reaches its threshold. Points are in y-down coordinates, times in seconds
// (event times). The 5-s time-out runs on the runtime's main queue. Main thread only.
#pragma once

#include <memory>

#include <QPointF>
#include <QString>

class QWheelEvent;

namespace ui {

enum class MouseGestureState : unsigned {
  Appended = 1,              // a stroke was added
  TimingOut = 2,             // no new stroke for 5 s
  Performed = 3,             // right release within 5 s of the last stroke
  Expired = 4,               // right release 5 s or more after the last stroke: nothing is performed
  AlternativePerformed = 5,  // the left button pressed while the right one is held
  Scrolled = 6,              // the scroll wheel turned while the right button is held
};

struct GestureScrollEvent;

class MouseGestureDelegate {
 public:
  virtual ~MouseGestureDelegate() = default;
  virtual void appendedMouseGesture(const QString& gesture, MouseGestureState state) { (void)gesture, (void)state; }
  virtual void performMouseGesture(const QString& gesture, double timestamp) { (void)gesture, (void)timestamp; }
  virtual void performMouseGesture2(const QString& gesture) { (void)gesture; }
  // NO ends the view's handling of the scroll event.
  virtual bool scrollWheelMouseGesture(bool rightButtonAlone) {
    (void)rightButtonAlone;
    return true;
  }
  // The same with the scroll event itself, for a delegate that steps by its distance.
  virtual bool scrollWheelMouseGestureEvent(bool rightButtonAlone, const GestureScrollEvent& event) {
    (void)event;
    return scrollWheelMouseGesture(rightButtonAlone);
  }
};

// The pressed-buttons mask.
inline constexpr int kLeftMouseButton = 1;
inline constexpr int kRightMouseButton = 2;

struct GestureScrollEvent {
  double deltaY = 0, deltaX = 0;
  bool precise = false;  // pixel deltas (a touchpad) rather than lines
  double timestamp = 0;
  enum class Momentum { None, Began, Later } momentum = Momentum::None;
  QPointF location;  // y-down view coordinates
};

// A Qt wheel event as the recognizer reads it: its pixel deltas where the device gives them, else
// lines (120 to a notch), its time in seconds and its place in the view; no momentum.
GestureScrollEvent gestureScrollEvent(const QWheelEvent& event);

// What the view does with a scroll event.
enum class GestureScrollOutcome { ScrollNormally, Handled, StopMomentum };

class MouseGestureRecognizer {
 public:
  explicit MouseGestureRecognizer(MouseGestureDelegate* delegate = nullptr);
  ~MouseGestureRecognizer();

  void setDelegate(MouseGestureDelegate* delegate) { delegate_ = delegate; }
  bool enableMouseGesture = false;
  bool enableMouseGestureScroll = false;
  double scrollThreshold = 3;
  double preciseScrollThreshold = 30;

  const QString& gesture() const { return gesture_; }
  bool runningMouseGesture() const { return running_; }
  bool rightMouseDownFlag() const { return rightDown_; }
  int beforeDirection() const { return direction_; }

  // Forgets everything (the view's resetParameters).
  void reset();

  // A right press; `inside` it lies in the visible part; `onlyRight` no other button is down.
  void rightMouseDown(QPointF point, bool inside, bool onlyRight);
  // `exactlyRight`: the pressed buttons are the right one alone.
  void rightMouseDragged(QPointF point, double timestamp, bool exactlyRight);
  // True when it was a right click the view reports (no stroke, inside, no button left down).
  bool rightMouseUp(QPointF point, double timestamp, bool inside, bool noButtonPressed);
  // A left press while buttons `buttons` are down: the alternative gesture when the right one is.
  void leftMouseDown(QPointF point, int buttons);
  // Any other left-button event clears the right press's click.
  void clearRightMouseDown() { rightDown_ = false; }

  // `buttons` the pressed-buttons mask; `scrollable` the list can scroll; `held` the left button
  // is armed on the list or Shift is down.
  GestureScrollOutcome scrollWheel(const GestureScrollEvent& event, int buttons, bool scrollable, bool held);

 private:
  GestureScrollOutcome delegateStep(bool flag, const GestureScrollEvent& event, int buttons);
  void clearScrollState();
  void report(MouseGestureState state);

  MouseGestureDelegate* delegate_;
  QString gesture_;
  QPointF rightDownPoint_, beforePoint_;
  bool rightDown_ = false;
  bool running_ = false;
  bool scrollRunning_ = false;
  int direction_ = 0;  // 0 none, 1 right, 2 left, 3 up, 4 down
  double beforeTimestamp_ = 0;
  double delta1_ = 0, delta2_ = 0;
  bool delta1Flag_ = false, delta2Flag_ = false;
  double beforeScrollTimestamp_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace ui
