// model_pointer.h: ModelPointer, the part of Model that follows the pointer: the generation and
// target of Model's pointer move, and the timestamps the mouse features compare clicks against.
//
// Threads: atomic, any thread may read. mouseMoveCount and the move's target change only under
// Model::semaphore_mouseMove (executeMouseMove); each timestamp is written by the one feature that
// detects its click, on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/model/model_records.h"
#include "platform/geometry.h"
#include "platform/runtime.h"

namespace core {

class ModelPointer {
 public:
  // Generation of pointer moves: a glide in progress stops when it changes.
  std::atomic<std::uint64_t> mouseMoveCount{0};
  platform::Point mouseMoveMousePoint() const { return mouseMoveMousePoint_.get(); }
  platform::Semaphore& semaphore_mouseMove() const { return *semaphore_mouseMove_; }
  std::atomic<std::uint64_t> leftMouseDownPboardChangeCount{0};

  // Seconds on the input events' clock.
  std::atomic<double> mouseDownUpTimestamp{0};
  std::atomic<double> mouseOperationLeftMouseDoubleClickTimestamp{0};
  std::atomic<double> quickTimePlayerLeftMouseDoubleClickTimestamp{0};
  std::atomic<double> rightMouseDoubleClickTimestamp{0};

 protected:
  Shared<platform::Point> mouseMoveMousePoint_;
  std::shared_ptr<platform::Semaphore> semaphore_mouseMove_;  // made by Model's constructor
};

}  // namespace core
