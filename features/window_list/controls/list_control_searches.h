// list_control_searches.h: the control row's accessibility searches in another application's
// window: up to three of its push buttons (a dialog's default and cancel buttons and those on their
// row, or the buttons of a sheet) and the vertical scroll position of its content. Read only; they
// run on the row's background look-up and treat every failed read as absent.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "features/window_list/controls/list_controls_model.h"
#include "platform/accessibility.h"

namespace window_list {

// A button the row may offer.
struct ControlButtonFound {
  std::string title;
  bool enabled = false;
  platform::AXElement element;
};
// Control buttons 1, 2 and 3 (index 0 to 2); nothing where none was assigned.
using ControlButtonsFound = std::array<std::optional<ControlButtonFound>, 3>;

ControlButtonsFound getControlButtonsInWindow(platform::Accessibility& ax, const platform::AXElement& window);

// The scroll search of one element: found at a direct child, or the children to search next. An
// element with `childrenCountLimit` or more children is not searched.
ScrollAreaInfo windowListSetControlSlider(platform::Accessibility& ax, const platform::AXElement& element,
                                          long childrenCountLimit);

// The scroll search of a window, level by level, shallower areas first; stops without an answer
// once `overBudget` says so (asked after each element and each level). A found position is 0 or more.
std::optional<ScrollAreaInfo> searchWindowScrollArea(platform::Accessibility& ax, const platform::AXElement& window,
                                                     const std::function<bool()>& overBudget);

}  // namespace window_list
