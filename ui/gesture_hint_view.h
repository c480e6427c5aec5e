// gesture_hint_view.h: CMGTooltipPanelView, the view that draws the circular mouse-gesture
// mark (a dot when the gesture is complete, an arc with an arrow-head winding one way or the other
// while it is drawn), and the factory of the hint panel Model shows it in: a 42 by 42 point round
// translucent panel above other windows that a click closes. The application hands
// makeCMGTooltipPanel to Model at creation.
#pragma once

#include <cstdint>
#include <memory>

#include <QColor>
#include <QWidget>

#include "core/model/own_window.h"
#include "platform/geometry.h"

namespace ui {

class CMGTooltipPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit CMGTooltipPanelView(const QRect& frame, QWidget* parent = nullptr);

  // Mark codes: 0 none; 1 a dot; 2, 3, 6, 7 an arc winding clockwise; 4, 5, 8, 9 counter-clockwise;
  // 6 to 9 the longer arcs of a double turn. Asks for a redraw only when the code changes.
  std::int32_t circularDirection() const { return circularDirection_; }
  void setCircularDirection(std::int32_t code);
  // Recomputes the mark's colours from the palette (the system colours changed).
  void setNeedsLayout();
  QColor strokeColor() const { return stroke_; }
  // Redraws asked for so far (each change of the mark).
  int redrawRequests() const { return redraws_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Handled as usual, then the view's window closes.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::int32_t circularDirection_ = 0;
  QColor stroke_;
  int redraws_ = 0;
};

// The hint panel with its view, at `frame` (screen coordinates), level 501, without shadow, not
// movable, translucent, taking mouse events.
std::unique_ptr<core::GestureTooltipPanel> makeCMGTooltipPanel(const platform::Rect& frame);

// The view inside a panel made by makeCMGTooltipPanel (for tests and restyling).
CMGTooltipPanelView* cmgTooltipPanelView(core::GestureTooltipPanel& panel);

}  // namespace ui
