// window_snap_factory.h: makes the engine's window snap, so the engine's own sources need not see
// the snap's whole class.
#pragma once

#include <memory>

namespace WindowOperation {

class WindowOperationController;
class WindowSnap;
class WindowSnapHooks;

std::shared_ptr<WindowSnap> makeWindowSnap(WindowOperationController& engine);
// The snap as the engine's hooks see it (the conversion needs the whole class).
WindowSnapHooks* windowSnapHooks(WindowSnap& snap);

}  // namespace WindowOperation
