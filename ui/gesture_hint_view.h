// gesture_hint_view.h: CMGTooltipPanelView, the content of the small round tooltip of a circular
// mouse gesture: a ring with an arc-shaped arrow in one of eight orientations chosen by a direction
// code (2 to 9), or a closed circle (1) for a completed gesture; 0 and unknown codes draw no arrow.
// Also the factory of the panel Model shows it in: a 42 by 42 point round translucent panel above
// other windows that a click closes. The application hands makeCMGTooltipPanel to Model at creation.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include "core/model/own_window.h"
#include "platform/geometry.h"

namespace ui {

// The arrow's path for a square of edge `width`, in coordinates with y growing upwards and the origin
// at the square's lower left corner. Arcs are polylines of 1-degree steps.
QPainterPath circularGesturePath(int code, double width);
// The figure of codes 2 to 9 before its final rotation and move to the centre: the tip and the two
// stroke ends.
struct CircularGestureArrowhead {
  QPointF tip, stroke1, stroke2;
};
CircularGestureArrowhead circularGestureArrowhead(bool clockwise, double radius);

class CMGTooltipPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit CMGTooltipPanelView(const QRect& frame, QWidget* parent = nullptr);

  // Asks for a redraw only when the code changes.
  std::int32_t circularDirection() const { return circularDirection_; }
  void setCircularDirection(std::int32_t code);
  // Recomputes the ring's and the arrow's colours (the system colours changed).
  void setNeedsLayout();
  QColor ringColor() const { return ring_; }
  QColor strokeColor() const { return stroke_; }
  // The arrow as drawn, in the view's coordinates (y down).
  const QPainterPath& circularPath() const { return path_; }
  // Redraws asked for so far (each change of the code).
  int redrawRequests() const { return redraws_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Handled as usual, then the view's window closes.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The arrow keeps the size the view had when it was built, as its layer is sized once.
  double arrowSize_ = 0;
  std::int32_t circularDirection_ = 0;
  QPainterPath path_;
  QColor ring_, stroke_;
  int redraws_ = 0;
};

// The hint panel with its view, at `frame` (screen coordinates), level 501, without shadow, not
// movable, translucent, taking mouse events.
std::unique_ptr<core::GestureTooltipPanel> makeCMGTooltipPanel(const platform::Rect& frame);

// The view inside a panel made by makeCMGTooltipPanel (for tests and restyling).
CMGTooltipPanelView* cmgTooltipPanelView(core::GestureTooltipPanel& panel);

}  // namespace ui
