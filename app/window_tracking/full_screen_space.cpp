#include "app/window_tracking/full_screen_space.h"

#include <cstdint>

#include "app/controllers/minimized_window_candidate.h"
#include "app/controllers/window_list.h"
#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "platform/platform.h"
#include "platform/workspace.h"

namespace app {

bool switchToFullScreenSpace(core::Model& model,
                             const std::function<void(const MinimizedWindowCandidate&)>& bringForward,
                             const MyMethod::ManagedSpaceRecord& space) {
  if (space.type != MyMethod::kSpaceTypeFullScreen && space.type != MyMethod::kSpaceTypeTiled) return false;
  std::int64_t window = space.fs_wid, owner = space.pid;
  if (space.type == MyMethod::kSpaceTypeTiled) {
    if (!space.fs_widArray.empty()) window = space.fs_widArray.front();
    if (!space.pidArray.empty()) owner = space.pidArray.front();
  }
  if (window < 1 || owner < 1) return false;
  MinimizedWindowCandidate record;
  {
    platform::Semaphore& guard = model.semaphore_mutableWindowListArray();
    guard.wait();
    for (const core::WindowEntry& w : model.mutableWindowListArray()) {
      if (w.number == static_cast<std::uint32_t>(window)) {
        record.element = w.element;
        break;
      }
    }
    guard.signal();
  }
  if (!record.element) return false;
  if (!platform::workspace().runningApplication(static_cast<int>(owner))) return false;
  record.pid = static_cast<int>(owner);
  record.spaces = 3;
  record.number = static_cast<std::uint32_t>(window);
  record.screenID = -1;
  if (bringForward) bringForward(record);
  return true;
}

}  // namespace app
