// control_row_frame.h: the open panel's frame when the control row is switched on or off: 30 points
// taller and centred on the display's midpoint, or 30 points shorter with its top edge where a panel
// of the old height centred on the lower of the display's and its visible frame's midpoints would
// have it. Screen coordinates (origin bottom left, y up); x and width stay.
#pragma once

#include "platform/geometry.h"

namespace window_list {

platform::Rect controlRowSwitchedFrame(const platform::Rect& panel, const platform::Rect& screen,
                                       const platform::Rect& visible, bool on);

}  // namespace window_list
