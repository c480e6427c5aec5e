#include "platform/runtime.h"

#include <atomic>

#include "platform/runtime/default_runtime.h"

namespace platform {

namespace {
std::atomic<Runtime*> gInstalledRuntime{nullptr};
}  // namespace

Runtime& runtime() {
  if (Runtime* r = gInstalledRuntime.load(std::memory_order_acquire)) return *r;
  return defaultRuntime();
}

void installRuntime(Runtime* r) { gInstalledRuntime.store(r, std::memory_order_release); }

}  // namespace platform
