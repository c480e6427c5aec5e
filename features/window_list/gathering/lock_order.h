// lock_order.h: the window list's locks that one thread may hold together, and the one order in
// which it takes them: the application activation dates before the favourite window, never the
// other way round (the favourite's own check on a background queue takes only the favourite).
// Taking them out of order aborts in debug builds.
#pragma once

#include "platform/runtime.h"

namespace window_list {

enum class ListLock : int { ActivationDates = 1, FavoriteWindow = 2 };

// Whether this thread may take `rank` now: every lock it holds ranks lower.
bool lockOrderAllows(ListLock rank);

// Waits on the semaphore and signals it at the end of the scope, checking the order first.
class OrderedLock {
 public:
  OrderedLock(platform::Semaphore& semaphore, ListLock rank);
  ~OrderedLock();
  // Signals before the end of the scope.
  void release();
  OrderedLock(const OrderedLock&) = delete;
  OrderedLock& operator=(const OrderedLock&) = delete;

 private:
  platform::Semaphore& semaphore_;
  ListLock rank_;
  bool held_ = true;
};

}  // namespace window_list
