// window_snap_factory.h: makes the engine's window snap, so the engine's own sources need not see
// the snap's whole class.
#pragma once

#include <memory>

namespace WindowOperation {

class WindowOperationController;
class WindowSnap;

std::shared_ptr<WindowSnap> makeWindowSnap(WindowOperationController& engine);

}  // namespace WindowOperation
