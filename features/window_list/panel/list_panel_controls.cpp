// list_panel_controls.cpp: the list panel's side of the control row: its widgets, the selected
// title for the music player's track, and the switch that grows or shrinks the open panel.
#include <QLabel>

#include "features/window_list/controls/control_row_frame.h"
#include "features/window_list/panel/list_panel.h"
#include "ui/control_row_widgets.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_view.h"
#include "ui/pixels.h"

namespace window_list {

WindowListControlRow ListPanels::controlRow() const {
  WindowListControlRow row;
  for (std::size_t i = 0; i < 3; ++i) row.buttons[i] = view_->windowListControlButtons[i];
  row.sliderLeftButton = view_->windowListControlSliderLeftButton;
  row.slider = view_->windowListControlSlider;
  row.sliderRightButton = view_->windowListControlSliderRightButton;
  return row;
}

void ListPanels::showSelectedTitle(const std::string& title) {
  view_->windowListWindowTitleTextField->setText(QString::fromStdString(title));
}

void ListPanels::controlRowSwitched(bool on) {
  if (!panel_->isVisible()) return;
  const platform::Rect old = panel_->frame();
  // The grid and the detail area take the new height from the geometry of the switched setting;
  // the panel keeps its x and width and moves by the switch's own rule.
  geometry_ = panelGeometry(geometryInputs());
  geometry_.panelFrame = controlRowSwitchedFrame(old, screen_.frame, screen_.visibleFrame, on);
  geometry_.panelWidth = old.size.width;
  geometry_.panelHeight = geometry_.panelFrame.size.height;
  applyLayout();
  panel_->setFrame(geometry_.panelFrame);
  view_->setGeometry(0, 0, ui::toPixelRounded(geometry_.panelWidth), ui::toPixelRounded(geometry_.panelHeight));
  setUpWindowImageView();
  reloadCollection(model_.items.size());
}

}  // namespace window_list
