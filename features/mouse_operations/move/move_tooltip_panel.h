// move_tooltip_panel.h: the double-click-drag move's tooltip: a 41 x 41 pt panel centred on the
// press point that shows where the window will go: a 2-pt ring along its edge, guide lines along
// the screen edges and centre lines the target touches, and a marker square in the target's place
// in a 3 x 3 grid. It ignores the mouse and never takes the keyboard. Main thread only.
#pragma once

#include <QLineF>
#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "ui/panels.h"

namespace mouse_operations {

inline constexpr double kMoveTooltipSide = 41;

// What a position draws in a square view of `side` points (top-left coordinates, y down) with
// corner radius `radius`: the marker square (empty for none) and the guide lines, on the view
// inset by 4 points. Positions 1-9 are the grid's cells in reading order; 10-13 put the marker
// where 2, 4, 6 and 8 do and draw only the top, left, right or bottom edge line. Pure.
// 41 pt: the marker is 19 x 19; position 1 at (4, 4), 5 at (11, 11), 9 at (18, 18).
struct MoveTooltipDrawing {
  QRectF marker;
  std::vector<QLineF> lines;
};
MoveTooltipDrawing moveTooltipDrawing(std::int32_t position, double side, double radius);

// The tooltip's content: position 0 blank, 1-9 a cell of the grid, 10-13 the top, left, right and
// bottom edge.
class MOMoveWindowTooltipPanelView : public QWidget {
 public:
  explicit MOMoveWindowTooltipPanelView(QWidget* parent = nullptr);
  std::int32_t position() const { return position_; }
  // Redraws only on a change.
  void setPosition(std::int32_t position);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::int32_t position_ = 0;
};

class MoveTooltipPanel {
 public:
  MoveTooltipPanel();
  ~MoveTooltipPanel();
  MOMoveWindowTooltipPanelView& view() const { return *view_; }
  ui::Panel& panel() const { return *panel_; }
  bool isVisible() const;
  // Centres the panel on `press` (accessibility coordinates) and shows it in front, opaque.
  void showAt(platform::Point press);
  void close();

 private:
  std::unique_ptr<ui::Panel> panel_;
  MOMoveWindowTooltipPanelView* view_ = nullptr;
};

}  // namespace mouse_operations
