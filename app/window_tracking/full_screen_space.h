// full_screen_space.h: going to a full-screen space, which is reached through its window: the
// window list brings that window forward, and the system follows it to its space. Main thread only.
#pragma once

#include <functional>

namespace core {
class Model;
}
namespace MyMethod {
struct ManagedSpaceRecord;
}

namespace app {

struct MinimizedWindowCandidate;

// Hands `bringForward` (the window list's windowChange; may be empty) the window of a full-screen
// space (the space's window for type 1, its first tile's for type 4). False, and nothing done, for
// any other space, a space without a window or owner, a window the model's window list does not
// hold, or an owner that no longer runs.
bool switchToFullScreenSpace(core::Model& model,
                             const std::function<void(const MinimizedWindowCandidate&)>& bringForward,
                             const MyMethod::ManagedSpaceRecord& space);

}  // namespace app
