// app/behaviours/: the application behaviours: the Dock's auto-hide, the automatic resize and the
// next window's application when one is left without a window (parts of OrvanAppDelegate), with
// the requests they hand each other and the resize's pure geometry.
//
// behaviour_requests.h: the requests the application behaviours hand each other: a Dock auto-hide
// request (the newest one wins; it may carry a resize request to run once the Dock has settled)
// and an automatic resize request. Senders fill the first fields; the gates write the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AutoResizeRequest {
  int pid = 0;
  int name = 0;  // the trigger: 0 activation, space change or the switch; 1 launch
  bool background = false;
  int retryCount = 0;
};

struct DockAutoHideRequest {
  std::uint64_t count = 0;  // the Dock request counter right after the sender raised it
  int pid = 0;              // the frontmost application when the request was made
  std::string sender;
  std::optional<AutoResizeRequest> autoReArgument;  // present: a resize request rides along
  int retryCount = 0;
};

}  // namespace app
