// list_background_view.h: WLBackgroundView, the content of the window list's background panels
// behind an expanded preview, one over each display. Its base gives the tint (and, where the window
// server can, the blur); this view turns the pointer on it into the list's vocabulary: a click (all
// buttons released, moved less than 5 points), a right press and right click, the right-button
// gestures with their 5-s time-out, the left press during a right drag (the alternative gesture)
// and the scroll wheel, alone or as a gesture step with the right button held. Main thread only.
#pragma once

#include "ui/mouse_gesture_recognizer.h"
#include "ui/panel_content_views.h"

namespace ui {

class WLBackgroundView;

class WLBackgroundViewDelegate : public MouseGestureDelegate {
 public:
  virtual void mouseUpInWLBackgroundView(WLBackgroundView& view) { (void)view; }
  virtual void rightMouseDownInWLBackgroundView(WLBackgroundView& view) { (void)view; }
  virtual void rightMouseUpInWLBackgroundView(WLBackgroundView& view) { (void)view; }
};

class WLBackgroundView : public MyBlurPanelView {
  Q_OBJECT

 public:
  explicit WLBackgroundView(const QRect& frame = QRect(), QWidget* parent = nullptr);
  ~WLBackgroundView() override;

  void setDelegate(WLBackgroundViewDelegate* delegate);
  MouseGestureRecognizer& gestures() { return gestures_; }
  bool backgroundFlag = false;  // kept for the list's fades; the view does not read it
  void resetParameters();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  WLBackgroundViewDelegate* delegate_ = nullptr;
  MouseGestureRecognizer gestures_;
  QPointF mouseDownPoint_;
  bool mouseDownFlag_ = false;
};

}  // namespace ui
