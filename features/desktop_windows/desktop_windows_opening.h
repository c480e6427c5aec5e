// desktop_windows_opening.h: what one opening of the overlay carries from the gathering to the
// grids and the capture (desktop_windows_opening.cpp, _gathering.cpp, _capture.cpp). Private to the
// feature.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/spaces/spaces.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "platform/window_server.h"

namespace desktop_windows {

struct DesktopWindowsController::Opening {
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  DisplayPassResult displays;
  double primaryHeight = 0;
  std::int32_t focusedNumber = 0;
  // Asked before the displays' pictures are read, whose read its answer would otherwise wait behind.
  platform::Point pointer;
  // Each pictured display as the window system holds it, to show behind the grid from its own
  // copy; by display id.
  std::map<std::int32_t, std::shared_ptr<platform::HeldScreenArea>> held;
};

}  // namespace desktop_windows
