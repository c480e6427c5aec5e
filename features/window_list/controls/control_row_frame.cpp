// control_row_frame.cpp: the panel's frame after the control row's switch.
#include "features/window_list/controls/control_row_frame.h"

#include <algorithm>
#include <cmath>

#include "features/window_list/controls/list_controls_model.h"

namespace window_list {

platform::Rect controlRowSwitchedFrame(const platform::Rect& panel, const platform::Rect& screen,
                                       const platform::Rect& visible, bool on) {
  const double screenMid = screen.origin.y + screen.size.height / 2;
  platform::Rect out = panel;
  if (on) {
    out.size.height = panel.size.height + kControlRowHeight;
    out.origin.y = std::ceil(screenMid - out.size.height / 2);
  } else {
    const double lower = std::min(screenMid, visible.origin.y + visible.size.height / 2);
    out.size.height = panel.size.height - kControlRowHeight;
    out.origin.y = std::ceil(lower - panel.size.height / 2) + kControlRowHeight;
  }
  return out;
}

}  // namespace window_list
