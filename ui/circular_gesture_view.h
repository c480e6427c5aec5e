// circular_gesture_view.h: CircularGestureView, the content of the small round tooltip of a circular
// mouse gesture: a ring with an arc-shaped arrow in one of eight orientations chosen by a direction
// code (2 to 9), or a closed circle (1) for a completed gesture; 0 and unknown codes draw no arrow.
// No feature shows this tooltip yet; the geometry is what is kept. Main thread only.
#pragma once

#include <QPainterPath>

#include "ui/layer_view.h"

namespace ui {

// The arrow's path for a square of edge `width`, in coordinates with y growing upwards and the origin
// at the square's lower left corner. Arcs are polylines of 1-degree steps.
QPainterPath circularGesturePath(int code, double width);
// The figure of codes 2 to 9 before its final rotation and move to the centre: the tip and the two
// stroke ends (for tests of the arrowhead).
struct CircularGestureArrowhead {
  QPointF tip, stroke1, stroke2;
};
CircularGestureArrowhead circularGestureArrowhead(bool clockwise, double radius);

class CircularGestureView : public LayerView {
  Q_OBJECT

 public:
  explicit CircularGestureView(QWidget* parent = nullptr);

  int circularDirection() const { return direction_; }
  void setCircularDirection(int code);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<Layer> arrow_;
  int direction_ = 0;
};

}  // namespace ui
