#include "platform/runtime.h"

#include <atomic>

#include "platform/runtime/real_runtime.h"

namespace platform {

namespace {
std::atomic<Runtime*> gInstalledRuntime{nullptr};
}  // namespace

Runtime& runtime() {
  if (Runtime* r = gInstalledRuntime.load(std::memory_order_acquire)) return *r;
  // Made on first use and never destroyed: work posted late in the process's life must still
  // find it, and the thread pool must not be torn down under a running job at exit.
  static RealRuntime* real = new RealRuntime;
  return *real;
}

void installRuntime(Runtime* r) { gInstalledRuntime.store(r, std::memory_order_release); }

}  // namespace platform
