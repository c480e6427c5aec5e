// own_panel_controls.h: which buttons the control row offers for one of Zentile's own panels: the
// panel's or its sheet's own buttons, found through the owning features' hooks. Main thread only.
#pragma once

#include <array>
#include <optional>

#include "core/model/own_window.h"
#include "features/window_list/controls/list_control_hooks.h"

namespace window_list {

// Control buttons 1, 2 and 3 (index 0 to 2): the real button's title and enabled state, nothing
// where the row offers none.
using OwnPanelControlButtons = std::array<std::optional<OwnPanelButtonState>, 3>;

OwnPanelControlButtons ownPanelControlButtons(const WindowListControlHooks& hooks, const core::OwnWindow* window);

}  // namespace window_list
