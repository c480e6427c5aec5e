// default_runtime.h: the runtime a process runs on unless one is installed (tests install a
// virtual one). Kept apart so the runtime's entry point need not know the Qt runtime's class.
#pragma once

namespace platform {

class Runtime;

// The Qt runtime, made on first use and never destroyed: work posted late in the process's life
// must still find it, and the thread pool must not be torn down under a running job at exit.
Runtime& defaultRuntime();

}  // namespace platform
