// move_tooltip_panel.h: the double-click-drag move's tooltip: a 41 x 41 pt panel centred on the
// press point that shows where the window will go (a mark in a 3 x 3 grid of the screen, or an
// edge bar when the other axis is kept). It ignores the mouse and never takes the keyboard.
// Main thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "ui/panels.h"

namespace mouse_operations {

inline constexpr double kMoveTooltipSide = 41;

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
