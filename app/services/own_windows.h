// own_windows.h: Zentile's own windows as the shell keeps them: the list, front to back, and the
// record a feature's panel makes on becoming key (so the shell knows which of its panels is in
// front). Implemented by the delegate (app/own_windows/own_windows.cpp). Main thread only.
#pragma once

#include <vector>

namespace core {
class OwnWindow;
}

namespace app {

class OwnWindowList {
 public:
  // Zentile's own windows, front to back (none when the program gave no list).
  virtual std::vector<core::OwnWindow*> ownWindows() const = 0;
  virtual void orvanWindowDidBecomeKey(core::OwnWindow* window) = 0;

 protected:
  ~OwnWindowList() = default;
};

}  // namespace app
