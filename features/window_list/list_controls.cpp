// list_controls.cpp: the per-window control row of the open list: the request, the background
// look-up and the apply on the main thread.
#include "features/window_list/window_list_controller.h"

namespace window_list {

void WindowListController::windowListSetController(const WindowListControlRequest& request) { (void)request; }

void WindowListController::subWindowListSetController() {}

void WindowListController::requestWindowListControls(bool force) { (void)force; }

void WindowListController::windowListEnableDisableController() {}

void WindowListController::setApplicationControlsLookup(ApplicationControlsLookup lookup) {
  applicationControls_ = lookup ? std::move(lookup) : ApplicationControlsLookup(applicationControlsNotAvailable);
}

}  // namespace window_list
