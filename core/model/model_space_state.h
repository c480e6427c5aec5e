// model_space_state.h: ModelSpaceState, the part of Model that holds the current space as last
// recorded (isValidNowSpace), the count of space changes, the state of a switch to a window on
// another space, and the system window manager's Stage Manager switches.
//
// Threads: atomic; the application shell and the window list write on the main thread (the space
// fields through Model::isValidNowSpace), any thread may read.
#pragma once

#include <atomic>
#include <cstdint>

namespace core {

class ModelSpaceState {
 public:
  // -1 when no switch to a window on another space runs, small positive codes while one runs;
  // written by the window list and the application shell, read by the window tracking and the hot
  // corners.
  std::atomic<std::int32_t> changingWindowSpaces{-1};
  std::atomic<std::int32_t> nowSpaceType{0};  // a MyMethod::SpaceType code
  std::atomic<std::uint64_t> nowSpaceID{0};
  std::atomic<std::uint64_t> spaceChangeCount{0};

  // The system window manager's Stage Manager switches ("GloballyEnabled", "AutoHide"), kept bound.
  bool WindowManagerGloballyEnabled() const { return windowManagerGloballyEnabled_.load(); }
  bool WindowManagerAutoHide() const { return windowManagerAutoHide_.load(); }

 protected:
  std::atomic<bool> windowManagerGloballyEnabled_{false}, windowManagerAutoHide_{false};
};

}  // namespace core
