#include "features/window_list/gathering/lock_order.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <vector>

namespace window_list {

namespace {
thread_local std::vector<ListLock> heldListLocks;
}

bool lockOrderAllows(ListLock rank) {
  return std::all_of(heldListLocks.begin(), heldListLocks.end(),
                     [rank](ListLock held) { return static_cast<int>(held) < static_cast<int>(rank); });
}

OrderedLock::OrderedLock(platform::Semaphore& semaphore, ListLock rank) : semaphore_(semaphore), rank_(rank) {
#ifndef NDEBUG
  if (!lockOrderAllows(rank)) qFatal("window list locks taken out of order (rank %d)", static_cast<int>(rank));
#endif
  semaphore_.wait();
  heldListLocks.push_back(rank);
}

OrderedLock::~OrderedLock() { release(); }

void OrderedLock::release() {
  if (!held_) return;
  held_ = false;
  const auto it = std::find(heldListLocks.rbegin(), heldListLocks.rend(), rank_);
  if (it != heldListLocks.rend()) heldListLocks.erase(std::next(it).base());
  semaphore_.signal();
}

}  // namespace window_list
