// folder_watches.h: the runtimes' watches on folders (inotify), so that a reader of a file another
// program replaces learns of it when it happens instead of polling. RealRuntime reads the events
// when the descriptor becomes readable on its event loop; VirtualRuntime reads what is waiting each
// time it runs its queue. Callbacks run on the thread that calls dispatch() (the main thread).
#pragma once

#include <memory>
#include <string>

#include "platform/runtime.h"

namespace platform {

class FolderWatches {
 public:
  FolderWatches();
  ~FolderWatches();
  FolderWatches(const FolderWatches&) = delete;
  FolderWatches& operator=(const FolderWatches&) = delete;

  // The descriptor to wait on; -1 when the system gave none.
  int fd() const;
  // A watch that lasts as long as the handle; nullptr when the folder cannot be watched.
  std::shared_ptr<FolderWatch> add(const std::string& folder, Task onChange);
  // Reads the waiting events without blocking and calls each changed folder's callbacks once.
  void dispatch();

  struct State;  // shared with the handles, which may outlive this

 private:
  std::shared_ptr<State> s_;
};

}  // namespace platform
