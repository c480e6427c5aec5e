// full_screen_space.h: going to a full-screen space, which is reached through its window: the
// window list brings that window forward, and the system follows it to its space. Main thread only.
#pragma once

namespace core {
class Model;
}
namespace MyMethod {
struct ManagedSpaceRecord;
}

namespace app {

class WindowListController;

// Hands the window list the window of a full-screen space (the space's window for type 1, its
// first tile's for type 4). False, and nothing done, for any other space, a space without a window
// or owner, a window the model's window list does not hold, or an owner that no longer runs.
bool switchToFullScreenSpace(core::Model& model, WindowListController* list, const MyMethod::ManagedSpaceRecord& space);

}  // namespace app
